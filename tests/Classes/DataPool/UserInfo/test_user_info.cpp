// The player record: its file, its parsers, its once-only identity and its setters.

#include <climits>
#include <functional>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "UserInfoTestSupport.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// The profile's keys and kinds in the order the server and the file use.
struct Key {
    const char* name;
    // True when the file holds the member as a JSON integer, false when it holds text. The times
    // are text too, so an unset time is "" where an unset number is -1.
    bool isInt;
};
// Written out by hand rather than generated from the schema macro, so that a field added, moved or
// retyped in the schema shows up as a mismatch. Rows are compared by position: a new field needs
// its row at the same place here, a member in profileJson, and, if it is a number, a row in the
// range table further down.
const Key kKeys[] = {
    {"UserName", false},          {"UserAccount", false},        {"UserPhoto", false},
    {"UserID", true},             {"Level", true},               {"VIPLevel", true},
    {"CurrentLevelExp", true},    {"UpgradeNeedExp", true},      {"AntsCurrency", true},
    {"GameCurrency", true},       {"SkillResetTimes", true},     {"MaxSkillResetTimes", true},
    {"PhysicalPower", true},      {"TotalPhysicalPower", true},  {"PhyReEveryNeedTime", true},
    {"PhyReRemainingTime", false}, {"FriendsTeamLastUsed", false}, {"FriendsHeroUsage", true},
    {"FriendsHeroLastUsed", false}, {"LastViewEmailTime", false}, {"AILevel", true},
    {"MoveDuration", true},       {"LastSyncTime", false},       {"GeneralTNWorldMapID", true},
    {"EssenceTNWorldMapID", true}, {"StaminaPickupTime", false}, {"CumulateRMB", true},
    {"LastLoginTime", false},     {"CreateTime", false},
};
const int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Every field of the record in order, as (key, text of its value), through the schema macro.
std::vector<std::pair<std::string, std::string>> fieldsOf(const SC_UserInfo& r)
{
    // Numbers are turned into their decimal text so that both kinds fit one list. Two records can
    // then be compared with a single ==, and a mismatch prints the key beside the value.
    std::vector<std::pair<std::string, std::string>> out;
#define TEXT_OUT(key, field) out.emplace_back(key, r.field);
#define INT_OUT(key, field) out.emplace_back(key, std::to_string(r.field));
    SC_USERINFO_FIELDS(TEXT_OUT, INT_OUT)
#undef TEXT_OUT
#undef INT_OUT
    return out;
}

// A record whose every field differs from every other and from the defaults, each number one
// its field can hold, the greatest of them at their tops.
SC_UserInfo distinctive()
{
    SC_UserInfo r;
    // One counter runs through both kinds of field, so no two fields share a number: UserName ends
    // in 1, UserAccount in 2, and Level, the fifth field, gets 5 * 100003 = 500015. A loader that
    // swapped two fields would be caught.
    int n = 0;
// The quote, backslash, accented letter, ampersand and equals sign are there to show that text
// survives JSON escaping and the data-file layer unchanged.
#define TEXT_SET(key, field) r.field = std::string(key) + " \"q\" \\ é &= " + std::to_string(++n);
#define INT_SET(key, field) r.field = ++n * 100003;
    SC_USERINFO_FIELDS(TEXT_SET, INT_SET)
#undef TEXT_SET
#undef INT_SET
    r.m_nCumulateRMB = ns_UserInfo::c_nMaxCount;
    // The user id is the one number allowed past c_nMaxCount, so its top is INT_MAX. Level's
    // 500015 passes on load because no table tops are installed in the test that uses this record.
    r.m_nUserID = INT_MAX;
    return r;
}

