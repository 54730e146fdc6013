/*
 * Drives the small GUI helpers frame by frame in a simulated window and checks what they leave in
 * the node tree: count-downs, the launch logo, fading prompts, scale actions, tip placement and
 * clipping nodes. A WindowEnv supplies the scene and its step() advances time, so expected moments
 * are written as frame counts at 60 frames a second. Prompts land in the root layer of
 * CUIWindowManager, where the tests find them by z-order or tag. The logo keeps static state that
 * outlives an environment, so its tests set that state before they use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/DeviceConfig.h"
#include "Liveness/Liveness.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Common/GuiLogo.h"
#include "UIWindow/Common/GuiSpriteHelper.h"
#include "UIWindow/Common/UINode_Count_Down.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCClippingNode.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "window_test_env.h"

USING_NS_CC;
using KelvoUI::CUIInterface;
using KelvoUI::CUINode;

namespace {

// The node must be a CCNodeRGBA, as the prompt's CCLabelTTF is; the cast result is used directly.
GLubyte opacityOf(CCNode* pNode) { return dynamic_cast<CCNodeRGBA*>(pNode)->getOpacity(); }

// An owner of a count-down, as the lottery and store windows are; enrolled like a window, so
// the count-down can tell when it is gone.
struct CountOwner : CCObject
{
    // One call of onTime, copied so that the text outlives the CCString it came in.
    struct Report
    {
        std::string text;
        int left;
        bool finished;
    };
    std::vector<Report> reports;
    // Links this object to its enrolment: the constructor enrols it and the destructor withdraws
    // it, which is how a count-down learns that its owner is gone.
    CLiveToken token;
    CountOwner() { ns_Liveness::enrol(this, token); }
    ~CountOwner() override { ns_Liveness::withdraw(this); }
    void onTime(CCString* pText, int nLeft, bool bFinished)
    {
        reports.push_back({pText->getCString(), nLeft, bFinished});
    }
};

// The scene keeps the node alive, so the returned pointer holds only until the node is removed.
// Counting starts with scheduleTarget(); the init call merely stores the seconds and the callback.
CUINode_Count_Down* startCount(wndtest::WindowEnv& env, CountOwner* pOwner, int nSeconds)
{
    CUINode_Count_Down* pCount = CUINode_Count_Down::create();
    env.scene()->addChild(pCount);
    pCount->initWithSecondCountAndCallFuncO(nSeconds, pOwner, countdown_selector(CountOwner::onTime));
    pCount->scheduleTarget();
    return pCount;
}

// Children of the root layer with the tag.
int childrenTagged(int nTag)
{
    int n = 0;
    CCObject* pObj = nullptr;
    // CCARRAY_FOREACH skips a null or empty array, so a layer without children simply counts as
    // zero.
    CCARRAY_FOREACH(CUIWindowManager::shared()->getUIRootLayer()->getChildren(), pObj)
    {
        if (static_cast<CCNode*>(pObj)->getTag() == nTag) ++n;
    }
    return n;
}

// Gives the nodes in the layer's child order without retaining them. The prompt test relies on
// that order to tell labels and frame pieces apart, and the pointers must not be used once their
// prompt has removed itself.
std::vector<CCNode*> childrenAtZ(int nZ)
{
    std::vector<CCNode*> found;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(CUIWindowManager::shared()->getUIRootLayer()->getChildren(), pObj)
    {
        CCNode* pNode = static_cast<CCNode*>(pObj);
        if (pNode->getZOrder() == nZ) found.push_back(pNode);
    }
    return found;
}

// The award box page as a ready parent of real widgets.
CUIInterface* awardPage(wndtest::WindowEnv& env)
{
    // Null when the page cannot be made; callers have to check before they look up widgets in it.
    CUIInterface* pPage = CUIInterface::createUIInterface("GameAwardBox.uii", true);
    if (pPage) env.scene()->addChild(pPage);
    return pPage;
}

// A node of a page on the scene, for the node form of the prompt; null (the test failed) without.
CUINode* promptAnchor(wndtest::WindowEnv& env)
{
    CUIInterface* pPage = awardPage(env);
    CUINode* pNode = pPage ? pPage->getUINodeByName("Custom_Award") : nullptr;
    EXPECT_NE(pNode, nullptr);
    return pNode;
}

}  // namespace

TEST(CountDown, ReportsEachSecondLeftThenFinishesAndStops)
{
    wndtest::WindowEnv env;
    CountOwner owner;
    // A target of 3 gives four reports, at seconds 1 to 4: 2, 1 and 0 left, then 0 once more with
    // the finished flag. The zero is first shown for a second and only then ends the count.
    CUINode_Count_Down* pCount = startCount(env, &owner, 3);
    EXPECT_FALSE(pCount->isFinished());
    env.step(60);
    EXPECT_TRUE(owner.reports.empty());  // nothing before the first whole second
    // 61 frames for a tick leave one spare over the 60 that make a second. With the 60 frames
    // already run this makes 304, enough for four ticks.
    env.step(4 * 61);
    ASSERT_EQ(owner.reports.size(), 4u);
    const CountOwner::Report want[] = {
        {"00:00:02", 2, false}, {"00:00:01", 1, false}, {"00:00:00", 0, false}, {"00:00:00", 0, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(owner.reports[i].text, want[i].text) << i;
        EXPECT_EQ(owner.reports[i].left, want[i].left) << i;
        EXPECT_EQ(owner.reports[i].finished, want[i].finished) << i;
    }
    EXPECT_TRUE(pCount->isFinished());
    env.step(300);
    EXPECT_EQ(owner.reports.size(), 4u);
    // Counting again from the start.
    pCount->updateTargetSecond(1);
    // updateTargetSecond() clears the elapsed time and the finished flag but does not restart the
    // ticking, so nothing is reported until scheduleTarget() is called again.
    EXPECT_FALSE(pCount->isFinished());
    EXPECT_EQ(pCount->getElapsedSecond(), 0);
    env.step(200);
    EXPECT_EQ(owner.reports.size(), 4u);  // stopped until started again
    pCount->scheduleTarget();
    // With a target of 1 there are two more reports, 0 left and then finished, which brings the
    // total from 4 to 6.
    env.step(2 * 61 + 2);
    ASSERT_EQ(owner.reports.size(), 6u);
    EXPECT_EQ(owner.reports[4].text, "00:00:00");
    EXPECT_TRUE(owner.reports[5].finished);
}

TEST(CountDown, ATargetOfZeroTicksOnceAfterASecond)
{
    wndtest::WindowEnv env;
    CountOwner owner;
    // With nothing to count, the first tick is already the finishing one. There is no separate
    // unfinished zero as with larger targets, and no report at the moment of starting.
    startCount(env, &owner, 0);
    env.step(59);
    EXPECT_TRUE(owner.reports.empty());
    env.step(3);
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].text, "00:00:00");
    EXPECT_TRUE(owner.reports[0].finished);
    env.step(300);
    EXPECT_EQ(owner.reports.size(), 1u);
}

TEST(CountDown, GoneOwnersAreNotCalledAndARemovedNodeStops)
{
    wndtest::WindowEnv env;
    // Made on the heap so that release() can destroy it while its count-down is still in the
    // scene.
    auto* pOwner = new CountOwner();
    CUINode_Count_Down* pCount = startCount(env, pOwner, 5);
    env.step(62);
    ASSERT_EQ(pOwner->reports.size(), 1u);
    pOwner->release();  // the window closed
    env.step(3 * 61);   // ticks go on, reaching nobody
    // One tick before the release and three after it: the node keeps its own time although its
    // owner no longer hears of it.
    EXPECT_EQ(pCount->getElapsedSecond(), 4);

    CountOwner owner;
    CUINode_Count_Down* pOther = startCount(env, &owner, 5);
    env.step(62);
    ASSERT_EQ(owner.reports.size(), 1u);
    // Removal with cleanup unschedules the node and may free it, so pOther is not used again; only
    // the owner's reports are looked at.
    pOther->removeFromParentAndCleanup(true);
    env.step(5 * 61);
    EXPECT_EQ(owner.reports.size(), 1u);
}

TEST(CountDown, TimeTexts)
{
    // The rows sit on both sides of the carries: 59 and 60, 3599 and 3600. 3725 is 1 * 3600 + 2 *
    // 60 + 5, hence 01:02:05. Hours are padded to two digits but not cut, so 360000 gives
    // 100:00:00, and a negative time empties the string instead of leaving the old text.
    const struct
    {
        int seconds;
        const char* text;
    } rows[] = {{0, "00:00:00"},     {9, "00:00:09"},     {59, "00:00:59"},       {60, "00:01:00"},
                {61, "00:01:01"},    {599, "00:09:59"},   {600, "00:10:00"},      {3599, "00:59:59"},
                {3600, "01:00:00"},  {3725, "01:02:05"},  {35999, "09:59:59"},    {36000, "10:00:00"},
                {359999, "99:59:59"}, {360000, "100:00:00"}, {-1, ""},            {-3600, ""}};
    for (const auto& row : rows) {
        std::string out = "stale";
        CUINode_Count_Down::changTimeToString(row.seconds, out);
        EXPECT_EQ(out, row.text) << row.seconds;
    }
}

TEST(Logo, ChoosesTheLaunchImageByAspectAndFillsTheWindow)
{
    // Width over height decides, not the size: 1024 x 768 and 800 x 600 are both 1.33 and share
    // the tablet image. 1136 x 640 is 1.775 and takes the 4-inch one, while 1.5 and the 1.67 of
    // 1000 x 600 take the 3.5-inch one.
    const struct
    {
        float w, h;
        const char* image;
    } rows[] = {{1136, 640, "launch_4inch.png"},
                {1024, 768, "launch_tablet.png"},
                {960, 640, "launch_3_5inch.png"},
                {800, 600, "launch_tablet.png"},
                {1000, 600, "launch_3_5inch.png"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.image + std::string(" on ") + std::to_string((int)row.w));
        // A fresh environment for the row, torn down at the end of the pass, gives the size under
        // test.
        wndtest::WindowEnv env(row.w, row.h);
        EXPECT_STREQ(CGuiLogo::getLogoFileName(), row.image);
        // The flag is static and outlives the environment, so it is cleared before createLogo()
        // has to set it.
        CGuiLogo::m_bLogoRenderFlag = false;
        CGuiLogo::createLogo();
        EXPECT_TRUE(CGuiLogo::m_bLogoRenderFlag);
        CCSprite* pLogo = dynamic_cast<CCSprite*>(env.scene()->getChildByTag(CGuiLogo::kLogoTag));
        ASSERT_NE(pLogo, nullptr);
        // Turned a quarter: the image's height runs across the window.
        CCSize image = pLogo->getContentSize();
        float scale = std::min(row.w / image.height, row.h / image.width);
        EXPECT_FLOAT_EQ(pLogo->getScale(), scale);
        EXPECT_FLOAT_EQ(pLogo->getRotation(), 90);
        // The expected position is the upper left corner of the drawn box: after a clockwise
        // quarter turn the image's height runs right from there and its width hangs down. That is
        // why y adds the scaled width to the lower margin.
        EXPECT_NEAR(pLogo->getPosition().x, (row.w - scale * image.height) / 2, 1e-3);
        EXPECT_NEAR(pLogo->getPosition().y, (row.h - scale * image.width) / 2 + scale * image.width, 1e-3);
        // Its drawn box: centred, touching two opposite edges.
        CCRect box = pLogo->boundingBox();
        EXPECT_NEAR(box.getMidX(), row.w / 2, 0.5);
        EXPECT_NEAR(box.getMidY(), row.h / 2, 0.5);
        EXPECT_TRUE(std::abs(box.size.width - row.w) < 0.5 || std::abs(box.size.height - row.h) < 0.5);
        unsigned int children = env.scene()->getChildrenCount();
        // A second call while the logo is up must not add another sprite.
        CGuiLogo::createLogo();
        EXPECT_EQ(env.scene()->getChildrenCount(), children);
        CGuiLogo::removeLogo();
        EXPECT_EQ(env.scene()->getChildByTag(CGuiLogo::kLogoTag), nullptr);
        EXPECT_FALSE(CGuiLogo::m_bLogoRenderFlag);
    }
}

TEST(Logo, RenderTimeEndsAtTwoSecondsOfFrames)
{
    // The time is static, so it is zeroed here to start from a known value and again at the end
    // for whatever runs next.
    CGuiLogo::m_fRenderTime = 0;
    int frames = 0;
    while (!CGuiLogo::isLogoRenderTimeEnd(1.0f / 60) && frames < 1000) ++frames;
    // The loop counts the calls that returned false, 119 of them; the call that ended it makes
    // 120, which is 2 s at 1/60 s. The limit of 1000 only keeps a broken timer from hanging the
    // test.
    EXPECT_EQ(frames + 1, 120);
    // It stops counting once there.
    float reached = CGuiLogo::m_fRenderTime;
    EXPECT_TRUE(CGuiLogo::isLogoRenderTimeEnd(5.0f));
    EXPECT_EQ(CGuiLogo::m_fRenderTime, reached);
    CGuiLogo::m_fRenderTime = 0;
}

TEST(Prompt, PointFormCentresOnTheUiStacksAndRemovesItself)
{
    wndtest::WindowEnv env(1024, 768);
    // Coordinates of 0, 0 stand for the centre of the UI, whereas 100, 50 is taken as given.
    CGuiAction::showPrompt("Saved", 0, 0, 24, 1.0f);
    CGuiAction::showPrompt("Saved again", 100, 50, 24, 1.0f);
    std::vector<CCNode*> labels = childrenAtZ(ns_GuiAction::kPromptZOrder);
    ASSERT_EQ(labels.size(), 2u);
    CCSize ui = CDeviceConfig::getUISize();
    EXPECT_EQ(labels[0]->getPosition().x, ui.width / 2);
    EXPECT_EQ(labels[0]->getPosition().y, ui.height / 2);
    EXPECT_EQ(labels[1]->getPosition().x, 100);
    // Three frame pieces for each of the two prompts. The labels carry no tag, so a later point
    // prompt has no way to replace an earlier one and they stack.
    EXPECT_EQ(childrenAtZ(ns_GuiAction::kPromptFrameZOrder).size(), 6u);
    EXPECT_EQ(labels[0]->getTag(), kCCNodeTagInvalid);
    // Backing frame: middle piece under the label, the ends against it.
    std::vector<CCNode*> pieces = childrenAtZ(ns_GuiAction::kPromptFrameZOrder);
    // The pieces come in the order middle, left, right, and the first prompt's three come before
    // the second's.
    CCNode* pMiddle = pieces[0];
    EXPECT_EQ(pMiddle->getPosition().x, labels[0]->getPosition().x);
    EXPECT_FLOAT_EQ(pMiddle->getScaleY(), 1.5f);
    float half = pMiddle->getScaleX() * pMiddle->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(pieces[1]->getPosition().x,
                    pMiddle->getPosition().x - half - pieces[1]->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(pieces[2]->getPosition().x,
                    pMiddle->getPosition().x + half + pieces[2]->getContentSize().width / 2);
    // 0.8 s, then a 1 s fade, then gone (the first frame steps the actions at 0).
    env.step(45);
    EXPECT_EQ(childrenAtZ(ns_GuiAction::kPromptZOrder).size(), 2u);
    EXPECT_EQ(opacityOf(labels[0]), 255);
    env.step(30);
    EXPECT_EQ(childrenAtZ(ns_GuiAction::kPromptZOrder).size(), 2u);
    EXPECT_LT(opacityOf(labels[0]), 255);
    EXPECT_GT(opacityOf(labels[0]), 0);
    env.step(40);
    EXPECT_TRUE(childrenAtZ(ns_GuiAction::kPromptZOrder).empty());
    EXPECT_TRUE(childrenAtZ(ns_GuiAction::kPromptFrameZOrder).empty());
    // Nothing to show, nothing shown.
    CGuiAction::showPrompt("", 0, 0, 24, 1.0f);
    CGuiAction::showPrompt(nullptr, 0, 0, 24, 1.0f);
    CGuiAction::showPrompt("x", (CUINode*)nullptr, 24, 1.0f);
    EXPECT_TRUE(childrenAtZ(ns_GuiAction::kPromptZOrder).empty());
}

TEST(Prompt, NodeFormKeepsOnlyTheLatest)
{
    wndtest::WindowEnv env;
    CUINode* pNode = promptAnchor(env);
    ASSERT_NE(pNode, nullptr);
    CGuiAction::showPrompt("first", pNode, 24, 1.0f);
    env.step(10);
    CGuiAction::showPrompt("second", pNode, 24, 1.0f);
    // Tag 18000 is the label and the next three are the frame pieces. One of each means that the
    // second prompt took the first away before adding its own.
    for (int tag = 18000; tag <= 18003; ++tag) EXPECT_EQ(childrenTagged(tag), 1) << tag;
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(CUIWindowManager::shared()->getUIRootLayer()->getChildByTag(18000));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_STREQ(pLabel->getString(), "second");
    // Half the node's size is its centre on the screen only while its lower left corner lies at
    // the UI origin; the test after this one moves the anchor elsewhere.
    EXPECT_EQ(pLabel->getPosition().x, pNode->getContentSize().width / 2);
    EXPECT_EQ(pLabel->getPosition().y, pNode->getContentSize().height / 2);
    // 100 frames are 1.65 s for the second prompt, so it still stands; 12 more make 1.85 s, past
    // its 1.8 s. Its time counts from its own start, not from that of the first.
    env.step(100);
    for (int tag = 18000; tag <= 18003; ++tag) EXPECT_EQ(childrenTagged(tag), 1) << tag;
    env.step(12);
    for (int tag = 18000; tag <= 18003; ++tag) EXPECT_EQ(childrenTagged(tag), 0) << tag;
}

// The node form stands at the anchor's centre where the screen shows it, and a long text beside
// the screen's edge moves in until its whole frame is on the screen (the hub's stamina pickup
// anchor is a 300 x 60 node in the middle: its prompt stood at (150, 30), cut at the left edge).
TEST(Prompt, NodeFormStandsOverItsAnchorAndWhollyOnTheScreen)
{
    wndtest::WindowEnv env;
    CUINode* pAnchor = promptAnchor(env);
    ASSERT_NE(pAnchor, nullptr);
    const std::string strLong(30, 'W');  // about half the screen wide
    const struct
    {
        const char* szName;
        CCPoint anchorCentre;
        const std::string text;
        bool bAtCentre;  // else moved in from the edge
    } cases[] = {{"the middle", ccp(568, 320), "Next pickup at 12:00", true},
                 {"the left edge, a long text", ccp(40, 320), strLong, false},
                 {"the right edge, a long text", ccp(1100, 100), strLong, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        pAnchor->setAbsoluteSize(CCSizeMake(300, 60));
        pAnchor->setAnchorPoint(ccp(0.5f, 0.5f));
        // The wanted centre is in world coordinates and a position is relative to the parent,
        // hence the conversion. With the anchor point in the middle, the position is the node's
        // centre.
        pAnchor->setPosition(pAnchor->getParent()->convertToNodeSpace(c.anchorCentre));
        CGuiAction::showPrompt(c.text.c_str(), pAnchor, 24, 1.0f);
        // No frames run between the cases: a new prompt replaces the one before it, so the tag
        // finds the current label.
        CCNode* pLabel = CUIWindowManager::shared()->getUIRootLayer()->getChildByTag(ns_GuiAction::kPromptTagLabel);
        ASSERT_NE(pLabel, nullptr);
        // Only x may be shifted to fit; the height stays that of the anchor. The long text is
        // about 568 wide, so around x = 40 it would start near -244.
        EXPECT_FLOAT_EQ(c.anchorCentre.y, pLabel->getPosition().y);
        if (c.bAtCentre) {
            EXPECT_FLOAT_EQ(c.anchorCentre.x, pLabel->getPosition().x);
        }
        const CCSize ui = CDeviceConfig::getUISize();
        for (int nTag = ns_GuiAction::kPromptTagLeft; nTag <= ns_GuiAction::kPromptTagRight; ++nTag) {
            CCNode* pPiece = CUIWindowManager::shared()->getUIRootLayer()->getChildByTag(nTag);
            ASSERT_NE(pPiece, nullptr);
            const CCRect box = pPiece->boundingBox();
            // The frame pieces reach further out than the label, so they are checked for the
            // screen edge too, with half a unit allowed for rounding.
            EXPECT_GE(box.getMinX(), -0.5f) << nTag;
            EXPECT_LE(box.getMaxX(), ui.width + 0.5f) << nTag;
        }
        EXPECT_GE(pLabel->boundingBox().getMinX(), 0);
        EXPECT_LE(pLabel->boundingBox().getMaxX(), ui.width);
    }
}

TEST(Prompt, AMissingFrameImageLeavesTheLabelWithoutFade)
{
    wndtest::WindowEnv env;
    // Fresh file utilities know only the resource root, where no image lies; nothing of the
    // frame pieces is cached.
    CCFileUtils::purgeFileUtils();
    for (const char* name : {"FrameLeft.png", "FrameMiddle.png", "FrameRight.png"}) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(name);
    }
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CGuiAction::showPrompt("No frame", 0, 0, 24, 1.0f);
    ASSERT_EQ(childrenAtZ(ns_GuiAction::kPromptZOrder).size(), 1u);
    EXPECT_TRUE(childrenAtZ(ns_GuiAction::kPromptFrameZOrder).empty());
    // 300 frames are far beyond the 1.8 s of a normal prompt. Without its frame the label gets
    // neither the fade nor the removal and stays fully opaque.
    env.step(300);
    ASSERT_EQ(childrenAtZ(ns_GuiAction::kPromptZOrder).size(), 1u);
    EXPECT_EQ(opacityOf(childrenAtZ(ns_GuiAction::kPromptZOrder)[0]), 255);
}

TEST(GuiActions, PressPulseAndPopIn)
{
    wndtest::WindowEnv env;
    CUIInterface* pPage = awardPage(env);
    ASSERT_NE(pPage, nullptr);
    CUINode* pNode = pPage->getUINodeByName("Textrue_Award_Icon");
    ASSERT_NE(pNode, nullptr);
    // An odd scale and a running five-second action give runScaleAction() something to override:
    // it must set the scale to 1 at once and stop the other action, which would otherwise keep
    // growing the node towards 3.
    pNode->setScale(0.3f);
    pNode->runAction(CCScaleTo::create(5.0f, 3.0f));
    CGuiAction::runScaleAction(pNode);
    EXPECT_EQ(pNode->getScale(), 1.0f);
    // The first frame steps the sequence at 0; then every 6 frames is 0.1 s.
    const float want[] = {1.6f, 1.0f, 0.8f, 1.0f};
    env.step(1);
    for (float scale : want) {
        env.step(6);
        EXPECT_NEAR(pNode->getScale(), scale, 1e-3);
    }
    env.step(60);
    EXPECT_NEAR(pNode->getScale(), 1.0f, 1e-6);  // the older action was stopped
    CGuiAction::runScaleAction(nullptr);

    CGuiAction::runShowScaleAction(pNode, 0.5f);
    // The node vanishes at once and grows back over 0.5 s: 30 frames after the first one, which
    // steps the action at 0.
    EXPECT_EQ(pNode->getScale(), 0.0f);
    env.step(31);
    EXPECT_FLOAT_EQ(pNode->getScale(), 1.0f);
}

TEST(TipPlacement, FourSidesInUiCoordinatesOnA4To3Window)
{
    wndtest::WindowEnv env(1024, 768);
    // The 960 x 640 UI is limited by the width here: 1024 / 960 = 1.067 is less than 768 / 640 =
    // 1.2. It is then 682.7 high, which leaves a band of 42.7 below and above.
    float k = 1024.0f / 960.0f;
    float oy = (768 - 640 * k) / 2;
    ASSERT_FLOAT_EQ(CDeviceConfig::getUIScale(), k);
    ASSERT_FLOAT_EQ(CDeviceConfig::getUIWinRect().origin.y, oy);
    CCNode* pParent = CCNode::create();
    pParent->setPosition(ccp(20, 30));
    env.scene()->addChild(pParent);
    CCNode* pNode = CCNode::create();
    pNode->setContentSize(CCSizeMake(100, 50));
    pNode->setAnchorPoint(ccp(0.5f, 0.5f));
    pNode->setPosition(ccp(300, 200));
    // The corner is the parent's position plus the node's, less half its size: 20 + 300 - 50 = 270
    // and 30 + 200 - 25 = 205. Taking off the lower band and dividing by k gives about (253.1,
    // 152.2) in the UI.
    pParent->addChild(pNode);
    // Lower-left corner in the world: (270, 205).
    float cx = 270 / k, cy = (205 - oy) / k;
    // Sides 1 to 4 are above, below, left and right of the node, and the tip's anchor lies on the
    // edge that faces the node: above it, for example, the tip's bottom centre. Other values give
    // the centre of the UI, 480, 320.
    const struct
    {
        int side;
        float x, y, ax, ay;
    } rows[] = {{1, cx + 50, cy + 50, 0.5f, 0.0f}, {2, cx + 50, cy, 0.5f, 1.0f}, {3, cx, cy + 25, 1.0f, 0.5f},
                {4, cx + 100, cy + 25, 0.0f, 0.5f}, {0, 480, 320, 0.5f, 0.5f},    {5, 480, 320, 0.5f, 0.5f}};
    for (const auto& row : rows) {
        SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pNode, row.side);
        EXPECT_NEAR(pos.x, row.x, 1e-3) << row.side;
        EXPECT_NEAR(pos.y, row.y, 1e-3) << row.side;
        EXPECT_EQ(pos.fAnchorX, row.ax) << row.side;
        EXPECT_EQ(pos.fAnchorY, row.ay) << row.side;
    }
}

TEST(TipPlacement, NodesKeepTwoPointsInsideTheirParent)
{
    wndtest::WindowEnv env;
    CCNode* pParent = CCNode::create();
    pParent->setContentSize(CCSizeMake(640, 400));
    env.scene()->addChild(pParent);
    CCNode* pTip = CCNode::create();
    pTip->setContentSize(CCSizeMake(100, 60));
    pParent->addChild(pTip);
    // The wanted position refers to the given anchor. In the first row the tip would span 600 to
    // 700 in a parent 640 wide, so its left edge becomes 640 - 100 - 2 = 538. In the fourth, 380 +
    // 60 passes 400, so the bottom becomes 400 - 60 - 2 = 338. A tip exactly 2 from the edges
    // stays put.
    const struct
    {
        SC_NodePosInUI pos;
        float left, bottom;
    } rows[] = {
        {{600, 100, 0.0f, 0.0f}, 538, 100},   // past the right edge
        {{620, 100, 0.5f, 0.0f}, 538, 100},
        {{10, 100, 0.5f, 0.0f}, 2, 100},      // past the left edge
        {{300, 380, 0.5f, 0.0f}, 250, 338},   // past the top
        {{300, 20, 0.5f, 1.0f}, 250, 2},      // below the bottom
        {{300, 200, 0.5f, 0.5f}, 250, 170},   // fits
        {{2, 2, 0.0f, 0.0f}, 2, 2},
    };
    for (const auto& row : rows) {
        // Moved off zero for each row to show that nodeAdaptToParent() sets the anchor to the
        // lower left corner, which makes the position the tip's own corner.
        pTip->setAnchorPoint(ccp(0.5f, 0.5f));
        CGuiHelper::nodeAdaptToParent(pTip, &row.pos);
        EXPECT_EQ(pTip->getPosition().x, row.left) << row.pos.x;
        EXPECT_EQ(pTip->getPosition().y, row.bottom) << row.pos.y;
        EXPECT_EQ(pTip->getAnchorPoint().x, 0);
        EXPECT_EQ(pTip->getAnchorPoint().y, 0);
    }
    // Nothing to check but that null arguments are taken without a crash.
    CGuiHelper::nodeAdaptToParent(nullptr, &rows[0].pos);
    CGuiHelper::nodeAdaptToParent(pTip, nullptr);
}

TEST(ClippingNode, MadeAtTheNodeCentreOrNotAtAll)
{
    wndtest::WindowEnv env;
    CUIInterface* pPage = awardPage(env);
    ASSERT_NE(pPage, nullptr);
    CUINode* pNode = pPage->getUINodeByName("Textrue_Award_Icon");
    ASSERT_NE(pNode, nullptr);
    // The first image is the stencil, the second the content. Either one missing from disk, empty
    // or null refuses the whole node.
    const struct
    {
        const char* stencil;
        const char* content;
    } refused[] = {{"no_such_mask.png", "pearl_fire.png"}, {"pearl_water.png", "no_such_face.png"},
                   {"", "pearl_fire.png"},                 {"pearl_water.png", nullptr}};
    for (const auto& row : refused) {
        EXPECT_EQ(CGuiSpriteHelper::create_ClippingNode(pNode, nullptr, row.stencil, row.content), nullptr);
    }
    EXPECT_EQ(CGuiSpriteHelper::create_ClippingNode(nullptr, nullptr, "pearl_water.png", "pearl_fire.png"), nullptr);
    unsigned int before = pNode->getChildrenCount();
    CCClippingNode* pClip = CGuiSpriteHelper::create_ClippingNode(pNode, nullptr, "pearl_water.png", "pearl_fire.png");
    ASSERT_NE(pClip, nullptr);
    EXPECT_EQ(pClip->getParent(), pNode);
    EXPECT_EQ(pClip->getZOrder(), 0);
    EXPECT_EQ(pClip->getPosition().x, pNode->getContentSize().width / 2);
    EXPECT_EQ(pClip->getPosition().y, pNode->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(pClip->getAlphaThreshold(), 0.5f);
    EXPECT_FALSE(pClip->isInverted());
    EXPECT_EQ(pClip->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(pClip->getChildrenCount(), 1u);
    ASSERT_NE(pClip->getStencil(), nullptr);
    // A new one replaces the old.
    CCClippingNode* pNew = CGuiSpriteHelper::create_ClippingNode(pNode, pClip, "pearl_water.png", "pearl_wood.png");
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNode->getChildrenCount(), before + 1);
    // A refused replacement still takes the old one away.
    EXPECT_EQ(CGuiSpriteHelper::create_ClippingNode(pNode, pNew, "", ""), nullptr);
    EXPECT_EQ(pNode->getChildrenCount(), before);
}
