// Every built layout at its own design size (960 x 640, 1136 x 640 for the 16:9 files, an item
// layout's own size): each visible widget stands inside the screen and no two visible buttons
// of one page overlap, so nothing a player needs is cut off or covered.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "platform/KVResManager.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using KelvoUI::CUIInterface;
using KelvoUI::CUINode;

namespace {

std::vector<std::string> builtLayouts()
{
    std::vector<std::string> out;
    const std::string folder = std::string(TARNELS_RESOURCE_DIR) + "ui";
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".uii") == 0) out.push_back(name);
        }
        closedir(dir);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Maps a window drags under the screen: what they hold may stand outside it by design.
bool insideDraggedMap(const std::string& file, CCNode* pNode, CCNode* pPage)
{
    if (file != "MainScene.uii" && file != "MainScene_16_9.uii") return false;  // the old town hub
    for (CCNode* p = pNode; p && p != pPage; p = p->getParent()) {
        CUINode* pWidget = dynamic_cast<CUINode*>(p);
        if (pWidget && pWidget->getName() == "Custom_MainScene") return true;
    }
    return false;
}

bool shownOnPage(CCNode* pNode, CCNode* pPage)
{
    for (CCNode* p = pNode; p && p != pPage; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

// The widget's box in page coordinates (the page stands at the origin, unscaled, as the window
// manager places it on a screen of the design's size).
CCRect pageBox(CUINode* pNode)
{
    const CCSize size = pNode->getContentSize();
    const CCPoint a = pNode->convertToWorldSpace(CCPointZero);
    const CCPoint b = pNode->convertToWorldSpace(ccp(size.width, size.height));
    return CCRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

std::string describe(const CCRect& r)
{
    std::ostringstream out;
    out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
    return out.str();
}

class LayoutFit : public testing::Test
{
protected:
    void SetUp() override { shelltest::useResources(app, TARNELS_RESOURCE_DIR, false); }
    void TearDown() override { CKVResManager::purgeShared(); }

    testkit::Harness h;
    shelltest::Shell app;
};

}  // namespace

TEST_F(LayoutFit, VisibleWidgetsStayOnScreenAndButtonsDoNotOverlap)
{
    const std::vector<std::string> layouts = builtLayouts();
    ASSERT_GT(layouts.size(), 40u);
    // Half a point of rounding in the layouts' single-precision numbers.
    const float kSlack = 0.5f;
    for (const std::string& file : layouts) {
        CUIInterface* pPage = CUIInterface::createUIInterface(file.c_str(), false);
        ASSERT_TRUE(pPage) << file;
        pPage->setPosition(CCPointZero);
        const CCSize screen = pPage->getUISize();
        std::vector<std::pair<std::string, CCRect>> buttons;
        CCDictionary* pWidgets = pPage->getUINodeDict();
        CCDictElement* pElement = nullptr;
        CCDICT_FOREACH(pWidgets, pElement)
        {
            CUINode* pNode = dynamic_cast<CUINode*>(pElement->getObject());
            if (!pNode || !shownOnPage(pNode, pPage)) continue;
            const CCRect box = pageBox(pNode);
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            if (insideDraggedMap(file, pNode, pPage)) continue;
            EXPECT_TRUE(box.getMinX() >= -kSlack && box.getMinY() >= -kSlack &&
                        box.getMaxX() <= screen.width + kSlack && box.getMaxY() <= screen.height + kSlack)
                << file << ": " << pNode->getName() << " at " << describe(box) << " leaves the " << screen.width
                << " x " << screen.height << " screen";
            if (pNode->getUINodeType() == KelvoUI::E_UINodeType_SpriteButton) buttons.push_back({pNode->getName(), box});
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const CCRect& a = buttons[i].second;
                const CCRect& b = buttons[j].second;
                const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
                const float hgt = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
                EXPECT_FALSE(w > kSlack && hgt > kSlack)
                    << file << ": buttons " << buttons[i].first << " " << describe(a) << " and " << buttons[j].first
                    << " " << describe(b) << " overlap";
            }
        }
        pPage->release();
    }
}

// Marks drawn over a card or an icon: a piece badge stays inside its award card (over the top
// edge it reads as part of the row above), and an amount or a recommended star stays clear of
// the icon it belongs to (over it, white digits vanish on a gold coin). Both design sizes.
TEST_F(LayoutFit, BadgesStayInsideTheirCardAndAmountsClearOfTheirIcon)
{
    enum Relation { Inside, Clear };
    struct Case
    {
        const char* szFile;
        const char* szMark;  // "%d" is the slot number, 1 to nSlots
        const char* szOther;
        int nSlots;
        Relation relation;
    } cases[] = {
        {"SettleAccounts.uii", "Textrue_Award%d_Piece", "Custom_Award%d", 7, Inside},
        {"SettleAccounts_16_9.uii", "Textrue_Award%d_Piece", "Custom_Award%d", 7, Inside},
        {"StageMopupResult.uii", "Textrue_Award%d_Piece", "Custom_Award%d", 5, Inside},
        {"StageMopupResult_16_9.uii", "Textrue_Award%d_Piece", "Custom_Award%d", 5, Inside},
        {"ServerGiftListItem.uii", "Text_Number%d", "Texture_Icon%d", 4, Clear},
        {"ServerGiftListItem.uii", "Text_Number%d", "Text_Item_Name%d", 4, Clear},
        {"BuyDiamondItem.uii", "Textrue_Recommend", "Textrue_Icon", 1, Clear},
        {"BuyDiamondItem.uii", "Textrue_Recommend", "Text_CurrencyNum", 1, Clear},
    };
    const float kSlack = 0.5f;
    for (const Case& c : cases) {
        CUIInterface* pPage = CUIInterface::createUIInterface(c.szFile, false);
        ASSERT_TRUE(pPage) << c.szFile;
        pPage->setPosition(CCPointZero);
        for (int n = 1; n <= c.nSlots; ++n) {
            char szMark[64], szOther[64];
            snprintf(szMark, sizeof szMark, c.szMark, n);
            snprintf(szOther, sizeof szOther, c.szOther, n);
            CUINode* pMark = pPage->getUINodeByName(szMark);
            CUINode* pOther = pPage->getUINodeByName(szOther);
            ASSERT_TRUE(pMark && pOther) << c.szFile << ": " << szMark << " or " << szOther << " missing";
            const CCRect a = pageBox(pMark);
            const CCRect b = pageBox(pOther);
            if (c.relation == Inside) {
                EXPECT_TRUE(a.getMinX() >= b.getMinX() - kSlack && a.getMinY() >= b.getMinY() - kSlack &&
                            a.getMaxX() <= b.getMaxX() + kSlack && a.getMaxY() <= b.getMaxY() + kSlack)
                    << c.szFile << ": " << szMark << " " << describe(a) << " leaves " << szOther << " " << describe(b);
            } else {
                const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
                const float hgt = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
                EXPECT_FALSE(w > kSlack && hgt > kSlack)
                    << c.szFile << ": " << szMark << " " << describe(a) << " covers " << szOther << " " << describe(b);
            }
        }
        pPage->release();
    }
}
