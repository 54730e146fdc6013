/*
 * Drives the equipment detail window, the skill list and the replacement confirmation as a player
 * would, against a local test server. A test stores the same records for the device and the
 * server, opens a window, presses a button, lets the request and its reply run with pump(), and
 * then compares texts, prompts, sent requests and stored records. The device and server data must
 * agree, because the server works out its replies from its own copy. The tables of cases close
 * their windows and step on before the next case, since a case compares the complete list of
 * prompts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipReplaceConfirm.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentDetail.h"
#include "UIWindow/UIWindowManager.h"
#include "equipment_test_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;
using windowkit::WindowDriver;

namespace equiptest {
namespace {

// The definitions of a level-6 equipment (colour step 3) and its next upgrade.
const char* const kDetailDefinitions[][2] = {
    {"EquipPropDefinition", R"([{"EquipPropDefinitionID":3,"EquipColor":3,"PointPerLevel":4,"AttackLimit":30,"DefenseLimit":40,
                                 "HPLimit":50,"RestoreLimit":20,"SkillLimit":10,"EquipLargeIcon":"equip_l_1.png"}])"},
    {"EquipUpgradeDefinition", R"([{"EquipUpgradeDefinitionID":7,"Level":7,"SymbolDefinitionID1":1,"SymbolDefinitionID2":2,
                                    "SymbolDefinitionID3":3,"SymbolDefinitionID4":4,"SymbolDefinitionID5":5,"SymbolDefinitionID6":6,
                                    "Amount1":1,"Amount2":2,"Amount3":1,"Amount4":1,"Amount5":3,"Amount6":1,"Cost":300}])"},
    {"SymbolDefinition", R"([{"SymbolDefinitionID":1,"SymbolIcon":"symbol_1.png"},{"SymbolDefinitionID":2,"SymbolIcon":"symbol_2.png"},
                             {"SymbolDefinitionID":3,"SymbolIcon":"symbol_3.png"},{"SymbolDefinitionID":4,"SymbolIcon":"symbol_1.png"},
                             {"SymbolDefinitionID":5,"SymbolIcon":"symbol_2.png"}])"},
    {"GoodsDefinition", R"([{"GoodsID":5001,"GoodsType":15,"GoodsName":"Ember Blade","GoodsEffect":10},
                            {"GoodsID":41,"GoodsType":13,"GoodsName":"Wall Gene","GoodsEffect":7,"MergerAmount":5},
                            {"GoodsID":42,"GoodsType":13,"GoodsName":"Ember Gene","GoodsEffect":8,"MergerAmount":3}])"},
    {"SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillCategory":2,"SkillIcon":"skill_7.png",
                             "SkillDescription":"A wall of stone."},
                            {"SkillDefinitionID":8,"SkillName":"Ember","SkillCategory":2,"SkillIcon":"skill_9.png",
                             "SkillDescription":"Sparks fly."},
                            {"SkillDefinitionID":9,"SkillName":"Frost","SkillCategory":2,"SkillIcon":"skill_9.png"},
                            {"SkillDefinitionID":3,"SkillName":"Slash","SkillCategory":1,"SkillIcon":"skill_3.png"}])"},
};

// The level-6 equipment "201" with some members changed ("name":value pairs, plain values).
std::string equipment(const std::string& strChanged)
{
    // The values are ready JSON text, so a string carries its own quotes. A vector keeps the
    // members in this order in the built record.
    std::vector<std::pair<std::string, std::string>> members = {
        {"TNUserEquipmentID", "\"201\""}, {"GoodsID", "5001"}, {"EquipLevel", "6"}, {"UsageFlag", "1"},
        {"EquipName", "\"Ember Blade\""}, {"TotalCredit", "5"}, {"TeamSkillID", "0"}, {"HP", "20.5"},
        {"Attack", "12.0"}, {"Defense", "10.0"}, {"Restore", "3.0"}, {"Skill", "2.5"}};
    std::size_t at = 0;
    while (at < strChanged.size()) {
        std::size_t end = strChanged.find(',', at);
        // The last pair has no comma after it and runs to the end of the text. Because pairs are
        // split at commas, a value must not contain one.
        if (end == std::string::npos) end = strChanged.size();
        const std::string strPair = strChanged.substr(at, end - at);
        const std::size_t colon = strPair.find(':');
        // Cuts the quotes off the name. For "Attack":30.0 the colon is at 8, so six characters
        // from position 1 give Attack, and the value is what follows the colon. A space after the
        // comma would shift this and the name would not match.
        const std::string strName = strPair.substr(1, colon - 2);
        // A name that is not in the list above is dropped without notice, so a typing error in a
        // test leaves the default value in place.
        for (auto& member : members)
            if (member.first == strName) member.second = strPair.substr(colon + 1);
        at = end + 1;
    }
    std::string out = "{";
    // The output starts as "{", so a length above 1 means that a member is already there and a
    // comma is due. The inner parentheses make the right side a string before the separator is
    // joined to it.
    for (const auto& member : members) out += (out.size() > 1 ? "," : "") + ("\"" + member.first + "\":" + member.second);
    return out + "}";
}

// The amounts are exactly what the level 7 row asks: 1, 2, 1, 1, 3 and 1. One upgrade therefore
// spends every stack, and one piece less in any slot makes it short. Symbol 6 has no definition on
// purpose.
const char* const kAllSymbols = R"({"TNUserSymbolID":"y1","SymbolDefinitionID":1,"Amount":1},
                                   {"TNUserSymbolID":"y2","SymbolDefinitionID":2,"Amount":2},
                                   {"TNUserSymbolID":"y3","SymbolDefinitionID":3,"Amount":1},
                                   {"TNUserSymbolID":"y4","SymbolDefinitionID":4,"Amount":1},
                                   {"TNUserSymbolID":"y5","SymbolDefinitionID":5,"Amount":3},
                                   {"TNUserSymbolID":"y6","SymbolDefinitionID":6,"Amount":1})";

class EquipmentDetailTest : public EquipmentTest
{
protected:
    EquipmentDetailTest()
    {
        for (const auto& table : kDetailDefinitions) d.definitions(table[0], table[1]);
        // The server charges an upgrade by the same row the window shows.
        for (const char* szTable : {"EquipUpgradeDefinition", "SymbolDefinition"}) {
            // The server's file wraps the rows in an object under the table's name, while the
            // device takes the bare array. Both are built from the same text, so the price shown
            // and the price charged cannot drift apart.
            for (const auto& table : kDetailDefinitions)
                if (std::string(table[0]) == szTable)
                    d.serverFixture(std::string("definitions/") + szTable,
                                    std::string("{\"") + szTable + "\":" + table[1] + "}");
        }
    }
    // The same records for the player and for the stand-in server's copy of the user, with the
    // card team 301 wearing "201" under the team skill given.
    void records(const std::string& strEquipment, const std::string& strStorage, const std::string& strSymbols,
                 int nTeamSkill = 0, int nGold = 5000)
    {
        // Built once and used for both sides. The one card team wears equipment 201, which is what
        // lets the window compare the team's skill with the equipment's own.
        const std::string strData = R"({"TNUserEquipment":[)" + strEquipment + R"(],"TNStorage":[)" + strStorage +
                                    R"(],"TNUserSymbol":[)" + strSymbols +
                                    R"(],"UserCardTeam":[{"TNCardTeamID":"301","TeamNum":1,"Usage":1,"TeamSkillID":)" +
                                    std::to_string(nTeamSkill) + R"(,"TeamEquipmentID":"201"}]})";
        d.userRecords(strData);
        d.player("\"Level\":12,\"GameCurrency\":" + std::to_string(nGold) + ",\"AntsCurrency\":85");
        // The server's user gets the same gold as the device. With different amounts the purse in
        // a reply would not match the sums the tests expect.
        d.serverFixture("users", std::string(R"([{"TNUserID":")") + windowkit::kUserId + R"(","EncryptionKey":")" +
                                     windowkit::kUserKey + R"(","UserInfo":{"UserID":10001,"Level":12,"GameCurrency":)" +
                                     std::to_string(nGold) + R"(,"AntsCurrency":85},"UserData":)" + strData + "}]");
    }
    CGuiTeamEquipmentDetail* open(const char* szKey = "201")
    {
        // The id goes to the shared service as the selection and to the window as its parameter.
        // Both have to name the same equipment, as the requests are expected to carry the id of
        // the one shown.
        CGuiTeamEquipmentData::shared()->setSelectedEquipmentID(szKey);
        return dynamic_cast<CGuiTeamEquipmentDetail*>(d.pushWindow(E_UIWND_TeamEquipmentDetail, wndtest::params(szKey)));
    }
    void close()
    {
        // Removes the window straight from the manager without its close button, so the window's
        // own closing steps, such as the event to the equipment list, are not run.
        d.manager()->popUIWnd(E_UIWND_TeamEquipmentDetail);
        d.step(1);
    }
    std::vector<std::string> promptTexts()
    {
        std::vector<std::string> out;
        for (const windowkit::Prompt& p : d.prompts()) out.push_back(p.text);
        return out;
    }
    // The requests sent since the log held n of them, as "method param".
    std::vector<std::string> sentSince(std::size_t n)
    {
        // The log grows through the whole test, so a caller notes its size before a press and gets
        // only what came later. If nothing was added, the result is empty.
        std::vector<std::string> out;
        std::vector<gameserver::LogEntry> log = d.requests();
        for (std::size_t i = n; i < log.size(); ++i) out.push_back(log[i].method + " " + log[i].paramText);
        return out;
    }
    static bool red(CUIWindow* w, const char* szName)
    {
        // Exactly pure red counts. The white and the step colours used for equipment names do not
        // pass as a shortage.
        const cocos2d::ccColor3B c = w->getUINodeByName(szName)->getColor();
        return c.r == 255 && c.g == 0 && c.b == 0;
    }
    // Whether the widget grows in the next frames: the start of a pulse.
    bool pulses(CUIWindow* w, const char* szName)
    {
        // Takes the peak of 12 scale samples; 1.05 keeps a resting widget at scale 1 from counting
        // as a pulse. The trace must not be empty, because the result of max_element is read
        // directly.
        const std::vector<float> trace = d.scaleTrace(w, szName, 12);
        return *std::max_element(trace.begin(), trace.end()) > 1.05f;
    }
};

// Every one of the six slots shows its owned and needed amounts, also a slot without a symbol
// (id 0: "0" over "/0"), and every slot is checked for a shortage: one without a symbol that
// still asks for an amount (slot 5 here) is short, and the upgrade is refused for it.
TEST_F(EquipmentDetailTest, AllSixSlotsShowTheirAmountsAndAreChecked)
{
    // Replaces the fixture's row on the device: slots 4 to 6 have no symbol, slot 1 asks for 2
    // with 1 owned, and slot 5 asks for 2 without naming a symbol. The server keeps the old row,
    // which does not matter here because no request may be sent.
    d.definitions("EquipUpgradeDefinition", R"([{"EquipUpgradeDefinitionID":7,"Level":7,"SymbolDefinitionID1":1,
        "SymbolDefinitionID2":2,"SymbolDefinitionID3":3,"Amount1":2,"Amount2":2,"Amount3":1,"Amount5":2,"Cost":300}])");
    records(equipment(""), "", kAllSymbols);
    CGuiTeamEquipmentDetail* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        const char* owned;
        const char* needed;
        bool red;
    } slots[] = {{"1", "/2", true}, {"2", "/2", false}, {"1", "/1", false}, {"0", "/0", false}, {"0", "/2", true},
                 {"0", "/0", false}};
    // Equal amounts are enough, so slot 2 with 2 of 2 stays plain. Slots 4 and 6 show 0 of 0 and
    // are not short, while slot 5 with 0 of 2 is.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const std::string strSlot = std::to_string(n);
        EXPECT_EQ(d.text(w, ("Text_SymbolMember" + strSlot).c_str()), slots[n - 1].owned);
        EXPECT_EQ(d.text(w, ("Text_SymbolDenominator" + strSlot).c_str()), slots[n - 1].needed);
        EXPECT_EQ(red(w, ("Text_SymbolMember" + strSlot).c_str()), slots[n - 1].red);
    }
    // The last short slot is the one the refusal points at.
    const std::size_t nSent = d.requests().size();
    // The 5000 gold cover the cost of 300, so the refusal can only come from the symbols. Slots 1
    // and 5 are both short and there is one prompt.
    d.fire(w, "Button_EquipUpgrade");
    EXPECT_EQ(promptTexts(), (std::vector<std::string>{"SymbolAmountLittle"}));
    EXPECT_TRUE(pulses(w, "Text_SymbolMember5"));
    ASSERT_TRUE(d.pump());
    // Checked after pump(), so a request that was merely waiting to go out would be counted too.
    EXPECT_EQ(d.requests().size(), nSent);
}

TEST_F(EquipmentDetailTest, RefreshShowsTheEquipmentItsUpgradeAndItsPoints)
{
    records(equipment(""), "", kAllSymbols);
    CGuiTeamEquipmentDetail* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_EquipName"), "Ember Blade");
    // 251 is the blue part of colour step 3 (12, 203, 251), the step of a level 6 equipment.
    EXPECT_EQ(w->getUINodeByName("Text_EquipName")->getColor().b, 251);
    EXPECT_EQ(d.text(w, "Text_EquipRemaider"), "5");
    EXPECT_EQ(d.image(w, "Textrue_Equip"), "equip_l_1.png");
    EXPECT_EQ(d.text(w, "Text_CostNum"), "300");
    EXPECT_FALSE(red(w, "Text_CostNum"));
    // Owned and needed amounts are equal in all six slots, which is the limit at which none of
    // them may turn red.
    const char* owned[] = {"1", "2", "1", "1", "3", "1"};
    const char* needed[] = {"/1", "/2", "/1", "/1", "/3", "/1"};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const std::string strSlot = std::to_string(n);
        EXPECT_EQ(d.text(w, ("Text_SymbolMember" + strSlot).c_str()), owned[n - 1]);
        EXPECT_EQ(d.text(w, ("Text_SymbolDenominator" + strSlot).c_str()), needed[n - 1]);
        EXPECT_FALSE(red(w, ("Text_SymbolMember" + strSlot).c_str()));
        // The sixth symbol has no definition: its card stays as laid out.
        EXPECT_EQ(d.image(w, ("Textrue_SymbolCard" + strSlot).c_str()), n == 6 ? "" : (n % 3 == 1   ? "symbol_1.png"
                                                                                        : n % 3 == 2 ? "symbol_2.png"
                                                                                                     : "symbol_3.png"));
    }
    // The value goes into the text with one decimal, and the limits below come from the row for
    // colour step 3. The strings used in the test show a text's key with its arguments in
    // brackets, so both can be checked at once.
    EXPECT_EQ(d.text(w, "Text_AttackMember"), "AddTypeI(12.0)");
    EXPECT_EQ(d.text(w, "Text_AttackDenominator"), "/30%");
    EXPECT_EQ(d.text(w, "Text_DefenceMember"), "AddTypeI(10.0)");
    EXPECT_EQ(d.text(w, "Text_HPMember"), "AddTypeI(20.5)");
    EXPECT_EQ(d.text(w, "Text_HPDenominator"), "/50%");
    EXPECT_EQ(d.text(w, "Text_RestoreMember"), "AddTypeI(3.0)");
    EXPECT_EQ(d.text(w, "Text_RestoreDenominator"), "/20%");

    // Six levels of four points in colour step 3 and the goods' ten: the reset returns 34.
    EXPECT_EQ(w->getResetGain(), 34);
    d.fire(w, "Button_ResetRemainder");
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_TeamEquipmentReset).size(), 1u);
    EXPECT_EQ(d.openedWith(E_UIWND_TeamEquipmentReset)[0].get_param(1)->getInt(), 34);
    // The reset window receives the gain as its first parameter and must show that same number,
    // not one it works out differently.
    EXPECT_EQ(d.text(d.held(E_UIWND_TeamEquipmentReset), "Text_GainNum"), "34");
    d.manager()->popUIWnd(E_UIWND_TeamEquipmentReset);
    d.step(1);

    // A symbol slot opens the goods source of its symbol.
    d.fire(w, "Button_Symbol5");
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_GoodSource).size(), 1u);
    EXPECT_EQ(d.openedWith(E_UIWND_GoodSource)[0].get_param(1)->getInt(), 18);
    EXPECT_EQ(d.openedWith(E_UIWND_GoodSource)[0].get_param(2)->getInt(), 5);
    EXPECT_EQ(d.logLines("Button_Symbol 4"), 1);

    // A key without a record leaves the layout as it is.
    close();
    // The window still opens when the equipment is unknown. The cost text is then the layout's own
    // "0", and there is nothing to gain from a reset.
    CGuiTeamEquipmentDetail* pNone = open("999");
    ASSERT_TRUE(pNone);
    EXPECT_EQ(d.text(pNone, "Text_CostNum"), "0");
    EXPECT_EQ(pNone->getResetGain(), 0);
}

// Gold is checked before symbols: when both are short, the gold prompt is the only one. A check
// that stops the upgrade also keeps the request from being sent.
TEST_F(EquipmentDetailTest, UpgradeChecksGoldThenSymbolsAndColoursFollowEachRefresh)
{
    // Slots 2 and 5 short: one of two and two of three.
    const std::string strShort = R"({"TNUserSymbolID":"y1","SymbolDefinitionID":1,"Amount":1},
                                    {"TNUserSymbolID":"y2","SymbolDefinitionID":2,"Amount":1},
                                    {"TNUserSymbolID":"y3","SymbolDefinitionID":3,"Amount":1},
                                    {"TNUserSymbolID":"y4","SymbolDefinitionID":4,"Amount":1},
                                    {"TNUserSymbolID":"y5","SymbolDefinitionID":5,"Amount":2},
                                    {"TNUserSymbolID":"y6","SymbolDefinitionID":6,"Amount":1})";
    struct Case
    {
        int gold;
        bool shortSymbols;
        std::vector<std::string> prompts;
        const char* pulsed;  // null: none
        bool sends;
    };
    // The cost is 300, so 299 is the first amount too low and 300 is just enough. With slots 2 and
    // 5 short, the pulse belongs to slot 5, the last short one.
    const Case cases[] = {
        {299, false, {"GoldNotEnough"}, "Text_CostNum", false},
        {299, true, {"GoldNotEnough"}, "Text_CostNum", false},
        {300, true, {"SymbolAmountLittle"}, "Text_SymbolMember5", false},
        {300, false, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + (c.shortSymbols ? " short" : ""));
        records(equipment(""), "", c.shortSymbols ? strShort : kAllSymbols, 0, c.gold);
        // The main window is opened first, so its gold label exists when the upgrade's reply
        // arrives. It is closed again at the end of each case.
        CUIWindow* pHub = d.push(E_UIWND_MainScene_V2);
        const std::size_t nSent = d.requests().size();
        CGuiTeamEquipmentDetail* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(red(w, "Text_CostNum"), c.gold < 300);
        // Slots 2 and 5 are red as soon as the window opens, before the button is pressed. Slot 3
        // is covered in both sets of symbols and stays plain.
        EXPECT_EQ(red(w, "Text_SymbolMember2"), c.shortSymbols);
        EXPECT_EQ(red(w, "Text_SymbolMember5"), c.shortSymbols);
        EXPECT_FALSE(red(w, "Text_SymbolMember3"));
        d.fire(w, "Button_EquipUpgrade");
        EXPECT_EQ(promptTexts(), c.prompts);
        if (c.pulsed) {
            EXPECT_TRUE(pulses(w, c.pulsed));
        }
        // The outer test comes first because the pointer may be null, and a string must not be
        // built from null. Slot 2 is short as well, but its text must not pulse.
        if (c.pulsed && std::string(c.pulsed) == "Text_SymbolMember5") {
            EXPECT_FALSE(pulses(w, "Text_SymbolMember2"));
        }
        ASSERT_TRUE(d.pump());
        // A refused press adds nothing to the log, and an accepted one adds exactly one request.
        EXPECT_EQ(d.requests().size(), nSent + (c.sends ? 1 : 0));
        // The upgrade's gold (all 300 of it) reaches the hub's label, with its pulse.
        EXPECT_EQ(d.text(pHub, "Text_GameCurrencyValue"), c.sends ? "0" : std::to_string(c.gold));
        if (c.sends) {
            EXPECT_TRUE(pulses(pHub, "Text_GameCurrencyValue"));
        }
        // Both windows go before the next case stores new records, so no open window shows the old
        // ones. The long run of frames lets prompts and pulses finish.
        close();
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(120);
    }
    // The upgrade went through: level 7, the row's gold and symbols spent (every stack of them),
    // the window refreshed and the hub's gold label set.
    EXPECT_EQ(lastParam("upgradeEquip"), R"({"TNUserID":"10001","TNUserEquipmentID":"201"})");
    // Read after the last case, the one case that sends. It starts from level 6 with exactly
    // enough gold and symbols, so level 7, no gold and no symbol stacks are left.
    EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->EquipLevel, 7);
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(CUserData::shared()->m_mapTNUserSymbol.empty());

    // A refresh that finds the shortage gone shows the texts plain again.
    records(equipment(""), "", strShort, 0, 100);
    // Starts again from a level 6 equipment, since the records above were written anew, now with
    // 100 gold against a cost of 300 and with slots 2 and 5 short.
    CGuiTeamEquipmentDetail* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(red(w, "Text_CostNum"));
    EXPECT_TRUE(red(w, "Text_SymbolMember5"));
    // Changes the stored data behind the open window. Nothing is redrawn by this alone; the event
    // below makes the window read the data again.
    d.userRecords(std::string(R"({"TNUserSymbol":[)") + kAllSymbols + "]}");
    d.player("\"Level\":12,\"GameCurrency\":5000,\"AntsCurrency\":85");
    // Event 1 is the detail window's refresh, the same event that follows a skill replacement. A
    // posted event needs a frame to be delivered, hence the step.
    d.manager()->postEvent(E_UIWND_TeamEquipmentDetail, 1);
    d.step(1);
    EXPECT_FALSE(red(w, "Text_CostNum"));
    EXPECT_FALSE(red(w, "Text_SymbolMember5"));
    EXPECT_FALSE(red(w, "Text_SymbolMember2"));
}

TEST_F(EquipmentDetailTest, AddButtonsCheckPointsThenLimitsThenSendOnePoint)
{
    struct Case
    {
        const char* button;
        int pointType;
        const char* limitMember;  // the equipment member that puts this attribute at its limit
        const char* valueText;
        const char* valueAfter;
    };
    // Each row pairs a button with its point type and with the member that puts the attribute
    // exactly at its limit in the definition row: 30, 40, 50, 20 and 10. The value afterwards is
    // the default plus one, such as 20.5 to 21.5 for HP.
    const Case cases[] = {
        {"Button_AttackAdd", 2, R"("Attack":30.0)", "Text_AttackMember", "AddTypeI(13.0)"},
        {"Button_DefenceAdd", 3, R"("Defense":40.0)", "Text_DefenceMember", "AddTypeI(11.0)"},
        {"Button_HPAdd", 1, R"("HP":50.0)", "Text_HPMember", "AddTypeI(21.5)"},
        {"Button_RestoreAdd", 4, R"("Restore":20.0)", "Text_RestoreMember", "AddTypeI(4.0)"},
        {"Button_ItemIIAdd", 5, R"("Skill":10.0)", "Text_ItemIISkillMember", "3.5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // No free points: the remainder pulses and the prompt tells, even at the limit.
        records(equipment(std::string(R"("TotalCredit":0,"TeamSkillID":7,)") + c.limitMember), "", kAllSymbols);
        // This equipment has no free points and is at its limit too. Only the prompt about points
        // may appear, which proves that the points are checked first.
        CGuiTeamEquipmentDetail* w = open();
        ASSERT_TRUE(w);
        d.fire(w, c.button);
        EXPECT_EQ(promptTexts(), std::vector<std::string>{"MagicStonePointZero"});
        EXPECT_TRUE(pulses(w, "Text_EquipRemaider"));
        close();
        d.step(120);

        // At the limit: its own prompt, nothing sent.
        records(equipment(std::string(R"("TotalCredit":3,"TeamSkillID":7,)") + c.limitMember), "", kAllSymbols);
        w = open();
        // Taken after the window is open, so requests made while opening it would not be counted
        // against the press.
        const std::size_t nSent = d.requests().size();
        d.fire(w, c.button);
        EXPECT_EQ(promptTexts(), std::vector<std::string>{"MagicStoneAttributeMax"});
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(sentSince(nSent).empty());
        close();
        d.step(120);

        // Below the limit: one point of the attribute's type; the reply's record is shown.
        records(equipment(R"("TotalCredit":3,"TeamSkillID":7,"UsageFlag":0)"), "", kAllSymbols);
        // The main window is opened here to show that a point costs no gold: its label must read
        // 5000 after the reply.
        d.push(E_UIWND_MainScene_V2);
        w = open();
        const std::size_t nBefore = d.requests().size();
        d.fire(w, c.button);
        ASSERT_TRUE(d.pump());
        // One request with one point. The type number must match the button, since it alone tells
        // the server which attribute to raise.
        EXPECT_EQ(sentSince(nBefore),
                  std::vector<std::string>{R"(distributionResetEquipPoint {"TNUserID":"10001","TNUserEquipmentID":"201","PointType":)" +
                                           std::to_string(c.pointType) + R"(,"Point":1})"});
        EXPECT_EQ(d.text(w, c.valueText), c.valueAfter);
        // Three free points less the one spent. The number comes from the reply's record, so it
        // also shows that the window was refreshed.
        EXPECT_EQ(d.text(w, "Text_EquipRemaider"), "2");
        EXPECT_EQ(d.text(d.held(E_UIWND_MainScene_V2), "Text_GameCurrencyValue"), "5000");
        EXPECT_TRUE(promptTexts().empty());
        close();
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(120);
    }
    // The HP button is pressed three times in this test: without points, at the limit and below
    // it. The press is logged even when it is refused.
    EXPECT_EQ(d.logLines("onBtnClick_Button_HPAdd"), 3);
}

TEST_F(EquipmentDetailTest, SkillPanelsFollowTheEquipmentAndItsCardTeam)
{
    struct Case
    {
        const char* members;
        int teamSkill;
        int panel;  // 1, 2 or 3
        bool replace;
        int skillID;
    };
    // An equipment that is not worn follows its own skill: none gives panel 1, and one gives panel
    // 2 with the replace button, whatever the team has. A worn one is compared with team skill 7:
    // the same skill gives panel 2 without the button, another or none gives panel 3. With no team
    // skill the two worn cases give panel 1, even with the undefined skill 99.
    const Case cases[] = {
        {R"("UsageFlag":0,"TeamSkillID":0)", 7, 1, false, -1},
        {R"("UsageFlag":1,"TeamSkillID":0)", 0, 1, false, -1},
        {R"("UsageFlag":1,"TeamSkillID":99)", 0, 1, false, 99},
        {R"("UsageFlag":0,"TeamSkillID":8)", 7, 2, true, 8},
        {R"("UsageFlag":1,"TeamSkillID":7)", 7, 2, false, 7},
        {R"("UsageFlag":1,"TeamSkillID":8)", 7, 3, false, 8},
        {R"("UsageFlag":1,"TeamSkillID":0)", 7, 3, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.members) + " team " + std::to_string(c.teamSkill));
        records(equipment(c.members), "", kAllSymbols, c.teamSkill);
        CGuiTeamEquipmentDetail* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(d.shown(w, "Custom_ItemI"), c.panel == 1);
        EXPECT_EQ(d.shown(w, "Custom_ItemII"), c.panel == 2);
        EXPECT_EQ(d.shown(w, "Custom_ItemIII"), c.panel == 3);
        // -1 stands for no skill, where the record holds 0. The undefined skill 99 is still
        // reported as it is stored.
        EXPECT_EQ(w->getSkillID(), c.skillID);
        if (c.panel == 1) {
            EXPECT_EQ(d.text(w, "Text_ItemIDes"), "EquipNoneSkill");
        }
        // These widgets are filled for panel 2, so they are compared only when it is the one
        // shown. The 2.5% is the equipment's Skill value and 10% its limit.
        if (c.panel == 2) {
            EXPECT_EQ(d.shown(w, "Button_ItemIIReplace"), c.replace);
            EXPECT_EQ(d.text(w, "Text_ItemIISkillName"), c.skillID == 7 ? "Stone Wall" : "Ember");
            EXPECT_EQ(d.text(w, "Text_ItemIISkillMember"), "2.5%");
            EXPECT_EQ(d.text(w, "Text_SkillDenominator"), "/10%");
        }
        close();
    }

    // Panel I opens the skill list without a skill, panel II's replace with the skill.
    records(equipment(R"("UsageFlag":0,"TeamSkillID":0)"), "", kAllSymbols);
    CGuiTeamEquipmentDetail* w = open();
    d.fire(w, "Button_ItemIAdd");
    d.step(1);
    close();
    records(equipment(R"("UsageFlag":0,"TeamSkillID":8)"), "", kAllSymbols);
    w = open();
    d.fire(w, "Button_ItemIIReplace");
    d.step(1);
    // Both openings are still listed after their windows have gone, in the order of the presses.
    // Without a skill the list window gets no parameter at all, not a -1 or a 0, and it tells the
    // two cases apart by the number of parameters.
    std::vector<cc_params>& opened = d.openedWith(E_UIWND_TeamEquipSkillReplace);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].size(), 0u);
    ASSERT_EQ(opened[1].size(), 1u);
    EXPECT_EQ(opened[1].get_param(1)->getInt(), 8);
}

// The gene of the card team's skill 7: goods 41, five pieces to a gene.
TEST_F(EquipmentDetailTest, GeneBlockCountsGenesOrPiecesAndActsOnThem)
{
    struct Case
    {
        const char* storage;
        const char* count;
        const char* caption;
        int action;
        const char* method;  // the request its button sends; null: none
        const char* param;
        const char* countAfter;
    };
    // A stack of goods type 13 holds genes and one of type 14 holds pieces. With a gene in stock
    // the block shows the genes and action 3 puts one on. Otherwise it compares the pieces with
    // the 5 needed: 3 gives action 1, and 5 or more gives action 2. The piece count is not held at
    // 5, so six pieces read "6/5".
    const Case cases[] = {
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0},{"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":3})",
         "3/5", "Text_Source.png", 1, nullptr, nullptr, "3/5"},
        // A spent gene with no pieces counts as too few pieces; no gene stack at all the same.
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0})", "0/5", "Text_Source.png", 1, nullptr, nullptr, "0/5"},
        {"", "0/5", "Text_Source.png", 1, nullptr, nullptr, "0/5"},
        {R"({"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":6})", "6/5", "Text_Compound.png", 2, "pieceMergeGoods",
         R"({"TNUserID":"10001","TNStorageID":"p1"})", "HaveGeneCount(1)"},
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0},{"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":5})",
         "5/5", "Text_Compound.png", 2, "pieceMergeGoods", R"({"TNUserID":"10001","TNStorageID":"p1"})", "HaveGeneCount(1)"},
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":2})", "HaveGeneCount(2)", "Text_Equip.png", 3,
         "replacementEquipSkill", R"({"TNUserID":"10001","TNUserEquipmentID":"201","TNStorageID":"g1"})", nullptr},
    };
    // The server needs its own copy of the gene's row, because it is the server that works out how
    // many pieces a gene costs and which skill the gene gives.
    d.serverFixture("definitions/GoodsDefinition", R"({"GoodsDefinition":[{"GoodsID":41,"GoodsType":13,"GoodsEffect":7,"MergerAmount":5}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        // The equipment is worn with skill 8 while its team has skill 7, which brings up panel 3,
        // the one with the gene block.
        records(equipment(R"("TeamSkillID":8)"), c.storage, kAllSymbols, 7);
        d.push(E_UIWND_MainScene_V2);
        CGuiTeamEquipmentDetail* w = open();
        ASSERT_TRUE(w);
        ASSERT_TRUE(d.shown(w, "Custom_ItemIII"));
        EXPECT_EQ(d.text(w, "Text_ItemIIISkillNum"), c.count);
        EXPECT_EQ(d.image(w, "Textrue_ItemIIIBtnText"), c.caption);
        EXPECT_EQ(d.text(w, "Text_ItemIIINeedSkillName"), "Stone Wall");
        EXPECT_EQ(d.text(w, "Text_ItemIIISkillName"), "Ember");
        EXPECT_EQ(w->getGeneAction(), c.action);
        const std::size_t nSent = d.requests().size();
        // The log is shared by all cases, and several of them have the same action. The count
        // before the press is noted so that only this press is measured.
        const int nPressed = d.logLines("onBtnClick_Button_ItemIII " + std::to_string(c.action));
        const int nSource = d.logLines("gene show source !");
        d.fire(w, "Button_ItemIII");
        ASSERT_TRUE(d.pump());
        // Action 1 only points to the source of the gene and sends nothing. Merging sends the id
        // of the piece stack, putting a gene on sends the id of the gene stack.
        EXPECT_EQ(sentSince(nSent),
                  c.method ? std::vector<std::string>{std::string(c.method) + " " + c.param} : std::vector<std::string>{});
        EXPECT_EQ(d.logLines("onBtnClick_Button_ItemIII " + std::to_string(c.action)), nPressed + 1);
        EXPECT_EQ(d.logLines("gene show source !"), nSource + (c.action == 1 ? 1 : 0));
        // After a gene is put on, panel 3 gives way to panel 2, so that case has no count to
        // compare. After a merge the block must count the new gene, also when a spent stack with
        // amount 0 was there before.
        if (c.countAfter) {
            EXPECT_EQ(d.text(w, "Text_ItemIIISkillNum"), c.countAfter);
        }
        if (c.action == 2) {
            EXPECT_EQ(promptTexts(), std::vector<std::string>{"ComposeSuccess"});
        }
        if (c.action == 3) {
            // The equipment carries the team's skill now: panel II without the replace button.
            EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->TeamSkillID, 7);
            EXPECT_TRUE(d.shown(w, "Custom_ItemII"));
            EXPECT_FALSE(d.shown(w, "Button_ItemIIReplace"));
            // Two genes less the one that was used.
            EXPECT_EQ(CUserData::shared()->getSCTNStorage("g1")->Amount, 1);
        }
        close();
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(120);
    }
}

// Runs the two buttons of the detail window against a server that refuses. A refusal with a
// message shows that message, one without shows the common text, and the record, the free points
// and the gold stay as they were.
TEST_F(EquipmentDetailTest, RefusalsPromptTheirOwnMessageAndChangeNothing)
{
    struct Case
    {
        const char* method;
        const char* button;
        const char* reply;
        std::vector<std::string> prompts;
    };
    const Case cases[] = {
        {"upgradeEquip", "Button_EquipUpgrade", R"({"code":3,"errMsg":"No upgrade today","info":{}})", {"No upgrade today"}},
        // A refusal without a message shows the common failure text, never an older message.
        {"upgradeEquip", "Button_EquipUpgrade", R"({"code":3,"info":{}})", {"OperateFailed"}},
        {"distributionResetEquipPoint", "Button_AttackAdd", R"({"code":5,"errMsg":"Points are locked","info":{}})",
         {"Points are locked"}},
        {"distributionResetEquipPoint", "Button_AttackAdd", R"({"code":5,"info":{}})", {"OperateFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        records(equipment(""), "", kAllSymbols);
        d.serverFixture(c.method, c.reply);
        // Planted before the press. Building the request body clears it, so it must not come up in
        // the cases where the refusal brings no text of its own.
        CGuiTeamEquipmentData::shared()->m_strErrorMsg = "an older message";
        CGuiTeamEquipmentDetail* w = open();
        d.fire(w, c.button);
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(promptTexts(), c.prompts);
        // The free points, the level and the gold are the three things an accepted reply would
        // change here. The first is read from the window and the others from the stored data.
        EXPECT_EQ(d.text(w, "Text_EquipRemaider"), "5");
        EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->EquipLevel, 6);
        EXPECT_EQ(gold(), 5000);
        close();
        d.step(120);
        // Puts an accepting reply back for this method, so that the refusal does not outlast its
        // case.
        d.serverFixture(c.method, R"({"code":1,"errMsg":"","info":{}})");
    }
}

TEST_F(EquipmentDetailTest, CloseTellsTheListAndLateRepliesAreDropped)
{
    records(equipment(""), "", kAllSymbols);
    // The equipment list has to exist to receive the event that the close button sends.
    d.fetch(E_UIWND_TeamEquipment);
    CGuiTeamEquipmentDetail* w = open();
    d.fire(w, "Button_EquipUpgrade");
    // Closed before the reply comes: the reply is dropped with the window.
    close();
    ASSERT_TRUE(d.pump());
    // The request did reach the server, so its reply came back to a window that was gone. No
    // prompt may appear for it.
    EXPECT_EQ(d.methods(), std::vector<std::string>{"upgradeEquip"});
    EXPECT_TRUE(promptTexts().empty());
    w = open();
    d.fire(w, "Button_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentDetail));
    // The window was closed twice, but only the close button sends the event. Taking the window
    // down through the manager does not.
    EXPECT_EQ(d.eventsTo(E_UIWND_TeamEquipment), std::vector<int>{1});
}

// ---- skill replacement (windows 98 and 99)

class SkillReplaceTest : public EquipmentDetailTest
{
protected:
    // The values become the window's parameters. A single one is the current skill; any other
    // number of them means that there is none.
    CGuiTeamEquipSkillReplace* openList(std::initializer_list<int> values)
    {
        return d.push<CGuiTeamEquipSkillReplace>(E_UIWND_TeamEquipSkillReplace, values);
    }
    static CUIInterface* item(CUIWindow* w, int nIndex)
    {
        // Gives null when the list is missing, and the node helper below turns a null item into a
        // failed check instead of a crash.
        auto* pList = dynamic_cast<CUINode_List*>(w->getUINodeByName("List_Skill"));
        return pList ? pList->getItemByIndex(nIndex) : nullptr;
    }
    // Looks inside one list item. The items share one layout and so the same node names, which
    // makes a search from the window unable to tell them apart.
    static CUINode* node(CUIInterface* pItem, const char* szName)
    {
        CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
        EXPECT_TRUE(pNode) << szName;
        return pNode;
    }
    static std::string itemText(CUIInterface* pItem, const char* szName)
    {
        auto* pText = dynamic_cast<CUINode_Text*>(node(pItem, szName));
        return pText && pText->getText() ? pText->getText() : "";
    }
    static std::string itemImage(CUIInterface* pItem, const char* szName)
    {
        auto* pImage = dynamic_cast<CUINode_Texture*>(node(pItem, szName));
        return pImage ? pImage->getImageName() : "";
    }
    static void press(CUIInterface* pItem)
    {
        // The button is pressed through its menu item, because it belongs to a list item and has
        // to be found there. A failed ASSERT leaves this helper only; the test goes on.
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(node(pItem, "Button_Card"));
        ASSERT_TRUE(pButton && pButton->getMenuItem());
        pButton->getMenuItem()->activate();
    }
};

// The gene of skill 7 is goods 41, five pieces to a gene.
TEST_F(SkillReplaceTest, EachSkillShowsItsGeneStateAndItsPressActsOnIt)
{
    // Merging is done by the server, which needs to know that gene 41 takes 5 pieces.
    d.serverFixture("definitions/GoodsDefinition", R"({"GoodsDefinition":[{"GoodsID":41,"GoodsType":13,"GoodsEffect":7,"MergerAmount":5}]})");
    struct Case
    {
        const char* storage;
        int state;
        const char* key;
        const char* prompt;  // null: the count shows
        const char* count;
        E_UIWindowId opens;  // E_UIWND_Invalid-like 0: nothing opens
        const char* sent;    // the request a press sends, or null
    };
    // State 1 means a gene is in stock, 2 that there are enough pieces to make one, 3 that there
    // are too few. The key is the stack a press would use: the gene stack if it has genes,
    // otherwise the pieces. With no pieces the spent gene stack is named, and with nothing in
    // store the key is empty.
    const Case cases[] = {
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":2})", 1, "g1", nullptr, "X2",
         E_UIWND_TeamEquipSkillReplaceConfirm, nullptr},
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0},{"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":4})",
         3, "p1", "Text_PieceNotEnough.png", nullptr, E_UIWND_GoodSource, nullptr},
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0},{"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":5})",
         2, "p1", "Text_ReadyCompound.png", nullptr, static_cast<E_UIWindowId>(0),
         R"(pieceMergeGoods {"TNUserID":"10001","TNStorageID":"p1"})"},
        {R"({"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":2})", 3, "p1", "Text_PieceNotEnough.png", nullptr,
         E_UIWND_GoodSource, nullptr},
        {R"({"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":7})", 2, "p1", "Text_ReadyCompound.png", nullptr,
         static_cast<E_UIWindowId>(0), R"(pieceMergeGoods {"TNUserID":"10001","TNStorageID":"p1"})"},
        {"", 3, "", "Text_PieceNotEnough.png", nullptr, E_UIWND_GoodSource, nullptr},
        // A spent gene and no pieces: too few pieces.
        {R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":0})", 3, "g1", "Text_PieceNotEnough.png", nullptr,
         E_UIWND_GoodSource, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        records(equipment(R"("TeamSkillID":8)"), c.storage, kAllSymbols);
        // Skill 8 is passed as the current one, so that the press on skill 7 is a real change and
        // not refused as the same skill.
        CGuiTeamEquipSkillReplace* w = openList({8});
        ASSERT_TRUE(w);
        // Skills 7 and 8 are listed; 9 has no gene and 3 is of another category.
        ASSERT_EQ(w->getGeneList().size(), 2u);
        ASSERT_EQ(d.listItems(w, "List_Skill"), 2);
        // This refers to an entry of the present list. A merge builds the list again, so the
        // checks after it have to fetch the entry anew instead of using this reference.
        const CGuiTeamEquipSkillReplace::SC_GeneReplaceInfo& info = *w->getGeneList()[0];
        EXPECT_EQ(info.nSkillID, 7);
        EXPECT_EQ(info.nGoodsID, 41);
        EXPECT_EQ(info.nState, c.state);
        EXPECT_EQ(info.strStorageKey, c.key);
        CUIInterface* pItem = item(w, 0);
        EXPECT_EQ(itemText(pItem, "Text_SkillName"), "Stone Wall");
        EXPECT_EQ(itemImage(pItem, "Textrue_Card"), "skill_7.png");
        // The picture with the hint and the background of the count exclude each other: a skill
        // with a gene shows how many, the others show why there is none.
        EXPECT_EQ(node(pItem, "Textrue_Prompt")->isVisible(), c.prompt != nullptr);
        EXPECT_EQ(node(pItem, "Textrue_CountBG")->isVisible(), c.prompt == nullptr);
        if (c.prompt) {
            EXPECT_EQ(itemImage(pItem, "Textrue_Prompt"), c.prompt);
        }
        if (c.count) {
            EXPECT_EQ(itemText(pItem, "Text_Count"), c.count);
        }

        const std::size_t nSent = d.requests().size();
        // Openings from earlier cases are still listed, so only the growth counts. Zero marks a
        // case that opens nothing, and it must not be used as a window id.
        const std::size_t nOpened = c.opens ? d.openedWith(c.opens).size() : 0;
        const int nSounds = d.effects("sfxBtnCommon01");
        press(pItem);
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(d.effects("sfxBtnCommon01"), nSounds + 1);
        EXPECT_EQ(sentSince(nSent), c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        if (c.opens == E_UIWND_GoodSource) {
            ASSERT_EQ(d.openedWith(c.opens).size(), nOpened + 1);
            // The source window is asked for goods type 14, the pieces, with the id of the gene.
            // This holds even when the player has no such stack.
            EXPECT_EQ(d.openedWith(c.opens).back().get_param(1)->getInt(), 14);
            EXPECT_EQ(d.openedWith(c.opens).back().get_param(2)->getInt(), 41);
        }
        if (c.opens == E_UIWND_TeamEquipSkillReplaceConfirm) {
            ASSERT_EQ(d.openedWith(c.opens).size(), nOpened + 1);
            cc_params& params = d.openedWith(c.opens).back();
            // The confirmation gets the current skill, the new skill and the id of the gene stack,
            // in this order. It has no other way here to learn which stack to use.
            ASSERT_EQ(params.size(), 3u);
            EXPECT_EQ(params.get_param(1)->getInt(), 8);
            EXPECT_EQ(params.get_param(2)->getInt(), 7);
            EXPECT_STREQ(params.get_param(3)->getString(), "g1");
        }
        if (c.sent) {
            // Composed: the list is built again and the skill shows its new gene.
            EXPECT_EQ(promptTexts(), std::vector<std::string>{"ComposeSuccess"});
            ASSERT_EQ(w->getGeneList().size(), 2u);
            EXPECT_EQ(w->getGeneList()[0]->nState, 1);
            EXPECT_EQ(itemText(item(w, 0), "Text_Count"), "X1");
        }
        // Which of the first two windows is open depends on the case, so both are closed without
        // asking, and then the list beneath them.
        d.manager()->popUIWnd(E_UIWND_GoodSource);
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplace);
        d.step(120);
    }
}

// Skill 7 is both the current skill and one with a gene in stock, so nothing but the check for the
// same skill can stop the press.
TEST_F(SkillReplaceTest, CurrentSkillIsShownAndCannotBePickedAgain)
{
    records(equipment(R"("TeamSkillID":7)"), R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":1})", kAllSymbols);
    CGuiTeamEquipSkillReplace* w = openList({7});
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_CurSkill"), "Stone Wall");
    EXPECT_EQ(d.image(w, "Textrue_Card"), "skill_7.png");
    EXPECT_EQ(d.notes(w, "NotePad_CurSkillDes"), std::vector<std::string>{"A wall of stone."});
    press(item(w, 0));
    d.step(1);
    EXPECT_EQ(promptTexts(), std::vector<std::string>{"SameSkillReplacePrompt"});
    EXPECT_TRUE(d.openedWith(E_UIWND_TeamEquipSkillReplaceConfirm).empty());
    d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplace);
    d.step(120);

    // Without a skill (no argument, or more than one) every owned gene may be picked.
    for (std::initializer_list<int> args : {std::initializer_list<int>{}, std::initializer_list<int>{7, 1}}) {
        w = openList(args);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w, "Text_CurSkill"), "WU");
        EXPECT_EQ(d.image(w, "Textrue_Card"), "");
        EXPECT_EQ(d.notes(w, "NotePad_CurSkillDes"), std::vector<std::string>{"CurMagicStoneSkillNone"});
        // Skill 7 was refused above as the current one. With no current skill the same press has
        // to go through to the confirmation.
        press(item(w, 0));
        d.step(1);
        ASSERT_FALSE(d.openedWith(E_UIWND_TeamEquipSkillReplaceConfirm).empty());
        // No skill is passed on as -1, and the confirmation then uses its other text, which has
        // room for the new skill's name alone.
        EXPECT_EQ(d.openedWith(E_UIWND_TeamEquipSkillReplaceConfirm).back().get_param(1)->getInt(), -1);
        auto* pConfirm = dynamic_cast<CUIWindow*>(d.held(E_UIWND_TeamEquipSkillReplaceConfirm));
        ASSERT_TRUE(pConfirm);
        EXPECT_EQ(d.text(pConfirm, "Text_SkillReplaceDes"), "MagicStoneReplaceSkillFromNone(Stone Wall)");
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplace);
        d.step(1);
    }
    // Picking a skill and opening the confirmation send nothing; the request belongs to the
    // confirmation's button.
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(SkillReplaceTest, ConfirmationDescribesTheExchangeInABoundedText)
{
    records(equipment(R"("TeamSkillID":8)"), R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":1})", kAllSymbols);
    struct Case
    {
        cc_params params;
        const char* skill;
        const char* description;
    };
    // The helper takes whole numbers, so the id of the gene stack is added afterwards as a text
    // parameter.
    cc_params full = wndtest::params({8, 7});
    full.push_back("g1");
    cc_params unknownNew = wndtest::params({8, 55});
    unknownNew.push_back("g1");
    // With the unknown skill 55, or with the third parameter missing, both texts stay empty
    // instead of naming half of the exchange.
    const Case cases[] = {
        {full, "Stone Wall", "MagicStoneReplaceSkill(Ember,Stone Wall)"},
        {unknownNew, "", ""},
        {wndtest::params({8, 7}), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        CUIWindow* w = d.pushWindow(E_UIWND_TeamEquipSkillReplaceConfirm, c.params);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w, "Text_CurSkill"), c.skill);
        EXPECT_EQ(d.text(w, "Text_SkillReplaceDes"), c.description);
        // Without its three arguments the window has no gene to send.
        if (c.params.size() != 3) {
            // Pressed only in the case with two parameters. In the case of skill 55 all three are
            // there, so that window is merely closed.
            d.fire(w, "Button_Reset");
            ASSERT_TRUE(d.pump());
            EXPECT_TRUE(d.methods().empty());
        }
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
        d.step(1);
    }
    // The description is cut to its 128-byte buffer at a whole character; a text that does
    // not take two texts is shown as it stands.
    windowkit::setStrText("MagicStoneReplaceSkill", std::string(40, 'x') + "替换替换替换替换替换替换替换替换替换替换替换替换替换替换替换 %s %s");
    CUIWindow* w = d.pushWindow(E_UIWND_TeamEquipSkillReplaceConfirm, full);
    const std::string strCut = d.text(w, "Text_SkillReplaceDes");
    EXPECT_EQ(strCut, std::string(40, 'x') + "替换替换替换替换替换替换替换替换替换替换替换替换替换替换替");
    EXPECT_LE(strCut.size(), 127u);
    d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
    d.step(1);
    // The places ask for numbers but the window has two names to fill in. Formatting them anyway
    // would read the arguments wrongly, so the text must come out unchanged.
    windowkit::setStrText("MagicStoneReplaceSkill", "Replace %d with %d");
    w = d.pushWindow(E_UIWND_TeamEquipSkillReplaceConfirm, full);
    EXPECT_EQ(d.text(w, "Text_SkillReplaceDes"), "Replace %d with %d");
    d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
    d.step(1);
    // The attribute texts take a real number the same way.
    windowkit::setStrText("AddTypeI", "Attack %s");
    CGuiTeamEquipmentDetail* pDetail = open();
    EXPECT_EQ(d.text(pDetail, "Text_AttackMember"), "Attack %s");
}

// From the detail window through the list and the confirmation and back.
TEST_F(SkillReplaceTest, ReplacementClosesBothWindowsAndTheDetailShowsTheNewSkill)
{
    d.serverFixture("definitions/GoodsDefinition", R"({"GoodsDefinition":[{"GoodsID":41,"GoodsType":13,"GoodsEffect":7,"MergerAmount":5}]})");
    struct Case
    {
        const char* reply;  // null: the stand-in's own answer
        std::vector<std::string> prompts;
        bool replaced;
    };
    // Two refusals, with and without a message, and the accepted reply. After a refusal both
    // windows must stay open, so the player can try again.
    const Case cases[] = {
        {R"({"code":4,"errMsg":"The stone resists","info":{}})", {"The stone resists"}, false},
        {R"({"code":4,"info":{}})", {"OperateFailed"}, false},
        {nullptr, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "accepted");
        // Not worn and with skill 8: this shows panel 2 with its replace button, which is where
        // the path through the windows begins.
        records(equipment(R"("UsageFlag":0,"TeamSkillID":8)"), R"({"TNStorageID":"g1","GoodsType":13,"GoodsID":41,"Amount":2})",
                kAllSymbols);
        // The fixture is written in the accepted case too, so a refusal from the case before does
        // not stay in force. Its "info" is empty; the changed skill and the smaller stack come
        // from the server's own work.
        d.serverFixture("replacementEquipSkill", c.reply ? c.reply : R"({"code":1,"errMsg":"","info":{}})");
        CGuiTeamEquipmentDetail* pDetail = open();
        ASSERT_TRUE(pDetail);
        EXPECT_EQ(d.text(pDetail, "Text_ItemIISkillName"), "Ember");
        d.fire(pDetail, "Button_ItemIIReplace");
        d.step(1);
        // The window was opened by the button and not by the test, so it has to be fetched from
        // the driver. It is null if the press opened nothing.
        auto* pList = dynamic_cast<CGuiTeamEquipSkillReplace*>(d.held(E_UIWND_TeamEquipSkillReplace));
        ASSERT_TRUE(pList);
        press(item(pList, 0));
        d.step(1);
        CUIWindow* pConfirm = d.held(E_UIWND_TeamEquipSkillReplaceConfirm);
        ASSERT_TRUE(pConfirm);
        EXPECT_EQ(d.text(pConfirm, "Text_SkillReplaceDes"), "MagicStoneReplaceSkill(Ember,Stone Wall)");
        const std::size_t nSent = d.requests().size();
        // Also serves as the position of the first event that comes after the press, which is the
        // one examined below.
        const std::size_t nEvents = d.eventsDelivered().size();
        d.fire(pConfirm, "Button_Reset");
        ASSERT_TRUE(d.pump());
        d.step(1);
        // The request is sent in all three cases. Whether anything changes is decided by the reply
        // alone.
        EXPECT_EQ(sentSince(nSent),
                  std::vector<std::string>{R"(replacementEquipSkill {"TNUserID":"10001","TNUserEquipmentID":"201","TNStorageID":"g1"})"});
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(d.isOpen(E_UIWND_TeamEquipSkillReplaceConfirm), !c.replaced);
        EXPECT_EQ(d.isOpen(E_UIWND_TeamEquipSkillReplace), !c.replaced);
        // The detail window stayed open beneath the other two, so its new text proves that it was
        // refreshed and not merely opened again.
        EXPECT_EQ(d.text(pDetail, "Text_ItemIISkillName"), c.replaced ? "Stone Wall" : "Ember");
        EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->TeamSkillID, c.replaced ? 7 : 8);
        // The server takes one of the two genes. After a refusal both are still there and the
        // equipment keeps skill 8.
        EXPECT_EQ(CUserData::shared()->getSCTNStorage("g1")->Amount, c.replaced ? 1 : 2);
        // The size is tested first, because after a refusal there may be no event at this
        // position. The refresh of the detail window has to be the very first event after the
        // press.
        const bool bRefreshed = d.eventsDelivered().size() > nEvents &&
                                d.eventsDelivered()[nEvents] == std::make_pair(E_UIWND_TeamEquipmentDetail, 1);
        EXPECT_EQ(bRefreshed, c.replaced);
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm);
        d.manager()->popUIWnd(E_UIWND_TeamEquipSkillReplace);
        close();
        d.step(120);
    }
}

TEST(EquipmentDetailScreenshot, OneEquipmentIsDrawn)
{
    // There is no fixture here, so the shared service is purged by hand, both now and at the end.
    // Otherwise a selection left by another test could show up here, or this one's in a later
    // test.
    CGuiTeamEquipmentData::purgeShared();
    // The driver is made with the pixel mode, which is why this test cannot use the fixture's own
    // driver.
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player("\"Level\":12,\"GameCurrency\":5000,\"AntsCurrency\":85");
    for (const auto& table : kDetailDefinitions) d.definitions(table[0], table[1]);
    // Only the device gets records, since nothing is sent. Worn with skill 8 in a team with skill
    // 7 and with 3 of 5 pieces in store, the equipment brings up the panel with the gene block.
    d.userRecords(std::string(R"({"TNUserEquipment":[)") + equipment(R"("TeamSkillID":8)") +
                  R"(],"TNStorage":[{"TNStorageID":"p1","GoodsType":14,"GoodsID":41,"Amount":3}],"TNUserSymbol":[)" + kAllSymbols +
                  R"(],"UserCardTeam":[{"TNCardTeamID":"301","TeamNum":1,"Usage":1,"TeamSkillID":7,"TeamEquipmentID":"201"}]})");
    ASSERT_NE(nullptr, d.pushWindow(E_UIWND_TeamEquipmentDetail, wndtest::params("201")));
    // Frames are run before the picture is taken, so that the window has been drawn by then. The
    // picture must be kept before the check that it looks drawn is worth reading.
    d.step(2);
    ASSERT_TRUE(d.keepScreenshot("equipment_detail.png"));
    EXPECT_TRUE(d.looksDrawn());
    CGuiTeamEquipmentData::purgeShared();
}

}  // namespace
}  // namespace equiptest
