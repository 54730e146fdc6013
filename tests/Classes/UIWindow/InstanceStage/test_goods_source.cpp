// Windows 33 (what a star box gave) and 101 (where a goods item comes from): the slots of 33 by
// parameter count, the owned and compose counts of 101, one list item per source with a scene,
// the lock states, play counts, the jump to the stage window and the rebuild on event 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Common/GuiGoodSource.h"
#include "UIWindow/Instance/GuiInstancePickupAwardTip.h"
#include "UIWindow/Instance/GuiInstanceStage.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UITextFieldTTF.h"

using windowkit::WindowDriver;

namespace {

// One entry of a scene's "attackBoss" list. The stage key is made of scene and number, so (901, 1,
// 2) gives "901-1", the key that the source definitions and passAnInstance use, and nDaily becomes
// the total in the play count, here "2)".
std::string bossStage(int nScene, int nNum, int nDaily)
{
    const std::string id = std::to_string(nScene) + "-" + std::to_string(nNum);
    return R"({"TNInstance":{"TNInstanceID":")" + id + R"(","TNInstanceSceneID":)" + std::to_string(nScene) +
           R"(,"InstanceNum":)" + std::to_string(nNum) + R"(,"Difficulty":1,"Type":1,"InitialStamina":1,"StaminaNeeded":5,
      "ExpEarn":30,"DailyNum":)" + std::to_string(nDaily) + R"(,"PassFlag":1,"BestTeamID":0,"NPCIcon":"npc_1.png",
      "Description":"Stage"},"TNInstanceAward":[],"TNAttackBoss":{"FireBeadProb":20,"WoodBeadProb":20,"WaterBeadProb":20,
      "LightBeadProb":15,"DarkBeadProb":15,"HeartBeadProb":10,"TeamSkillDefinitionID":1,"SkillLevel":2,"HP":1.5,
      "Attack":1.25,"Defense":1.0,"Restore":0.5,"Skill":1.0,"Description":"Keeper"},
      "TNBossTeamMember":[{"HeroDefinitionID":1001,"HeroLevel":10,"Position":1,"SkillDefinitionID":7,"SkillLevel":1}]})";
}

// Common ground for both windows: a level 20 player, one hero and one skill. The instance data is
// a singleton, so it is purged before and after each test to keep stages from leaking into the
// next.
class GoodsWindowTest : public ::testing::Test
{
protected:
    GoodsWindowTest()
    {
        CInstanceData::purgeShared();
        d.player("\"Level\":20,\"GeneralTNWorldMapID\":1");
        // Goods of type 2 name a hero by HeroNum, not by HeroDefinitionID: type 2 with ID 1 is
        // Warden, whose definition is 1001. MergerAmount is the 5 shown in the compose count
        // "/5)".
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":1001,"HeroNum":1,"HeroName":"Warden","Porperty":2,
          "MinStars":1,"MinLevel":1,"MergerAmount":5,"SmallIcon":"boss.png"}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":501,"SkillName":"Flare","SkillIcon":"flare.png"}])");
    }
    ~GoodsWindowTest() override { CInstanceData::purgeShared(); }

    WindowDriver d;
};

