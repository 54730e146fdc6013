// The fight screen: window 38 bound by initUI, the role pop-up, the sound switch, the enemy
// deaths' gold share and award drop, skill effects and floating numbers, a missing screen.

#include <cmath>
#include <fstream>
#include <sstream>

#include "Audio/AudioManager.h"
#include "Game/BattleResource.h"
#include "DataPool/Settings/Settings.h"
#include "Game/GamePopFontManager.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "fight_fixture.h"
#include "label_nodes/CCLabelBMFont.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

using fighttest::FightFixture;
using windowkit::WindowDriver;

namespace {

std::string sampleRows(const char* szTable)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return s.substr(s.find('['), s.rfind(']') - s.find('[') + 1);
}

class FightScreenTest : public FightFixture
{
protected:
    // The "str" table holding just these keywords and texts (ASCII).
    static void strTexts(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::string table = "Id\tKeyword\tText\nint\tstring\tstring\n";
        int id = 1;
        for (const auto& r : rows) table += std::to_string(id++) + "\t" + r.first + "\t" + r.second + "\n";
        ASSERT_TRUE(CTableManager::shared()->loadTable(E_TAB_STR, table.data(), table.size()));
        CTablePool::shared()->init();
    }
    cocos2d::CCNode* widget(const char* szName) { return ui() ? ui()->getUINodeByName(szName) : nullptr; }
    // Kills the enemy and steps until its death is reported (at most 3 s).
    void killEnemy(int slot)
    {
        right(slot)->kill();
        const int gold = m_pFight->getFetchGold();
        for (int i = 0; i < 180 && m_pFight->getFetchGold() == gold && !right(slot)->isDiedState(); ++i) frame();
        for (int i = 0; i < 180 && m_pFight->getFetchGold() == gold; ++i) frame();
    }
    // The goods pages flying in the container.
    std::vector<cocos2d::CCNode*> dropItems()
    {
        std::vector<cocos2d::CCNode*> out;
        cocos2d::CCNode* pContainer = widget("Custom_GameFightContainer");
        cocos2d::CCArray* pChildren = pContainer->getChildren();
        for (unsigned i = 0; pChildren && i < pChildren->count(); ++i) {
            auto* pNode = static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i));
            if (dynamic_cast<KelvoUI::CUIInterface*>(pNode)) out.push_back(pNode);
        }
        return out;
    }
};

}  // namespace

// The screen: every table widget is there, the board and the roles sit on its nodes, the hidden
// parts start hidden; a second initUI in the run keeps the roles' first positions.
TEST_F(FightScreenTest, InitUIBindsTheScreenAndKeepsTheRolesFirstPositions)
{
    start();
    EXPECT_EQ(0, d.logLines("CGameState_Fight::findWidget")) << "the layout has every widget the fight uses";
    EXPECT_EQ(widget("PearlPanel"), m_pFight->getPanel()->getPanelNode());
    EXPECT_EQ(widget("PearlPanel"), pearl(0)->getPearlNode()->getParent());
    EXPECT_EQ(widget("Custom_GameFightContainer"), m_pFight->getDragPearl()->getPearlNode()->getParent());
    EXPECT_EQ(widget("Custom_GameFightContainer"), left(0)->getSceneNode());
    for (const char* szHidden : {"Textrue_layer1", "Textrue_Mask", "Textrue_Progress", "Custom_Combo", "Node_Info",
                                 "Textrue_Round2"}) {
        EXPECT_FALSE(WindowDriver::shown(ui(), szHidden)) << szHidden;
    }
    EXPECT_FLOAT_EQ(-1.0f, widget("Textrue_icon_frame7")->getScaleX());
    // An enemy position without an enemy shows no element badge's rim.
    int nEmpty = 0;
    for (int k = 0; k < 5; ++k) {
        const std::string frame = "Textrue_icon_frame" + std::to_string(k + 6);
        EXPECT_EQ(right(k)->isValid() != 0, WindowDriver::shown(ui(), frame.c_str())) << frame;
        nEmpty += right(k)->isValid() ? 0 : 1;
    }
    EXPECT_GT(nEmpty, 0) << "the level leaves an enemy position empty";
    EXPECT_EQ("fireicon.png", WindowDriver::image(ui(), "Textrue_icon1")) << "the hero's element icon";
    EXPECT_EQ("role_frame_light.png", WindowDriver::image(ui(), "Textrue_Frame6"));
    const cocos2d::CCPoint hero = widget("Node_Role2")->getPosition();
    EXPECT_EQ((int)hero.x, left(1)->getPosX());
    EXPECT_EQ((int)hero.y, left(1)->getPosY());

    // A second battle in the run: the layout's node moved, the roles stay where they first stood.
    m_pFight->onExit();
    ASSERT_TRUE(m_pFight->initUI());
    widget("Node_Role2")->setPosition(cocos2d::ccp(hero.x + 50, hero.y + 50));
    ASSERT_TRUE(m_pFight->initUI());
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    EXPECT_EQ((int)hero.x, left(1)->getPosX());
    EXPECT_EQ((int)hero.y, left(1)->getPosY());
}

