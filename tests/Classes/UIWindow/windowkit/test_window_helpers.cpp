// The window base's helpers: widget lookup and setters, button binding, argument checks, the
// message box and prompt, requests and the reply check, and windows that close themselves while
// one of their handlers runs.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <string>
#include <vector>

#include "Network/HttpEngine.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"

using windowkit::WindowDriver;

namespace {

// A window over the stage window's page, made and owned by the test rather than the manager, so a
// handler can take away the last reference to its own window.
class HelperWindow : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_InstanceStage; }
    int onRegister() override { return 1; }
    void onInit(cc_params*) override {}

    using CUIWindow::bindButton;
    using CUIWindow::bindButtons;

    void onNumbered(int n) { numbers.push_back(n); }
    // Lets go of the test's reference, as closing destroys a window, then goes on using itself.
    void onTapDroppingSelf()
    {
        release();
        setUIText("Text_StageDesc", "still here");
        numbers.push_back(-1);
    }
    void onReplyDroppingSelf(void* pData)
    {
        release();
        CUIReply reply(pData);
        replyChecks.push_back(reply.check("getServerTime"));
    }
    void onReply(void* pData)
    {
        CUIReply reply(pData);
        replyChecks.push_back(reply.check("claimGift"));
    }

    std::vector<int> numbers;
    std::vector<bool> replyChecks;
};

HelperWindow* makeWindow()
{
    auto* p = new HelperWindow();
    EXPECT_TRUE(p->base_init());
    return p;
}

// A parked-reply owner whose reply logs the player out, clearing every window.
class LogoutOwner : public cocos2d::CCObject
{
public:
    void onReply(void*) { CUIWindowManager::shared()->clearAllUIWnd(); }
};

}  // namespace

TEST(WindowHelpers, LookupAndSettersLogOneLineNamingWindowAndWidget)
{
    WindowDriver d;
    HelperWindow* p = makeWindow();
    EXPECT_NE(nullptr, p->findUINode<KelvoUI::CUINode_Text>("Text_StageDesc"));
    EXPECT_EQ(nullptr, p->findUINode<KelvoUI::CUINode_Text>("Button_Close"));
    EXPECT_EQ(1, d.logLines("CGuiInstanceStage::findUINode: widget Button_Close is of another kind !!!"));
    EXPECT_EQ(nullptr, p->findUINode("Text_Nowhere"));
    EXPECT_EQ(1, d.logLines("CGuiInstanceStage::findUINode: no widget Text_Nowhere !!!"));

    EXPECT_TRUE(p->setUIText("Text_StageDesc", "Boss stage"));
    EXPECT_EQ("Boss stage", d.text(p, "Text_StageDesc"));
    EXPECT_TRUE(p->setUIText("Text_StageDesc", 42));
    EXPECT_EQ("42", d.text(p, "Text_StageDesc"));
    EXPECT_TRUE(p->setUITexture("Textrue_StarL", "Star3.png"));
    EXPECT_EQ("Star3.png", d.image(p, "Textrue_StarL"));
    EXPECT_TRUE(p->setUIVisible("Textrue_StarL", false));
    EXPECT_FALSE(d.shown(p, "Textrue_StarL"));

    // Wrong names and kinds change nothing and log once each.
    EXPECT_FALSE(p->setUIText("Textrue_StarL", "x"));
    EXPECT_FALSE(p->setUITexture("Text_StageDesc", "x.png"));
    EXPECT_FALSE(p->setUIVisible("Custom_Nowhere", true));
    EXPECT_EQ("42", d.text(p, "Text_StageDesc"));
    EXPECT_EQ(1, d.logLines("no widget Custom_Nowhere"));
    EXPECT_EQ(3, d.logLines("is of another kind"));
    // The node forms pass over a null widget and another kind silently.
    CUIWindow::setUIText(static_cast<KelvoUI::CUINode*>(nullptr), "x");
    CUIWindow::setUITexture(p->getUINodeByName("Text_StageDesc"), "x.png");
    CUIWindow::setUIVisible(static_cast<KelvoUI::CUINode*>(nullptr), true);
    EXPECT_EQ("42", d.text(p, "Text_StageDesc"));
    p->release();
}

