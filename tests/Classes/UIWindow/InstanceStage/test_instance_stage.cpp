// Window 26 over the window-test kit: the stage drawn from the scene's stage data and the
// player's progress, the Attack gate, the sweep, the finger, the drop and enemy tips, and the
// scene-data request for a scene without stages.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "UIWindow/Instance/GuiInstanceStage.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "WindowDriver.h"
#include "base_inc/KVDBDefine.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "modules/UIWidget/UINode.h"

using windowkit::WindowDriver;

namespace {

// A boss stage 901-1 (stamina 6, two plays a day) whose one boss is hero 1001 at level 10; its
// drops: a skill (goods type 4), an unknown hero piece, gold.
const char* const kBossScene = R"({"attackBoss":[{
  "TNInstance":{"TNInstanceID":"901-1","TNInstanceSceneID":901,"InstanceNum":1,"Difficulty":1,"Type":1,"InitialStamina":1,
    "StaminaNeeded":6,"ExpEarn":44,"DailyNum":2,"PassFlag":1,"BestTeamID":0,"NPCIcon":"npc_1.png","Description":"Boss stage"},
  "TNInstanceAward":[
    {"TNInstanceAwardID":"A1","GoodsType":4,"GoodsID":501,"GoodsLevel":1,"GoodsStar":1,"Amount":1,"ProbilityStart":1,"ProbilityEnd":1000},
    {"TNInstanceAwardID":"A2","GoodsType":2,"GoodsID":9999,"GoodsLevel":1,"GoodsStar":1,"Amount":1,"ProbilityStart":1,"ProbilityEnd":1000},
    {"TNInstanceAwardID":"A3","GoodsType":6,"GoodsID":0,"GoodsLevel":1,"GoodsStar":1,"Amount":300,"ProbilityStart":1,"ProbilityEnd":1000}],
  "TNAttackBoss":{"FireBeadProb":20,"WoodBeadProb":20,"WaterBeadProb":20,"LightBeadProb":15,"DarkBeadProb":15,"HeartBeadProb":10,
    "TeamSkillDefinitionID":1,"SkillLevel":2,"HP":1.5,"Attack":1.25,"Defense":1.0,"Restore":0.5,"Skill":1.0,"Description":"Keeper"},
  "TNBossTeamMember":[{"HeroDefinitionID":1001,"HeroLevel":10,"Position":1,"SkillDefinitionID":7,"SkillLevel":1}]}]})";

// Monster waves of stage 902-1: monster 1 at level 5 twice, then six more distinct pairs.
std::string waveScene()
{
    std::string monsters;
    // Each pair is a monster and its level. The repeated {1, 5} must be merged, while {1, 6} is
    // the same monster at another level and counts as its own. That leaves seven distinct pairs,
    // two more than the window shows.
    const int pairs[][2] = {{1, 5}, {1, 5}, {2, 5}, {3, 5}, {1, 6}, {4, 5}, {5, 5}, {6, 5}};
    for (const auto& p : pairs) {
        monsters += std::string(monsters.empty() ? "" : ",") + "{\"WaveOrder\":1,\"MonsterDefinitionID\":" +
                    std::to_string(p[0]) + ",\"MonsterLevel\":" + std::to_string(p[1]) +
                    ",\"NumOfBites\":1,\"MonsterAmount\":1,\"MonsterElapse\":10}";
    }
    // The raw text stops inside the open "TNMonsters" list, and the closing part after the
    // monsters ends that list, the stage, the "attackZQ" list and the root, in this order.
    return std::string(R"({"attackZQ":[{"TNInstance":{"TNInstanceID":"902-1","TNInstanceSceneID":902,"InstanceNum":1,
      "Difficulty":1,"Type":1,"InitialStamina":1,"StaminaNeeded":5,"ExpEarn":30,"DailyNum":5,"PassFlag":1,"BestTeamID":0,
      "NPCIcon":"npc_1.png","Description":"Wave stage"},"TNInstanceAward":[],
      "TNSoldierAttackZQ":{"FireBeadProb":20,"WoodBeadProb":20,"WaterBeadProb":20,"LightBeadProb":15,"DarkBeadProb":15,
      "HeartBeadProb":10,"Interval":3,"MonsterWaveNum":2,"MonsterInitialAmount":4,"MonsterAddon":1,"Description":"Waves"},
      "TNMonsters":[)") + monsters + "]}]}";
}

