#include "UIWindow/Guide/GuiGuideMain.h"

#include <algorithm>

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideStepWindow.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

CGuiGuideMain* s_pGuideMain = nullptr;

// The board of the route overlay: 7 x 5 cells of 108 points, row 0 at the top.
const int kBoardColumns = 7;
const int kBoardCells = 35;
const float kCellSize = 108.0f;
// The route sprites carry this tag, so they can be told from the four darkening pieces.
const int kRouteSpriteTag = 4850;

CCPoint cellCentre(int nCell)
{
    return ccp(kCellSize * (nCell % kBoardColumns) + kCellSize / 2,
               kCellSize * (5 - nCell / kBoardColumns) - kCellSize / 2);
}

float lineRotation(int a, int b)
{
    if (b > a) return b == a + 1 ? 0.0f : 90.0f;
    return b == a - 1 ? 180.0f : 270.0f;
}

template <class T>
T* bindNode(CUIInterface* pPage, const char* szName, bool& bAll)
{
    T* pNode = pPage ? dynamic_cast<T*>(pPage->getUINodeByName(szName)) : nullptr;
    if (!pNode) {
        CCLog("CGuiGuideMain::initAllNodes: no node %s !!!", szName);
        bAll = false;
    }
    return pNode;
}

void place(CUINode* pNode, float fX, float fY, float fW, float fH)
{
    if (!pNode) return;
    pNode->setPosition(ccp(fX, fY));
    pNode->setAbsoluteSize(CCSizeMake(fW, fH));
}

bool isProperHole(const SC_UserGuideStepDefinition& step)
{
    return step.MaskHoleX1 < step.MaskHoleX2 && step.MaskHoleY2 < step.MaskHoleY1;
}

}  // namespace

