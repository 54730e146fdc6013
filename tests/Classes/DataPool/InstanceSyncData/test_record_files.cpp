// The record files: their exact JSON form, reading back, numbering and listing, and the stamina
// and friends' help kept by the before- and after-battle calls.

#include <ctime>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "local/KVFileCommit.h"
#include "sync_test_env.h"
#include "window_test_env.h"

using namespace synctest;

namespace {

// Adds nothing to the fixture; it gives this group of tests its own suite name. Each TEST_F gets a
// fresh object, so the resets in the base constructor and destructor run around every test.
class RecordFiles : public SyncPoolTest
{
};

// The state between the two calls of a battle: Winer 2 marks the record as open, and -1 stands
// where no result is known yet. The text is compared as a whole, so member order and the lack of
// spaces are part of the expected form.
const char* const kInstanceEntered =
    R"({"info":{"FileID":"1_0001","TNInstanceID":"10101","HeroFlag":0,"Flag":-1,"Winer":2,"PlayTime":1714564800,)"
    R"("PhysicalPowerLeft":-1,"ObtainGolden":-1,"StarsObtained":-1,"AwardData":[]}})";
// Completing the record changes Winer, ObtainGolden, StarsObtained and AwardData; Flag and
// PhysicalPowerLeft stay at -1. The stamina cost handed to the after-battle call does not appear
// in the file.
const char* const kInstanceWon =
    R"({"info":{"FileID":"1_0001","TNInstanceID":"10101","HeroFlag":0,"Flag":-1,"Winer":1,"PlayTime":1714564800,)"
    R"("PhysicalPowerLeft":-1,"ObtainGolden":250,"StarsObtained":3,"AwardData":[)"
    R"({"TNInstanceAwardID":"IA-301","RandomNum":17},{"TNInstanceAwardID":"IA-305","RandomNum":83}]}})";
// The activity form has no Flag or PhysicalPowerLeft, and its Winer comes after the stars instead
// of before PlayTime.
const char* const kActEntered =
    R"({"info":{"FileID":"3_0001","ActDiffDefinitionID":21,"WhichWeek":2,"HeroFlag":0,"PlayTime":1714564800,)"
    R"("ObtainGolden":-1,"StarsObtained":-1,"Winer":2,"AwardData":[]}})";
// An activity award is written with its AwardAmount, which the instance form leaves out.
const char* const kActWon =
    R"({"info":{"FileID":"3_0001","ActDiffDefinitionID":21,"WhichWeek":2,"HeroFlag":0,"PlayTime":1714564800,)"
    R"("ObtainGolden":90,"StarsObtained":0,"Winer":1,"AwardData":[)"
    R"({"AwardID":4,"AwardAmount":120,"RandomNum":55},{"AwardID":9,"AwardAmount":1,"RandomNum":2}]}})";

}  // namespace

// Each battle takes two calls: the first creates a numbered file with an open record, the second
// finds the newest file of the family and completes it in place. That is why the names stay 1_0001
// and 3_0001 across both calls.
TEST_F(RecordFiles, AWonBattleIsWrittenInTheExactFormOfEachFamily)
{
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 6));
    EXPECT_EQ(kInstanceEntered, fileText("1_0001"));
    // The arguments are the outcome, gold, stars, stamina cost and awards, so 250 and 3 show up in
    // the file and 4 does not.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    EXPECT_EQ(kInstanceWon, fileText("1_0001"));
    // The text is stored without a terminating zero.
    EXPECT_EQ((long)std::string(kInstanceWon).size(), fileSize("1_0001"));

    std::vector<SC_InstanceSync_AwardData> actAwards = twoActAwards();
    // The number starts at 1 again although 1_0001 exists, because the two families are counted
    // apart.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon));
    EXPECT_EQ(kActEntered, fileText("3_0001"));
    ASSERT_TRUE(pool()->saveRecordAfterBattle_ActIns(1, 90, 0, actAwards));
    EXPECT_EQ(kActWon, fileText("3_0001"));
    EXPECT_EQ((long)std::string(kActWon).size(), fileSize("3_0001"));
    EXPECT_EQ((std::vector<std::string>{"1_0001", "3_0001"}), files());
}

