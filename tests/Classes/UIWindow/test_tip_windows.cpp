// The tip windows (1, 2, 4 to 8 and 11) on their own layouts over fixture definitions: the shared
// placement and close button, then what each member shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiCommonTip.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "cocos2d.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "window_test_env.h"

USING_NS_CC;
using KelvoUI::CUINode;
using wndtest::textOf;

namespace {

// Skill 9 is the one goods 501 names in GoodsEffect. Skill 0 is a real row, so an id that reads as
// 0 shows the name "Zero" and can be told apart from an id that finds nothing.
const char* const kSkills =
    R"({"SkillDefinition":[{"SkillDefinitionID":9,"SkillName":"Flame","SkillIcon":"icon_gold.png",)"
    R"("SkillDescription":"Burns a row"},{"SkillDefinitionID":0,"SkillName":"Zero"}]})";
// Goods 501 leads to skill 9 through GoodsEffect. Goods 502 names effect 999, which kSkills does
// not hold, so a test can have the goods found and its skill missing.
const char* const kGoods =
    R"({"GoodsDefinition":[{"GoodsID":501,"GoodsName":"Ember","GoodsIcon":"icon_diamond.png","GoodsEffect":9,)"
    R"("GoodsDesc":"Warm","MergerAmount":20},{"GoodsID":502,"GoodsName":"Husk","GoodsIcon":"icon_stamina.png",)"
    R"("GoodsEffect":999,"MergerAmount":5}]})";
// Two rows share HeroNum 7, and the one with MinStars 2 stands first. The hero piece case expects
// "Aria", icon_gold.png and 30 from row 100, so a lookup that took the first match would show
// "Aria+" and 99 and fail.
const char* const kHeroes =
    R"({"HeroDefinition":[{"HeroDefinitionID":101,"HeroNum":7,"MinStars":2,"HeroName":"Aria+",)"
    R"("SmallIcon":"icon_star.png","MergerAmount":99},)"
    R"({"HeroDefinitionID":100,"HeroNum":7,"MinStars":1,"HeroName":"Aria",)"
    R"("SmallIcon":"icon_gold.png","MergerAmount":30},{"HeroDefinitionID":102,"HeroNum":8,"MinStars":1,)"
    R"("HeroName":"Bron","SmallIcon":"icon_diamond.png","MergerAmount":40}]})";
// The id 3 is used here and again in kSubGoods, so only the type argument decides which table
// answers: type 3 gives "Tome", types 21 and 22 give "Bread".
const char* const kExpCards =
    R"({"ExpCardDefinition":[{"ExpCardDefinitionID":3,"ExpCardName":"Tome","SmallIcon":"icon_gold.png",)"
    R"("Description":"Gives experience"}]})";
const char* const kSubGoods =
    R"({"SubGoodsDefinition":[{"SubGoodsDefinitionID":3,"SubGoodsName":"Bread","SmallIcon":"icon_stamina.png",)"
    R"("Description":"Food"}]})";
const char* const kSymbols =
    R"({"SymbolDefinition":[{"SymbolDefinitionID":4,"SymbolName":"Rune","SymbolIcon":"icon_diamond.png",)"
    R"("Description":"A mark"}]})";

// Parameters in a line: ints, floats and texts as given.
struct Arg
{
    // Records which constructor ran, so that args() reads the one member that was set and not the
    // defaults of the other two.
    enum Kind
    {
        Int,
        Float,
        Text
    } kind;
    int n = 0;
    float f = 0;
    const char* sz = nullptr;
    // None of the constructors is explicit, so a braced list such as {9, 10.0, "x"} converts
    // element by element into Arg values.
    Arg(int v) : kind(Int), n(v) {}
    Arg(float v) : kind(Float), f(v) {}
    // Takes literals such as 10.0. Without it a double would convert equally well to int and to
    // float, and the call would be ambiguous.
    Arg(double v) : kind(Float), f(static_cast<float>(v)) {}
    Arg(const char* v) : kind(Text), sz(v) {}
};

// Keeps the order and the kind of each value: args({9, 10.0}) gives an int followed by a float.
// The kind matters because the tips read a value of the wrong kind as a default.
cc_params args(std::initializer_list<Arg> values)
{
    cc_params list;
    for (const Arg& a : values) {
        // kind holds one value, so one of the three tests passes for each Arg and one parameter is
        // added. The type of the member passed picks the push_back overload.
        if (a.kind == Arg::Int) list.push_back(a.n);
        if (a.kind == Arg::Float) list.push_back(a.f);
        if (a.kind == Arg::Text) list.push_back(a.sz);
    }
    return list;
}

// Expected titles are joined from the table's own words, so the tests check how a title is put
// together and do not depend on the wording of its parts.
std::string str(const char* szKeyword)
{
    return CTablePool::shared()->getStrByKeyword(szKeyword);
}

// Parses the fixture definitions into the shared CDefinitionData for each test and opens tips
// through env's manager. env is a member, so it is built before the constructor's body runs and
// destroyed after the destructor's body: the definitions are loaded and purged while the window
// environment exists.
class TipWindows : public testing::Test
{
protected:
    TipWindows()
    {
        CDefinitionData* pDefs = CDefinitionData::shared();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A text that fails to parse is reported, and the test body still runs.
        EXPECT_TRUE(pDefs->parseJson_SkillDefinition(kSkills));
        EXPECT_TRUE(pDefs->parseJson_GoodsDefinition(kGoods));
        EXPECT_TRUE(pDefs->parseJson_HeroDefinition(kHeroes));
        EXPECT_TRUE(pDefs->parseJson_ExpCardDefinition(kExpCards));
        EXPECT_TRUE(pDefs->parseJson_SubGoodsDefinition(kSubGoods));
        EXPECT_TRUE(pDefs->parseJson_SymbolDefinition(kSymbols));
    }
    // The definitions live in a shared object and not in the fixture, so they are purged here to
    // keep one test's rows from reaching the next.
    ~TipWindows() override { CDefinitionData::purgeShared(); }