// Counts the machine's own calls; a purge inside one deletes the machine when the outermost ends.
class CGuiGuideMain::CallScope
{
public:
    explicit CallScope(CGuiGuideMain* pMain) : m_pMain(pMain) { ++m_pMain->m_nCallDepth; }
    ~CallScope()
    {
        if (--m_pMain->m_nCallDepth == 0 && m_pMain->m_bRetired) delete m_pMain;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    CGuiGuideMain* m_pMain;
};

CGuiGuideMain* CGuiGuideMain::shared()
{
    if (!s_pGuideMain) {
        s_pGuideMain = new CGuiGuideMain();
        ns_PurgeRegistry::registerPurge("CGuiGuideMain", &CGuiGuideMain::purgeShared);
    }
    return s_pGuideMain;
}

void CGuiGuideMain::purgeShared()
{
    if (!s_pGuideMain) return;
    CGuiGuideMain* pMain = s_pGuideMain;
    s_pGuideMain = nullptr;
    if (pMain->m_nCallDepth > 0)
        pMain->m_bRetired = true;
    else
        delete pMain;
}

bool CGuiGuideMain::exists()
{
    return s_pGuideMain != nullptr;
}

int CGuiGuideMain::getUIIdRelatedWithStep(int nLocation)
{
    return ::getUIIdRelatedWithStep(nLocation);
}

void CGuiGuideMain::onInit()
{
    CallScope scope(this);
    CGuideUI* pUI = CGuideUI::shared();
    // No step runs yet, so nothing would ever end the guide: the overlay lets every touch
    // through rather than lock the game under it.
    pUI->setSwallowsTouches(false);
    pUI->setPenetrateRect(CCRectZero);
    pUI->setCanTouchMoveInPenetrateRect(false);
    initAllNodes();
}

void CGuiGuideMain::update(float dt)
{
    CC_UNUSED_PARAM(dt);
    CallScope scope(this);
    if (m_nStepState == eStepState_Complete) toNextStep();
}

void CGuiGuideMain::onTouchBegan(CCTouch*, CCEvent*) {}
void CGuiGuideMain::onTouchMoved(CCTouch*, CCEvent*) {}
void CGuiGuideMain::onTouchEnded(CCTouch*, CCEvent*) {}
void CGuiGuideMain::onTouchCancelled(CCTouch*, CCEvent*) {}

void CGuiGuideMain::setCurStep(SC_UserGuideStepDefinition* pStep, int nState)
{
    m_pCurStep = pStep;
    m_nStepState = nState;
}

void CGuiGuideMain::toNextStep()
{
    CGuideHelper* pHelper = CGuideHelper::shared();
    if (m_pCurStep) {
        if (!m_pNextStep)
            pHelper->updateUserNewTasks(m_pCurStep->UserGuideStepDefinitionID, 1);
        else if (m_pCurStep->OperationType == 2)
            pHelper->updateUserNewTasks(m_pCurStep->UserGuideStepDefinitionID, 2);
    }
    if (m_pNextStep) {
        m_pCurStep = m_pNextStep;
        m_pNextStep = nullptr;
        m_nStepState = eStepState_Start;
        CCLog("toNextStep id=%d,type=%d,opType=%d,loc=%d", m_pCurStep->UserGuideStepDefinitionID,
              m_pCurStep->TaskType, m_pCurStep->OperationType, m_pCurStep->TaskLocation);
        return;
    }
    // Destroys this machine once this call returns; nothing here touches it afterwards.
    pHelper->exitGuide();
    CCLog("toNextStep CGuideHelper::shared()->exitGuide()");
}

bool CGuiGuideMain::initAllNodes()
{
    CUIInterface* pPage = CGuideUI::shared()->getPage();
    bool bAll = true;
    m_pRoot = bindNode<CUINode>(pPage, "Custom_Root", bAll);
    m_pMask = bindNode<CUINode>(pPage, "Custom_Mask", bAll);
    m_pMaskLeft = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Left", bAll);
    m_pMaskTop = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Top", bAll);
    m_pMaskRight = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Right", bAll);
    m_pMaskBottom = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Bottom", bAll);
    m_pMaskCenter = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Center", bAll);
    m_pDialog = bindNode<CUINode_Texture>(pPage, "Textrue_Dialog", bAll);
    m_pDialogText = bindNode<CUINode_NotePad>(pPage, "NotePad_DialogText", bAll);
    m_pSpeaker = bindNode<CUINode_Texture>(pPage, "Textrue_Speaker", bAll);
    m_pHand = bindNode<CUINode>(pPage, "Custom_Hand", bAll);
    m_pRouteMask = bindNode<CUINode>(pPage, "Custom_Route_Mask", bAll);
    m_pRouteMaskLeft = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Left", bAll);
    m_pRouteMaskTop = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Top", bAll);
    m_pRouteMaskRight = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Right", bAll);
    m_pRouteMaskBottom = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Bottom", bAll);
    return bAll;
}

bool CGuiGuideMain::holeOrigin(float& fX, float& fY) const
{
    if (!m_pCurStep || !m_pRoot) return false;
    CCPoint world = m_pRoot->convertToWorldSpace(ccp(m_pCurStep->MaskHoleX1, m_pCurStep->MaskHoleY2));
    fX = world.x;
    fY = world.y;
    return true;
}

float CGuiGuideMain::wideShift() const
{
    if (!m_pCurStep || !CDeviceConfig::isRatio16x9()) return 0;
    // Steps written for the narrow screen; on the wide one these controls sit 88 points aside.
    if (m_pCurStep->TaskType == 88) return 88;
    if (m_pCurStep->TaskType == 89) return -88;
    if (m_pCurStep->TaskType == 50 && m_pCurStep->TaskLocation == 2) return -88;
    return 0;
}

void CGuiGuideMain::setOperationType()
{
    if (!m_pCurStep) return;
    CGuideUI* pUI = CGuideUI::shared();
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.OperationType == 3) {
        pUI->setSwallowsTouches(false);
        pUI->setPenetrateRect(CCRectZero);
        return;
    }
    if (step.OperationType == 2) {
        float fX = 0, fY = 0;
        if (!isProperHole(step) || !holeOrigin(fX, fY)) return;
        float fScale = CDeviceConfig::getUIScale();
        pUI->setSwallowsTouches(true);
        pUI->setPenetrateRect(CCRectMake(fX + wideShift(), fY, fScale * (step.MaskHoleX2 - step.MaskHoleX1),
                                         fScale * (step.MaskHoleY1 - step.MaskHoleY2)));
        int nWindow = getUIIdRelatedWithStep(step.TaskLocation);
        // Lists on these windows scroll under a finger that moves: such a touch is no tap.
        pUI->setCanTouchMoveInPenetrateRect(nWindow != 17 && nWindow != 19 && nWindow != 90);
        return;
    }
    pUI->setSwallowsTouches(true);
    pUI->setPenetrateRect(CCRectZero);
    pUI->setCanTouchMoveInPenetrateRect(false);
}