// A whole profile reply's "info" text: every member valid, then the overrides (JSON members
// without braces) in place of theirs; a member named with the value "<drop>" is left out.
std::string profileJson(const std::string& strOverrides = "")
{
    // The baseline many tests lean on: after a plain profile they expect Level 9, GameCurrency 300
    // and UserName "Ann". Changing a value here means changing those expectations as well.
    rapidjson::Document profile;
    profile.Parse(R"({"UserName":"Ann","UserAccount":"ann","UserPhoto":"1","UserID":7,"Level":9,"VIPLevel":4,)"
                  R"("CurrentLevelExp":10,"UpgradeNeedExp":100,"AntsCurrency":20,"GameCurrency":300,"SkillResetTimes":0,)"
                  R"("MaxSkillResetTimes":3,"PhysicalPower":40,"TotalPhysicalPower":60,"PhyReEveryNeedTime":300,)"
                  R"("PhyReRemainingTime":"","FriendsTeamLastUsed":"","FriendsHeroUsage":0,"FriendsHeroLastUsed":"",)"
                  R"("LastViewEmailTime":"","AILevel":1,"MoveDuration":4,"LastSyncTime":"","GeneralTNWorldMapID":1,)"
                  R"("EssenceTNWorldMapID":1,"StaminaPickupTime":"","CumulateRMB":0,"LastLoginTime":"","CreateTime":""})");
    rapidjson::Document changes;
    changes.Parse(("{" + strOverrides + "}").c_str());
    // Reports a mistyped override with its text, which would otherwise look like a failure of the
    // parser under test.
    EXPECT_TRUE(changes.IsObject()) << strOverrides;
    for (auto& m : changes.GetObject()) {
        // RapidJSON's AddMember does not look for an existing name, so the old member has to go
        // first or the object would hold the key twice. RemoveMember may move the last member into
        // the gap, so the result is not in profile order.
        profile.RemoveMember(m.name);
        // Tested after the removal, so the member is already gone and skipping the add leaves it
        // out. A JSON null is a different case: it is added, and the member is present with a null
        // value.
        if (m.value.IsString() && std::string(m.value.GetString()) == "<drop>") continue;
        // Name and value are deep-copied with the profile's own allocator, because those in
        // changes belong to that document's allocator.
        profile.AddMember(rapidjson::Value(m.name, profile.GetAllocator()), rapidjson::Value(m.value, profile.GetAllocator()),
                          profile.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    profile.Accept(writer);
    return buffer.GetString();
}

// Puts the profile under a root "info", the shape parseJsonData_UserInfo and
// handleResponse_UserInfo read. profileJson alone serves a test that nests the profile deeper.
std::string profileText(const std::string& strOverrides = "")
{
    return "{\"info\":" + profileJson(strOverrides) + "}";
}

// Searches all the lines captured so far, so a message left by an earlier step also counts. A test
// that must tie a message to one call clears the capture just before that call.
bool logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST_F(UserInfoTest, KeyTableIsTheProfileOrder)
{
    // Must stop the test on a mismatch, since the loop below indexes the schema's name array and
    // the field list with this table's count.
    ASSERT_EQ(kKeyCount, ns_UserInfo::c_nFieldCount);
    SC_UserInfo blank;
    std::vector<std::pair<std::string, std::string>> fields = fieldsOf(blank);
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_STREQ(ns_UserInfo::ArrField_UserInfo[i], kKeys[i].name);
        EXPECT_EQ(fields[i].first, kKeys[i].name);
        // A blank record has -1 in its numbers and "" in its texts. The -1 lets an unset number be
        // told from a real 0.
        EXPECT_EQ(fields[i].second, kKeys[i].isInt ? "-1" : "") << kKeys[i].name;
    }
}

TEST_F(UserInfoTest, SaveLoadRoundTripAndFileLayout)
{
    SC_UserInfo original = distinctive();
    info()->m_pUserInfo.reset(new SC_UserInfo(original));
    ASSERT_TRUE(info()->saveData_UserInfo());

    std::string text = plainFile();
    rapidjson::Document d;
    d.Parse(text.c_str());
    ASSERT_TRUE(d.IsObject()) << text;
    ASSERT_EQ(d.MemberCount(), 1u);
    ASSERT_TRUE(d.HasMember("info") && d["info"].IsObject());
    const rapidjson::Value& infoObject = d["info"];
    ASSERT_EQ((int)infoObject.MemberCount(), kKeyCount);
    int i = 0;
    // RapidJSON iterates members in the order they stand in the text, so comparing by position
    // checks the order in the file as well as the names.
    for (rapidjson::Value::ConstMemberIterator it = infoObject.MemberBegin(); it != infoObject.MemberEnd(); ++it, ++i) {
        EXPECT_STREQ(it->name.GetString(), kKeys[i].name);
        EXPECT_EQ(it->value.IsInt(), kKeys[i].isInt) << kKeys[i].name;
        EXPECT_EQ(it->value.IsString(), !kKeys[i].isInt) << kKeys[i].name;
    }
    // The 30 characters are the 9 of {"info":{ plus the 11 of "UserName": plus the 10 that open
    // the value, the quote, UserName and a space. The match also fixes the compact form, with no
    // white space between tokens.
    EXPECT_EQ(text.compare(0, 30, "{\"info\":{\"UserName\":\"UserName "), 0) << text;

    // Drops the record in memory, so that what is compared below can only have come from the file.
    CUserInfo::purgeShared();
    EXPECT_FALSE(info()->m_pUserInfo);
    ASSERT_TRUE(info()->loadData_UserInfo());
    ASSERT_TRUE(info()->m_pUserInfo);
    EXPECT_EQ(fieldsOf(*info()->m_pUserInfo), fieldsOf(original));
}

// Saving does not apply the range check that loading does: a blank record is written with its -1
// values, though a reply or file holding such numbers is refused.
TEST_F(UserInfoTest, RecordNeverFilledSavesMinusOneInEveryInteger)
{
    info()->m_pUserInfo.reset(new SC_UserInfo());
    ASSERT_TRUE(info()->saveData_UserInfo());
    KVJsonEngine* e = KVJsonEngine::create(plainFile().c_str());
    ASSERT_TRUE(e);
    const rapidjson::Value& infoObject = KVJsonEngine::getSubDictionary_json(e->getRootJson(), "info");
    for (const Key& k : kKeys) {
        if (k.isInt)
            EXPECT_EQ(KVJsonEngine::getIntValue_json(infoObject, k.name, 0), -1) << k.name;
        else
            EXPECT_EQ(KVJsonEngine::getCharValue_json(infoObject, k.name, "absent"), std::string()) << k.name;
    }
}

TEST_F(UserInfoTest, EdgeCases)
{
    // The blocks below share this one record and run in order. The second expects the Level 10
    // left by the first, and the setUserName block expects the "Ann" from here.
    ASSERT_TRUE(info()->parseJsonData_UserInfo(profileText().c_str()));

    {
        SCOPED_TRACE("a UserInfo object without VIPLevel leaves 0 in it, not the previous value");
        const std::string text = "{\"code\":1,\"info\":{\"UserInfo\":" + profileJson(R"("VIPLevel":"<drop>","Level":10)") + "}}";
        KVJsonEngine* reply = KVJsonEngine::create(text.c_str());
        ASSERT_TRUE(reply);
        const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(
            KVJsonEngine::getSubDictionary_json(reply->getRootJson(), "info"), "UserInfo");
        // Takes a value already found inside a parsed reply, here two levels down, where
        // parseJsonData_UserInfo takes the text. The dropped VIPLevel replaces the earlier 4 with
        // 0 and the profile is still accepted, whereas a missing Level refuses it whole.
        EXPECT_TRUE(info()->parseJsonValue_UserInfo(reply, user));
        EXPECT_EQ(info()->m_pUserInfo->m_nVIPLevel, 0);
        EXPECT_EQ(info()->m_pUserInfo->m_nLevel, 10);
    }
    {
        SCOPED_TRACE("an empty text returns false and keeps the record");
        EXPECT_FALSE(info()->parseJsonData_UserInfo(""));
        EXPECT_FALSE(info()->parseJsonData_UserInfo(NULL));
        ASSERT_TRUE(info()->m_pUserInfo);
        EXPECT_EQ(info()->m_pUserInfo->m_nLevel, 10);
    }
    {
        SCOPED_TRACE("account source");
        // 3 lies outside the accepted sources. The refusal leaves the field at eAccSource_None,
        // which shows the value is checked before it is stored.
        EXPECT_FALSE(info()->setAccSource((E_AccSource)3));
        EXPECT_EQ(info()->m_eAccSource, eAccSource_None);
        EXPECT_TRUE(info()->setAccSource(eAccSource_Existing));
        EXPECT_EQ(info()->m_eAccSource, eAccSource_Existing);
    }
    {
        SCOPED_TRACE("platform identity is set once");
        EXPECT_FALSE(info()->setPlatformInfo("105", "", "S1"));
        EXPECT_TRUE(info()->setPlatformInfo("105", "P9", "S1"));
        // Repeating the same three values succeeds, so a repeated login step does no harm. A
        // change to one of them, such as session S2 below, is refused and S1 stays.
        EXPECT_TRUE(info()->setPlatformInfo("105", "P9", "S1"));
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(info()->setPlatformInfo("105", "P9", "S2"));
        // The same line is logged for a conflicting identity as for an empty one: here none of the
        // three is empty.
        EXPECT_TRUE(logged("ERROR : Channel or PlatformUserId or Session is empty !!!"));
        EXPECT_EQ(info()->m_strSession, "S1");
    }
    {
        SCOPED_TRACE("setUserName refuses empty without saving; setFriendsTeamLastUsed stores it");
        // With the file gone, its presence afterwards tells whether a setter saved. The refused
        // name must leave none, and the accepted empty team must create it again.
        removeFile();
        EXPECT_FALSE(info()->setUserName(""));
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Ann");
        EXPECT_FALSE(fileExists());
        info()->m_pUserInfo->m_strFriendsTeamLastUsed = "team";
        EXPECT_TRUE(info()->setFriendsTeamLastUsed(""));
        EXPECT_EQ(info()->m_pUserInfo->m_strFriendsTeamLastUsed, "");
        EXPECT_NE(plainFile().find("\"FriendsTeamLastUsed\":\"\""), std::string::npos);
    }
    {
        SCOPED_TRACE("an integer member sent as the text \"12\" is stored as 12, a text member sent as a number as "
                     "its decimal text; a text member absent is stored empty");
        // Shows how far the parser bends: "12" becomes 12, 5 becomes "5", 7.9 becomes 7, and a
        // text that is null or absent becomes "". A null in a required number such as GameCurrency
        // is not bent but refuses the profile.
        ASSERT_TRUE(info()->parseJsonData_UserInfo(
            profileText(R"("Level":"12","CreateTime":"<drop>","LastLoginTime":null,"GameCurrency":7.9,"UserName":5)")
                .c_str()));
        EXPECT_EQ(info()->m_pUserInfo->m_nLevel, 12);
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "5");
        EXPECT_EQ(info()->m_pUserInfo->m_strCreateTime, "");
        EXPECT_EQ(info()->m_pUserInfo->m_strLastLoginTime, "");
        EXPECT_EQ(info()->m_pUserInfo->m_nGameCurrency, 7) << "a fraction is dropped, as the lenient getter does";
    }
}