    CUIWindowManager* mgr() { return env.manager(); }
    // The list is a by-value copy, so its address stays good for the whole push and the caller's
    // Case keeps its own values. dynamic_cast gives null for a null pointer too, so a window that
    // did not open and one of another class fail the same expectation.
    CUIWindow* open(E_UIWindowId eId, cc_params list)
    {
        mgr()->pushUIWnd(eId, &list);
        // With false the manager only looks the window up. A push that opened nothing therefore
        // shows as null and is not hidden by a window made on the spot.
        CUIWindow* pWindow = mgr()->FetchUIWnd(eId, false);
        EXPECT_NE(nullptr, dynamic_cast<CGuiCommonTip*>(pWindow)) << eId;
        return pWindow;
    }
    // popUIWnd only queues the close, and the step carries it out. Without the step, a loop that
    // opens the same id again would find the old tip still on top, and its new arguments would be
    // ignored.
    void close(E_UIWindowId eId)
    {
        mgr()->popUIWnd(eId);
        env.step();
    }
    static CUINode* frameOf(CUIWindow* pWindow) { return wndtest::widget(pWindow, "Custom_Wnd_Frame"); }
    // Both halves are needed: the anchor must be the frame's middle and the position the middle of
    // the UI size. A false result covers two states, a frame placed at a given point and a frame
    // left where the layout put it.
    static bool isCentred(CUIWindow* pWindow)
    {
        CUINode* pFrame = frameOf(pWindow);
        const CCSize ui = CDeviceConfig::getUISize();
        return pFrame->getAnchorPoint().equals(ccp(0.5f, 0.5f)) &&
               pFrame->getPosition().equals(ccp(ui.width / 2, ui.height / 2));
    }
    static std::string imageOf(CUIWindow* pWindow, const char* szName)
    {
        auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(wndtest::widget(pWindow, szName));
        // A widget of another class gives a text that is no image name, so it cannot match an
        // expected file and the failure message shows what went wrong.
        return pTexture ? pTexture->getImageName() : "<no texture>";
    }

