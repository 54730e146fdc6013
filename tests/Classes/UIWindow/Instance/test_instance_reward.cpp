// The chapter star rewards: window 31's two rewards by stars and pickups, the claim over
// loopback with what its reply stores, the hero show on the way to window 32, and window 32.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Instance/GUIInstanceRewardData.h"
#include "UIWindow/Instance/GuiInstanceReward.h"
#include "UIWindow/Instance/GuiInstanceRewardGetSure.h"
#include "WindowDriver.h"
#include "base_inc/KVDBConfig.h"
#include "modules/UIWidget/UINode.h"
#include "network/HttpClient.h"
#include "spine/SkeletonAnimation.h"
#include "sqlite/KVSqliteMgr.h"

using windowkit::WindowDriver;
using namespace KelvoDB;

namespace {

// Scene 901 of normal chapter 1 holds one stage, 901-1.
const char* const kScene = R"({"attackBoss":[{
  "TNInstance":{"TNInstanceID":"901-1","TNInstanceSceneID":901,"InstanceNum":1,"Difficulty":1,"Type":1,"InitialStamina":1,
    "StaminaNeeded":6,"ExpEarn":44,"DailyNum":2,"PassFlag":1,"BestTeamID":0,"NPCIcon":"npc_1.png","Description":"Boss stage"},
  "TNInstanceAward":[],
  "TNAttackBoss":{"FireBeadProb":20,"WoodBeadProb":20,"WaterBeadProb":20,"LightBeadProb":15,"DarkBeadProb":15,"HeartBeadProb":10,
    "TeamSkillDefinitionID":1,"SkillLevel":2,"HP":1.5,"Attack":1.25,"Defense":1.0,"Restore":0.5,"Skill":1.0,"Description":"Keeper"},
  "TNBossTeamMember":[]}]})";

