// The draw reply model: the structure checks with their error texts (also logged), the lists it
// reads, the free-draw records, what it writes outside the guide (cache, player record, daily rewards,
// achievement, bought exp card) and that the guide's canned reply writes none of it.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindowManager.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"

using namespace lotterytest;

namespace {

// A fresh fixture per test starts the player at 100/20000, then the tests hand reply text straight
// to the shared model, with no window or request between. They compare three places afterwards:
// the model's own result, the live player record and the lottery cache. A reply can fill the first
// and still leave the other two alone, which is how the guide's reply is told from a real draw.
class LotteryModelTest : public LotteryTest
{
protected:
    LotteryModelTest() { loadProfile(100, 20000); }
    static CGUILotteryModel* model() { return CGUILotteryModel::sharedLotteryModel(); }
    // Sends the text through praseJsonString and hands back its return code. The error starts as a
    // marker, so a case can tell "the model left the text alone" from "the model wrote an empty
    // text".
    static int parse(const std::string& text, std::string* pError = nullptr)
    {
        std::string error = "<untouched>";
        int n = model()->praseJsonString(text.c_str(), error);
        if (pError) *pError = error;
        return n;
    }
    // Joins both currencies of the live player record as ants/game, so one comparison catches a
    // write to either. 100/20000 is the untouched profile.
    static std::string currencies()
    {
        const auto& p = CUserInfo::shared()->m_pUserInfo;
        return std::to_string(p->m_nAntsCurrency) + "/" + std::to_string(p->m_nGameCurrency);
    }
};

}  // namespace

// All cases run against one model and one log, so the log checks work on differences and the store
// checks can expect the starting values every time.
TEST_F(LotteryModelTest, EachMissingSectionFailsWithItsOwnText)
{
    // The error text, which the dial prompts, names the problem; the log line names it too.
    struct Case
    {
        const char* szName;
        std::string strReply;
        // -2 is text that does not parse and -3 a section of the wrong shape. Otherwise the
        // reply's own code comes back, with a missing code read as 0.
        int nResult;
        std::string strError;  // what the player reads
        const char* szLogged;  // the problem logged, or nullptr
    } cases[] = {
        {"not JSON", "{\"code\":1,", -2, "bad json string", "bad json string"},
        {"root an array", "[1,2]", -3, "root is not object", "root is not object"},
        {"no info", "{\"code\":1}", -3, "key info is not object", "key info is not object"},
        {"info a text", "{\"code\":1,\"info\":\"x\"}", -3, "key info is not object", "key info is not object"},
        {"no Goods", drawReply({kViewGoods, kRecord, kUser, kBuy}), -3, "key Goods is not object", "key Goods is not object"},
        {"Goods an array", drawReply({"\"Goods\":[]", kViewGoods, kRecord, kUser, kBuy}), -3, "key Goods is not object",
         "key Goods is not object"},
        {"no ViewGoods", drawReply({kGoodsTen, kRecord, kUser, kBuy}), -3, "key ViewGoods is not array",
         "key ViewGoods is not array"},
        {"ViewGoods an object", drawReply({kGoodsTen, "\"ViewGoods\":{}", kRecord, kUser, kBuy}), -3,
         "key ViewGoods is not array", "key ViewGoods is not array"},
        {"no LotteryRecord", drawReply({kGoodsTen, kViewGoods, kUser, kBuy}), -3, "key LotteryRecord is not object",
         "key LotteryRecord is not object"},
        {"no TNUser", drawReply({kGoodsTen, kViewGoods, kRecord, kBuy}), -3, "key TNUser is not object",
         "key TNUser is not object"},
        {"no BuyGoods", drawReply({kGoodsTen, kViewGoods, kRecord, kUser}), -3, "key BuyGoods is not object",
         "key BuyGoods is not object"},
        {"code 3", "{\"code\":3,\"errMsg\":\"钻石不足\",\"info\":{}}", 3, "钻石不足", nullptr},
        {"code 0 without a text", "{\"code\":0,\"info\":{}}", 0, "<untouched>", nullptr},
        {"no code", "{\"info\":{}}", 0, "<untouched>", nullptr},
    };
    const std::string strLogged = "CGUILotteryModel::praseJsonString: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        std::string error;
        // The log keeps growing over the cases, so the counts are taken before the parse and only
        // the increase is checked.
        const int nLinesBefore = d.logLines(strLogged);
        const int nProblemBefore = c.szLogged ? d.logLines(strLogged + c.szLogged) : 0;
        const int nCatchUpBefore = d.logLines("are read from the server again");
        EXPECT_EQ(c.nResult, parse(c.strReply, &error));
        EXPECT_EQ(c.strError, error);
        // An accepted draw the model cannot take in is read again: one line more. One without its
        // "info" the HTTP engine has marked already; the model names itself in one line.
        const bool bAccepted = c.strReply.compare(0, 9, "{\"code\":1") == 0 && c.nResult == -3;
        // The flag above needs both the nine characters up to code 1 and the result -3. "not JSON"
        // begins the same way but ends in -2, and the array root gives -3 without the code, so
        // neither counts as an accepted draw.
        const bool bNoInfo = c.strError == "key info is not object";
        EXPECT_EQ(nCatchUpBefore + (bAccepted && !bNoInfo ? 1 : 0), d.logLines("are read from the server again"));
        // For "no Goods" this is two model lines, the problem and the catch-up, plus one catch-up
        // match above. "no info" also gives two model lines but no catch-up match. "not JSON"
        // gives one line and "code 3" none.
        EXPECT_EQ(nLinesBefore + (c.szLogged ? 1 : 0) + (bAccepted ? 1 : 0), d.logLines(strLogged));
        // The total above would also accept a wrong text, so the line with this exact problem is
        // counted separately.
        if (c.szLogged) { EXPECT_EQ(nProblemBefore + 1, d.logLines(strLogged + c.szLogged)); }
        // Nothing of a refused reply reaches the stores.
        EXPECT_EQ("100/20000", currencies());
        // Six dashes mean that none of the six cached lottery values has been written.
        EXPECT_EQ("-,-,-,-,-,-", cachedLottery());
        EXPECT_EQ(nullptr, model()->getBuyExpCards());
    }
    std::string error;
    // Called directly because the parse helper takes a std::string, which cannot carry a null
    // pointer.
    EXPECT_EQ(-1, model()->praseJsonString(nullptr, error));
    EXPECT_EQ("aJsonString is null", error);
    EXPECT_EQ(1, d.logLines(strLogged + "aJsonString is null"));

    // Replies that are no reply leave the last draw as it was.
    ASSERT_EQ(1, parse(tenDraw()));
    // The pointer is kept to show that the same result object survives. The card count in the loop
    // shows that it was not emptied in place either.
    s_Lottery* pLast = model()->getLottery();
    // The code counts only as a whole JSON number: the text "1" and the fraction 1.0 are both
    // refused, although each reads like an accepted draw.
    for (const char* szReply : {"", "{", "{\"code\":\"1\",\"info\":{}}", "{\"code\":1.0,\"info\":{}}", "{\"info\":{}}"}) {
        // Reads as "the result is 0 or less". The exact code differs between these texts and does
        // not matter here.
        EXPECT_GE(0, parse(szReply)) << szReply;
        EXPECT_EQ(pLast, model()->getLottery()) << szReply;
        EXPECT_EQ(2u, model()->getLottery()->vecTNUserHeroCard.size()) << szReply;
    }
}