class InstanceStageTest : public ::testing::Test
{
protected:
    InstanceStageTest()
    {
        // The stages live in a singleton, so it is emptied before the definitions and the boss
        // scene are loaded, and again after the test. Scene 902 is left to the test that needs it,
        // and scene 101 has no stages here.
        CInstanceData::purgeShared();
        d.player("\"PhysicalPower\":40");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":1001,"HeroNum":1,"HeroName":"Warden","Porperty":2,
          "MinStars":3,"MinLevel":1,"BaseHP":1000,"HPStep":35,"BaseAttackPower":200,"AttackPowerStep":12.5,
          "BaseDefensePower":100,"DefensePowerStep":3.3,"SkillDefinitionID":7,"SmallIcon":"boss.png"}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Quake"},
          {"SkillDefinitionID":501,"SkillName":"Flare","SkillIcon":"flare.png"}])");
        std::string monsters;
        // The six monsters differ in number and name alone, so the figures in the wave test depend
        // on the level and not on which monster it is.
        for (int i = 1; i <= 6; ++i)
            monsters += std::string(i > 1 ? "," : "") + "{\"MonsterDefinitionID\":" + std::to_string(i) +
                        ",\"MonsterName\":\"M" + std::to_string(i) + "\",\"MonsterStar\":2,\"MonsterType\":1," +
                        "\"MonsterBaseHP\":100,\"HPStep\":10,\"MonsterBaseAttack\":50,\"AttackStep\":2.5," +
                        "\"MonsterBaseDefense\":20,\"DefenseStep\":1}";
        d.definitions("MonsterDefinition", "[" + monsters + "]");
        d.sceneFile(kBossScene);
    }
    ~InstanceStageTest() override { CInstanceData::purgeShared(); }

    // The third parameter is the scene. The optional fourth is the key of the stage to point at,
    // such as "901-1", and is what a goods source hands over; without it no finger is asked for.
    CGuiInstanceStage* open(int nScene, const char* szTarget = nullptr)
    {
        cc_params params;
        params.push_back(1);
        params.push_back(1);
        params.push_back(nScene);
        if (szTarget) params.push_back(szTarget);
        d.pushWindow(E_UIWND_InstanceStage, params);
        d.step();
        return d.fetch<CGuiInstanceStage>(E_UIWND_InstanceStage);
    }
    // Each pass adds to the plays of the day and keeps the stars. A failed assertion leaves this
    // helper but not the test that called it.
    static void play(const char* szInstance, int nStars, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i) ASSERT_EQ(1, CUserData::shared()->passAnInstance(szInstance, nStars));
    }
    static std::string recordPath(int nNumber)
    {
        std::string folder = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_InstanceSyncData);
        // The folder may come with or without its closing slash, so one is added where it is
        // missing. Record 1 is then the file "1_0001" in it.
        if (!folder.empty() && folder.back() != '/') folder += '/';
        char name[16];
        std::snprintf(name, sizeof name, "1_%04d", nNumber);
        return folder + name;
    }
    // Exactly nCount pending battle records of ordinary instances.
    static void pendingRecords(int nCount)
    {
        // Old files go first. Without this the case with nine records would still find the tenth
        // from the case before it and be stopped. Twelve covers the largest count used here, ten,
        // with some room.
        for (int i = 1; i <= 12; ++i) std::remove(recordPath(i).c_str());
        for (int i = 1; i <= nCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "1_%04d", i);
            // The smallest text that reads as a record: an unreadable one would count nowhere.
            char text[] = "{\"info\":{}}";
            // The size of the array includes the closing null character, which must not end up in
            // the file: 12 bytes in memory, 11 written.
            ASSERT_TRUE(KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceSyncData, name, text, (long)sizeof text - 1));
        }
    }
    std::string stars(CGuiInstanceStage* p)
    {
        // The stars are read from left to right, so two stars give "LM" and none gives an empty
        // text.
        return std::string(d.shown(p, "Textrue_StarL") ? "L" : "") + (d.shown(p, "Textrue_StarM") ? "M" : "") +
               (d.shown(p, "Textrue_StarR") ? "R" : "");
    }

    WindowDriver d;
};

