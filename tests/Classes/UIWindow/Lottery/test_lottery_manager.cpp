// The lottery manager: drawn items turned into gifts with names and icons from the definitions
// (the model has kept their rows when the reply came, not in the guide), the gift list's ownership of the records,
// and the navigation between the entry (34), dial (35) and reward (36) windows.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"
#include "sqlite/KVSqliteMgr.h"

using namespace lotterytest;
using namespace KelvoDB;

namespace {

// Combines three views of one draw: rows() reads what was stored in the database, gift() prints a
// record of the dial's list as text, and appendAll() moves the parsed result into that list. Tests
// parse first, then append, then compare the texts.
class LotteryManagerTest : public LotteryTest
{
protected:
    LotteryManagerTest()
    {
        // Runs anew for each test. Gift names and icons are looked up in the definitions loaded
        // here, so hero 101 can become "Aria" with "hero101.png".
        loadProfile(100, 20000);
        loadLotteryDefinitions();
    }
    static CGUILotteryManager* manager() { return CGUILotteryManager::shareLotteryManager(); }
    // Every row of the user table in key order, cells joined by "|".
    static std::string rows(E_TblUserData eTbl)
    {
        SC_JsonRecord result;
        std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, eTbl) + " ORDER BY 1;";
        // A failed query gives the same empty text as an empty table.
        if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
            return "";
        std::string text;
        for (const auto& row : result.vecRows) {
            // Each cell is followed by a bar, the last one included, so a row reads
            // "sk-ten-1|501|2|" and then a line break.
            for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
            text += "\n";
        }
        return text;
    }
    static std::string gift(int i)
    {
        Lottery_TNUser_Gift_Info* g = manager()->getLotteryTNUserDialData()->at(i);
        if (!g) return "<none>";
        return std::to_string(g->nGoodsType) + " " + std::to_string(g->nID) + " L" + std::to_string(g->nLevel) + " S" +
               std::to_string(g->nStars) + " x" + std::to_string(g->nAmount) + " [" + g->strName + "] [" + g->strIcon + "]" +
               (g->pDefinition ? " def" : "");
    }
    // Appends every item of a draw result in the order the dial lays them out.
    static void appendAll(s_Lottery* p)
    {
        // The loops take references because the address of each item is passed on, and it should
        // be that of the element in the result. The group order fixes the positions: in the
        // ten-draw, heroes get 0 and 1, storage 2 and 3, exp cards 4 and 5, the skill card 6,
        // equipment 7 and symbols 8 and 9.
        for (auto& i : p->vecTNUserHeroCard) manager()->saveLotteryTNUserDataForTNUserHeroCard(&i);
        for (auto& i : p->vecTNStorage) manager()->saveLotteryTNUserDataForTNStorage(&i);
        for (auto& i : p->vecTNUserExpCard) manager()->saveLotteryTNUserDataForTNUserExpCard(&i);
        for (auto& i : p->vecTNUserSkillCard) manager()->saveLotteryTNUserDataForTNUserSkillCard(&i);
        for (auto& i : p->vecTNUserEquipment) manager()->saveLotteryTNUserDataForTNUserEquipment(&i);
        for (auto& i : p->vecTNUserSymbol) manager()->saveLotteryTNUserDataForTNUserSymbol(&i);
    }
};

}  // namespace