TEST_F(UserInfoTest, AccountIsSetOnceUntilPurged)
{
    EXPECT_FALSE(info()->setAccountInfo("7", ""));
    EXPECT_TRUE(info()->setAccountInfo("7", "K3Y"));
    // The same pair again is accepted, while another user id is refused until purgeShared() drops
    // the object. Switching accounts therefore has to purge first, or the old identity stays.
    EXPECT_TRUE(info()->setAccountInfo("7", "K3Y"));
    EXPECT_FALSE(info()->setAccountInfo("8", "K3Y"));
    EXPECT_TRUE(logged("ERROR : ServerUrl or TNUserID or UserNetKey is empty !!!"));
    EXPECT_EQ(info()->m_strTNUserID, "7");
    CUserInfo::purgeShared();
    EXPECT_EQ(info()->m_strTNUserID, "");
    EXPECT_TRUE(info()->setAccountInfo("8", "K4Y"));
}

// Replies whose "info" is not an object must not take the profile away from its readers.
TEST_F(UserInfoTest, MalformedInfoKeepsTheRecord)
{
    const char* bad[] = {"{\"info\":[1,2]}", "{\"info\":\"x\"}", "{\"info\":null}", "{\"code\":1}", "not json", "[]"};
    // The first pass runs with no record and checks that a bad reply does not create one. The
    // second, after a good profile, checks that the same replies do not remove or alter it.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(info()->parseJsonData_UserInfo(text));
        EXPECT_FALSE(info()->m_pUserInfo);
    }
    // A setter needs a record to change. Without one it returns false and writes no file, so a
    // half-filled profile cannot reach the disk this way.
    EXPECT_FALSE(info()->setLevel(5));
    EXPECT_FALSE(fileExists());

    ASSERT_TRUE(info()->parseJsonData_UserInfo(profileText().c_str()));
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(info()->parseJsonData_UserInfo(text));
        ASSERT_TRUE(info()->m_pUserInfo);
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Ann");
        EXPECT_TRUE(logged("CUserInfo::parseJsonData_UserInfo"));
    }
    // The record kept through the bad replies is still usable: it can be changed and saved as
    // before.
    EXPECT_TRUE(info()->setLevel(5));
    EXPECT_NE(plainFile().find("\"Level\":5"), std::string::npos);
}

