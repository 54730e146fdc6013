// The daily sign-in: whether the player can sign in now, the sign-in reply's records, and window
// 91 with its rows, its sign-in against the stand-in server and the reward tips.

#include <string>

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/Register/GuiRegister.h"
#include "base_inc/KVDBDefine.h"
#include "ReplySaves.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "daily_test.h"
#include "list_probe.h"

using namespace dailytest;
using namespace listprobe;
using namespace KelvoDB;

namespace {

const char* const kRegisterList = "List_Register";

// January's rows as the stand-in server's sample has them, then rows for the badges and tips.
const char* const kJanuary =
    R"([{"LoginMonth":1,"LoginDay":1,"GoodsType":6,"GoodsID":0,"Amount":5000,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":0},)"
    R"({"LoginMonth":1,"LoginDay":2,"GoodsType":7,"GoodsID":0,"Amount":20,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":12},)"
    R"({"LoginMonth":1,"LoginDay":3,"GoodsType":1,"GoodsID":6001,"Amount":1,"GoodsStar":2,"GoodsLevel":1,"VIPDouble":3},)"
    R"({"LoginMonth":1,"LoginDay":4,"GoodsType":2,"GoodsID":301,"Amount":2,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":255},)"
    R"({"LoginMonth":2,"LoginDay":1,"GoodsType":3,"GoodsID":1,"Amount":2,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":255}])";

// Puts January's sign-in rows and one hero definition under the common fixture. Four rows belong
// to month 1 and the fifth to month 2, so a window that mixed the months would show five rows.
class RegisterTest : public DailyTest
{
protected:
    RegisterTest()
    {
        d.definitions("LoginBonusDefinition", kJanuary);
        // The hero of the third January row. The tip and the hero show need a definition for its
        // id, and 4001 comes back as the skill in the tip's arguments.
        d.definitions("HeroDefinition",
                      R"([{"HeroDefinitionID":6001,"HeroNum":60,"MinStars":1,"HeroName":"Ember Knight","SkillDefinitionID":4001,"SmallIcon":"star_active.png"}])");
    }

    int parse(const std::string& strReply)
    {
        // Local to the helper like the one for the activity replies: it ends after the reply has
        // been read.
        CNetLocalPool pool;
        // The parser takes a char*, so the constness of the local text is cast away for the call.
        return CGUIRegisterData::shared()->parseServerReturnRegisterData(const_cast<char*>(strReply.c_str()));
    }
};

}  // namespace

TEST_F(RegisterTest, ThePlayerCanSignInOncePerGameDayStartingAtFive)
{
    EXPECT_EQ(1, CGUIRegisterData::JudgeRegisterToday());  // no record for the month
    const long long kDay = 86400;
    const long long kMidnight = kMorning - 10 * 3600;  // 2026-01-15 00:00:00
    // Each pair lies around the change of day at 05:00. A sign-in at 04:30 on the 15th still
    // belongs to the day begun on the 14th, so it blocks until 04:59:59 and no longer at 05:00.
    // One at exactly 05:00 belongs to the new day and still blocks at 04:00 on the 16th. An empty
    // time counts as no sign-in.
    const struct
    {
        const char* last;
        long long now;
        int expected;
    } cases[] = {
        {"2026-01-15 04:30:00", kMidnight + 4 * 3600 + 59 * 60 + 59, 0},
        {"2026-01-15 04:30:00", kMidnight + 5 * 3600, 1},
        {"2026-01-14 06:00:00", kMidnight + 3 * 3600, 0},
        {"2026-01-14 06:00:00", kMidnight + 5 * 3600, 1},
        {"2026-01-15 05:00:00", kMidnight + kDay + 4 * 3600, 0},
        {"", kMorning, 1},
    };
    for (const auto& c : cases) {
        // The trace gives the clock as seconds after midnight of the 15th: 18000 is 05:00.
        SCOPED_TRACE(std::string(c.last) + " at " + std::to_string(c.now - kMidnight));
        bonus(1, c.last);
        d.setClock(c.now);
        EXPECT_EQ(c.expected, CGUIRegisterData::JudgeRegisterToday());
    }
    // A record kept under another text of the month is never found.
    d.userRecords(R"({"TNUserLoginBonus":[{"TNUserLoginBonusID":"lb1","CurrentYearAndMonth":"01","PickupAmount":1,)"
                  R"("LastPickupTime":"2026-01-15 06:00:00"}]})");
    d.setClock(kMorning);
    // Had this record been found, its sign-in at 06:00 today would give 0. The 1 shows that the
    // month is looked up as "1" and not as "01".
    EXPECT_EQ(1, CGUIRegisterData::JudgeRegisterToday());
}