TEST(WindowHelpers, ButtonsBindWithTheirNumberAndTheRangeCountsWhatItFound)
{
    WindowDriver d;
    HelperWindow* p = makeWindow();
    // The page has five drop buttons: the sixth is logged and skipped.
    EXPECT_EQ(5, p->bindButtons("Button_Bonus%d", 1, 6, callfuncI_selector(HelperWindow::onNumbered)));
    EXPECT_EQ(1, d.logLines("CGuiInstanceStage::findUINode: no widget Button_Bonus6 !!!"));
    EXPECT_TRUE(p->bindButton("Button_Close", callfuncI_selector(HelperWindow::onNumbered), 77));
    EXPECT_TRUE(p->bindButton("Button_Enemy2", KelvoUI::E_SpriteButtonEvent_Selected,
                              callfuncI_selector(HelperWindow::onNumbered), 20));
    EXPECT_FALSE(p->bindButton("Text_StageDesc", callfuncI_selector(HelperWindow::onNumbered), 1));
    d.fire(p, "Button_Bonus3");
    d.fire(p, "Button_Bonus5");
    d.fire(p, "Button_Close");
    d.fire(p, "Button_Enemy2");
    EXPECT_EQ((std::vector<int>{3, 5, 77, 20}), p->numbers);
    p->release();
}

TEST(WindowHelpers, ArgumentsAreCheckedByCountAndKindWithOneRefusalLine)
{
    WindowDriver d;
    HelperWindow* p = makeWindow();
    cc_params stage;
    stage.push_back(1);
    stage.push_back(2);
    stage.push_back(901);
    cc_params stageWithTarget = stage;
    stageWithTarget.push_back("901-1");
    cc_params floats;
    floats.push_back(1.5f);
    floats.push_back(true);
    cc_params empty;
    struct Case
    {
        cc_params* pParams;
        const char* szKinds;
        int nRequired;
        bool bAccepted;
    } cases[] = {
        {&stage, "iii", -1, true},          {&stage, "iiis", 3, true},      {&stageWithTarget, "iiis", 3, true},
        {&stageWithTarget, "iii?", 3, true}, {&stageWithTarget, "iii", -1, false},  // one too many
        {&stage, "iiii", -1, false},        {&stage, "iis", -1, false},     {&floats, "fb", -1, true},
        {&floats, "ii", -1, false},         {&empty, "", -1, true},         {nullptr, "", -1, false},
        {nullptr, "i", 0, false},           {&empty, "i", 0, true},
    };
    int nRefused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.bAccepted, p->checkParams(c.pParams, c.szKinds, c.nRequired)) << c.szKinds << " " << c.nRequired;
        nRefused += c.bAccepted ? 0 : 1;
    }
    EXPECT_EQ(nRefused, d.logLines("CGuiInstanceStage: arguments refused"));
    EXPECT_EQ(1, d.logLines("arguments refused (3 given as \"iii\", expected \"iis\")"));
    p->release();
}

TEST(WindowHelpers, MessageBoxWithTheKeywordTextAndPromptsInTheStandardForm)
{
    WindowDriver d;
    HelperWindow* p = makeWindow();
    EXPECT_EQ("StaminaLimit", CUIWindow::str("StaminaLimit"));
    p->showMessageBox(CGuiDialogConfirm::DlgType_ConfirmOnly, "StaminaLimit");
    int nKind = 0;
    std::string strText;
    ASSERT_TRUE(d.messageBox(&nKind, &strText));
    EXPECT_EQ(CGuiDialogConfirm::DlgType_ConfirmOnly, nKind);
    EXPECT_EQ("StaminaLimit", strText);

    p->showPrompt("centre");
    p->showPrompt("on the panel", p->getUINodeByName("Custom_InsStagePanel"));
    p->showPrompt("nowhere", nullptr);
    std::vector<windowkit::Prompt> prompts = d.prompts();
    ASSERT_EQ(2u, prompts.size());
    EXPECT_EQ("centre", prompts[0].text);
    EXPECT_FALSE(prompts[0].bNodeForm);
    EXPECT_EQ("on the panel", prompts[1].text);
    EXPECT_TRUE(prompts[1].bNodeForm);
    p->release();
}

