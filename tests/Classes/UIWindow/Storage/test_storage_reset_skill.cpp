// Windows 46, 48 and 49: a remould item resets a hero's skill, over the stand-in server.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "CatchUp.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "UIWindow/Storage/GuiStorageChooseHero.h"
#include "UIWindow/Storage/GuiStorageResetHeroSkill.h"
#include "UIWindow/Storage/GuiStorageResetHeroSkillConfirm.h"
#include "modules/UIWidget/UIInterface.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "storage_windows_env.h"

using namespace KelvoUI;
using windowkit::WindowDriver;

namespace storagetest {
namespace {

// The text is a bare member that ends on the closing bracket of its array, so a test can pop that
// bracket and append further cards. h2 is the hero in use but stands second, which lets the
// chooser test see that it is moved to the front.
const char* const kCards = R"("TNUserHeroCards":[
  {"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":3,"CardLevel":20,"TotalExp":900,"HP":800,"AttackPower":250,
   "RestoreHP":90,"DefensePower":140,"SkillDefinitionID":7,"SkillLevel":3,"HeroPower":1500,"Used":0},
  {"TNUserHeroCardsID":"h2","HeroDefinitionID":102,"Porperty":3,"Stars":2,"CardLevel":5,"TotalExp":100,"SkillDefinitionID":8,
   "SkillLevel":1,"Used":1},
  {"TNUserHeroCardsID":"h3","HeroDefinitionID":101,"Porperty":2,"Stars":1,"CardLevel":1,"TotalExp":0,"SkillDefinitionID":7,
   "SkillLevel":1,"Used":0}])";

// The tests mostly open a window directly with the ids it needs, then read its widgets or press
// its buttons. The static readers accept a null row: they fail the expectation and return an empty
// text, so the rest of the test still runs.
class ResetSkillTest : public StorageWindowsTest
{
protected:
    // The three cards above, nExtra more 1-star cards and the remould stack.
    void stock(int nRemould, int nExtra = 0)
    {
        std::string strCards = kCards;
        // Drops the closing bracket of the card array. Each extra card starts with its own comma,
        // and the bracket comes back in front of the TNStorage member, so the text stays valid
        // with nExtra at 0 too.
        strCards.pop_back();
        for (int i = 0; i < nExtra; ++i)
            strCards += R"(,{"TNUserHeroCardsID":"x)" + std::to_string(10 + i) +
                        R"(","HeroDefinitionID":101,"Stars":1,"CardLevel":1,"SkillDefinitionID":7,"SkillLevel":1,"Used":0})";
        records(strCards + R"(],"TNStorage":[{"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":)" +
                std::to_string(nRemould) + "}]");
        // The storage window is fetched once the records are in; the reset test later counts the
        // events that reach it.
        d.fetch(E_UIWND_Storage);
    }
    // Parameter 1 is the number 6 and the texts follow from parameter 2, so {"r1", "h1"} arrives
    // as 6, "r1", "h1". The cast gives null when the window is of another class, which is why
    // callers assert the result before using it.
    template <class T>
    T* open(E_UIWindowId eId, std::vector<const char*> texts)
    {
        cc_params params;
        params.push_back(6);
        for (const char* sz : texts) params.push_back(sz);
        return dynamic_cast<T*>(d.pushWindow(eId, params));
    }
    static std::string image(CUIInterface* pItem, const char* szName)
    {
        auto* pImage = pItem ? dynamic_cast<CUINode_Texture*>(pItem->getUINodeByName(szName)) : nullptr;
        EXPECT_TRUE(pImage) << szName;
        return pImage ? pImage->getImageName() : "";
    }
    // A widget without a text reads as "", the same as an empty one; only a missing widget or one
    // of another type fails the expectation.
    static std::string text(CUIInterface* pItem, const char* szName)
    {
        auto* pText = pItem ? dynamic_cast<CUINode_Text*>(pItem->getUINodeByName(szName)) : nullptr;
        EXPECT_TRUE(pText) << szName;
        return pText && pText->getText() ? pText->getText() : "";
    }
    // The seven star images of a row (a pattern with %d) joined by ",".
    template <class Fn>
    static std::string stars(const char* szPattern, Fn imageOf)
    {
        std::string out;
        for (int i = 1; i <= 7; ++i) {
            char szName[40];
            std::snprintf(szName, sizeof(szName), szPattern, i);
            // imageOf has to return a std::string, because the separator on the left is a plain
            // char pointer. Widgets without an image still give their comma, so a row with five
            // star images ends in ",,".
            out += (i > 1 ? "," : "") + imageOf(szName);
        }
        return out;
    }
    // w must not be null. A window without the list gives a null row, which text and image turn
    // into a failed expectation.
    static CUIInterface* row(CUIWindow* w, int n)
    {
        auto* pList = w->getUINodeAs<CUINode_List>("List_Hero_Card");
        return pList ? pList->getItemByIndex(n) : nullptr;
    }
};