// The goods type decides which section of the reply is read, while the daily records and the bonus
// are read next to it. The checks run on one player and one set of tables, so the 300 set first is
// still expected at the end.
TEST_F(RegisterTest, TheSignInReplyStoresTheSectionOfItsGoodsTypeTheDailyRecordsAndTheBonus)
{
    EXPECT_EQ(1, parse(R"({"code":1,"errMsg":"","info":{"GoodsType":7,"AntsCurrency":300,"GameCurrency":1000}})"));
    // The reply holds the new balances and not the gain: the 85 of the fixture becomes 300, not
    // 385.
    EXPECT_EQ(300, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(1000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);

    // Type 5 reads no goods section, but the daily records and the bonus.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{"GoodsType":5,)"
                       R"("TNUserHeroCards":[{"TNUserHeroCardsID":"h9","HeroDefinitionID":6001}],)"
                       R"("TNDailyRewardRec":[{"TNDailyRewardRecID":"d5","ActivityType":5,"ActivityAmount":1,)"
                       R"("ActivityTime":"2026-01-15 10:00:00","PickupTime":""},7],)"
                       R"("TNUserLoginBonus":{"TNUserLoginBonusID":"lb1","CurrentYearAndMonth":"1","PickupAmount":1,)"
                       R"("LastPickupTime":"2026-01-15 10:00:00"}}})"));
    // The hero card in the reply is left out, as type 5 doesn't read that section.
    EXPECT_EQ("", userColumn(TblUserData_TNUserHeroCards, "TNUserHeroCardsID"));
    // The bare 7 in the array is skipped without losing the record before it.
    EXPECT_EQ("d5", userColumn(TblUserData_TNDailyRewardRec, "TNDailyRewardRecID"));
    EXPECT_EQ("1", userColumn(TblUserData_TNUserLoginBonus, "PickupAmount"));
    // The stored bonus is from 10:00 today, the fixture's clock, so the player has now signed in
    // for this game day.
    EXPECT_EQ(0, CGUIRegisterData::JudgeRegisterToday());
    // The shared object's own copy follows the reply as well as the table does; the windows and
    // the judgement must not disagree.
    EXPECT_EQ(1, CGUIRegisterData::shared()->m_loginBonus.PickupAmount);

    // Elements the reader refuses or without a key never reach the tables.
    const struct
    {
        const char* reply;
        int table;
        const char* column;
        const char* stored;
    } cases[] = {
        {R"({"code":1,"info":{"GoodsType":1,"TNUserHeroCards":[{"HeroDefinitionID":6001},"h",{"TNUserHeroCardsID":"h1","HeroDefinitionID":6001}]}})",
         TblUserData_TNUserHeroCards, "TNUserHeroCardsID", "h1"},
        {R"({"code":1,"info":{"GoodsType":3,"TNUserExpCards":[{"ExpCardNum":1},{"TNUserExpCardsID":"x1","ExpCardNum":1,"Amount":2}]}})",
         TblUserData_TNUserExpCards, "TNUserExpCardsID", "x1"},
        {R"({"code":1,"info":{"GoodsType":18,"TNUserSymbol":[{"TNUserSymbolID":"y1","SymbolDefinitionID":9,"Amount":1},{"SymbolDefinitionID":3},4]}})",
         TblUserData_TNUserSymbol, "TNUserSymbolID", "y1"},
        {R"({"code":1,"info":{"GoodsType":15,"TNUserEquipment":[{"GoodsID":5002},{"TNUserEquipmentID":"e1","GoodsID":5001}]}})",
         TblUserData_TNUserEquipment, "TNUserEquipmentID", "e1"},
        {R"({"code":1,"info":{"GoodsType":12,"TNStorage":[{"TNStorageID":"s1","GoodsType":12,"GoodsID":301,"Amount":2},{"GoodsID":1}]}})",
         TblUserData_TNStorage, "TNStorageID", "s1"},
        {R"({"code":1,"info":{"GoodsType":4,"TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":501,"Amount":3}]}})",
         TblUserData_TNUserSkillCards, "SkillDefinitionID", "501"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(1, parse(c.reply));
        // Each case fills a different table, so what an earlier case stored can't hide in the
        // result.
        EXPECT_EQ(c.stored, userColumn(c.table, c.column));
    }

    // Gold of type 6: a missing member keeps its currency, "TNUser" is applied after "info".
    EXPECT_EQ(1, parse(R"({"code":1,"info":{"GoodsType":6,"GameCurrency":700,"TNUser":{"GameCurrency":800}}})"));
    EXPECT_EQ(800, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ(300, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);

    // Failures change nothing.
    EXPECT_EQ(0, parse(R"({"code":2,"errMsg":"今天已经签到过了","info":{"GoodsType":7,"AntsCurrency":1}})"));
    EXPECT_EQ(1, d.logLines("Error UIWindow!!!(今天已经签到过了)"));
    EXPECT_EQ(0, parse("[1"));
    // A code given as text is a failure, even if the text reads "1".
    EXPECT_EQ(0, parse(R"({"code":"1"})"));
    // Signed in without saying what it gave: a success that keeps nothing.
    EXPECT_EQ(1, parse(R"({"code":1,"info":"none"})"));
    EXPECT_EQ(300, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
}

// With no bonus record the number of rows taken is 0, so the first row is due. The test taps a row
// that isn't due, then the due one, and follows that sign-in through the request, the reward
// window, the events and the rebuilt rows.
TEST_F(RegisterTest, WithoutARecordTheFirstRowIsDueAndTappingItSignsIn)
{
    d.serverFixture("userLoginBonus", R"({"code":1,"errMsg":"","info":{"Now":"2026-01-15 10:00:00"}})");
    // Both windows are fetched before the sign-in, as the events it sends to them are checked
    // below.
    d.fetch(E_UIWND_EverydayActivity);
    d.fetch(E_UIWND_MainScene_V2);
    auto* w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    // The February row of the definitions is left out, as the clock stands in January.
    ASSERT_EQ(4, rows(w, kRegisterList));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i == 0, rowShown(w, kRegisterList, i, "Textrue_RedPoint"));
        EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_Geted"));
        EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_Mask"));
        EXPECT_EQ("daysofmonth(" + std::to_string(i + 1) + ")", rowText(w, kRegisterList, i, "Text_Days"));
    }
    EXPECT_EQ("5000", rowText(w, kRegisterList, 0, "Text_Num"));
    // The tick's picture is set even while it is hidden, so taking the row needs no more than
    // showing it.
    EXPECT_EQ("tick.png", rowImage(w, kRegisterList, 0, "Textrue_Geted"));

    // The second row only shows its tip (diamonds of type 7: none).
    pressRow(w, kRegisterList, 1, "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, requestsOf("userLoginBonus"));
    EXPECT_EQ(E_UIWND_Register, d.manager()->getTopUIWndId());

    // Row 0 is the due one, so the same button now sends the request instead of showing a tip.
    pressRow(w, kRegisterList, 0, "Button_Select");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(1, requestsOf("userLoginBonus"));
    auto* pReward = dynamic_cast<CGuiActivityBonusGetSure*>(d.held(E_UIWND_ActivityBonusGetSure));
    ASSERT_NE(nullptr, pReward);
    EXPECT_TRUE(d.isOpen(E_UIWND_ActivityBonusGetSure));
    EXPECT_EQ(E_BonusType_Register, pReward->getBonus_Type());
    EXPECT_TRUE(d.shown(pReward, "Custom_Register"));
    EXPECT_FALSE(d.shown(pReward, "Custom_Activity"));
    EXPECT_EQ("RegisterReward", d.text(pReward, "Text_Reward_Title"));
    // VIP double level 0: every player gets it doubled, here as on the server.
    EXPECT_EQ("X10000", d.text(pReward, "Text_Register_Num"));
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonHeroShow));
    // The stored gold agrees with the amount shown: 15400 + 5000 * 2 = 25400.
    EXPECT_EQ(25400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ((std::vector<int>{0}), d.eventsTo(E_UIWND_EverydayActivity));
    // The order counts here, as the whole list of events is compared.
    EXPECT_EQ((std::vector<int>{8, 6, 7}), d.eventsTo(E_UIWND_MainScene_V2));
    // Rebuilt: the first row taken, and nothing due any more today.
    EXPECT_TRUE(rowShown(w, kRegisterList, 0, "Textrue_Geted"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 0, "Textrue_Mask"));
    // The second row is next in line but isn't due until the next game day, so no dot is left.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_RedPoint")) << i;
    EXPECT_EQ(0, CGUIRegisterData::JudgeRegisterToday());
}