// Fixture with a player, one chapter of a single scene and two star rewards. A test sets the
// stars, opens the reward window, fires a button and pumps until the reply is handled, then looks
// at the user data, the database table and the windows opened through the driver.
class InstanceRewardTest : public ::testing::Test
{
protected:
    InstanceRewardTest()
    {
        // The reward data is a shared object that outlives a test, so it is dropped both here and
        // in the destructor; otherwise one test's state would be met by the next.
        CGUIInstanceRewardData::purgeShared();
        d.player("\"AntsCurrency\":100,\"GameCurrency\":5000");
        d.definitions("TNWorldMap", R"([{"TNWorldMapID":1,"SceneName":"Old Town"}])");
        d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"InstanceName":"Old Gate"}])");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,
                                            "SmallIcon":"hero_s_1.png"}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":1,"SkillName":"Ember Lance","SkillCategory":1,"SkillIcon":"skill_1.png"}])");
        d.sceneFile(kScene);
        // Stage 1: ten pieces of hero 1 for 5 stars; stage 2: the skill card 1 for 6.
        awards(R"([{"TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"StarNum":5,"AwardType":2,"GoodsID":1,"Amount":10},
                   {"TNWorldMapID":1,"InstanceType":1,"AwardStage":2,"StarNum":6,"AwardType":4,"GoodsID":1,"Amount":1}])");
    }
    ~InstanceRewardTest() override
    {
        // The order matters: the worker finishes its request first, the steps then let the main
        // loop handle what it handed over, and after that the shared data is dropped. The driver,
        // a member, is destroyed last.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGUIInstanceRewardData::purgeShared();
    }
    // A further call replaces the rows of the former one. The test without a second reward depends
    // on that, since the constructor has already given the chapter a stage 2.
    void awards(const std::string& strRows) { d.definitions("TNInstanceStarAward", strRows); }
    // Puts all the chapter's stars on the one record of stage 901-1, so the chapter's total is
    // exactly nStars, even beyond the usual three. strPickups is a complete JSON array and goes
    // into the text as it is.
    void stars(int nStars, const std::string& strPickups = "[]")
    {
        d.userRecords(R"({"TNInstanceRecord":[{"TNInstanceRecordID":"r1","TNInstanceSceneID":901,"TNInstanceID":"901-1",
                         "FirstTimePass":"2025-12-30 10:00:00","ChallengeDate":"2025-12-30 10:00:00","TotalTimes":1,"StarsObtained":)" +
                      std::to_string(nStars) + R"(}],"TNStarAwardPickup":)" + strPickups + "}");
    }
    // The records are written before the window is pushed, since it draws itself from them. The
    // two parameters are the instance type and the world map, in that order. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    CGuiInstanceReward* open(int nStars, const std::string& strPickups = "[]")
    {
        stars(nStars, strPickups);
        auto* pWindow = d.push<CGuiInstanceReward>(E_UIWND_InstanceReward, {1, 1});
        EXPECT_TRUE(pWindow);
        d.step(1);
        return pWindow;
    }
    // The server's sample reply of a folder ("" for its own data folder, else a variant's), served
    // as this test's: the server answers its own player's stars otherwise.
    void useVariant(const std::string& strVariant)
    {
        const std::string strFolder = strVariant.empty() ? "" : "variants/" + strVariant + "/";
        std::ifstream in(std::string(TARNELS_SERVER_DATA) + strFolder + "userGainInstanceStarAward.json");
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened yields empty text, so this also catches a wrong folder name
        // before an empty reply is served.
        ASSERT_FALSE(text.str().empty()) << strVariant;
        d.serverFixture("userGainInstanceStarAward", text.str());
    }
    // Reads the pickup table from the database itself, so the tests see what was really stored and
    // not just the copy in memory. Each cell is followed by a bar and each row by a line break,
    // sorted by the first column. An empty table gives "", a failed query "<fail>", so the two
    // cannot be confused.
    static std::string pickupRows()
    {
        SC_JsonRecord result;
        std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNStarAwardPickup) + " ORDER BY 1;";
        if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
            return "<fail>";
        std::string text;
        for (const auto& row : result.vecRows) {
            for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
            text += "\n";
        }
        return text;
    }
    // Window parameters are numbered from 1, hence the loop bounds. Each one is read as an
    // integer: the values 1, 1 and 2 become "1,1,2".
    static std::string ints(cc_params& params)
    {
        std::string text;
        for (std::size_t i = 1; i <= params.size(); ++i) text += (i > 1 ? "," : "") + std::to_string(params.get_param(i)->getInt());
        return text;
    }

    WindowDriver d;
};

TEST_F(InstanceRewardTest, TheStarsOfTheChapterDecideWhichRewardCanBeTaken)
{
    struct Case
    {
        int nStars;
        const char* szPickups;
        // The 60 and 120 in the control names stand for the first and the second reward, not for
        // star counts: the rewards here need 5 and 6 stars. With 4 stars neither button works,
        // with 5 the first does, with 6 both do.
        bool bEnabled60, bEnabled120, bTaken60;
    } cases[] = {
        {4, "[]", false, false, false},
        {5, "[]", true, false, false},
        {6, "[]", true, true, false},
        {6, R"([{"TNStarAwardPickupID":"p1","TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"PickupTime":"x"}])", false, true, true},
        // A pickup of another chapter or instance type takes nothing here.
        {6, R"([{"TNStarAwardPickupID":"p1","TNWorldMapID":2,"InstanceType":1,"AwardStage":1,"PickupTime":"x"},
                {"TNStarAwardPickupID":"p2","TNWorldMapID":1,"InstanceType":2,"AwardStage":1,"PickupTime":"x"}])", true, true, false},
    };
    // Each case writes its own records, opens the window anew and checks both buttons and the
    // taken mark of the first reward.
    for (const Case& c : cases) {
        CGuiInstanceReward* w = open(c.nStars, c.szPickups);
        const std::string strCase = std::to_string(c.nStars) + " " + c.szPickups;
        EXPECT_EQ(d.text(w, "Text_Star_Level"), "InstanceStarNum(" + std::to_string(c.nStars) + ")") << strCase;
        EXPECT_EQ(d.enabled(w, "Button_60_Reward"), c.bEnabled60) << strCase;
        EXPECT_EQ(d.enabled(w, "Button_120_Reward"), c.bEnabled120) << strCase;
        EXPECT_EQ(d.shown(w, "Textrue_60_RewardGeted"), c.bTaken60) << strCase;
        // A taken reward swaps its button for the mark, while a reward that is merely out of reach
        // keeps a visible but disabled button.
        EXPECT_EQ(d.shown(w, "Button_60_Reward"), !c.bTaken60) << strCase;
        // The window has to be closed, and the step has to let that happen, before the next case
        // pushes the same window with other records.
        d.manager()->popUIWnd(E_UIWND_InstanceReward);
        d.step(1);
    }
}

