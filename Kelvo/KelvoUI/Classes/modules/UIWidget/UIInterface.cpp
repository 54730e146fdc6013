/*
 * Builds a page of widgets from a layout record and then acts as their registry and switchboard.
 * createUIInterface fetches the record, and the init methods walk its tree, creating each widget
 * before its children. Widgets are held in a dictionary by tag, with a second map from name to
 * tag, so a lookup by name goes through both. Changes to the whole page, such as opacity, touch or
 * freeing resources, go through forEachUINode. Entering and leaving the scene drive the widgets'
 * first initialisation and the freeing and rebuilding of their resources.
 */
#include "modules/UIWidget/UIInterface.h"

#include <algorithm>
#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINodeData.h"
#include "platform/CCFileUtils.h"
#include "render/CCMatrixStack.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// A layout fault for the developer: recorded and logged, but never a box that stops the run.
void reportDuplicatedName(const std::string& strText)
{
    CCConsoleCapture::MessageBoxPresenter presenter = CCConsoleCapture::messageBoxPresenter();
    CCConsoleCapture::setMessageBoxPresenter(nullptr);
    CCMessageBox(strText.c_str(), "Duplicated");
    CCConsoleCapture::setMessageBoxPresenter(presenter);
}

}  // namespace

CUIInterface::CUIInterface()
    : m_nUIWndId(-1),
      m_sizeUI(CCSizeZero),
      m_nExclusiveLevel(0),
      m_bFreeAllResOnExit(false),
      m_bUINodeInited(false),
      m_bPooled(false),
      m_pUINodeDict(new CCDictionary()),
      m_pFirstRoot(nullptr)
{
}

CUIInterface::~CUIInterface()
{
    // A widget someone else still holds must not keep pointing at this page.
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pUINodeDict, pElement)
    {
        static_cast<CUINode*>(pElement->getObject())->setUIInterface(nullptr);
    }
    m_pUINodeDict->release();
}

template <class Fn>
void CUIInterface::forEachUINode(Fn fn)
{
    // A snapshot with references: a widget's hook may add or remove widgets. Item pages have a
    // handful of widgets, which fit on the stack.
    const unsigned int nCount = m_pUINodeDict->count();
    CUINode* local[32];
    std::vector<CUINode*> heap;
    CUINode** nodes = local;
    if (nCount > sizeof(local) / sizeof(local[0])) {
        heap.resize(nCount);
        nodes = heap.data();
    }
    unsigned int n = 0;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pUINodeDict, pElement)
    {
        // Keeps the copy inside the array, which was sized from the count taken above.
        if (n == nCount) break;
        CUINode* pNode = static_cast<CUINode*>(pElement->getObject());
        pNode->retain();
        nodes[n++] = pNode;
    }
    // A widget that a hook removes is still called, kept alive by the snapshot's reference; one
    // that a hook adds is not called in this round. The references are dropped only after the last
    // call.
    for (unsigned int i = 0; i < n; ++i) fn(nodes[i]);
    for (unsigned int i = 0; i < n; ++i) nodes[i]->release();
}

CUIInterface* CUIInterface::createUIInterface(const char* szFileName, bool bAutorelease)
{
    if (!szFileName || !*szFileName) return nullptr;
    std::string strFullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(szFileName);
    CUIInterfaceData* pData = CUIDataManager::shared()->getUIInterfaceData(strFullPath.c_str());
    // Null means an empty name or a layout with no data. Otherwise, with bAutorelease false, the
    // caller owns the reference from new and must release it.
    if (!pData) return nullptr;
    CUIInterface* pInterface = new CUIInterface();
    pInterface->init();
    pInterface->_InitUIInterfaceWithData(pData);
    if (bAutorelease) pInterface->autorelease();
    return pInterface;
}

void CUIInterface::_InitUIInterfaceWithData(CUIInterfaceData* pData)
{
    m_strFilePath = pData->m_strName;
    m_sizeUI = pData->m_sizePlatform;
    // A parent tag of -1 stands for no parent, which makes the widget a direct child of the page.
    for (int nTag : pData->m_vecRootTag) _InitUINodeWithData(pData, nTag, -1);
    // The widgets had no names yet when they were registered; their records gave them names since.
    m_mapName.clear();
    forEachUINode([this](CUINode* pNode) { _AddUINodeName(pNode); });
}

