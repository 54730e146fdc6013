// The battle sync result window (100).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/SyncResult/GuiSyncResult.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/json/KVJsonEngine.h"
#include "result_window_test.h"

using namespace resultwindow;
using windowkit::WindowDriver;

namespace {

class SyncResultWindow : public ResultWindowTest
{
protected:
    SyncResultWindow()
    {
        awardDefinitions();
        d().definitions("TNInstanceScene",
                        R"([{"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"InstanceName":"Forest","IconName":"1-1"},
                            {"TNWorldMapID":2,"TNInstanceSceneID":902,"InstanceType":2,"InstanceName":"Cave","IconName":"2-3"}])");
        d().definitions("ActInstanceDefinition", R"([{"ActInstanceDefinitionID":2,"ActInstanceType":2,"Title":"Gold Rush"}])");
        d().definitions("ActDiffDefinition", R"([{"ActDiffDefinitionID":11,"ActInstanceDefinitionID":2,"Difficulty":3},
                                                 {"ActDiffDefinitionID":12,"ActInstanceDefinitionID":99,"Difficulty":2}])");
    }
    ~SyncResultWindow() override { pool()->clear_all_maps(); }

    // The pool's summary as the stand-in server's variant reply carries it.
    void summaryFrom(const std::string& strVariant, bool bActIns)
    {
        const std::string strPath = std::string(TARNELS_SERVER_DATA_DIR) + "variants/" + strVariant + "/" +
                                    (bActIns ? "syncUserActInstancePassedAwardData" : "syncUserInstancePassedAwardData") +
                                    ".json";
        std::ifstream in(strPath);
        std::ostringstream text;
        text << in.rdbuf();
        summaryJson(text.str(), bActIns);
    }
    void summaryJson(const std::string& strReply, bool bActIns)
    {
        pool()->clear_all_maps();
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(strReply.c_str());
        ASSERT_TRUE(pEngine) << strReply;
        const rapidjson::Value& info = KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
        // Read as the reply handling reads it: every held section replaced.
        ASSERT_TRUE(bActIns ? pool()->parseJson_fromInterface_ActIns(pEngine, info)
                            : pool()->parseJson_fromInterface_Instance(pEngine, info));
    }
    CGuiSyncResult* open(std::initializer_list<int> params)
    {
        d().push(E_UIWND_SyncResult, params);
        return d().fetch<CGuiSyncResult>(E_UIWND_SyncResult);
    }
    static KelvoUI::CUIInterface* rowOf(CGuiSyncResult* pWindow, int nRow)
    {
        auto* pList = pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_Result");
        return pList ? pList->getItemByIndex(nRow) : nullptr;
    }
    static KelvoUI::CUINode* node(CGuiSyncResult* pWindow, int nRow, const std::string& strName)
    {
        KelvoUI::CUIInterface* pRow = rowOf(pWindow, nRow);
        KelvoUI::CUINode* pNode = pRow ? pRow->getUINodeByName(strName.c_str()) : nullptr;
        if (!pNode) ADD_FAILURE() << "row " << nRow << " has no " << strName;
        return pNode;
    }
    static std::string text(CGuiSyncResult* pWindow, int nRow, const std::string& strName)
    {
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(node(pWindow, nRow, strName));
        return pText && pText->getText() ? pText->getText() : "";
    }
    // Visible up to the row's own root.
    static bool shown(CGuiSyncResult* pWindow, int nRow, const std::string& strName)
    {
        KelvoUI::CUIInterface* pRow = rowOf(pWindow, nRow);
        for (cocos2d::CCNode* pNode = node(pWindow, nRow, strName); pNode && pNode != pRow; pNode = pNode->getParent()) {
            if (!pNode->isVisible()) return false;
        }
        return true;
    }
    static std::string image(CGuiSyncResult* pWindow, int nRow, const std::string& strName)
    {
        auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(node(pWindow, nRow, strName));
        return pTexture ? pTexture->getImageName() : "";
    }
    static std::string slot(const char* szFormat, int n)
    {
        char name[64];
        snprintf(name, sizeof name, szFormat, n);
        return name;
    }
    static std::string stars(CGuiSyncResult* pWindow, int nRow)
    {
        std::string s;
        for (int k = 1; k <= 3; ++k) s += shown(pWindow, nRow, slot("Textrue_Star_%d", k)) ? "*" : ".";
        return s;
    }
};

}  // namespace