TEST_F(GoodsWindowTest, PickupTipFillsTheCentreOrTheTwoSideSlots)
{
    struct Case
    {
        // Goods come in threes of type, ID and amount. One triple fills the centre and two fill
        // the sides, so {4, 501, 3, 2, 1, 7} is skill 501 three times and a piece of hero 1 seven
        // times. Four or five values are no whole number of triples and show nothing.
        std::vector<int> params;
        const char* shown;  // slots shown, centre "C", sides "1" and "2"
    } cases[] = {
        {{4, 501, 3}, "C"},
        {{4, 501, 3, 2, 1, 7}, "12"},
        {{4, 501, 3, 2}, ""},
        {{4, 501, 3, 2, 1}, ""},
        {{4, 9999, 3}, ""},  // goods nobody knows
    };
    for (const Case& c : cases) {
        cc_params params;
        for (int n : c.params) params.push_back(n);
        d.pushWindow(E_UIWND_InstancePickupAwardTip, params);
        d.step();
        CUIWindow* p = d.held(E_UIWND_InstancePickupAwardTip);
        ASSERT_NE(nullptr, p);
        // The letters are joined in a fixed order, so "12" means both sides with the centre
        // hidden, and an empty text means that no slot is shown.
        const std::string shown = std::string(d.shown(p, "Textrue_Award") ? "C" : "") +
                                  (d.shown(p, "Textrue_Award1") ? "1" : "") + (d.shown(p, "Textrue_Award2") ? "2" : "");
        EXPECT_EQ(c.shown, shown) << c.params.size();
        if (std::string(c.shown) == "C") { EXPECT_EQ("GoodsNum(3)", d.text(p, "Text_AwardNum")); }
        if (std::string(c.shown) == "12") {
            EXPECT_EQ("GoodsNum(3)", d.text(p, "Text_AwardNum1"));
            EXPECT_EQ("GoodsNum(7)", d.text(p, "Text_AwardNum2"));
            EXPECT_FALSE(d.shown(p, "Textrue_AwardPiece1"));
            EXPECT_TRUE(d.shown(p, "Textrue_AwardPiece2"));  // a hero piece
        }
        // The tip is closed through its own button, so the next case is drawn by a newly opened
        // window and not over the slots of this one.
        d.fire(p, "Button_InsPickupAwardTip");
        d.step();
        EXPECT_FALSE(d.isOpen(E_UIWND_InstancePickupAwardTip));
    }
}

// The base constructor has already set the player and the hero when this one adds scenes, sources
// and stages, so the pass recorded at the end has all of them to work on.
class GoodSourceTest : public GoodsWindowTest
{
protected:
    GoodSourceTest()
    {
        // World map 1: scene 901 (passed), 904 (the frontier), 905 (needs level 99).
        d.definitions("TNInstanceScene", R"([
          {"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"LevelRequired":1,"InstanceName":"Old Gate"},
          {"TNWorldMapID":1,"TNInstanceSceneID":904,"InstanceType":1,"LevelRequired":1,"InstanceName":"Bridge"},
          {"TNWorldMapID":1,"TNInstanceSceneID":905,"InstanceType":1,"LevelRequired":99,"InstanceName":"Tower"}])");
        // All five rows are sources of the same piece, type 2 with ID 1. Scene 903 has no scene
        // definition, so B gets no list item. C comes before D although it names the later stage
        // of scene 904, which shows that the list keeps the order of the rows.
        d.definitions("SourceDefinition", R"([
          {"GoodsType":2,"GoodsID":1,"Source":1,"TNInstanceSceneID":901,"TNInstanceID":"901-1","Description":"A"},
          {"GoodsType":2,"GoodsID":1,"Source":1,"TNInstanceSceneID":903,"TNInstanceID":"903-1","Description":"B"},
          {"GoodsType":2,"GoodsID":1,"Source":1,"TNInstanceSceneID":904,"TNInstanceID":"904-2","Description":"C"},
          {"GoodsType":2,"GoodsID":1,"Source":1,"TNInstanceSceneID":904,"TNInstanceID":"904-1","Description":"D"},
          {"GoodsType":2,"GoodsID":1,"Source":1,"TNInstanceSceneID":905,"TNInstanceID":"905-1","Description":"E"}])");
        // Stages are loaded for scenes 901 and 904 but not for 905, which leaves source E without
        // a daily total to show.
        d.sceneFile("{\"attackBoss\":[" + bossStage(901, 1, 2) + "]}");
        d.sceneFile("{\"attackBoss\":[" + bossStage(904, 1, 5) + "," + bossStage(904, 2, 5) + "]}");
        // One pass of 901-1 does two things: it counts as the first play of the day for source A
        // and makes scene 904 the frontier.
        EXPECT_EQ(1, CUserData::shared()->passAnInstance("901-1", 3));
    }
    CGuiGoodSource* open(int nType, int nID)
    {
        cc_params params;
        params.push_back(nType);
        params.push_back(nID);
        // The window is stepped once before it is fetched, so the tests read it after it has been
        // drawn.
        d.pushWindow(E_UIWND_GoodSource, params);
        d.step();
        return d.fetch<CGuiGoodSource>(E_UIWND_GoodSource);
    }
    // Each list item as "description enabled used all" ("-" for a hidden count).
    static std::vector<std::string> items(CGuiGoodSource* p)
    {
        // The used and total labels are joined with a space, so "(1/" and "2)" read as "(1/ 2)".
        // Item E reads "E off  -" with two spaces: its used label is visible but empty, and its
        // total is hidden.
        std::vector<std::string> out;
        auto* pList = p->getUINodeAs<KelvoUI::CUINode_List>("List_Source");
        // The list is walked until an index has no item, so a missing list gives an empty result
        // and not a crash.
        for (int i = 0; pList && pList->getItemByIndex(i); ++i) {
            KelvoUI::CUIInterface* pItem = pList->getItemByIndex(i);
            // A label that is missing, of another class or hidden reads as "-", while a visible
            // label without text reads as an empty string.
            auto text = [pItem](const char* szName) {
                auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pItem->getUINodeByName(szName));
                return pText && pText->isVisible() ? std::string(pText->getText()) : std::string("-");
            };
            auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Source_BG"));
            out.push_back(text("Text_Chapter_Des") + " " + (pButton && pButton->isEnable() ? "on" : "off") + " " +
                          text("Text_Used_Num") + " " + text("Text_ALL_Number"));
        }
        return out;
    }
};