// A hero is the one reward here that opens a second window. The test checks the order of the two
// and that the bonus record in the reply, not a count made by the window, moves the ticks on.
TEST_F(RegisterTest, AHeroRowDueAfterYesterdaysEarlySignInOpensTheRewardAndTheHeroShow)
{
    // Two taken, the last before yesterday's 05:00: the third row is due.
    bonus(2, "2026-01-14 04:00:00");
    d.player("\"Level\":20,\"VIPLevel\":3");
    // The fixture gives the reply the hero card, the goods type 1 and a bonus with 3 rows taken,
    // which the checks below find in the table and in the rows.
    d.serverFixture("userLoginBonus",
                    R"({"code":1,"errMsg":"","info":{"Now":"2026-01-15 10:00:00","GoodsType":1,)"
                    R"("TNUserHeroCards":[{"TNUserHeroCardsID":"h7","HeroDefinitionID":6001,"Stars":2}],)"
                    R"("TNUserLoginBonus":{"TNUserLoginBonusID":"lb1","CurrentYearAndMonth":"1","PickupAmount":3,)"
                    R"("LastPickupTime":"2026-01-15 10:00:00"}}})");
    auto* w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i < 2, rowShown(w, kRegisterList, i, "Textrue_Geted")) << i;
        // With 2 rows taken the next one has index 2; the fourth row is neither taken nor due.
        EXPECT_EQ(i == 2, rowShown(w, kRegisterList, i, "Textrue_RedPoint")) << i;
    }
    pressRow(w, kRegisterList, 2, "Button_Select");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(1, requestsOf("userLoginBonus"));
    // The selected day counts from 0: 2 is the third row, LoginDay 3.
    EXPECT_EQ(2, CGUIRegisterData::shared()->m_nSelectedDay);
    EXPECT_TRUE(d.isOpen(E_UIWND_ActivityBonusGetSure));
    // VIP 3 reaches the row's doubling level.
    EXPECT_EQ("X2", d.text(d.held(E_UIWND_ActivityBonusGetSure), "Text_Register_Num"));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_CommonHeroShow).size());
    EXPECT_EQ("6001", args(d.openedWith(E_UIWND_CommonHeroShow)[0]));
    // The hero show lies on top of the reward window, which was found open above.
    EXPECT_EQ(E_UIWND_CommonHeroShow, d.manager()->getTopUIWndId());
    EXPECT_EQ("h7", userColumn(TblUserData_TNUserHeroCards, "TNUserHeroCardsID"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i < 3, rowShown(w, kRegisterList, i, "Textrue_Geted")) << i;
}

