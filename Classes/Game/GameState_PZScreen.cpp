// The zombie defence's screen: window 39's widgets bound to the state, the heads-up numbers, the
// hero and zombie cards, pause, exit and sound, the hero buttons, and the tutorial's hooks.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Audio/AudioManager.h"
#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/Settings/Settings.h"
#include "Game/BattleResource.h"
#include "Game/BattleSoundSwitch.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "GameState/GameStateManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"

// Ties the battle state to its window's widgets, addressed by name. initUI does the binding; later
// calls push numbers, cards and short animations into the widgets it found, and a widget missing
// from the layout costs only its own display. A press on a hero button is split over two handlers
// that share a slot, a start time and a delay, so the release can tell a tap from a hold. Pausing
// stores the running sub-state and resuming puts it back. The tutorial's hooks swap the level's
// waves for scripted ones and act directly on the same zombie pool and hero team.
USING_NS_CC;
using namespace KelvoUI;

namespace {

// Both cards number their star widgets from 1 up to this count.
const int kPZStarCount = 7;
// Serves both ends of a press: the delay armed on touch, and the limit under which a release
// counts as a tap. Changing it moves both together.
const float kHoldForCard = 200.0f;  // ms
const int kCardOffsetX = 60;
const int kCardOffsetY = -75;
const int kPZDamageTextX = 67;
const int kPZDamageTextY = 46;
// Used sideways between zombie and card, and again to lower the card's centre below the zombie.
const int kZombieCardGap = 27;
const int kGuideSpawnX = 971;
// Tutorial zombies are placed downwards from here: position 1 stands one cell below this height,
// position 2 two cells.
const int kGuideTopY = 540;
// Shown as the total when the tutorial starts; the first wave's banner then writes the number of
// waves held by the guide data.
const int kGuideWaves = 3;
// Both the start position of the door's head and the distance it slides, so it ends at 0.
const float kDoorHeadX = 80.0f;
const float kTwoCells = 216.0f;

// Builds a numbered name, so "Button_Role%d" with 2 gives "Button_Role2". Callers take c_str()
// from the returned temporary, which stays valid only until the full expression ends; don't keep
// that pointer.
std::string pzNumbered(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szFormat, n);
    return szName;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Binding

bool CGameState_PlantZombie_Ver2::initUI()
{
    // Without the window or its interface this returns false before any member of the state has
    // changed.
    CUIWindow* pWindow = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PlantZombie_2, true);
    CUIInterface* pUI = pWindow ? pWindow->getUIInterface() : nullptr;
    if (!pUI) return false;
    // Forgets the names already reported, so a new binding logs its missing widgets again.
    m_setMissingWidgets.clear();
    bindBattleScreen(pUI);
    m_pDragPearl->setPanelNode(m_pBoardNode);
    m_pDragPearl->setSize(PZLevelConfig::CellSize, PZLevelConfig::CellSize);
    m_pDragPearl->setVisible(false);