TEST_F(InstanceRewardTest, EachRewardShowsItsGoods)
{
    CGuiInstanceReward* w = open(5);
    EXPECT_EQ(d.text(w, "Text_Intance_Name"), "Old Town");
    EXPECT_EQ(d.text(w, "Text_60_Reward_Title"), "StarReward(5)");
    // For award type 2 the GoodsID is matched with the hero's HeroNum, 1, and not with the
    // definition id 101. The name is the hero's name followed by the fragment wording.
    EXPECT_EQ(d.text(w, "Text_60_Reward_Name"), "AriaGoodFragment");
    EXPECT_EQ(d.text(w, "Text_60_Reward_Num"), "GoodsNum(10)");
    EXPECT_EQ(d.image(w, "Textrue_60_Reward_Icon"), "hero_s_1.png");
    EXPECT_EQ(d.text(w, "Text_120_Reward_Title"), "StarReward(6)");
    // Award type 4 looks up GoodsID 1 among the skill definitions and shows the plain skill name.
    EXPECT_EQ(d.text(w, "Text_120_Reward_Name"), "Ember Lance");
    EXPECT_EQ(d.image(w, "Textrue_120_Reward_Icon"), "skill_1.png");
}

// The first stage's reward is called a fragment, and carries the piece marker, only when it is
// one: gold, diamonds, a skill card or a remould item given whole keep their plain names and show
// no marker; a remould piece is marked like a hero piece.
TEST_F(InstanceRewardTest, OnlyAFragmentRewardIsNamedAndMarkedAsOne)
{
    // Both goods share one icon, so what separates the whole item from the piece is the GoodsType,
    // 11 or 12, which equals the award type used in the cases.
    d.definitions("GoodsDefinition", R"([{"GoodsID":31,"GoodsType":11,"GoodsName":"Remould Stone","GoodsIcon":"goods_1.png"},
        {"GoodsID":32,"GoodsType":12,"GoodsName":"Remould Shard","GoodsIcon":"goods_1.png"}])");
    struct Case
    {
        int nType;
        int nGoods;
        const char* szName;
        bool bMarker;
    } cases[] = {{2, 1, "AriaGoodFragment", true},       {6, 1, "Gold", false},
                 {7, 1, "diamond", false},                {4, 1, "Ember Lance", false},
                 {11, 31, "Remould Stone", false},       {12, 32, "Remould ShardGoodFragment", true}};
    // Each case replaces the chapter's rewards with a single row for stage 1 and opens the window
    // again, so just the award type and the goods id change between cases.
    for (const Case& c : cases) {
        awards(R"([{"TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"StarNum":5,"AwardType":)" + std::to_string(c.nType) +
               R"(,"GoodsID":)" + std::to_string(c.nGoods) + R"(,"Amount":10}])");
        CGuiInstanceReward* w = open(5);
        EXPECT_EQ(d.text(w, "Text_60_Reward_Name"), c.szName) << "award type " << c.nType;
        EXPECT_EQ(d.shown(w, "Textrue_60_Reward_Fragment"), c.bMarker) << "award type " << c.nType;
        d.manager()->popUIWnd(E_UIWND_InstanceReward);
        d.step(1);
    }
}

