// The session delegate: the refresh every good reply brings, the per-frame timers on the game
// state and the clock, stamina regeneration, background and foreground with the publisher's report.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "CDRecordingAudioBackend.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "analytics/AnalyticsService.h"
#include "modules/json/KVJsonEngine.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/device/KVDevice.h"
#include "network/HttpClient.h"
#include "sdk/SdkHelper.h"
#include "session_test_env.h"

using gameserver::GameServer;
using sessiontest::ReplyOwner;
using sessiontest::SessionTest;

namespace {

// The delegate asks for the game state through a plain function pointer, so the value lives at
// file scope. Tests set it before they call timer() or onResume(): the tests below see the timer
// work in 2, 3 and 5 and stay idle in 0, 1 and 6.
int s_nState = 0;
int currentState() { return s_nState; }

// A fixed "now" for the virtual clock, in UTC.
const long kNow = 1700000000;

// Formats in UTC, so the text does not depend on the machine's time zone: 1700000000 gives
// "2023-11-14 22:13:20". A year of four digits always makes 19 characters, well inside the buffer.
std::string timeText(long seconds)
{
    time_t t = (time_t)seconds;
    tm record;
    gmtime_r(&t, &record);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &record);
    return text;
}

class DelegateTest : public SessionTest
{
protected:
    DelegateTest()
    {
        // The state is static and would carry over from the test before, so it goes back to 0
        // here, where the timer does nothing.
        s_nState = 0;
        CTarnelsDelegate::setGameStateHook(&currentState);
        env.harness().setClock(kNow);
    }
    static CTarnelsDelegate* delegate() { return CTarnelsDelegate::shared(); }
    // Null while no record is loaded, so tests assert it before use. The pointer belongs to the
    // current CUserInfo and must not be kept across savedRecord(), which purges that object.
    static const SC_UserInfo* record() { return CUserInfo::shared()->m_pUserInfo.get(); }
    // The record as the file holds it, read by a fresh player record.
    static SC_UserInfo savedRecord()
    {
        // Purging first drops what is only in memory; the account is then set again and the record
        // loaded from the file. From here on record() shows the reloaded record too, so checks on
        // the in-memory state have to come before this call. The result is a copy and survives the
        // next purge.
        CUserInfo::purgeShared();
        EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(sessiontest::kUserId, sessiontest::kUserKey));
        EXPECT_TRUE(CUserInfo::shared()->loadData_UserInfo());
        return record() ? *record() : SC_UserInfo();
    }
    static void serverTimeReply(long timeStamp)
    {
        // The parser takes a writable char pointer, hence a local string rather than a literal.
        // With the clock at kNow, a timeStamp of kNow + 500 sets an offset of 500 and regenerates
        // stamina at once; a timeStamp of 0 leaves the server's time unknown.
        std::string text = "{\"code\":1,\"info\":{\"timeStamp\":" + std::to_string(timeStamp) + "},\"errMsg\":\"\"}";
        delegate()->parseJsonServerTimeData(&text[0]);
    }
    // The hub hands its stamina event on to the world map as event 0, which redraws the map's
    // stamina label; the label is emptied before each case.
    static KelvoUI::CUINode_Text* mapStaminaLabel()
    {
        CUIWindow* pMap = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Instance, false);
        return pMap ? pMap->getUINodeAs<KelvoUI::CUINode_Text>("Text_PhysicalPowerValue") : nullptr;
    }
    static int staminaEvents()
    {
        // Answers 0 or 1, not a count: it tells only whether the label has been given a text since
        // it was emptied. A missing label fails the expectation and reads as 0.
        KelvoUI::CUINode_Text* pLabel = mapStaminaLabel();
        EXPECT_NE(nullptr, pLabel);
        return pLabel && pLabel->getText() && *pLabel->getText() ? 1 : 0;
    }
};

}  // namespace

