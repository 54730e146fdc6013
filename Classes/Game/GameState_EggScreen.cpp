// The egg puzzle's screen: window 37's widgets bound to the state, the limit, objective and gold
// displays, the sound switch, the finger on the drag area and the blast effects.
#include <cstdio>

#include "Audio/AudioManager.h"
#include "DataPool/Settings/Settings.h"
#include "Game/BasePearl.h"
#include "Game/BattleSoundSwitch.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/GameState_Egg.h"
#include "Table/TablePool.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCAnimate.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {
using ns_BattleSound::kSoundOff;
using ns_BattleSound::kSoundOn;
const float kDragAreaWidth = 864.0f;
const float kDragAreaHeight = 540.0f;
const int kBlastFrames = 8;
// Eight frames at 0.06 s make a blast of 0.48 s; a frame missing from the resources shortens it by
// 0.06 s.
const float kBlastFrameDelay = 0.06f;
const float kBeamScaleX = 2.0f;
const float kBeamScaleY = 10.0f;

std::string eggNumbered(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szFormat, n);
    return szName;
}
}  // namespace

// Null covers both a closed screen and a layout without the widget, so callers have to test the
// result. The set of names keeps the log to one line per missing widget, however often it is asked
// for.
CCNode* CGameState_Egg::findWidget(const std::string& name)
{
    if (m_pUI) {
        if (CCNode* pNode = m_pUI->getUINodeByName(name.c_str())) return pNode;
    }
    if (m_setMissingWidgets.insert(name).second) {
        CCLog("CGameState_Egg::findWidget: no widget \"%s\" on the egg screen", name.c_str());
    }
    return nullptr;
}

void CGameState_Egg::showWidget(const std::string& name, bool bShow)
{
    if (CCNode* pNode = findWidget(name)) pNode->setVisible(bShow);
}

void CGameState_Egg::setWidgetText(const std::string& name, const std::string& text)
{
    if (auto* pText = dynamic_cast<CUINode_Text*>(findWidget(name))) pText->setText(text.c_str());
}

// Binds the window to the state and returns false if the window or its layout is missing. In that
// case nothing stays bound, and m_bScreenMissing is left set instead of the game state being
// changed from here.
bool CGameState_Egg::initUI()
{
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_GameEgg);
    CUIWindow* pWindow = pWindows->FetchUIWnd(E_UIWND_GameEgg, false);
    if (!pWindow || !pWindow->getUIInterface()) {
        // A broken installation: the round cannot be played without its screen.
        CCLog("CGameState_Egg::initUI: %s missing for window 37 \"GameEgg\"; back to the run state",
              pWindow ? "m_pUI (the layout root \"GameEgg.uii\") is" : "the uiwindow is");
        if (pWindow) pWindows->popUIWnd(E_UIWND_GameEgg);
        releaseScreen();
        m_bScreenMissing = true;
        return false;
    }
    // Held until onExit: the board and the effects keep the window's nodes.
    pWindow->retain();
    // The new window is retained before the old screen is released, so the window survives if both
    // are the same one. releaseScreen works on m_pUI and therefore has to run before the
    // assignment below.
    releaseScreen();
    m_pUI = pWindow;
    m_setMissingWidgets.clear();

    const struct
    {
        const char* szName;
        SEL_CallFunc pfn;
    } buttons[] = {{"Button_Pause", callfunc_selector(CGameState_Egg::onBtn_Pause)},
                   {"Button_Exit", callfunc_selector(CGameState_Egg::onBtn_Exit)},
                   {"Button_Sound", callfunc_selector(CGameState_Egg::onBtn_Sound)},
                   {"Button_Resume", callfunc_selector(CGameState_Egg::onBtn_Resume)}};
    for (const auto& b : buttons) {
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(findWidget(b.szName))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, b.pfn);
        }
    }
    initSound();
    showWidget("Textrue_layer1", false);
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
        pBar->setProgressType(E_ProgressBar_Horizontal);
    }
    showWidget("Textrue_Progress", false);

    if (auto* pDrag = dynamic_cast<CUINode_ActionBtn*>(findWidget("ActionBtn_Drag"))) {
        pDrag->setContentSize(CCSizeMake(kDragAreaWidth, kDragAreaHeight));
        pDrag->setCallFunction(this, callfunc_selector(CGameState_Egg::onBtnDragBegan), nullptr,
                               callfunc_selector(CGameState_Egg::onBtnDragEnded), nullptr);
    }
    CCNode* pBoard = findWidget("PearlPanel");
    m_pPanel->setPanelNode(pBoard);
    m_pDragPearl->setPanelNode(pBoard);
    m_pDragPearl->setSize(EggLevelConfig::CellSize, EggLevelConfig::CellSize);
    m_pDragPearl->setVisible(false);
    // Looked up once here, so a layout without them says so at the start.
    for (const char* szName : {"Text_CurVal", "Text_CurValNum", "Text_ObjVal", "Text_Obj", "Tex_ObjTex", "Text_Achieve"}) {
        findWidget(szName);
    }
    m_pGoldText = findWidget("Text_Gold");
    m_pEffectsNode = findWidget("Custom_Effect");
    m_pDragBar = findWidget("Textrue_Progress2");
    m_pDragButton = findWidget("ActionBtn_Drag");
    // The state holds its own reference to these four nodes, which it uses directly later.
    // releaseScreen gives back the same four, so a node added to one list has to be added to the
    // other.
    for (CCNode* pNode : {m_pGoldText, m_pEffectsNode, m_pDragBar, m_pDragButton}) {
        if (pNode) pNode->retain();
    }
    m_nShownGold = -1;
    return true;
}