TEST_F(UserInfoTest, SettersStoreAndSave)
{
    typedef std::function<bool(CUserInfo*)> Set;
    struct Case {
        const char* key;
        Set set;
        // Text values carry their quotes and numbers stand bare, so the search below also checks
        // the JSON kind: "Level":31 would not match a 31 written as text.
        const char* stored;  // as it appears in the file
    } cases[] = {
        {"UserName", [](CUserInfo* u) { return u->setUserName("Bo"); }, "\"Bo\""},
        {"UserPhoto", [](CUserInfo* u) { return u->setUserPhoto("4"); }, "\"4\""},
        {"Level", [](CUserInfo* u) { return u->setLevel(31); }, "31"},
        {"CurrentLevelExp", [](CUserInfo* u) { return u->setCurrentLevelExp(32); }, "32"},
        {"UpgradeNeedExp", [](CUserInfo* u) { return u->setUpgradeNeedExp(33); }, "33"},
        {"AntsCurrency", [](CUserInfo* u) { return u->setAntsCurrency(34); }, "34"},
        {"GameCurrency", [](CUserInfo* u) { return u->setGameCurrency(35); }, "35"},
        {"PhysicalPower", [](CUserInfo* u) { return u->setPhysicalPower(36); }, "36"},
        {"TotalPhysicalPower", [](CUserInfo* u) { return u->setTotalPhysicalPower(37); }, "37"},
        {"PhyReRemainingTime", [](CUserInfo* u) { return u->setPhyReRemainingTime(""); }, "\"\""},
        {"FriendsTeamLastUsed", [](CUserInfo* u) { return u->setFriendsTeamLastUsed("t"); }, "\"t\""},
        {"FriendsHeroUsage", [](CUserInfo* u) { return u->setFriendsHeroUsage(38); }, "38"},
        {"FriendsHeroLastUsed", [](CUserInfo* u) { return u->setFriendsHeroLastUsed(""); }, "\"\""},
        {"AILevel", [](CUserInfo* u) { return u->setAILevel(39); }, "39"},
        {"MoveDuration", [](CUserInfo* u) { return u->setMoveDuration(40); }, "40"},
        {"LastSyncTime", [](CUserInfo* u) { return u->setLastSyncTime("2024-05-01 10:00:00"); },
         "\"2024-05-01 10:00:00\""},
        {"GeneralTNWorldMapID", [](CUserInfo* u) { return u->setGeneralTNWorldMapID(41); }, "41"},
        {"EssenceTNWorldMapID", [](CUserInfo* u) { return u->setEssenceTNWorldMapID(42); }, "42"},
        {"StaminaPickupTime", [](CUserInfo* u) { return u->setStaminaPickupTime(""); }, "\"\""},
        {"LastLoginTime", [](CUserInfo* u) { return u->setLastLoginTime("2024-05-02 08:00:00"); },
         "\"2024-05-02 08:00:00\""},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.set(info())) << c.key << " without a record";
    EXPECT_FALSE(fileExists());

    // Gives the three texts that the table sets to "" something to lose. With the baseline's empty
    // values, a setter that did nothing to the record could go unnoticed.
    ASSERT_TRUE(info()->parseJsonData_UserInfo(
        profileText(R"("PhyReRemainingTime":"a","FriendsHeroLastUsed":"b","StaminaPickupTime":"c")").c_str()));
    for (const Case& c : cases) {
        // Removed before each setter so that the text found afterwards was written by that
        // setter's own save, not by an earlier one.
        removeFile();
        EXPECT_TRUE(c.set(info())) << c.key;
        EXPECT_NE(plainFile().find(std::string("\"") + c.key + "\":" + c.stored), std::string::npos) << c.key;
    }

    // The four that refuse an empty text keep their value and write nothing.
    std::vector<std::function<bool(CUserInfo*)>> refusing = {
        [](CUserInfo* u) { return u->setUserName(""); }, [](CUserInfo* u) { return u->setUserPhoto(""); },
        [](CUserInfo* u) { return u->setLastSyncTime(""); }, [](CUserInfo* u) { return u->setLastLoginTime(""); }};
    removeFile();
    // The values checked below, "Bo" and the login time, are the ones the table loop stored, so a
    // refusal must leave the last accepted value and not go back to the profile's.
    for (const auto& set : refusing) EXPECT_FALSE(set(info()));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Bo");
    EXPECT_EQ(info()->m_pUserInfo->m_strLastLoginTime, "2024-05-02 08:00:00");
}