// Instance rows: success rows with their description, time, stamina, stars, experience and gold;
// an invalid battle reads "InvalidBattle" with the failure mark hidden, a failed one the mark.
TEST_F(SyncResultWindow, InstanceRows)
{
    summaryFrom("sync-view-goods", false);
    CGuiSyncResult* pWindow = open({1});
    ASSERT_TRUE(pWindow);
    EXPECT_EQ("+74", WindowDriver::text(pWindow, "Text_Exp"));
    EXPECT_EQ("+420", WindowDriver::text(pWindow, "Text_Gold"));
    EXPECT_EQ("24", WindowDriver::text(pWindow, "Text_Stamina"));
    ASSERT_EQ(4, WindowDriver::listItems(pWindow, "List_Result"));

    const struct
    {
        const char* desc;
        const char* time;
        const char* stamina;
        const char* stars;  // null: a failure row
        const char* exp;
        const char* gold;
        bool failureMark;
        const char* invalid;  // null: hidden
    } rows[] = {
        {"Common-StageNo(1-1) Forest", "2023-11-14 22:10:00", "-6", "***", "+44", "+300", false, nullptr},
        {"Elite-StageNo(2-3) Cave", "2023-11-14 22:11:00", "-8", "...", "+30", "+120", false, nullptr},
        {"Common-StageNo(1-1) Forest", "2023-11-14 22:12:00", "-6", nullptr, nullptr, nullptr, false, "InvalidBattle"},
        {"- ", "2023-11-14 22:13:00", "-4", nullptr, nullptr, nullptr, true, nullptr},  // an unknown scene
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const auto& r = rows[i];
        EXPECT_EQ(r.desc, text(pWindow, i, "Text_Instance_Desc"));
        EXPECT_EQ(r.time, text(pWindow, i, "Text_Time"));
        EXPECT_EQ(r.stamina, text(pWindow, i, "Text_Stamina_Used"));
        KelvoUI::CUIInterface* pRow = rowOf(pWindow, i);
        EXPECT_EQ(r.stars == nullptr, pRow->getUINodeByName("Textrue_Failure") != nullptr) << "the row's layout";
        if (r.stars) {
            EXPECT_EQ(r.stars, stars(pWindow, i));
            EXPECT_EQ(r.exp, text(pWindow, i, "Text_Exp"));
            EXPECT_EQ(r.gold, text(pWindow, i, "Text_Gold"));
        } else {
            EXPECT_EQ(r.failureMark, shown(pWindow, i, "Textrue_Failure"));
            EXPECT_EQ(r.invalid != nullptr, shown(pWindow, i, "Text_Invalid"));
            if (r.invalid) { EXPECT_EQ(r.invalid, text(pWindow, i, "Text_Invalid")); }
        }
    }
}

// Award slots: twelve goods fill slots 1 to 10 (the rest not shown), numbers from 2 up, icons,
// frames and piece marks by goods type; gold shows only its background; an unknown goods id
// hides icon, frame and piece; empty slots show nothing.
TEST_F(SyncResultWindow, AwardSlots)
{
    summaryFrom("sync-view-goods", false);
    CGuiSyncResult* pWindow = open({2});
    const struct
    {
        const char* amount;  // null: hidden
        const char* icon;    // null: hidden
        const char* frame;
        bool piece;
    } slots[10] = {
        {nullptr, "fireicon.png", "littlecard_frame_piece.png", true},
        {"2", "woodicon.png", "littlecard_frame_piece.png", true},
        {"5", "lighticon.png", "littlecard_frame_exp.png", false},
        {nullptr, "darkicon.png", "littlecard_frame_skill.png", false},
        {nullptr, "watericon.png", "littlecard_frame_symbol.png", false},
        {"300", nullptr, nullptr, false},
        {"4", nullptr, nullptr, false},
        {"9", "fireicon.png", "littlecard_frame_piece.png", true},
        {nullptr, "lighticon.png", "littlecard_frame_exp.png", false},
        {nullptr, "woodicon.png", "littlecard_frame_piece.png", true},
    };
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(testing::Message() << "slot " << n);
        const auto& s = slots[n - 1];
        EXPECT_TRUE(shown(pWindow, 0, slot("Textrue_Award%d_Bg", n)));
        EXPECT_EQ(s.amount != nullptr, shown(pWindow, 0, slot("Text_Award%d_Amount", n)));
        if (s.amount) { EXPECT_EQ(s.amount, text(pWindow, 0, slot("Text_Award%d_Amount", n))); }
        EXPECT_EQ(s.icon != nullptr, shown(pWindow, 0, slot("Textrue_Award%d_Icon", n)));
        if (s.icon) { EXPECT_EQ(s.icon, image(pWindow, 0, slot("Textrue_Award%d_Icon", n))); }
        EXPECT_EQ(s.frame != nullptr, shown(pWindow, 0, slot("Textrue_Award%d_Frame", n)));
        if (s.frame) { EXPECT_EQ(s.frame, image(pWindow, 0, slot("Textrue_Award%d_Frame", n))); }
        EXPECT_EQ(s.piece, shown(pWindow, 0, slot("Textrue_Award%d_Piece", n)));
    }
    // Row 1 has three goods: slots 4 to 10 are empty.
    for (int n = 4; n <= 10; ++n) {
        EXPECT_FALSE(shown(pWindow, 1, slot("Textrue_Award%d_Bg", n))) << n;
        EXPECT_FALSE(shown(pWindow, 1, slot("Text_Award%d_Amount", n))) << n;
    }
    EXPECT_EQ(13u, pWindow->getAwardGoodsInfoCount()) << "ten slots of row 0 and three of row 1";
}