TEST_F(RegisterTest, RowsTakenTodayAreTickedAndTheNextRowOnlyShowsItsTip)
{
    // Signed in at 06:00 today with three rows taken, so the fourth is next but not due.
    bonus(3, "2026-01-15 06:00:00");
    auto* w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i < 3, rowShown(w, kRegisterList, i, "Textrue_Geted"));
        EXPECT_EQ(i < 3, rowShown(w, kRegisterList, i, "Textrue_Mask"));
        EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_RedPoint"));
    }
    // The VIP badges: none for 255, two digits for 12, one for 3, and for 0 the digit as laid out
    // (every level gets it doubled: "VIP 0").
    EXPECT_FALSE(rowShown(w, kRegisterList, 3, "Textrue_VIP_Double"));
    EXPECT_FALSE(rowShown(w, kRegisterList, 3, "Custom_One_Num"));
    EXPECT_FALSE(rowShown(w, kRegisterList, 3, "Custom_Two_Num"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 1, "Textrue_VIP_Double"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 1, "Custom_Two_Num"));
    EXPECT_FALSE(rowShown(w, kRegisterList, 1, "Custom_One_Num"));
    // The level 12 is split into its digits, 1 for the first picture and 2 for the second.
    EXPECT_EQ("Register_VIP_1.png", rowImage(w, kRegisterList, 1, "Textrue_Number1"));
    EXPECT_EQ("Register_VIP_2.png", rowImage(w, kRegisterList, 1, "Textrue_Number2"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 2, "Custom_One_Num"));
    EXPECT_FALSE(rowShown(w, kRegisterList, 2, "Custom_Two_Num"));
    EXPECT_EQ("Register_VIP_3.png", rowImage(w, kRegisterList, 2, "Textrue_Number"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 0, "Textrue_VIP_Double"));
    EXPECT_TRUE(rowShown(w, kRegisterList, 0, "Custom_One_Num"));
    EXPECT_FALSE(rowShown(w, kRegisterList, 0, "Custom_Two_Num"));
    EXPECT_EQ("Register_VIP_0.png", rowImage(w, kRegisterList, 0, "Textrue_Number"));

    pressRow(w, kRegisterList, 3, "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, requestsOf("userLoginBonus"));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_CommonPieceTip).size());
    // The arguments are the goods id 301 and the goods type 2. Tapping a row that isn't due leads
    // to this tip and sends no sign-in.
    EXPECT_EQ("301,2", args(d.openedWith(E_UIWND_CommonPieceTip)[0]));
}