TEST_F(InstanceRewardTest, AChapterWithoutASecondRewardLeavesThatHalfAsLaidOut)
{
    // The second row is stage 3 and its one star is easily met by the nine the player has. It must
    // still not fill the second half, which belongs to stage 2 by number and not by position in
    // the table.
    awards(R"([{"TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"StarNum":5,"AwardType":2,"GoodsID":1,"Amount":10},
               {"TNWorldMapID":1,"InstanceType":1,"AwardStage":3,"StarNum":1,"AwardType":4,"GoodsID":1,"Amount":1}])");
    CGuiInstanceReward* w = open(9);
    EXPECT_TRUE(d.enabled(w, "Button_60_Reward"));
    EXPECT_FALSE(d.enabled(w, "Button_120_Reward"));
    // Without a stage 2 row the button remains visible and disabled, and the texts stay empty.
    EXPECT_TRUE(d.shown(w, "Button_120_Reward"));
    EXPECT_EQ(d.text(w, "Text_120_Reward_Title"), "");
    EXPECT_EQ(d.text(w, "Text_120_Reward_Num"), "");
    // Without the chapter's definition nothing is drawn at all.
    d.manager()->popUIWnd(E_UIWND_InstanceReward);
    d.step(1);
    // Chapter 7 has no world map definition. The window still opens, so the absence of a chapter
    // shows in its empty texts and its disabled button, not in a failed push.
    auto* pNone = d.push<CGuiInstanceReward>(E_UIWND_InstanceReward, {1, 7});
    ASSERT_TRUE(pNone);
    EXPECT_EQ(d.text(pNone, "Text_Intance_Name"), "");
    EXPECT_EQ(d.text(pNone, "Text_60_Reward_Title"), "");
    EXPECT_FALSE(d.enabled(pNone, "Button_60_Reward"));
}

TEST_F(InstanceRewardTest, ClaimingAGoodsRewardStoresTheReplyAndOpensTheReceivedWindow)
{
    // The reply has to be in place before the button is fired, because firing it sends the
    // request.
    useVariant("");
    d.fetch(E_UIWND_Instance);
    CGuiInstanceReward* w = open(5);
    d.fire(w, "Button_60_Reward");
    // The claim is answered asynchronously; nothing below may be read until pump() has run the
    // request and its reply through.
    ASSERT_TRUE(d.pump());
    std::vector<gameserver::LogEntry> log = d.requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().method, "userGainInstanceStarAward");
    EXPECT_EQ(log.back().paramText,
              std::string(R"({"TNUserID":")") + windowkit::kUserId + R"(","TNWorldMapID":1,"InstanceType":1,"AwardStage":1})");
    // The storage record without its "NewAmount", the currencies, the pickup naming the reward.
    const SC_TNStorage* pPieces = CUserData::shared()->getSCTNStorage("sa1");
    ASSERT_TRUE(pPieces);
    EXPECT_EQ(pPieces->Amount, 10);
    // The currencies in a reply are new totals and replace the old values: 100 becomes 150 and
    // 5000 becomes 12000, with nothing added up here.
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 150);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 12000);
    // Exactly one row, keyed to the reward just claimed; the trailing bar and line break come from
    // pickupRows().
    EXPECT_EQ(pickupRows(), "SAP-1-1-1|1|1|1|2026-12-12 10:00:00|\n");
    // Redrawn as taken; the world map told to refresh.
    EXPECT_TRUE(d.shown(w, "Textrue_60_RewardGeted"));
    EXPECT_FALSE(d.shown(w, "Button_60_Reward"));
    EXPECT_EQ(d.eventsTo(E_UIWND_Instance), std::vector<int>{3});
    // The window remembers the claimed stage after the reply; the hero path below needs it when
    // the confirmation arrives later.
    EXPECT_EQ(w->getClaimingStage(), 1);
    ASSERT_EQ(d.openedWith(E_UIWND_InstanceRewardGetSure).size(), 1u);
    // The last number is the stage, here 1; it tells the received window which reward to draw.
    EXPECT_EQ(ints(d.openedWith(E_UIWND_InstanceRewardGetSure)[0]), "1,1,1");
    // Pieces of a hero are goods, so the received window opens at once, without the hero show in
    // between.
    EXPECT_TRUE(d.openedWith(E_UIWND_CommonHeroShow).empty());

    auto* pSure = dynamic_cast<CGuiInstanceRewardGetSure*>(d.held(E_UIWND_InstanceRewardGetSure));
    ASSERT_TRUE(pSure);
    EXPECT_EQ(d.image(pSure, "Textrue_Instance_Award_Icon"), "hero_s_1.png");
    EXPECT_EQ(d.text(pSure, "Text_Instance_Award_Num"), "GoodsNum(10)");
    EXPECT_TRUE(d.shown(pSure, "Textrue_Instance_Award_Fragment"));
    spine::SkeletonAnimation* pAnimation = pSure->getAnimation();
    ASSERT_TRUE(pAnimation);
    EXPECT_EQ(pAnimation->getParent(), static_cast<cocos2d::CCNode*>(pSure->getUINodeByName("Custom_Animal")));
    // Closing the window drops its own hold on the animation. The extra retain keeps the pointer
    // valid for the parent check after that, and the release further down gives it back.
    pAnimation->retain();
    d.fire(pSure, "Button_Sure");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_InstanceRewardGetSure));
    // A null parent shows that the closing window detached the animation instead of leaving it
    // attached to a node that is going away.
    EXPECT_EQ(pAnimation->getParent(), nullptr);
    pAnimation->release();
    EXPECT_EQ(d.logLines("Button_Back"), 1);
}