void CUIInterface::_InitUINodeWithData(CUIInterfaceData* pData, int nDataTag, int nParentTag)
{
    CUINodeBaseData* pNodeData = pData->getUINodeDataByTag(nDataTag);
    // A missing record, or a type that createUINode cannot make, drops the whole branch below it;
    // its siblings are still built.
    if (!pNodeData) return;
    CUINode* pNode = CUINode::createUINode(pNodeData->getUINodeType(), true);
    if (!pNode) return;
    addUINode(pNode, nParentTag);
    pNode->initBaseData(pNodeData);
    pNode->createNode();
    // Children come last because addUINode looks their parent up by tag, so the parent must
    // already be in place.
    for (int nChildTag : pNodeData->m_vecChildTag) _InitUINodeWithData(pData, nChildTag, pNode->getTag());
}

CUINode* CUIInterface::getUINodeByName(const char* szName)
{
    if (!szName || !*szName) return nullptr;
    // The name goes into a kept buffer: most widget names are too long for a string's own room,
    // and windows look widgets up by name for every item they fill.
    static thread_local std::string s_strName;
    s_strName.assign(szName);
    auto it = m_mapName.find(s_strName);
    if (it != m_mapName.end() && it->second != -1) return getUINodeByTag(it->second);
    CCLog("UINode(%s) is not exist in File(%s)!", szName, m_strFilePath.c_str());
    return nullptr;
}

CUINode* CUIInterface::getUINodeByTag(int nTag)
{
    return static_cast<CUINode*>(m_pUINodeDict->objectForKey((intptr_t)nTag));
}

void CUIInterface::addUINode(CUINode* pNode, int nParentTag)
{
    if (!pNode) return;
    // The cached first root is a plain pointer without a reference, so adding, registering and
    // unregistering a widget each clear it; otherwise getContentSize could use a destroyed widget.
    m_pFirstRoot = nullptr;
    pNode->setParentTag(nParentTag);
    pNode->setUIInterface(this);
    pNode->setAnchorPoint(ccp(0, 0));
    CUINode* pParent = nParentTag != -1 ? getUINodeByTag(nParentTag) : nullptr;
    if (pParent) {
        pParent->addUINodeChild(pNode);
    } else {
        // A parent tag that finds no widget also ends here, and the widget becomes a root instead
        // of being lost.
        m_vecRootTag.push_back(pNode->getTag());
        addChild(pNode);
    }
    // Position and size relative to the parent are worked out only now that the widget is attached
    // and has its anchor.
    pNode->updateRelativePos();
    pNode->updateRelativeSize();
    _AddUINodeName(pNode);
}

void CUIInterface::registerUINode(CUINode* pNode)
{
    if (!pNode) return;
    m_pFirstRoot = nullptr;
    _AddUINodeName(pNode);
    m_pUINodeDict->setObject(pNode, (intptr_t)pNode->getTag());
}

void CUIInterface::unregisterUINode(CUINode* pNode)
{
    if (!pNode) return;
    m_pFirstRoot = nullptr;
    // The name goes first because removing the widget from the dictionary may drop its last
    // reference, and its name and tag are read from the widget itself.
    _RemoveUINodeName(pNode);
    m_pUINodeDict->removeObjectForKey((intptr_t)pNode->getTag());
}

void CUIInterface::_AddUINodeName(CUINode* pNode)
{
    const std::string& strName = pNode->getName();
    if (strName.empty()) return;
    // emplace leaves an existing entry alone. If tags 5 and 9 share a name, the name keeps leading
    // to 5, and 9 can be reached only by its tag.
    if (m_mapName.emplace(strName, pNode->getTag()).second) return;
    reportDuplicatedName("UI [" + m_strFilePath + " , " + strName + "] already exists!");
}

// The first holder of a shared name keeps it when a later namesake leaves.
void CUIInterface::_RemoveUINodeName(CUINode* pNode)
{
    auto it = m_mapName.find(pNode->getName());
    if (it != m_mapName.end() && it->second == pNode->getTag()) m_mapName.erase(it);
}

void CUIInterface::setUIExclusiveLevel(int nLevel)
{
    // Stored before the widgets are told, so one that asks the page during its update gets the new
    // level.
    m_nExclusiveLevel = nLevel;
    forEachUINode([](CUINode* pNode) { pNode->updateUIExclusiveLevel(); });
}

void CUIInterface::setForbidTouch(bool bForbid)
{
    forEachUINode([bForbid](CUINode* pNode) { pNode->setForbidTouch(bForbid); });
}

