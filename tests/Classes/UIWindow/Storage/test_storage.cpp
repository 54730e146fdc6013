/*
 * Drives the real storage window through the window kit and checks it against the records in the
 * player's store. A test loads its records first, opens the window, fires tab buttons or posts
 * events, runs frames where work is spread over them, and then reads two layers: the card data the
 * window keeps and the list items built from it. Clicking a card is checked through the window it
 * opens and the arguments passed along. The fixture's helpers find nodes by name in the window or
 * in a card, and the last test compares actual pixels with a driver of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"
#include "gallery_shot.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "window_test_env.h"

using namespace KelvoUI;
using windowkit::WindowDriver;

namespace {

// Rows are linked by id across these tables. A record with GoodsID 32 leads to the goods row 32,
// whose GoodsEffect 7 names the skill "Stone Wall" shown on the card. Hero pieces are matched by
// HeroNum, so GoodsID 12 finds Mira although her HeroDefinitionID is 1.
const char* const kDefinitions[][2] = {
    {"SubGoodsDefinition", R"([{"SubGoodsDefinitionID":3,"SubGoodsName":"Gold Dragon III","SmallIcon":"hero_s_1.png"},
                               {"SubGoodsDefinitionID":9,"SubGoodsName":"Gold Dragon IX","SmallIcon":"hero_s_2.png"},
                               {"SubGoodsDefinitionID":21,"SubGoodsName":"Honey Cake","SmallIcon":"subgoods_1.png"},
                               {"SubGoodsDefinitionID":22,"SubGoodsName":"Plum Wine","SmallIcon":"subgoods_2.png"}])"},
    {"GoodsDefinition", R"([{"GoodsID":31,"GoodsType":11,"GoodsName":"Remould Stone","GoodsIcon":"goods_1.png","GoodsEffect":7},
                            {"GoodsID":32,"GoodsType":13,"GoodsName":"Wall Gene","GoodsIcon":"goods_2.png","GoodsEffect":7},
                            {"GoodsID":33,"GoodsType":16,"GoodsName":"Magic Shard","GoodsIcon":"goods_3.png"},
                            {"GoodsID":34,"GoodsType":13,"GoodsName":"Lost Gene","GoodsIcon":"goods_3.png","GoodsEffect":99}])"},
    {"SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"},
                            {"SkillDefinitionID":8,"SkillName":"Ember","SkillIcon":"skill_2.png"},
                            {"SkillDefinitionID":9,"SkillName":"Frost","SkillIcon":"skill_9.png"}])"},
    {"ExpCardDefinition", R"([{"ExpCardDefinitionID":5,"ExpCardName":"Small Tome","SmallIcon":"expcard_1.png"},
                              {"ExpCardDefinitionID":7,"ExpCardName":"Great Tome","SmallIcon":"expcard_2.png"}])"},
    {"HeroDefinition", R"([{"HeroDefinitionID":1,"HeroNum":12,"HeroName":"Mira","MinStars":1,"SmallIcon":"hero_s_3.png"}])"},
    {"SymbolDefinition", R"([{"SymbolDefinitionID":4,"SymbolName":"Rune of Iron","SymbolIcon":"symbol_1.png"}])"},
};

// Supplies the player and the definitions only. Each test must load its own user records before
// open(), since the window fills its first tab while opening.
class StorageTest : public ::testing::Test
{
protected:
    StorageTest()
    {
        d.player();
        for (const auto& table : kDefinitions) d.definitions(table[0], table[1]);
    }
    CGuiStorage* open() { return d.push<CGuiStorage>(E_UIWND_Storage); }
    // Runs a frame after the pop so that the next open() does not meet a window still on its way
    // out.
    void close()
    {
        d.manager()->popUIWnd(E_UIWND_Storage);
        d.step(1);
    }
    // Returns null when the list is missing or is of another node type. The other card helpers
    // accept that null and report it through node().
    static CUIInterface* item(CGuiStorage* w, int nIndex)
    {
        auto* pList = dynamic_cast<CUINode_List*>(w->getUINodeByName("List_Storage"));
        return pList ? pList->getItemByIndex(nIndex) : nullptr;
    }
    // A missing card or node is recorded as a failure under the node's name, but the test goes on,
    // so callers still have to check the returned pointer.
    static CUINode* node(CUIInterface* pItem, const char* szName)
    {
        CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
        EXPECT_TRUE(pNode) << szName;
        return pNode;
    }
    // Gives an empty text for a missing node, a node of another type or a null text, which lets
    // callers compare strings without a null check.
    static std::string text(CUIInterface* pItem, const char* szName)
    {
        auto* pText = dynamic_cast<CUINode_Text*>(node(pItem, szName));
        return pText && pText->getText() ? pText->getText() : "";
    }
    static std::string image(CUIInterface* pItem, const char* szName)
    {
        auto* pImage = dynamic_cast<CUINode_Texture*>(node(pItem, szName));
        return pImage ? pImage->getImageName() : "";
    }
    static bool shown(CUIInterface* pItem, const char* szName)
    {
        CUINode* pNode = node(pItem, szName);
        return pNode && pNode->isVisible();
    }
    // Activates the menu item directly, without a touch. The ASSERT leaves only this helper on
    // failure, not the calling test, and it needs the void return type.
    static void press(CUIInterface* pItem)
    {
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(node(pItem, "Button_Item_Card"));
        ASSERT_TRUE(pButton && pButton->getMenuItem());
        pButton->getMenuItem()->activate();
    }
    // Reads the window's card data and not the list, so it also includes cards whose list items
    // are still waiting to be built.
    static std::vector<std::string> keys(CGuiStorage* w)
    {
        std::vector<std::string> out;
        for (const auto& pCard : w->getCardData()) out.push_back(pCard->strKey);
        return out;
    }
    // The selected picture of each tab, as a row of 0 and 1; the unselected pictures are the
    // opposite.
    std::string selection(CGuiStorage* w)
    {
        // The order must follow the values of E_StorageType, because the first test uses a tab's
        // type as the index into the resulting row.
        const char* names[] = {"Props", "ExpCard", "SkillCard", "WuHun", "Symbol", "Piece"};
        std::string out;
        for (const char* szName : names) {
            const bool bSelected = d.shown(w, ("Textrue_" + std::string(szName) + "_Selected").c_str());
            // Exactly one picture of the pair may be visible; both shown or both hidden fails
            // here, even if the row itself looks right.
            EXPECT_NE(bSelected, d.shown(w, ("Textrue_" + std::string(szName) + "_UnSelected").c_str())) << szName;
            out += bSelected ? '1' : '0';
        }
        return out;
    }

    WindowDriver d;
};

TEST_F(StorageTest, TabsListTheirRecordsInTheStoreOrderAndOpenOnProps)
{
    // The records are written out of their display order on purpose. Experience cards are expected
    // by falling number and then by key: x2 has number 7, while x0 and x1 share 5. Skill cards
    // follow their skill id, 7, 8, 9, which here is the reverse of their keys. s4 has goods type
    // 15 and is expected in none of the tabs.
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"s1","GoodsType":13,"GoodsID":32,"Amount":1},
                                   {"TNStorageID":"s3","GoodsType":22,"GoodsID":22,"Amount":4},
                                   {"TNStorageID":"s2","GoodsType":22,"GoodsID":21,"Amount":2},
                                   {"TNStorageID":"s4","GoodsType":15,"GoodsID":3,"Amount":1},
                                   {"TNStorageID":"s5","GoodsType":21,"GoodsID":3,"Amount":6},
                                   {"TNStorageID":"p1","GoodsType":16,"GoodsID":33,"Amount":8},
                                   {"TNStorageID":"p2","GoodsType":12,"GoodsID":31,"Amount":2},
                                   {"TNStorageID":"p3","GoodsType":2,"GoodsID":12,"Amount":9}],
                     "TNUserExpCards":[{"TNUserExpCardsID":"x1","ExpCardNum":5,"Amount":3},
                                       {"TNUserExpCardsID":"x2","ExpCardNum":7,"Amount":1},
                                       {"TNUserExpCardsID":"x0","ExpCardNum":5,"Amount":2}],
                     "TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":9,"Amount":2},
                                         {"TNUserSkillCardsID":"k2","SkillDefinitionID":8,"Amount":2},
                                         {"TNUserSkillCardsID":"k3","SkillDefinitionID":7,"Amount":5}],
                     "TNUserSymbol":[{"TNUserSymbolID":"y2","SymbolDefinitionID":4,"Amount":3},
                                     {"TNUserSymbolID":"y1","SymbolDefinitionID":4,"Amount":1}]})");
    // One row for each step of the walk through the tabs. goodsTypes holds what each card's
    // nGoodsType must be: the record's type on the hero piece and piece tabs, and -1 on the
    // others.
    struct Case
    {
        const char* button;  // null: as opened
        CGuiStorage::E_StorageType type;
        const char* title;
        std::vector<std::string> keys;
        std::vector<int> goodsTypes;
    };
    const Case cases[] = {
        // Foods in key order, then the gold dragon, then the gene item whose key sorts first.
        {nullptr, CGuiStorage::ST_Props, "storage_title_prop", {"s2", "s3", "s5", "s1"}, {-1, -1, -1, -1}},
        {"Button_Label_ExpCard", CGuiStorage::ST_ExpCard, "storage_title_exp", {"x2", "x0", "x1"}, {-1, -1, -1}},
        {"Button_Label_SkillCard", CGuiStorage::ST_SkillCard, "storage_title_skill", {"k3", "k2", "k1"}, {-1, -1, -1}},
        {"Button_Label_WuHun", CGuiStorage::ST_WuHun, "storage_title_wuhun", {"p3"}, {2}},
        {"Button_Label_Symbol", CGuiStorage::ST_Symbol, "storage_title_Symbol", {"y1", "y2"}, {-1, -1}},
        {"Button_Label_Piece", CGuiStorage::ST_Piece, "storage_title_piece", {"p2", "p1"}, {12, 16}},
        {"Button_Label_Props", CGuiStorage::ST_Props, "storage_title_prop", {"s2", "s3", "s5", "s1"}, {-1, -1, -1, -1}},
    };
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    // Taken after opening, so that a sound played before the first click does not count. Each
    // click must then add exactly one.
    int nSounds = d.effects("sfxBtnCommon01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.button) {
            d.fire(w, c.button);
            EXPECT_EQ(d.effects("sfxBtnCommon01"), ++nSounds);
        }
        EXPECT_EQ(w->getStorageType(), c.type);
        EXPECT_EQ(d.text(w, "Text_Title"), c.title);
        // Builds the expected row from the type itself: a type of value 1 turns "000000" into
        // "010000", so exactly that tab is marked as selected.
        EXPECT_EQ(selection(w), std::string(6, '0').replace(c.type, 1, "1"));
        EXPECT_EQ(keys(w), c.keys);
        std::vector<int> types;
        for (std::size_t i = 0; i < w->getCardData().size(); ++i) {
            const SC_CardData& card = *w->getCardData()[i];
            // The position has to equal the index because a click hands it to the goods use, skill
            // reset and compose windows as their first argument.
            EXPECT_EQ(card.nPosition, static_cast<int>(i));
            types.push_back(card.nGoodsType);
        }
        EXPECT_EQ(types, c.goodsTypes);
        // No frame is run after the click, so a short list like these must be complete as soon as
        // the tab is filled.
        EXPECT_EQ(d.listItems(w, "List_Storage"), static_cast<int>(c.keys.size()));
        EXPECT_FALSE(d.shown(w, "Text_Word_Empty"));
    }
    // The last props card stands for s1, whose record has GoodsID 32, yet the card keeps -1: a
    // props card finds its goods through its key.
    EXPECT_EQ(w->getCardData()[3]->nGoodsID, -1);

    // The tab already shown only plays the sound: the same cards, the same items.
    w->setUIText(item(w, 0)->getUINodeByName("Text_Num"), "marked");
    d.fire(w, "Button_Label_Props");
    EXPECT_EQ(d.effects("sfxBtnCommon01"), ++nSounds);
    // Filling the tab again would have written the amount of s2, which is 2, over the mark.
    EXPECT_EQ(text(item(w, 0), "Text_Num"), "marked");
    EXPECT_EQ(keys(w).size(), 4u);

    // Another opening starts on the props tab again.
    d.fire(w, "Button_Label_Symbol");
    close();
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getStorageType(), CGuiStorage::ST_Props);
    EXPECT_EQ(keys(w), (std::vector<std::string>{"s2", "s3", "s5", "s1"}));
}

// Types 15 and 6 belong to none of the tabs visited, so a store that holds records can still show
// the empty note. The first click lands on the tab already open and therefore checks the state
// left by opening.
TEST_F(StorageTest, UnlistedGoodsLeaveTheTabsEmpty)
{
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"e1","GoodsType":15,"GoodsID":3,"Amount":1},
                                   {"TNStorageID":"e2","GoodsType":6,"GoodsID":1,"Amount":100}]})");
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    for (const char* szTab : {"Button_Label_Props", "Button_Label_WuHun", "Button_Label_Piece", "Button_Label_Symbol"}) {
        SCOPED_TRACE(szTab);
        d.fire(w, szTab);
        EXPECT_TRUE(d.shown(w, "Text_Word_Empty"));
        EXPECT_EQ(d.listItems(w, "List_Storage"), 0);
    }
    // The loop ends on the symbol tab. Props must be shown again first, because event 2 refills
    // only the current tab and the new food record belongs to props.
    d.fire(w, "Button_Label_Props");
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"f1","GoodsType":22,"GoodsID":21,"Amount":1}]})");
    d.manager()->postEvent(E_UIWND_Storage, 2);
    d.step(1);
    EXPECT_FALSE(d.shown(w, "Text_Word_Empty"));
    EXPECT_EQ(keys(w), (std::vector<std::string>{"f1"}));
}

// Each kind of card: what it shows and the window its click opens, with which arguments.
TEST_F(StorageTest, EachKindOfCardShowsItsRecordAndOpensItsWindow)
{
    // Within each tab the keys are numbered in display order, so a1 to a5 are the props cards 0 to
    // 4 and c1 to c3 the pieces 0 to 2. b2 names hero number 77, which has no definition and is
    // used after the table.
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"a1","GoodsType":22,"GoodsID":21,"Amount":4},
                                   {"TNStorageID":"a2","GoodsType":21,"GoodsID":3,"Amount":2},
                                   {"TNStorageID":"a3","GoodsType":21,"GoodsID":9,"Amount":1},
                                   {"TNStorageID":"a4","GoodsType":11,"GoodsID":31,"Amount":5},
                                   {"TNStorageID":"a5","GoodsType":13,"GoodsID":32,"Amount":3},
                                   {"TNStorageID":"b1","GoodsType":2,"GoodsID":12,"Amount":15},
                                   {"TNStorageID":"b2","GoodsType":2,"GoodsID":77,"Amount":1},
                                   {"TNStorageID":"c1","GoodsType":12,"GoodsID":31,"Amount":6},
                                   {"TNStorageID":"c2","GoodsType":14,"GoodsID":32,"Amount":2},
                                   {"TNStorageID":"c3","GoodsType":16,"GoodsID":33,"Amount":8}],
                     "TNUserExpCards":[{"TNUserExpCardsID":"x1","ExpCardNum":7,"Amount":3}],
                     "TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":8,"Amount":2}],
                     "TNUserSymbol":[{"TNUserSymbolID":"y1","SymbolDefinitionID":4,"Amount":11}]})");
    const std::string goods = CTNConstData::getCardFrame_Goods();
    // The gold dragon's GoodsID doubles as its star level: id 3 takes the small hero frame of
    // three stars.
    const std::string dragon3 = CTNConstData::getCardFrame_SmallHero(SL_Star3);
    // One row per card: where it is, what it must draw, and which window a click opens with which
    // arguments.
    struct Case
    {
        const char* tab;
        int index;
        const char* icon;
        const char* mask;  // null: hidden
        std::string frame;
        std::vector<std::string> names;  // one line, or the two of the second layout
        const char* amount;
        E_UIWindowId opens;
        std::vector<std::string> args;  // ints and texts; "*" a float of the placement
    };
    // The goods use and skill reset windows get the card's position and key, and the compose
    // window adds the goods type and id, as in 0, b1, 2, 12. Tips get ids instead: the experience
    // tip takes number 7 and amount 3, the skill tip takes skill 8. The floats after them depend
    // on where the card lies on screen, so only their type is checked.
    const Case cases[] = {
        {"Button_Label_Props", 0, "subgoods_1.png", nullptr, goods, {"Honey Cake"}, "4", E_UIWND_StorageGoodsUse, {"0", "a1"}},
        {"Button_Label_Props", 1, "hero_s_1.png", nullptr, dragon3, {"Gold Dragon III"}, "2", E_UIWND_StorageGoodsUse, {"1", "a2"}},
        // An id outside the star levels has no frame: the layout's picture stays.
        {"Button_Label_Props", 2, "hero_s_2.png", nullptr, "", {"Gold Dragon IX"}, "1", E_UIWND_StorageGoodsUse, {"2", "a3"}},
        {"Button_Label_Props", 3, "goods_1.png", nullptr, goods, {"Remould", "Stone Wall"}, "5", E_UIWND_StorageResetHeroSkill,
         {"3", "a4"}},
        {"Button_Label_Props", 4, "goods_2.png", nullptr, goods, {"Gene", "Stone Wall"}, "3", E_UIWND_CommonGeneTip,
         {"32", "*", "*", "*", "*"}},
        {"Button_Label_ExpCard", 0, "expcard_2.png", nullptr, CTNConstData::getCardFrame_Exp(), {"Great Tome"}, "3",
         E_UIWND_CommonExpTip, {"7", "3", "*", "*", "*", "*"}},
        {"Button_Label_SkillCard", 0, "skill_2.png", nullptr, CTNConstData::getCardFrame_Skill(), {"Ember"}, "2",
         E_UIWND_CommonSkillTip, {"8", "*", "*", "*", "*"}},
        {"Button_Label_WuHun", 0, "hero_s_3.png", "pieceicon.png", CTNConstData::getCardFrame_Piece(), {"Mira"}, "15",
         E_UIWND_StorageCompose, {"0", "b1", "2", "12"}},
        {"Button_Label_Symbol", 0, "symbol_1.png", nullptr, CTNConstData::getCardFrame_Symbol(), {"Rune of Iron"}, "11",
         E_UIWND_CommonNormalTip, {"4", "18", "*", "*", "*", "*"}},
        {"Button_Label_Piece", 0, "goods_1.png", "pieceicon.png", goods, {"Remould", "Stone Wall"}, "6", E_UIWND_StorageCompose,
         {"0", "c1", "12", "31"}},
        {"Button_Label_Piece", 1, "goods_2.png", "pieceicon.png", goods, {"Gene", "Stone Wall"}, "2", E_UIWND_StorageCompose,
         {"1", "c2", "14", "32"}},
        {"Button_Label_Piece", 2, "goods_3.png", "pieceicon.png", goods, {"Magic Shard"}, "8", E_UIWND_StorageCompose,
         {"2", "c3", "16", "33"}},
    };
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + std::to_string(c.index));
        // Rows of the same tab follow each other, and firing the tab already shown does not refill
        // it, so such rows look at one and the same fill.
        d.fire(w, c.tab);
        CUIInterface* pItem = item(w, c.index);
        ASSERT_TRUE(pItem);
        EXPECT_EQ(image(pItem, "Textrue_Icon"), c.icon);
        EXPECT_EQ(shown(pItem, "Textrue_Icon_Mask"), c.mask != nullptr);
        if (c.mask) {
            EXPECT_EQ(image(pItem, "Textrue_Icon_Mask"), c.mask);
        }
        EXPECT_EQ(image(pItem, "Textrue_Icon_Frame"), c.frame);
        // Cards with a skill use a second layout with two name nodes. For a5 the first line is
        // "Gene" and the second is the name of skill 7, not the goods name "Wall Gene".
        if (c.names.size() == 1) {
            EXPECT_EQ(text(pItem, "Text_Card_Name"), c.names[0]);
        } else {
            EXPECT_EQ(text(pItem, "Text_Card_Name_1"), c.names[0]);
            EXPECT_EQ(text(pItem, "Text_Card_Name_2"), c.names[1]);
        }
        EXPECT_EQ(text(pItem, "Text_NumName"), "StorageAmount");
        EXPECT_EQ(text(pItem, "Text_Num"), c.amount);

        const int nSounds = d.effects("sfxBtnCommon01");
        // Several rows open the same window, compose for instance, so the count before the click
        // is needed to tell this opening from earlier ones.
        const std::size_t nBefore = d.openedWith(c.opens).size();
        press(pItem);
        d.step(1);
        EXPECT_EQ(d.effects("sfxBtnCommon01"), nSounds + 1);
        // This has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(d.openedWith(c.opens).size(), nBefore + 1);
        cc_params& params = d.openedWith(c.opens).back();
        ASSERT_EQ(params.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            // Parameters are numbered from 1, while the expected list starts at 0.
            cc_objval* pValue = params.get_param(i + 1);
            if (c.args[i] == "*")
                EXPECT_EQ(pValue->getType(), cc_objval::E_OBJ_FLOAT) << i;
            else if (pValue->getType() == cc_objval::E_OBJ_STRING)
                EXPECT_STREQ(pValue->getString(), c.args[i].c_str()) << i;
            else
                EXPECT_EQ(std::to_string(pValue->getInt()), c.args[i]) << i;
        }
        // The opened window is removed so that the next row again starts with the storage window
        // alone.
        d.manager()->popUIWnd(c.opens);
        d.step(1);
    }

    // A hero piece without a hero definition stays as its layout draws it.
    d.fire(w, "Button_Label_WuHun");
    CUIInterface* pBlank = item(w, 1);
    EXPECT_EQ(image(pBlank, "Textrue_Icon"), "");
    EXPECT_EQ(text(pBlank, "Text_Card_Name"), "");
    // The record of b2 has the amount 1, so "0" shows that the card was not filled from it at all.
    EXPECT_EQ(text(pBlank, "Text_Num"), "0");

    // A tip card whose record has gone since the fill only plays the sound.
    d.fire(w, "Button_Label_SkillCard");
    // Only the store loses the record. The card and its key k1 stay in the window, so the click
    // has to look the record up again and cope with finding nothing.
    CUserData::shared()->deleteRecTNUserSkillCards("k1");
    const int nSounds = d.effects("sfxBtnCommon01");
    const std::size_t nTips = d.openedWith(E_UIWND_CommonSkillTip).size();
    press(item(w, 0));
    d.step(1);
    EXPECT_EQ(d.effects("sfxBtnCommon01"), nSounds + 1);
    EXPECT_EQ(d.openedWith(E_UIWND_CommonSkillTip).size(), nTips);
}

TEST_F(StorageTest, EventsSetOneAmountOrRefillAndCloseTellsTheHub)
{
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"a1","GoodsType":22,"GoodsID":21,"Amount":4},
                                   {"TNStorageID":"a2","GoodsType":22,"GoodsID":22,"Amount":2}]})");
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    // Works on a copy, so the store changes only through the update call. The window keeps showing
    // 2 for this card until an event tells it to look again.
    SC_TNStorage changed = *CUserData::shared()->getSCTNStorage("a2");
    changed.Amount = 9;
    ASSERT_EQ(CUserData::shared()->updateRecTNStorage(&changed), 1);

    // Event 1 is expected to take exactly two parameters, an int and a record key. Another count
    // prints a diagnostic and changes nothing, while an unknown key is ignored silently.
    struct Case
    {
        const char* key;  // null: none
        int extra;        // a third parameter when 0 or more
        const char* first;
        const char* second;
        bool diagnostic;
    };
    // The order matters: the row that succeeds comes last, because from then on the second card
    // shows 9 and the refused rows could no longer expect 2.
    const Case cases[] = {
        {"gone", -1, "4", "2", false},
        {"a2", 5, "4", "2", true},
        {nullptr, -1, "4", "2", true},
        {"a2", -1, "4", "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "-") + " " + std::to_string(c.extra));
        cc_params params;
        params.push_back(1);
        if (c.key) params.push_back(c.key);
        if (c.extra >= 0) params.push_back(c.extra);
        // The capture spans both the post and the frame, so the message is caught whichever of
        // them handles the event. Googletest allows one stdout capture at a time, so it is closed
        // before the next row.
        testing::internal::CaptureStdout();
        d.manager()->postEvent(E_UIWND_Storage, 1, &params);
        d.step(1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("FUNC:(onEvent)") != std::string::npos, c.diagnostic) << out;
        EXPECT_EQ(text(item(w, 0), "Text_Num"), c.first);
        EXPECT_EQ(text(item(w, 1), "Text_Num"), c.second);
    }
    // Unknown events change nothing; event 2 refills the tab shown.
    d.fire(w, "Button_Label_Piece");
    CUserData::shared()->deleteRecTNStorage("a1");
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"c9","GoodsType":16,"GoodsID":33,"Amount":1}]})");
    // c9 is already in the store and belongs on this tab, so a list that stays empty shows that
    // event 3 caused no refill.
    d.manager()->postEvent(E_UIWND_Storage, 3);
    d.step(1);
    EXPECT_TRUE(keys(w).empty());
    d.manager()->postEvent(E_UIWND_Storage, 2);
    d.step(1);
    EXPECT_EQ(w->getStorageType(), CGuiStorage::ST_Piece);
    EXPECT_EQ(keys(w), (std::vector<std::string>{"c9"}));

    // The main scene is brought in before the close, since it is the window expected to hear about
    // it.
    d.fetch(E_UIWND_MainScene_V2);
    const int nSounds = d.effects("sfxBtnCommon01");
    d.fire(w, "Button_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_Storage));
    // The whole list is compared, so closing must send event 2 once and nothing else.
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{2}));
    EXPECT_EQ(d.effects("sfxBtnCommon01"), nSounds + 1);
}

// A large inventory is built one card a frame once the list overflows; a tab change drops the
// cards not built yet.
TEST_F(StorageTest, ListBuildsOneQueuedCardEachFrame)
{
    std::string records = R"({"TNStorage":[)";
    // Keys run from f100 to f159, all equally long, so their text order is also their numeric
    // order. Amounts run from 1 to 60, so the card at index i must show i + 1.
    for (int i = 0; i < 60; ++i)
        records += std::string(i ? "," : "") + R"({"TNStorageID":"f)" + std::to_string(100 + i) +
                   R"(","GoodsType":22,"GoodsID":21,"Amount":)" + std::to_string(i + 1) + "}";
    d.userRecords(records + "]}");
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    // The card data is complete at once; only the building of list items is spread over frames.
    ASSERT_EQ(w->getCardData().size(), 60u);
    const int nAtOnce = d.listItems(w, "List_Storage");
    // Some cards must be there from the opening and some must still be waiting, or the loop below
    // would have nothing to measure.
    ASSERT_GT(nAtOnce, 0);
    ASSERT_LT(nAtOnce, 60);
    for (int nFrame = 1; nFrame <= 3; ++nFrame) {
        d.step(1);
        EXPECT_EQ(d.listItems(w, "List_Storage"), nAtOnce + nFrame);
    }
    // Each card shows its own record once built.
    const int nLast = d.listItems(w, "List_Storage") - 1;
    // With 10 items at first, three frames make 13, so nLast is 12 and its card must show "13".
    EXPECT_EQ(text(item(w, nLast), "Text_Num"), std::to_string(nLast + 1));

    d.fire(w, "Button_Label_Symbol");
    // Had the queue survived the tab change, these five frames would have added food cards to the
    // symbol tab.
    d.step(5);
    EXPECT_EQ(d.listItems(w, "List_Storage"), 0);
    EXPECT_TRUE(w->getCardData().empty());
}

TEST_F(StorageTest, ARefilledTabShowsTheStoreAsItIsNow)
{
    // The props tab is filled again after each change to the store; its cards take back the
    // cards of the fill before. Each fill must list what a fresh walk of the store lists (foods,
    // gold dragons, remould items, gene items, each in key order) and each card show its amount.
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"s1","GoodsType":13,"GoodsID":32,"Amount":1},
                                   {"TNStorageID":"s3","GoodsType":22,"GoodsID":22,"Amount":4},
                                   {"TNStorageID":"s2","GoodsType":22,"GoodsID":21,"Amount":2},
                                   {"TNStorageID":"s5","GoodsType":21,"GoodsID":3,"Amount":6},
                                   {"TNStorageID":"s7","GoodsType":11,"GoodsID":31,"Amount":3}]})");
    // One edit of the store. A type other than 0 writes the record under its key, whether the key
    // is new, like s4, or already there, like s2.
    struct Change
    {
        const char* szKey;
        int nGoodsType;  // 0: the record is deleted
        int nGoodsID;
        int nAmount;
    };
    // The edits build on each other. The first fill lists s2, s3, s5, s7, s1, and after s4 is
    // added, s3 deleted and s2 made a gene item it is s4, s5, s7, s1, s2. The last but one deletes
    // everything left, which gives the empty tab the final edit starts from.
    const std::vector<Change> changes[] = {
        {},                                                  // filled again as it is
        {{"s4", 22, 21, 9}},                                 // a food whose key sorts in between
        {{"s3", 0, 0, 0}},                                   // a food gone
        {{"s2", 13, 32, 5}},                                 // a food turned gene item
        {{"s0", 11, 31, 8}, {"s9", 21, 9, 1}, {"s5", 0, 0, 0}},  // several at once
        {{"s1", 0, 0, 0}, {"s2", 0, 0, 0}, {"s4", 0, 0, 0}, {"s7", 0, 0, 0}, {"s0", 0, 0, 0}, {"s9", 0, 0, 0}},
        {{"s6", 22, 22, 7}},                                 // one card after an empty tab
    };
    CGuiStorage* w = open();
    ASSERT_TRUE(w);
    int nStep = 0;
    for (const std::vector<Change>& change : changes) {
        SCOPED_TRACE(nStep++);
        for (const Change& c : change) {
            if (c.nGoodsType == 0) {
                CUserData::shared()->deleteRecTNStorage(c.szKey);
                continue;
            }
            SC_TNStorage record;
            record.TNStorageID = c.szKey;
            record.GoodsType = c.nGoodsType;
            record.GoodsID = c.nGoodsID;
            record.Amount = c.nAmount;
            CUserData::shared()->updateRecTNStorage(&record);
        }
        // Every other fill passes through another tab first, as a player switching back would.
        if (nStep % 2) d.fire(w, "Button_Label_Symbol");
        // The second argument forces the fill. In the rounds without a detour props is already the
        // current tab, and a plain click on it would leave the old cards in place.
        w->setStorageType(CGuiStorage::ST_Props, true);
        std::vector<std::string> wantKeys;
        std::vector<int> wantAmounts;
        // The expected order is worked out anew from the store: the outer loop sets the order of
        // the kinds, and the inner walk adds each kind's records in the map's key order.
        for (int nType : {22, 21, 11, 13}) {
            for (const auto& entry : CUserData::shared()->m_mapTNStorage) {
                if (!entry.second || entry.second->GoodsType != nType) continue;
                wantKeys.push_back(entry.first);
                wantAmounts.push_back(entry.second->Amount);
            }
        }
        EXPECT_EQ(keys(w), wantKeys);
        // Stops the test on a mismatch, because the loop below indexes cards and items by the
        // expected count. No frame is run before it, so these short lists must be built at once.
        ASSERT_EQ(d.listItems(w, "List_Storage"), static_cast<int>(wantKeys.size()));
        for (std::size_t i = 0; i < wantKeys.size(); ++i) {
            EXPECT_EQ(w->getCardData()[i]->nPosition, static_cast<int>(i));
            EXPECT_EQ(text(item(w, static_cast<int>(i)), "Text_Num"), std::to_string(wantAmounts[i])) << wantKeys[i];
        }
        // The note must follow the content both ways: shown after everything is deleted and hidden
        // again once s6 arrives.
        EXPECT_EQ(d.shown(w, "Text_Word_Empty"), wantKeys.empty());
    }
}

TEST(StorageScreenshot, PropsTabIsDrawn)
{
    // Pixel mode is chosen when the driver is constructed, so this test cannot use the fixture's
    // driver and repeats its setup.
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    for (const auto& table : kDefinitions) d.definitions(table[0], table[1]);
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"a1","GoodsType":22,"GoodsID":21,"Amount":4},
                                   {"TNStorageID":"a2","GoodsType":21,"GoodsID":3,"Amount":2},
                                   {"TNStorageID":"a4","GoodsType":11,"GoodsID":31,"Amount":5},
                                   {"TNStorageID":"a5","GoodsType":13,"GoodsID":32,"Amount":3},
                                   {"TNStorageID":"a6","GoodsType":22,"GoodsID":22,"Amount":12}]})");
    CUIWindow* w = d.push(E_UIWND_Storage);
    ASSERT_NE(nullptr, w);
    // The same two frames are run before either picture is taken, so both show the tab at the same
    // point after its fill.
    d.step(2);
    ASSERT_TRUE(d.keepScreenshot("storage.png"));
    EXPECT_TRUE(d.looksDrawn());

    // Refilled from the pool of pages the first fill gave back, the tab draws as it did: reused
    // pages show their new records, text pictures kept across the reset included.
    d.fire(w, "Button_Label_ExpCard");
    d.step(2);
    d.fire(w, "Button_Label_Props");
    d.step(2);
    ASSERT_TRUE(d.keepScreenshot("storage_refilled.png"));
    gallery::Picture first, again;
    ASSERT_TRUE(gallery::readPng(d.userFolder() + "/storage.png", first));
    ASSERT_TRUE(gallery::readPng(d.userFolder() + "/storage_refilled.png", again));
    // Equal sizes are needed before the loop, which uses one index for both pictures.
    ASSERT_EQ(first.rgba.size(), again.rgba.size());
    size_t nDiffer = 0;
    // Each pixel takes four bytes; the first three are compared and the fourth is left out. A
    // channel may differ by up to 12 before the pixel counts as changed.
    for (size_t i = 0; i < first.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(first.rgba[i + c] - again.rgba[i + c]) > 12) {
                // Counted once per pixel, however many of its channels differ.
                ++nDiffer;
                break;
            }
    // At most one pixel in 500 may differ. A picture of 800 by 600 has 480000 pixels, which allows
    // 960.
    EXPECT_LE(nDiffer, first.rgba.size() / 4 / 500);
}

}  // namespace