    const struct
    {
        const char* szName;
        SEL_CallFunc pfn;
    } buttons[] = {{"Button_Pause", callfunc_selector(CGameState_PlantZombie_Ver2::onBtn_Pause)},
                   {"Button_Exit", callfunc_selector(CGameState_PlantZombie_Ver2::onBtn_Exit)},
                   {"Button_Sound", callfunc_selector(CGameState_PlantZombie_Ver2::onBtn_Sound)},
                   {"Button_Resume", callfunc_selector(CGameState_PlantZombie_Ver2::onBtn_Resume)}};
    for (const auto& b : buttons) {
        // The cast gives null both for a missing widget and for one of another type, so either
        // case just leaves that button unbound.
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(requireWidget(b.szName))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, b.pfn);
        }
    }
    initSound();
    showWidget("Textrue_layer1", false);
    m_bExposure = false;
    // Looked up with findWidget, so a layout without this bar is accepted without a log line.
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
        pBar->setProgressType(E_ProgressBar_Horizontal);
    }
    showWidget("Textrue_Progress", false);
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(requireWidget("Textrue_Appear_Progress"))) {
        pBar->setProgressType(E_ProgressBar_Horizontal);
        // The bar fills from the right: mirrored within its own rect, once per window.
        if (pBar->getScaleX() > 0) {
            pBar->setScaleX(-1.0f);
            // Scaling by -1 flips the bar about its anchor, so it has to move by its width to stay
            // in place. With a left anchor at x 100 and a width of 300, the flip alone would cover
            // -200 to 100; moving to 400 covers 100 to 400 again. The negative scale also marks
            // the work as done, so a second binding doesn't shift it further.
            pBar->setPositionX(pBar->getPositionX() + pBar->getContentSize().width);
        }
    }
    if (auto* pDrag = dynamic_cast<CUINode_ActionBtn*>(requireWidget("ActionBtn_Drag"))) {
        // One button spans the whole board, so a drag can start on any cell and cross into the
        // others.
        pDrag->setContentSize(CCSizeMake(PZLevelConfig::Columns * PZLevelConfig::CellSize,
                                         PZLevelConfig::Rows * PZLevelConfig::CellSize));
        pDrag->setCallFunction(this, callfunc_selector(CGameState_PlantZombie_Ver2::onBtnDragBegan),
                               callfunc_selector(CGameState_PlantZombie_Ver2::onBtnDragMoved),
                               callfunc_selector(CGameState_PlantZombie_Ver2::onBtnDragEnded), nullptr);
    }
    showWidget("Custom_Combo", false);
    showWidget("Custom_monster", false);

    for (int k = 1; k <= GameRoleTeam::kSlotCount; ++k) {
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(requireWidget(pzNumbered("Button_Role%d", k).c_str()))) {
            pButton->setVisible(true);
            // The slot number itself travels in the pointer, with no memory behind it.
            // Button_Role1 carries 0, so a null argument means the first slot and the handlers
            // must not treat it as missing.
            void* pSlot = reinterpret_cast<void*>(static_cast<intptr_t>(k - 1));
            pButton->setEvent(this, E_SpriteButtonEvent_Selected,
                              callfuncP_selector(CGameState_PlantZombie_Ver2::onBtn_RoleTouch), pSlot);
            pButton->setEvent(this, E_SpriteButtonEvent_Unselected,
                              callfuncP_selector(CGameState_PlantZombie_Ver2::onBtn_RoleUnTouch), pSlot);
        }
    }
    for (int k = 1; k <= GameRoleTeam::kSlotCount; ++k) {
        GameRole* pHero = m_teamLeft->getGameRole(k - 1);
        CCNode* pEntity = requireWidget(pzNumbered("Node_Role_%d", k).c_str());
        // The node is handed over even when it is null; the figure height and start position are
        // then derived from that same widget.
        pHero->setEntityNode(pEntity);
        pHero->setFigureHeight(CBattleResource::figureRoom(pEntity, requireWidget(pzNumbered("Textrue_Frame%d", k).c_str())));
        // The start position comes from the layout, cut to whole units. It is set before resetPos,
        // and without the node the hero keeps the start position it had.
        if (pEntity) pHero->setInitPos((int)pEntity->getPositionX(), (int)pEntity->getPositionY());
        pHero->resetPos();
        pHero->setPropertyTex(dynamic_cast<CUINode_Texture*>(requireWidget(pzNumbered("Textrue_icon%d", k).c_str())));
        pHero->setSceneNode(m_pEffectLayer);
        pHero->setComboInfo(&m_levelData.m_comboInfo);
        pHero->setFaceDir(2);
        pHero->setDamageTextOffset(kPZDamageTextX, kPZDamageTextY);
        pHero->setValid(1);
    }
    // Both cards start hidden; the show methods below make them visible when they have someone to
    // describe.
    showWidget("Node_Info", false);
    showWidget("Node_Info_Zombie", false);
    return true;
}

// Finds a widget the layout is expected to have. A miss is logged once per name and still returns
// null, so callers must test the result.
CCNode* CGameState_PlantZombie_Ver2::requireWidget(const char* szName)
{
    CCNode* pNode = findWidget(szName);
    // insert reports true only for a name not yet in the set, which keeps repeated lookups from
    // flooding the log. Without an interface nothing is logged or remembered, as then every name
    // would miss.
    if (!pNode && m_pUI && m_setMissingWidgets.insert(szName).second) {
        CCLog("CGameState_PlantZombie_Ver2: window 39's layout has no widget \"%s\"", szName);
    }
    return pNode;
}