// One full reply is followed to every place it lands: the result's lists, the cache, the live
// record and the stored record. A second, smaller reply then shows that lists are replaced and not
// appended to.
TEST_F(LotteryModelTest, ATenDrawIsReadWholeAndWritesTheCacheAndThePlayerRecordOnce)
{
    std::string error;
    ASSERT_EQ(1, parse(tenDraw(), &error)) << error;
    s_Lottery* p = model()->getLottery();
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(2u, p->vecTNUserHeroCard.size());
    // The second card is checked and not the first, which also proves that the list keeps the
    // reply's order.
    EXPECT_EQ("hc-ten-2", p->vecTNUserHeroCard[1].TNUserHeroCardsID);
    EXPECT_EQ(5, p->vecTNUserHeroCard[1].totalExp);
    EXPECT_EQ(1100, p->vecTNUserHeroCard[1].HeroPower);
    ASSERT_EQ(2u, p->vecTNStorage.size());
    // The two amounts of one item differ (2 and 7), so reading one key into the other's field
    // would show.
    EXPECT_EQ(2, p->vecTNStorage[0].NewAmount);
    EXPECT_EQ(7, p->vecTNStorage[0].Amount);
    EXPECT_EQ(2u, p->vecTNUserExpCard.size());
    EXPECT_EQ(1u, p->vecTNUserSkillCard.size());
    ASSERT_EQ(1u, p->vecTNUserEquipment.size());
    EXPECT_EQ("Ember Blade", p->vecTNUserEquipment[0].strEquipName);
    EXPECT_FLOAT_EQ(12.25f, p->vecTNUserEquipment[0].Attack);
    EXPECT_EQ(0, p->vecTNUserEquipment[0].EquipFlag);
    EXPECT_EQ(2u, p->vecTNUserSymbol.size());
    ASSERT_EQ(1u, p->vecViewGood.size());  // the number beside the object leaves no item
    EXPECT_EQ("Gem", p->vecViewGood[0].GoodsName);
    EXPECT_EQ(0, p->stGold.SurplusTimes);
    // The result holds seconds left, not the reply's time stamp. Stamp 1717221600 gives 7200,
    // which puts the clock at 1717214400, and the same clock turns 1717300800 into 86400.
    EXPECT_EQ(7200, p->stGold.nSeconds);
    EXPECT_EQ(1, p->stDiamond.SurplusTimes);
    EXPECT_EQ(86400, p->stDiamond.nSeconds);
    EXPECT_EQ(10, p->AntsCurrency);
    EXPECT_EQ(6000, p->GameCurrency);
    // Gold's three values come first, then diamond's three: free draws left, the free total and
    // the time stamp. The cache keeps the absolute stamp, while the result above keeps the seconds
    // left.
    EXPECT_EQ("0,5,1717221600,1,1,1717300800", cachedLottery());
    EXPECT_EQ("10/6000", currencies());
    // The record file holds the new values.
    CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency = -5;
    // Loading overwrites the -5 just put in memory, so 10/6000 can only come from what the parse
    // stored.
    ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
    EXPECT_EQ("10/6000", currencies());

    // The next parse replaces the result.
    ASSERT_EQ(1, parse(drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kRecord, "\"TNUser\":{}", kBuy})));
    // The lists are read through getLottery() again and not through the earlier pointer, since a
    // parse may put a new result in its place.
    EXPECT_TRUE(model()->getLottery()->vecTNUserHeroCard.empty());
    EXPECT_TRUE(model()->getLottery()->vecViewGood.empty());
    model()->freeMemoryStruct();
    EXPECT_EQ(nullptr, model()->getLottery());
}