// Undoes initUI and does nothing when no screen is bound, so it can be called again. Blast sprites
// go first, then the kept nodes, board and drag pearl let go, and the window is released last
// because it owns the layout they belong to.
void CGameState_Egg::releaseScreen()
{
    if (!m_pUI) return;
    if (m_pEffectsNode) m_pEffectsNode->removeAllChildrenWithCleanup(true);
    for (CCNode** ppNode : {&m_pGoldText, &m_pEffectsNode, &m_pDragBar, &m_pDragButton}) {
        if (*ppNode) (*ppNode)->release();
        *ppNode = nullptr;
    }
    m_pPanel->setPanelNode(nullptr);
    m_pDragPearl->setPanelNode(nullptr);
    m_pUI->release();
    m_pUI = nullptr;
}

void CGameState_Egg::addBlastAnimation()
{
    CCAnimationCache* pCache = CCAnimationCache::sharedAnimationCache();
    // The animation sits in the shared cache under this name, so the frames are gathered once and
    // a later call finds them there.
    if (pCache->animationByName("bombexp")) return;
    CCAnimation* pAnimation = CCAnimation::create();
    pAnimation->setDelayPerUnit(kBlastFrameDelay);
    for (int i = 1; i <= kBlastFrames; ++i) {
        CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(eggNumbered("0157_%d.png", i).c_str());
        if (pFrame) pAnimation->addSpriteFrame(pFrame);
        else CCLog("CGameState_Egg::addBlastAnimation: frame \"0157_%d.png\" is missing, skipped", i);
    }
    pCache->addAnimation(pAnimation, "bombexp");
}

// Starts one beam at a point in the effects node's space. Without that node or the animation no
// beam appears, but the game goes on, since the cells are cleared by bombExplode on its own.
void CGameState_Egg::addBlastSprite(float x, float y, bool bRow)
{
    CCNode* pEffects = m_pEffectsNode;
    CCAnimation* pAnimation = CCAnimationCache::sharedAnimationCache()->animationByName("bombexp");
    if (!pEffects || !pAnimation) return;
    CCSprite* pSprite = CCSprite::create();
    if (!pSprite) return;
    // The sprite is stretched 2 by 10, so unrotated it stands upright along a column; a quarter
    // turn lays the same picture along a row.
    if (bRow) pSprite->setRotation(90.0f);
    pSprite->setScaleX(kBeamScaleX);
    pSprite->setScaleY(kBeamScaleY);
    pSprite->setPosition(ccp(x, y));
    // The sprite plays once and then removes itself from its parent, so nobody has to keep track
    // of it.
    pSprite->runAction(CCSequence::create(CCAnimate::create(pAnimation), CCRemoveSelf::create(), nullptr));
    pEffects->addChild(pSprite);
}

// Turns the button's last touch from world space into the board's space, which pointToCell
// expects. If button or board is missing, the previous touch point stays in force.
void CGameState_Egg::pollFinger()
{
    auto* pButton = dynamic_cast<CUINode_ActionBtn*>(m_pDragButton);
    CCNode* pBoard = m_pPanel->getPanelNode();
    if (!pButton || !pBoard) return;
    // The button keeps the finger of its last event; between events the finger has not moved.
    const CCPoint pt = pBoard->convertToNodeSpace(pButton->getLastTouchPoint());
    setTouchPoint(pt.x, pt.y);
}