TEST_F(UserInfoTest, LoadFailsOnMissingOrDamagedFile)
{
    EXPECT_FALSE(info()->loadData_UserInfo());
    EXPECT_FALSE(info()->m_pUserInfo);

    ASSERT_TRUE(info()->parseJsonData_UserInfo(profileText().c_str()));
    ASSERT_TRUE(info()->saveData_UserInfo());
    std::string path = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo) + "TBL_UserInfo";
    // TempDir::write takes a path relative to its root, so the root's length is cut from the front
    // of the full path. The bytes go in directly, without passing through the data-file layer.
    ASSERT_TRUE(dir.write(path.substr(dir.path().size()), "damaged bytes"));
    EXPECT_FALSE(info()->loadData_UserInfo());
    // A failed load leaves a record already in memory as it was. With none in memory, as at the
    // start of this test, there is still none afterwards.
    EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Ann");
}

TEST_F(UserInfoTest, ABatchSavesOnceAtItsOutermostEnd)
{
    ASSERT_TRUE(info()->parseJsonData_UserInfo(profileText(R"("Level":3,"GameCurrency":10)").c_str()));
    ASSERT_TRUE(info()->saveData_UserInfo());
    const std::string before = plainFile();
    {
        CUserInfoBatch outer;
        EXPECT_TRUE(info()->setLevel(4));
        {
            CUserInfoBatch inner;
            EXPECT_TRUE(info()->setGameCurrency(11));
        }
        // Nothing is written while a scope is open, not even by the inner one's end.
        EXPECT_EQ(before, plainFile());
        EXPECT_TRUE(info()->isInBatch());
        // commit() writes and closes the batch at once, without waiting for the end of the scope,
        // so isInBatch() is false on the next line.
        EXPECT_TRUE(outer.commit());
        EXPECT_FALSE(info()->isInBatch());
    }
    const std::string batched = plainFile();
    EXPECT_NE(batched.find("\"Level\":4"), std::string::npos);
    EXPECT_NE(batched.find("\"GameCurrency\":11"), std::string::npos);

    // A refused setter changes nothing, and a scope with no change writes nothing.
    removeFile();
    {
        CUserInfoBatch batch;
        // The batch ends here by leaving its scope, with no commit(). As the only setter was
        // refused there is nothing to save, and the removed file does not come back.
        EXPECT_FALSE(info()->setLastSyncTime(""));
    }
    EXPECT_FALSE(fileExists());

    // A save that fails at the end reports it and leaves the previous file whole.
    ASSERT_TRUE(info()->saveData_UserInfo());
    const std::string kept = plainFile();
    {
        CUserInfoBatch batch;
        info()->setGameCurrency(12);
        // The failure stays on until Stage_None is set, so it has to be switched off again or
        // later saves would fail too.
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Flush);
        EXPECT_FALSE(batch.commit());
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    }
    EXPECT_EQ(kept, plainFile());
    EXPECT_TRUE(logged("CUserInfo::endBatch() the player record could not be saved"));
    // Memory keeps what the file keeps.
    EXPECT_EQ(11, info()->m_pUserInfo->m_nGameCurrency);
}