// Every figure, hero or enemy, stands inside its slot's frame: the sample figure, taller than a
// row, is scaled down to reach no higher than the frame's top, keeping its proportions.
TEST_F(FightScreenTest, FiguresFitTheirSlotsFrames)
{
    for (SC_CombatTeamMember& m : m_pFight->getCombatTeam().Members) m.HeroAnimation = "hero_1";
    start();
    int nChecked = 0;
    for (int k = 1; k <= 10; ++k) {
        GameRole* pRole = k <= 5 ? left(k - 1) : right(k - 6);
        if (!pRole->isValid()) continue;
        if (!pRole->getSkeleton()) {
            pRole->getRoleData().HeroAnimation = "hero_1";
            pRole->loadAnimRes();
        }
        spine::SkeletonAnimation* pFigure = pRole->getSkeleton();
        ASSERT_TRUE(pFigure) << k;
        const cocos2d::CCRect frame = widget(("Textrue_Frame" + std::to_string(k)).c_str())->boundingBox();
        const cocos2d::CCPoint feet = widget(("Node_Role" + std::to_string(k)).c_str())->getPosition();
        const float fScale = pFigure->getScaleY();
        EXPECT_LT(fScale, 1.0f) << "slot " << k << ": the sample figure is taller than its slot";
        EXPECT_FLOAT_EQ(fScale, std::fabs(pFigure->getScaleX())) << k;
        const float fTop = feet.y + CBattleResource::figureTop(pFigure) * fScale;
        EXPECT_LE(fTop, frame.getMaxY() + 0.5f) << k;
        EXPECT_GT(fTop, frame.getMidY()) << k;
        const float fX = feet.x + pFigure->getPositionX();
        EXPECT_GT(fX, frame.getMinX()) << k;
        EXPECT_LT(fX, frame.getMaxX()) << k;
        ++nChecked;
    }
    EXPECT_GE(nChecked, 5) << "three heroes and the stage's enemies";
}