// A missing widget is tolerated, so callers need no check of their own.
void CGameState_PlantZombie_Ver2::showWidget(const char* szName, bool bShow)
{
    if (CCNode* pNode = requireWidget(szName)) pNode->setVisible(bShow);
}

// ---------------------------------------------------------------------------------------------
// Pause, exit, sound

void CGameState_PlantZombie_Ver2::onBtn_Pause()
{
    // A second pause has to be refused: it would store PZS_Pause as the state to return to, and
    // resuming would then never leave the pause. A running tutorial can't be paused either.
    if (CGuideHelper::shared()->isGuideRunning() || m_nSubState == PZS_Pause) return;
    m_nSavedSubState = m_nSubState;
    m_nSubState = PZS_Pause;
    showWidget("Textrue_layer1", true);
    // The director stops the scheduler but touches still arrive, which is why the hero buttons'
    // handlers test for PZS_Pause themselves.
    CCDirector::sharedDirector()->pause();
}

void CGameState_PlantZombie_Ver2::onBtn_Resume()
{
    // Outside a pause the saved sub-state is stale, and restoring it would throw the battle back
    // to an earlier phase.
    if (m_nSubState != PZS_Pause) return;
    m_nSubState = m_nSavedSubState;
    CCDirector::sharedDirector()->resume();
    showWidget("Textrue_layer1", false);
}

void CGameState_PlantZombie_Ver2::onBtn_Exit()
{
    // The director's pause is global and would outlast this state, leaving the next one frozen, so
    // it is lifted before the switch.
    if (m_nSubState == PZS_Pause) onBtn_Resume();
    // Copied before the switch, so that the sync call afterwards doesn't depend on a member of a
    // state that has already been left.
    const int nInstanceType = m_nInstanceType;
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    CInstanceSyncData::shared()->trySynRecord(nInstanceType, 3, eSyncMoment_QuitBattle);
}

void CGameState_PlantZombie_Ver2::initSound()
{
    // A stored value of 0 means there is nothing to apply, and the button keeps the look it has
    // from the layout.
    if (const int nValue = ns_BattleSound::stored()) {
        ns_BattleSound::apply(dynamic_cast<CUINode_SpriteButton*>(findWidget("Button_Sound")), nValue);
    }
}

// The battle screens share one switch: an unreadable setting counts as on, so the button never
// goes dead.
void CGameState_PlantZombie_Ver2::onBtn_Sound()
{
    CAudioManager::shared()->playSoundEffect(SEI_BtnCommon01, false);
    int nValue = ns_BattleSound::kSoundOn;
    CSettings::shared()->getCached(eSettingsKey_Music, &nValue);
    // Anything other than kSoundOn turns into on, so an odd stored value is brought back to one of
    // the two known values with one press.
    const int nNext = nValue == ns_BattleSound::kSoundOn ? ns_BattleSound::kSoundOff : ns_BattleSound::kSoundOn;
    ns_BattleSound::store(nNext);
    // The new value is stored first and then applied with the button, so setting and picture come
    // from the same number.
    ns_BattleSound::apply(dynamic_cast<CUINode_SpriteButton*>(findWidget("Button_Sound")), nNext);
}

// ---------------------------------------------------------------------------------------------
// Hero buttons and the hero card

void CGameState_PlantZombie_Ver2::onBtn_RoleTouch(void* pSlot)
{
    if (m_nSubState == PZS_Pause) return;
    // Arms the card's delay and notes slot and time. The release handler clears the delay and
    // measures from this time stamp.
    m_fPopInfoDelay = kHoldForCard;
    m_nTouchedSlot = (int)reinterpret_cast<intptr_t>(pSlot);
    KelvoHelper::CKVTime::getTimeOfDay(&m_touchTime, nullptr);
}