CCSize CUIInterface::getContentSize()
{
    if (m_vecRootTag.empty()) return CCSizeZero;
    // The page has no size of its own here: it takes that of its first root, and zero if that tag
    // no longer finds a widget.
    if (!m_pFirstRoot) m_pFirstRoot = getUINodeByTag(m_vecRootTag.front());
    return m_pFirstRoot ? m_pFirstRoot->getContentSize() : CCSizeZero;
}

int CUIInterface::rectContainsPoint(const CCPoint& point)
{
    CCArray* pChildren = getChildren();
    if (!pChildren) return -1;
    // Goes from the last child to the first because later children are drawn over earlier ones, so
    // the topmost hit wins. Children that are not root widgets are passed over, and -1 means
    // nothing was hit.
    for (int i = (int)pChildren->count() - 1; i >= 0; --i) {
        CCNode* pChild = static_cast<CCNode*>(pChildren->objectAtIndex(i));
        if (std::find(m_vecRootTag.begin(), m_vecRootTag.end(), pChild->getTag()) == m_vecRootTag.end()) continue;
        CUINode* pNode = dynamic_cast<CUINode*>(pChild);
        if (!pNode) continue;
        int nHit = pNode->rectContainsPoint(point, true);
        if (nHit != -1) return nHit;
    }
    return -1;
}

void CUIInterface::freeAllUINodeRes()
{
    forEachUINode([](CUINode* pNode) {
        // The flag pairs this with recreateUINodeRes: resources are freed once and rebuilt once,
        // however often either method is called.
        if (pNode->isFreeRes()) return;
        pNode->freeRes();
        pNode->setFreeRes(true);
    });
}

void CUIInterface::recreateUINodeRes()
{
    forEachUINode([](CUINode* pNode) {
        if (!pNode->isFreeRes()) return;
        pNode->recreateRes();
        pNode->setFreeRes(false);
    });
}

void CUIInterface::resetUINodeChild()
{
    // Runs initNode on widgets that are already initialised too, unlike onEnter, which skips them.
    forEachUINode([](CUINode* pNode) { pNode->initNode(); });
}

void CUIInterface::onEnter()
{
    CCNodeRGBA::onEnter();
    if (!m_bUINodeInited) {
        m_bUINodeInited = true;
        forEachUINode([](CUINode* pNode) {
            if (!pNode->isInited()) pNode->initNode();
        });
    }
    // Runs on every entry and rebuilds just what onExit or freeAllUINodeRes marked as freed,
    // whether that was all widgets or only the heavy ones.
    recreateUINodeRes();
}

void CUIInterface::onSingleReference()
{
    if (m_bPooled) CUIInterfaceManager::notePageLetGo();
}

void CUIInterface::onExit()
{
    CCNodeRGBA::onExit();
    if (m_bFreeAllResOnExit) {
        freeAllUINodeRes();
        return;
    }
    // Skeletons and effects are the heavy ones; the rest keep their resources while hidden.
    forEachUINode([](CUINode* pNode) {
        E_UINodeType eType = pNode->getUINodeType();
        if (pNode->isFreeRes() || (eType != E_UINodeType_Skeleton && eType != E_UINodeType_Effect)) return;
        pNode->freeRes();
        pNode->setFreeRes(true);
    });
}

// As the engine draws, but each child's order is asked through getZOrder, which kinds may answer.
void CUIInterface::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    CCArray* pChildren = getChildren();
    if (pChildren && pChildren->count() > 0) {
        // The children must be in order before drawing, and rectContainsPoint relies on the same
        // array order.
        sortAllChildren();
        visitChildrenAndDraw(true);
    } else {
        draw();
    }
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CUIInterface::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    // Read back because the base class may combine the value with the parent's; the widgets get
    // the result, not the argument.
    GLubyte resulting = getOpacity();
    // Every widget of the page is in the loop; a widget's own hook may still reach another page.
    const bool bOuter = CUINode::s_bPageSetsOpacity;
    forEachUINode([resulting](CUINode* pNode) {
        CUINode::s_bPageSetsOpacity = true;
        pNode->setOpacity(resulting);
    });
    CUINode::s_bPageSetsOpacity = bOuter;
}

void CUIInterface::setColor(const ccColor3B& color)
{
    CCNodeRGBA::setColor(color);
    // As with opacity, the widgets get the colour the page ended up with, which may differ from
    // the one passed in.
    ccColor3B resulting = getColor();
    forEachUINode([&resulting](CUINode* pNode) { pNode->setColor(resulting); });
}

}  // namespace KelvoUI