TEST_F(GoodSourceTest, CountsAndOneItemPerSourceWithAScene)
{
    // The player has no storage record here, so the owned count is 0 against the 5 pieces needed.
    CGuiGoodSource* p = open(2, 1);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Warden", d.text(p, "Text_Good_Name"));
    EXPECT_EQ("0", d.text(p, "Text_Number_Owend"));
    EXPECT_EQ("/5)", d.text(p, "Text_Number_Compose"));
    EXPECT_TRUE(d.shown(p, "Textrue_fragment"));
    // The frontier scene's source opens only when it names the scene's first stage; a scene
    // whose stages are not loaded hides its total.
    EXPECT_EQ((std::vector<std::string>{"A on (1/ 2)", "C off (0/ 5)", "D on (0/ 5)", "E off  -"}), items(p));

    // The second pass uses up the day's two plays of 901-1. Source A stays enabled at "(2/ 2)",
    // since the play limit does not lock a list item.
    EXPECT_EQ(1, CUserData::shared()->passAnInstance("901-1", 3));
    // The play count was read when the list was built. Event 0 makes the open window build it
    // again, and the same four items must come back, not a second set behind the first.
    d.manager()->postEvent(E_UIWND_GoodSource, 0);
    d.step();
    EXPECT_EQ((std::vector<std::string>{"A on (2/ 2)", "C off (0/ 5)", "D on (0/ 5)", "E off  -"}), items(p));
}

TEST_F(GoodSourceTest, OwnedAndComposeCountsByGoodsKind)
{
    struct Case
    {
        int nType;
        int nID;
        const char* owned;
        // For goods that are not put together from pieces there is no amount needed, and just the
        // closing bracket is left of the count.
        const char* compose;
    } cases[] = {
        {18, 301, "0", ")"},  // a symbol the player does not own
        {4, 501, "0", ")"},   // not a piece
        {2, 1, "0", "/5)"},
    };
    for (const Case& c : cases) {
        CGuiGoodSource* p = open(c.nType, c.nID);
        EXPECT_EQ(c.owned, d.text(p, "Text_Number_Owend")) << c.nType;
        EXPECT_EQ(c.compose, d.text(p, "Text_Number_Compose")) << c.nType;
        d.fire(p, "Button_Wnd_Close");
        d.step();
        EXPECT_FALSE(d.isOpen(E_UIWND_GoodSource));
    }
}