TEST_F(InstanceStageTest, BossStageTextsStarsDropsAndEnemyStats)
{
    // Two plays a day are allowed and three are recorded. The last figure of the stamina text
    // below is the plays left, and it must stop at 0 and not show -1.
    play("901-1", 2, 3);  // one play more than the day allows
    CGuiInstanceStage* p = open(901);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Boss stage", d.text(p, "Text_StageDesc"));
    EXPECT_EQ("ConsumePhysicalPower(40,6,0)", d.text(p, "Text_PhysicalPower"));
    EXPECT_EQ("LM", stars(p));
    // Attack stays enabled with no plays left, because the limit is checked when the button is
    // tapped. The sweep needs three stars and is hidden at two.
    EXPECT_TRUE(d.enabled(p, "Button_Attack"));
    EXPECT_FALSE(d.shown(p, "Button_Mopup"));
    // The skill drop shows, the unknown piece and the third slot's gold... by their goods info.
    EXPECT_TRUE(d.enabled(p, "Button_Bonus1"));
    EXPECT_FALSE(d.enabled(p, "Button_Bonus2"));
    EXPECT_FALSE(d.shown(p, "Custom_Bonus2"));
    EXPECT_FALSE(d.shown(p, "Button_Bonus2"));  // no blank tile in its place
    EXPECT_TRUE(d.shown(p, "Button_Bonus1"));
    // The stage has three drops, so the fourth slot has nothing to offer.
    EXPECT_FALSE(d.enabled(p, "Button_Bonus4"));
    EXPECT_EQ("Boss", d.text(p, "Text_EnemyTip"));

    ASSERT_EQ(1u, p->getEnemies().size());
    const SEnemyInfo& boss = p->getEnemies()[0];
    // Level 10 is nine steps above the base. Attack is 200 + 9 x 12.5 = 312.5, shown as 312,
    // defense 100 + 9 x 3.3 = 129.7, shown as 129, and life 1000 + 9 x 35 = 1315. The fractions
    // are cut off, and the factors of the boss record (1.5 for HP, 1.25 for attack) are not part
    // of these figures.
    EXPECT_EQ("Warden|2|3|10|312|129|1315|Quake|boss.png",
              boss.strName + "|" + std::to_string(boss.nElement) + "|" + std::to_string(boss.nStars) + "|" +
                  std::to_string(boss.nLevel) + "|" + std::to_string(boss.nAttack) + "|" + std::to_string(boss.nDefense) +
                  "|" + std::to_string(boss.nLife) + "|" + boss.strSkillName + "|" + boss.strIcon);
    EXPECT_TRUE(d.shown(p, "Button_Enemy1"));
    EXPECT_FALSE(d.shown(p, "Button_Enemy2"));
    EXPECT_EQ("10", d.text(p, "Text_Enemy1Lv"));
}

TEST_F(InstanceStageTest, StarsOutsideOneToThreeShowNone)
{
    for (int nStars : {0, 4}) {
        // The record of the round before is removed, so the stars seen belong to this round's pass
        // alone.
        CUserData::shared()->clearTmpRecSCTNInstanceRecord();
        play("901-1", nStars);
        CGuiInstanceStage* p = open(901);
        EXPECT_EQ("", stars(p)) << nStars;
        d.manager()->popUIWnd(E_UIWND_InstanceStage);
        d.step();
    }
}

