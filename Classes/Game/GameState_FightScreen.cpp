// The fight screen: window 38's widgets bound to the state, the sound switch, the role pop-up,
// the enemy deaths' gold share and award drop, and the skill effects.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Audio/AudioManager.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/Settings/Settings.h"
#include "Game/BattleSoundSwitch.h"
#include "Game/BattleResource.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "GameState/GameStateManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

// Binds the fight to its window and shows on it what happens. initUI has to succeed first: it
// holds the window in m_pUI, gives the board, the drag pearl and the ten roles their nodes, and
// registers the callbacks for buttons and dragging. The callbacks then drive the sound switch and
// the role pop-up, while an enemy's death adds its share of gold and the last one starts the award
// drop, whose icons count themselves on arrival. Most widgets are looked up by name on use, and a
// missing one usually just leaves its part of the screen out.
USING_NS_CC;
using namespace KelvoUI;

namespace {

// Buttons 1 to 5 belong to the left team and 6 to 10 to the right team; the layout's numbered
// widget names follow the same order.
const int kRoleButtons = 10;
const int kStarCount = 7;
using ns_BattleSound::kSoundOff;
using ns_BattleSound::kSoundOn;
const float kHandScale = 0.6f;
const float kHandX = 108.0f;
const int kPopupOffsetHero = 60;
// Negative, so that the pop-up of an enemy opens to the left of the figure, while a hero's opens
// to the right.
const int kPopupOffsetEnemy = -385;
const int kPopupOffsetY = -75;
const int kDamageTextX = 67;
const int kDamageTextY = 46;
// The award drop: items spread over at most this width, one cell apart when they fit.
const float kDropWidth = 624.0f;
const float kDropStep = 108.0f;
const float kDropScale = 0.6f;
const float kSkillEffectTime = 3.0f;
const int kGoldDropEffect = 16;

// Builds a widget or picture name. The format must take exactly one int, and the result is cut at
// 63 characters.
std::string numbered(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szFormat, n);
    return szName;
}

}  // namespace