// Pressing slot 3 of the second row (a skill card) opens window 7 with the goods id and the four
// floats of the tip's place; releasing closes it. Gold (slot 1) opens nothing.
TEST_F(SyncResultWindow, SlotTipsWhilePressed)
{
    summaryFrom("sync-view-goods", false);
    CGuiSyncResult* pWindow = open({1});
    auto item = [&](int nRow, int n) {
        return static_cast<KelvoUI::CUINode_SpriteButton*>(node(pWindow, nRow, slot("Button_Award%d", n)))->getMenuItem();
    };
    item(1, 3)->selected();
    d().step(1);
    ASSERT_TRUE(d().isOpen(E_UIWND_CommonSkillTip));
    ASSERT_EQ(1u, d().openedWith(E_UIWND_CommonSkillTip).size());
    cc_params params = d().openedWith(E_UIWND_CommonSkillTip)[0];
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(node(pWindow, 1, "Button_Award3"), 1);
    ASSERT_EQ(5u, params.size());
    EXPECT_EQ(16, params.get_param(1)->getInt());
    EXPECT_FLOAT_EQ(pos.x, params.get_param(2)->getFloat());
    EXPECT_FLOAT_EQ(pos.y, params.get_param(3)->getFloat());
    EXPECT_FLOAT_EQ(pos.fAnchorX, params.get_param(4)->getFloat());
    EXPECT_FLOAT_EQ(pos.fAnchorY, params.get_param(5)->getFloat());
    EXPECT_EQ("Mend", WindowDriver::text(d().held(E_UIWND_CommonSkillTip), "Text_Card_Name"));
    item(1, 3)->unselected();
    d().step(1);
    EXPECT_FALSE(d().isOpen(E_UIWND_CommonSkillTip));

    item(1, 1)->selected();
    d().step(1);
    for (int tip : {E_UIWND_CommonSkillTip, E_UIWND_CommonPieceTip, E_UIWND_CommonExpTip, E_UIWND_CommonNormalTip})
        EXPECT_FALSE(d().isOpen((E_UIWindowId)tip)) << tip;
    item(1, 1)->unselected();

    const int nClicks = d().effects("sfxBtnCommon01");
    d().tap(pWindow, "Button_Close");
    d().step(1);
    EXPECT_FALSE(d().isOpen(E_UIWND_SyncResult));
    EXPECT_EQ(nClicks + 1, d().effects("sfxBtnCommon01"));
}

// Activity rows: the title, " ", "Difficulty" and the Roman numeral (the title part empty
// without an activity definition), "-0" stamina and no stars whatever the record holds.
TEST_F(SyncResultWindow, ActivityRows)
{
    summaryFrom("sync-view-goods-activity", true);
    CGuiSyncResult* pWindow = open({3});
    EXPECT_EQ("+20", WindowDriver::text(pWindow, "Text_Exp"));
    EXPECT_EQ("0", WindowDriver::text(pWindow, "Text_Stamina"));
    ASSERT_EQ(2, WindowDriver::listItems(pWindow, "List_Result"));
    EXPECT_EQ("Gold Rush DifficultyIII", text(pWindow, 0, "Text_Instance_Desc"));
    EXPECT_EQ("-0", text(pWindow, 0, "Text_Stamina_Used"));
    EXPECT_EQ("...", stars(pWindow, 0));
    EXPECT_EQ("+150", text(pWindow, 0, "Text_Gold"));
    EXPECT_EQ("2", text(pWindow, 0, "Text_Award1_Amount"));
    EXPECT_EQ(" DifficultyII", text(pWindow, 1, "Text_Instance_Desc"));
    EXPECT_EQ("-0", text(pWindow, 1, "Text_Stamina_Used"));
    EXPECT_EQ("InvalidBattle", text(pWindow, 1, "Text_Invalid"));

    // An activity summary with an empty list: the totals and no row.
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);
    summaryFrom("sync-view-goods", true);
    pWindow = open({3});
    EXPECT_EQ("+150", WindowDriver::text(pWindow, "Text_Gold"));
    EXPECT_EQ(0, WindowDriver::listItems(pWindow, "List_Result"));
}