TEST(WindowHelpers, RequestBodyAndReplyCheckOverTheServer)
{
    WindowDriver d;
    d.player();
    HelperWindow* p = makeWindow();
    ASSERT_TRUE(p->sendRequest("claimGift", {{"TNUserID", windowkit::kUserId}, {"Day", 3}},
                               httpengine_selector(HelperWindow::onReply), false));
    EXPECT_FALSE(p->sendRequest("", {{"Day", 3}}, httpengine_selector(HelperWindow::onReply)));
    EXPECT_FALSE(p->sendRequest(std::string(), httpengine_selector(HelperWindow::onReply)));
    ASSERT_TRUE(d.pump());
    std::vector<gameserver::LogEntry> sent = d.requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("claimGift", sent[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"Day\":3}", sent[0].paramText);
    EXPECT_EQ(1, sent[0].signOk);
    // The stand-in server knows no such method: its error code reaches the check.
    EXPECT_EQ(std::vector<bool>{false}, p->replyChecks);
    EXPECT_EQ(1, d.logLines("Error response of claimGift interface!!! code=(-1), errMsg=(unknown method \"claimGift\")"));
    p->release();
}

TEST(WindowHelpers, ReplyCheckTable)
{
    WindowDriver d;
    struct Case
    {
        const char* szReply;
        bool bOk;
        const char* szLine;  // null: no line
    } cases[] = {
        {R"({"code":1,"errMsg":"","info":{"Icon":"a.png"}})", true, nullptr},
        {R"({"code":7,"errMsg":"busy","info":{}})", false, "Error response of probe interface!!! code=(7), errMsg=(busy)"},
        {R"({"code":902,"errMsg":5})", false, "Error response of probe interface!!! code=(902), errMsg=()"},
        {R"({"code":"1","info":{}})", false, nullptr},
        {"not json", false, nullptr},
        {"", false, nullptr},
        {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        const int nBefore = d.logLines("Error response of probe");
        CUIReply reply(c.szReply);
        EXPECT_EQ(c.bOk, reply.check("probe")) << (c.szReply ? c.szReply : "null");
        EXPECT_EQ(nBefore + (c.szLine ? 1 : 0), d.logLines("Error response of probe"));
        if (c.szLine) {
            EXPECT_EQ(1, d.logLines(c.szLine));
        }
    }
    CUIReply reply(R"({"code":1,"errMsg":"","info":{"Icon":"a.png"}})");
    ASSERT_TRUE(reply.getInfo().IsObject());
    EXPECT_STREQ("a.png", reply.getInfo()["Icon"].GetString());
    EXPECT_TRUE(CUIReply(nullptr).getInfo().IsNull());
}

// Under the sanitizers: a tap or a reply whose handler takes away its window's last reference
// finishes on a live window, which goes only when the handler returns; no handler holds it.
TEST(WindowHelpers, HandlersThatCloseTheirOwnWindowFinishSafely)
{
    WindowDriver d;
    d.player();
    HelperWindow* pTapped = makeWindow();
    ASSERT_TRUE(pTapped->bindButton("Button_Close", callfunc_selector(HelperWindow::onTapDroppingSelf)));
    CLiveRef tapped(pTapped->getLiveToken());
    d.fire(pTapped, "Button_Close");
    EXPECT_FALSE(tapped.isAlive());

    HelperWindow* pAsking = makeWindow();
    CLiveRef asking(pAsking->getLiveToken());
    ASSERT_TRUE(pAsking->sendRequest("getServerTime", {{"TNUserID", windowkit::kUserId}},
                                     httpengine_selector(HelperWindow::onReplyDroppingSelf), false));
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(asking.isAlive());

    // A real window: the message box's Confirm delivers a parked reply that logs out, clearing
    // every window, the box included, before the handler closes the box.
    LogoutOwner owner;
    cc_params args;
    args.push_back(static_cast<int>(CGuiDialogConfirm::DlgType_ParkedReply));
    args.push_back("PlayWithoutNetwork");
    CUIWindow* pBox = d.pushWindow(E_UIWND_DialogConfirm, args);
    ASSERT_NE(nullptr, pBox);
    CTarnelsDelegate::shared()->setHttpEngineData(&owner, (CTarnelsDelegate::SEL_HttpReply)&LogoutOwner::onReply, "{}");
    CLiveRef box(pBox->getLiveToken());
    d.fire(pBox, "Button_Confirm");
    EXPECT_FALSE(box.isAlive());
    d.step(2);
    EXPECT_EQ(-1, d.manager()->getTopUIWndId());
}
