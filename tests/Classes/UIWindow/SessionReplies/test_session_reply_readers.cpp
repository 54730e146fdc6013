// The readers of the profile and of the user records a reply carries: what each stores of its
// input's edge cases (numbers as texts, members and sections left out, values no field can hold),
// and the session's refresh from any reply kept whole or not at all when its writes fail.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "ReplySaves.h"
#include "modules/json/KVJsonEngine.h"
#include "UIWindow/TarnelsDelegate.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

typedef rapidjson::Document Doc;

std::string textOf(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The stand-in server's replies for the sample user: its profile and its full record set.
std::string profileReply(WindowDriver& d) { return d.send(CUserInfo::shared()->getPostData_UserInfo()); }
std::string fullSyncReply(WindowDriver& d) { return d.send(CUserData::shared()->getPostData()); }

// A reply as any request's may come, refreshing the profile and three sections: the profile with
// 4321 gold, one more of the first exp-card stack, storage item and symbol each.
std::string refreshReply(WindowDriver& d)
{
    Doc profile;
    profile.Parse(profileReply(d).c_str());
    Doc full;
    full.Parse(fullSyncReply(d).c_str());
    Doc reply;
    reply.Parse(R"({"code":1,"errMsg":"","info":{"UserData":{}}})");
    auto& a = reply.GetAllocator();
    rapidjson::Value userInfo(profile["info"], a);
    userInfo["GameCurrency"].SetInt(4321);
    reply["info"].AddMember("UserInfo", userInfo, a);
    for (const char* szSection : {"TNUserExpCards", "TNStorage", "TNUserSymbol"}) {
        rapidjson::Value section(full["info"][szSection], a);
        EXPECT_TRUE(section.IsArray() && !section.Empty()) << szSection;
        if (!section.IsArray() || section.Empty()) continue;
        section[0]["Amount"].SetInt(section[0]["Amount"].GetInt() + 1);
        reply["info"]["UserData"].AddMember(rapidjson::StringRef(szSection), section, a);
    }
    return textOf(reply);
}

// The reply text with fn applied to its parsed form.
std::string edited(const std::string& strReply, const std::function<void(Doc&)>& fn)
{
    Doc reply;
    reply.Parse(strReply.c_str());
    EXPECT_TRUE(reply.IsObject()) << strReply.substr(0, 200);
    if (!reply.IsObject()) return strReply;
    fn(reply);
    return textOf(reply);
}

rapidjson::Value& member(Doc& reply, std::initializer_list<const char*> path)
{
    rapidjson::Value* p = &reply;
    for (const char* szName : path) p = &(*p)[szName];
    return *p;
}

const SC_UserInfo& record() { return *CUserInfo::shared()->m_pUserInfo; }

SC_TNStorage* firstStorage()
{
    auto& map = CUserData::shared()->m_mapTNStorage;
    return map.empty() ? nullptr : map.begin()->second;
}

// The amount of the first storage record before the case's reply (the refresh sends it one more).
int s_nStorageAmountBefore = -1;
int storageAmountBefore() { return s_nStorageAmountBefore; }

// The records of one section as memoryText() lists them.
std::string sectionText(const std::string& strMemory, const char* szSection)
{
    const std::string strHead = std::string("[") + szSection + "]\n";
    const std::size_t at = strMemory.find(strHead);
    if (at == std::string::npos) return "<no section " + std::string(szSection) + ">";
    const std::size_t end = strMemory.find("\n[", at + strHead.size() - 1);
    return strMemory.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

enum class Reader
{
    Profile,      // the "getUserInfo" reply, CUserInfo::handleResponse_UserInfo
    FullSync,     // the "getUserDataInfo" reply, CUserData::parseJsonData
    Refresh,      // any reply's "UserInfo" and "UserData", CTarnelsDelegate::parseJsonData_multiDevice
    Incremental,  // the "UserData" of any reply alone, CUserData::parseJsonValue_UserData
};

}  // namespace

// Each reader stores what its input's edge cases give the player record or the records; the
// cases that would lose or corrupt what the player holds are refused whole, with memory as before
// and equal to disk.
TEST(SessionReplyReaders, EdgeCasesAreStoredOrTheReplyRefusedWhole)
{
    const std::string kMin = "-2147483648";
    struct Case
    {
        const char* szName;
        Reader eReader;
        std::function<void(Doc&)> edit;
        bool bStored;
        std::function<void()> check;
        const char* szKeptSection = nullptr;  // a section that must hold its records as before
    };
    const std::vector<Case> cases = {
        {"profile: a number sent as text", Reader::Profile,
         [](Doc& r) { member(r, {"info", "Level"}).SetString("12"); }, true,
         [] { EXPECT_EQ(12, record().m_nLevel); }},
        {"profile: a text left out is stored empty", Reader::Profile,
         [](Doc& r) { member(r, {"info"}).RemoveMember("UserName"); }, true,
         [] { EXPECT_EQ("", record().m_strUserName); }},
        {"profile: a VIP level left out is stored as 0", Reader::Profile,
         [](Doc& r) { member(r, {"info"}).RemoveMember("VIPLevel"); }, true,
         [] { EXPECT_EQ(0, record().m_nVIPLevel); }},
        {"profile: texts sent as numbers are stored as their decimal texts", Reader::Profile,
         [](Doc& r) {
             member(r, {"info", "UserName"}).SetInt(12345);
             member(r, {"info", "UserPhoto"}).SetInt(7);
             member(r, {"info", "LastLoginTime"}).SetInt(1717214400);
         },
         true,
         [] {
             EXPECT_EQ("12345", record().m_strUserName);
             EXPECT_EQ("7", record().m_strUserPhoto);
             EXPECT_EQ("1717214400", record().m_strLastLoginTime);
         }},
        {"profile: a text that is an object", Reader::Profile,
         [](Doc& r) { member(r, {"info", "UserName"}).SetObject(); }, false, nullptr},
        {"profile: a negative purse", Reader::Profile,
         [](Doc& r) { member(r, {"info", "GameCurrency"}).SetInt(-1); }, false, nullptr},
        {"profile: diamonds past what a count holds", Reader::Profile,
         [](Doc& r) { member(r, {"info", "AntsCurrency"}).SetInt(2147483647); }, false, nullptr},
        {"profile: the purse left out (it would read 0)", Reader::Profile,
         [](Doc& r) { member(r, {"info"}).RemoveMember("GameCurrency"); }, false, nullptr},
        {"profile: an empty info", Reader::Profile, [](Doc& r) { member(r, {"info"}).SetObject(); }, false, nullptr},
        {"full sync: a section left out keeps its records", Reader::FullSync,
         [](Doc& r) { member(r, {"info"}).RemoveMember("TNStorage"); }, true,
         [] { EXPECT_FALSE(CUserData::shared()->m_mapTNStorage.empty()); }},
        {"full sync: a null section keeps its records", Reader::FullSync,
         [](Doc& r) { member(r, {"info", "TNStorage"}).SetNull(); }, true,
         [] { EXPECT_FALSE(CUserData::shared()->m_mapTNStorage.empty()); }},
        {"full sync: a number sent as text", Reader::FullSync,
         [](Doc& r) { member(r, {"info", "TNStorage"})[0]["Amount"].SetString("7"); }, true,
         [] { ASSERT_TRUE(firstStorage()); EXPECT_EQ(7, firstStorage()->Amount); }},
        {"full sync: a section that is no array", Reader::FullSync,
         [](Doc& r) { member(r, {"info", "TNStorage"}).SetObject(); }, false, nullptr},
        {"full sync: an amount no count can be", Reader::FullSync,
         [kMin](Doc& r) { member(r, {"info", "TNStorage"})[0]["Amount"].SetString(kMin.c_str(), r.GetAllocator()); },
         false, nullptr},
        {"full sync: a guide status no count can be", Reader::FullSync,
         [](Doc& r) { member(r, {"info", "TNNewUserTasksRec"})[0]["Status"].SetInt(-2147483647 - 1); }, false,
         nullptr},
        {"refresh: numbers sent as texts", Reader::Refresh,
         [](Doc& r) {
             member(r, {"info", "UserInfo", "GameCurrency"}).SetString("4322");
             member(r, {"info", "UserData", "TNStorage"})[0]["Amount"].SetString("9");
         },
         true,
         [] {
             EXPECT_EQ(4322, record().m_nGameCurrency);
             ASSERT_TRUE(firstStorage());
             EXPECT_EQ(9, firstStorage()->Amount);
         }},
        {"refresh: a profile text left out is stored empty", Reader::Refresh,
         [](Doc& r) { member(r, {"info", "UserInfo"}).RemoveMember("LastLoginTime"); }, true,
         [] { EXPECT_EQ("", record().m_strLastLoginTime); }},
        {"refresh: one section's count out of range refuses the profile and the other sections", Reader::Refresh,
         [](Doc& r) { member(r, {"info", "UserData", "TNUserSymbol"})[0]["Amount"].SetInt(2147483647); }, false,
         nullptr},
        {"refresh: a profile text sent as a number", Reader::Refresh,
         [](Doc& r) { member(r, {"info", "UserInfo", "UserAccount"}).SetInt(10001); }, true,
         [] { EXPECT_EQ("10001", record().m_strUserAccount); }},
        // A section of another type keeps its records; the profile and the other sections go in.
        {"refresh: a section that is no array", Reader::Refresh,
         [](Doc& r) { member(r, {"info", "UserData", "TNUserExpCards"}).SetString("x"); }, true,
         [] {
             EXPECT_EQ(4321, record().m_nGameCurrency);
             ASSERT_TRUE(firstStorage());
             EXPECT_EQ(firstStorage()->Amount, storageAmountBefore() + 1);
         },
         "TNUserExpCards"},
        {"incremental: a section that is no array", Reader::Incremental,
         [](Doc& r) { member(r, {"info", "UserData", "TNUserSymbol"}).SetObject(); }, true,
         [] {
             ASSERT_TRUE(firstStorage());
             EXPECT_EQ(firstStorage()->Amount, storageAmountBefore() + 1);
         },
         "TNUserSymbol"},
        {"incremental: a section with a bad record", Reader::Incremental,
         [](Doc& r) { member(r, {"info", "UserData", "TNStorage"})[0]["Amount"].SetInt(-5); }, false, nullptr},
        {"refresh: a user id no id can be", Reader::Refresh,
         [](Doc& r) { member(r, {"info", "UserInfo", "UserID"}).SetInt(-2147483647 - 1); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        sampleUser(d);
        const std::string strBase = c.eReader == Reader::Profile    ? profileReply(d)
                                    : c.eReader == Reader::FullSync ? fullSyncReply(d)
                                                                    : refreshReply(d);
        ASSERT_TRUE(acceptedReply(strBase)) << strBase.substr(0, 200);
        std::string strReply = edited(strBase, c.edit);
        const std::string strBefore = memoryText();
        s_nStorageAmountBefore = firstStorage() ? firstStorage()->Amount : -1;
        bool bKept = false;
        switch (c.eReader) {
        case Reader::Profile:
            bKept = CUserInfo::shared()->handleResponse_UserInfo(strReply.c_str());
            break;
        case Reader::FullSync:
            bKept = CUserData::shared()->parseJsonData(&strReply[0]) == 1;
            break;
        case Reader::Refresh:
            bKept = CTarnelsDelegate::shared()->parseJsonData_multiDevice(&strReply[0]);
            break;
        case Reader::Incremental: {
            CNetLocalPool pool;
            KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(strReply.c_str());
            ASSERT_NE(nullptr, pEngine);
            const rapidjson::Value& userData = pEngine->getRootJson()["info"]["UserData"];
            bKept = CUserData::shared()->parseJsonValue_UserData(pEngine, userData) == 1;
            break;
        }
        }
        d.step(1);
        EXPECT_EQ(c.bStored, bKept);
        const std::string strAfter = memoryText();
        if (c.bStored && c.check) c.check();
        if (c.szKeptSection) {
            EXPECT_EQ(sectionText(strBefore, c.szKeptSection), sectionText(strAfter, c.szKeptSection));
        }
        if (!c.bStored) {
            EXPECT_EQ(strBefore, strAfter);
            // The refresh is no window's own reply: the session shows the failure itself.
            if (c.eReader == Reader::Refresh) {
                EXPECT_EQ("OperateFailed", d.promptTexts());
            }
        }
        EXPECT_EQ(strAfter, diskText());
    }
}

// The refresh of the profile and three sections as one unit: with the storage rows refused, the
// transaction rolled back by SQLite, a failed COMMIT or an unwritable player record, nothing of
// it stays (the exp cards written before the storage, the symbols after it, the gold), memory
// equals disk and the player reads the common failure text; with nothing refused all of it stays.
TEST(SessionReplySaves, TheRefreshOfAnyReplyIsKeptWholeOrNotAtAll)
{
    static std::string s_strReply;
    runReplySaveTable({
        {"a profile and three sections", TblUserData_TNStorage, true,
         [](WindowDriver& d) {
             sampleUser(d);
             s_strReply = refreshReply(d);
         },
         [](WindowDriver&) { return CTarnelsDelegate::shared()->parseJsonData_multiDevice(&s_strReply[0]); },
         [](WindowDriver& d, bool bStored) {
             if (bStored) {
                 EXPECT_EQ(4321, record().m_nGameCurrency);
             }
             EXPECT_EQ(bStored ? "" : "OperateFailed", d.promptTexts());
         }},
    });
}