TEST_F(DelegateTest, AGoodReplyRefreshesTheRecordAndTheUserDataAndAMadeUpOneNothing)
{
    loadProfile("");
    const std::string hero =
        "{\"TNUserHeroCardsID\":\"777\",\"Porperty\":2,\"HeroDefinitionID\":1001,\"Stars\":4,\"CardLevel\":18,"
        "\"TotalExp\":2160,\"HP\":958,\"AttackPower\":282,\"RestoreHP\":94,\"DefensePower\":150,"
        "\"SkillDefinitionID\":4001,\"SkillLevel\":2,\"HeroPower\":1620,\"Used\":1}";
    // One reply for each send below, in this order: level 13 with a hero card, level 14, and an
    // "info" that is a plain string. Level 14 must never show up in the record.
    fixture("getUserModelStatusInfo",
            "[{\"code\":1,\"info\":{\"Friends\":false,\"UserInfo\":" + profileJson("\"Level\":13,\"GameCurrency\":99") +
                ",\"UserData\":{\"TNUserHeroCards\":[" + hero + "]}},\"errMsg\":\"\"},"
                "{\"code\":1,\"info\":{\"UserInfo\":" + profileJson("\"Level\":14") + "},\"errMsg\":\"\"},"
                "{\"code\":1,\"info\":\"UserInfo\",\"errMsg\":\"\"}]");
    ReplyOwner* pOwner = owner();
    // The handler is the test's own and does not touch the record, so a changed record shows that
    // the refresh comes with the reply and not from the handler.
    auto send = [&] {
        return CHttpEngine::onRequest(E_Url_GameServer, delegate()->getPostData_redNode(),
                                      httpengine_selector(ReplyOwner::onReply), pOwner, nullptr, false);
    };

    ASSERT_TRUE(send());
    // Each reply is awaited before the next send, which keeps the replies in step with the
    // fixture's list.
    ASSERT_TRUE(runUntil([&] { return pOwner->replies.size() == 1; }));
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->m_nLevel, 13);
    EXPECT_EQ(CUserData::shared()->m_mapTNUserHeroCards.count("777"), 1u);

    // The second reply arrives uncompressed: 903, and its profile is not read.
    ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", "plain", 1));
    ASSERT_TRUE(send());
    ASSERT_TRUE(runUntil([&] { return pOwner->replies.size() == 2; }));
    // The handler is still called, with the engine's own text in place of the reply.
    EXPECT_EQ(pOwner->replies[1], CHttpEngine::c_szReplyNotJson);
    EXPECT_EQ(record()->m_nLevel, 13);

    // An "info" that is no object refreshes nothing and keeps the record.
    ASSERT_TRUE(send());
    ASSERT_TRUE(runUntil([&] { return pOwner->replies.size() == 3; }));
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->m_nLevel, 13);

    // Taken last because it replaces the player record. Level 13 and currency 99 both come from
    // the first reply, so that refresh reached the file as well as memory.
    SC_UserInfo saved = savedRecord();
    EXPECT_EQ(saved.m_nLevel, 13);
    EXPECT_EQ(saved.m_nGameCurrency, 99);
}

namespace {

// A handler that reads its reply as handlers do (the status, then the engine) and then changes
// the tree it was given.
class ChangingReader : public cocos2d::CCObject
{
public:
    int replies = 0;
    // Stays -1 when the status cannot be read, which sets that case apart from the expected 1.
    int code = -1;
    bool bSameDocument = false;
    bool bUserInfoAfterChange = false;
    void onReply(void* pData)
    {
        ++replies;
        const char* szText = static_cast<const char*>(pData);
        SC_RetCodeAndErrMsg status;
        if (CHttpEngine::getResponseResult(szText, status)) code = status.code;
        KelvoHelper::KVJsonEngine* pFirst = KelvoHelper::KVJsonEngine::create(szText);
        KelvoHelper::KVJsonEngine* pSecond = KelvoHelper::KVJsonEngine::create(szText);
        if (!pFirst || !pSecond) return;
        // Equal addresses mean that both readers look at one parsed document. Compared before the
        // modifying call below, while neither reader has asked for a tree to change.
        bSameDocument = &pFirst->getRootJson() == &pSecond->getRootJson();
        rapidjson::Value& info =
            KelvoHelper::KVJsonEngine::getSubDictionary_jsonForModify(pSecond->getRootJsonForModify(), "info");
        // RemoveMember may be called only on an object, so any other "info" is left as it is.
        if (info.IsObject()) {
            // These are the two parts the delegate refreshes from. If it saw this change, the
            // level and the hero card checked in the test would be missing.
            info.RemoveMember("UserInfo");
            info.RemoveMember("UserData");
        }
        // Created from the same text after the change, so it shows what a later reader of this
        // reply gets.
        KelvoHelper::KVJsonEngine* pThird = KelvoHelper::KVJsonEngine::create(szText);
        bUserInfoAfterChange =
            pThird && KelvoHelper::KVJsonEngine::getSubDictionary_json(
                          KelvoHelper::KVJsonEngine::getSubDictionary_json(pThird->getRootJson(), "info"), "UserInfo")
                          .IsObject();
    }
};

}  // namespace

