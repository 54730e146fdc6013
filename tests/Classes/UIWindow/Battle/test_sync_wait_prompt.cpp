// The prompt that a battle's record waits to be sent again, over each result window whose sync
// failed: it hides none of the window's figures, texts and buttons, and stays on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Config/DeviceConfig.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/json/KVJsonEngine.h"
#include "result_window_test.h"

USING_NS_CC;
using namespace resultwindow;

namespace {

const char* kWaitEggLevel = R"({"attackGlodenCoin":[{"ActGlodenCoinDefinition":[
 {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":1,"BeadType":0,"GoalAmount":300,"GoalAward":50,"Description":"x"}]}]})";

// The shipped text of a keyword, so the prompt is as wide as the player sees it.
std::string shippedText(const std::string& strKeyword)
{
    std::ifstream in(std::string(TARNELS_SERVER_DATA_DIR) + "../../../Resources/tables/str.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, keyword, text;
        if (std::getline(fields, id, '\t') && std::getline(fields, keyword, '\t') && std::getline(fields, text) &&
            keyword == strKeyword)
            return text;
    }
    return "";
}

bool shownUpToTheRoot(CCNode* pNode)
{
    for (; pNode; pNode = pNode->getParent()) {
        if (!pNode->isVisible()) return false;
    }
    return true;
}

CCRect worldBox(CCNode* pNode)
{
    const CCSize size = pNode->getContentSize();
    const CCPoint a = pNode->convertToWorldSpace(ccp(0, 0));
    const CCPoint b = pNode->convertToWorldSpace(ccp(size.width, size.height));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The prompt's label and frame pieces on the root layer.
std::vector<CCNode*> promptNodes()
{
    std::vector<CCNode*> out;
    CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pLayer ? pLayer->getChildren() : nullptr, pObject)
    {
        auto* pNode = dynamic_cast<CCNode*>(pObject);
        if (pNode && (pNode->getZOrder() == ns_GuiAction::kPromptZOrder ||
                      pNode->getZOrder() == ns_GuiAction::kPromptFrameZOrder))
            out.push_back(pNode);
    }
    return out;
}

// The box of those nodes on the screen.
CCRect boxOf(const std::vector<CCNode*>& nodes)
{
    float fMinX = 1e9f, fMinY = 1e9f, fMaxX = -1e9f, fMaxY = -1e9f;
    for (CCNode* pNode : nodes) {
        const CCRect part = worldBox(pNode);
        fMinX = std::min(fMinX, part.getMinX());
        fMinY = std::min(fMinY, part.getMinY());
        fMaxX = std::max(fMaxX, part.getMaxX());
        fMaxY = std::max(fMaxY, part.getMaxY());
    }
    return nodes.empty() ? CCRect() : CCRect(fMinX, fMinY, fMaxX - fMinX, fMaxY - fMinY);
}

// The window's figures: its shown texts with words, its buttons and its pictures smaller than a
// quarter of the screen (the panel and its backdrop, which hold everything, are no figure).
std::vector<KelvoUI::CUINode*> figures(CUIWindow* pWindow)
{
    std::vector<KelvoUI::CUINode*> out;
    const CCSize ui = CDeviceConfig::getUISize();
    CCDictElement* pElement = nullptr;
    CCDictionary* pWidgets = pWindow->getUIInterface()->getUINodeDict();
    CCDICT_FOREACH(pWidgets, pElement)
    {
        auto* pNode = dynamic_cast<KelvoUI::CUINode*>(pElement->getObject());
        if (!pNode || !shownUpToTheRoot(pNode)) continue;
        const CCRect box = worldBox(pNode);
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode);
        auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode);
        if ((pText && pText->getText() && *pText->getText()) || dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pNode) ||
            (pTexture && !pTexture->getImageName().empty() && box.size.width * box.size.height < ui.width * ui.height / 4))
            out.push_back(pNode);
    }
    return out;
}

class SyncWaitPrompt : public ResultWindowTest
{
protected:
    SyncWaitPrompt() : ResultWindowTest(cocos2d::testkit::Harness::kPixels)
    {
        awardDefinitions();
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kWaitEggLevel);
        EXPECT_TRUE(pEngine && CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()));
        windowkit::setStrText("Sync_Waiting", shippedText("Sync_Waiting"));
        // The server is busy: every battle record waits.
        for (const char* szMethod : {"syncUserInstancePassedAwardData", "syncUserActInstancePassedAwardData"})
            d().serverFixture(szMethod, R"({"code":0,"errMsg":"busy","info":{}})");
    }
    ~SyncWaitPrompt() override { pool()->clear_all_maps(); }
    // The next frame's pixels, rows from the top.
    std::vector<unsigned char> frame(int& nWidth, int& nHeight)
    {
        d().step(1);
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(d().harness().readFrame(rgba, nWidth, nHeight));
        return rgba;
    }
};

}  // namespace

