/*
 * Checks the data side of hero level-up with no window open: level and power arithmetic, the
 * automatic choice of experience cards, the lists of owned cards, readiness for level-up and
 * evolution, and the cursor over the heroes. Most tests load definitions and user records through
 * the driver, then call the shared hero data object and read its members back. That object carries
 * the chosen hero, the working list of cards and the filled slots from one call to the next, so
 * gold and hero have to be set before the call under test. The arithmetic test needs none of this,
 * as it calls static functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "hero_test_env.h"

namespace herotest {
namespace {

TEST(HeroUpgradeArithmetic, LevelsPowerAndBanners)
{
    // The totals fit step * level * (level - 1) / 2: level 1 gives 0 and level 10 gives 100 * 45 =
    // 4500. By the same rule level 6 starts at 1500, the figure the auto-add cases rely on.
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelTotalExp(1, 1, 30, 100), 0);
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelTotalExp(10, 1, 30, 100), 4500);
    // Only the level and the step count.
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelTotalExp(10, 7, 99, 100), 4500);
    // Unlike the total, the need for one level does depend on the second argument. Both results
    // fit (level - second + 1) * step: 10 * 100 = 1000 and 8 * 100 = 800.
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelNeedExp(10, 1, 100), 1000);
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelNeedExp(10, 3, 100), 800);
    // With 1 as the second argument the two functions must agree: 5500 - 4500 = 1000. With 3 they
    // would not, since the total ignores that argument.
    EXPECT_EQ(CGUIHeroUpgradeData::getHeroLevelTotalExp(11, 1, 30, 100) - CGUIHeroUpgradeData::getHeroLevelTotalExp(10, 1, 30, 100),
              CGUIHeroUpgradeData::getHeroLevelNeedExp(10, 1, 100));

    // The first value fits a fifth of the first stat in whole numbers plus the other three: 200 +
    // 60 = 260. The second pins the rounding, as -7 / 5 is cut toward zero to -1 and not down to
    // -2.
    EXPECT_EQ(CGUIHeroUpgradeData::getPowerNum(1003, 10, 20, 30), 260);
    EXPECT_EQ(CGUIHeroUpgradeData::getPowerNum(-7, 0, 0, 0), -1);

    // Indexed by star count. The entries for 0 and 8 lie outside the seven star levels and fall
    // back to the green banner, which two stars also use.
    const char* const banners[] = {"banner_green.png",  "banner_gray.png",   "banner_green.png",
                                   "banner_blue.png",   "banner_purple.png", "banner_purple.png",
                                   "banner_gold.png",   "banner_gold.png",   "banner_green.png"};
    for (int nStars = 0; nStars <= 8; ++nStars)
        EXPECT_EQ(CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(nStars), banners[nStars]) << nStars;
}

TEST_F(HeroTest, AutoAddFillsSlotsFromTheLargestCardAndTopsUpOnce)
{
    // Five cards of 100 and one of 1000, so a need of 1250 can't be met exactly.
    const std::string kMixed = R"([{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":5},
                                   {"TNUserExpCardsID":"s1000","ExpCardNum":2,"Amount":1}])";
    std::string strSeven = "[";
    for (int i = 1; i <= 7; ++i)
        strSeven += std::string(i > 1 ? "," : "") + R"({"TNUserExpCardsID":"t)" + std::to_string(i) + R"(","ExpCardNum":3,"Amount":1})";
    strSeven += "]";
    struct Case
    {
        const char* name;
        int totalExp;  // target level 6 starts at 1500
        std::string stacks;
        int gold;
        int result;
        const char* slots;
        int total;
        int need;
    };
    // The budget is the smaller of need and gold. In the first case 1500 - 250 = 1250: one 1000
    // fits, two 100s fit in the remaining 250, and one more 100 tops up the last 50 in a slot of
    // its own, giving 1300. In the second, nothing fits within 300, so the top-up alone places the
    // 1000. With 250 gold the large card is passed over, and two 100s plus the top-up make 300.
    const std::vector<Case> cases = {
        {"need 1250, ample gold", 250, kMixed, 100000, 0, "s1000 x1, s100 x2, s100 x1", 1300, 1250},
        {"one large card over a small need", 1200, R"([{"TNUserExpCardsID":"s1000","ExpCardNum":2,"Amount":1}])", 100000, 0,
         "s1000 x1", 1000, 300},
        {"seven stacks fit, six slots", 250, strSeven, 100000, 0, "t7 x1, t6 x1, t5 x1, t4 x1, t3 x1, t2 x1", 60, 1250},
        {"gold limits the budget", 250, kMixed, 250, 0, "s100 x2, s100 x1", 300, 1250},
        {"hero at its target level", 1500, kMixed, 100000, 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gold(c.gold);
        // The hero's experience and the stacks vary while the target level stays at 6, so the need
        // is 1500 less the experience, and zero in the last case.
        hero(c.totalExp, 3, 2, c.stacks, 6);
        EXPECT_EQ(data()->Sift_ExpCard_ToFill_DataVector(), c.result);
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(data()->m_stUpgradeData.TotalExp, c.total);
        // Each point of experience costs one gold, so both totals carry the same number.
        EXPECT_EQ(data()->m_stUpgradeData.GoldCost, c.total);
        EXPECT_EQ(data()->m_nNeedExp, c.need);
    }

    // The working list lost exactly the cards placed.
    gold(100000);
    hero(250, 3, 2, kMixed, 6);
    ASSERT_EQ(data()->Sift_ExpCard_ToFill_DataVector(), E_AutoAdd_Filled);
    // A stack that is used up keeps its entry with amount 0. The list runs from the smallest card
    // to the largest, so s100 comes first with 5 - 3 = 2 left and s1000 follows with none.
    ASSERT_EQ(data()->m_vecWorkExpCard.size(), 2u);
    EXPECT_EQ(data()->m_vecWorkExpCard[0].TNUserExpCardsID, "s100");
    EXPECT_EQ(data()->m_vecWorkExpCard[0].Amount, 2);
    EXPECT_EQ(data()->m_vecWorkExpCard[1].Amount, 0);
    EXPECT_EQ(data()->getFillExpCardPosCount(), 3);
    // Slot indexes count from 0, so three filled slots leave index 3 as the first empty one.
    EXPECT_EQ(data()->getEmptyPosIndex(), 3);
    // Stack s100 sits in slots 1 and 2, and the first of them is returned. Ids are compared whole:
    // "s10" is a mere prefix and finds nothing.
    EXPECT_EQ(data()->getExpPosIndex("s100"), 1);
    EXPECT_EQ(data()->getExpPosIndex("s10"), -1);

    // Without gold nothing changes, not even an earlier selection.
    gold(0);
    EXPECT_EQ(data()->Sift_ExpCard_ToFill_DataVector(), E_AutoAdd_GoldNotEnough);
    EXPECT_EQ(slots(), "s1000 x1, s100 x2, s100 x1");
    EXPECT_EQ(data()->m_stUpgradeData.TotalExp, 1300);
}

TEST_F(HeroTest, OwnedListSkipsEmptyStacksAndFailsOnAnUnknownCard)
{
    hero(250, 3, 2, R"([{"TNUserExpCardsID":"a","ExpCardNum":2,"Amount":2},{"TNUserExpCardsID":"b","ExpCardNum":1,"Amount":0},
                        {"TNUserExpCardsID":"c","ExpCardNum":1,"Amount":3}])", 6);
    // The owned list keeps the order of the records and drops b, whose amount is 0. The working
    // list holds the same stacks sorted by experience, so c with its card of 100 moves ahead of a.
    ASSERT_EQ(data()->m_vecUserExpCard.size(), 2u);
    EXPECT_EQ(data()->m_vecUserExpCard[0].TNUserExpCardsID, "a");
    EXPECT_EQ(data()->m_vecUserExpCard[0].ExpCardName, "Large");
    EXPECT_EQ(data()->m_vecUserExpCard[0].SmallIcon, "exp_2.png");
    EXPECT_EQ(data()->m_vecWorkExpCard[0].TNUserExpCardsID, "c");  // sorted by exp

    d.userRecords(R"({"TNUserExpCards":[{"TNUserExpCardsID":"a","ExpCardNum":1,"Amount":1},
                                        {"TNUserExpCardsID":"b","ExpCardNum":9,"Amount":1}]})");
    // Card number 9 has no definition. The fill stops there and reports failure, leaving a, read
    // before it, in the owned list and the working list empty.
    EXPECT_FALSE(data()->fillDataToVec_UserExpCard());
    EXPECT_EQ(data()->m_vecUserExpCard.size(), 1u);
    EXPECT_TRUE(data()->m_vecWorkExpCard.empty());

    // Stacks that are all used up: the fill succeeds with nothing listed, and auto-add must not
    // take "the first stack" of an empty list.
    d.userRecords(R"({"TNUserExpCards":[{"TNUserExpCardsID":"a","ExpCardNum":1,"Amount":0}]})");
    // Having cards is judged by the records and not by their amounts: a stack at 0 still counts,
    // while an empty section makes both this check and the fill fail.
    EXPECT_TRUE(data()->isHaveExpCard());
    EXPECT_TRUE(data()->fillDataToVec_UserExpCard());
    EXPECT_TRUE(data()->m_vecUserExpCard.empty());
    EXPECT_EQ(data()->Sift_ExpCard_ToFill_DataVector(), E_AutoAdd_NoSuitableCard);
    EXPECT_EQ(slots(), "");

    d.userRecords(R"({"TNUserExpCards":[]})");
    EXPECT_FALSE(data()->isHaveExpCard());
    EXPECT_FALSE(data()->fillDataToVec_UserExpCard());
}

TEST_F(HeroTest, ReadinessForLevelUpAndEvolution)
{
    hero(0, 19, 3, "[]", 20);
    SC_TNUserHeroCards* pCard = data()->getCurHeroCard();
    SC_HeroDefinition* pDef = data()->getCurHeroDefinition();
    ASSERT_TRUE(pCard && pDef);

    // Gold of 999 and 1000 straddles the limit for this card, with the level held at 19, one below
    // the cap.
    gold(999);
    EXPECT_FALSE(data()->isHeroCanUp(pCard, pDef));
    gold(1000);
    EXPECT_TRUE(data()->isHeroCanUp(pCard, pDef));
    EXPECT_FALSE(data()->isHeroCanUp(nullptr, pDef));
    pCard->CardLevel = 20;  // the player's level caps heroes at 20
    EXPECT_FALSE(data()->isHeroCanUp(pCard, pDef));
    // Back below the cap, so that the next refusal can come from the level table alone. Gold is
    // made ample for the same reason.
    pCard->CardLevel = 5;
    // A level below the table's top without a row of its own (one past the top is no level).
    d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20,"TotalExp":0},{"Level":12,"MaxLevel":25}])");
    d.player("\"Level\":11,\"GameCurrency\":100000");
    EXPECT_FALSE(data()->isHeroCanUp(pCard, pDef));

    // Without an upgradation row for the next star, pieces and cost are no obstacle.
    struct Case
    {
        int level, stars, gold;
        bool evo;
    };
    // The first case passes with no gold at all. Each of the others changes one thing: level 29 is
    // one short, and five stars leave no further star to reach.
    for (const Case& c : {Case{30, 3, 0, true}, Case{29, 3, 0, false}, Case{30, 5, 0, false}}) {
        pCard->CardLevel = c.level;
        pCard->Stars = c.stars;
        gold(c.gold);
        EXPECT_EQ(data()->isHeroCanEvo(pCard, pDef), c.evo) << c.level << " " << c.stars;
    }
    EXPECT_FALSE(data()->isHeroCanEvo(pCard, nullptr));

    // The row of type 2 is a decoy for the same star. If it were read, one piece and one gold
    // would do, and the refused cases below would pass.
    d.definitions("UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":4,"Amount":10,"TotalNum":0,"Cost":5000},
                                             {"UpgradationType":2,"StarNum":4,"Amount":1,"TotalNum":0,"Cost":1}])");
    // Both pointers are fetched again after the tables are loaded, not carried over from before.
    pCard = data()->getCurHeroCard();
    pDef = data()->getCurHeroDefinition();
    pCard->CardLevel = 30;
    pCard->Stars = 3;
    struct Pieces
    {
        int owned, gold;
        bool evo;
    };
    // Ten pieces and 5000 gold are just enough; the other two cases are one piece or one gold
    // short. The 50 pieces under GoodsID 2 must not be counted for this hero, or nine pieces would
    // pass.
    for (const Pieces& p : {Pieces{9, 5000, false}, Pieces{10, 5000, true}, Pieces{10, 4999, false}}) {
        d.userRecords(R"({"TNStorage":[{"TNStorageID":"p0","GoodsType":2,"GoodsID":2,"Amount":50},
                                       {"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":)" + std::to_string(p.owned) + "}]}");
        gold(p.gold);
        pCard = data()->getCurHeroCard();
        ASSERT_TRUE(pCard);
        pCard->CardLevel = 30;
        pCard->Stars = 3;
        EXPECT_EQ(data()->isHeroCanEvo(pCard, pDef), p.evo) << p.owned << " " << p.gold;
    }
}

TEST_F(HeroTest, CursorWrapsOverTheCollegeOrder)
{
    d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Stars":3,"Used":1},
                                         {"TNUserHeroCardsID":"h2","HeroDefinitionID":102,"Stars":2,"Used":0}]})");
    // The cursor stands at -1 until the first move, so one step forward lands on index 0.
    EXPECT_EQ(data()->m_nHeroIndex, -1);
    EXPECT_TRUE(data()->nextVec_Hero_Info());
    EXPECT_EQ(data()->getCurHeroKey(), "h1");
    EXPECT_EQ(data()->m_nTargetLevel, 20);
    EXPECT_TRUE(data()->nextVec_Hero_Info());
    EXPECT_EQ(data()->getCurHeroKey(), "h2");
    EXPECT_TRUE(data()->nextVec_Hero_Info());  // past the last: back to 0
    EXPECT_EQ(data()->m_nHeroIndex, 0);
    EXPECT_EQ(data()->getCurHeroKey(), "h1");
    EXPECT_TRUE(data()->last_Hero_Info());  // before 0: the last
    EXPECT_EQ(data()->m_nHeroIndex, 1);
    EXPECT_EQ(data()->getCurHeroKey(), "h2");
    // The index goes 0, 1, 0, 1 over the four moves, so index 1 is logged twice, once by each
    // direction.
    EXPECT_EQ(d.logLines("Hero_Index : 1"), 2);

    // A key that is empty or matches no card is refused, and the hero chosen before stays current.
    EXPECT_FALSE(data()->setHeroData(""));
    EXPECT_FALSE(data()->setHeroData("nope"));
    EXPECT_EQ(data()->getCurHeroKey(), "h2");
}

}  // namespace
}  // namespace herotest