TEST_F(InstanceStageTest, WithoutAPlayerRecordTheTextsAreEmptyAndAttackIsOff)
{
    // The pass is recorded while there still is a player. With three stars the sweep would
    // otherwise be on offer, so its absence below comes from the missing player record.
    play("901-1", 3);
    d.noPlayer();
    CGuiInstanceStage* p = open(901);
    EXPECT_EQ("", d.text(p, "Text_StageDesc"));
    EXPECT_EQ("", d.text(p, "Text_PhysicalPower"));
    EXPECT_FALSE(d.enabled(p, "Button_Attack"));
    EXPECT_FALSE(d.shown(p, "Button_Mopup"));
}

TEST_F(InstanceStageTest, MonsterWavesShowEachMonsterAndLevelOnceFirstFive)
{
    d.sceneFile(waveScene());
    CGuiInstanceStage* p = open(902);
    std::string shown;
    // The enemies are joined in window order, which checks the merging, the order and the limit at
    // once: {1, 5} appears once, {1, 6} keeps its place after monster 3, and monsters 5 and 6 fall
    // off the end.
    for (const SEnemyInfo& e : p->getEnemies())
        shown += e.strName + "@" + std::to_string(e.nLevel) + ":" + std::to_string(e.nLife) + "/" + std::to_string(e.nAttack) + " ";
    // Life 100 + (level - 1) x 10, attack 50 + (level - 1) x 2.5 truncated.
    EXPECT_EQ("M1@5:140/60 M2@5:140/60 M3@5:140/60 M1@6:150/62 M4@5:140/60 ", shown);
    EXPECT_EQ("LittleMonster", d.text(p, "Text_EnemyTip"));
}

