/*
 * Joins a list layer, which holds the item pages, with a side bar, and draws both clipped to the
 * node's rectangle. initNode copies the layout record into the node's own fields, and updateUISize
 * carries those fields on to the layer and the bar, so a changed field has no effect until that
 * runs. Pages come in either at once, built through CUIInterfaceManager, or through the layer's
 * queue. The side bar's image names are kept here, which lets recreateRes bring back what freeRes
 * cleared. Nearly every call tolerates a missing layer, but what it was asked to do is then lost.
 */
#include "modules/UIWidget/UINode_List.h"

#include "modules/UIWidget/UIClipVisit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UISideBar.h"
#include "render/CCMatrixStack.h"

USING_NS_CC;

namespace KelvoUI {

CUINode_List::CUINode_List()
    : m_nListType(E_UIListType_InMatrix),
      m_fItemDist(0),
      m_fMatrixItemDist(0),
      m_nItemDockType(E_UIItemDock_Left),
      m_bClearOnExit(true),
      m_bClipping(true),
      m_pListLayer(NULL),
      m_pSideBar(NULL),
      m_fSideBarWidth(0)
{
}

CUINode_List::~CUINode_List()
{
    CC_SAFE_RELEASE(m_pListLayer);
    CC_SAFE_RELEASE(m_pSideBar);
}

void CUINode_List::createNode()
{
    if (!m_pListLayer) {
        // The reference from new already belongs to this node, so no retain follows; the bar below
        // comes from create and needs one. The destructor releases both.
        m_pListLayer = new CUIListLayer();
        m_pListLayer->init();
        setUINode(m_pListLayer);
    }
    if (!m_pSideBar) {
        m_pSideBar = CUISideBar::create();
        m_pSideBar->retain();
        setUINode(m_pSideBar);
    }
}

void CUINode_List::initNode()
{
    // With no list record the constructor's values stay, and only the base class is initialised.
    if (CUINodeData_List* pData = dynamic_cast<CUINodeData_List*>(m_pBaseData)) {
        if (!pData->m_strSideBarFile.empty()) m_strSideBarImage = pData->m_strSideBarFile;
        if (!pData->m_strSideBarBaseFile.empty()) m_strSideBarBaseImage = pData->m_strSideBarBaseFile;
        if (m_pSideBar) m_pSideBar->setImages(pData->m_strSideBarFile, pData->m_strSideBarBaseFile, false);
        m_fSideBarWidth = pData->m_fSideBarWidth;
        m_fItemDist = pData->m_fItemDist;
        m_fMatrixItemDist = pData->m_fMatrixItemDist;
        m_nItemDockType = pData->m_eItemDockType;
        m_nListType = pData->m_eListType;
        updateUISize();
    }
    CUINode::initNode();
}

void CUINode_List::updateUISize()
{
    if (!m_pListLayer) return;
    const CCSize& size = m_rectAbsolute.size;
    if (m_pSideBar) m_pSideBar->setAllSize(m_fSideBarWidth, size, false);
    m_pListLayer->setItemDockType((E_UIItemDockType)m_nItemDockType);
    m_pListLayer->setItemDist(m_fItemDist);
    m_pListLayer->setMatrixItemDist(m_fMatrixItemDist);
    m_pListLayer->setListType((E_UIListType)m_nListType);
    m_pListLayer->setViewSize(size);
    m_pListLayer->setSideBarWidth(m_fSideBarWidth);
    // Has to come last, so that the items are placed with the dock type, distances, list type and
    // view size set above.
    m_pListLayer->updateAllItemsPos();
}

void CUINode_List::updateSideBar(float fPosition, float fLength)
{
    if (m_pSideBar) m_pSideBar->updateBar(fPosition, fLength);
}

void CUINode_List::onEnter() { CUINode::onEnter(); }

void CUINode_List::onExit()
{
    // With m_bClearOnExit at its default of true, a list that leaves the stage loses its pages,
    // and its window has to fill it again on return. Setting it to false keeps them.
    if (m_bClearOnExit && m_pListLayer) {
        m_pListLayer->freeRes();
        m_pListLayer->removeAllItems();
    }
    CUINode::onExit();
}

void CUINode_List::freeRes()
{
    if (!m_pListLayer) return;
    m_pListLayer->freeRes();
    if (m_pSideBar) m_pSideBar->clearImages();
}

void CUINode_List::recreateRes()
{
    if (!m_pListLayer) return;
    m_pListLayer->recreateRes();
    if (m_pSideBar) m_pSideBar->setImages(m_strSideBarImage, m_strSideBarBaseImage, false);
}

bool CUINode_List::registerTouch()
{
    if (!CUINode::registerTouch() || !m_pListLayer) return false;
    // Through the layer's own flag, so that leaving the stage takes it out of the dispatcher.
    m_pListLayer->setTouchEnabled(true);
    m_pListLayer->registerWithTouchDispatcher();
    return true;
}

bool CUINode_List::unregisterTouch()
{
    // The base's answer is dropped and the result is true even without a layer, so a caller can't
    // tell from it whether touch was on.
    CUINode::unregisterTouch();
    if (m_pListLayer && m_pListLayer->isTouchEnabled()) m_pListLayer->setTouchEnabled(false);
    return true;
}

void CUINode_List::updateUIExclusiveLevel()
{
    if (m_pListLayer) m_pListLayer->m_nExclusiveLevel = getUIExclusiveLevel();
}

void CUINode_List::setOpacity(GLubyte opacity)
{
    if (m_pListLayer) CUINode::setOpacity(opacity);
}

bool CUINode_List::isRespond() { return isEnable(); }

// Stands in for CCNode::visit to put clipping around the children, so it has to do the rest of
// that method's work itself: the matrix push and pop, the transform and the reset of the arrival
// order.
void CUINode_List::visit()
{
    // Leaves before the push, so a hidden list keeps the matrix stack balanced.
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    if (m_bClipping) enableNodeScissor(this, m_rectAbsolute.size, E_ScissorRounding_ScaleThenTruncate);
    visitChildrenInDrawOrder(this, true, [](CCNode*) { return true; });
    if (m_bClipping) disableNodeScissor();
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

int CUINode_List::addListItemWithUIFile(const char* szFile)
{
    if (!m_pListLayer) return 0;
    CUIInterface* pPage = CUIInterfaceManager::shared()->createMenuChildNode(szFile);
    if (!pPage) return 0;
    return m_pListLayer->addItem(pPage);
}

void CUINode_List::addListItemWithUIFile_ToQueue(const char* szFile, CCObject* pTarget, SEL_CallFuncP pfnCallback,
                                                 void* pUserData)
{
    // Without a layer the request is dropped and the callback isn't run from here, so user data it
    // would have taken over stays with the caller.
    if (m_pListLayer) m_pListLayer->addUIFileToQueue(szFile, pTarget, pfnCallback, pUserData);
}

void CUINode_List::addListItemsWithUIFile_ToQueue(const char* szFile, CCObject* pTarget, SEL_CallFuncP pfnCallback,
                                                  void* const* ppUserData, size_t nCount)
{
    if (m_pListLayer) m_pListLayer->addUIFileRunToQueue(szFile, pTarget, pfnCallback, ppUserData, nCount);
}

CUIInterface* CUINode_List::getItemByIndex(int nIndex)
{
    return m_pListLayer ? m_pListLayer->getItemByIndex(nIndex) : NULL;
}

CUIInterface* CUINode_List::getLastItem()
{
    // With three items this asks for index 2. With none it asks for 0 - 1 = -1, so the NULL result
    // rests on the layer answering NULL for that index.
    return m_pListLayer ? m_pListLayer->getItemByIndex(m_pListLayer->getItemCount() - 1) : NULL;
}

void CUINode_List::removeAllItems()
{
    if (!m_pListLayer) return;
    // The same order as in onExit: resources are freed while the layer still has its items.
    m_pListLayer->freeRes();
    m_pListLayer->removeAllItems();
}

}  // namespace KelvoUI
