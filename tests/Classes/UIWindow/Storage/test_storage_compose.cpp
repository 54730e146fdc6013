// Window 47: merging storage pieces, its readiness, names, the merge flow over the stand-in
// server, and what the storage window hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatchUp.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "UIWindow/Storage/GuiStorageCompose.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "storage_windows_env.h"

namespace storagetest {
namespace {

// Drives the merge window through the inherited driver d. A test seeds storage records and gold
// with records(), opens the window for one record, fires or taps its button, then pumps the
// exchange with the server and steps frames before reading labels, events and player data. Seeding
// has to come before opening, because the window takes its amount, names and button state from the
// stored record. The row helpers serve the one test that works through the storage window's list
// instead of opening the merge window directly.
class ComposeTest : public StorageWindowsTest
{
protected:
    // Gives null when the push yields no GuiStorageCompose, so callers assert the result before
    // using it. The parameters go in a fixed order: a leading number, the record key, the goods
    // type, the goods id.
    GuiStorageCompose* openRecord(const char* szKey, int nType, int nId)
    {
        cc_params params;
        // The leading number matters: the odd-arguments test sends -1 here with an otherwise valid
        // list, and the window then keeps its layout values.
        params.push_back(3);
        params.push_back(szKey);
        params.push_back(nType);
        params.push_back(nId);
        return dynamic_cast<GuiStorageCompose*>(d.pushWindow(E_UIWND_StorageCompose, params));
    }
    // A row of the storage window's list: a widget of it tapped, or its amount read.
    KelvoUI::CUINode* storageRowNode(CGuiStorage* pStorage, int nRow, const char* szName)
    {
        // Each step hands null on to the next, so a missing window, list, row or widget name ends
        // as one null result instead of a crash in the middle of a poll.
        auto* pList = pStorage ? pStorage->getUINodeAs<KelvoUI::CUINode_List>("List_Storage") : nullptr;
        KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nRow) : nullptr;
        return pItem ? pItem->getUINodeByName(szName) : nullptr;
    }
    void tapStorageRow(CGuiStorage* pStorage, int nRow)
    {
        KelvoUI::CUINode* pNode = storageRowNode(pStorage, nRow, "Button_Item_Card");
        // ASSERT leaves only this helper, not the test that called it. The caller notices a failed
        // tap by waiting for the window it should have opened.
        ASSERT_NE(pNode, nullptr) << "storage row " << nRow;
        const cocos2d::CCSize size = pNode->CCNode::getContentSize();
        // The tap goes to the middle of the card, worked out in the node's own space and then
        // converted to world coordinates: a card of 100 by 40 is hit at its own (50, 20), wherever
        // the list has placed it.
        const cocos2d::CCPoint at = pNode->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
        d.harness().tap(at.x, at.y);
    }
    std::string storageRowAmount(CGuiStorage* pStorage, int nRow)
    {
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(storageRowNode(pStorage, nRow, "Text_Num"));
        return pText && pText->getText() ? pText->getText() : "<none>";
    }
};

TEST_F(ComposeTest, ExactlyThePiecesAndGoldNeededEnableTheMerge)
{
    // Each piece kind is tried at its limits. Hero pieces need 10 and 300 gold, so 10 with 300
    // enables the button while 9 with 300 and 10 with 299 do not; 30 with 9000 shows that a
    // surplus does no harm. Type 12 repeats this around 5 pieces and 100 gold, and type 16 costs
    // nothing, so 6 pieces merge with an empty purse.
    struct Case
    {
        int nType, nId, nAmount, nGold;
        bool bEnabled;
    } cases[] = {
        {2, 12, 10, 300, true},  {2, 12, 9, 300, false},  {2, 12, 10, 299, false}, {2, 12, 30, 9000, true},
        {12, 41, 5, 100, true},  {12, 41, 4, 100, false}, {12, 41, 5, 99, false},  {16, 43, 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nType) + " " + std::to_string(c.nAmount) + " " + std::to_string(c.nGold));
        // The storage holds this one record, and the second argument sets the player's gold, so
        // nothing but the two tested numbers decides the button.
        records(R"("TNStorage":[{"TNStorageID":"p1","GoodsType":)" + std::to_string(c.nType) + R"(,"GoodsID":)" +
                    std::to_string(c.nId) + R"(,"Amount":)" + std::to_string(c.nAmount) + "}]",
                c.nGold);
        GuiStorageCompose* w = openRecord("p1", c.nType, c.nId);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.enabled(w, "Button_Compose"), c.bEnabled);
        // The amount is shown as it is stored, whether or not it is enough to merge.
        EXPECT_EQ(d.text(w, "Text_Card_Num"), std::to_string(c.nAmount));
        d.manager()->popUIWnd(E_UIWND_StorageCompose);
        d.step(1);
    }
}