TEST_F(InstanceStageTest, AttackGate)
{
    struct Case
    {
        const char* name;
        // The rows sit on both sides of each limit: ten pending records stop the attack and nine
        // do not, stamina 6 pays for a stage that costs 6 and 5 does not, and two plays use up a
        // day of two.
        int nPending;
        int nNetwork;
        int nPower;
        int nPlays;
        int nBoxKind;           // 0 no message box
        const char* boxText;
        const char* prompt;     // "" for none
        // The team window opens just when neither a message box nor a prompt stopped the tap.
        bool bOpensTeam;
    } cases[] = {
        {"ten records online", 10, 1, 40, 1, 1, "RequireSync_Has_NetWork", "", false},
        {"ten records offline", 10, 0, 40, 1, 2, "RequireSync_No_NetWork", "", false},
        {"nine records", 9, 1, 40, 1, 0, "", "", true},
        {"stamina equal", 0, 1, 6, 1, 0, "", "", true},
        {"stamina one less", 0, 1, 5, 1, 0, "", "StaminaLimit", false},
        {"plays at the limit", 0, 1, 40, 2, 0, "", "TotalTimesLimit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plays, pending files, network and stamina outlive the windows, so all of them are set
        // again for each case before the window is opened.
        CUserData::shared()->clearTmpRecSCTNInstanceRecord();
        pendingRecords(c.nPending);
        d.setNetwork(c.nNetwork);
        d.player("\"PhysicalPower\":" + std::to_string(c.nPower));
        // At least one pass is needed in every case, since without a record of it the scene is not
        // open and Attack is disabled.
        play("901-1", 1, c.nPlays);
        CGuiInstanceStage* p = open(901);
        d.fire(p, "Button_Attack");
        d.step();
        int nKind = 0;
        std::string text;
        EXPECT_EQ(c.nBoxKind != 0, d.messageBox(&nKind, &text));
        // Kind and text are compared together, as the same ten records ask for a sync with network
        // (kind 1) and report the missing network without it (kind 2).
        if (c.nBoxKind) { EXPECT_EQ(std::make_pair(c.nBoxKind, std::string(c.boxText)), std::make_pair(nKind, text)); }
        const std::vector<windowkit::Prompt> prompts = d.prompts();
        // The last prompt is the one that counts, and no prompt at all reads as an empty text.
        EXPECT_EQ(c.prompt, prompts.empty() ? std::string() : prompts.back().text);
        // Window 27 is real: it is open with the stage's four parameters.
        EXPECT_EQ(c.bOpensTeam, d.isOpen(E_UIWND_InstanceTeam));
        if (c.bOpensTeam) {
            auto* pTeam = dynamic_cast<CGuiInstanceTeam*>(d.held(E_UIWND_InstanceTeam));
            ASSERT_NE(nullptr, pTeam);
            // Here the window was opened without a target, and the fourth parameter handed on to
            // the team window is 0.
            EXPECT_EQ("1,1,901,0", pTeam->paramsText());
        }
        // All three are closed whatever the case opened, so that a box or a team window left
        // behind cannot answer for the next case.
        d.manager()->popUIWnd(E_UIWND_DialogConfirm);
        d.manager()->popUIWnd(E_UIWND_InstanceTeam);
        d.manager()->popUIWnd(E_UIWND_InstanceStage);
        d.step(120);  // the prompt fades before the next case
    }
}

TEST_F(InstanceStageTest, ThreeStarsSweepAndTheFingerFromAGoodsSource)
{
    play("901-1", 3);
    // The sweep rolls its drops at random. The seed makes the run repeatable, although the drops
    // used here come with any roll.
    d.seed(7);
    // The target is the stage's own key and the scene has been passed, and both are needed for the
    // finger to appear.
    CGuiInstanceStage* p = open(901, "901-1");
    EXPECT_TRUE(d.enabled(p, "Button_Mopup"));
    EXPECT_TRUE(d.shown(p, "Button_Mopup"));
    KelvoUI::CUINode* pFinger = p->getUINodeByName("Custom_Finger");
    ASSERT_NE(nullptr, pFinger);
    EXPECT_EQ(1u, pFinger->getChildrenCount());

    d.fire(p, "Button_Mopup");
    d.step();
    EXPECT_TRUE(d.isOpen(E_UIWND_StageMopupResult));
    auto* pResult = d.fetch<CGuiStageMopupResult>(E_UIWND_StageMopupResult);
    ASSERT_NE(nullptr, pResult);
    // The rolled gold and the stage's experience (every drop here has a sure roll), the stage
    // window's instance type and the fight stage kind; the stage found by scene and number
    // was recorded.
    EXPECT_EQ("+300", WindowDriver::text(pResult, "Text_Gold_Reward"));
    // The experience is the stage's ExpEarn of 44, and the gold above is the Amount of drop A3,
    // 300.
    EXPECT_EQ("+44", WindowDriver::text(pResult, "Text_Exp_Reward"));
    EXPECT_EQ(1, pResult->getInstanceType());
    EXPECT_EQ(1, pResult->getStageKind());
    // The sweep leaves one pending record, just as a fought battle would, and it adds to the count
    // that the Attack gate looks at.
    EXPECT_EQ(1, CInstanceSyncData::shared()->getRecordNum(false));

    // Another target, or a scene that is not open, shows no finger.
    d.manager()->popUIWnd(E_UIWND_StageMopupResult);
    d.manager()->popUIWnd(E_UIWND_InstanceStage);
    d.step();
    // The scene is still open here and only the target differs, so the missing finger is due to
    // the key "901-2" matching no stage drawn.
    p = open(901, "901-2");
    EXPECT_EQ(0u, p->getUINodeByName("Custom_Finger")->getChildrenCount());
    d.manager()->popUIWnd(E_UIWND_InstanceStage);
    d.step();
    // Without the record the scene is locked again. The target now matches, yet the finger stays
    // away, and Attack and the sweep go with it.
    CUserData::shared()->clearTmpRecSCTNInstanceRecord();
    p = open(901, "901-1");
    EXPECT_EQ(0u, p->getUINodeByName("Custom_Finger")->getChildrenCount());
    EXPECT_FALSE(d.enabled(p, "Button_Attack"));
    EXPECT_FALSE(d.shown(p, "Button_Mopup"));
}

TEST_F(InstanceStageTest, DropAndEnemyTipsFollowTheFinger)
{
    play("901-1", 1);
    CGuiInstanceStage* p = open(901);
    // Slots count from 1: the first is the skill drop and the third the gold. Pressing opens the
    // tip and letting go closes it, so both calls belong together.
    p->onSelectedBtn_Bonus(1);
    d.step();
    EXPECT_TRUE(d.isOpen(E_UIWND_CommonSkillTip));
    p->onUnselectBtn_Bonus(1);
    d.step();
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonSkillTip));
    // Gold has no tip window.
    const std::size_t nOpen = WindowDriver::spiesOpened().size();
    p->onSelectedBtn_Bonus(3);
    d.step();
    EXPECT_EQ(nOpen, WindowDriver::spiesOpened().size());
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonSkillTip));

    p->onSelectedBtn_Enemy(1);
    d.step();
    EXPECT_TRUE(d.isOpen(E_UIWND_CommonBossTips));
    p->onUnselectBtn_Enemy(1);
    d.step();
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonBossTips));
    // The stage has one boss, so slot 2 has no enemy behind it. The press is logged and dropped
    // without reading past the end of the list.
    p->onSelectedBtn_Enemy(2);
    EXPECT_EQ(1, d.logLines("CGuiInstanceStage::onSelectedBtn_Enemy() nEnemyID invalid !!!"));
}