// Two defaults are at work here. A record member missing from the file is set to 0, even where a
// fresh record would have another value, while an award member missing from the file keeps the
// value the award was constructed with.
TEST_F(RecordFiles, ReadingBackGivesTheFieldsAndMissingMembersReadZero)
{
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(pool()->parseJson_fromJsonFile_Instance(kInstanceWon, record));
    EXPECT_EQ("10101", record.TNInstanceID);
    EXPECT_EQ((std::vector<int>{0, -1, 1, 1714564800, -1, 250, 3}),
              (std::vector<int>{record.HeroFlag, record.Flag, record.Winer, record.PlayTime, record.PhysicalPowerLeft,
                                record.ObtainGolden, record.StarsObtained}));
    ASSERT_EQ(2u, record.AwardData.size());
    EXPECT_EQ("IA-305", record.AwardData[1].TNInstanceAwardID);
    EXPECT_EQ(83, record.AwardData[1].RandomNum);
    // What the file does not hold stays as a fresh award has it.
    EXPECT_EQ(-1, record.AwardData[1].AwardAmount);

    SC_ActInsSync_FightRecord act;
    ASSERT_TRUE(pool()->parseJson_fromJsonFile_ActIns(kActWon, act));
    EXPECT_EQ((std::vector<int>{21, 2, 0, 1714564800, 90, 0, 1}),
              (std::vector<int>{act.ActDiffDefinitionID, act.WhichWeek, act.HeroFlag, act.PlayTime, act.ObtainGolden,
                                act.StarsObtained, act.Winer}));
    ASSERT_EQ(2u, act.AwardData.size());
    EXPECT_EQ((std::vector<int>{9, 1, 2}),
              (std::vector<int>{act.AwardData[1].AwardID, act.AwardData[1].AwardAmount, act.AwardData[1].RandomNum}));

    SC_InstanceSync_FightRecord sparse;
    // Winer alone is enough for a successful parse: "info" has to be an object, but none of its
    // members is required. The six other numbers come back as 0 and the award list stays empty.
    ASSERT_TRUE(pool()->parseJson_fromJsonFile_Instance(R"({"info":{"Winer":1}})", sparse));
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 0, 0, 0}),
              (std::vector<int>{sparse.HeroFlag, sparse.Flag, sparse.Winer, sparse.PlayTime, sparse.PhysicalPowerLeft,
                                sparse.ObtainGolden, sparse.StarsObtained}));
    EXPECT_TRUE(sparse.AwardData.empty());

    // The four inputs are empty text, text that is no JSON, an "info" of the wrong type, and an
    // object without "info". Both parsers must return false for each; the null pointer below is
    // tried on the instance parser.
    for (const char* bad : {"", "not json", R"({"info":[1]})", R"({"other":{}})"}) {
        SC_InstanceSync_FightRecord r;
        SC_ActInsSync_FightRecord a;
        EXPECT_FALSE(pool()->parseJson_fromJsonFile_Instance(bad, r)) << bad;
        EXPECT_FALSE(pool()->parseJson_fromJsonFile_ActIns(bad, a)) << bad;
    }
    EXPECT_FALSE(pool()->parseJson_fromJsonFile_Instance(nullptr, record));
}