TEST_F(LotteryManagerTest, ATenDrawBecomesTenGiftsAndOneRowPerItem)
{
    std::string error;
    // The parse returns 1 on success and also stores the rows. It is asserted because everything
    // below reads its result.
    ASSERT_EQ(1, CGUILotteryModel::sharedLotteryModel()->praseJsonString(tenDraw().c_str(), error)) << error;
    appendAll(CGUILotteryModel::sharedLotteryModel()->getLottery());
    ASSERT_EQ(10, manager()->getLotteryTNUserDialData()->size());
    EXPECT_TRUE(manager()->isFullForLotteryTNUserDialData());
    // Level and stars are -1 for kinds that have none. The gold dragon shows its ID 4 as its stars
    // too. Brann and the large tome have definitions but show the general icon of their kind,
    // while symbol 302 has no definition and so neither name nor icon.
    const char* expected[10] = {
        "1 101 L1 S3 x1 [Aria] [hero101.png] def",
        "1 102 L1 S2 x1 [Brann] [Lottery_Icon_Hero.png] def",
        "12 5001 L-1 S-1 x2 [Gem shard] [gem.png] def",
        "21 4 L-1 S4 x1 [Gold dragon] [Lottery_Icon_GoldDragon.png] def",
        "3 1 L-1 S-1 x1 [Small tome] [tome1.png] def",
        "3 2 L-1 S-1 x1 [Large tome] [Lottery_Icon_Exp.png] def",
        "4 501 L-1 S-1 x1 [Flare] [flare.png] def",
        "15 7001 L3 S-1 x1 [Ember Blade] [blade.png] def",
        "18 301 L0 S-1 x1 [Rune] [rune.png] def",
        "18 302 L0 S-1 x0 [] []",
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(expected[i], gift(i)) << i;

    // One row per item under the reply's keys; hero cards and equipment are the player's own.
    EXPECT_EQ("hc-ten-1|2|101|3|1|0|900|120|40|60|501|1|1500|0|0|\n"
              "hc-ten-2|1|102|2|1|5|700|90|30|50|502|1|1100|0|0|\n",
              rows(TblUserData_TNUserHeroCards));
    // The rows hold other amounts than the gifts: the gem shard is stored as 7 but shown as x2,
    // and the dragon as 3 but shown as x1.
    EXPECT_EQ("st-ten-1|12|5001|7|\nst-ten-2|21|4|3|\n", rows(TblUserData_TNStorage));
    EXPECT_EQ("ex-ten-1|1|4|\nex-ten-2|2|1|\n", rows(TblUserData_TNUserExpCards));
    EXPECT_EQ("sk-ten-1|501|2|\n", rows(TblUserData_TNUserSkillCards));
    EXPECT_EQ("eq-ten-1|7001|3|0|Ember Blade|10|0|1.5|12.25|3.0|0.0|0.0|0|\n", rows(TblUserData_TNUserEquipment));
    EXPECT_EQ("sy-ten-1|301|5|\nsy-ten-2|302|1|\n", rows(TblUserData_TNUserSymbol));
    // The items must also be found in the shared user data, not only in the database, with their
    // flags at 0.
    EXPECT_EQ(0, CUserData::shared()->getSCTNUserHeroCards("hc-ten-1")->HeroFlag);
    EXPECT_EQ(0, CUserData::shared()->getSCTNUserEquipment("eq-ten-1")->EquipFlag);

    // The details are the saved records' sources, typed by goods type.
    auto* pCard = static_cast<SC_TNUserHeroCards*>(manager()->getTNUserGiftDetailWithIndex(1));
    // The cast is right only because index 1 holds a hero card; a gift of another goods type has a
    // detail of another type.
    ASSERT_NE(nullptr, pCard);
    EXPECT_EQ("hc-ten-2", pCard->TNUserHeroCardsID);
    EXPECT_EQ(5, pCard->TotalExp);
    // Empties the list, which owns the details, so pCard must not be used after this call.
    manager()->resetTNUserData();
    EXPECT_EQ(0, manager()->getLotteryTNUserDialData()->size());
}

TEST_F(LotteryManagerTest, IndexesOutsideTheListGiveNothing)
{
    s_Lottery_TNUserExpCard_Item card;
    card.TNUserExpCardsID = "x";
    // This number, not the key "x", becomes the gift's ID.
    card.ExpCardNum = 1;
    manager()->saveLotteryTNUserDataForTNUserExpCard(&card);
    // A null item is ignored, so the list still holds one gift.
    manager()->saveLotteryTNUserDataForTNUserExpCard(nullptr);
    ASSERT_EQ(1, manager()->getLotteryTNUserDialData()->size());
    // One index below the range, one equal to the size and one far past it. The number getters
    // answer -1 and the detail getter null.
    for (int i : {-1, 1, 7}) {
        EXPECT_EQ(-1, manager()->getTNUserGiftTypeWithIndex(i)) << i;
        EXPECT_EQ(-1, manager()->getTNUserGiftIDWithIndex(i)) << i;
        EXPECT_EQ(nullptr, manager()->getTNUserGiftDetailWithIndex(i)) << i;
    }
    EXPECT_EQ(3, manager()->getTNUserGiftTypeWithIndex(0));
    EXPECT_EQ(1, manager()->getTNUserGiftIDWithIndex(0));
    // One gift does not fill the list; the ten-draw test shows that ten do.
    EXPECT_FALSE(manager()->isFullForLotteryTNUserDialData());
}

TEST_F(LotteryManagerTest, ItemsWithoutDefinitionsAndTheGuideAsTheEdgeCasesSay)
{
    // Each draw goes through the model, which keeps the rows, then onto the dial, which only
    // lays gifts out: what a gift without a definition shows, and that the guide keeps nothing.
    struct Case
    {
        const char* szName;
        bool bGuide;
        const char* szGoods;
        // The text gift(0) must give after the draw is laid out. The guide hero still gets its
        // name and icon, though no row is kept for it.
        const char* szGift;
        E_TblUserData eTbl;
        // The whole table as text after the draw. For piece "p1" the reply's Amount 5 goes into
        // the row, while its NewAmount 3 becomes the gift's x3. Fields absent from the reply are
        // stored as 0, as in the row of "u1".
        const char* szRows;
    } cases[] = {
        {"a hero in the guide", true, R"("Goods":{"TNUserHeroCards":[{"TNUserHeroCardsID":"g1","HeroDefinitionID":101,"Stars":2}]})",
         "1 101 L0 S2 x1 [Aria] [hero101.png] def", TblUserData_TNUserHeroCards, ""},
        {"a remould piece without a definition", false,
         R"("Goods":{"TNStorage":[{"TNStorageID":"p1","GoodsType":12,"GoodsID":9999,"Amount":5,"NewAmount":3}]})",
         "12 9999 L-1 S-1 x3 [] []", TblUserData_TNStorage, "p1|12|9999|5|\n"},
        {"a gold dragon", false, R"("Goods":{"TNStorage":[{"TNStorageID":"d4","GoodsType":21,"GoodsID":4,"Amount":1,"NewAmount":1}]})",
         "21 4 L-1 S4 x1 [Gold dragon] [Lottery_Icon_GoldDragon.png] def", TblUserData_TNStorage, "d4|21|4|1|\n"},
        {"a hero card without a definition", false,
         R"("Goods":{"TNUserHeroCards":[{"TNUserHeroCardsID":"u1","HeroDefinitionID":555}]})",
         "1 555 L0 S0 x0 [] [Lottery_Icon_Hero.png]", TblUserData_TNUserHeroCards, "u1|0|555|0|0|0|0|0|0|0|0|0|0|0|0|\n"},
        {"an exp card without a definition", false,
         R"("Goods":{"TNUserExpCards":[{"TNUserExpCardsID":"e9","ExpCardNum":9,"Amount":2}]})",
         "3 9 L-1 S-1 x1 [] [Lottery_Icon_Exp.png]", TblUserData_TNUserExpCards, "e9|9|2|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Starts each case with an empty list, so that gift(0) is this case's item and not one
        // left by the case before.
        CGUILotteryManager::purgeLotteryManager();
        // Set before the parse, because the model decides while parsing whether the rows are kept.
        CGuiLotteryEntryData::shared()->m_bGuideLottery = c.bGuide;
        std::string error;
        ASSERT_EQ(1, CGUILotteryModel::sharedLotteryModel()->praseJsonString(drawOf(c.szGoods).c_str(), error)) << error;
        // Read before the gifts are laid out, to show that the parse alone wrote the row; the same
        // text is compared again afterwards.
        EXPECT_EQ(c.szRows, rows(c.eTbl));
        appendAll(CGUILotteryModel::sharedLotteryModel()->getLottery());
        EXPECT_EQ(c.szGift, gift(0));
        EXPECT_EQ(c.szRows, rows(c.eTbl)) << "laying the gift out writes nothing";
        // Empties the table for later cases: "p1" and "d4" both go into the storage table, and
        // each expects to find only its own row.
        CKVSqliteMgr::shared()->sql_exec(LDBT_UserData,
                                         ("DELETE FROM " + CKVDBConfig::getTblName(LDBT_UserData, c.eTbl) + ";").c_str(),
                                         NULL, NULL, NULL);
    }
    // The flag lives in shared data and would otherwise stay as the last case left it.
    CGuiLotteryEntryData::shared()->m_bGuideLottery = false;
    // The guide's hero must be missing from the map in memory as well as from the table.
    EXPECT_TRUE(CUserData::shared()->m_mapTNUserHeroCards.find("g1") == CUserData::shared()->m_mapTNUserHeroCards.end());
}

TEST_F(LotteryManagerTest, LongKeysAreSavedWholeAndIconsComeFromTheFirstMatchingGift)
{
    // A key of 100 characters, long enough to show a cut if one were made on the way to the map or
    // the table.
    const std::string longKey(100, 'k');
    std::string error;
    const std::string reply = drawReply(
        {"\"Goods\":{\"TNUserHeroCards\":[{\"TNUserHeroCardsID\":\"" + longKey +
             "\",\"HeroDefinitionID\":101},{\"TNUserHeroCardsID\":\"second\",\"HeroDefinitionID\":101}]}",
         "\"ViewGoods\":[]", kRecord, kUser, kBuy});
    ASSERT_EQ(1, CGUILotteryModel::sharedLotteryModel()->praseJsonString(reply.c_str(), error));
    appendAll(CGUILotteryModel::sharedLotteryModel()->getLottery());
    ASSERT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards(longKey.c_str()));
    // Position 0 means the text starts with the whole key and its bar. The long key comes first
    // because "k" sorts before "second".
    EXPECT_EQ(0u, rows(TblUserData_TNUserHeroCards).find(longKey + "|"));
    // Both gifts are hero 101; the second one's icon is changed to tell them apart.
    manager()->getLotteryTNUserDialData()->at(1)->strIcon = "other.png";
    // Type and ID must both match, and the first such gift in the list wins. Below, ID 102 is not
    // in the list, and ID 101 is there as type 1 but not as type 4.
    EXPECT_EQ("hero101.png", manager()->getLotteryTNUserIconName(1, 101));
    EXPECT_EQ("", manager()->getLotteryTNUserIconName(1, 102));
    EXPECT_EQ("", manager()->getLotteryTNUserIconName(4, 101));
}

TEST_F(LotteryManagerTest, CopiesOfAGiftShareItsDetailWhichIsFreedOnce)
{
    s_Lottery_TNUserSymbol_Item item;
    item.TNUserSymbolID = "s1";
    item.SymbolDefinitionID = 301;
    manager()->saveLotteryTNUserDataForTNUserSymbol(&item);
    CGUILotteryTNUserDialData* pList = manager()->getLotteryTNUserDialData();
    // A plain copy of the record takes over the detail pointer, not the detail behind it.
    // Appending it twice leaves three records pointing to one detail.
    Lottery_TNUser_Gift_Info copy = *pList->at(0);
    pList->appendGift(copy);
    pList->appendGift(copy);
    ASSERT_EQ(3, pList->size());
    EXPECT_EQ(pList->at(0)->pDetail, pList->at(2)->pDetail);
    pList->resetData();  // ASan reports a second free
    EXPECT_EQ(0, pList->size());
    // A gift without a detail kind has none to make or free.
    Lottery_TNUser_Gift_Info gold;
    // Goods type 6 has no detail kind, so the create call leaves the pointer null.
    gold.nGoodsType = 6;
    gold.creatTNUserGiftDetail();
    EXPECT_EQ(nullptr, gold.pDetail);
    Lottery_TNUser_Gift_Info card;
    card.nGoodsType = 3;
    card.creatTNUserGiftDetail();
    void* pFirst = card.pDetail;
    // A second create call keeps the existing detail instead of replacing it, which would lose the
    // first one.
    card.creatTNUserGiftDetail();
    EXPECT_EQ(pFirst, card.pDetail);
    // This record is in no list, so its detail is freed by hand; the call also sets the pointer
    // back to null.
    card.destroyTNUserGiftDetail();
    EXPECT_EQ(nullptr, card.pDetail);
    // The manager's purge frees what its list holds.
    manager()->saveLotteryTNUserDataForTNUserSymbol(&item);
    // Nothing is compared after the purge; a leak or a second free would show only under a memory
    // checker.
    CGUILotteryManager::purgeLotteryManager();
}

TEST_F(LotteryManagerTest, NavigationOpensClosesAndAsksTheDialToDrawAgain)
{
    CUIWindowManager* wm = CUIWindowManager::shared();
    // The entry goes under the dial, so that the later actions have a window to return to.
    wm->pushUIWnd(E_UIWND_LotteryEntry);
    wm->pushUIWnd(E_UIWND_Lottery);
    // The steps after each navigation let the window changes take effect before the stack is
    // examined.
    env.step(2);
    CUIWindow* pDial = wm->FetchUIWnd(E_UIWND_Lottery, false);
    ASSERT_NE(nullptr, dynamic_cast<CGuiLottery*>(pDial));
    // Held by reference, so the list grows as reward windows open and can be read again without
    // another call.
    const std::vector<cc_params>& rewardOpenings = d.openedWith(E_UIWND_LotteryReward);
    // The dial's repeats show in its handlers' log lines (no kind chosen: nothing is sent).
    auto repeats = [this]() {
        // Gives "one-draws,ten-draws" counted over the whole test, so the numbers only grow: "1,0"
        // after the first repeat and "1,1" after the second.
        return std::to_string(d.logLines("handle_UISpriteButton_OneTime")) + "," +
               std::to_string(d.logLines("handle_UISpriteButton_TenTime"));
    };

    // A null window and the actions without an effect do nothing.
    manager()->executeLotteryAction(nullptr, CGUILotteryManager::eLotteryAction_ShowReward, nullptr);
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_None6, nullptr);
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_None10, nullptr);
    // 99 lies outside the actions used here and must be ignored like the two before it.
    manager()->executeLotteryAction(pDial, (CGUILotteryManager::ELotteryAction)99, nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_Lottery, wm->getTopUIWndId());
    EXPECT_TRUE(rewardOpenings.empty());

    // 2: the reward window opens with the data as its one int.
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_ShowReward, (void*)(intptr_t)42);
    // The 42 travels as the pointer's own value, not as an address, so it must never be
    // dereferenced.
    env.step(2);
    EXPECT_EQ(E_UIWND_LotteryReward, wm->getTopUIWndId());
    ASSERT_EQ(1u, rewardOpenings.size());
    // Copied because later openings add to the list and may move its elements.
    cc_params first = rewardOpenings[0];
    ASSERT_EQ(1u, first.size());
    // Parameters are counted from 1, so this reads the only one.
    EXPECT_EQ(42, first.get_param(1)->getInt());

    // 3: back to the dial, which repeats a one-draw; 4 the same with a ten-draw.
    CUIWindow* pReward = wm->FetchUIWnd(E_UIWND_LotteryReward, false);
    manager()->executeLotteryAction(pReward, CGUILotteryManager::eLotteryAction_AgainOne, nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_Lottery, wm->getTopUIWndId());
    // The reward window has to be gone from the stack, not just covered by the dial.
    EXPECT_FALSE(wm->isUIWndOnStack(E_UIWND_LotteryReward));
    EXPECT_EQ("1,0", repeats());

    // Opens the reward window again, since the previous action closed it. The dial underneath
    // stayed open, so pDial is still usable.
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_ShowReward, nullptr);
    env.step(2);
    ASSERT_EQ(E_UIWND_LotteryReward, wm->getTopUIWndId());
    // The window is fetched afresh because pReward pointed to the one closed before.
    manager()->executeLotteryAction(wm->FetchUIWnd(E_UIWND_LotteryReward, false), CGUILotteryManager::eLotteryAction_AgainTen,
                                    nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_Lottery, wm->getTopUIWndId());
    EXPECT_EQ("1,1", repeats());

    // 5: the reward window's confirm closes it and leaves the dial as it was.
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_ShowReward, nullptr);
    env.step(2);
    manager()->executeLotteryAction(wm->FetchUIWnd(E_UIWND_LotteryReward, false),
                                    CGUILotteryManager::eLotteryAction_CloseReward, nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_Lottery, wm->getTopUIWndId());
    EXPECT_FALSE(wm->isUIWndOnStack(E_UIWND_LotteryReward));
    // Unchanged counts set this action apart from 3 and 4, which also return to the dial but make
    // it draw.
    EXPECT_EQ("1,1", repeats());
    EXPECT_TRUE(wm->isUIWndOnStack(E_UIWND_LotteryEntry));

    // 9 from the reward window stays there; 1 closes the lottery windows down to the entry.
    manager()->executeLotteryAction(pDial, CGUILotteryManager::eLotteryAction_ShowReward, nullptr);
    env.step(2);
    // A new reward window was opened, so the pointer is renewed before two actions are sent from
    // it.
    pReward = wm->FetchUIWnd(E_UIWND_LotteryReward, false);
    manager()->executeLotteryAction(pReward, CGUILotteryManager::eLotteryAction_BackToReward, nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_LotteryReward, wm->getTopUIWndId());
    // Sent from the reward window, it must remove the dial below as well; neither pDial nor
    // pReward may be used after it.
    manager()->executeLotteryAction(pReward, CGUILotteryManager::eLotteryAction_BackToEntry, nullptr);
    env.step(2);
    EXPECT_EQ(E_UIWND_LotteryEntry, wm->getTopUIWndId());
    EXPECT_FALSE(wm->isUIWndOnStack(E_UIWND_Lottery));
    EXPECT_FALSE(wm->isUIWndOnStack(E_UIWND_LotteryReward));
    // Going back to the entry closes the dial without making it repeat a draw.
    EXPECT_EQ("1,1", repeats());
}