TEST_F(InstanceRewardTest, AHeroRewardIsShownFirstAndItsConfirmationOpensTheReceivedWindow)
{
    // Stage 2 becomes a whole hero: award type 1 names the definition id 101, where type 2 in the
    // row above goes by HeroNum.
    awards(R"([{"TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"StarNum":5,"AwardType":2,"GoodsID":1,"Amount":10},
               {"TNWorldMapID":1,"InstanceType":1,"AwardStage":2,"StarNum":6,"AwardType":1,"GoodsID":101,"Amount":1}])");
    useVariant("star-award-hero");
    CGuiInstanceReward* w = open(6);
    d.fire(w, "Button_120_Reward");
    ASSERT_TRUE(d.pump());
    // The hero card is stored as soon as the reply is handled, before the player has confirmed
    // anything.
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("sh1"), nullptr);
    ASSERT_EQ(d.openedWith(E_UIWND_CommonHeroShow).size(), 1u);
    // The hero's definition id, then 31 for the window to report back to, then 1 for the event to
    // send there.
    EXPECT_EQ(ints(d.openedWith(E_UIWND_CommonHeroShow)[0]), "101,31,1");
    // The received window has to wait for the hero show's confirmation, so it must not be open
    // yet.
    EXPECT_TRUE(d.openedWith(E_UIWND_InstanceRewardGetSure).empty());
    // The hero show's confirmation comes back as event 1 for the stage being claimed.
    d.manager()->postEvent(E_UIWND_InstanceReward, 1);
    // A posted event is not acted on until the loop runs, so the window opened in answer to it can
    // be checked after these steps.
    d.step(2);
    ASSERT_EQ(d.openedWith(E_UIWND_InstanceRewardGetSure).size(), 1u);
    // The event carries no stage of its own; the 2 comes from the stage the window remembered when
    // the claim was made.
    EXPECT_EQ(ints(d.openedWith(E_UIWND_InstanceRewardGetSure)[0]), "1,1,2");
    auto* pSure = d.held(E_UIWND_InstanceRewardGetSure);
    ASSERT_TRUE(pSure);
    // A whole hero carries no piece marker, in contrast to the goods reward of the test before.
    EXPECT_FALSE(d.shown(pSure, "Textrue_Instance_Award_Fragment"));
}

// The player has enough stars locally, so the button works and the request goes out; the refusal
// comes from the served reply alone.
TEST_F(InstanceRewardTest, ARefusedClaimChangesNothing)
{
    useVariant("star-award-refused");
    d.fetch(E_UIWND_Instance);
    CGuiInstanceReward* w = open(6);
    d.fire(w, "Button_60_Reward");
    ASSERT_TRUE(d.pump());
    // The message in the reply is logged, once.
    EXPECT_EQ(d.logLines("Error UIWindow!!!(星星数量不足)"), 1);
    // The button stays usable, so the player can try the claim again.
    EXPECT_TRUE(d.enabled(w, "Button_60_Reward"));
    EXPECT_TRUE(d.eventsTo(E_UIWND_Instance).empty());
    EXPECT_TRUE(d.openedWith(E_UIWND_InstanceRewardGetSure).empty());
    // An empty string means that the query worked and found no row; a failed query would have
    // given "<fail>".
    EXPECT_EQ(pickupRows(), "");
}