TEST_F(RecordFiles, LostBattlesActivitiesAndMopUpsEndAsTheyShould)
{
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 6));
    // The awards are passed in although the battle was lost, to show that the outcome decides:
    // with Winer 0 the list is dropped and the file holds an empty one.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_Instance(0, 0, 0, 0, awards));
    SC_InstanceSync_FightRecord lost;
    ASSERT_TRUE(pool()->parseJson_fromJsonFile_Instance(fileText("1_0001").c_str(), lost));
    EXPECT_EQ(0, lost.Winer);
    EXPECT_TRUE(lost.AwardData.empty());

    std::vector<SC_InstanceSync_AwardData> actAwards = twoActAwards();
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(31, 1, 0, (int)kMay1Noon));
    // A lost activity round drops its awards too, but the 15 gold is kept.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_ActIns(0, 15, 0, actAwards));
    SC_ActInsSync_FightRecord act;
    ASSERT_TRUE(pool()->parseJson_fromJsonFile_ActIns(fileText("3_0001").c_str(), act));
    EXPECT_EQ(0, act.StarsObtained);
    EXPECT_EQ(15, act.ObtainGolden);
    EXPECT_TRUE(act.AwardData.empty());

    // A sweep has no open state: one call writes a finished record with Winer 1. It takes 1_0002
    // because 1_0001 is present, and its PlayTime is 1714564800 + 60 = 1714564860.
    ASSERT_TRUE(pool()->saveRecordAfterStageMopup("10102", (int)kMay1Noon + 60, 6, 300, 3, awards));
    EXPECT_EQ(R"({"info":{"FileID":"1_0002","TNInstanceID":"10102","HeroFlag":0,"Flag":-1,"Winer":1,)"
              R"("PlayTime":1714564860,"PhysicalPowerLeft":-1,"ObtainGolden":300,"StarsObtained":3,"AwardData":[)"
              R"({"TNInstanceAwardID":"IA-301","RandomNum":17},{"TNInstanceAwardID":"IA-305","RandomNum":83}]}})",
              fileText("1_0002"));
}

// Costs and hero flags are not zero here, so every branch that would touch the profile is asked
// for. With no profile loaded the calls still succeed, and they must neither create a profile in
// memory nor a file on disk. The after-battle call reuses 1_0001, so the four calls leave three
// files.
TEST_F(RecordFiles, WithoutAProfileTheFileIsWrittenAndNothingCharged)
{
    ASSERT_EQ(nullptr, CUserInfo::shared()->m_pUserInfo.get());
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    EXPECT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 1, (int)kMay1Noon, 6));
    EXPECT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    EXPECT_TRUE(pool()->saveRecordAfterStageMopup("10101", (int)kMay1Noon, 6, 1, 1, awards));
    EXPECT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 2, (int)kMay1Noon));
    EXPECT_EQ(nullptr, CUserInfo::shared()->m_pUserInfo.get());
    EXPECT_EQ("<no file>", savedProfileMember("PhysicalPower"));
    EXPECT_EQ((std::vector<std::string>{"1_0001", "1_0002", "3_0001"}), files());
}

