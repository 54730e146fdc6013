// The team equipment replace service (names, colours, request, reply into the store) and the
// windows around it: the slot purchase (59), the equipment chooser (61) and its confirmation (63).

#include "team_formation_env.h"

#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamInstance/GuiBuyTeam.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceEquipSelection.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceReplaceEquipSure.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/TeamInstance/GuiUserEquipmentData.h"
#include "base_inc/KVDBDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace teamtest;

namespace {

// The components are bytes, and std::to_string prints them as decimal numbers where a stream would
// print characters: {76, 247, 0} becomes "76,247,0", the form the expected colours below are
// written in.
std::string colour(const cocos2d::ccColor3B& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class EquipmentChoiceTest : public TeamFormationTest
{
protected:
    // Window 58 on bookmark k, then the chooser above it.
    CGuiTeamInstanceEquipSelection* openChooser(int k)
    {
        // k counts from 0 while the bookmark buttons count from 1, so openChooser(1) fires
        // UISpriteButton_BookMark2 and the later requests name T2. Window 58 has to come first,
        // because its bookmark decides the team the chooser works for. ASSERT_TRUE cannot be used
        // in a function that returns a value, hence the EXPECT_TRUE with an explicit null return.
        auto* p58 = d.push<CGuiTeamInstance>(E_UIWND_TeamInstance);
        EXPECT_TRUE(p58);
        if (!p58) return nullptr;
        d.fire(p58, ("UISpriteButton_BookMark" + std::to_string(k + 1)).c_str());
        return d.push<CGuiTeamInstanceEquipSelection>(E_UIWND_TeamInstanceEquipSelection);
    }
    // Null when the window has no such list. itemText and tapItem use the result directly, so
    // their index must be one the list holds; the tests check listedKeys() before they count on
    // positions.
    static KelvoUI::CUIInterface* item(CUIWindow* p, int i)
    {
        auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(p->getUINodeByName("UIList_TeamInstance_Equip"));
        return pList ? pList->getItemByIndex(i) : nullptr;
    }
    static std::string itemText(CUIWindow* p, int i, const char* szName)
    {
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(item(p, i)->getUINodeByName(szName));
        return pText ? pText->getText() : "<none>";
    }
    static void tapItem(CUIWindow* p, int i)
    {
        auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(item(p, i)->getUINodeByName("UIButton_TeamInstance_Equip_Item"));
        // A failed assertion here leaves only this helper; the calling test runs on and fails at
        // its next check.
        ASSERT_TRUE(pButton);
        pButton->onActivate();
    }
    // Both arguments go between the brackets as they are: zero or more JSON objects, which the
    // caller joins with commas.
    static std::string replyWith(const std::string& strEquipment, const std::string& strTeams)
    {
        return R"({"code":1,"errMsg":"","info":{"TNUserEquipment":[)" + strEquipment + R"(],"SelfTeam":[)" + strTeams + "]}}";
    }
};

}  // namespace

TEST(UserEquipmentData, NamesAndColoursByLevel)
{
    CGuiUserEquipmentData* pData = CGuiUserEquipmentData::shared();
    // In these cases a level divisible by three shows the bare name and the others add " +level":
    // 6 gives "Blade", 5 gives "Blade +5". Negative levels follow the same pattern, so -1 gives
    // "Blade +-1" and -3 gives "Blade". 21 is the highest level accepted here and 22 is refused.
    const struct
    {
        int level;
        const char* name;  // null: refused
        const char* colour;
    } cases[] = {{1, "Blade +1", "255,255,255"},  {0, "Blade", "255,255,255"},    {3, "Blade", "76,247,0"},
                 {5, "Blade +5", "76,247,0"},     {6, "Blade", "12,203,251"},     {11, "Blade +11", "232,88,249"},
                 {12, "Blade", "255,228,0"},      {17, "Blade +17", "255,135,46"}, {18, "Blade", "255,255,181"},
                 {20, "Blade +20", "255,255,181"}, {21, "Blade", "255,255,181"},   {22, nullptr, "255,255,255"},
                 {-1, "Blade +-1", "255,255,255"}, {-3, "Blade", "255,255,255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Filled beforehand so that a refused level can be seen to leave the caller's string
        // alone.
        std::string out = "untouched";
        EXPECT_EQ(c.name != nullptr, pData->getTeamEquipment_Name(out, "Blade", c.level));
        EXPECT_EQ(c.name ? c.name : "untouched", out);
        // The colour does not depend on the name being accepted: level 22 has no name but still
        // gets white, as do the levels below zero.
        EXPECT_EQ(c.colour, colour(pData->getTeamEquipmentNameColorByEquipLevel(c.level)));
    }
    // A long name is cut to 127 bytes at a whole character, the suffix first.
    std::string strLong;
    for (int i = 0; i < 60; ++i) strLong += "\xE9\xAD\x94";  // 180 bytes of three-byte characters
    std::string out;
    ASSERT_TRUE(pData->getTeamEquipment_Name(out, strLong.c_str(), 4));
    // 127 bytes hold 42 whole characters of three bytes, which is 126; the 127th byte would be the
    // start of a split character and is dropped. Nothing of " +4" is left.
    EXPECT_EQ(126u, out.size());
    EXPECT_EQ(strLong.substr(0, 126), out);
    // 125 letters and " +4" make 128 bytes, one too many, so just the digit is lost and the result
    // is exactly 127 bytes.
    ASSERT_TRUE(pData->getTeamEquipment_Name(out, std::string(125, 'a').c_str(), 4));
    EXPECT_EQ(std::string(125, 'a') + " +", out);
}

TEST_F(EquipmentChoiceTest, RepliesIntoTheStore)
{
    records();
    CGuiUserEquipmentData* pData = CGuiUserEquipmentData::shared();
    // Snapshot of the equipment table. Each reply below that must not touch the equipment is
    // checked against it.
    const std::string before = query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag");
    // Code 1 without "info": a success that stores nothing (the catch-up brings the records).
    EXPECT_TRUE(pData->parseTeamEquipmentReplaceData(R"({"code":1,"errMsg":""})"));
    EXPECT_EQ(before, query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    // Code as text: refused without a log line.
    const int nLogs = d.logLines("Error UIWindow");
    // The digit is the same as in a success, but as a string it does not count as code 1. The log
    // count taken just before shows that this path is silent, unlike the refusals with a numeric
    // code.
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(R"({"code":"1","errMsg":"x","info":{}})"));
    EXPECT_EQ(nLogs, d.logLines("Error UIWindow"));
    // A refusal keeps its message; one without a message logs the kept one.
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(R"({"code":-2,"errMsg":"Locked"})"));
    // Must follow the "Locked" refusal: this reply has no errMsg, so its log line repeats the
    // message kept from the call before. That makes the two matching lines counted next.
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(R"({"code":-2})"));
    EXPECT_EQ(2, d.logLines("Error UIWindow!!!(Locked)"));
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(""));
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(nullptr));
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData("{not json"));
    EXPECT_EQ(before, query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    // "SelfTeam" alone stores the teams only.
    EXPECT_TRUE(pData->parseTeamEquipmentReplaceData(
        (R"({"code":1,"errMsg":"","info":{"SelfTeam":[)" + team("T2", 2, 7001, "e2", {{"c2", 1}}) + "]}}").c_str()));
    // The reply carries T2 alone and T1 is still there, so the teams of a reply are merged into
    // the table by key and do not replace it.
    EXPECT_EQ("T1|e1|\nT2|e2|\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamEquipmentID"));
    // Giving T2 the key e2 does not mark e2 as used; UsageFlag changes only when a reply brings
    // the equipment record itself.
    EXPECT_EQ(before, query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    // An element that does not read refuses the whole reply: nothing of it is written.
    EXPECT_FALSE(pData->parseTeamEquipmentReplaceData(
        replyWith(equipment("e2", 1, 1, 0) + ",7," + equipment("e3", 9, 1, 7002), team("T2", 2, 7001, "", {{"c2", 1}})).c_str()));
    // The bare 7 stands between two good records. Had the reader written as it went, e2 would
    // already be flagged as used, and the team part would have cleared T2's equipment; hence the
    // check of both tables.
    EXPECT_EQ(before, query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    EXPECT_EQ("T1|e1|\nT2|e2|\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamEquipmentID"));
    // The request body names the current team and clears an old message.
    CGuiTeamModel::purgeShared();
    // The body takes its team from the shared model, so the team must be chosen before the body is
    // built.
    CGuiTeamModel::shared()->setCurCardTeamForTeamNum(2);
    const std::string strBody = pData->getTeamEquipmentReplaceDataPostData("e3");
    EXPECT_TRUE(pData->getErrMsg().empty());
    d.serverFixture("replaceCardTeamEquipment", replyWith(equipment("e3", 9, 1, 7002), team("T2", 2, 7001, "e3", {{"c2", 1}})));
    // No window takes part here: the body goes out through the driver and the test itself hands
    // the reply to the parser.
    EXPECT_TRUE(pData->parseTeamEquipmentReplaceData(d.send(strBody).c_str()));
    EXPECT_EQ(R"({"TNUserID":")" + std::string(windowkit::kUserId) + R"(","TNCardTeamID":"T2","TeamEquipmentID":"e3"})",
              lastParam("replaceCardTeamEquipment"));
    EXPECT_EQ("T1|e1|\nT2|e3|\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamEquipmentID"));
    // Reads the record held by CUserData, where query() reads the table on disk; the reply has to
    // reach both.
    EXPECT_EQ(1, CUserData::shared()->getSCTNUserEquipment("e3")->UsageFlag);
    CGuiTeamModel::purgeShared();
    // After the purge no team is current, and the result is an empty body instead of a request
    // without a team.
    EXPECT_EQ("", CGuiUserEquipmentData::shared()->getTeamEquipmentReplaceDataPostData("e3"));
}

