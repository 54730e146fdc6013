// The lottery's entry state: the "getUserLotteryInfo" reply table, the two blocks and cache
// keys 8 to 13 it fills, and the hub's free-draw badge read back from the cache.

#include <gtest/gtest.h>

#include <string>

#include "Config/DeviceConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "base/CCConsole.h"
#include "lottery_test_env.h"

using namespace lotterytest;

namespace {

class LotteryEntryDataTest : public LotteryTest
{
protected:
    static CGuiLotteryEntryData* entry() { return CGuiLotteryEntryData::shared(); }
    // Joins a block's five numbers in order: free draws left, free draws per period, seconds until
    // the next free draw, price of one draw, price of ten. The pointer must lead to at least five
    // values.
    static std::string block(const int32_t* p)
    {
        std::string text;
        for (int i = 0; i < 5; ++i) text += (i ? "," : "") + std::to_string(p[i]);
        return text;
    }
    // The cast drops const to fit the parser's parameter, and a null pointer is passed on as it
    // is, which the table of failed replies relies on.
    static int parse(const char* szReply) { return entry()->parseJsonData((void*)szReply); }
};

// Gold: 2 of 3 free draws, next free draw 600 s from now; diamond: none left, 1 per period, in
// an hour.
std::string bothKinds(long lGoldTime, long lDiamondTime)
{
    // Both times go in as seconds of the epoch, as the server sends them, so callers add their
    // wait to kNow. The digits also have to stay findable in the text, because a later test swaps
    // single numbers by searching for them.
    return "{\"code\":1,\"info\":{\"Gold\":{\"SurplusTimes\":2,\"TotalFreeTimes\":3,\"RemainingTime\":" +
           std::to_string(lGoldTime) +
           ",\"OnceUnitPrice\":10000,\"TenUnitPrice\":90000},\"Diamond\":{\"SurplusTimes\":0,\"TotalFreeTimes\":1,"
           "\"RemainingTime\":" +
           std::to_string(lDiamondTime) + ",\"OnceUnitPrice\":280,\"TenUnitPrice\":2500}},\"errMsg\":\"\"}";
}

}  // namespace

TEST_F(LotteryEntryDataTest, AGoodReplyFillsBothBlocksAndTheCacheWhichANewCacheReadsBack)
{
    ASSERT_EQ(1, parse(bothKinds(kNow + 600, kNow + 3600).c_str()));
    // The block keeps the wait, not the moment: a time of kNow + 600 is stored as 600.
    EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
    EXPECT_EQ("0,1,3600,280,2500", block(entry()->getDiamond()));
    // The cache keeps the epoch time itself, which stays right however much later it is read back,
    // whereas a stored wait would go stale.
    const std::string keys = "2,3," + std::to_string(kNow + 600) + ",0,1," + std::to_string(kNow + 3600);
    EXPECT_EQ(keys, cachedLottery());
    CCacheData::purgeShared();
    // A new cache object starts empty and knows the saved rows only after loadCacheData. Without
    // this check the last comparison could pass on values that had never left memory.
    EXPECT_EQ("-,-,-,-,-,-", cachedLottery());
    CCacheData::shared()->loadCacheData();
    EXPECT_EQ(keys, cachedLottery());
    EXPECT_EQ(0, d.logLines("Error UIWindow"));
}