// The reply is parsed once for its handler and the delegate: the handler's readers share it, and
// a handler that changes its tree changes neither the next reader's nor what the delegate reads.
TEST_F(DelegateTest, OneParseReachesTheHandlerAndTheDelegateUnchangedByTheHandler)
{
    loadProfile("");
    const std::string hero =
        "{\"TNUserHeroCardsID\":\"778\",\"Porperty\":2,\"HeroDefinitionID\":1001,\"Stars\":4,\"CardLevel\":18,"
        "\"TotalExp\":2160,\"HP\":958,\"AttackPower\":282,\"RestoreHP\":94,\"DefensePower\":150,"
        "\"SkillDefinitionID\":4001,\"SkillLevel\":2,\"HeroPower\":1620,\"Used\":1}";
    fixture("getUserModelStatusInfo",
            "[{\"code\":1,\"info\":{\"Friends\":false,\"UserInfo\":" + profileJson("\"Level\":17,\"GameCurrency\":55") +
                ",\"UserData\":{\"TNUserHeroCards\":[" + hero + "]}},\"errMsg\":\"\"}]");
    // A new CCObject starts with one reference, owned by the test. It is released only after the
    // last of its fields has been read.
    ChangingReader* pReader = new ChangingReader();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, delegate()->getPostData_redNode(),
                                       httpengine_selector(ChangingReader::onReply), pReader, nullptr, false));
    ASSERT_TRUE(runUntil([&] { return pReader->replies == 1; }));
    EXPECT_EQ(pReader->code, 1);
    EXPECT_TRUE(pReader->bSameDocument);
    EXPECT_TRUE(pReader->bUserInfoAfterChange);
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->m_nLevel, 17);
    EXPECT_EQ(CUserData::shared()->m_mapTNUserHeroCards.count("778"), 1u);
    pReader->release();
    // The level and currency in the file show that the handler's change did not reach what was
    // saved either.
    SC_UserInfo saved = savedRecord();
    EXPECT_EQ(saved.m_nLevel, 17);
    EXPECT_EQ(saved.m_nGameCurrency, 55);
}

TEST_F(DelegateTest, TheTimerRunsOnlyInTownAndBattleStates)
{
    // One point a second for 3600 seconds is far more than the 40 missing, so stamina stops at the
    // total of 50.
    loadProfile("\"PhysicalPower\":10,\"TotalPhysicalPower\":50,\"PhyReEveryNeedTime\":1,"
                "\"PhyReRemainingTime\":\"" + timeText(kNow - 3600) + "\"");
    // Needed for the second half as well: without a known server time the timer would not
    // regenerate in any state.
    serverTimeReply(kNow);  // regenerates at once: stamina is full afterwards
    ASSERT_EQ(record()->m_nPhysicalPower, 50);
    // Back to 10, so that the timer again has stamina to restore.
    loadProfile("\"PhysicalPower\":10,\"TotalPhysicalPower\":50,\"PhyReEveryNeedTime\":1,"
                "\"PhyReRemainingTime\":\"" + timeText(kNow - 3600) + "\"");
    delegate()->setLastLoginTime("2026-01-02 03:04:05");
    CGuiChatData::shared()->m_bCoolDown = true;
    for (int state : {0, 1, 6}) {
        SCOPED_TRACE(state);
        s_nState = state;
        // 2000 seconds is past both the badge request's 1800 and the one-second stamina interval.
        // Together with the pending login time and the chat cool-down, this leaves plenty due, so
        // the unchanged values below mean that the timer did not run.
        delegate()->timer(2000.0f);
    }
    settle(3);
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 0);
    EXPECT_TRUE(CGuiChatData::shared()->m_bCoolDown);
    EXPECT_EQ(CGuiChatData::shared()->m_fAccumulateTime, 0.0f);
    EXPECT_EQ(record()->m_nPhysicalPower, 10);
    EXPECT_EQ(delegate()->getPendingLastLoginTime(), "2026-01-02 03:04:05");

    s_nState = 2;
    // A single call in the town state does the waiting work: the chat clock takes the 5 seconds,
    // stamina fills up, and the pending login time moves into the record and is emptied.
    delegate()->timer(5.0f);
    EXPECT_EQ(CGuiChatData::shared()->m_fAccumulateTime, 5.0f);
    EXPECT_EQ(record()->m_nPhysicalPower, 50);
    EXPECT_EQ(record()->m_strLastLoginTime, "2026-01-02 03:04:05");
    EXPECT_EQ(delegate()->getPendingLastLoginTime(), "");
    // Read from the file, so the login time was saved and not just set in memory.
    EXPECT_EQ(savedRecord().m_strLastLoginTime, "2026-01-02 03:04:05");
    s_nState = 5;
    // The chat clock stands at 5 from the call before, so this brings it to 15 seconds, enough to
    // end the cool-down. Replacing the player record in between does not touch the chat data.
    delegate()->timer(10.0f);
    EXPECT_FALSE(CGuiChatData::shared()->m_bCoolDown);
}