TEST_F(ResetSkillTest, TheItemWindowShowsTheSkillAndHandsOverToTheChooser)
{
    stock(2);
    auto* w = open<GuiStorageResetHeroSkill>(E_UIWND_StorageResetHeroSkill, {"r1"});
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_Prop_Name"), "Remould Stone");
    EXPECT_EQ(d.image(w, "Textrue_Prop_Icon"), "goods_1.png");
    EXPECT_EQ(d.text(w, "Text_Prop_Num"), "2");
    EXPECT_EQ(d.text(w, "Text_Desc_2"), "Ember Lv.1");
    d.fire(w, "Button_Use");
    // The item window closes and the chooser opens within this one frame.
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_StorageResetHeroSkill));
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageChooseHero));
    ASSERT_EQ(d.openedWith(E_UIWND_StorageChooseHero).size(), 1u);
    // The handover carries the same leading number and the storage id, so the chooser knows which
    // item will be spent.
    EXPECT_EQ(d.openedWith(E_UIWND_StorageChooseHero)[0].get_param(1)->getInt(), 6);
    EXPECT_STREQ(d.openedWith(E_UIWND_StorageChooseHero)[0].get_param(2)->getString(), "r1");
}

TEST_F(ResetSkillTest, AMissingItemLeavesTheLayout)
{
    stock(2);
    // No storage record has this id. The window must still open, with its texts left empty.
    auto* w = open<GuiStorageResetHeroSkill>(E_UIWND_StorageResetHeroSkill, {"gone"});
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_Prop_Name"), "");
    EXPECT_EQ(d.text(w, "Text_Desc_2"), "");
}

TEST_F(ResetSkillTest, TheChooserBuildsOneRowAFrameHeroesInUseFirst)
{
    // Three cards and 17 extra make the 20 rows counted below.
    stock(2, 17);
    auto* w = open<CGuiStorageChooseHero>(E_UIWND_StorageChooseHero, {"r1"});
    ASSERT_TRUE(w);
    // The list builds what it shows at once and queues the rest, one row a frame.
    const int nFirst = d.listItems(w, "List_Hero_Card");
    // Both bounds matter: with all 20 rows built at once the loop below would not run, and the one
    // row a frame would go untested.
    ASSERT_GT(nFirst, 0);
    ASSERT_LT(nFirst, 20);
    for (int k = nFirst + 1; k <= 20; ++k) {
        d.step(1);
        EXPECT_EQ(d.listItems(w, "List_Hero_Card"), k);
    }
    // Two frames more than needed, to see that the queue ends at 20 and adds no row twice.
    d.step(2);
    EXPECT_EQ(d.listItems(w, "List_Hero_Card"), 20);
    EXPECT_EQ(text(row(w, 0), "Text_Card_Name"), "Tamsin") << "the hero in use comes first";
    CUIInterface* pMira = row(w, 1);
    EXPECT_EQ(text(pMira, "Text_Card_Name"), "Mira");
    EXPECT_EQ(text(pMira, "Text_Level"), "Lv.20");
    EXPECT_EQ(image(pMira, "Textrue_Icon"), "hero_s_3.png");
    EXPECT_EQ(text(pMira, "Text_Skill_Name"), "Stone Wall");
    // Three of five stars lit; the widgets beyond the hero's five are not touched.
    EXPECT_EQ(stars("Textrue_Star_%d", [&](const char* sz) { return image(pMira, sz); }),
              "star_active.png,star_active.png,star_active.png,star_inactive.png,star_inactive.png,,");

    CUIInterface* pRow = row(w, 1);
    auto* pButton = pRow ? dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_Hero_Card")) : nullptr;
    ASSERT_TRUE(pButton && pButton->getMenuItem());
    // Activating the menu item presses the button without a touch, so the row's place on the
    // screen plays no part.
    pButton->getMenuItem()->activate();
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_StorageResetHeroSkillConfirm).size(), 1u);
    // The chooser passes on its own two parameters and adds the id of the card in the pressed row
    // as the third.
    cc_params& args = d.openedWith(E_UIWND_StorageResetHeroSkillConfirm)[0];
    EXPECT_EQ(args.get_param(1)->getInt(), 6);
    EXPECT_STREQ(args.get_param(2)->getString(), "r1");
    EXPECT_STREQ(args.get_param(3)->getString(), "h1");
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageChooseHero)) << "the chooser stays under the confirm window";
}