TEST_F(EquipmentChoiceTest, SlotPurchase)
{
    // Three teams, so the window offers number 4 and its price. Members and equipment play no
    // part, so they are left empty.
    records(team("T1", 1, 0, "", {}) + "," + team("T2", 2, 0, "", {}) + "," + team("T3", 3, 0, "", {}));
    auto* p = d.push<CGuiBuyTeam>(E_UIWND_TeamInstanceBuyTeam);
    ASSERT_TRUE(p);
    EXPECT_EQ("4", d.text(p, "UIText_N_Team"));
    EXPECT_EQ("150", d.text(p, "UIText_Diamond_N"));
    // A refusal keeps the window open.
    d.serverFixture("createCardTeamSlot", R"({"code":-4,"errMsg":"NoDiamonds","info":{}})");
    d.fire(p, "UIButton_Unlock");
    ASSERT_TRUE(d.pump());
    // The request is looked up as createCardTeam although its reply fixture is called
    // createCardTeamSlot; the two names are not interchangeable.
    EXPECT_EQ(R"({"TNUserID":")" + std::string(windowkit::kUserId) + R"("})", lastParam("createCardTeam"));
    EXPECT_TRUE(d.isOpen(E_UIWND_TeamInstanceBuyTeam));
    EXPECT_TRUE(d.eventsTo(E_UIWND_InstanceTeam).empty());
    d.serverFixture("createCardTeamSlot", R"({"code":1,"errMsg":"","info":{"AntsCurrency":0,"SelfTeam":[)" +
                                              team("T4", 4, 0, "", {}) + "]}}");
    d.fetch(E_UIWND_InstanceTeam);
    d.fetch(E_UIWND_MainScene_V2);
    // The same window is used again, so a refusal must leave its button working for a second try.
    d.fire(p, "UIButton_Unlock");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceBuyTeam));
    EXPECT_EQ((std::vector<int>{1}), d.eventsTo(E_UIWND_InstanceTeam));
    EXPECT_EQ((std::vector<int>{6}), d.eventsTo(E_UIWND_MainScene_V2));
    // The reply holds T4 only; the three older teams stay beside it.
    EXPECT_EQ("T1|\nT2|\nT3|\nT4|\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID"));
    // With four teams there is no price for a fifth: the layout's text stays.
    CGuiTeamModel::purgeShared();
    p = d.push<CGuiBuyTeam>(E_UIWND_TeamInstanceBuyTeam);
    ASSERT_TRUE(p);
    EXPECT_EQ("5", d.text(p, "UIText_N_Team"));
    EXPECT_EQ("--", d.text(p, "UIText_Diamond_N"));
}