// Opens the window and connects the fight to it. It can run again for the same fight: the former
// window and hand are let go, while the roles keep the start positions read the first time. On
// false m_pUI is null and m_bScreenMissing is set.
bool CGameState_Fight::initUI()
{
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_GameFight);
    CUIWindow* pWindow = pWindows->FetchUIWnd(E_UIWND_GameFight, false);
    if (!pWindow || !pWindow->getUIInterface()) {
        // A broken installation: the fight cannot be played without its screen.
        CCLog("CGameState_Fight::initUI: window 38 \"GameFight\" or its layout \"GameFight.uii\" is missing; "
              "back to the run state");
        if (pWindow) pWindows->popUIWnd(E_UIWND_GameFight);
        m_pUI = nullptr;
        m_bScreenMissing = true;
        return false;
    }
    // Held until onExit: the roles and the board keep the window's nodes, and the window may be
    // closed by others (a result window going back to the run state) before the fight leaves.
    pWindow->retain();
    // The old window is released only after the new one is retained, so nothing is lost if both
    // are the same.
    if (m_pUI) m_pUI->release();
    m_pUI = pWindow;
    m_setMissingWidgets.clear();

    CCNode* pContainer = findWidget("Custom_GameFightContainer");
    m_pPanel->setPanelNode(findWidget("PearlPanel"));
    // The drag pearl hangs in the container, not in the panel, which is why the board code adds
    // the panel's origin when it places it.
    m_pDragPearl->setPanelNode(pContainer);
    m_pDragPearl->setSize(FightLevelConfig::CellSize, FightLevelConfig::CellSize);
    if (m_pHandSprite) {
        // A hand left from an earlier call is taken off its parent before the fight's own
        // reference is dropped.
        m_pHandSprite->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pHandSprite);
    }
    m_pHandSprite = CBattleResource::createSprite("RightHand.png");
    // Without the picture an empty sprite takes its place, and the fight goes on with no visible
    // hand.
    if (!m_pHandSprite) m_pHandSprite = CCSprite::create();
    if (m_pHandSprite) {
        m_pHandSprite->retain();
        m_pHandSprite->setScale(kHandScale);
        m_pHandSprite->setPositionX(kHandX);
        m_pHandSprite->setVisible(false);
        // As a child of the drag pearl's node the hand moves with it; only its visibility is
        // switched separately.
        if (m_pDragPearl->getPearlNode()) m_pDragPearl->getPearlNode()->addChild(m_pHandSprite);
    }
    m_pDragPearl->setVisible(false);

    // Buttons missing from the layout are passed over in the loop below, and the others still
    // work.
    const struct
    {
        const char* szName;
        SEL_CallFunc pfn;
    } buttons[] = {{"Button_Pause", callfunc_selector(CGameState_Fight::onBtn_Pause)},
                   {"Button_Resume", callfunc_selector(CGameState_Fight::onBtn_Resume)},
                   {"Button_Exit", callfunc_selector(CGameState_Fight::onBtn_Exit)},
                   {"Button_Sound", callfunc_selector(CGameState_Fight::onBtn_Sound)}};
    for (const auto& b : buttons) {
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(findWidget(b.szName))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, b.pfn);
        }
    }
    initSound();
    showWidget("Textrue_layer1", false);
    showWidget("Textrue_Mask", false);
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
        // endDragPearl sets this bar back to full when the player's drag is over.
        pBar->setProgressType(E_ProgressBar_Horizontal);
    }
    showWidget("Textrue_Progress", false);
    showWidget("Custom_Combo", false);

    // One pass per role: k names the widgets, k - 1 is the number sent with the touch events, and
    // the slot is k - 1 on the left or k - 6 on the right. Button_Role8 thus sends 7 and stands
    // for slot 2 of the right team.
    for (int k = 1; k <= kRoleButtons; ++k) {
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(findWidget(numbered("Button_Role%d", k)))) {
            // The role's number travels inside the pointer argument itself; nothing is allocated,
            // and onBtn_RoleTouch turns it back into an int.
            pButton->setEvent(this, E_SpriteButtonEvent_Selected,
                              callfuncP_selector(CGameState_Fight::onBtn_RoleTouch),
                              reinterpret_cast<void*>(static_cast<intptr_t>(k - 1)));
            pButton->setEvent(this, E_SpriteButtonEvent_Unselected,
                              callfuncP_selector(CGameState_Fight::onBtn_RoleUnTouch),
                              reinterpret_cast<void*>(static_cast<intptr_t>(k - 1)));
        }
        auto* pBlood = dynamic_cast<CUINode_Texture*>(findWidget(numbered("Tex_Blood_Role%d", k)));
        CCNode* pBloodRoot = findWidget(numbered("Tex_BloodBk_Role%d", k));
        CCNode* pEntity = findWidget(numbered("Node_Role%d", k));
        GameRole* pRole = k <= 5 ? m_teamLeft->getGameRole(k - 1) : m_teamRight->getGameRole(k - 6);
        pRole->setSceneNode(pContainer);
        pRole->setHPTex(pBlood);
        pRole->setHPTexRoot(pBloodRoot);
        pRole->setEntityNode(pEntity);
        pRole->setFigureHeight(CBattleResource::figureRoom(pEntity, findWidget(numbered("Textrue_Frame%d", k))));
        pRole->setComboInfo(&m_levelData.m_comboInfo);
        pRole->setFaceDir(k <= 5 ? 2 : 1);
        pRole->setDamageTextOffset(kDamageTextX, kDamageTextY);
        // The start position comes from the layout once only. Later calls keep it, and resetPos
        // below is still made each time.
        if (!m_nRolesPlaced && pEntity) {
            pRole->setInitPos((int)pEntity->getPositionX(), (int)pEntity->getPositionY());
        }
        pRole->resetPos();
        if (k > 5) {
            // The enemies' frames are the same kind of picture mirrored by a negative scale.
            if (CCNode* pFrame = findWidget(numbered("Textrue_icon_frame%d", k))) pFrame->setScaleX(-1.0f);
        }
    }

    if (auto* pDrag = dynamic_cast<CUINode_ActionBtn*>(findWidget("ActionBtn_Drag"))) {
        // These callbacks start, move and end the player's drag. They can stay registered all the
        // time, since the drag methods check the sub-state themselves.
        pDrag->setCallFunction(this, callfunc_selector(CGameState_Fight::onBtnDragBegan),
                               callfunc_selector(CGameState_Fight::onBtnDragMoved),
                               callfunc_selector(CGameState_Fight::onBtnDragEnded), nullptr);
    }

    for (int j = 1; j <= GameRoleTeam::kSlotCount; ++j) {
        m_teamLeft->getGameRole(j - 1)->setPropertyTex(
            dynamic_cast<CUINode_Texture*>(findWidget(numbered("Textrue_icon%d", j))));
        m_teamRight->getGameRole(j - 1)->setPropertyTex(
            dynamic_cast<CUINode_Texture*>(findWidget(numbered("Textrue_icon%d", j + 5))));
    }

    showWidget("Node_Info", false);
    // Set after the loop, because all ten roles have to see the old value while their positions
    // are read.
    m_nRolesPlaced = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sound