TEST_F(ResetSkillTest, ClosingTheChooserWhileRowsAreQueuedStopsTheQueue)
{
    stock(2, 17);
    auto* w = open<CGuiStorageChooseHero>(E_UIWND_StorageChooseHero, {"r1"});
    ASSERT_TRUE(w);
    d.step(1);
    const int nBuilt = d.listItems(w, "List_Hero_Card");
    // The test needs rows still waiting at the moment of closing; with all 20 built it would prove
    // nothing.
    ASSERT_LT(nBuilt, 20) << "rows still queued";
    {
        // Held, so that the closed window can still be read; the sanitizer build catches a filler
        // that reaches a freed window or row record.
        CUIWindowHold hold(w);
        d.fire(w, "Button_Close");
        // A queue still running would add up to five rows here and push the count above nBuilt.
        d.step(5);
        EXPECT_FALSE(d.isOpen(E_UIWND_StorageChooseHero));
        EXPECT_LE(d.listItems(w, "List_Hero_Card"), nBuilt);
    }
    // The hold has ended, so these frames run without this test keeping the window alive, and a
    // filler left behind would show now.
    d.step(5);
}

TEST_F(ResetSkillTest, TheConfirmWindowShowsBothSkillsAndThePrice)
{
    stock(2);
    auto* w = open<GuiStorageResetHeroSkillConfirm>(E_UIWND_StorageResetHeroSkillConfirm, {"r1", "h1"});
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_Hero_Name"), "Mira");
    EXPECT_EQ(d.text(w, "Text_Hero_Level"), "Lv.20");
    // HP, attack, restore, defence and power are joined in one text, so a failure shows at once
    // which numbers were swapped.
    EXPECT_EQ(d.text(w, "Text_Hero_HP_Num") + " " + d.text(w, "Text_Hero_Attack_Num") + " " + d.text(w, "Text_Hero_Restore_Num") +
                  " " + d.text(w, "Text_Hero_Defense_Num") + " " + d.text(w, "Text_Hero_Power_Num"),
              "800 250 90 140 1500");
    // The star widgets here are spelled Texture_Hero_Star_, in the chooser Textrue_Star_; the
    // names must match the layouts letter for letter, so the pattern is passed in.
    EXPECT_EQ(stars("Texture_Hero_Star_%d", [&](const char* sz) { return d.image(w, sz); }),
              "star_active.png,star_active.png,star_active.png,star_inactive.png,star_inactive.png,,");
    EXPECT_EQ(d.text(w, "Text_Hero_SkillName"), "Stone Wall");
    // The current skill is shown at the card's own level 3, the replacement at level 1: a reset
    // does not carry the level over.
    EXPECT_EQ(d.text(w, "Text_HeroSkill_Desc"), "Stone Wall Lv.3");
    EXPECT_EQ(d.image(w, "Textrue_HeroSkill_Icon"), "skill_7.png");
    EXPECT_EQ(d.text(w, "Text_ReplaceSkill_Desc"), "Ember Lv.1");
    EXPECT_EQ(d.image(w, "Textrue_ReplaceSkill_Icon"), "skill_2.png");
    EXPECT_EQ(d.text(w, "Text_NeedGolden"), "2000");
}