// Numbers come from the file names, with prefixes 1 and 2 forming the instance family and 3 the
// activity family. A new instance ID takes the highest number under either prefix plus one and
// always starts with 1 in these cases. The newest file is chosen differently: prefix 2 outranks
// prefix 1, so 1_0004 beside 2_0002 gives 1_0005 as the next ID but 2_0002 as the newest.
TEST_F(RecordFiles, FileIdsFollowTheNumbersOfTheFamily)
{
    struct Case
    {
        // With no file of the family present, the newest ID equals the first free one, such as
        // 1_0001, so getting an ID back does not prove that such a file exists.
        std::vector<std::string> present;
        std::string nextInstance, newestInstance, nextAct, newestAct;
    };
    // Four digits are a minimum width, hence 1_10000 after 1_9999, and numbers are compared by
    // value, since as text 1_10000 would sort first. The twelve-digit case does not fit 32 bits,
    // so the number must be held in a wider type.
    const Case cases[] = {
        {{}, "1_0001", "1_0001", "3_0001", "3_0001"},
        {{"1_0003", "1_0007"}, "1_0008", "1_0007", "3_0001", "3_0001"},
        {{"2_0005"}, "1_0006", "2_0005", "3_0001", "3_0001"},
        {{"1_0004", "2_0002", "3_0011"}, "1_0005", "2_0002", "3_0012", "3_0011"},
        {{"1_9999"}, "1_10000", "1_9999", "3_0001", "3_0001"},
        {{"1_9999", "1_10000"}, "1_10001", "1_10000", "3_0001", "3_0001"},
        {{"3_123456789012", "3_0007"}, "1_0001", "1_0001", "3_123456789013", "3_123456789012"},
        // Foreign names and a killed save's temporary file are no records.
        {{"1_0002", "1_0003.Ab12Cd", "4_0009", "a_0001", "1x", "10", "1_", "1_00a1", "3_0002.XyZ123"},
         "1_0003", "1_0002", "3_0001", "3_0001"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& name : c.present) label += name + " ";
        // Each case must start from an empty folder, because the numbers depend on what is there:
        // after 1_0007 is gone, 2_0005 alone leads to 1_0006. Records go through the pool first,
        // and the second loop deletes whatever is still listed. files() returns a copy, so
        // deleting during the loop is fine.
        for (const std::string& name : files()) pool()->removeRecord(name.c_str());
        for (const std::string& name : files()) ::remove((folder() + name).c_str());
        // The content is a bare "info" object, as the IDs expected here depend on the names.
        for (const std::string& name : c.present) writeFile(name, "{\"info\":{}}");
        EXPECT_EQ(c.nextInstance, pool()->createNewFileID(false)) << label;
        EXPECT_EQ(c.newestInstance, pool()->getLastestFileID(false)) << label;
        EXPECT_EQ(c.nextAct, pool()->createNewFileID(true)) << label;
        EXPECT_EQ(c.newestAct, pool()->getLastestFileID(true)) << label;
    }
    // Past 9999 the new file is the newest one, so it is the one an after-battle call completes.
    for (const std::string& name : files()) ::remove((folder() + name).c_str());
    writeInstanceRecord("1_9999", 1);
    // Creates 1_10000 beside the finished 1_9999. If the newest file were picked by text order,
    // the after-battle call below would meet 1_9999, which is no longer open.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 0));
    EXPECT_EQ("1_10000", pool()->getLastestFileID(false));
    std::vector<SC_InstanceSync_AwardData> awards;
    EXPECT_TRUE(pool()->saveRecordAfterBattle_Instance(0, 0, 0, 0, awards));
    // Both files are checked: the outcome must land in the new one, and the old one must keep its
    // win.
    EXPECT_NE(std::string::npos, fileText("1_10000").find("\"Winer\":0"));
    EXPECT_NE(std::string::npos, fileText("1_9999").find("\"Winer\":1"));
    EXPECT_EQ(2, pool()->getRecordNum(false));
}