// A profile reply that would lose or corrupt what the player holds changes nothing: neither
// memory nor the file, one line naming the member; the login then asks again (see the loader's
// tests).
TEST_F(UserInfoTest, ADamagedProfileIsRefusedWholeAndTheRecordKept)
{
    ASSERT_TRUE(info()->handleResponse_UserInfo(profileText().c_str()));
    const std::string kept = plainFile();
    const struct
    {
        // Only the named members differ from a valid profile, so each refusal can have one cause.
        // 2147483648 is one more than an int holds and must be reported as out of range, not
        // wrapped to a negative number. "-5" shows that a number sent as text is range-checked
        // too.
        const char* overrides;  // null: an empty "info"
        const char* logged;
    } cases[] = {
        {nullptr, "the profile is empty"},
        {R"("Level":"<drop>")", "\"Level\" is missing"},
        {R"("GameCurrency":null)", "\"GameCurrency\" is missing"},
        {R"("AntsCurrency":"<drop>")", "\"AntsCurrency\" is missing"},
        {R"("Level":"twelve")", "\"Level\" is not a whole number"},
        {R"("PhysicalPower":[40])", "\"PhysicalPower\" is not a whole number"},
        {R"("UserName":{"first":"Ann"})", "\"UserName\" is not a text"},
        {R"("Level":0)", "\"Level\" is out of range"},
        {R"("GameCurrency":-1)", "\"GameCurrency\" is out of range"},
        {R"("GameCurrency":2147483648)", "\"GameCurrency\" is out of range"},
        {R"("CurrentLevelExp":"-5")", "\"CurrentLevelExp\" is out of range"},
    };
    for (const auto& c : cases) {
        // A null cannot be handed to profileText, whose std::string parameter must not be built
        // from a null pointer, so the empty profile is written out here.
        const std::string text = c.overrides ? profileText(c.overrides) : R"({"code":1,"info":{}})";
        SCOPED_TRACE(text);
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(info()->handleResponse_UserInfo(text.c_str()));
        EXPECT_EQ(kept, plainFile());
        ASSERT_TRUE(info()->m_pUserInfo);
        EXPECT_EQ(9, info()->m_pUserInfo->m_nLevel);
        EXPECT_EQ(300, info()->m_pUserInfo->m_nGameCurrency);
        EXPECT_EQ("Ann", info()->m_pUserInfo->m_strUserName);
        int nLines = 0;
        // Each matching line adds 1, so the total of exactly 1 shows that the parser reports one
        // member and adds no second line for the same reply. The capture is cleared at the top of
        // the loop for this count.
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
            nLines += line.find("CUserInfo::parseJsonValue_UserInfo") != std::string::npos;
        EXPECT_EQ(1, nLines);
        EXPECT_TRUE(logged(c.logged));
    }
    // Without a profile before, a damaged one leaves none: readers never see a made-up record.
    CUserInfo::purgeShared();
    // The purge cleared the account along with the record, so it is registered again before the
    // next reply is parsed.
    EXPECT_TRUE(info()->setAccountInfo("7", "K3Y"));
    EXPECT_FALSE(info()->parseJsonData_UserInfo(profileText(R"("Level":0)").c_str()));
    EXPECT_FALSE(info()->m_pUserInfo);
}