// The pop-up: hidden for an empty slot and for a dead hero; for a living role its level, stars,
// texts through the checked formatter, values and place beside the role.
TEST_F(FightScreenTest, TheRolePopUp)
{
    d.definitions("SkillDefinition", sampleRows("SkillDefinition"));
    d.definitions("SkillEffectDefinition", sampleRows("SkillEffectDefinition"));
    // A table text whose conversion does not fit its argument is shown as it stands.
    strTexts({{"SkillName", "Skill: %s"}, {"SkillRound", "Ready in %d rounds"}, {"TeamSkillName", "Team %d"}});
    setLeftTeam({1000, 800});
    m_pFight->getCombatTeam().Members[0].SkillDefinitionID = 1;
    m_pFight->getCombatTeam().Members[0].SkillLevel = 1;
    m_pFight->getCombatTeam().TeamSkillDefinitionID = 2;
    start();

    m_pFight->onBtn_RoleTouch(reinterpret_cast<void*>(6));
    EXPECT_FALSE(WindowDriver::shown(ui(), "Node_Info")) << "enemy slot 1 is empty";

    m_pFight->onBtn_RoleTouch(reinterpret_cast<void*>(0));
    ASSERT_TRUE(WindowDriver::shown(ui(), "Node_Info"));
    EXPECT_EQ("Tamsin", WindowDriver::text(ui(), "Text_PopWin_Name"));
    EXPECT_EQ("Lv.7", WindowDriver::text(ui(), "Text_PopWin_Level"));
    EXPECT_EQ("Skill: 余烬长枪", WindowDriver::text(ui(), "Text_PopWin_Skill"));
    EXPECT_EQ(0u, WindowDriver::text(ui(), "Text_PopWin_Round").find("Ready in "));
    EXPECT_EQ("Team %d", WindowDriver::text(ui(), "Text_PopWin_TeamSkill"));
    EXPECT_EQ(1, d.logLines("TeamSkillName"));
    EXPECT_EQ("300", WindowDriver::text(ui(), "Text_atk"));
    EXPECT_EQ("90", WindowDriver::text(ui(), "Text_res"));
    EXPECT_EQ("1000", WindowDriver::text(ui(), "Text_hp"));
    EXPECT_EQ("Porperty2.png", WindowDriver::image(ui(), "Textrue_PopWinP"));
    for (int k = 1; k <= 7; ++k) {
        const std::string star = "Textrue_Star_" + std::to_string(k);
        EXPECT_EQ(k <= 3 ? "star_active.png" : "star_inactive.png", WindowDriver::image(ui(), star.c_str())) << k;
    }
    EXPECT_FLOAT_EQ((float)(left(0)->getPosX() + 60), widget("Node_Info")->getPositionX());
    EXPECT_FLOAT_EQ((float)(left(0)->getPosY() - 75), widget("Node_Info")->getPositionY());

    m_pFight->onBtn_RoleUnTouch(nullptr);
    EXPECT_FALSE(WindowDriver::shown(ui(), "Node_Info"));

    // An enemy: its place is to the role's left; it has no skill, so no skill or round text.
    m_pFight->onBtn_RoleTouch(reinterpret_cast<void*>(5));
    ASSERT_TRUE(WindowDriver::shown(ui(), "Node_Info"));
    EXPECT_EQ("Orrin", WindowDriver::text(ui(), "Text_PopWin_Name"));
    EXPECT_EQ("", WindowDriver::text(ui(), "Text_PopWin_Skill"));
    EXPECT_EQ("", WindowDriver::text(ui(), "Text_PopWin_Round"));
    EXPECT_EQ("", WindowDriver::text(ui(), "Text_PopWin_TeamSkill")) << "the enemy team has no team skill";
    EXPECT_FLOAT_EQ((float)(right(0)->getPosX() - 385), widget("Node_Info")->getPositionX());

    // A dead hero hides the pop-up.
    left(1)->kill();
    m_pFight->onBtn_RoleTouch(reinterpret_cast<void*>(1));
    EXPECT_FALSE(WindowDriver::shown(ui(), "Node_Info"));
}

// The sound switch: a fresh installation starts on; each press turns music and effects off or on
// with the button's images, and stores the choice.
TEST_F(FightScreenTest, TheSoundSwitch)
{
    start();
    int value = 0;
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(1, value);
    EXPECT_EQ("com_sound_on_1.png", WindowDriver::image(ui(), "Button_Sound"));
    EXPECT_TRUE(CAudioManager::shared()->isBackgroundMusicEnable());

    const int clicks = d.effects("sfxBtnCommon01");
    const struct
    {
        int stored;
        const char* images[3];
        bool on;
    } rows[] = {{2, {"com_sound_off_1.png", "com_sound_off_2.png", "com_sound_off_3.png"}, false},
                {1, {"com_sound_on_1.png", "com_sound_on_2.png", "com_sound_on_3.png"}, true}};
    int presses = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "to " << r.stored);
        d.fire(ui(), "Button_Sound");
        ++presses;
        ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &value));
        EXPECT_EQ(r.stored, value);
        auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(widget("Button_Sound"));
        ASSERT_TRUE(pButton);
        EXPECT_EQ(r.images[0], pButton->getNormalImageName());
        EXPECT_EQ(r.images[1], pButton->getDisableImageName());
        EXPECT_EQ(r.images[2], pButton->getSelectImageName());
        EXPECT_EQ(r.on, CAudioManager::shared()->isBackgroundMusicEnable());
        EXPECT_EQ(r.on, CAudioManager::shared()->isSoundEffectEnable());
    }
    // The click sounds while sound is off are not heard.
    EXPECT_EQ(clicks + 1, d.effects("sfxBtnCommon01"));

    // The stored choice holds at the next screen.
    d.fire(ui(), "Button_Sound");
    m_pFight->onExit();
    ASSERT_TRUE(m_pFight->initUI());
    EXPECT_EQ("com_sound_off_1.png", WindowDriver::image(ui(), "Button_Sound"));
    EXPECT_FALSE(CAudioManager::shared()->isSoundEffectEnable());
    (void)presses;
}