TEST_F(DelegateTest, TheBadgeRequestGoesOutOnlyOnceTheClockIsPast1800Seconds)
{
    s_nState = 3;
    // Raised by hand, to be checked after a reply that carries "Email": false.
    delegate()->setMailBadge(true);
    // Called directly, without frames in between: each frame's update would add its own time.
    cocos2d::extension::CCHttpClient* pClient = cocos2d::extension::CCHttpClient::getInstance();
    // Adds up to exactly 1800, which is not yet past the limit; the sixtieth of a second further
    // down tips it over.
    for (int i = 0; i < 3; ++i) delegate()->timer(600.0f);
    // Waiting before counting gives a request sent too early the time to appear in the log.
    ASSERT_TRUE(pClient->waitForWorker(15000));
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 0);
    delegate()->timer(1.0f / 60.0f);
    ASSERT_TRUE(pClient->waitForWorker(15000));
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 1);
    ASSERT_TRUE(runUntil([&] { return delegate()->getFriendsBadge(); }));
    // Counted again because runUntil ran frames while it waited: none of them sent a second
    // request.
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 1);
    EXPECT_EQ(log()[0].paramText, "{\"TNUserID\":\"10001\"}");
    // "Email": false does not lower a raised mail badge.
    EXPECT_TRUE(delegate()->getMailBadge());
    // The clock started again (the frames since added a fraction of a second).
    delegate()->timer(1799.0f);
    ASSERT_TRUE(pClient->waitForWorker(15000));
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 1);
}