TEST_F(ResetSkillTest, AResetClosesBothWindowsAndRefreshesTheStorage)
{
    // With two stones one is left and the storage gets event 1; with a single stone the record
    // disappears and it gets event 2.
    struct Case
    {
        int nRemould;
        std::vector<int> storageEvents;
    } cases[] = {{2, {1}}, {1, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRemould);
        // Stocked again in each round, because the round before spent a stone and gave h1 another
        // skill.
        stock(c.nRemould);
        // Events of the earlier round stay in the driver's list, so only those after this mark are
        // compared.
        const std::size_t nBefore = d.eventsTo(E_UIWND_Storage).size();
        // The chooser is opened first so that it lies under the confirm window, as in play; a
        // successful reset has to close both.
        ASSERT_TRUE(open<CGuiStorageChooseHero>(E_UIWND_StorageChooseHero, {"r1"}));
        auto* w = open<GuiStorageResetHeroSkillConfirm>(E_UIWND_StorageResetHeroSkillConfirm, {"r1", "h1"});
        ASSERT_TRUE(w);
        d.fire(w, "Button_ChangeSkill");
        ASSERT_TRUE(d.pump());
        d.step(2);
        EXPECT_EQ(lastParam("resetHeroSkill"), R"({"TNUserID":"10001","TNUserHeroCardsID":"h1","TNStorageID":"r1"})");
        // Only the last prompt is compared, as the first round has already left one.
        EXPECT_EQ(promptTexts().back(), "ResetSkillSuccess");
        EXPECT_FALSE(d.isOpen(E_UIWND_StorageResetHeroSkillConfirm));
        EXPECT_FALSE(d.isOpen(E_UIWND_StorageChooseHero));
        std::vector<int> events = d.eventsTo(E_UIWND_Storage);
        EXPECT_EQ(std::vector<int>(events.begin() + static_cast<long>(nBefore), events.end()), c.storageEvents);
        const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards("h1");
        ASSERT_NE(pCard, nullptr);
        EXPECT_EQ(pCard->SkillDefinitionID, 8);
        EXPECT_EQ(pCard->SkillLevel, 1);
        // Spending the last stone must remove the record rather than keep it with an amount of 0.
        EXPECT_EQ(CUserData::shared()->getSCTNStorage("r1") != nullptr, c.nRemould > 1);
        EXPECT_EQ(d.effects("sfxBtnCommon01") + d.effects("sfxBtnCommon02"), 0);
    }
}

TEST_F(ResetSkillTest, ARefusalLeavesBothWindowsAndAnUnknownCardSendsNothing)
{
    stock(2);
    // The fixture makes the server answer with a refusal, whatever the request holds.
    d.serverFixture("resetHeroSkill", R"({"code":3,"errMsg":"金币不足","info":{}})");
    ASSERT_TRUE(open<CGuiStorageChooseHero>(E_UIWND_StorageChooseHero, {"r1"}));
    auto* w = open<GuiStorageResetHeroSkillConfirm>(E_UIWND_StorageResetHeroSkillConfirm, {"r1", "h1"});
    ASSERT_TRUE(w);
    d.fire(w, "Button_ChangeSkill");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageResetHeroSkillConfirm));
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageChooseHero));
    // Comparing the whole list also shows that no success prompt was added.
    EXPECT_EQ(promptTexts(), std::vector<std::string>{"金币不足"});
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1")->SkillDefinitionID, 7);

    // The confirm window is taken away first so that it can be opened again with other parameters.
    d.manager()->popUIWnd(E_UIWND_StorageResetHeroSkillConfirm);
    d.step(1);
    w = open<GuiStorageResetHeroSkillConfirm>(E_UIWND_StorageResetHeroSkillConfirm, {"r1", "nobody"});
    ASSERT_TRUE(w);
    // The refused request is already in the list, so the count is taken here and must not grow.
    const std::size_t nSent = d.requests().size();
    d.fire(w, "Button_ChangeSkill");
    // The result is not asserted, since no request is expected to be on its way.
    d.pump();
    EXPECT_EQ(d.requests().size(), nSent);
    EXPECT_EQ(d.text(w, "Text_Hero_Name"), "");
}

// A finger on the centre of a list row's widget.
void tapNode(WindowDriver& d, CUINode* pNode)
{
    // A fatal assertion in a helper leaves only the helper; the calling test goes on without the
    // tap.
    ASSERT_NE(pNode, nullptr);
    const cocos2d::CCSize size = pNode->CCNode::getContentSize();
    // Node space starts at the lower left corner, so half the size is the centre: a 100 by 40 node
    // is touched at 50, 20. Converting to world space takes in where the list has placed the row.
    const cocos2d::CCPoint at = pNode->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
    d.harness().tap(at.x, at.y);
}

// The skill of a hero card as the server holds it; -1 when it holds no such card.
int serverSkill(WindowDriver& d, const char* szCard)
{
    // The reply is read here and not handed to CUserData, so the answer is the server's own and
    // can be compared with what the device holds.
    const std::string strReply = d.send(CUserData::shared()->getPostData());
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    // The order matters: rapidjson asserts when HasMember is called on a value that is not an
    // object, so IsObject comes first and a reply that cannot be parsed ends in -1.
    if (!reply.IsObject() || !reply.HasMember("info") || !reply["info"].HasMember("TNUserHeroCards")) return -1;
    for (const rapidjson::Value& card : reply["info"]["TNUserHeroCards"].GetArray()) {
        if (std::string(card["TNUserHeroCardsID"].GetString()) == szCard) return card["SkillDefinitionID"].GetInt();
    }
    return -1;
}