// Ends a press: the card is disarmed and hidden first, and only then is it decided whether the
// press was a tap that casts the hero's skill.
void CGameState_PlantZombie_Ver2::onBtn_RoleUnTouch(void* pSlot)
{
    if (m_nSubState == PZS_Pause) return;
    // Done before the slot is checked, so the card goes away whatever slot the button passes.
    m_fPopInfoDelay = 0;
    showWidget("Node_Info", false);
    const int nSlot = (int)reinterpret_cast<intptr_t>(pSlot);
    if (nSlot < 0 || nSlot >= GameRoleTeam::kSlotCount) return;
    GameRole* pHero = m_teamLeft->getGameRole(nSlot);
    // In the tutorial a release never casts from here; it only marks this hero's skill as not
    // valid.
    if (m_nGuideMode == 1) {
        pHero->setSkillValid(false);
        return;
    }
    cc_timeval now;
    KelvoHelper::CKVTime::getTimeOfDay(&now, nullptr);
    // A skill is cast only by a short tap, during the heroes' round, by a hero neither imprisoned
    // nor frozen. A press of 150 ms qualifies, one of exactly 200 ms does not. The int cast drops
    // a fraction, so a frozen value below 1 doesn't block the cast.
    if (KelvoHelper::CKVTime::timerSub(&m_touchTime, &now) < kHoldForCard && m_nSubState == PZS_RoleRound &&
        pHero->getImprisonRound() == 0 && (int)pHero->getFrozenRound() == 0) {
        pHero->castSkillManual();
    }
}

void CGameState_PlantZombie_Ver2::showPopInfo(bool bShow, int nSlot)
{
    if (!bShow) {
        showWidget("Node_Info", false);
        return;
    }
    GameRole* pHero = nSlot >= 0 && nSlot < GameRoleTeam::kSlotCount ? m_teamLeft->getGameRole(nSlot) : nullptr;
    // A bad slot or an unused one leaves the card as it is, whereas a dead hero below takes it off
    // the screen.
    if (!pHero || !pHero->isValid()) return;
    if (pHero->isDiedState()) {
        showWidget("Node_Info", false);
        return;
    }
    CCNode* pInfo = requireWidget("Node_Info");
    if (!pInfo) return;
    pInfo->setVisible(true);
    updatePopInfo(pHero);
    // Set anew on each call, so the card follows its hero: one at (300, 200) gets the card at
    // (360, 125).
    pInfo->setPosition(ccp((float)(pHero->getPosX() + kCardOffsetX), (float)(pHero->getPosY() + kCardOffsetY)));
    // Stays empty when the team skill has no definition, and writing the empty text clears what an
    // earlier call left.
    std::string teamSkill;
    if (const SC_SkillDefinition* pSkill =
            CDefinitionData::shared()->getSCSkillDefinitionByID(m_teamLeft->getTeamSkillID())) {
        teamSkill = CTablePool::shared()->formatStrByKeyword("TeamSkillName", {pSkill->SkillName});
    }
    setWidgetText("Text_PopWin_TeamSkill", teamSkill.c_str());
}

// Fills the hero card from the role data and the live hero. Fields without a value are written as
// empty text, because the same widgets serve all heroes in turn.
void CGameState_PlantZombie_Ver2::updatePopInfo(GameRole* pHero)
{
    if (!pHero) return;
    const GameRoleData& data = pHero->getRoleData();
    const int nElement = data.Porperty;
    // Only elements 1 to 5 have a picture, so 3 gives "Porperty3.png" and other values pass an
    // empty name. The file names are spelled this way, so the format must keep the spelling.
    setWidgetTexture("Textrue_PopWinP", nElement >= 1 && nElement <= 5 ? pzNumbered("Porperty%d.png", nElement).c_str() : "");
    setWidgetText("Text_PopWin_Name", data.HeroName.c_str());
    setWidgetText("Text_PopWin_Level", pzNumbered("Lv%d", data.CardLevel).c_str());
    setStarPictures(data.Stars);
    std::string skill;
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(data.SkillDefinitionID)) {
        skill = CTablePool::shared()->formatStrByKeyword("SkillName", {pSkill->SkillName});
    }
    setWidgetText("Text_PopWin_Skill", skill.c_str());
    // A negative number of rounds leaves the field blank, while 0 is still shown.
    const int nColdRound = pHero->getSkillColdRound();
    setWidgetText("Text_PopWin_Round",
                  nColdRound >= 0 ? CTablePool::shared()->formatStrByKeyword("SkillRound", {nColdRound}).c_str() : "");
    // Attack and defence are cut to whole numbers, so 123.9 reads 123.
    setWidgetText("Text_atk", std::to_string((int)data.AttackPower).c_str());
    setWidgetText("Text_def", std::to_string((int)data.DefensePower).c_str());
    setWidgetText("Text_res", std::to_string(pHero->getRecoverVal()).c_str());
    // This is the hero's maximum, not what is left; the zombie card shows the remaining HP
    // instead.
    setWidgetText("Text_hp", std::to_string(pHero->getMaxHP()).c_str());
}