// Builds a month with one row for each case, in the order of the table, so that row i of the
// window belongs to cases[i].
TEST_F(RegisterTest, EachGoodsTypeOpensItsTip)
{
    // The arguments differ by window: the hero tip gets id, stars and the skill 4001 from the
    // hero's definition, the piece, exp and normal tips get id and goods type, and the word tips
    // get the key of a text. Hero 9999 has no definition, so it opens nothing, as do the types 7
    // and 17.
    const struct
    {
        int type, id;
        E_UIWindowId tip;  // E_UIWND_Networking: none
        const char* args;
    } cases[] = {
        {1, 6001, E_UIWND_CommonHeroTip, "6001,2,4001"}, {1, 9999, E_UIWND_Networking, ""},
        {2, 301, E_UIWND_CommonPieceTip, "301,2"},      {3, 1, E_UIWND_CommonExpTip, "1,3"},
        {4, 501, E_UIWND_CommonSkillTip, "501"},        {6, 0, E_UIWND_CommonWordTip, "GameCurrencyTip"},
        {7, 0, E_UIWND_Networking, ""},                 {9, 0, E_UIWND_CommonWordTip, "AntsCurrencyTip"},
        {11, 77, E_UIWND_CommonRemouldTip, "77"},       {13, 88, E_UIWND_CommonGeneTip, "88"},
        {15, 5001, E_UIWND_CommonNormalTip, "5001,15"}, {17, 1, E_UIWND_Networking, ""},
    };
    std::string rowsJson;
    // All rows carry the same LoginDay; the first element opens the array with "[", the later ones
    // follow a comma, and the closing "]" is added where the text is used.
    for (const auto& c : cases)
        rowsJson += std::string(rowsJson.empty() ? "[" : ",") + R"({"LoginMonth":1,"LoginDay":1,"GoodsType":)" +
                    std::to_string(c.type) + R"(,"GoodsID":)" + std::to_string(c.id) +
                    R"(,"Amount":1,"GoodsStar":2,"GoodsLevel":1,"VIPDouble":255})";
    d.definitions("LoginBonusDefinition", rowsJson + "]");
    bonus(1, "2026-01-15 06:00:00");  // signed today: every row shows its tip
    auto* w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    for (int i = 0; i < static_cast<int>(sizeof(cases) / sizeof(cases[0])); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.id));
        // Openings are counted before the tap, as the word tip comes up for two of the cases. The
        // marker for "none" isn't a window to count, so it gets 0.
        const std::size_t nBefore = c.tip == E_UIWND_Networking ? 0 : d.openedWith(c.tip).size();
        pressRow(w, kRegisterList, i, "Button_Select");
        d.step(2);
        if (c.tip == E_UIWND_Networking) {
            // No tip means that the sign-in window is still on top after the tap.
            EXPECT_EQ(E_UIWND_Register, d.manager()->getTopUIWndId());
            continue;
        }
        ASSERT_EQ(nBefore + 1, d.openedWith(c.tip).size());
        EXPECT_EQ(c.args, args(d.openedWith(c.tip).back()));
        // The tip is closed before the next tap, so the sign-in window is on top again for the
        // cases that expect no tip.
        d.manager()->popUIWnd(c.tip);
        d.step(2);
    }
    EXPECT_EQ(0, requestsOf("userLoginBonus"));
}