// A count drawn by neighbouring labels reads as one text whatever the figure's width: each
// label starts where the text before it ends ("拥有(0/5)", never "拥有(  0 /5)"), in the header
// and in each source row.
TEST_F(GoodSourceTest, CountsReadAsOneTextForShortAndLongFigures)
{
    // The right edge of a label is its x position plus the width of the text it draws. A node that
    // is missing or is no text gives -1, which cannot pass for an edge in the checks below.
    auto end = [](KelvoUI::CUINode* pNode) {
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode);
        return pText && pText->getTextField() ? pNode->getPositionX() + pText->getTextField()->getContentSize().width
                                              : -1.0f;
    };
    // Two figures of one digit and one of five: a layout with fixed places for the labels could
    // fit one width but not both.
    for (int nOwned : {0, 7, 12345}) {
        d.userRecords(R"({"TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":1,"Amount":)" +
                      std::to_string(nOwned) + "}]}");
        CGuiGoodSource* p = open(2, 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(std::to_string(nOwned), d.text(p, "Text_Number_Owend"));
        KelvoUI::CUINode* pOwned = p->getUINodeByName("Text_Number_Owend");
        KelvoUI::CUINode* pCompose = p->getUINodeByName("Text_Number_Compose");
        ASSERT_TRUE(pOwned && pCompose);
        // An empty label would end where it starts and let the neighbour checks pass without any
        // figure drawn, so the owned count must have a real width.
        EXPECT_GT(end(pOwned), pOwned->getPositionX()) << nOwned;
        // Both joints are checked, the caption against the figure and the figure against the
        // compose count. Half a unit is allowed for rounding.
        EXPECT_NEAR(end(p->getUINodeByName("Text_Good_Num")), pOwned->getPositionX(), 0.5f) << nOwned;
        EXPECT_NEAR(end(pOwned), pCompose->getPositionX(), 0.5f) << nOwned;
        auto* pList = p->getUINodeAs<KelvoUI::CUINode_List>("List_Source");
        KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(0) : nullptr;
        ASSERT_TRUE(pItem);
        EXPECT_NEAR(end(pItem->getUINodeByName("Text_Used_Num")), pItem->getUINodeByName("Text_ALL_Number")->getPositionX(),
                    0.5f);
        d.fire(p, "Button_Wnd_Close");
        d.step();
    }
}

TEST_F(GoodSourceTest, ATapOpensTheStageWindowPointingAtTheSource)
{
    CGuiGoodSource* p = open(2, 1);
    // The index counts the source definitions from 0 and includes the one without a list item: A
    // is 0, B is 1, C is 2 and D is 3, although D is the third item shown.
    p->onBtnClick_Button_Item_Select(3);  // source D: scene 904, its first stage
    d.step();
    ASSERT_TRUE(d.isOpen(E_UIWND_InstanceStage));
    CGuiInstanceStage* pStage = d.fetch<CGuiInstanceStage>(E_UIWND_InstanceStage);
    EXPECT_TRUE(d.enabled(pStage, "Button_Attack"));
    // The finger is a child of its holder node, so one child means that the stage window took the
    // source's stage as its target.
    EXPECT_EQ(1u, pStage->getUINodeByName("Custom_Finger")->getChildrenCount());
    EXPECT_EQ(1, d.logLines("onBtnClick_Button_Item_Select 3"));
    // A source without a scene definition opens nothing.
    d.manager()->popUIWnd(E_UIWND_InstanceStage);
    d.step();
    // Index 1 is source B, whose scene 903 has no definition. The stage window was closed first so
    // that an opening here could be seen.
    p->onBtnClick_Button_Item_Select(1);
    d.step();
    EXPECT_FALSE(d.isOpen(E_UIWND_InstanceStage));
}

}  // namespace