// Each case has its own check function because the edge cases look at different lists. All of
// these replies still count as accepted draws, so the oddity is skipped and not reported.
TEST_F(LotteryModelTest, OddSectionsAreReadAsTheirEdgeCasesSay)
{
    const std::string longId(100, 'k');
    struct Case
    {
        const char* szName;
        std::string strReply;
        std::function<void(CGUILotteryModel*)> check;
    } cases[] = {
        {"a record with gold only",
         drawReply({kGoodsEmpty, "\"ViewGoods\":[]",
                    "\"LotteryRecord\":{\"Gold\":{\"SurplusTimes\":3,\"TotalFreeTimes\":5,\"RemainingTime\":1717221600}}",
                    kUser, kBuy}),
         [](CGUILotteryModel* m) {
             // The reply gives gold 3 draws left and a stamp, yet the result stays at 0. A record
             // that lacks Diamond is not used for Gold either, and the cache stays unwritten.
             EXPECT_EQ(0, m->getLottery()->stGold.SurplusTimes);
             EXPECT_EQ(0, m->getLottery()->stGold.nSeconds);
             EXPECT_EQ(0, m->getLottery()->stDiamond.SurplusTimes);
             EXPECT_EQ("-,-,-,-,-,-", cachedLottery());
         }},
        {"objects and a number",
         drawReply({"\"Goods\":{\"TNUserHeroCards\":[{\"TNUserHeroCardsID\":\"a\"},{\"TNUserHeroCardsID\":\"b\"},3],"
                    "\"TNUserSymbol\":{\"x\":1},\"TNStorage\":[null,\"s\",[]]}",
                    "\"ViewGoods\":[]", kRecord, kUser, kBuy}),
         [](CGUILotteryModel* m) {
             // The stray 3 after the two objects is skipped without ending the list or adding a
             // blank card.
             ASSERT_EQ(2u, m->getLottery()->vecTNUserHeroCard.size());
             EXPECT_EQ("b", m->getLottery()->vecTNUserHeroCard[1].TNUserHeroCardsID);
             // An object where a list belongs gives an empty list, and a list of null, text and
             // array elements gives an empty list too.
             EXPECT_TRUE(m->getLottery()->vecTNUserSymbol.empty());
             EXPECT_TRUE(m->getLottery()->vecTNStorage.empty());
         }},
        {"a 100-byte card key",
         drawReply({"\"Goods\":{\"TNUserHeroCards\":[{\"TNUserHeroCardsID\":\"" + longId + "\",\"HeroDefinitionID\":101}]}",
                    "\"ViewGoods\":[]", kRecord, kUser, kBuy}),
         [longId](CGUILotteryModel* m) { EXPECT_EQ(longId, m->getLottery()->vecTNUserHeroCard[0].TNUserHeroCardsID); }},
        {"numbers as texts",
         drawReply({"\"Goods\":{\"TNUserExpCards\":[{\"TNUserExpCardsID\":7,\"ExpCardNum\":\"3\",\"Amount\":2.9}]}",
                    "\"ViewGoods\":[]", kRecord, kUser, kBuy}),
         [](CGUILotteryModel* m) {
             // The item is kept even though its id is the number 7 and not a text.
             ASSERT_EQ(1u, m->getLottery()->vecTNUserExpCard.size());
             // A count sent as the text "3" is read as 3, and the fraction 2.9 below is cut to 2,
             // not rounded.
             EXPECT_EQ(3, m->getLottery()->vecTNUserExpCard[0].ExpCardNum);
             EXPECT_EQ(2, m->getLottery()->vecTNUserExpCard[0].Amount);
         }},
        {"an empty bought list",
         drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kRecord, kUser, "\"BuyGoods\":{\"TNUserExpCards\":[]}"}),
         [](CGUILotteryModel* m) { EXPECT_EQ(nullptr, m->getBuyExpCards()); }},
        {"two bought stacks and a number",
         drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kRecord, kUser,
                    "\"BuyGoods\":{\"TNUserExpCards\":[{\"TNUserExpCardsID\":\"b1\",\"ExpCardNum\":1,\"Amount\":1},"
                    "{\"TNUserExpCardsID\":\"b2\",\"ExpCardNum\":2,\"Amount\":6},4]}"}),
         [](CGUILotteryModel* m) {
             ASSERT_NE(nullptr, m->getBuyExpCards());
             // The model offers a single bought stack: the last object in the list wins over b1,
             // and the number after it does not clear it.
             EXPECT_EQ("b2", m->getBuyExpCards()->TNUserExpCardsID);
             EXPECT_EQ(6, m->getBuyExpCards()->Amount);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Without a new model a bought card or a result of an earlier case could still be there,
        // and the cases would depend on their order.
        CGUILotteryModel::purgeSharedLotteryModel();
        std::string error;
        // Must stop the test on failure, since the checks read the result without testing it for
        // null.
        ASSERT_EQ(1, parse(c.strReply, &error)) << error;
        c.check(model());
    }
}