// ---------------------------------------------------------------------------------------------
// Displays

void CGameState_Egg::updateLimitInfoUI()
{
    if (!m_pUI) return;
    auto* pName = dynamic_cast<CUINode_Text*>(m_pUI->getUINodeByName("Text_CurVal"));
    auto* pValue = dynamic_cast<CUINode_Text*>(m_pUI->getUINodeByName("Text_CurValNum"));
    if (!pName || !pValue) return;
    std::string strName;
    int nValue = 0;
    switch (m_levelData.m_nLimitType) {
    case 1:
        strName = CTablePool::shared()->getStrByKeyword("Egg_StepLeft");
        nValue = m_levelData.m_nStepLeft;
        break;
    case 2:
        strName = CTablePool::shared()->getStrByKeyword("Egg_TimeLeft");
        // The fraction is cut off: 9.9 seconds left shows as 9, and the last second as 0.
        nValue = (int)m_levelData.m_fTimeLeft;
        break;
    case 3:
        strName = CTablePool::shared()->getStrByKeyword("Egg_PearlLeft");
        nValue = m_levelData.m_nBeadLeft;
        break;
    default: break;
    }
    pName->setText(strName.c_str());
    pValue->setText(std::to_string(nValue).c_str());
}

void CGameState_Egg::updateObjectInfoUI()
{
    const int nType = m_levelData.m_nGoalType;
    if (!m_pUI || nType < 1 || nType > 3) return;
    auto* pImage = dynamic_cast<CUINode_Texture*>(findWidget("Tex_ObjTex"));
    const int nColor = m_levelData.m_nGoalColor;
    const bool bColorGoal = nType != 1;
    if (nType == 1 && pImage) pImage->setTexture("gold.png");
    if (nType == 2 && pImage && nColor >= 1 && nColor <= 6) pImage->setTexture(BasePearl::getPearlTextureName(nColor));
    // Negative once the goal is passed: 34 points against a goal of 30 give -4. A colour goal
    // whose colour is outside 1 to 6 counts as 0 left and so shows as achieved, which also keeps
    // the bomb picture below from being asked for with it.
    const int nLeft = bColorGoal && (nColor < 1 || nColor > 6) ? 0 : m_levelData.m_nGoalAmount - m_levelData.getCurPoint();

    // Only hitting the amount exactly is shown as achieved; an excess takes the last branch and is
    // shown as a positive number with its own text.
    const bool bMet = nLeft == 0;
    showWidget("Tex_ObjTex", !bMet);
    showWidget("Text_ObjVal", !bMet);
    showWidget("Text_Obj", !bMet);
    showWidget("Text_Achieve", bMet);
    if (bMet) return;
    if (nLeft > 0) {
        // The text numbers run against the goal types: type 1 takes EggObj_text3, type 3 takes
        // EggObj_text1.
        static const char* const kTexts[3] = {"EggObj_text3", "EggObj_text2", "EggObj_text1"};
        setWidgetText("Text_ObjVal", std::to_string(nLeft));
        setWidgetText("Text_Obj", CTablePool::shared()->getStrByKeyword(kTexts[nType - 1]));
        if (nType == 3 && pImage) pImage->setTexture(BasePearl::getBombTextureName(nColor));
    } else {
        setWidgetText("Text_ObjVal", std::to_string(-nLeft));
        setWidgetText("Text_Obj", CTablePool::shared()->getStrByKeyword("EggObj_text4"));
    }
}

// ---------------------------------------------------------------------------------------------
// Sound

void CGameState_Egg::applySound(int nValue)
{
    ns_BattleSound::apply(dynamic_cast<CUINode_SpriteButton*>(findWidget("Button_Sound")), nValue);
}

void CGameState_Egg::initSound()
{
    // A stored value of 0 leaves the button as the layout has it.
    if (const int nValue = ns_BattleSound::stored()) applySound(nValue);
}

void CGameState_Egg::onBtn_Sound()
{
    CAudioManager::shared()->playSoundEffect(SEI_BtnCommon01, false);
    int nValue = 0;
    CSettings::shared()->getCached(eSettingsKey_Music, &nValue);
    // nValue starts at 0, so if the setting gives neither on nor off there is nothing to flip and
    // the press has no effect beyond its sound.
    if (nValue != kSoundOn && nValue != kSoundOff) return;
    const int nNew = nValue == kSoundOn ? kSoundOff : kSoundOn;
    ns_BattleSound::store(nNew);
    applySound(nNew);
}