TEST_F(DelegateTest, ReplyReadersTakeOnlyCodeOneWithAnObjectInfo)
{
    struct Case
    {
        const char* reply;
        bool friends;
        bool mail;
    };
    // The badges carry over from row to row, so the order matters. The first row raises both, the
    // second leaves friends alone because the key is absent, and the third lowers friends. The
    // later rows with "Friends": true would raise it again if they were read, but a code of "1" as
    // text, a code of -1 or an array as "info" is refused.
    const Case cases[] = {
        {"{\"code\":1,\"info\":{\"Friends\":true,\"Email\":true},\"errMsg\":\"\"}", true, true},
        {"{\"code\":1,\"info\":{\"Email\":false},\"errMsg\":\"\"}", true, true},
        {"{\"code\":1,\"info\":{\"Friends\":false},\"errMsg\":\"\"}", false, true},
        {"{\"code\":\"1\",\"info\":{\"Friends\":true},\"errMsg\":\"\"}", false, true},
        {"{\"code\":-1,\"info\":{\"Friends\":true},\"errMsg\":\"bad sign\"}", false, true},
        {"{\"code\":1,\"info\":[true],\"errMsg\":\"\"}", false, true},
        {"{\"code\":902,\"info\":{},\"errMsg\":\"\"}", false, true},
        {"not json", false, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The parser wants writable text, so each row is copied. For the empty row &text[0] points
        // at the terminator, which is a valid address.
        std::string text = c.reply;
        delegate()->parseJsonData_redNode(&text[0]);
        EXPECT_EQ(delegate()->getFriendsBadge(), c.friends);
        EXPECT_EQ(delegate()->getMailBadge(), c.mail);
    }
    // Nothing is expected afterwards; the point is that a null reply is survived.
    delegate()->parseJsonData_redNode(nullptr);
    // Cleared so that the line looked for can come only from the call below.
    cocos2d::CCConsoleCapture::clear();
    std::string refused = "{\"code\":-1,\"info\":{},\"errMsg\":\"bad sign\"}";
    delegate()->parseJsonUpdateLastLoginTimeData(&refused[0]);
    EXPECT_TRUE(env.harness().logContains(
        "Error response of updateLastLoginTime interface!!! code=(-1), errMsg=(bad sign)"));
    EXPECT_EQ(delegate()->getPendingLastLoginTime(), "");
}

TEST_F(DelegateTest, StaminaRegeneratesWholeIntervalsOnTheServersClock)
{
    struct Case
    {
        const char* name;
        // The profile's stamina, its upper limit, and the seconds needed for one point.
        int power, total, interval;
        long lastAgo;        // seconds before the server-corrected now
        const char* stored;  // a stored recovery text instead of lastAgo's, when set
        int expectedPower;
        // In seconds, and always whole intervals: what is left of an unfinished one stays to be
        // counted next time.
        long advance;  // how far the recovery time moves
    };
    // Whole intervals only: 1000 seconds at 360 each give 2 points, and the recovery time moves
    // 720, keeping the remaining 280. In the capped row 5 intervals have passed but just one point
    // fits, so the time moves 360. The short text has 18 characters instead of 19; read as a time
    // it would lie 20 hours back and fill the stamina, so an unchanged 10 shows that it was
    // refused.
    const Case cases[] = {
        {"two of forty", 10, 50, 360, 1000, nullptr, 12, 720},
        {"capped at the total", 49, 50, 360, 5 * 360 + 10, nullptr, 50, 360},
        {"less than an interval", 10, 50, 360, 359, nullptr, 10, 0},
        {"full", 50, 50, 360, 5000, nullptr, 50, 0},
        {"interval zero", 10, 50, 0, 5000, nullptr, 10, 0},
        {"interval negative", 10, 50, -360, 5000, nullptr, 10, 0},
        {"recovery in the future", 10, 50, 360, -5000, nullptr, 10, 0},
        {"short recovery text", 10, 50, 360, 0, "2023-11-14 2:13:20", 10, 0},
        {"empty recovery text", 10, 50, 360, 0, "", 10, 0},
    };
    // The event travels through the hub to the map's label, so both windows have to exist before
    // the first row.
    env.manager()->pushUIWnd(E_UIWND_MainScene_V2);
    env.manager()->FetchUIWnd(E_UIWND_Instance, true);
    // Keeps the server's clock apart from the local one. Counted on the local clock, the first row
    // would see 500 seconds instead of 1000 and give 11 points, not 12.
    const long offset = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long last = kNow + offset - c.lastAgo;
        const std::string stored = c.stored ? c.stored : timeText(last);
        loadProfile("\"PhysicalPower\":" + std::to_string(c.power) + ",\"TotalPhysicalPower\":" +
                    std::to_string(c.total) + ",\"PhyReEveryNeedTime\":" + std::to_string(std::max(0, c.interval)) +
                    ",\"PhyReRemainingTime\":\"" + stored + "\"");
        // No profile gives a negative interval (its reader refuses one): only memory can hold it.
        if (c.interval < 0) CUserInfo::shared()->m_pUserInfo->m_nPhyReEveryNeedTime = c.interval;
        // Otherwise a text drawn for an earlier row would count as this row's event.
        if (KelvoUI::CUINode_Text* pLabel = mapStaminaLabel()) pLabel->setText("");
        env.harness().setClock(kNow);
        serverTimeReply(kNow + offset);  // reads the offset, then regenerates at once
        EXPECT_TRUE(delegate()->isServerTimeKnown());
        EXPECT_EQ(delegate()->getServerTimeOffset(), offset);
        env.step(1);
        // When no point is gained, the stored recovery text has to stay exactly as it was, even if
        // it is malformed, and no event may be sent.
        const bool changed = c.expectedPower != c.power;
        EXPECT_EQ(record()->m_nPhysicalPower, c.expectedPower);
        EXPECT_EQ(record()->m_strPhyReRemainingTime, changed ? timeText(last + c.advance) : stored);
        EXPECT_EQ(staminaEvents(), changed ? 1 : 0);
        SC_UserInfo saved = savedRecord();
        EXPECT_EQ(saved.m_nPhysicalPower, c.expectedPower);
        EXPECT_EQ(saved.m_strPhyReRemainingTime, record()->m_strPhyReRemainingTime);
    }
}