// Each row is checked in the player record and in the draw's result, which have to agree. A key
// that is missing, null, an empty text, a word or a list keeps the old value, while a real 0 is
// written.
TEST_F(LotteryModelTest, CurrenciesAreWrittenOnlyWhenTheReplyGivesNumbers)
{
    struct Case
    {
        const char* szUser;
        const char* szAfter;
    } cases[] = {
        {"{}", "100/20000"},
        {"{\"AntsCurrency\":55}", "55/20000"},
        {"{\"GameCurrency\":\"123\"}", "100/123"},
        {"{\"AntsCurrency\":null,\"GameCurrency\":\"lots\"}", "100/20000"},
        {"{\"AntsCurrency\":\"\",\"GameCurrency\":[1]}", "100/20000"},
        {"{\"AntsCurrency\":0,\"GameCurrency\":0}", "0/0"},
        // A number outside the int range leaves its currency alone; a fraction keeps its whole part.
        {"{\"GameCurrency\":3000000000}", "100/20000"},
        {"{\"GameCurrency\":1e20}", "100/20000"},
        {"{\"AntsCurrency\":-3000000000,\"GameCurrency\":12.5}", "100/12"},
        {"{\"GameCurrency\":999999999}", "100/999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szUser);
        // Every row starts from 100/20000 again. Otherwise the 55 written by the second row would
        // show up in the third, which expects 100/123.
        loadProfile(100, 20000);
        // An unusable currency does not fail the draw: the parse still returns 1.
        ASSERT_EQ(1, parse(drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kRecord, std::string("\"TNUser\":") + c.szUser, kBuy})));
        EXPECT_EQ(c.szAfter, currencies());
        // The result says what the player has after the draw either way.
        EXPECT_EQ(c.szAfter, std::to_string(model()->getLottery()->AntsCurrency) + "/" +
                                 std::to_string(model()->getLottery()->GameCurrency));
    }
    // A purse past what a count holds refuses the draw's writes: nothing of it is kept.
    loadProfile(100, 20000);
    // 2147483647 still fits an int, so it is not skipped like 3000000000 above but reaches the
    // write and is refused there. 999999999 was accepted. Only "not 1" is asked of the result
    // code.
    EXPECT_NE(1, parse(drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kRecord, "\"TNUser\":{\"GameCurrency\":2147483647}",
                                  kBuy})));
    EXPECT_EQ("100/20000", currencies());
}