// Every number of the profile against what its field can hold: none below 0 (a level below 1),
// none past nine digits but the user id, a level and a VIP level not past their tables' tops.
// A number out of range refuses the profile whole, from a reply and from the file alike, so a
// damaged profile is not shown again after a restart.
TEST_F(UserInfoTest, EveryNumberIsCheckedAgainstWhatItsFieldHolds)
{
    // The sample tables' tops, as the definition store hands them over, for this test only.
    struct TopsOfTheSampleTables
    {
        // The tops are installed by a constructor and taken out by the destructor, so a failed
        // ASSERT that leaves the test early still removes them. The source is shared by the whole
        // process, and a later test would otherwise have its levels capped at 40.
        TopsOfTheSampleTables()
        {
            ns_UserInfo::setTableTopsSource([] {
                ns_UserInfo::SC_TableTops tops;
                tops.nTopLevel = 40;
                tops.nTopVIPLevel = 15;
                return tops;
            });
        }
        ~TopsOfTheSampleTables() { ns_UserInfo::setTableTopsSource(nullptr); }
    } tops;
    const std::string kMax = std::to_string(ns_UserInfo::c_nMaxCount);
    const struct
    {
        const char* key;
        // The kept values are the two ends of the range, and the refused ones lie beyond them.
        // Level, for instance, keeps 1 and 40 and refuses 0 and 41. For UpgradeNeedExp, 1000000000
        // is the first number with ten digits.
        std::vector<std::string> kept, refused;
    } fields[] = {
        {"UserID", {"0", "2147483647"}, {"-1", "-2147483648"}},
        {"Level", {"1", "40"}, {"0", "41", "2147483647", "-2147483648"}},
        {"VIPLevel", {"0", "15"}, {"16", "-2147483648"}},
        {"CurrentLevelExp", {"0", kMax}, {"-1", "2147483647"}},
        {"UpgradeNeedExp", {"0", kMax}, {"-1", "1000000000"}},
        {"AntsCurrency", {"0", kMax}, {"-2147483648", "2147483647"}},
        {"GameCurrency", {"0", kMax}, {"-2147483648", "2147483647"}},
        {"SkillResetTimes", {"0", kMax}, {"-2147483648", "2147483647"}},
        {"MaxSkillResetTimes", {"0", kMax}, {"-2147483648"}},
        {"PhysicalPower", {"0", kMax}, {"-2147483648", "2147483647"}},
        {"TotalPhysicalPower", {"0", kMax}, {"-2147483648", "2147483647"}},
        {"PhyReEveryNeedTime", {"0", kMax}, {"-2147483648"}},
        {"FriendsHeroUsage", {"0", kMax}, {"-2147483648"}},
        {"AILevel", {"0", kMax}, {"-2147483648"}},
        {"MoveDuration", {"0", kMax}, {"-2147483648"}},
        {"GeneralTNWorldMapID", {"0", kMax}, {"-2147483648"}},
        {"EssenceTNWorldMapID", {"0", kMax}, {"-2147483648"}},
        {"CumulateRMB", {"0", kMax}, {"-2147483648", "2147483647"}},
    };
    int nNumbers = 0;
    for (const Key& k : kKeys) nNumbers += k.isInt;
    // Keeps the table complete: kKeys marks 18 members as integers and there are 18 rows, so a new
    // number without a row fails here.
    EXPECT_EQ(nNumbers, (int)(sizeof fields / sizeof fields[0])) << "every number field has its row";
    ASSERT_TRUE(info()->handleResponse_UserInfo(profileText().c_str()));
    for (const auto& f : fields) {
        for (const std::string& value : f.kept) {
            SCOPED_TRACE(std::string(f.key) + " " + value);
            EXPECT_TRUE(info()->handleResponse_UserInfo(profileText("\"" + std::string(f.key) + "\":" + value).c_str()));
            // Looks the field up by its key through the schema list, which avoids a separate
            // accessor for each row. The value must come back exactly, not clamped to some limit.
            for (const auto& field : fieldsOf(*info()->m_pUserInfo)) {
                if (field.first == f.key) {
                    EXPECT_EQ(value, field.second);
                }
            }
        }
        // Puts the baseline back after the accepted values, so the file compared below is known
        // and each refused value is the only thing wrong in its reply.
        ASSERT_TRUE(info()->handleResponse_UserInfo(profileText().c_str()));
        const std::string kept = plainFile();
        for (const std::string& value : f.refused) {
            SCOPED_TRACE(std::string(f.key) + " " + value);
            EXPECT_FALSE(info()->handleResponse_UserInfo(profileText("\"" + std::string(f.key) + "\":" + value).c_str()));
            EXPECT_EQ(kept, plainFile());
        }
    }

    // A file an older build wrote with such numbers is not taken up again at the next start.
    info()->m_pUserInfo->m_nLevel = INT_MAX;
    // Written straight into the record, past the checks in the parser. saveData_UserInfo() accepts
    // the values, so it is the load that has to refuse them.
    info()->m_pUserInfo->m_nGameCurrency = INT_MAX;
    ASSERT_TRUE(info()->saveData_UserInfo());
    CUserInfo::purgeShared();
    EXPECT_FALSE(info()->loadData_UserInfo());
    EXPECT_FALSE(info()->m_pUserInfo);

    // Without the tables a level is only held to a count.
    ns_UserInfo::setTableTopsSource(nullptr);
    // 41 was refused while the top was 40 and passes now. The general limit still applies, so
    // 1000000000, with its ten digits, is refused.
    EXPECT_TRUE(ns_UserInfo::isInRange("Level", 41));
    EXPECT_FALSE(ns_UserInfo::isInRange("Level", 1000000000));
}