TEST_F(ComposeTest, NamesIconsAndCostsFollowThePieceKind)
{
    // All four records are present at once, so each window has to find its own by key. The amounts
    // 7, 3, 2 and 1 are all below what a merge needs, which shows that names and costs do not
    // depend on having enough pieces.
    records(R"("TNStorage":[{"TNStorageID":"p2","GoodsType":2,"GoodsID":12,"Amount":7},
                            {"TNStorageID":"p12","GoodsType":12,"GoodsID":41,"Amount":3},
                            {"TNStorageID":"p14","GoodsType":14,"GoodsID":42,"Amount":2},
                            {"TNStorageID":"p16","GoodsType":16,"GoodsID":43,"Amount":1}])");
    // The name and the description are separate texts: type 12 is named "RemouldPiece.Ember" but
    // described as "Ember Stone". Only type 2 counts as a hero piece here.
    struct Case
    {
        const char* key;
        int nType, nId;
        const char* icon;
        bool bHero;
        const char* name;
        const char* need;
        const char* desc;
        const char* gold;
    } cases[] = {
        {"p2", 2, 12, "hero_s_3.png", true, "HeroPiece.Mira", "10", "Mira", "300"},
        {"p12", 12, 41, "goods_1.png", false, "RemouldPiece.Ember", "5", "Ember Stone", "100"},
        {"p14", 14, 42, "goods_2.png", false, "GenePiece.Stone Wall", "4", "Wall Gene", "50"},
        {"p16", 16, 43, "goods_3.png", false, "Magic ShardPiece", "6", "Magic Shard", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GuiStorageCompose* w = openRecord(c.key, c.nType, c.nId);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.image(w, "Textrue_Piece_Icon"), c.icon);
        // The hero name and the other name are two labels of which exactly one may show. The
        // property icon goes with the hero label.
        EXPECT_EQ(d.shown(w, "Text_Card_Name_Hero"), c.bHero);
        EXPECT_EQ(d.shown(w, "Textrue_Hero_Property"), c.bHero);
        EXPECT_EQ(d.shown(w, "Text_Card_Name_Other"), !c.bHero);
        EXPECT_EQ(d.text(w, c.bHero ? "Text_Card_Name_Hero" : "Text_Card_Name_Other"), c.name);
        EXPECT_EQ(d.text(w, "Text_Need_Num"), c.need);
        EXPECT_EQ(d.text(w, "Text_Compose_Desc"), c.desc);
        EXPECT_EQ(d.text(w, "Text_NeedGolden"), c.gold);
        d.manager()->popUIWnd(E_UIWND_StorageCompose);
        d.step(1);
    }
}