TEST_F(LotteryEntryDataTest, TheInfoRequestGoesThroughTheHttpEngineAndItsReplyFillsTheBlocks)
{
    // The request names the player by ID, so a player record must be loaded before the post data
    // is built.
    loadProfile(100, 20000);
    fixture("getUserLotteryInfo", bothKinds(kNow + 600, kNow + 3600));
    const std::string reply = send(entry()->getPostData());
    std::vector<gameserver::LogEntry> requests = log();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("getUserLotteryInfo", requests[0].method);
    EXPECT_EQ("doService", requests[0].methodName);
    EXPECT_EQ("{\"TNUserID\":\"10001\"}", requests[0].paramText);
    EXPECT_EQ(1, requests[0].signOk);
    ASSERT_EQ(1, entry()->parseJsonData((void*)reply.c_str()));
    EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
    EXPECT_EQ("0,1,3600,280,2500", block(entry()->getDiamond()));
    CCacheData::purgeShared();
    CCacheData::shared()->loadCacheData();
    EXPECT_EQ("2,3," + std::to_string(kNow + 600) + ",0,1," + std::to_string(kNow + 3600), cachedLottery());
    // The two gold free draws left are enough for the badge; the time of the next one, still
    // ahead, does not hold it back.
    EXPECT_TRUE(LotteryCahedateAcess::shared()->judgeWhetherHaveFreeLottery());

    // A refusal scripted in the fixture comes back through the same road and changes nothing.
    fixture("getUserLotteryInfo", "{\"code\":905,\"info\":{},\"errMsg\":\"Lottery closed\"}");
    const std::string refused = send(entry()->getPostData());
    EXPECT_EQ(0, entry()->parseJsonData((void*)refused.c_str()));
    EXPECT_EQ("Lottery closed", promptText());
    EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
    // Without a player record there is nobody to ask for.
    CUserInfo::shared()->m_pUserInfo.reset();
    // An empty body is how the entry data says that there is no request to send.
    EXPECT_EQ("", entry()->getPostData());
}

TEST_F(LotteryEntryDataTest, FailedRepliesChangeNothingAndOnlyCodesAbove900Prompt)
{
    struct Case
    {
        const char* szName;
        const char* szReply;
        // Compared with the whole console line after its prefix, not just a part of it. Code 500
        // therefore shows that its message stays out of the log, and code 905 that its message
        // goes in.
        const char* szLog;     // the one log line expected, or null for none
        const char* szPrompt;  // "" for none
    } cases[] = {
        {"code as text", "{\"code\":\"1\",\"info\":{\"Gold\":{\"SurplusTimes\":9}}}", nullptr, ""},
        {"no code", "{\"info\":{\"Gold\":{\"SurplusTimes\":9}}}", nullptr, ""},
        {"code as float", "{\"code\":1.5,\"info\":{\"Gold\":{\"SurplusTimes\":9}}}", nullptr, ""},
        {"null", nullptr, nullptr, ""},
        {"empty", "", nullptr, ""},
        {"not JSON", "{\"code\":1,", nullptr, ""},
        {"code 0", "{\"code\":0,\"info\":{\"Gold\":{\"SurplusTimes\":9}},\"errMsg\":\"x\"}", "Error UIWindow!!!", ""},
        {"code 500", "{\"code\":500,\"info\":{},\"errMsg\":\"Server asleep\"}", "Error UIWindow!!!()", ""},
        {"code 905", "{\"code\":905,\"info\":{},\"errMsg\":\"Try later\"}", "Error UIWindow!!!(Try later)", "Try later"},
        {"code 905 without text", "{\"code\":905,\"info\":{},\"errMsg\":7}", "Error UIWindow!!!()", ""},
    };
    // A good reply first gives the blocks and keys values that a failed one could spoil. Had they
    // started at zero, a wrongly cleared block would go unnoticed.
    ASSERT_EQ(1, parse(bothKinds(kNow + 600, kNow + 3600).c_str()));
    const std::string keys = cachedLottery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Lines logged by the previous case are dropped, so the count below belongs to this reply
        // alone.
        cocos2d::CCConsoleCapture::clear();
        env.step(200);  // earlier prompts gone
        ASSERT_EQ("", promptText());
        EXPECT_EQ(0, parse(c.szReply));
        EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
        EXPECT_EQ("0,1,3600,280,2500", block(entry()->getDiamond()));
        EXPECT_EQ(keys, cachedLottery());
        int nLines = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            if (line.find("Error UIWindow") == std::string::npos) continue;
            ++nLines;
            // A case that expects no line compares against a placeholder here, so an unexpected
            // line fails with its own text in the message.
            EXPECT_EQ(std::string("Cocos2d: ") + (c.szLog ? c.szLog : "<none>"), line);
        }
        // Counted as well as compared, because the loop above would also pass if the expected line
        // never came.
        EXPECT_EQ(c.szLog ? 1 : 0, nLines);
        EXPECT_EQ(c.szPrompt, promptText());
        // The position has a meaning only when a prompt is shown; without one promptPosition gives
        // (-1, -1). A shown prompt sits in the middle of the UI area.
        if (*c.szPrompt) {
            cocos2d::CCSize ui = CDeviceConfig::getUISize();
            EXPECT_EQ(ui.width / 2, promptPosition().x);
            EXPECT_EQ(ui.height / 2, promptPosition().y);
        }
    }
}