void CGameState_Fight::applySound(int nValue)
{
    ns_BattleSound::apply(dynamic_cast<CUINode_SpriteButton*>(findWidget("Button_Sound")), nValue);
}

void CGameState_Fight::initSound()
{
    // A stored value of 0 is not applied, and the button is then left as it is.
    if (const int nValue = ns_BattleSound::stored()) applySound(nValue);
}

void CGameState_Fight::onBtn_Sound()
{
    CAudioManager::shared()->playSoundEffect(SEI_BtnCommon01, false);
    // The starting value counts if the settings leave it untouched, so the first press then
    // switches the sound off.
    int nValue = kSoundOn;
    CSettings::shared()->getCached(eSettingsKey_Music, &nValue);
    // Any value other than kSoundOn is treated as off and switched on.
    const int nNext = nValue == kSoundOn ? kSoundOff : kSoundOn;
    ns_BattleSound::store(nNext);
    applySound(nNext);
}

// ---------------------------------------------------------------------------------------------
// The role pop-up

void CGameState_Fight::onBtn_RoleTouch(void* pParam)
{
    // Numbers 0 to 4 are the left team's slots and 5 to 9 the right team's: 7 becomes side 1, slot
    // 2.
    const int n = (int)reinterpret_cast<intptr_t>(pParam);
    if (n > 4) {
        showPopInfo(true, 1, n - 5);
    } else {
        showPopInfo(true, 0, n);
    }
}

// The pop-up is only up while the role is pressed; which role was released makes no difference.
void CGameState_Fight::onBtn_RoleUnTouch(void*) { showWidget("Node_Info", false); }

void CGameState_Fight::showPopInfo(bool bShow, int nSide, int nSlot)
{
    if (!bShow) {
        showWidget("Node_Info", false);
        return;
    }
    GameRole* pRole = getRole(nSide, nSlot);
    // An empty slot changes nothing on the screen, whereas a dead role hides the pop-up.
    if (!pRole || !pRole->isValid()) return;
    if (pRole->isDiedState()) {
        showWidget("Node_Info", false);
        return;
    }
    CCNode* pInfo = findWidget("Node_Info");
    if (!pInfo) return;
    pInfo->setVisible(true);
    updatePopInfo(pRole);
    // An enemy at x 500 gets the pop-up at 115, a hero at 100 gets it at 160; both sit 75 points
    // below the role's position.
    const int nOffsetX = nSide == 0 ? kPopupOffsetHero : kPopupOffsetEnemy;
    pInfo->setPosition(ccp((float)(pRole->getPosX() + nOffsetX), (float)(pRole->getPosY() + kPopupOffsetY)));
    GameRoleTeam* pTeam = nSide == 0 ? m_teamLeft : m_teamRight;
    std::string teamSkill;
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pTeam->getTeamSkillID())) {
        teamSkill = CTablePool::shared()->formatStrByKeyword("TeamSkillName", {pSkill->SkillName});
    }
    // Written even when the team has no skill, as the text of the role shown before would
    // otherwise remain.
    setWidgetText("Text_PopWin_TeamSkill", teamSkill);
}