// Calls the parser directly, with no window and no request, to show how far a wrong value spoils
// the rest of a reply.
TEST_F(InstanceRewardTest, ReplySectionsOfTheWrongKindAreSkippedAndTheRestStored)
{
    stars(0);
    CGUIInstanceRewardData* pData = CGUIInstanceRewardData::shared();
    // TNStorage is an object where a list belongs, so that whole section is skipped. In
    // TNUserSkillCards just the element 7 is of the wrong kind, and the card after it is still
    // stored. The answer is true, because the claim itself succeeded.
    EXPECT_TRUE(pData->parseServerReturnInstanceRewardData(R"({"code":1,"info":{
        "TNStorage":{"TNStorageID":"x"},
        "TNUserSkillCards":[7,{"TNUserSkillCardsID":"k1","SkillDefinitionID":1,"Amount":2}],
        "TNUser":{"GameCurrency":77},
        "TNStarAwardPickup":[{"TNStarAwardPickupID":"p9","TNWorldMapID":1,"InstanceType":1,"AwardStage":2,"PickupTime":"t"}]}})"));
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("x"), nullptr);
    ASSERT_NE(CUserData::shared()->getSCTNUserSkillCards("k1"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNUserSkillCards("k1")->Amount, 2);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 77);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 100);  // absent: kept
    EXPECT_NE(CUserData::shared()->getSCTNStarAwardPickup(1, 1, 2), nullptr);
    // Given without saying what: a success that keeps nothing.
    EXPECT_TRUE(pData->parseServerReturnInstanceRewardData(R"({"code":1,"info":"none"})"));
    // A reply that names nothing to store is not a failed write, so the flag for records that
    // could not be kept stays false.
    EXPECT_FALSE(pData->wasNotKept());
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 77);
    // Empty text, broken JSON, a code given as text instead of a number, and a code other than 1
    // all count as a failed claim.
    for (const char* szReply : {"", "[", R"({"code":"1"})", R"({"code":2,"errMsg":"no"})"})
        EXPECT_FALSE(pData->parseServerReturnInstanceRewardData(szReply)) << szReply;
}

// A reply is kept whole or not at all: one record that cannot be written takes the others of the
// same reply with it.
TEST_F(InstanceRewardTest, AFailedWriteGivesUpEveryRecordOfTheReply)
{
    useVariant("");
    stars(6);
    // The trigger makes each insert into the pickup table fail. RAISE(ABORT) undoes just the
    // failing statement, so giving up the other records is the work of the code under test. It is
    // created after stars() has written the user records.
    ASSERT_TRUE(CKVSqliteMgr::shared()->sql_exec(
        LDBT_UserData,
        ("CREATE TRIGGER refuse BEFORE INSERT ON " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNStarAwardPickup) +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;").c_str(),
        nullptr, nullptr, NULL));
    // Pushed directly because open() would write the user records again, now with the trigger in
    // place.
    auto* w = d.push<CGuiInstanceReward>(E_UIWND_InstanceReward, {1, 1});
    ASSERT_TRUE(w);
    d.fire(w, "Button_60_Reward");
    ASSERT_TRUE(d.pump());
    // The storage record's own table refuses nothing; it is missing because the pickup of the same
    // reply could not be written.
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("sa1"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNStarAwardPickup(1, 1, 1), nullptr);
    // Still the starting 100 and not the 150 of the reply, so the currencies are given up along
    // with the records.
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 100);
    // With no pickup kept, the reward counts as not taken and its button stays usable.
    EXPECT_TRUE(d.enabled(w, "Button_60_Reward"));
    EXPECT_TRUE(d.openedWith(E_UIWND_InstanceRewardGetSure).empty());
}

}  // namespace