// A save that fails leaves memory as the file has it: one setter, a whole profile reply.
TEST_F(UserInfoTest, AFailedSaveKeepsWhatTheFileKeeps)
{
    ASSERT_TRUE(info()->handleResponse_UserInfo(profileText().c_str()));
    const std::string kept = plainFile();
    const SC_UserInfo* pHeld = info()->m_pUserInfo.get();  // as windows hold it
    // One injection covers the three saves that follow: two setters and a whole reply.
    // Stage_Rename fails the commit at another step than the flush used in the batch test.
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Rename);
    EXPECT_FALSE(info()->setGameCurrency(1));
    EXPECT_FALSE(info()->setUserName("Bo"));
    EXPECT_FALSE(info()->handleResponse_UserInfo(profileText(R"("Level":20)").c_str()));
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_EQ(kept, plainFile());
    EXPECT_EQ(300, info()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ("Ann", info()->m_pUserInfo->m_strUserName);
    EXPECT_EQ(9, info()->m_pUserInfo->m_nLevel);
    // Compares addresses, not contents. After the failed reply the same object must be back in
    // place, because code holding a raw pointer to the record would be left dangling if an equal
    // copy had replaced it.
    EXPECT_EQ(pHeld, info()->m_pUserInfo.get()) << "the record readers hold is the one put back";
}