// Sets each star on every call, lit or unlit, so nothing remains from the previous hero. With 3
// stars, 1 to 3 are lit and 4 to 7 unlit; a number above 7 lights them all.
void CGameState_PlantZombie_Ver2::setStarPictures(int nStars)
{
    for (int k = 1; k <= kPZStarCount; ++k) {
        setWidgetTexture(pzNumbered("Textrue_Star_%d", k).c_str(), k <= nStars ? "star_active.png" : "star_inactive.png");
    }
}

// Same rule as the hero card's stars, on widgets whose names end in "_Zombie".
void CGameState_PlantZombie_Ver2::setStarPicturesOfZombie(int nStars)
{
    for (int k = 1; k <= kPZStarCount; ++k) {
        setWidgetTexture(pzNumbered("Textrue_Star_%d_Zombie", k).c_str(),
                         k <= nStars ? "star_active.png" : "star_inactive.png");
    }
}

// ---------------------------------------------------------------------------------------------
// The zombie card

void CGameState_PlantZombie_Ver2::showPopInfoOfZombie(bool bShow, CZombie* pZombie)
{
    CCNode* pCard = requireWidget("Node_Info_Zombie");
    if (!pCard) return;
    // A zombie that is dying, dead or back in the pool closes the card, so calling this again with
    // the same zombie is enough to take the card down after its death.
    if (!bShow || !pZombie || pZombie->isUnused() || pZombie->isDying() || pZombie->isDied()) {
        pCard->setVisible(false);
        return;
    }
    pCard->setVisible(true);
    updatePopInfoOfZombie(pZombie);
    const CCSize ui = CDeviceConfig::getUISize();
    const CCSize card = pCard->getContentSize();
    // The display offset is added so that the card stands beside the zombie as drawn, not beside
    // its logical position.
    const float zx = pZombie->getX() + pZombie->getDisplayOffsetX();
    const float zy = pZombie->getY() + pZombie->getDisplayOffsetY();
    // From column 2 on the card goes to the left of the zombie, otherwise to the right, where
    // there is room. With zx 500 and a card 200 wide, x is 273 on the left and 527 on the right.
    float x = pZombie->getGridX() > 1 ? zx - kZombieCardGap - card.width : zx + kZombieCardGap;
    // Keeps the card's right edge within a 960-wide strip centred in the UI: a UI width of 1136
    // puts that edge at 1048, so a card 200 wide stops at 848. The left limit is applied
    // afterwards and wins if the two conflict.
    x = (float)(int)std::min((float)(int)x, (ui.width + 960) * 0.5f - card.width);
    if (x < 1) x = 0;
    // Centres the card 27 below the zombie: zy 300 and a height of 200 give 173. The result is
    // then capped so the top stays on screen, and raised to 0 at the bottom.
    float y = (float)(int)std::min((float)(int)(zy - kZombieCardGap - 0.5f * card.height), ui.height - card.height);
    if (y < 1) y = 0;
    pCard->setPosition(ccp(x, y));
}