void CGuiGuideMain::setMask()
{
    if (!m_pCurStep || m_pCurStep->MaskType != 0) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.TaskType >= 21 && step.TaskType <= 23) {
        SC_Guide_AttackZQ* pBattle = CGuideHelper::shared()->getGuideData_AttackZQ();
        std::size_t nRoute = static_cast<std::size_t>(step.TaskType - 21);
        if (!pBattle || nRoute >= pBattle->vecRoutes.size()) {
            CCLog("CGuiGuideMain::setMask: no drag route %d", (int)nRoute);
            return;
        }
        addRouteNodes(pBattle->vecRoutes[nRoute]);
        return;
    }
    float fX = 0, fY = 0;
    if (!m_pMask || !holeOrigin(fX, fY)) return;
    CCPoint p = m_pMask->convertToNodeSpace(ccp(fX, fY));
    m_pMask->setVisible(true);
    float w = static_cast<float>(step.MaskHoleX2 - step.MaskHoleX1);
    float h = static_cast<float>(step.MaskHoleY1 - step.MaskHoleY2);
    if (isProperHole(step)) {
        CCSize ui = CDeviceConfig::getUISize();
        place(m_pMaskLeft, 0, p.y, p.x, h);
        place(m_pMaskTop, 0, p.y + h, ui.width, ui.height - (p.y + h));
        place(m_pMaskRight, p.x + w, p.y, ui.width - (p.x + w), h);
        place(m_pMaskBottom, 0, 0, ui.width, p.y);
        if (m_pMaskCenter) m_pMaskCenter->setTexture("guide_mask.png");
    } else if (m_pMaskCenter) {
        m_pMaskCenter->setTexture("mask.png");
    }
    place(m_pMaskCenter, p.x, p.y, w, h);
}

void CGuiGuideMain::setDialog()
{
    if (!m_pCurStep) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    bool bLeft = !m_pRoot || step.SpeakerX < 0.5f * m_pRoot->getContentSize().width;
    if (!step.Dialog.empty() && m_pDialog) {
        m_pDialog->setVisible(true);
        if (bLeft)
            m_pDialog->setPosition(ccp(step.SpeakerX + 134, step.SpeakerY + 40));
        else
            m_pDialog->setPosition(ccp(step.SpeakerX - 347, step.SpeakerY + 39));
        if (m_pDialogText) {
            m_pDialogText->setPosition(bLeft ? ccp(106, 10) : ccp(28, 10));
            m_pDialogText->clearAllNotes();
            m_pDialogText->addNewNote(step.Dialog.c_str());
        }
    }
    if (!step.SpeakerIcon.empty() && m_pSpeaker) {
        m_pSpeaker->setVisible(true);
        m_pSpeaker->setTexture(step.SpeakerIcon.c_str());
        if (bLeft) {
            m_pSpeaker->setPosition(ccp(step.SpeakerX, step.SpeakerY));
            m_pSpeaker->setScaleX(1);
        } else {
            m_pSpeaker->setPosition(ccp(step.SpeakerX + m_pSpeaker->getContentSize().width, step.SpeakerY));
            m_pSpeaker->setScaleX(-1);
        }
    }
}