// Fills the pop-up from the role's data. Fields without a value are written as empty text instead
// of being skipped, because the same widgets serve all the roles.
void CGameState_Fight::updatePopInfo(GameRole* pRole)
{
    if (!pRole) return;
    const GameRoleData& data = pRole->getRoleData();
    const int nProperty = data.Porperty;
    setWidgetTexture("Textrue_PopWinP",
                     nProperty >= 1 && nProperty <= 5 ? numbered("Porperty%d.png", nProperty).c_str() : "");
    std::string skill;
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(data.SkillDefinitionID)) {
        skill = CTablePool::shared()->formatStrByKeyword("SkillName", {pSkill->SkillName});
    }
    setWidgetText("Text_PopWin_Skill", skill);
    setWidgetText("Text_PopWin_Name", data.HeroName);
    setWidgetText("Text_PopWin_Level", "Lv." + std::to_string(data.CardLevel));
    setStarPictures(data.Stars);
    const int nColdRound = pRole->getSkillColdRound();
    setWidgetText("Text_PopWin_Round",
                  nColdRound >= 0 ? CTablePool::shared()->formatStrByKeyword("SkillRound", {nColdRound}) : "");
    // The casts drop any fraction, so attack and defence show as whole numbers.
    setWidgetText("Text_atk", std::to_string((int)data.AttackPower));
    setWidgetText("Text_def", std::to_string((int)data.DefensePower));
    setWidgetText("Text_res", std::to_string(data.RestoreHP));
    setWidgetText("Text_hp", std::to_string(data.MaxHP));
}

// Sets all seven pictures each time, so stars from the role shown before go out: 3 lights the
// first three and darkens the other four. Values above 7 light all, 0 or less none.
void CGameState_Fight::setStarPictures(int nStars)
{
    for (int k = 1; k <= kStarCount; ++k) {
        setWidgetTexture(numbered("Textrue_Star_%d", k), nStars >= k ? "star_active.png" : "star_inactive.png");
    }
}

// ---------------------------------------------------------------------------------------------
// Enemy deaths and the award drop

void CGameState_Fight::onOneRoleDied(GameRole* pRole)
{
    // Only deaths on the enemy's side pay gold and can start the award drop.
    if (!pRole || pRole->getSide() != 1) return;
    pRole->playEffect(kGoldDropEffect);
    // Counts the valid enemies, fallen or not, as the divisor of the gold: an award of 100 with
    // three enemies adds 33 for a death.
    int nValid = 0;
    // Turns false as soon as another enemy still stands. The role passed in is left out of that
    // test, since it counts as fallen whatever its state says at this moment.
    bool bAllDown = true;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pEnemy = m_teamRight->getGameRole(i);
        if (!pEnemy->isValid()) continue;
        ++nValid;
        // Empty slots are no enemies: counting them as alive would keep the drop from ever
        // playing in a team of fewer than five.
        if (pEnemy != pRole && !pEnemy->isDiedState()) bAllDown = false;
    }
    // The share's remainder is not paid: the screen shows the award gold less it.
    if (nValid >= 1) m_nFetchGold += m_nAwardGold / nValid;
    setWidgetText("Text_Gold", std::to_string(m_nFetchGold));
    // The flag keeps the awards from dropping a second time if another death is reported later.
    if (bAllDown && !m_nAwardsShown) {
        m_nAwardsShown = 1;
        playAwardDrop((float)pRole->getPosX(), (float)pRole->getPosY());
    }
}