void CGameState_PlantZombie_Ver2::updatePopInfoOfZombie(CZombie* pZombie)
{
    if (!pZombie) return;
    const int nElement = pZombie->getProperty();
    if (nElement >= 1 && nElement <= 5) {
        setWidgetTexture("Textrue_PopWinP_Zombie", pzNumbered("Porperty%d.png", nElement).c_str());
    }
    setWidgetText("Text_PopWin_Name_Zombie", pZombie->getName().c_str());
    setWidgetText("Text_PopWin_Level_Zombie", pzNumbered("Lv%d", pZombie->getLevel()).c_str());
    setStarPicturesOfZombie(pZombie->getStar());
    setWidgetText("Text_atk_Zombie", std::to_string(pZombie->getAttackDamage()).c_str());
    setWidgetText("Text_def_Zombie", std::to_string(pZombie->getDefence()).c_str());
    setWidgetText("Text_hp_Zombie", std::to_string(pZombie->getRealHP()).c_str());
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(requireWidget("Textrue_hp_progress_Zombie"))) {
        pBar->setProgressType(E_ProgressBar_Horizontal);
        const int nMax = pZombie->getMaxHP();
        // A maximum below 1 shows an empty bar instead of dividing by zero, and HP above the
        // maximum shows a full one. In between, 50 of 200 gives 0.25.
        pBar->setProgress(nMax < 1 ? 0.0f
                                   : pZombie->getRealHP() >= nMax ? 1.0f : (float)pZombie->getRealHP() / (float)nMax);
    }
    if (auto* pNotes = dynamic_cast<CUINode_NotePad*>(requireWidget("NotePad_PopWin_Skill_Zombie"))) {
        // Notes are added to those already there, so the pad is emptied first; a zombie without a
        // skill definition then shows none.
        pNotes->clearAllNotes();
        if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pZombie->getSkillID())) {
            pNotes->addNewNote(pSkill->SkillDescription.c_str());
        }
    }
    setWidgetText("Text_Desc_Zombie",
                  CTablePool::shared()
                      ->formatStrByKeyword("DescOfZombie", {getBeRestrainedPropertyName(nElement),
                                                            getRestrainPropertyName(nElement)})
                      .c_str());
}

// Gives the string table's word for the element, with 1 as the first entry. This table and the one
// in getBeRestrainedPropertyName must be changed together: entries 1 to 3 hold the same three
// words shifted by one place, and 4 and 5 are equal in both.
std::string CGameState_PlantZombie_Ver2::getRestrainPropertyName(int nElement)
{
    static const char* const kNames[5] = {"Fire", "Wood", "Water", "Dark", "Light"};
    return nElement >= 1 && nElement <= 5 ? CTablePool::shared()->getStrByKeyword(kNames[nElement - 1]) : "无";
}

// Element 1 gives "Wood" here but "Fire" in getRestrainPropertyName. A value outside 1 to 5
// returns a fixed literal without asking the string table.
std::string CGameState_PlantZombie_Ver2::getBeRestrainedPropertyName(int nElement)
{
    static const char* const kNames[5] = {"Wood", "Water", "Fire", "Dark", "Light"};
    return nElement >= 1 && nElement <= 5 ? CTablePool::shared()->getStrByKeyword(kNames[nElement - 1]) : "无";
}

// ---------------------------------------------------------------------------------------------
// Combo, wave and door displays

std::string CGameState_PlantZombie_Ver2::getNumTextName(int nDigit, int nKind)
{
    // Kind 1 is the digit set of the combo display and kind 2 that of the wave banner; any other
    // kind gives an empty name.
    if (nKind == 2) return pzNumbered("combo%d.png", nDigit);
    if (nKind == 1) return pzNumbered("combonum%d.png", nDigit);
    return std::string();
}

void CGameState_PlantZombie_Ver2::popComboText(int nCombos)
{
    if (nCombos < 1) return;
    CCNode* pCombo = requireWidget("Custom_Combo");
    if (!pCombo) return;
    pCombo->setVisible(true);
    // The tens digit is hidden below 10, so 7 shows a single digit while 37 shows 3 and 7.
    showWidget("Textrue_cbonum1", nCombos >= 10);
    if (nCombos >= 10) setWidgetTexture("Textrue_cbonum1", getNumTextName((nCombos / 10) % 10, 1).c_str());
    setWidgetTexture("Textrue_cbonum2", getNumTextName(nCombos % 10, 1).c_str());
    // A pop still running from the previous combo ends with a hide, which would make the new
    // number vanish early.
    pCombo->stopAllActions();
    pCombo->runAction(
        CCSequence::create(CCScaleTo::create(0.2f, 1.2f), CCScaleTo::create(0.3f, 0.8f), CCHide::create(), NULL));
}