// Numbers no block can hold refuse the reply whole: the entry window would read "免费次数
// -2147483648" or count "97251:21:07" down. A weekly free draw 150 hours away, one at the
// longest wait, or a free draw already due, is kept.
TEST_F(LotteryEntryDataTest, NumbersNoBlockCanHoldRefuseTheReply)
{
    // The two values stand one second apart on either side of the limit, so the cases pin down
    // that the longest wait itself is still accepted.
    const std::string kLongest = std::to_string(kNow + CGuiLotteryEntryData::c_nLongestWait);
    const std::string kPastLongest = std::to_string(kNow + CGuiLotteryEntryData::c_nLongestWait + 1);
    const struct
    {
        const char* szName;
        // The search text must pick out the right kind, as the first match is the one replaced.
        // Gold comes first but has 3 free draws per period, so looking for a total of 1 finds the
        // diamond entry.
        std::string strFrom, strTo;  // in the good reply of both kinds
        bool bKept;
    } cases[] = {
        {"free draws left below 0", "\"SurplusTimes\":2", "\"SurplusTimes\":-2147483648", false},
        {"free draws per period past a count", "\"TotalFreeTimes\":1", "\"TotalFreeTimes\":2147483647", false},
        {"a price below 0", "\"TenUnitPrice\":2500", "\"TenUnitPrice\":-1", false},
        {"the next free draw in 2038", std::to_string(kNow + 3600), "2147483647", false},
        {"the next free draw before 1970", std::to_string(kNow + 600), "-5", false},
        {"the next free draw just past the longest wait", std::to_string(kNow + 3600), kPastLongest, false},
        {"the next free draw 150 hours away", std::to_string(kNow + 3600), std::to_string(kNow + 150 * 3600), true},
        {"the next free draw at the longest wait", std::to_string(kNow + 3600), kLongest, true},
        {"a free draw already due", std::to_string(kNow + 600), std::to_string(kNow - 7200), true},
        {"free draws sent as text", "\"SurplusTimes\":2", "\"SurplusTimes\":\"2\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Each case starts from new entry data, so a reply kept by the case before cannot stand in
        // for the baseline parsed next.
        CGuiLotteryEntryData::purgeShared();
        // The baseline uses waits of 900 and 1800, unlike the 600 and 3600 of the reply under
        // test. Otherwise a refused reply and an accepted one could leave the same numbers behind.
        ASSERT_EQ(1, parse(bothKinds(kNow + 900, kNow + 1800).c_str()));
        const std::string strKeys = cachedLottery();
        std::string strReply = bothKinds(kNow + 600, kNow + 3600);
        const std::size_t at = strReply.find(c.strFrom);
        // Guards the table itself: a search text that no longer occurs would leave the reply good
        // and test nothing.
        ASSERT_NE(std::string::npos, at);
        strReply.replace(at, c.strFrom.size(), c.strTo);
        EXPECT_EQ(c.bKept ? 1 : 0, parse(strReply.c_str()));
        if (c.bKept) {
            // A difference is enough here, since at least one of the two times always departs from
            // the baseline, even when the changed number is something else.
            EXPECT_NE(strKeys, cachedLottery());
        } else {
            // Both blocks are checked although one number is bad: a fault in the diamond part must
            // also keep the good gold part from being taken over.
            EXPECT_EQ("2,3,900,10000,90000", block(entry()->getGold()));
            EXPECT_EQ("0,1,1800,280,2500", block(entry()->getDiamond()));
            EXPECT_EQ(strKeys, cachedLottery());
        }
    }
}

TEST_F(LotteryEntryDataTest, AKindMissingFromTheReplyKeepsItsBlockAndKeys)
{
    ASSERT_EQ(1, parse(bothKinds(kNow + 600, kNow + 3600).c_str()));
    const std::string goldKeys = cached(8) + "," + cached(9) + "," + cached(10);
    // Gold is a number here instead of an object, which counts as missing. The diamond time lies
    // 400 seconds before kNow, since 1717214000 - 1717214400 = -400.
    ASSERT_EQ(1, parse("{\"code\":1,\"info\":{\"Gold\":7,\"Diamond\":{\"SurplusTimes\":1,\"TotalFreeTimes\":1,"
                       "\"RemainingTime\":1717214000,\"OnceUnitPrice\":300,\"TenUnitPrice\":2700}}}"));
    EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
    // A free draw already due keeps its negative wait in the block; it is not raised to 0.
    EXPECT_EQ("1,1,-400,300,2700", block(entry()->getDiamond()));
    EXPECT_EQ(goldKeys, cached(8) + "," + cached(9) + "," + cached(10));
    EXPECT_EQ("1,1,1717214000", cached(11) + "," + cached(12) + "," + cached(13));
    // An "info" that is no object changes nothing and still counts as a success.
    ASSERT_EQ(1, parse("{\"code\":1,\"info\":[]}"));
    EXPECT_EQ("1,1,-400,300,2700", block(entry()->getDiamond()));
}

TEST_F(LotteryEntryDataTest, TheBadgeShowsWhenAFreeDrawIsDueOrNothingIsCached)
{
    struct Case
    {
        const char* szName;
        int arrKeys[6];  // values of keys 8 to 13; -99 leaves the key out
        bool bBadge;
    } cases[] = {
        {"nothing cached", {-99, -99, -99, -99, -99, -99}, true},
        {"both used up, both times ahead", {0, 3, (int)kNow + 60, 0, 1, (int)kNow + 60}, false},
        {"a gold free draw left", {1, 3, (int)kNow + 60, 0, 1, (int)kNow + 60}, true},
        {"gold time passed a second ago", {0, 3, (int)kNow - 1, 0, 1, (int)kNow + 60}, true},
        {"gold time is now", {0, 3, (int)kNow, 0, 1, (int)kNow + 60}, false},
        {"a diamond free draw left", {0, 3, (int)kNow + 60, 1, 1, (int)kNow + 60}, true},
        {"diamond time passed", {0, 3, (int)kNow + 60, 0, 1, (int)kNow - 1}, true},
        {"diamond keys missing", {0, 3, (int)kNow + 60, -99, -99, -99}, true},
        {"gold time missing", {0, 3, -99, 0, 1, (int)kNow + 60}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // A new cache holds nothing until it is loaded, so keys written by the case before do not
        // show through where this one leaves a key out.
        CCacheData::purgeShared();
        for (int i = 0; i < 6; ++i) {
            if (c.arrKeys[i] != -99) {
                // Written straight to the cache and not through a reply, because a reply fills a
                // kind's three keys together and could not leave one out.
                ASSERT_TRUE(CCacheData::shared()->setCached((E_CacheKey)(8 + i), c.arrKeys[i]));
            }
        }
        // The time has to lie strictly in the past: kNow - 1 shows the badge and kNow itself does
        // not. A missing key shows it as well, even if the other kind is complete and used up.
        EXPECT_EQ(c.bBadge, LotteryCahedateAcess::shared()->judgeWhetherHaveFreeLottery());
    }
}

namespace {

// Stands in for the cache writer: it turns down the gold total, key 9, and passes other keys on to
// the real cache. Refusing the middle key of three shows both what was written before it and what
// is skipped after it.
bool refuseKey9(E_CacheKey eKey, int nValue)
{
    if (eKey == eCacheKey_Lottery_Gold_TotalFreeTimes) return false;
    return CCacheData::shared()->setCached(eKey, nValue);
}

}  // namespace

TEST_F(LotteryEntryDataTest, ARefusedCacheWriteStopsThatKindsWritesButTheBlockIsFilled)
{
    LotteryCahedateAcess::testSetCacheWriter(&refuseKey9);
    // Key 8 is written before the refusal and stays, key 10 is never tried, and the result 0
    // reports the failure. Nothing is rolled back.
    EXPECT_EQ(0, LotteryCahedateAcess::shared()->setGoldLotteryData(1, 2, 3));
    EXPECT_EQ("1,-,-,-,-,-", cachedLottery());
    // The kinds are written independently, so the gold refusal does not stop the diamond keys.
    EXPECT_EQ(1, LotteryCahedateAcess::shared()->setDiamondLotteryData(4, 5, 6));
    EXPECT_EQ("1,-,-,4,5,6", cachedLottery());
    int a = 0, b = 0, c = 0;
    // Reading reports 0 as soon as a kind's keys are incomplete, so callers must look at the
    // result before using the three numbers.
    EXPECT_EQ(0, LotteryCahedateAcess::shared()->getCacheGoldLotteryData(&a, &b, &c));
    EXPECT_EQ(1, LotteryCahedateAcess::shared()->getCacheDiamondLotteryData(&a, &b, &c));
    // Packs the three numbers into one, 456, so a swapped pair would show up too.
    EXPECT_EQ(4 * 100 + 5 * 10 + 6, a * 100 + b * 10 + c);

    CCacheData::purgeShared();
    // The reply still counts as a success: the cache is a copy for later, and the block is filled
    // whether or not the copy could be saved.
    ASSERT_EQ(1, parse(bothKinds(kNow + 600, kNow + 3600).c_str()));
    EXPECT_EQ("2,3,600,10000,90000", block(entry()->getGold()));
    EXPECT_EQ("2,-,-,0,1," + std::to_string(kNow + 3600), cachedLottery());
}

TEST_F(LotteryEntryDataTest, TheStateValuesStartAtZeroAndTheGuideReplySetsTheFlag)
{
    // These checks rely on the fixture having purged the entry data, so the values seen are those
    // of a newly made object.
    EXPECT_EQ("0,0,0,0,0", block(entry()->getGold()));
    EXPECT_EQ("0,0,0,0,0", block(entry()->getDiamond()));
    EXPECT_EQ(CGuiLotteryEntryData::eLotteryDialType_None, entry()->getLotteryDialType());
    EXPECT_EQ(0, entry()->m_nDialState);
    EXPECT_EQ(0, entry()->m_nRequestStatus);
    EXPECT_FALSE(entry()->m_bGuideLottery);
    entry()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
    // Compared with the plain number, so a change in the order of the enum is noticed.
    EXPECT_EQ(2, entry()->getLotteryDialType());
    entry()->setGuideLottery("{\"code\":1}");
    EXPECT_TRUE(entry()->m_bGuideLottery);
    // The reply text is kept word for word beside the flag.
    EXPECT_EQ("{\"code\":1}", entry()->m_strGuideReply);
    CGuiLotteryEntryData::purgeShared();
    EXPECT_FALSE(entry()->m_bGuideLottery);
    // Purging brings back a fresh object, so the flag and the dial type do not outlive it.
    EXPECT_EQ(0, entry()->getLotteryDialType());
}