// An after-battle call completes a record just when the newest file of the family reads and is
// still open (Winer 2). Otherwise it returns false, writes nothing and charges nothing. Without
// this rule a battle whose first write failed would overwrite the result of the battle before it.
TEST_F(RecordFiles, AnAfterBattleCallNeedsAnOpenRecordOfItsFamily)
{
    loadProfile("");
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    // No file at all.
    EXPECT_FALSE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    EXPECT_FALSE(pool()->saveRecordAfterBattle_ActIns(1, 250, 0, awards));
    // The newest file is a finished record of another battle (its before-battle write failed):
    // its outcome and awards are kept.
    writeInstanceRecord("1_0003", 1, "10105");
    // The whole text is kept for comparison, so a change to any member would be noticed, not just
    // one to the outcome.
    const std::string finished = fileText("1_0003");
    EXPECT_FALSE(pool()->saveRecordAfterBattle_Instance(0, 0, 0, 4, awards));
    EXPECT_EQ(finished, fileText("1_0003"));
    writeActRecord("3_0002", 0);
    const std::string finishedAct = fileText("3_0002");
    EXPECT_FALSE(pool()->saveRecordAfterBattle_ActIns(1, 80, 0, awards));
    EXPECT_EQ(finishedAct, fileText("3_0002"));
    // A newest file that does not read.
    writeFile("1_0004", "{\"info\":");
    // The broken 1_0004 has the highest number, so it is the one looked at; the call does not fall
    // back to an older file.
    EXPECT_FALSE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    // The failed instance calls each asked for 4 stamina, so a single wrong charge would show as
    // 38. Memory and file are checked separately because either could change without the other.
    EXPECT_EQ(42, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    EXPECT_EQ("42", savedProfileMember("PhysicalPower"));
}

// Follows the stamina through a chain of charges, reading the saved file after each: 42 - 6 = 36
// at the start of a battle, - 4 = 32 at its end, - 10 = 22 for a sweep.
TEST_F(RecordFiles, StaminaIsChargedThroughThePlayerRecordAndSaved)
{
    loadProfile("\"PhysicalPower\":42");
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 6));
    EXPECT_EQ("36", savedProfileMember("PhysicalPower"));
    ASSERT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    EXPECT_EQ("32", savedProfileMember("PhysicalPower"));
    ASSERT_TRUE(pool()->saveRecordAfterStageMopup("10101", (int)kMay1Noon, 10, 1, 1, awards));
    EXPECT_EQ("22", savedProfileMember("PhysicalPower"));
    // An activity charges nothing at its start; a won round costs its stamina once its record is
    // kept, a lost one (never sent to the server) nothing.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon));
    EXPECT_EQ("22", savedProfileMember("PhysicalPower"));
    // The third argument is the stamina cost here, not stars as in the instance call: 22 - 10 =
    // 12.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_ActIns(1, 40, 10, awards));
    EXPECT_EQ("12", savedProfileMember("PhysicalPower"));
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon));
    // The same cost of 10 is passed for the lost round, so staying at 12 shows that the outcome
    // stops the charge.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_ActIns(0, 0, 10, awards));
    EXPECT_EQ(12, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    EXPECT_EQ("12", savedProfileMember("PhysicalPower"));
}

// Stamina spent from full starts the recovery clock (the server's rule): the points come back an
// interval after the spending, not at once from a clock that stood still while it was full.
TEST_F(RecordFiles, StaminaSpentFromFullStartsTheRecoveryClock)
{
    // 72 counts as full here, and the stored time is a month old. Had it been kept, the time since
    // then would count as recovery and give the spent points straight back.
    loadProfile("\"PhysicalPower\":72,\"PhyReRemainingTime\":\"2024-04-01 00:00:00\"");
    setClock(kMay1Noon);
    const time_t now = (time_t)kMay1Noon;
    char szNow[32];
    // The expected text is built with localtime, in the format the profile stores, so the check
    // does not depend on the machine's time zone.
    strftime(szNow, sizeof(szNow), "%Y-%m-%d %H:%M:%S", localtime(&now));
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 6));
    EXPECT_EQ("66", savedProfileMember("PhysicalPower"));
    EXPECT_EQ(szNow, savedProfileMember("PhyReRemainingTime"));
    // Below full the clock goes on as it was.
    setClock(kMay1Noon + 100);
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    // The clock has moved on by 100 seconds, so a second restart would write a different time.
    // Going from 66 to 62 starts below full and must leave the stored time alone.
    ASSERT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 4, awards));
    EXPECT_EQ("62", savedProfileMember("PhysicalPower"));
    EXPECT_EQ(szNow, savedProfileMember("PhyReRemainingTime"));
    EXPECT_EQ(szNow, CUserInfo::shared()->m_pUserInfo->m_strPhyReRemainingTime);
}

// A charge whose player file cannot be written is not made: memory keeps what the file keeps,
// and the caller hears of it (the result windows show the common failure text).
TEST_F(RecordFiles, AChargeThatCannotBeSavedLeavesTheStaminaAsItWas)
{
    loadProfile("\"PhysicalPower\":72");
    setClock(kMay1Noon);
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon));
    std::vector<SC_InstanceSync_AwardData> awards;
    // The failure is set after the record has been written, so it hits the save of the player file
    // alone.
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Write);
    EXPECT_FALSE(CTarnelsDelegate::spendPhysicalPower(10));
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_EQ(72, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    // The profile is full, so a charge would also have restarted the recovery clock. The loaded
    // time of 09:30:00 must therefore be back in memory together with the 72 points.
    EXPECT_EQ("2024-05-01 09:30:00", CUserInfo::shared()->m_pUserInfo->m_strPhyReRemainingTime);
    EXPECT_EQ("72", savedProfileMember("PhysicalPower"));
    EXPECT_EQ("2024-05-01 09:30:00", savedProfileMember("PhyReRemainingTime"));
}