TEST_F(DelegateTest, WithoutAKnownServerTimeNothingRegenerates)
{
    s_nState = 3;
    // 100000 seconds hold 277 intervals, so stamina would be full at once if the server's time
    // were known.
    loadProfile("\"PhysicalPower\":10,\"TotalPhysicalPower\":50,\"PhyReEveryNeedTime\":360,"
                "\"PhyReRemainingTime\":\"" + timeText(kNow - 100000) + "\"");
    // Neither a timeStamp of 0 nor a reply without "info" counts as a known time.
    serverTimeReply(0);
    std::string noInfo = "{\"code\":1,\"errMsg\":\"\"}";
    delegate()->parseJsonServerTimeData(&noInfo[0]);
    EXPECT_FALSE(delegate()->isServerTimeKnown());
    // Past the 360-second interval, so the unknown server time is the only thing that holds
    // regeneration back here.
    delegate()->timer(400.0f);
    EXPECT_EQ(record()->m_nPhysicalPower, 10);

    // Once the server's time is known the timer regenerates when its clock (400 s so far) is
    // past the interval, and then counts from 0 again.
    serverTimeReply(kNow);
    // The reply itself regenerates without waiting for the timer, and the 277 intervals fill the
    // stamina to its total.
    EXPECT_EQ(record()->m_nPhysicalPower, 50);
    loadProfile("\"PhysicalPower\":10,\"TotalPhysicalPower\":50,\"PhyReEveryNeedTime\":360,"
                "\"PhyReRemainingTime\":\"" + timeText(kNow - 100) + "\"");
    // 500 seconds after the stored recovery time: one whole interval, so 11 points, and the
    // recovery time moves on to kNow + 260.
    env.harness().setClock(kNow + 400);
    delegate()->timer(1.0f);
    EXPECT_EQ(record()->m_nPhysicalPower, 11);
    env.harness().setClock(kNow + 2000);
    // The server's clock already allows more points, but the timer's own clock restarted at 0 and
    // 359 is short of the interval.
    delegate()->timer(359.0f);
    EXPECT_EQ(record()->m_nPhysicalPower, 11);
    delegate()->timer(2.0f);
    // From kNow + 260 to kNow + 2000 are 1740 seconds, or 4 intervals, so 11 becomes 15. With the
    // interval before, the recovery time has moved 5 times 360 in all.
    EXPECT_EQ(record()->m_nPhysicalPower, 15);
    EXPECT_EQ(record()->m_strPhyReRemainingTime, timeText(kNow - 100 + 5 * 360));
}

TEST_F(DelegateTest, PauseStopsTheDirectorAndTheSound)
{
    audio()->clearEvents();
    delegate()->onPause();
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isAnimating());
    std::vector<std::string> events = audio()->events();
    // Searched for rather than compared as a list, so other sound events and their order do not
    // matter.
    EXPECT_NE(std::find(events.begin(), events.end(), "pauseMusic"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "pauseAllEffects"), events.end());

    // Resumed without a platform user id and outside the town: sound back, nothing sent.
    audio()->clearEvents();
    delegate()->onResume();
    EXPECT_TRUE(cocos2d::CCDirector::sharedDirector()->isAnimating());
    events = audio()->events();
    EXPECT_NE(std::find(events.begin(), events.end(), "resumeMusic"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "resumeAllEffects"), events.end());
    // Some frames are run first, so that a request sent by the resume would have a chance to show
    // up in the log.
    settle(3);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(CAnalyticsService::shared()->calls().empty());
}