// Throws one icon per award unit from the given point, lets them lie spread out for a moment and
// then flies them one after another to the Text_Bao counter.
void CGameState_Fight::playAwardDrop(float x0, float y0)
{
    CCNode* pContainer = findWidget("Custom_GameFightContainer");
    if (!pContainer) return;
    int nUnits = 0;
    // Negative amounts count as 0, which matches the loop below, where they make no icon.
    for (const SC_InstanceSync_AwardData& award : m_vecAwardData) nUnits += std::max(0, award.AwardAmount);
    // With no units there is nothing to drop, and the division for the step would be by zero.
    if (nUnits <= 0) return;
    // Five units need 540 points and keep the full step of 108; six would need 648, so the step
    // shrinks to 624 / 6 = 104.
    const float fStep = nUnits * kDropStep > kDropWidth ? kDropWidth / nUnits : kDropStep;
    // Icons land a little below the start point, unless that lies so low that they stay at its
    // height.
    const float fEndY = y0 >= kDropStep ? y0 - FightLevelConfig::HalfPearlHeight : y0;
    CCPoint target(0, 0);
    if (CCNode* pBao = findWidget("Text_Bao")) {
        // The counter's position is in its parent's space and goes through world space into the
        // container's, where the icons move.
        target = pBao->getParent() ? pBao->getParent()->convertToWorldSpace(pBao->getPosition()) : pBao->getPosition();
        target = pContainer->convertToNodeSpace(target);
    }
    // The icons fan out to the left: with a step of 108 the first lands 88 points left of the
    // start and the second 196.
    float fEndX = x0 + 20.0f;
    int nMade = 0;
    for (const SC_InstanceSync_AwardData& award : m_vecAwardData) {
        for (int u = 0; u < award.AwardAmount; ++u) {
            fEndX -= fStep;
            // Remembered so that whatever addGoodsNode leaves behind when it fails can be told
            // from the children that were there before.
            const unsigned int nChildren = pContainer->getChildrenCount();
            CCNode* pItem = CGuiHelper::addGoodsNode(pContainer, award.GoodsType, award.GoodsID);
            if (!pItem) {
                // An icon that cannot be made is left out, its unfilled page too: nothing flies and
                // nothing is counted.
                CCLog("CGameState_Fight::playAwardDrop: no goods icon for type %d, id %d", award.GoodsType,
                      award.GoodsID);
                while (pContainer->getChildrenCount() > nChildren) {
                    CCNode* pLast = static_cast<CCNode*>(pContainer->getChildren()->lastObject());
                    pContainer->removeChild(pLast, true);
                }
                continue;
            }
            // The first icon rests 1 second and each further one 0.12 longer, so they leave in
            // turn. The count of icons made is used, not of units, so one left out causes no
            // pause.
            const float fWait = nMade * 0.12f + 1.0f;
            pItem->setPosition(ccp(x0, y0));
            pItem->setScale(kDropScale);
            ccBezierConfig bezier;
            bezier.controlPoint_1 = ccp(x0, fEndY + kDropStep);
            bezier.controlPoint_2 = ccp(fEndX, fEndY + kDropStep);
            bezier.endPosition = ccp(fEndX, fEndY);
            // Thrown in an arc, resting, flying to the counter, removed, then counted: the number
            // rises only when an icon has arrived.
            pItem->runAction(CCSequence::create(
                CCBezierTo::create(0.3f, bezier), CCDelayTime::create(fWait), CCMoveTo::create(0.3f, target),
                CCRemoveSelf::create(true), CCCallFunc::create(this, callfunc_selector(CGameState_Fight::onFetchItem)),
                NULL));
            // Runs beside the flight with the same times, so the icon grows while thrown and
            // shrinks while it flies to the counter.
            pItem->runAction(CCSequence::create(CCScaleTo::create(0.3f, 1.0f), CCDelayTime::create(fWait),
                                                CCScaleTo::create(0.3f, 0.5f), NULL));
            ++nMade;
        }
    }
}

void CGameState_Fight::onFetchItem()
{
    // Counts icons that have landed, so the shown number climbs one by one during the drop.
    ++m_nFetchItem;
    setWidgetText("Text_Bao", std::to_string(m_nFetchItem));
}

// ---------------------------------------------------------------------------------------------
// Skill effects

void CGameState_Fight::playSkillEffect(const std::string& name)
{
    // Without the holder or the skeleton no effect is shown, and the caller is not told.
    CCNode* pHolder = findWidget("Custom_SkillEffect");
    if (!pHolder) return;
    spine::SkeletonAnimation* pEffect = CBattleResource::createSkeleton(name, 1.0f);
    if (!pEffect) return;
    pHolder->addChild(pEffect);
    // Played once on track 0, not looped.
    pEffect->setAnimation(0, "play", false);
    // The effect is removed after a fixed 3 seconds, whether or not the animation has finished; a
    // longer one would be cut off.
    pEffect->runAction(CCSequence::create(CCDelayTime::create(kSkillEffectTime), CCRemoveSelf::create(true), NULL));
}