TEST_F(EquipmentChoiceTest, TheChooserListsFreeEquipmentAndPutsItOnAtOnce)
{
    records();
    d.serverFixture("replaceCardTeamEquipment",
                    replyWith(equipment("e1", 3, 0, 0) + "," + equipment("e2", 1, 1, 0),
                              team("T1", 1, 0, "e2", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}})));
    CGuiTeamInstanceEquipSelection* p = openChooser(0);
    ASSERT_TRUE(p);
    // e1 is missing because T1 wears it. The order matters below: index 0 is e2 and index 1 is e3.
    ASSERT_EQ((std::vector<std::string>{"e2", "e3"}), p->listedKeys());
    EXPECT_EQ("Magic", itemText(p, 0, "UIText_TeamInstance_Equip_Item_Name"));
    EXPECT_EQ("255,255,255", colour(item(p, 0)->getUINodeByName("UIText_TeamInstance_Equip_Item_Name")->getColor()));
    // The same colour that the level test expects for level 11.
    EXPECT_EQ("232,88,249", colour(item(p, 1)->getUINodeByName("UIText_TeamInstance_Equip_Item_Name")->getColor()));
    EXPECT_EQ("EquipHaveNoSkill", itemText(p, 0, "UIText_TeamInstance_Equip_Item_Suited_Des"));
    EXPECT_EQ("SuitForATeam(The Pair)", itemText(p, 1, "UIText_TeamInstance_Equip_Item_Suited_Des"));
    EXPECT_EQ("+10%", itemText(p, 1, "UIText_TeamInstance_Equip_Attack_Power_Num"));
    EXPECT_EQ("+12.2%", itemText(p, 1, "UIText_TeamInstance_Equip_Skill_Num"));
    EXPECT_EQ("", itemText(p, 0, "UIText_TeamInstance_Equip_Skill_Num"));
    // Team 1 has no combination skill: e3 goes on at once, with the current team's key.
    tapItem(p, 0);
    ASSERT_TRUE(d.pump());
    // Entry 0 was tapped, so the body carries e2. It was sent without window 63 being confirmed
    // first.
    EXPECT_EQ(R"({"TNUserID":")" + std::string(windowkit::kUserId) + R"(","TNCardTeamID":"T1","TeamEquipmentID":"e2"})",
              lastParam("replaceCardTeamEquipment"));
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceEquipSelection));
    EXPECT_EQ((std::vector<int>{9}), d.eventsTo(E_UIWND_TeamInstance));
    // The reply brought e1 as free and e2 as used; e3 was not in it and keeps its flag.
    EXPECT_EQ("e1|0|\ne2|1|\ne3|0|\n", query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    auto* p58 = dynamic_cast<CGuiTeamInstance*>(d.held(E_UIWND_TeamInstance));
    ASSERT_TRUE(p58);
    EXPECT_EQ("+38%", d.text(p58, "UIText_TeamInstance_Equip_HP_Num"));
    // Nothing free: an empty list.
    CUserData::shared()->getSCTNUserEquipment("e1")->UsageFlag = 1;
    CUserData::shared()->getSCTNUserEquipment("e3")->UsageFlag = 1;
    p = d.push<CGuiTeamInstanceEquipSelection>(E_UIWND_TeamInstanceEquipSelection);
    ASSERT_TRUE(p);
    EXPECT_EQ(0, d.listItems(p, "UIList_TeamInstance_Equip"));
}