    wndtest::WindowEnv env;
};

}  // namespace

TEST_F(TipWindows, OneIdentityIsCentredAndFourMoreFloatsPlaceTheFrameInsideItsParent)
{
    CUIWindow* pTip = open(E_UIWND_CommonSkillTip, args({9}));
    EXPECT_TRUE(isCentred(pTip));
    EXPECT_EQ("Flame", textOf(pTip, "Text_Card_Name"));
    // The expected corners below are worked out from these two sizes. They are copies, because the
    // tip they are measured on is closed before the loop starts.
    const CCSize frame = frameOf(pTip)->getContentSize();
    const CCSize parent = static_cast<CCNode*>(frameOf(pTip)->getParent())->getContentSize();
    close(E_UIWND_CommonSkillTip);

    struct Case
    {
        const char* name;
        // The point and the anchor as asked for. The expected corner follows from them: a frame
        // 200 wide and 100 high, asked at (300, 400) with anchor (0.5, 1), has its left edge at
        // 300 - 100 = 200 and its bottom at 400 - 100 = 300.
        float x, y, ax, ay;
        // The expected lower left corner, kept 2 units inside the parent on every side. Asked at
        // (-40, 1) both values rise to 2; asked too far right, the left edge becomes the parent's
        // width less 2 less the frame's width.
        float left, bottom;
    } cases[] = {
        {"as asked", 100, 80, 0, 0, 100, 80},
        {"anchor at the top centre", 300, 400, 0.5f, 1, 300 - frame.width / 2, 400 - frame.height},
        {"past the left and bottom edges", -40, 1, 0, 0, 2, 2},
        {"past the right and top edges", parent.width - 10, parent.height, 0, 0, parent.width - 2 - frame.width,
         parent.height - 2 - frame.height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pTip = open(E_UIWND_CommonSkillTip, args({9, c.x, c.y, c.ax, c.ay}));
        CUINode* pFrame = frameOf(pTip);
        // The anchor ends at zero whatever was asked, so the position read next is the lower left
        // corner itself and compares directly with left and bottom.
        EXPECT_TRUE(pFrame->getAnchorPoint().equals(CCPointZero));
        EXPECT_FLOAT_EQ(c.left, pFrame->getPositionX());
        EXPECT_FLOAT_EQ(c.bottom, pFrame->getPositionY());
        EXPECT_EQ("Flame", textOf(pTip, "Text_Card_Name"));
        close(E_UIWND_CommonSkillTip);
    }
}

TEST_F(TipWindows, OnlyTheIdentityAndExactlyFourFloatsPlaceTheFrame)
{
    struct Case
    {
        const char* name;
        E_UIWindowId eId;
        cc_params list;
        // The identity differs in length by window: one value for windows 7 and 8, two for window
        // 1 and eight for window 11. Exactly four values after it place the frame. With three or
        // five after it, the frame is centred, and no part of them is used as a position.
        bool bCentred;
    } cases[] = {
        {"window 1 with three floats", E_UIWND_CommonExpTip, args({3, 3, 10.0, 10.0, 0.0}), true},
        {"window 1 with four floats", E_UIWND_CommonExpTip, args({3, 3, 10.0, 10.0, 0.0, 0.0}), false},
        {"window 7 with five floats", E_UIWND_CommonSkillTip, args({9, 10.0, 10.0, 0.0, 0.0, 0.0}), true},
        {"window 8 with four floats", E_UIWND_CommonWordTip, args({"Bought", 10.0, 10.0, 0.0, 0.0}), false},
        {"window 11 with four floats", E_UIWND_CommonBossTips,
         args({2, "Ogre", 3, 1, 2, 3, 4, "", 10.0, 10.0, 0.0, 0.0}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIWindow* pTip = open(c.eId, c.list);
        EXPECT_EQ(c.bCentred, isCentred(pTip));
        if (!c.bCentred) {
            // The anchor asked for is (0, 0) and 10 lies beyond the 2 unit margin, so the point is
            // used unchanged.
            EXPECT_TRUE(frameOf(pTip)->getPosition().equals(ccp(10, 10)));
        }
        close(c.eId);
    }
}

TEST_F(TipWindows, ValuesOfAnotherKindReadAsDefaultsNeverAsTheirBytes)
{
    // 1120403456 is the bit pattern of 100.0f: read as a float it would place the frame at 100.
    CUIWindow* pTip = open(E_UIWND_CommonSkillTip, args({9, 1120403456, 1120403456, 0.0, 0.0}));
    // The two ints still count as placement values, so the frame is not centred. Each reads as 0,
    // and the margin then lifts 0 to 2.
    EXPECT_TRUE(frameOf(pTip)->getPosition().equals(ccp(2, 2)));
    close(E_UIWND_CommonSkillTip);
    // A float for the skill id reads as int 0, which is skill "Zero".
    pTip = open(E_UIWND_CommonSkillTip, args({9.0}));
    // Id 0 is looked up like other ids; it is -1 that makes a tip refuse its values, as the next
    // test shows.
    EXPECT_EQ("Zero", textOf(pTip, "Text_Card_Name"));
    close(E_UIWND_CommonSkillTip);
    // A number for the word tip's text reads as no text: nothing is shown.
    pTip = open(E_UIWND_CommonWordTip, args({5}));
    EXPECT_EQ("", textOf(pTip, "NotePad_Desc"));
    // Refused values stop the placement as well as the text, so the frame keeps the layout's
    // place.
    EXPECT_FALSE(isCentred(pTip));
    close(E_UIWND_CommonWordTip);
}

TEST_F(TipWindows, NothingToShowLeavesTheLayoutAndMissingItemsLeaveItsTexts)
{
    struct Case
    {
        const char* name;
        E_UIWindowId eId;
        cc_params list;
        // Separates two outcomes. False means the values were refused and the frame was not even
        // centred. True means they were accepted and the frame was centred, but the item, its type
        // or its skill was not found.
        bool bPlaced;
        const char* textWidget;
        // The text the layout itself holds in that widget. Seeing it unchanged shows that the tip
        // wrote nothing there. Piece types 13 and 15 use goods 501, which exists, so there the
        // type is what leaves the text alone.
        const char* layoutText;
    } cases[] = {
        {"no values", E_UIWND_CommonSkillTip, cc_params(), false, "Text_Card_Name", "Name"},
        {"fewer values than the identity", E_UIWND_CommonPieceTip, args({7}), false, "Text_Card_Name", "Name"},
        {"id -1", E_UIWND_CommonSkillTip, args({-1}), false, "Text_Card_Name", "Name"},
        {"type -1", E_UIWND_CommonExpTip, args({3, -1}), false, "Text_Card_Name", "Name"},
        {"empty word", E_UIWND_CommonWordTip, args({""}), false, "NotePad_Desc", ""},
        // The boss tip's layout leaves its name empty (never "Ogre" from refused values).
        {"property -1", E_UIWND_CommonBossTips, args({-1, "Ogre", 3, 1, 2, 3, 4, "Club"}), false,
         "UIText_BossOrMonster_Name", ""},
        {"stars -1", E_UIWND_CommonBossTips, args({2, "Ogre", -1, 1, 2, 3, 4, "Club"}), false,
         "UIText_BossOrMonster_Name", ""},
        {"missing skill", E_UIWND_CommonSkillTip, args({77}), true, "Text_Card_Name", "Name"},
        {"missing goods", E_UIWND_CommonGeneTip, args({77}), true, "Text_Card_Name", "Name"},
        {"missing hero number", E_UIWND_CommonPieceTip, args({77, 2}), true, "Text_Card_Name", "Name"},
        {"piece type 13", E_UIWND_CommonPieceTip, args({501, 13}), true, "Text_Desc_Num", ""},
        {"piece type 15", E_UIWND_CommonPieceTip, args({501, 15}), true, "Text_Card_Desc", "Description"},
        {"exp type 4", E_UIWND_CommonExpTip, args({3, 4}), true, "Text_Card_Name", "Name"},
        {"normal type 16", E_UIWND_CommonNormalTip, args({501, 16}), true, "Text_Card_Name", "Name"},
        {"gene whose skill is missing", E_UIWND_CommonGeneTip, args({502}), true, "Text_Card_Desc", "Description"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIWindow* pTip = open(c.eId, c.list);
        EXPECT_EQ(c.bPlaced, isCentred(pTip));
        EXPECT_EQ(c.layoutText, textOf(pTip, c.textWidget));
        close(c.eId);
    }
}

TEST_F(TipWindows, EachMemberShowsItsItem)
{
    struct Case
    {
        const char* name;
        E_UIWindowId eId;
        cc_params list;
        // Widget names with the text each must show; widgets not listed are not checked. Remould
        // piece 501 follows effect 9 to put "Flame" in its title, while its description is the
        // goods' own name, "Ember". For 502 the skill is missing, so the title ends after the
        // "Dot" word, yet the amount 5 is still shown.
        std::vector<std::pair<const char*, std::string>> texts;
        // Widget names with their image files; an empty list checks none. The monster's first
        // value becomes part of a file name, so 2 gives "Porperty2.png", spelled as it is here.
        // Its third value counts stars: 3 lights Star1 to Star3, and 9, more than the seven
        // places, still lights Star7.
        std::vector<std::pair<const char*, std::string>> images;
    } cases[] = {
        {"experience card", E_UIWND_CommonExpTip, args({3, 3}),
         {{"Text_Card_Name", "Tome"}, {"NotePad_Des", "Gives experience"}}, {{"Textrue_Card_Icon", "icon_gold.png"}}},
        {"sub-goods 21", E_UIWND_CommonExpTip, args({3, 21}), {{"Text_Card_Name", "Bread"}, {"NotePad_Des", "Food"}},
         {{"Textrue_Card_Icon", "icon_stamina.png"}}},
        {"sub-goods 22", E_UIWND_CommonExpTip, args({3, 22}), {{"Text_Card_Name", "Bread"}}, {}},
        {"gene", E_UIWND_CommonGeneTip, args({501}), {{"Text_Card_Name", "Ember"}, {"Text_Card_Desc", "Flame"}},
         {{"Textrue_Card_Icon", "icon_diamond.png"}}},
        {"symbol", E_UIWND_CommonNormalTip, args({4, 18}),
         {{"Text_Card_Name", "Rune"}, {"NotePad_Card_Desc", "A mark"}},
         {{"Textrue_Card_Icon", "icon_diamond.png"}, {"Textrue_Card_Icon_Frame", "littlecard_frame_symbol.png"}}},
        {"equipment", E_UIWND_CommonNormalTip, args({501, 15}),
         {{"Text_Card_Name", "Ember"}, {"NotePad_Card_Desc", "Warm"}},
         {{"Textrue_Card_Icon", "icon_diamond.png"}, {"Textrue_Card_Icon_Frame", "littlecard_frame_equip.png"}}},
        {"hero piece of hero number 7", E_UIWND_CommonPieceTip, args({7, 2}),
         {{"Text_Card_Name", str("Hero") + str("Piece") + str("Dot") + "Aria"},
          {"Text_Desc_Num", "30"},
          {"Text_Card_Desc", "Aria"}},
         {{"Textrue_Card_Icon", "icon_gold.png"}}},
        {"remould piece", E_UIWND_CommonPieceTip, args({501, 12}),
         {{"Text_Card_Name", str("Remould") + str("Piece") + str("Dot") + "Flame"},
          {"Text_Desc_Num", "20"},
          {"Text_Card_Desc", "Ember"}},
         {{"Textrue_Card_Icon", "icon_diamond.png"}}},
        {"gene piece", E_UIWND_CommonPieceTip, args({501, 14}),
         {{"Text_Card_Name", str("Gene") + str("Piece") + str("Dot") + "Flame"}}, {}},
        {"remould piece whose skill is missing", E_UIWND_CommonPieceTip, args({502, 12}),
         {{"Text_Card_Name", str("Remould") + str("Piece") + str("Dot")}, {"Text_Desc_Num", "5"}}, {}},
        {"goods piece", E_UIWND_CommonPieceTip, args({501, 16}), {{"Text_Card_Name", "Ember" + str("Piece")}}, {}},
        {"remould", E_UIWND_CommonRemouldTip, args({501}),
         {{"Text_Card_Name", "Ember"}, {"Text_Card_Desc", "Flame Lv.1"}}, {{"Textrue_Card_Icon", "icon_diamond.png"}}},
        {"skill", E_UIWND_CommonSkillTip, args({9}),
         {{"Text_Card_Name", "Flame"}, {"NotePad_Card_Desc", "Burns a row"}}, {{"Textrue_Card_Icon", "icon_gold.png"}}},
        {"monster", E_UIWND_CommonBossTips, args({2, "Ogre", 3, 12, 345, 67, 8901, ""}),
         {{"UIText_BossOrMonster_Name", "Ogre"},
          {"UIText_BossOrMonster_LV", "Lv.12"},
          {"UIText_BossOrMonster_AttackNum", "345"},
          {"UIText_BossOrMonster_DefenseNum", "67"},
          {"UIText_BossOrMonster_LifeNum", "8901"},
          {"UIText_BossOrMonster_SkillName", str("WU")}},
         {{"UITexture_BossOrMonster_Property", "Porperty2.png"},
          {"UITexture_BossOrMonster_Star1", "star_active.png"},
          {"UITexture_BossOrMonster_Star3", "star_active.png"},
          {"UITexture_BossOrMonster_Star4", "star_inactive.png"},
          {"UITexture_BossOrMonster_Star7", "star_inactive.png"}}},
        {"monster with a skill and more stars than places", E_UIWND_CommonBossTips,
         args({5, "Lich", 9, 1, 1, 1, 1, "Frost"}), {{"UIText_BossOrMonster_SkillName", "Frost"}},
         {{"UITexture_BossOrMonster_Property", "Porperty5.png"}, {"UITexture_BossOrMonster_Star7", "star_active.png"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIWindow* pTip = open(c.eId, c.list);
        // Each list holds the identity alone, so the frame is centred in every case.
        EXPECT_TRUE(isCentred(pTip));
        // The trace names only the case, so the widget is added to the message to tell which of
        // several texts was wrong.
        for (const auto& t : c.texts) EXPECT_EQ(t.second, textOf(pTip, t.first)) << t.first;
        for (const auto& i : c.images) EXPECT_EQ(i.second, imageOf(pTip, i.first)) << i.first;
        close(c.eId);
    }
}

TEST_F(TipWindows, MonsterStarsFollowTheCount)
{
    CUIWindow* pTip = open(E_UIWND_CommonBossTips, args({1, "Imp", 3, 1, 1, 1, 1, "Bite"}));
    int active = 0;
    int inactive = 0;
    // The places are numbered from 1, as in the widget names Star1 to Star7.
    for (int i = 1; i <= 7; ++i) {
        const std::string image = imageOf(pTip, ("UITexture_BossOrMonster_Star" + std::to_string(i)).c_str());
        // Adds 1 only when the right image is in the right place. An active star in place 5 and
        // not in place 2 would give 2 here and 3 below, so the totals 3 and 4 together prove all
        // seven places.
        active += image == "star_active.png" && i <= 3;
        inactive += image == "star_inactive.png" && i > 3;
    }
    EXPECT_EQ(3, active);
    EXPECT_EQ(4, inactive);
}

TEST_F(TipWindows, TheWordTipShowsItsTextAsOneCentredNote)
{
    CUIWindow* pTip = open(E_UIWND_CommonWordTip, args({"Purchase <c=255,0,0>done</c>"}));
    auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(wndtest::widget(pTip, "NotePad_Desc"));
    ASSERT_NE(nullptr, pNotes);
    // ASSERT stops the test here, because the next line reads element 0. A count of one also shows
    // that the colour tag does not split the text into several notes.
    ASSERT_EQ(1u, pNotes->getTexts().size());
    EXPECT_EQ("Purchase <c=255,0,0>done</c>", pNotes->getTexts()[0]);
    // The note pad's own anchor is checked apart from the frame's, which isCentred covers.
    EXPECT_TRUE(pNotes->getAnchorPoint().equals(ccp(0.5f, 0.5f)));
    EXPECT_TRUE(isCentred(pTip));
}

TEST_F(TipWindows, NotePadsTakeTheFamilyColourAndTheCloseButtonClosesQuietly)
{
    struct Case
    {
        E_UIWindowId eId;
        cc_params list;
        // Null for the tips whose note pad colour is not checked; the closing part of the loop
        // still runs for them.
        const char* notePad;
        // The logged text without the "Cocos2d: " prefix, which is added when the lines are
        // compared. It also names the case in the trace.
        const char* line;
    } cases[] = {
        {E_UIWND_CommonExpTip, args({3, 3}), "NotePad_Des", "Exp detail is closed !"},
        {E_UIWND_CommonGeneTip, args({501}), nullptr, "Gene detail is closed !"},
        {E_UIWND_CommonNormalTip, args({4, 18}), "NotePad_Card_Desc", "Normal detail is closed !"},
        {E_UIWND_CommonPieceTip, args({7, 2}), nullptr, "Piece detail is closed !"},
        {E_UIWND_CommonRemouldTip, args({501}), nullptr, "Remould detail is closed !"},
        {E_UIWND_CommonSkillTip, args({9}), "NotePad_Card_Desc", "Skill detail is closed !"},
        {E_UIWND_CommonWordTip, args({"Done"}), "NotePad_Desc", "word tip is closed !"},
        {E_UIWND_CommonBossTips, args({1, "Imp", 3, 1, 1, 1, 1, "Bite"}), nullptr, "Monster detail is closed !"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line);
        CUIWindow* pTip = open(c.eId, c.list);
        if (c.notePad) {
            auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(wndtest::widget(pTip, c.notePad));
            ASSERT_NE(nullptr, pNotes);
            // The colour is read from the note layer's default, and the same value, (254, 203,
            // 46), is expected of every tip that names a note pad here.
            const ccColor3B colour = pNotes->getNoteLayer()->getDefaultTextColor();
            EXPECT_EQ(254, colour.r);
            EXPECT_EQ(203, colour.g);
            EXPECT_EQ(46, colour.b);
        }
        // Drops what opening the tip and earlier rounds logged, so only a line written by this
        // close can set bLogged.
        CCConsoleCapture::clear();
        wndtest::pressButton(pTip, "Button_Wnd_Close");
        // A pop waits for the next update, so the stack is looked at only after this step.
        env.step();
        // With no window left the top id is -1. This holds in every round because each one opens a
        // single tip and the button closes it, without the fixture's close().
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
        EXPECT_EQ(nullptr, mgr()->FetchUIWnd(c.eId, false));
        bool bLogged = false;
        for (const std::string& line : CCConsoleCapture::logLines()) {
            // The whole line must match, but it may stand anywhere among the lines logged since
            // the clear.
            bLogged = bLogged || line == std::string("Cocos2d: ") + c.line;
        }
        EXPECT_TRUE(bLogged);
        EXPECT_EQ(0, env.effectsPlayed(""));
    }
}