void CGameState_PlantZombie_Ver2::popZombieComingText(int nWave, int nCount, int nWaves)
{
    if (nCount < 1) return;
    // The two wave numbers are written before the banner is looked up, so they stay current even
    // without a banner in the layout.
    setWidgetText("Text_Wave_Num", std::to_string(nWave).c_str());
    setWidgetText("Text_Wave_TotalNum", std::to_string(nWaves).c_str());
    CCNode* pMonster = requireWidget("Custom_monster");
    if (!pMonster) return;
    pMonster->setVisible(true);
    // A digit is shown according to the size of the number, not its own value, so the 0 in 105
    // stays visible. Wave 12 with 105 zombies shows 1, 2 and 1, 0, 5; with 7 zombies only the last
    // digit of the count remains.
    const struct
    {
        const char* szName;
        bool bShown;
        int nDigit;
    } digits[] = {{"Textrue_wavenum1", nWave >= 10, (nWave / 10) % 10},
                  {"Textrue_wavenum2", true, nWave % 10},
                  {"Textrue_mosnum1", nCount >= 100, (nCount / 100) % 10},
                  {"Textrue_mosnum2", nCount >= 10, (nCount / 10) % 10},
                  {"Textrue_num3", true, nCount % 10}};
    for (const auto& d : digits) {
        showWidget(d.szName, d.bShown);
        if (d.bShown) setWidgetTexture(d.szName, getNumTextName(d.nDigit, 2).c_str());
    }
    // Drops the previous banner's remaining steps, whose final hide would otherwise cut this one
    // short.
    pMonster->stopAllActions();
    pMonster->runAction(CCSequence::create(CCFadeIn::create(0.3f), CCDelayTime::create(0.7f), CCFadeOut::create(0.3f),
                                           CCHide::create(), NULL));
    CAudioManager::shared()->playSoundEffect(SEI_MonsterComing, false);
}

void CGameState_PlantZombie_Ver2::popDoorInfo(float)
{
    CCNode* pDoor = requireWidget("Textrue_Door");
    CCNode* pHead = requireWidget("Textrue_DoorHead");
    CCNode* pRemain = requireWidget("Textrue_P_Remain");
    // All three widgets take part in one timed change, so if one is missing none of them is
    // touched.
    if (!pDoor || !pHead || !pRemain) return;
    pDoor->stopAllActions();
    pHead->stopAllActions();
    pDoor->setVisible(true);
    // The head is put back to its start because the slide below is relative; otherwise it would
    // begin wherever the last one stopped.
    pHead->setPositionX(kDoorHeadX);
    pRemain->setVisible(false);
    float t = 99999.0f;
    for (const PZLevel_Data::stMonsterCreateInfo& info : m_levelData.m_vecCreateInfo) {
        const SC_MonsterDefinition* pMonster = CDefinitionData::shared()->getSCMonsterDefinitionByID(info.monsterID);
        // The fastest monster sets the time, which is what it needs for two cells: speeds 72 and
        // 108 give 3 and 2 seconds, so 2 is used. Speeds of 0 or less are skipped to avoid
        // dividing by them.
        if (pMonster && pMonster->MonsterSpeed > 0) t = std::min(t, kTwoCells / (float)pMonster->MonsterSpeed);
    }
    // The three actions share t, so the door disappears, the remaining display appears and the
    // head arrives at the same moment.
    pDoor->runAction(CCSequence::create(CCDelayTime::create(t), CCHide::create(), NULL));
    pRemain->runAction(CCSequence::create(CCDelayTime::create(t), CCShow::create(), NULL));
    pHead->runAction(CCMoveBy::create(t, ccp(-kDoorHeadX, 0)));
}

// ---------------------------------------------------------------------------------------------
// The tutorial's hooks