// A press whose setting cannot be saved still mutes the battle for this run: the button and the
// audio go off, the store keeps "on" for the next start, and the player reads once over the
// board that the setting was not saved.
TEST_F(FightScreenTest, ASoundPressThatCannotBeSavedMutesForThisRunAndSaysSo)
{
    // A fresh installation: the screen stores "on" as it opens.
    CSettings::purgeShared();
    start();
    const std::size_t nPrompts = d.prompts().size();
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Write);
    d.tap(ui(), "Button_Sound");
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    ASSERT_EQ(nPrompts + 1, d.prompts().size());
    EXPECT_EQ("SettingNotSaved", d.prompts().back().text);
    EXPECT_EQ("com_sound_off_1.png", WindowDriver::image(ui(), "Button_Sound"));
    EXPECT_FALSE(CAudioManager::shared()->isBackgroundMusicEnable());
    EXPECT_FALSE(CAudioManager::shared()->isSoundEffectEnable());
    int value = 0;
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(2, value);
    CSettings::purgeShared();
    CSettings::shared()->loadSettings();
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(1, value) << "the store";
}

// Enemy deaths: each adds its share of the award gold (the remainder is not paid); after the last
// valid enemy the award drop flies in once, spread to fit, and counts its items as they land.
TEST_F(FightScreenTest, EnemyDeathsShareTheGoldAndDropTheAwardsOnce)
{
    addStage(fighttest::bossStage(5, {9001, 9002, 9001}));
    const struct
    {
        int units;
        float step;
    } rows[] = {{10, 62.4f}, {5, 108.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.units << " award units");
        if (!ui()) { ASSERT_TRUE(m_pFight->initUI()); }
        ASSERT_TRUE(m_pFight->loadLevel(4, 5));
        m_pFight->setAwardGold(100);
        std::vector<SC_InstanceSync_AwardData> awards(2);
        awards[0].GoodsType = 1;
        awards[0].GoodsID = 9001;
        awards[0].AwardAmount = r.units - 2;
        awards[1].GoodsType = 1;
        awards[1].GoodsID = 9002;
        awards[1].AwardAmount = 2;
        m_pFight->setAwardData(awards);
        const size_t before = dropItems().size();

        killEnemy(0);
        EXPECT_EQ("33", WindowDriver::text(ui(), "Text_Gold"));
        killEnemy(2);
        EXPECT_EQ(before, dropItems().size()) << "one enemy is still standing";
        killEnemy(4);
        EXPECT_EQ("99", WindowDriver::text(ui(), "Text_Gold"));
        std::vector<cocos2d::CCNode*> items = dropItems();
        ASSERT_EQ(before + r.units, items.size());
        items.erase(items.begin(), items.begin() + before);
        d.step(20);
        const float x0 = (float)right(4)->getPosX();
        for (int q = 0; q < r.units; ++q) {
            EXPECT_NEAR(x0 + 20 - r.step * (q + 1), items[q]->getPositionX(), 0.01f) << "item " << q;
        }
        // More deaths reported: no second drop.
        m_pFight->onOneRoleDied(right(4));
        EXPECT_EQ(before + r.units, dropItems().size());

        // They land one by one into the count.
        EXPECT_EQ("0", WindowDriver::text(ui(), "Text_Bao"));
        d.step(60 + 18 + 1);
        EXPECT_EQ("1", WindowDriver::text(ui(), "Text_Bao"));
        d.step((int)(0.12f * 60) * r.units + 10);
        EXPECT_EQ(std::to_string(r.units), WindowDriver::text(ui(), "Text_Bao"));
        EXPECT_EQ(before, dropItems().size()) << "landed items are gone";
    }
}