// What the opening parameters do: none or two leave the layout as it stands; an unknown kind
// empties the list; a kind without a summary leaves the header; every opening is a new window.
TEST_F(SyncResultWindow, OpeningsAndKinds)
{
    summaryFrom("sync-view-goods", false);
    CGuiSyncResult* pWindow = open({});
    const std::string strLayoutExp = WindowDriver::text(pWindow, "Text_Exp");
    EXPECT_EQ(-1, pWindow->getSyncKind());
    EXPECT_EQ(0, WindowDriver::listItems(pWindow, "List_Result"));
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);

    pWindow = open({1, 3});
    EXPECT_EQ(-1, pWindow->getSyncKind());
    EXPECT_EQ(strLayoutExp, WindowDriver::text(pWindow, "Text_Exp"));
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);

    pWindow = open({7});
    EXPECT_EQ(7, pWindow->getSyncKind());
    EXPECT_EQ(0, WindowDriver::listItems(pWindow, "List_Result"));
    EXPECT_EQ(strLayoutExp, WindowDriver::text(pWindow, "Text_Exp"));
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);

    // No activity summary held.
    pWindow = open({3});
    EXPECT_EQ(0, WindowDriver::listItems(pWindow, "List_Result"));
    EXPECT_EQ(strLayoutExp, WindowDriver::text(pWindow, "Text_Exp"));
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);

    // Four rows, then a batch of one: the new window shows one.
    pWindow = open({1});
    EXPECT_EQ(4, WindowDriver::listItems(pWindow, "List_Result"));
    d().manager()->popUIWnd(E_UIWND_SyncResult);
    d().step(1);
    summaryJson(R"({"info":{"ViewGoods":{"TotalExp":1,"TotalGolden":2,"PhysicalPower":3,"DataList":[{"SyncResult":2}]}}})",
                false);
    pWindow = open({1});
    EXPECT_EQ(1, WindowDriver::listItems(pWindow, "List_Result"));
    EXPECT_EQ(0u, pWindow->getAwardGoodsInfoCount());
    EXPECT_EQ("3", WindowDriver::text(pWindow, "Text_Stamina"));
}

// A stage number text that is no format for one string shows as it stands, with a log line;
// one too long for its buffer is cut at a whole character.
TEST_F(SyncResultWindow, StageNumberTexts)
{
    const struct
    {
        const char* format;
        std::string expected;
    } cases[] = {
        {"No.%d", "Common-No.%d Forest"},
        {"%s%s", "Common-%s%s Forest"},
        {"%s", "Common-1-1 Forest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        windowkit::setStrText("StageNo", c.format);
        summaryJson(R"({"info":{"ViewGoods":{"DataList":[{"SyncResult":2,"TNInstanceSceneID":901}]}}})", false);
        CGuiSyncResult* pWindow = open({1});
        EXPECT_EQ(c.expected, text(pWindow, 0, "Text_Instance_Desc"));
        d().manager()->popUIWnd(E_UIWND_SyncResult);
        d().step(1);
    }
    EXPECT_GE(d().logLines("StageNo"), 2);

    // 248 bytes of text and a three-byte character: the character does not fit the 250 bytes.
    windowkit::setStrText("StageNo", std::string(248, 'x') + "\xE5\x85\xB3%s");
    summaryJson(R"({"info":{"ViewGoods":{"DataList":[{"SyncResult":2,"TNInstanceSceneID":901}]}}})", false);
    CGuiSyncResult* pWindow = open({1});
    EXPECT_EQ("Common-" + std::string(248, 'x') + " Forest", text(pWindow, 0, "Text_Instance_Desc"));
}