// The same reply is parsed twice, first as the guide's and then as a real draw. The guide has to
// come first: its checks rely on stores that are still empty.
TEST_F(LotteryModelTest, DailyRewardsAndTheAchievementAreStoredOutsideTheGuideOnly)
{
    const std::string reply = drawReply(
        {kGoodsTen, kViewGoods, kRecord, kUser,
         "\"BuyGoods\":{\"TNUserExpCards\":[{\"TNUserExpCardsID\":\"b1\",\"ExpCardNum\":1,\"Amount\":1}]}",
         "\"TNDailyRewardRec\":[{\"TNDailyRewardRecID\":\"d1\",\"DailyActivityDefinitionID\":4,\"ActivityType\":2,"
         "\"ActivityAmount\":1,\"ActivityTime\":\"2024-06-01 12:00:00\",\"PickupTime\":\"\"},5]",
         "\"TNAchievementRec\":{\"TNAchievementRecID\":\"a1\",\"AchievementType\":7,\"PickupStage\":1,"
         "\"AchievementStage\":2}"});
    // The daily activity window is held, so it receives the event.
    ASSERT_NE(nullptr, CUIWindowManager::shared()->FetchUIWnd(E_UIWND_EverydayActivity, true));
    // Collects the events sent to the daily activity window while it lives. The observer holds
    // this object's address, so the destructor must remove it, also when an ASSERT leaves the test
    // early.
    struct Delivered
    {
        Delivered()
        {
            CUIWindowManager::setEventObserver([this](E_UIWindowId eId, int nEvent) {
                if (eId == E_UIWND_EverydayActivity) events.push_back(nEvent);
            });
        }
        ~Delivered() { CUIWindowManager::setEventObserver(nullptr); }
        std::vector<int> events;
    } delivered;

    // The guide's canned reply: the draw is built, nothing is kept.
    CGuiLotteryEntryData::shared()->setGuideLottery(reply.c_str());
    ASSERT_EQ(1, parse(reply));
    EXPECT_EQ(2u, model()->getLottery()->vecTNUserHeroCard.size());
    EXPECT_EQ(7200, model()->getLottery()->stGold.nSeconds);
    // The result shows the reply's 10 although the player record keeps its 100. The dial can show
    // the guide's draw while nothing is written.
    EXPECT_EQ(10, model()->getLottery()->AntsCurrency);
    EXPECT_EQ("100/20000", currencies());
    EXPECT_EQ("-,-,-,-,-,-", cachedLottery());
    EXPECT_EQ(nullptr, model()->getBuyExpCards());
    EXPECT_TRUE(CUserData::shared()->m_mapTNDailyRewardRec.empty());
    EXPECT_TRUE(CUserData::shared()->m_mapTNAchievementRec.empty());
    // Events are looked for after two frames, as in the second half, so a late one would be seen
    // here too.
    env.step(2);
    EXPECT_TRUE(delivered.events.empty());

    // Only the flag is cleared. The canned text stays set, so it is the flag that decides whether
    // a reply is kept.
    CGuiLotteryEntryData::shared()->m_bGuideLottery = false;
    ASSERT_EQ(1, parse(reply));
    EXPECT_EQ("10/6000", currencies());
    EXPECT_EQ("0,5,1717221600,1,1,1717300800", cachedLottery());
    ASSERT_NE(nullptr, model()->getBuyExpCards());
    EXPECT_EQ("b1", model()->getBuyExpCards()->TNUserExpCardsID);
    // One record from a list of two elements: the trailing 5 is skipped.
    ASSERT_EQ(1u, CUserData::shared()->m_mapTNDailyRewardRec.size());
    EXPECT_EQ(2, CUserData::shared()->m_mapTNDailyRewardRec["d1"]->ActivityType);
    SC_TNAchievementRec* pAchievement = CUserData::shared()->getSCCTNAchievementRec("a1");
    ASSERT_NE(nullptr, pAchievement);
    EXPECT_EQ(7, pAchievement->AchievementType);
    EXPECT_EQ(1, pAchievement->PickupStage);
    EXPECT_EQ(2, pAchievement->AchievementStage);
    env.step(2);
    // Exactly one event, number 0, reaches the window for the whole reply.
    EXPECT_EQ(std::vector<int>{0}, delivered.events);
}