// An award whose goods icon cannot be made is left out and not counted.
TEST_F(FightScreenTest, AGoodsIconThatCannotBeMadeIsLeftOut)
{
    start();
    m_pFight->setAwardGold(30);
    std::vector<SC_InstanceSync_AwardData> awards(2);
    awards[0].GoodsType = 1;
    awards[0].GoodsID = 9001;
    awards[0].AwardAmount = 2;
    awards[1].GoodsType = 1;
    awards[1].GoodsID = 777;  // no such hero
    awards[1].AwardAmount = 1;
    m_pFight->setAwardData(awards);
    const size_t before = dropItems().size();
    killEnemy(0);
    killEnemy(2);
    EXPECT_EQ(before + 2, dropItems().size());
    EXPECT_EQ(1, d.logLines("no goods icon for type 1, id 777"));
    d.step(240);
    EXPECT_EQ("2", WindowDriver::text(ui(), "Text_Bao"));
}

// Skills 9 to 14 show their effects on the screen for 3 s; a missing skeleton shows nothing.
TEST_F(FightScreenTest, SkillEffects)
{
    start();
    cocos2d::CCNode* pHolder = widget("Custom_SkillEffect");
    d.step(1);
    const unsigned int own = pHolder->getChildrenCount();
    for (const char* szName : {"baoji", "lianji", "zhanshou", "jianshe", "xixue", "pojia"}) {
        SCOPED_TRACE(szName);
        m_pFight->playSkillEffect(szName);
        ASSERT_EQ(own + 1, pHolder->getChildrenCount());
        d.step(176);
        EXPECT_EQ(own + 1, pHolder->getChildrenCount());
        d.step(8);
        EXPECT_EQ(own, pHolder->getChildrenCount());
    }
    m_pFight->playSkillEffect("no_such_effect");
    EXPECT_EQ(own, pHolder->getChildrenCount());
}

// Floating numbers: the number alone, or with the critical mark above it; none without a parent.
TEST_F(FightScreenTest, FloatingNumbers)
{
    start();
    cocos2d::CCNode* pParent = cocos2d::CCNode::create();
    pParent->retain();
    GamePopFontManager::createPopNum_ver1(nullptr, "number_standard.fnt", "12", 0, 0, 0x80, 1, 1);
    GamePopFontManager::createPopNum_ver1(pParent, "number_standard.fnt", "12", 100, 50, 0, 1, 1);
    EXPECT_EQ(1u, pParent->getChildrenCount());
    GamePopFontManager::createPopNum_ver1(pParent, "number_double.fnt", "240", 100, 50, 0x80, 1, 1);
    ASSERT_EQ(3u, pParent->getChildrenCount());
    auto* pMark = dynamic_cast<cocos2d::CCSprite*>(static_cast<cocos2d::CCNode*>(pParent->getChildren()->objectAtIndex(2)));
    ASSERT_TRUE(pMark) << "baoji_pop.png";
    EXPECT_GT(pMark->getPositionY(), 50.0f);
    pParent->release();
}

// Without window 38 the fight does not run: one log line naming the window and its layout, and
// the next frame returns to the run state.
TEST_F(FightScreenTest, AMissingScreenReturnsToTheRunState)
{
    std::string rows = wndtest::uiRows();
    const size_t at = rows.find("\n38\t");
    ASSERT_NE(std::string::npos, at);
    rows.erase(at + 1, rows.find('\n', at + 1) - at);
    d.env().loadUiTable(rows);
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Fight);
    EXPECT_EQ(1, d.logLines("window 38 \"GameFight\" or its layout \"GameFight.uii\" is missing"));
    EXPECT_FALSE(m_pFight->getUI());
    pManager->update(1.0f / 60);
    EXPECT_EQ(eGameState_Run, pManager->getCurrentGameStateType());
}
