/*
 * Drives the equipment list, its piece panel and the point reset window, and compares what they
 * show, send and store with fixed tables. A test loads definitions and records first, opens the
 * window, fires a button, then pumps so that the request and reply finish before it reads
 * anything. The chosen item travels through the shared equipment data, not through the reset
 * window's parameter, so tests that reset must set it first. Windows are popped between cases so
 * that the next one builds its nodes from the new data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipment.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentReset.h"
#include "UIWindow/TeamEquipment/GuiUserEquipmentStorageModel.h"
#include "UIWindow/UIWindowManager.h"
#include "ReplySaves.h"
#include "equipment_test_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "window_test_env.h"

using namespace KelvoUI;
using windowkit::WindowDriver;

namespace equiptest {
namespace {

// The sole goods of type 15, so the panel knows which item the pieces build; its MergerAmount is
// the 10 in "4/10".
const char* const kOneEquipmentGoods = R"([{"GoodsID":3,"GoodsType":15,"GoodsName":"Bronze Banner","MergerAmount":10}])";

// Gives the list tests one mergeable goods, two equipment looks and one named skill. No storage or
// equipment record is loaded here, so a test that adds none opens the window with the piece panel
// at "0/10".
class TeamEquipmentTest : public EquipmentTest
{
protected:
    TeamEquipmentTest()
    {
        d.definitions("GoodsDefinition", kOneEquipmentGoods);
        d.definitions("EquipPropDefinition", R"([{"EquipPropDefinitionID":1,"EquipColor":2,"EquipSmallIcon":"equip_s_1.png"},
                                                 {"EquipPropDefinitionID":2,"EquipColor":7,"EquipSmallIcon":"equip_s_2.png"}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"}])");
    }
    // The magic pieces of goods 3, on the device and on the server.
    void pieces(int nAmount, const char* szKey = "1502")
    {
        // One record text serves both sides, so the key the device sends in a merge request names
        // a stack the server also holds.
        const std::string strStack = std::string(R"({"TNStorageID":")") + szKey + R"(","GoodsType":16,"GoodsID":3,"Amount":)" +
                                     std::to_string(nAmount) + "}";
        // The device takes a whole object of sections, while the server helper takes the bare
        // record.
        d.userRecords(R"({"TNStorage":[)" + strStack + "]}");
        windowkit::serverStorage(d, strStack);
    }
    CGuiTeamEquipment* open() { return d.push<CGuiTeamEquipment>(E_UIWND_TeamEquipment); }
    // Gives null when the list node is not there or is of another type; the row helpers below
    // accept that null and report it as a test failure.
    static CUIInterface* row(CUIWindow* w, int nIndex)
    {
        auto* pList = dynamic_cast<CUINode_List*>(w->getUINodeByName("UIList_list"));
        return pList ? pList->getItemByIndex(nIndex) : nullptr;
    }
    // Reports an absent node or one that is not a text, then returns "" so that the caller's
    // comparison goes on instead of reading through null.
    static std::string rowText(CUIInterface* pRow, const char* szName)
    {
        auto* pText = pRow ? dynamic_cast<CUINode_Text*>(pRow->getUINodeByName(szName)) : nullptr;
        EXPECT_TRUE(pText) << szName;
        return pText && pText->getText() ? pText->getText() : "";
    }
    static std::string rowImage(CUIInterface* pRow, const char* szName)
    {
        auto* pImage = pRow ? dynamic_cast<CUINode_Texture*>(pRow->getUINodeByName(szName)) : nullptr;
        EXPECT_TRUE(pImage) << szName;
        return pImage ? pImage->getImageName() : "";
    }
    // Activates the button's menu item directly, with no touch position, so the row need not be
    // scrolled into view. The ASSERT ends this helper only; the test goes on after a failed press.
    static void pressRow(CUIInterface* pRow, const char* szName)
    {
        auto* pButton = pRow ? dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName(szName)) : nullptr;
        ASSERT_TRUE(pButton && pButton->getMenuItem()) << szName;
        pButton->getMenuItem()->activate();
    }
    // Lists the texts in order, so comparing the whole vector also catches a prompt too many.
    std::vector<std::string> promptTexts()
    {
        std::vector<std::string> out;
        for (const windowkit::Prompt& p : d.prompts()) out.push_back(p.text);
        return out;
    }
};

// Opens the panel for different stacks and goods tables and reads count, prompt and state
// together, then tries both source buttons where nothing can be merged.
TEST_F(TeamEquipmentTest, PiecePanelCountsThePiecesTowardsTheOneEquipmentGoods)
{
    struct Case
    {
        int held;  // -1: no stack at all
        const char* goods;
        const char* count;
        const char* prompt;
        // 1 when the stack reaches the amount asked, 2 when it does not or there is nothing to
        // merge.
        int state;
        bool opensSource;
    };
    // The count is not capped: 12 pieces against 10 show "12/10" with state 1. In the last case
    // two goods of type 15 leave no single target, so the 4 pieces held show as "0/0" without a
    // prompt, and no source window opens.
    const Case cases[] = {
        {4, kOneEquipmentGoods, "4/10", "MagicPieceNotEnough", 2, true},
        {-1, kOneEquipmentGoods, "0/10", "MagicPieceNotEnough", 2, true},
        {12, kOneEquipmentGoods, "12/10", "MagicCountZeroToCompound", 1, false},
        // Nothing to merge without a stack, whatever the goods asks for.
        {-1, R"([{"GoodsID":3,"GoodsType":15,"MergerAmount":0}])", "0/0", "MagicPieceNotEnough", 2, true},
        {4, R"([{"GoodsID":3,"GoodsType":15,"MergerAmount":10},{"GoodsID":4,"GoodsType":15,"MergerAmount":10}])", "0/0", "", 2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods) + " held " + std::to_string(c.held));
        // A held value of -1 skips the call to pieces, so without this the stack of 4 from the
        // first case would still count in the second.
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTNStorage);
        if (c.held >= 0) pieces(c.held);
        d.definitions("GoodsDefinition", c.goods);
        CGuiTeamEquipment* w = open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(d.shown(w, "Custom_MagicPiece"));
        EXPECT_TRUE(d.shown(w, "Text_Prompt"));
        EXPECT_EQ(d.text(w, "Text_PieceNum"), c.count);
        EXPECT_EQ(d.text(w, "Text_Prompt"), c.prompt);
        EXPECT_EQ(w->getMergeState(), c.state);
        // In state 1 the same button sends the merge, which would break the check at the end that
        // no request went out.
        if (c.state == 2) {
            d.fire(w, "Button_MagicPieceSource");
            d.step(1);
            EXPECT_EQ(d.isOpen(E_UIWND_GoodSource), c.opensSource);
            if (c.opensSource) {
                // A case without a stack has held -1, which the source window shows as 0.
                EXPECT_EQ(d.text(d.held(E_UIWND_GoodSource), "Text_Number_Owend"), std::to_string(std::max(c.held, 0)));
            }
            // Closed before the second button is fired, so that the next isOpen answers for
            // Button_Source alone.
            d.manager()->popUIWnd(E_UIWND_GoodSource);
            d.step(1);
            d.fire(w, "Button_Source");
            d.step(1);
            EXPECT_EQ(d.isOpen(E_UIWND_GoodSource), c.opensSource);
            d.manager()->popUIWnd(E_UIWND_GoodSource);
        }
        d.manager()->popUIWnd(E_UIWND_TeamEquipment);
        d.step(1);
    }
    EXPECT_TRUE(d.methods().empty());
}

// Follows a merge through the server and back: exactly enough pieces, one request, then the panel
// gives way to a list with the new item.
TEST_F(TeamEquipmentTest, MergeOverLoopbackShowsTheNewItem)
{
    pieces(10);
    CGuiTeamEquipment* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_PieceNum"), "10/10");
    EXPECT_EQ(d.text(w, "Text_Prompt"), "MagicCountZeroToCompound");
    d.fire(w, "Button_MagicPieceSource");
    ASSERT_TRUE(d.pump());
    // The request names the stack only; neither the amount nor the goods is sent, so the server
    // works them out.
    EXPECT_EQ(lastParam("pieceMergeGoods"), R"({"TNUserID":"10001","TNStorageID":"1502"})");
    EXPECT_FALSE(d.shown(w, "Custom_MagicPiece"));
    EXPECT_FALSE(d.shown(w, "Text_Prompt"));
    ASSERT_EQ(d.listItems(w, "UIList_list"), 1);
    EXPECT_EQ(rowText(row(w, 0), "Text_TeamEquipment_Name"), "魔法遗物");
    // 10 held less 10 asked leaves 0, and the record is then removed from the store instead of
    // staying with amount 0.
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("1502"), nullptr);
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ(d.prompts().back().text, "ComposeSuccess");
    EXPECT_TRUE(d.prompts().back().bNodeForm);
    // In state 2 this button opens the source window; here it must have merged and nothing else.
    EXPECT_EQ(d.isOpen(E_UIWND_GoodSource), false);
}

// A refused merge must leave pieces, panel and count as they were, and prompt once with the text
// that belongs to this reply.
TEST_F(TeamEquipmentTest, RefusedMergeShowsOnlyItsOwnMessage)
{
    pieces(10);
    struct Case
    {
        const char* reply;
        std::vector<std::string> prompts;
    };
    // The first reply brings its own message; the second has none and falls back to
    // "OperateFailed".
    for (const Case& c : {Case{R"({"code":7,"errMsg":"No merge today","info":{}})", {"No merge today"}},
                          Case{R"({"code":7,"info":{}})", {"OperateFailed"}}}) {
        SCOPED_TRACE(c.reply);
        // Put there so that a reply without errMsg would show this text if the parser kept the old
        // message.
        CGuiTeamEquipmentData::shared()->m_strErrorMsg = "an older message";
        d.serverFixture("pieceMergeGoods", c.reply);
        CGuiTeamEquipment* w = open();
        d.fire(w, "Button_MagicPieceSource");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_TRUE(d.shown(w, "Custom_MagicPiece"));
        EXPECT_EQ(d.text(w, "Text_PieceNum"), "10/10");
        EXPECT_NE(CUserData::shared()->getSCTNStorage("1502"), nullptr);
        d.manager()->popUIWnd(E_UIWND_TeamEquipment);
        // The next case compares the whole prompt list, so the prompt of this one has to be gone
        // by then.
        d.step(180);
    }
}

// Checks two rows that differ in level and skill, then the way from a row to its detail window and
// the refresh that comes back from it.
TEST_F(TeamEquipmentTest, RowsShowTheItemsAndOpenTheirDetail)
{
    // Skill 999 has no definition, so its row shows the general text "WUSkill"; skill 7 resolves
    // to "Stone Wall". Level 19 gives the suffix "+1" and the second picture, level 3 no suffix
    // and the first picture.
    d.userRecords(R"({"TNUserEquipment":[
      {"TNUserEquipmentID":"e1","GoodsID":3,"EquipLevel":19,"EquipName":"Blade","TeamSkillID":999,
       "HP":37.5,"Attack":9.5,"Defense":6,"Restore":1.5},
      {"TNUserEquipmentID":"e2","GoodsID":3,"EquipLevel":3,"EquipName":"Shield","TeamSkillID":7}]})");
    CGuiTeamEquipment* w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(d.shown(w, "Custom_MagicPiece"));
    ASSERT_EQ(d.listItems(w, "UIList_list"), 2);
    CUIInterface* pBlade = row(w, 0);
    EXPECT_EQ(rowText(pBlade, "Text_TeamEquipment_Name"), "Blade +1");
    cocos2d::ccColor3B colour = pBlade->getUINodeByName("Text_TeamEquipment_Name")->getColor();
    EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{255, 255, 181}));
    EXPECT_EQ(rowImage(pBlade, "Textrue_Card"), "equip_s_2.png");
    EXPECT_EQ(rowImage(pBlade, "Textrue_Frame"), CTNConstData::getCardFrame_Equip(SL_Star1));
    EXPECT_EQ(rowText(pBlade, "Text_AttackNum"), "MagicAttackAdd(9.5)");
    // Bonuses carry one decimal, so a stored 6 reads 6.0.
    EXPECT_EQ(rowText(pBlade, "Text_DefenseNum"), "MagicDefenceAdd(6.0)");
    EXPECT_EQ(rowText(pBlade, "Text_HPNum"), "MagicHPAdd(37.5)");
    EXPECT_EQ(rowText(pBlade, "Text_RestoreNum"), "MagicRestoreAdd(1.5)");
    EXPECT_EQ(rowText(pBlade, "Text_EquipSkillName"), "WUSkill");
    EXPECT_EQ(rowText(pBlade, "Text_EquipSkillNum"), "");
    CUIInterface* pShield = row(w, 1);
    EXPECT_EQ(rowText(pShield, "Text_TeamEquipment_Name"), "Shield");
    EXPECT_EQ(pShield->getUINodeByName("Text_TeamEquipment_Name")->getColor().g, 247);
    EXPECT_EQ(rowImage(pShield, "Textrue_Card"), "equip_s_1.png");
    EXPECT_EQ(rowText(pShield, "Text_EquipSkillName"), "Stone Wall");

    pressRow(pShield, "Button_Select");
    d.step(1);
    // The press stores the key in the shared data and also passes it as the window's parameter;
    // both must name the same item.
    EXPECT_EQ(CGuiTeamEquipmentData::shared()->getSelectedEquipmentID(), "e2");
    ASSERT_EQ(d.openedWith(E_UIWND_TeamEquipmentDetail).size(), 1u);
    cc_params& params = d.openedWith(E_UIWND_TeamEquipmentDetail)[0];
    ASSERT_EQ(params.size(), 1u);
    // Parameters are counted from 1, unlike the list of openings above, which starts at 0.
    EXPECT_STREQ(params.get_param(1)->getString(), "e2");
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 1);

    // The detail window's event 1 rebuilds the list from the store.
    SC_TNUserEquipment charm;
    charm.TNUserEquipmentID = "e3";
    charm.EquipName = "Charm";
    charm.EquipLevel = 0;
    // Writing to the store does not touch the open list; the third row is expected only after the
    // event and a step.
    ASSERT_EQ(CUserData::shared()->updateRecTNUserEquipment(&charm), 1);
    d.manager()->postEvent(E_UIWND_TeamEquipment, 1);
    d.step(1);
    ASSERT_EQ(d.listItems(w, "UIList_list"), 3);
    EXPECT_EQ(rowText(row(w, 2), "Text_TeamEquipment_Name"), "Charm");
}

TEST_F(TeamEquipmentTest, BonusTextsAreCheckedAndBoundedFormats)
{
    d.userRecords(R"({"TNUserEquipment":[{"TNUserEquipmentID":"e1","EquipLevel":0,"EquipName":"Blade","Attack":9.5,"HP":2}]})");
    // Twelve three-byte characters and the number do not fit 32 bytes: the text is cut at a
    // whole character. A text whose conversion does not take a number is shown as it stands.
    windowkit::setStrText("MagicAttackAdd", "攻击攻击攻击攻击攻击攻击 +%.1f%%");
    CGuiTeamEquipment* w = open();
    ASSERT_TRUE(w);
    // Ten characters take 30 bytes and fit in 32 with the end mark; an eleventh would need 33, so
    // the cut falls after the tenth and the number is lost.
    EXPECT_EQ(rowText(row(w, 0), "Text_AttackNum"), "攻击攻击攻击攻击攻击");
    d.manager()->popUIWnd(E_UIWND_TeamEquipment);
    d.step(1);
    // The item has HP 2, but %s would read that number as a pointer to text, so the format must
    // not be used. The window is opened again to build its row with the new text.
    windowkit::setStrText("MagicHPAdd", "HP %s");
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(rowText(row(w, 0), "Text_HPNum"), "HP %s");
}

TEST_F(TeamEquipmentTest, CloseButtonClosesAndTheEmptyStorageModelPurgeIsHarmless)
{
    CGuiTeamEquipment* w = open();
    ASSERT_TRUE(w);
    d.fire(w, "UIButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipment));
    GuiUserEquipmentStorageModel::purgeShared();
    EXPECT_FALSE(GuiUserEquipmentStorageModel::hasShared());
}

// ---- point reset

class EquipmentResetTest : public EquipmentTest
{
protected:
    // Passes the values on as window parameters in order; an empty list opens the window with
    // none.
    CGuiTeamEquipmentReset* open(std::initializer_list<int> values)
    {
        return d.push<CGuiTeamEquipmentReset>(E_UIWND_TeamEquipmentReset, values);
    }
};

// Reads points, currency icon and price for different parameters and price rows.
TEST_F(EquipmentResetTest, ShowsThePointsAndThePriceWhenThereIsOne)
{
    struct Case
    {
        std::initializer_list<int> params;
        const char* prices;
        const char* gain;
        const char* icon;
        const char* cost;
    };
    // The price comes from the row with PurchaseTimes 0: a row for 1 alone leaves icon and price
    // blank. Currency 2 shows gold and 1 the diamond. The points are taken only from a single
    // parameter, so {12, 3} shows 0, just as no parameter does.
    const Case cases[] = {
        {{12}, R"([{"UIType":7,"CurrencyType":2,"UnitPrice":50,"PurchaseTimes":0}])", "12", "gold.png", "50"},
        {{12}, R"([{"UIType":7,"CurrencyType":1,"UnitPrice":5,"PurchaseTimes":0}])", "12", "little_diamond.png", "5"},
        {{12}, R"([{"UIType":7,"CurrencyType":2,"UnitPrice":50,"PurchaseTimes":1}])", "12", "", ""},
        {{}, R"([])", "0", "", ""},
        {{12, 3}, R"([])", "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prices) + " " + std::to_string(c.params.size()));
        d.definitions("TNPriceDefinition", c.prices);
        CGuiTeamEquipmentReset* w = open(c.params);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w, "Text_GainNum"), c.gain);
        EXPECT_EQ(d.image(w, "Textrue_CostType"), c.icon);
        EXPECT_EQ(d.text(w, "Text_CostDes"), c.cost);
        d.manager()->popUIWnd(E_UIWND_TeamEquipmentReset);
        d.step(1);
    }
}

// Fires the reset twice, first with no item chosen and then with item 201, and follows the second
// through request, events, purse and store.
TEST_F(EquipmentResetTest, ConfirmSendsTheResetOfTheSelectedItem)
{
    d.userRecords(R"({"TNUserEquipment":[{"TNUserEquipmentID":"201","GoodsID":5001,"EquipLevel":3,"EquipName":"Ember Blade",
                      "TotalCredit":450,"HP":37.5,"Attack":9.75,"Defense":6.0,"Restore":1.5}]})");
    // The main scene and the detail window are asked for their events below, so both have to exist
    // before the reset is sent.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    d.fetch(E_UIWND_TeamEquipmentDetail);
    CGuiTeamEquipmentReset* w = open({12});
    d.fire(w, "Button_Reset");
    ASSERT_TRUE(d.pump());
    // No item chosen: nothing is sent and the window stays.
    EXPECT_TRUE(d.methods().empty());
    EXPECT_TRUE(d.isOpen(E_UIWND_TeamEquipmentReset));

    // The detail window chooses the item before it opens the reset.
    d.manager()->popUIWnd(E_UIWND_TeamEquipmentReset);
    d.step(1);
    // The request takes its key from here; the 12 given to the window is just the number it shows.
    CGuiTeamEquipmentData::shared()->setSelectedEquipmentID("201");
    w = open({12});
    EXPECT_FALSE(d.shown(w, "Text_NothingToReset"));
    d.fire(w, "Button_Reset");
    ASSERT_TRUE(d.pump());
    d.step(1);
    // A reset uses the same request as other point changes and is told apart by PointType 0 with
    // Point 1.
    EXPECT_EQ(lastParam("distributionResetEquipPoint"),
              R"({"TNUserID":"10001","TNUserEquipmentID":"201","PointType":0,"Point":1})");
    // Whole lists are compared, so a repeated event or another order fails too.
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.eventsTo(E_UIWND_TeamEquipmentDetail), (std::vector<int>{1}));
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentReset));
    // The server took 50 of its 15400 gold and gave the points back.
    EXPECT_EQ(gold(), 15350);
    // Attack was 9.75 in the record loaded above, so 0 proves the reply reached the store.
    EXPECT_FLOAT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->Attack, 0.0f);
    EXPECT_TRUE(d.prompts().empty());
}

// An item with no point on its stats: a reset would charge and give nothing back. It is not
// offered, and the window says why; the player cancels.
TEST_F(EquipmentResetTest, AnItemWithNoPointOnItsStatsIsNotOfferedAReset)
{
    d.userRecords(R"({"TNUserEquipment":[{"TNUserEquipmentID":"201","GoodsID":5001,"EquipLevel":3,"EquipName":"Ember Blade",
                      "TotalCredit":9,"HP":0,"Attack":0,"Defense":0,"Restore":0}]})");
    // The window looks up this item's stats to decide whether to offer the reset; the 9 free
    // points in TotalCredit do not count as something to give back.
    CGuiTeamEquipmentData::shared()->setSelectedEquipmentID("201");
    CGuiTeamEquipmentReset* w = open({9});
    EXPECT_TRUE(d.shown(w, "Text_NothingToReset"));
    EXPECT_FALSE(d.enabled(w, "Button_Reset"));
    d.fire(w, "Button_Reset");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(lastParam("distributionResetEquipPoint"), "<none>");
    // 5000 is the device's own starting gold. An accepted reply would have replaced it with the
    // server's amount, as in the test before, so this also shows that no reply was applied.
    EXPECT_EQ(gold(), 5000);
    d.tap(w, "Button_Cancel");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentReset));
}

// A refusal closes the window as a success does, but with one prompt and unchanged gold; Cancel is
// then tried on a new window.
TEST_F(EquipmentResetTest, RefusalPromptsAndCloses)
{
    // Stats above 0 are needed here, otherwise the button would be disabled and the refusal never
    // reached.
    d.userRecords(R"({"TNUserEquipment":[{"TNUserEquipmentID":"201","GoodsID":5001,"EquipLevel":3,"EquipName":"Ember Blade",
                      "TotalCredit":3,"HP":3,"Attack":3,"Defense":3,"Restore":0}]})");
    d.serverFixture("distributionResetEquipPoint", R"({"code":7,"errMsg":"Reset refused","info":{}})");
    CGuiTeamEquipmentData::shared()->setSelectedEquipmentID("201");
    CGuiTeamEquipmentReset* w = open({3});
    d.fire(w, "Button_Reset");
    ASSERT_TRUE(d.pump());
    d.step(1);
    ASSERT_EQ(d.prompts().size(), 1u);
    EXPECT_EQ(d.prompts()[0].text, "Reset refused");
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentReset));
    EXPECT_EQ(gold(), 5000);

    w = open({3});
    d.fire(w, "Button_Cancel");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentReset));
}

}  // namespace
}  // namespace equiptest
