/*
 * Sets up and tears down a signed-in player for the session tests and gives them ways to wait for
 * replies. The constructor opens storage in a temporary folder before the account is set, and
 * tests then send requests whose replies a ReplyOwner collects. Waiting alternates real time for
 * background work with stepped frames, because replies are handed over during frames. The
 * destructor first lets outstanding replies land, then releases the owners and purges the shared
 * singletons, so no state passes to the next test.
 */
#include "session_test_env.h"

#include "BackgroundWait.h"
#include "Network/HttpEngine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "local/KVFileCommit.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "SimpleAudioEngine.h"
#include "CDRecordingAudioBackend.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "analytics/AnalyticsService.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "director/CCDirector.h"
#include "kvdb_shell_maps.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"

using gameserver::GameServer;

namespace sessiontest {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

ReplyOwner* ReplyOwner::create()
{
    return new ReplyOwner();
}

// Enrolling here and withdrawing in the destructor makes the liveness record span exactly the
// object's life.
ReplyOwner::ReplyOwner() { ns_Liveness::enrol(this, m_liveToken); }

ReplyOwner::~ReplyOwner() { ns_Liveness::withdraw(this); }

void ReplyOwner::onReply(void* pData)
{
    // A null reply is kept as "<null>", so it can be told from an empty text. Both lists grow
    // together, so replies[i] arrived in frames[i].
    replies.push_back(pData ? static_cast<const char*>(pData) : "<null>");
    frames.push_back(cocos2d::CCDirector::sharedDirector()->getTotalFrames());
}

SessionTest::SessionTest()
{
    // Stored times are local; the tests compute them in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    CTarnelsConfig::setHttpTimeout(10);
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CAnalyticsService::reset();
    cocos2d::CCConsoleCapture::clear();
}

SessionTest::~SessionTest()
{
    // Nothing of this test may be delivered into the next one.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    env.step(4);
    // create() handed over one reference, given back here, after the frames above have delivered
    // what was still on its way to these owners.
    for (ReplyOwner* pOwner : m_vecOwners) pOwner->release();
    CTarnelsDelegate::setGameStateHook(nullptr);
    CTarnelsDelegate::purgeShared();
    CUserInfo::purgeShared();
    CUserData::purgeShared();
    CGuiChatData::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CTarnelsConfig::setHttpTimeout(0);
    CAnalyticsService::reset();
    GameServer::shared().clearSwitches();
}

bool SessionTest::runUntil(const std::function<bool()>& done, double seconds)
{
    // The wait for background work is real time, so a reply does not depend on how fast frames are
    // stepped.
    return env.harness().stepUntil(done, []() { testwait::awaitBackgroundWork(); }, seconds);
}

bool SessionTest::stepUntil(const std::function<bool()>& done, const std::string& what, double seconds)
{
    return testwait::stepUntil(env.harness(), done, what, seconds);
}

void SessionTest::settle(int frames)
{
    // The fixed frames come first, for work that sends its request only some frames later; the
    // second wait then lasts until no request is in flight.
    for (int i = 0; i < frames; ++i) {
        testwait::awaitBackgroundWork();
        env.step(1);
    }
    testwait::settle(env.harness(), []() { return CHttpEngine::getRequestsInFlight() == 0; });
}

int SessionTest::requestsOf(const std::string& method)
{
    int n = 0;
    for (const gameserver::LogEntry& e : log()) n += e.method == method ? 1 : 0;
    return n;
}

std::string SessionTest::profileJson(const std::string& overrides)
{
    rapidjson::Document profile;
    profile.Parse(
        "{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"3\",\"UserID\":10001,\"Level\":12,"
        "\"VIPLevel\":1,\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":85,\"GameCurrency\":15400,"
        "\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":42,\"TotalPhysicalPower\":72,"
        "\"PhyReEveryNeedTime\":360,\"PhyReRemainingTime\":\"2024-05-01 09:30:00\",\"FriendsTeamLastUsed\":\"\","
        "\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\",\"AILevel\":1,"
        "\"MoveDuration\":5,\"LastSyncTime\":\"2024-05-01 09:12:44\",\"GeneralTNWorldMapID\":2,"
        "\"EssenceTNWorldMapID\":0,\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,"
        "\"LastLoginTime\":\"2024-05-01 09:00:05\",\"CreateTime\":\"2024-04-20 18:22:10\"}");
    rapidjson::Document changes;
    // The overrides are bare members such as "Level":13, and the braces are added here. An empty
    // string gives {} and leaves the profile as it is.
    changes.Parse(("{" + overrides + "}").c_str());
    EXPECT_FALSE(changes.HasParseError()) << overrides;
    if (!changes.HasParseError()) {
        for (auto& m : changes.GetObject()) {
            // A name the profile does not have fails the test and is not added, so a misspelt
            // override cannot pass unnoticed.
            EXPECT_TRUE(profile.HasMember(m.name)) << m.name.GetString();
            // CopyFrom makes a deep copy with the profile's own allocator, so the value does not
            // depend on the memory of the other document.
            if (profile.HasMember(m.name)) profile[m.name].CopyFrom(m.value, profile.GetAllocator());
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    profile.Accept(writer);
    return buffer.GetString();
}

void SessionTest::loadProfile(const std::string& overrides)
{
    // Parsing fills the record in memory and the save below writes it out, so a test may also read
    // the profile back from storage.
    ASSERT_TRUE(CUserInfo::shared()->parseJsonData_UserInfo(("{\"info\":" + profileJson(overrides) + "}").c_str()));
    ASSERT_TRUE(CUserInfo::shared()->saveData_UserInfo());
}

void SessionTest::fixture(const std::string& name, const std::string& json)
{
    std::string path = fixtures.path() + "/" + name + ".json";
    // Binary mode and the explicit size write the text byte for byte, even if it contains a zero
    // byte.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f != nullptr);
    fwrite(json.data(), 1, json.size(), f);
    fclose(f);
    ASSERT_TRUE(GameServer::shared().useFixtureFolder(fixtures.path()));
    m_bFixturesUsed = true;
}

ReplyOwner* SessionTest::owner()
{
    m_vecOwners.push_back(ReplyOwner::create());
    return m_vecOwners.back();
}

CocosDenshion::CDRecordingAudioBackend* SessionTest::audio()
{
    // The cast is not checked at run time: it holds only while the recording backend is the one
    // installed in the engine.
    return static_cast<CocosDenshion::CDRecordingAudioBackend*>(
        CocosDenshion::SimpleAudioEngine::sharedEngine()->getBackend());
}

}  // namespace sessiontest