TEST_F(ComposeTest, OddArgumentsOrAMissingRecordLeaveTheLayout)
{
    records(R"("TNStorage":[{"TNStorageID":"p2","GoodsType":2,"GoodsID":12,"Amount":7}])");
    // In order: no key among the parameters, one parameter too many, a key without a record, and a
    // wrong leading number. The last three differ from a valid list in a single point.
    const std::vector<cc_params> lists = {
        wndtest::params({3, 2, 12}),
        [] { cc_params p; p.push_back(3); p.push_back("p2"); p.push_back(2); p.push_back(12); p.push_back(1); return p; }(),
        [] { cc_params p; p.push_back(3); p.push_back("gone"); p.push_back(2); p.push_back(12); return p; }(),
        [] { cc_params p; p.push_back(-1); p.push_back("p2"); p.push_back(2); p.push_back(12); return p; }(),
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        auto* w = dynamic_cast<GuiStorageCompose*>(d.pushWindow(E_UIWND_StorageCompose, lists[i]));
        // The window must still open; it only leaves its widgets alone.
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w, "Text_Card_Num"), "0");
        EXPECT_EQ(d.text(w, "Text_Compose_Desc"), "");
        // This tells the cases apart from a normal opening: had the record been read, its 7 pieces
        // would fall short of the 10 needed and the button would be disabled.
        EXPECT_TRUE(d.enabled(w, "Button_Compose")) << "unchanged from the layout";
        d.manager()->popUIWnd(E_UIWND_StorageCompose);
        d.step(1);
    }
}

TEST_F(ComposeTest, AHeroMergeShowsTheHeroAndKeepsTheWindowWhilePiecesRemain)
{
    // One merge takes 10 pieces and 300 gold, so 25 and 1000 become 15 and 700, enough for another
    // merge.
    records(R"("TNStorage":[{"TNStorageID":"p2","GoodsType":2,"GoodsID":12,"Amount":25}])", 1000);
    // The storage window is fetched beforehand so that the event posted to it is recorded.
    d.fetch(E_UIWND_Storage);
    GuiStorageCompose* w = openRecord("p2", 2, 12);
    ASSERT_TRUE(w);
    d.fire(w, "Button_Compose");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(lastParam("pieceMergeHeroCard"), R"({"TNUserID":"10001","TNStorageID":"p2"})");
    ASSERT_EQ(d.openedWith(E_UIWND_CommonHeroShow).size(), 1u);
    cc_params& show = d.openedWith(E_UIWND_CommonHeroShow)[0];
    // get_param counts from 1, so the three reads below cover the whole list.
    ASSERT_EQ(show.size(), 3u);
    EXPECT_EQ(show.get_param(1)->getInt(), 101);
    EXPECT_EQ(show.get_param(2)->getInt(), 47);
    EXPECT_EQ(show.get_param(3)->getInt(), 2);
    EXPECT_TRUE(promptTexts().empty()) << "the hero show stands for the success text";
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageCompose));
    EXPECT_EQ(d.text(w, "Text_Card_Num"), "15");
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 700);
    EXPECT_TRUE(d.enabled(w, "Button_Compose")) << "15 pieces and 700 gold still merge";
    // Event 1 tells the storage window that pieces of the record remain; when the last ones are
    // merged it gets 2 instead.
    EXPECT_EQ(d.eventsTo(E_UIWND_Storage), std::vector<int>{1});
    ASSERT_EQ(d.openedWith(E_UIWND_CommonHeroShow).size(), 1u);
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("c1"), nullptr);
}

TEST_F(ComposeTest, MergingTheLastPiecesRebuildsTheStorageTabAndCloses)
{
    // Exactly the 5 pieces one merge takes, so nothing is left and the record itself has to go.
    records(R"("TNStorage":[{"TNStorageID":"p12","GoodsType":12,"GoodsID":41,"Amount":5}])", 1000);
    d.fetch(E_UIWND_Storage);
    GuiStorageCompose* w = openRecord("p12", 12, 41);
    ASSERT_TRUE(w);
    d.fire(w, "Button_Compose");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(lastParam("pieceMergeGoods"), R"({"TNUserID":"10001","TNStorageID":"p12"})");
    // Merged goods open no hero show, so here the success text does appear.
    EXPECT_EQ(promptTexts(), std::vector<std::string>{"ComposeSuccess"});
    // Event 2 replaces event 1, because a row has vanished and a changed amount would not be
    // enough.
    EXPECT_EQ(d.eventsTo(E_UIWND_Storage), std::vector<int>{2});
    EXPECT_FALSE(d.isOpen(E_UIWND_StorageCompose));
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("p12"), nullptr);
    // The remould item the pieces made.
    const SC_TNStorage* pMade = CUserData::shared()->getSCTNStorage(11, 41);
    // The pieces were type 12 with id 41; the item made from them is type 11 with the same id. The
    // check guards the read of its amount.
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->Amount, 1);
}