// Each result window, its sync refused: the prompt lies on the screen, and the window's figures
// (drawn once with and once without them) differ in no pixel beneath it.
TEST_F(SyncWaitPrompt, HidesNoFigureOfTheResultWindowBeneathIt)
{
    ASSERT_FALSE(shippedText("Sync_Waiting").empty());
    std::vector<SC_InstanceSync_AwardData> awards = {award(2, 1, 1), award(12, 12, 2), award(3, 3, 5)};
    const E_UIWindowId windows[] = {E_UIWND_SettleAccounts, E_UIWND_SettleAccountsFail, E_UIWND_EggResult,
                                    E_UIWND_StageMopupResult};
    for (E_UIWindowId eId : windows) {
        SCOPED_TRACE(testing::Message() << "window " << eId);
        d().manager()->clearAllUIWnd();
        d().step(240);  // the last window's prompt has faded
        ASSERT_TRUE(promptNodes().empty()) << "no prompt left over";
        // The record of the window before waits still: each window's own is the single one.
        for (bool bActIns : {false, true}) {
            for (const std::string& name : pool()->getSetFileIDs(bActIns)) pool()->removeRecord(name.c_str());
        }
        if (eId == E_UIWND_EggResult) {
            enterActivity();
        } else if (eId != E_UIWND_StageMopupResult) {
            enterStage("90101", awards);
        }
        d().push(eId);
        CUIWindow* pWindow = d().manager()->FetchUIWnd(eId, false);
        ASSERT_NE(nullptr, pWindow);
        const int nSyncs = syncRequests();
        switch (eId) {
            case E_UIWND_SettleAccounts:
                static_cast<CGuiSettleAccount*>(pWindow)->setParamNeeded_Instance(300, 31, 3, 1, 1, kScene, 1, awards);
                break;
            case E_UIWND_SettleAccountsFail:
                static_cast<CGuiSettleAccountFailed*>(pWindow)->setParamNeeded_Instance(1, 1, kScene, 1);
                break;
            case E_UIWND_EggResult: static_cast<CGuiEggResult*>(pWindow)->setParamNeeded(11, 1, 300, 120, 50); break;
            default:
                static_cast<CGuiStageMopupResult*>(pWindow)->setParamNeeded_Instance(300, 31, 3, 1, 1, kScene, 1, awards);
                break;
        }
        ASSERT_TRUE(d().stepUntil([&]() { return syncRequests() > nSyncs; }, "the result window's sync read by the server"));
        ASSERT_TRUE(d().pump());
        ASSERT_EQ(nSyncs + 1, syncRequests()) << "the result window tried its sync once";
        d().step(2);
        ASSERT_FALSE(d().prompts().empty());
        EXPECT_EQ(shippedText("Sync_Waiting"), d().prompts().back().text);
        const std::vector<CCNode*> prompt = promptNodes();
        const CCRect box = boxOf(prompt);
        const CCSize ui = CDeviceConfig::getUISize();
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= ui.width && box.getMaxY() <= ui.height)
            << "on the screen: " << box.getMinX() << "," << box.getMinY() << " to " << box.getMaxX() << ","
            << box.getMaxY();

        // The window alone, then without its figures: what differs beneath the prompt's box is
        // a figure the prompt would hide.
        for (CCNode* pNode : prompt) pNode->setVisible(false);
        int nWidth = 0, nHeight = 0;
        const std::vector<unsigned char> with = frame(nWidth, nHeight);
        const std::vector<KelvoUI::CUINode*> shown = figures(pWindow);
        EXPECT_GT(shown.size(), 5u);
        for (KelvoUI::CUINode* pNode : shown) pNode->setVisible(false);
        const std::vector<unsigned char> without = frame(nWidth, nHeight);
        ASSERT_EQ(with.size(), without.size());
        ASSERT_EQ((std::size_t)nWidth * nHeight * 4, with.size());
        const float fScaleX = nWidth / ui.width, fScaleY = nHeight / ui.height;
        int nHidden = 0, nFirstRow = -1;
        for (int y = std::max(0, (int)((ui.height - box.getMaxY()) * fScaleY));
             y < std::min(nHeight, (int)std::ceil((ui.height - box.getMinY()) * fScaleY)); ++y) {
            for (int x = std::max(0, (int)(box.getMinX() * fScaleX)); x < std::min(nWidth, (int)std::ceil(box.getMaxX() * fScaleX));
                 ++x) {
                const std::size_t i = ((std::size_t)y * nWidth + x) * 4;
                if (std::equal(with.begin() + i, with.begin() + i + 3, without.begin() + i)) continue;
                ++nHidden;
                if (nFirstRow < 0) nFirstRow = y;
            }
        }
        EXPECT_EQ(0, nHidden) << "figure pixels beneath the prompt, the first on row " << nFirstRow << " from the top";
    }
}