// An item naming a skill no table has, tapped through from the storage: the server refuses the
// reset with its reason, which the player reads, and neither side loses the hero's skill, the
// item or the gold.
TEST_F(ResetSkillTest, AnItemWhoseSkillNoTableHasIsRefusedWithTheServersReasonAndNothingChanges)
{
    std::string strCards = kCards;
    strCards.pop_back();
    // r1 is an ordinary stone beside the odd r9, so a window that picked the wrong item would show
    // in the request.
    records(strCards + R"(],"TNStorage":[{"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":2},)"
                       R"({"TNStorageID":"r9","GoodsType":11,"GoodsID":39,"Amount":1}])");
    auto* pStorage = d.push<CGuiStorage>(E_UIWND_Storage);
    ASSERT_TRUE(pStorage);
    d.tap(pStorage, "Button_Label_Props");
    d.step(2);
    // The row is looked up by its storage id, as the window decides the order; the index in the
    // card data is also the row in the list. It stays -1 when r9 is not shown, which the assertion
    // below catches.
    int nRow = -1;
    for (std::size_t i = 0; i < pStorage->getCardData().size(); ++i) {
        if (pStorage->getCardData()[i]->strKey == "r9") nRow = static_cast<int>(i);
    }
    ASSERT_GE(nRow, 0);
    auto* pList = pStorage->getUINodeAs<CUINode_List>("List_Storage");
    ASSERT_TRUE(pList && pList->getItemByIndex(nRow));
    tapNode(d, pList->getItemByIndex(nRow)->getUINodeByName("Button_Item_Card"));
    d.step(1);
    auto* pItem = dynamic_cast<GuiStorageResetHeroSkill*>(d.held(E_UIWND_StorageResetHeroSkill));
    ASSERT_TRUE(pItem && d.isOpen(E_UIWND_StorageResetHeroSkill));
    EXPECT_EQ(d.text(pItem, "Text_Prop_Name"), "Odd Stone");
    EXPECT_EQ(d.text(pItem, "Text_Desc_2"), "") << "no skill to name";
    d.tap(pItem, "Button_Use");
    d.step(2);
    auto* pChooser = dynamic_cast<CGuiStorageChooseHero*>(d.held(E_UIWND_StorageChooseHero));
    ASSERT_TRUE(pChooser && d.isOpen(E_UIWND_StorageChooseHero));
    // Gives the chooser time to build its rows before one is read.
    d.step(2);
    // Row 1 is Mira (h1), after the hero in use.
    ASSERT_EQ(text(row(pChooser, 1), "Text_Card_Name"), "Mira");
    tapNode(d, row(pChooser, 1)->getUINodeByName("Button_Hero_Card"));
    d.step(1);
    auto* pConfirm = d.held(E_UIWND_StorageResetHeroSkillConfirm);
    ASSERT_TRUE(pConfirm && d.isOpen(E_UIWND_StorageResetHeroSkillConfirm));
    EXPECT_EQ(d.text(pConfirm, "Text_NeedGolden"), "2000");
    d.tap(pConfirm, "Button_ChangeSkill");
    ASSERT_TRUE(d.pump());
    d.step(2);

    // r9 has come through the item window, the chooser and the confirm window unchanged.
    EXPECT_EQ(lastParam("resetHeroSkill"), R"({"TNUserID":"10001","TNUserHeroCardsID":"h1","TNStorageID":"r9"})");
    EXPECT_EQ(promptTexts(), std::vector<std::string>{"这件改造道具所含的技能不存在，无法替换"});
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageResetHeroSkillConfirm)) << "the player can go back";
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1")->SkillDefinitionID, 7);
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("r9")->Amount, 1);
    // The confirm window quoted 2000, so a charge would have left 3000 of the 5000 gold.
    EXPECT_EQ(windowkit::devicePurse(), std::make_pair(85, 5000));
    EXPECT_EQ(serverSkill(d, "h1"), 7);
    // Asked of the server as well, since a charge made only there would not show in the device's
    // purse.
    EXPECT_EQ(windowkit::serverPurse(d), std::make_pair(85, 5000));
}

}  // namespace
}  // namespace storagetest