bool CGameState_PlantZombie_Ver2::loadGuideLevel()
{
    // Set ahead of everything else because deaths and hero buttons behave differently in this
    // mode. Team, board screens and the emptied wave list are likewise in place before initLevel
    // runs.
    m_nGuideMode = 1;
    clearPearlScreenData();
    const SC_Guide_AttackZQ* pGuide = CGuideHelper::shared()->getGuideData_AttackZQ();
    if (pGuide) {
        m_combatTeam = *pGuide;
        for (size_t i = 0; i < pGuide->vecBoardScreens.size(); ++i) setPearlScreenData((int)i, pGuide->vecBoardScreens[i]);
    } else {
        CCLog("CGameState_PlantZombie_Ver2::loadGuideLevel: no tutorial battle loaded");
    }
    // The level's own waves stay out: the tutorial's zombies come only from its hooks.
    m_levelData.m_vecMonsterBatch.clear();
    m_levelData.m_curWave = 0;
    initLevel();
    setWidgetText("Text_Wave_Num", "0");
    setWidgetText("Text_Wave_TotalNum", std::to_string(kGuideWaves).c_str());
    // The total covers all scripted waves, so waves of 2, 3 and 4 zombies give 9. Without guide
    // data it is 0.
    int nTotal = 0;
    if (pGuide) {
        for (const auto& wave : pGuide->vecWaves) nTotal += (int)wave.size();
    }
    m_levelData.m_totalMonsterCount = nTotal;
    return true;
}

// Waves count from 0 here and from 1 on screen. Asking for one past the end creates nothing and
// returns false.
bool CGameState_PlantZombie_Ver2::loadGuideZombie(int nWave)
{
    const SC_Guide_AttackZQ* pGuide = CGuideHelper::shared()->getGuideData_AttackZQ();
    if (!pGuide || nWave < 0 || nWave >= (int)pGuide->vecWaves.size()) return false;
    createZombie(pGuide->vecWaves[nWave]);
    // Runs over the whole pool, so living zombies of earlier waves are reset along with the new
    // ones.
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie)) pZombie->resetLastGridX();
    }
    popZombieComingText(nWave + 1, (int)pGuide->vecWaves[nWave].size(), (int)pGuide->vecWaves.size());
    return true;
}

int CGameState_PlantZombie_Ver2::createZombie(const std::vector<SC_Guide_Monsters>& vecMonsters)
{
    for (const SC_Guide_Monsters& m : vecMonsters) {
        CZombie* pZombie =
            createZombie(m.id, m.level, m.numofbites, kGuideSpawnX, kGuideTopY - m.pos * PZLevelConfig::CellSize);
        if (!pZombie) continue;
        pZombie->setLineID(m.pos - 1);
        // The scripted HP, attack and defence are in place before the zombie starts walking.
        pZombie->setGuideValues(m.hp, m.attack, m.defence);
        pZombie->walk();
    }
    return 1;
}

// Handing over a new route also clears the completed mark, so the end of the previous route isn't
// taken for the end of this one.
void CGameState_PlantZombie_Ver2::setGuideMoveSeq(std::vector<int> vecCells)
{
    m_vecGuideMoveSeq = std::move(vecCells);
    m_bRouteComplete = false;
}

void CGameState_PlantZombie_Ver2::setAllMonstersDeath()
{
    for (CZombie* pZombie : m_vecZombies) {
        if (!isLivingZombie(pZombie)) continue;
        // A zombie keeps a simulated and a real HP count. Each is lowered by its own current
        // value, since the two can differ while hits are on their way.
        pZombie->addSimHP(-pZombie->getSimHP());
        pZombie->addHP(-pZombie->getRealHP(), 0);
    }
}

// Unused slots are skipped, so only heroes taking part have their flag changed.
void CGameState_PlantZombie_Ver2::setAllGameRoleSkillValid(bool bValid)
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pHero = m_teamLeft->getGameRole(i);
        if (pHero->isValid()) pHero->setSkillValid(bValid);
    }
}

void CGameState_PlantZombie_Ver2::playAllGameRoleCastSkillAnim()
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pHero = m_teamLeft->getGameRole(i);
        if (pHero->isValid()) pHero->castSkillImmediately();
    }
}

// Looks only at living zombies, so a pool without any counts as done.
bool CGameState_PlantZombie_Ver2::isAllZombieActionDone()
{
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) && pZombie->getState() != 0) return false;
    }
    return true;
}

// One valid hero outside GRS_Idle is enough for false; with no valid hero the answer is true.
bool CGameState_PlantZombie_Ver2::isAllGameRoleReady()
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pHero = m_teamLeft->getGameRole(i);
        if (pHero->isValid() && pHero->getState() != GRS_Idle) return false;
    }
    return true;
}