TEST_F(EquipmentChoiceTest, AnUnsuitedSkillAsksFirst)
{
    records();
    // Team 2 has skill 7001; e3 brings 7002, e2 none.
    CGuiTeamInstanceEquipSelection* p = openChooser(1);
    ASSERT_TRUE(p);
    // e2 goes first and is cancelled, which must leave the chooser open with its list intact,
    // because the second round taps entry 1 of the same window. Equipment without a skill asks
    // just as one with another skill does.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        tapItem(p, i);
        // One frame is enough, as the tap only opens window 63; nothing is sent until Button_Sure.
        d.step(1);
        ASSERT_TRUE(d.isOpen(E_UIWND_TeamInstanceReplaceEquipSure));
        EXPECT_STREQ(i ? "e3" : "e2", d.openedWith(E_UIWND_TeamInstanceReplaceEquipSure).back().get_param(1)->getString());
        auto* pSure = dynamic_cast<CGuiTeamInstanceReplaceEquipSure*>(d.held(E_UIWND_TeamInstanceReplaceEquipSure));
        ASSERT_TRUE(pSure);
        if (i == 0) {
            d.fire(pSure, "Button_Cancle");
            d.step(1);
            EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceReplaceEquipSure));
            continue;
        }
        // A refusal keeps both windows; the accepted replace closes them.
        d.serverFixture("replaceCardTeamEquipment", R"({"code":-2,"errMsg":"No","info":{}})");
        d.fire(pSure, "Button_Sure");
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.isOpen(E_UIWND_TeamInstanceReplaceEquipSure));
        EXPECT_GE(d.logLines("there is an error in handleResponseData"), 1);
        // Takes the place of the refusal for the same method, so the second press on the same
        // confirmation window succeeds.
        d.serverFixture("replaceCardTeamEquipment",
                        replyWith(equipment("e3", 9, 1, 7002), team("T2", 2, 7001, "e3", {{"c2", 1}})));
        d.fire(pSure, "Button_Sure");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(R"({"TNUserID":")" + std::string(windowkit::kUserId) + R"(","TNCardTeamID":"T2","TeamEquipmentID":"e3"})",
                  lastParam("replaceCardTeamEquipment"));
        EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceReplaceEquipSure));
        EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceEquipSelection));
        // A single event over both rounds: neither the cancel nor the refusal told window 58 to
        // refresh.
        EXPECT_EQ((std::vector<int>{9}), d.eventsTo(E_UIWND_TeamInstance));
        auto* p58 = dynamic_cast<CGuiTeamInstance*>(d.held(E_UIWND_TeamInstance));
        ASSERT_TRUE(p58);
        EXPECT_EQ("Pair", d.text(p58, "UIText_TeamInstance_Equip_SkillName"));
    }
}