// Hero flag 1 counts a use of a friend's hero, flag 2 stamps the time of a friends' team, and flag
// 0 does neither. The count goes on within a game day and starts again at 1 when the last use lies
// in an earlier one. From 3 uses, the result is therefore 4 or 1.
TEST_F(RecordFiles, AFriendsHeroCountsPerGameDayAndATeamIsStamped)
{
    // UTC: the game day runs from 05:00:00 to 04:59:59 the next morning.
    const long kMay2_0450 = 1714625400, kMay2_0510 = 1714626600;
    struct Case
    {
        std::string lastUsed;
        long now;
        int expectedUsage;
    };
    // Calendar dates alone would give wrong answers: 05:30 on May 1 and 04:50 on May 2 share a
    // game day, while 04:30 on May 1 belongs to the day before. An empty last use counts as no use
    // today.
    const Case cases[] = {
        {"2024-05-02 04:30:00", kMay2_0450, 4},  // same game day
        {"2024-05-02 04:30:00", kMay2_0510, 1},  // a new game day began at 05:00
        {"2024-05-01 05:30:00", kMay2_0450, 4},
        {"2024-05-01 04:30:00", kMay2_0450, 1},  // the game day before
        {"", kMay2_0450, 1},
    };
    for (const Case& c : cases) {
        setClock(c.now);
        // The profile is loaded anew for each case, so the count starts from 3 every time instead
        // of carrying over the previous result.
        loadProfile("\"FriendsHeroUsage\":3,\"FriendsHeroLastUsed\":\"" + c.lastUsed + "\"");
        ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 1, (int)c.now, 0));
        EXPECT_EQ(std::to_string(c.expectedUsage), savedProfileMember("FriendsHeroUsage")) << c.lastUsed;
        EXPECT_EQ(c.now == kMay2_0450 ? "2024-05-02 04:50:00" : "2024-05-02 05:10:00",
                  savedProfileMember("FriendsHeroLastUsed"))
            << c.lastUsed;
        // An empty string means the member is there and untouched; a missing one would read
        // "<absent>".
        EXPECT_EQ("", savedProfileMember("FriendsTeamLastUsed"));
    }
    setClock(kMay2_0510);
    loadProfile("\"FriendsHeroUsage\":3,\"FriendsHeroLastUsed\":\"2024-05-02 04:30:00\"");
    // With flag 2 the hero count stays at 3 even though a new game day has begun since the last
    // use: the reset belongs to using a hero, not to the change of day.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 2, (int)kMay2_0510));
    EXPECT_EQ("2024-05-02 05:10:00", savedProfileMember("FriendsTeamLastUsed"));
    EXPECT_EQ("3", savedProfileMember("FriendsHeroUsage"));
    // Hero flag 0 touches neither.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay2_0510));
    EXPECT_EQ("2024-05-02 04:30:00", savedProfileMember("FriendsHeroLastUsed"));
}