// The stand-in server's sample player signed in at 09:00:10 on 2024-05-01: its record as the
// server's data holds it and a login brings it, the window's lookup and the server's agree, so at
// 10:00 no row is due and the server refuses a second sign-in; the next game day the second row is
// due and signs in onto the same record.
TEST_F(RegisterTest, TheSamplePlayerWhoSignedInTodaySeesNoClaimDot)
{
    // Loads the server's sample player in place of the fixture's, so that window and server judge
    // the same bonus record.
    windowkit::sampleUser(d);
    rapidjson::Document bonusRows;
    // The rows are taken from the server's own data, so its answer and the window's rows rest on
    // the same definitions. The file holds them under the table's name, and the inner array is
    // what the driver gets.
    bonusRows.Parse(windowkit::serverData("definitions/LoginBonusDefinition").c_str());
    ASSERT_TRUE(bonusRows.IsObject() && bonusRows.HasMember("LoginBonusDefinition"));
    d.definitions("LoginBonusDefinition", KelvoHelper::KVJsonEngine::compactText(bonusRows["LoginBonusDefinition"]));
    // Turns a readable time into the clock's seconds. EXPECT is used because an ASSERT can't stand
    // in a lambda that returns a value.
    auto at = [](const char* szTime) {
        long nSeconds = 0;
        EXPECT_TRUE(KelvoHelper::CKVTime::convertTime(szTime, &nSeconds)) << szTime;
        return static_cast<long long>(nSeconds);
    };

    d.setClock(at("2024-05-01 10:00:00"));
    EXPECT_EQ(0, CGUIRegisterData::JudgeRegisterToday());
    auto* w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    const int nRows = rows(w, kRegisterList);
    // The checks below look at the first and second rows and at later ones that must stay without
    // a dot.
    ASSERT_GE(nRows, 3);
    EXPECT_TRUE(rowShown(w, kRegisterList, 0, "Textrue_Geted"));
    for (int i = 0; i < nRows; ++i) EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_RedPoint")) << i;
    d.serverFixture("userLoginBonus", R"({"code":1,"errMsg":"","info":{"Now":"2024-05-01 10:00:00"}})");
    // The request goes straight to the server, since the window itself sends none while no row is
    // due. Code 2 is the server's refusal of a second sign-in on the same game day.
    EXPECT_NE(std::string::npos, d.send(CGUIRegisterData::shared()->getRegisterPostData()).find("\"code\":2"));

    // The window is closed and pushed again, so that its rows are built with the new clock.
    d.manager()->popUIWnd(E_UIWND_Register);
    d.step(2);
    // 06:00 is past the change of day at 05:00, so the sign-in from the day before no longer
    // blocks.
    d.setClock(at("2024-05-02 06:00:00"));
    d.serverFixture("userLoginBonus", R"({"code":1,"errMsg":"","info":{"Now":"2024-05-02 06:00:00"}})");
    w = d.push<CGuiRegister>(E_UIWND_Register);
    ASSERT_NE(nullptr, w);
    for (int i = 0; i < nRows; ++i) EXPECT_EQ(i == 1, rowShown(w, kRegisterList, i, "Textrue_RedPoint")) << i;
    pressRow(w, kRegisterList, 1, "Button_Select");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(2, requestsOf("userLoginBonus"));  // the refused one, then the window's
    // Key, month and count in one text: the record 1001 of month 5 went on to 2. A second record
    // for the month would show up as another entry after a comma.
    EXPECT_EQ("1001:5:2", userColumn(TblUserData_TNUserLoginBonus,
                                     "TNUserLoginBonusID || ':' || CurrentYearAndMonth || ':' || PickupAmount"));
    for (int i = 0; i < nRows; ++i) EXPECT_FALSE(rowShown(w, kRegisterList, i, "Textrue_RedPoint")) << i;
}