void CGuiGuideMain::setHand()
{
    m_bHandShown = false;
    if (!m_pCurStep) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.TaskType == 35 && CUIWindowManager::shared()->getTopUIWndId() != 36) return;
    if (step.TaskType == 9 || (step.ArrowLocationX == 0 && step.ArrowLocationY == 0)) return;
    if (m_pHand) {
        m_pHand->setVisible(true);
        spine::SkeletonAnimation* pFinger = spine::SkeletonAnimation::createWithFile("finger.json", "finger.atlas", 1.0f);
        if (pFinger) {
            m_pHand->setPosition(ccp(step.ArrowLocationX + wideShift(), step.ArrowLocationY));
            pFinger->setPosition(CCPointZero);
            pFinger->setAnchorPoint(ccp(0.5f, 0.5f));
            m_pHand->addChild(pFinger);
            pFinger->setAnimation(0, "play", true);
        } else {
            CCLog("CGuiGuideMain::setHand: the hand animation does not load");
        }
    }
    m_bHandShown = true;
}

void CGuiGuideMain::addRouteNodes(const std::vector<int>& vecRoute)
{
    if (!m_pRouteMask) return;
    if (vecRoute.empty()) {
        CCLog("CGuiGuideMain::addRouteNodes: the route has no cell");
        return;
    }
    bool bZombie = CUIWindowManager::shared()->getTopUIWndId() == 39;
    CCRect board = bZombie ? CCRectMake(157, 21, 756, 540) : CCRectMake(156, 22, 648, 540);
    float bx = board.origin.x, by = board.origin.y, bw = board.size.width;
    place(m_pRouteMask, bx, by, bw, board.size.height);
    m_pRouteMask->setVisible(true);
    CCSize ui = CDeviceConfig::getUISize();
    place(m_pRouteMaskLeft, -bx, -by, bx, ui.height);
    place(m_pRouteMaskTop, 0, 540, bw, ui.height - (by + 540));
    place(m_pRouteMaskRight, bw, -by, ui.width - (bx + bw), ui.height);
    place(m_pRouteMaskBottom, 0, -by, bw, by);

    for (int nCell = 0; nCell < kBoardCells; ++nCell) {
        if (std::find(vecRoute.begin(), vecRoute.end(), nCell) != vecRoute.end()) continue;
        CCSprite* pDark = CCSprite::create("maskLight.png");
        if (!pDark) continue;
        pDark->setAnchorPoint(ccp(0.5f, 0.5f));
        pDark->setPosition(cellCentre(nCell));
        CCSize size = pDark->getContentSize();
        if (size.width > 0 && size.height > 0) {
            pDark->setScaleX(kCellSize / size.width);
            pDark->setScaleY(kCellSize / size.height);
        }
        m_pRouteMask->addChild(pDark, 0, kRouteSpriteTag);
    }
    float fLast = 0;
    for (std::size_t i = 0; i + 1 < vecRoute.size(); ++i) {
        CCSprite* pLine = CCSprite::create("guide_line.png");
        if (!pLine) continue;
        fLast = lineRotation(vecRoute[i], vecRoute[i + 1]);
        pLine->setAnchorPoint(ccp(0.074f, 0.5f));
        pLine->setPosition(cellCentre(vecRoute[i]));
        pLine->setRotation(fLast);
        m_pRouteMask->addChild(pLine, 1, kRouteSpriteTag);
    }
    if (vecRoute.size() > 1) fLast = lineRotation(vecRoute[vecRoute.size() - 2], vecRoute.back());
    if (CCSprite* pArrow = CCSprite::create("guide_arrow.png")) {
        pArrow->setAnchorPoint(ccp(0.5f, 0.5f));
        pArrow->setPosition(cellCentre(vecRoute.back()));
        pArrow->setRotation(fLast);
        m_pRouteMask->addChild(pArrow, 2, kRouteSpriteTag);
    }
}