// A merge whose reply is lost: the server took the pieces, the device learns it from the
// session's catch-up, and the merge window reads its count again. The storage window beneath
// shows the same count, not the one it had before the merge.
TEST_F(ComposeTest, TheStorageBeneathShowsTheCountTheMergeWindowReadsAfterALostMerge)
{
    records(R"("TNStorage":[{"TNStorageID":"p2","GoodsType":2,"GoodsID":12,"Amount":25}])", 1000);
    // The storage window is really pushed, not just fetched, because this test reads and taps its
    // rows.
    auto* pStorage = d.push<CGuiStorage>(E_UIWND_Storage);
    ASSERT_TRUE(pStorage);
    // The tab has to be chosen first: row 0 is counted within the tab being shown.
    d.tap(pStorage, "Button_Label_WuHun");
    ASSERT_EQ(storageRowAmount(pStorage, 0), "25");
    tapStorageRow(pStorage, 0);
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_StorageCompose); }, "the merge window"));
    CUIWindow* w = d.held(E_UIWND_StorageCompose);

    // Set before the tap, so that the merge request is the one whose reply gets lost.
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("pieceMergeHeroCard", "drop", 1));
    d.tap(w, "Button_Compose");
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_DialogConfirm); }, "the network message"));
    // The network message has to be confirmed before the session can go on.
    d.tap(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    ASSERT_TRUE(d.pump());
    // Without this the test could pass emptily: the device must know that it missed a reply before
    // the catch-up has anything to repair.
    ASSERT_TRUE(CReplyCatchUp::isBehind());
    ASSERT_TRUE(windowkit::catchUpInSession(d, 300)) << d.promptTexts();

    // 25 less the 10 merged pieces. Both windows are polled, since neither has to change in the
    // same frame as the catch-up.
    EXPECT_TRUE(d.stepUntil([&]() { return d.text(w, "Text_Card_Num") == "15"; }, "the merge window's count"));
    EXPECT_TRUE(d.stepUntil([&]() { return storageRowAmount(pStorage, 0) == "15"; }, "the storage row's count"))
        << storageRowAmount(pStorage, 0);
    // 15 pieces remain, so the window has no reason to close.
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageCompose));
}

TEST_F(ComposeTest, TheSourceButtonNamesTheGoodsWhileTheRecordExists)
{
    records(R"("TNStorage":[{"TNStorageID":"p14","GoodsType":14,"GoodsID":42,"Amount":2}])");
    GuiStorageCompose* w = openRecord("p14", 14, 42);
    ASSERT_TRUE(w);
    d.fire(w, "Button_Source");
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_GoodSource).size(), 1u);
    EXPECT_EQ(d.openedWith(E_UIWND_GoodSource)[0].get_param(1)->getInt(), 14);
    EXPECT_EQ(d.openedWith(E_UIWND_GoodSource)[0].get_param(2)->getInt(), 42);
    d.manager()->popUIWnd(E_UIWND_GoodSource);
    d.step(1);
    // The record is removed while the merge window stays open, so the next press finds a key that
    // leads nowhere.
    CUserData::shared()->deleteRecTNStorage("p14");
    d.fire(w, "Button_Source");
    d.step(1);
    // The list keeps openings of windows since popped, so a count still at 1 means that the second
    // press opened nothing.
    EXPECT_EQ(d.openedWith(E_UIWND_GoodSource).size(), 1u);
    // Two logged presses prove that the second one reached the handler, so it was the missing
    // record that stopped it and not a lost click.
    EXPECT_GE(d.logLines("onBtnClick_Button_Source"), 2);
}

}  // namespace
}  // namespace storagetest