TEST_F(InstanceStageTest, TitleFromTheSceneDefinitionAndRedrawOnAnEventWithoutParameters)
{
    // The title is the one text here that comes from the scene definition, so the definition has
    // to be in place before the window opens.
    d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"InstanceName":"Old Gate"}])");
    play("901-1", 3);
    CGuiInstanceStage* p = open(901);
    EXPECT_EQ("Old Gate", d.text(p, "Text_InsSceneTitle"));
    EXPECT_EQ("ConsumePhysicalPower(40,6,1)", d.text(p, "Text_PhysicalPower"));
    // The second play takes the last of the day's two, but the open window is not told and still
    // shows one left.
    play("901-1", 3);
    cc_params params;
    params.push_back(1);
    // An event with another number and a parameter is no request to redraw, so the old figure 1
    // must still stand after it.
    d.manager()->postEvent(E_UIWND_InstanceStage, 5, &params);
    d.step();
    EXPECT_EQ("ConsumePhysicalPower(40,6,1)", d.text(p, "Text_PhysicalPower"));
    // Event 0 without parameters draws the texts again from the player's progress: two plays
    // allowed, two made, none left.
    d.manager()->postEvent(E_UIWND_InstanceStage, 0);
    d.step();
    EXPECT_EQ("ConsumePhysicalPower(40,6,0)", d.text(p, "Text_PhysicalPower"));
}

// The window's reply must not reach it once it has closed.
TEST_F(InstanceStageTest, ASceneReplyForAClosedWindowIsDropped)
{
    // Scene 101 has no stages loaded, so opening the window sends the request. The window is
    // closed before the pump delivers the reply.
    open(101);
    d.manager()->popUIWnd(E_UIWND_InstanceStage);
    d.step();
    ASSERT_TRUE(d.pump());
    // The request did reach the server, which shows that the reply was dropped on its return and
    // not that nothing was asked. The scene data stays empty as well, because it is the window's
    // handler that would have stored it.
    EXPECT_EQ(std::vector<std::string>{"getInstanceSceneDefDataInfo"}, d.methods());
    EXPECT_EQ(nullptr, CInstanceData::shared()->getSCInstanceItem(101));
}

TEST_F(InstanceStageTest, ASceneWithoutStagesAsksOnceAndRedrawsFromTheReply)
{
    CGuiInstanceStage* p = open(101);
    // The window opens at once and shows no text until the reply has come.
    EXPECT_EQ("", d.text(p, "Text_StageDesc"));
    ASSERT_TRUE(d.pump());
    // One request in the list after the redraw means that drawing from the reply did not ask a
    // second time.
    EXPECT_EQ(std::vector<std::string>{"getInstanceSceneDefDataInfo"}, d.methods());
    EXPECT_EQ("第1关 首领战", d.text(p, "Text_StageDesc"));
}

}  // namespace