TEST_F(DelegateTest, AResumeInTownSendsTheReportAndTheSessionRequests)
{
    loadProfile("");
    // Characters that would split the query are encoded.
    ASSERT_TRUE(CUserInfo::shared()->setPlatformInfo("990268923", "pf&7+8 9", "session"));
    // The town state matters: the test above resumes in state 0 and sends nothing.
    s_nState = 2;
    delegate()->onResume();
    // The report's reply leaves no trace but this log line, so the line is what to wait for. The
    // frames after it leave time for the other replies.
    ASSERT_TRUE(runUntil([&] { return env.harness().logContains("CTarnelsDelegate::responseActiveAccount Code = 1"); }));
    settle(4);

    const std::string url = CTarnelsConfig::getUrlForActiveAccount();
    // The ampersand becomes %26, the plus sign %2B and the space a plus sign. A bare ampersand
    // would end PlatformId early and start another parameter.
    const std::string expected = url + "?GameId=143&PlatformId=pf%267%2B8+9&RoleId=10001&ServerId=24003"
                                       "&SelfChannel=990268923&ChildChannel=&Ip=" + SDK::Helper::getIP() + "&DeviceId=" +
                                 KelvoHelper::CKVDevice::getDeviceID();
    EXPECT_EQ(delegate()->getPostData_ForActiveAccount(), expected);
    std::vector<std::string> methods;
    std::string reportBody;
    for (const gameserver::LogEntry& e : log()) {
        // Told apart by its path, since the report does not belong with the game methods collected
        // in the other branch.
        if (e.path == "/api/open/Active.ashx") reportBody = e.body;
        else methods.push_back(e.method);
    }
    // The body is the whole text, the address in front of the query included.
    EXPECT_EQ(reportBody, expected);
    // The polls go side by side: each once, in whatever order the server takes them.
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<std::string>{"getServerTime", "getUserModelStatusInfo", "updateLastLoginTime"}));
    EXPECT_TRUE(delegate()->isServerTimeKnown());
    EXPECT_TRUE(delegate()->getFriendsBadge());
    // The server's last-login time, stored by the frames' timer since.
    EXPECT_EQ(delegate()->getPendingLastLoginTime(), "");
    // Checked only for having changed and for the 19 characters of a full time text, not for an
    // exact value.
    EXPECT_NE(record()->m_strLastLoginTime, "2024-05-01 09:00:05");
    EXPECT_EQ(record()->m_strLastLoginTime.size(), 19u);

    // The analytics service gets the platform id as it was set; the encoding is for the report's
    // query only.
    EXPECT_EQ(CAnalyticsService::shared()->currentAccount(), "pf&7+8 9");
    const CAnalyticsService::SC_Account* pAccount = CAnalyticsService::shared()->findAccount("pf&7+8 9");
    ASSERT_TRUE(pAccount != nullptr);
    EXPECT_EQ(pAccount->nLevel, 12);
}

TEST_F(DelegateTest, TheReportIsNotBuiltWithoutARecordAndItsReplyIsOnlyLogged)
{
    // No profile is loaded in this test, so there is no record to build from and the text is
    // empty.
    EXPECT_EQ(delegate()->getPostData_ForActiveAccount(), "");
    struct Case
    {
        const char* reply;
        const char* line;
    };
    // The key is "Code" with a capital C. A reply with "code" in small letters is still an object,
    // so it is logged with 0 instead of 901; text that does not parse gives the failure line.
    const Case cases[] = {
        {"{\"Code\":1}", "CTarnelsDelegate::responseActiveAccount Code = 1"},
        {"{\"code\":901,\"info\":{},\"errMsg\":\"\"}", "CTarnelsDelegate::responseActiveAccount Code = 0"},
        {"", "CTarnelsDelegate::responseActiveAccount failed !!!"},
        {"<html>", "CTarnelsDelegate::responseActiveAccount failed !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The last two rows expect the same line, so without clearing the final one would pass on
        // the output of the row before.
        cocos2d::CCConsoleCapture::clear();
        std::string text = c.reply;
        delegate()->responseActiveAccount(&text[0]);
        EXPECT_TRUE(env.harness().logContains(c.line));
    }
}