// While a guide runs, a before-battle call deletes the existing records of its own family, whether
// finished or open, and then writes the new one. The other family is left alone.
TEST_F(RecordFiles, AGuideClearsItsFamilyBeforeWritingAndLogsEachFile)
{
    writeInstanceRecord("1_0001", 1);
    writeInstanceRecord("1_0002", 2);
    writeActRecord("3_0004", 1);
    // The guide is entered after the records are planted, so that there is something to clear once
    // it runs.
    ASSERT_TRUE(wndtest::enterLoginGuide());
    std::vector<SC_InstanceSync_AwardData> awards;
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 0));
    // The cleared numbers are not used again: the server may have heard of them.
    EXPECT_EQ((std::vector<std::string>{"1_0003", "3_0004"}), files());
    EXPECT_TRUE(logged("guide running, record 1_0001 deleted"));
    EXPECT_TRUE(logged("guide running, record 1_0002 deleted"));
    // A mop-up never clears anything.
    ASSERT_TRUE(pool()->saveRecordAfterStageMopup("10101", (int)kMay1Noon, 0, 1, 1, awards));
    EXPECT_EQ((std::vector<std::string>{"1_0003", "1_0004", "3_0004"}), files());
    // Now the activity family is cleared: 3_0004 goes and 3_0005 follows it, while both instance
    // files stay.
    ASSERT_TRUE(pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon));
    EXPECT_EQ((std::vector<std::string>{"1_0003", "1_0004", "3_0005"}), files());
    // Ends the guide state that the before-battle calls above depended on.
    CGuideHelper::shared()->exitGuide();
}

// Failing at the rename step is the telling case: the new text has been prepared, but it has not
// replaced the old file, so the record must still read exactly as before.
TEST_F(RecordFiles, AFailedWriteKeepsThePreviousFile)
{
    writeInstanceRecord("1_0001", 2);
    const std::string before = fileText("1_0001");
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Rename);
    EXPECT_FALSE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 0, awards));
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_EQ(before, fileText("1_0001"));
    // The killed save's temporary file, if any, is no record.
    EXPECT_EQ(1, pool()->getRecordNum(false));
    // The failed call left the record open, so the same call can be repeated and succeeds once the
    // failure is switched off.
    EXPECT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 0, awards));
}

// A sweep whose record cannot be written charges no stamina: the server would never hear of it.
TEST_F(RecordFiles, AFailedSweepRecordChargesNothing)
{
    loadProfile("\"PhysicalPower\":42");
    std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Rename);
    // The record is written before the stamina is charged. In the other order this failure would
    // leave the player at 32 with no record to show for it.
    EXPECT_FALSE(pool()->saveRecordAfterStageMopup("10101", (int)kMay1Noon, 10, 1, 3, awards));
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_EQ(0, pool()->getRecordNum(false));
    EXPECT_EQ(42, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    EXPECT_EQ("42", savedProfileMember("PhysicalPower"));
    // The repeated call proves that the failed one left nothing behind that blocks it: one record,
    // and 42 - 10 = 32 stamina.
    ASSERT_TRUE(pool()->saveRecordAfterStageMopup("10101", (int)kMay1Noon, 10, 1, 3, awards));
    EXPECT_EQ(1, pool()->getRecordNum(false));
    EXPECT_EQ("32", savedProfileMember("PhysicalPower"));
}

// The planted activity files cover a won, a lost and an open record, one whose "info" is an array,
// and one written past the data-file layer. The lost instance record checks that the clean-up
// stays within its own family.
TEST_F(RecordFiles, TheActivityCleanUpKeepsOnlyReadableWonRecords)
{
    writeActRecord("3_0001", 1);
    writeActRecord("3_0002", 0);
    writeActRecord("3_0003", 2);
    writeFile("3_0004", "{\"info\":[]}");
    dropRawFile("3_0005");
    writeInstanceRecord("1_0001", 0);
    // The last listed file was not won. Files that do not read are kept aside, not deleted.
    EXPECT_FALSE(pool()->clearInsActFile());
    const std::vector<std::string> aside = {"3_0004.unreadable", "3_0005.unreadable"};
    // The lost 3_0002 and the open 3_0003 are gone; the two unreadable ones remain under a new
    // name.
    EXPECT_EQ((std::vector<std::string>{"1_0001", "3_0001", aside[0], aside[1]}), files());
    writeActRecord("3_0006", 1);
    // With the won 3_0006 listed last the result is true. The files set aside keep their names, so
    // a second pass does not rename them again.
    EXPECT_TRUE(pool()->clearInsActFile());
    EXPECT_EQ((std::vector<std::string>{"1_0001", "3_0001", aside[0], aside[1], "3_0006"}), files());
}
