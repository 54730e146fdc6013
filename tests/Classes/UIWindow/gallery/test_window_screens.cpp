// The main screens drawn headless on the testkit's pixel renderer match their checked-in
// pictures within a small tolerance: a layout, art or drawing change that moves or hides what a player sees
// shows here. After an intended change, TARNELS_UPDATE_GOLDEN=1 writes the pictures anew (look
// at them before committing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDefine.h"
#include "gallery_shot.h"
#include "label_nodes/CCTextRenderer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Text.h"

namespace {

struct Screen
{
    int nId;
    const char* szName;
};

// Hub, world map, stage window, team window, fight screen and battle-won window.
const Screen kScreens[] = {{17, "hub"}, {24, "world_map"}, {26, "stage"}, {27, "team"}, {38, "fight"},
                           {40, "battle_won"}};

class WindowScreens : public testing::TestWithParam<Screen>
{
};

}  // namespace

TEST_P(WindowScreens, MatchTheirPictures)
{
    gallery::Picture shot;
    ASSERT_EQ(gallery::Shot::Drawn, gallery::shootWindow(GetParam().nId, shot)) << GetParam().szName;
    const std::string path = std::string(TARNELS_SCREEN_PICTURES) + GetParam().szName + ".png";
    if (std::getenv("TARNELS_UPDATE_GOLDEN")) {
        ASSERT_TRUE(gallery::writePng(path, shot)) << path;
        return;
    }
    gallery::Picture golden;
    ASSERT_TRUE(gallery::readPng(path, golden)) << path;
    ASSERT_EQ(golden.width, shot.width);
    ASSERT_EQ(golden.height, shot.height);
    // A channel may differ by a few levels anywhere (blending and text rounding), and a handful
    // of pixels by more (glyph edges); anything that moves a widget changes far more.
    const int kLevels = 12;
    size_t nFar = 0;
    for (size_t i = 0; i < shot.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(shot.rgba[i + c] - golden.rgba[i + c]) > kLevels) {
                ++nFar;
                break;
            }
        }
    }
    const size_t nPixels = shot.rgba.size() / 4;
    EXPECT_LE(nFar, nPixels / 500) << GetParam().szName << ": " << nFar << " of " << nPixels
                                   << " pixels differ from " << path;
}

INSTANTIATE_TEST_SUITE_P(MainScreens, WindowScreens, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.szName); });

namespace {

// One stage of a gallery window as drawn, with its labels and the widgets over its rimmed panels.
struct WindowShot
{
    int nId = 0;
    int nStage = 0;
    gallery::Shot result = gallery::Shot::NotOpened;
    int width = 0, height = 0;
    std::vector<gallery::LabelInk> labels;
    std::vector<gallery::RimmedWidget> rims;
};

// Every stage of every window, drawn once for the checks below (drawing them all takes a while).
const std::vector<WindowShot>& everyWindowShot()
{
    static const std::vector<WindowShot> shots = [] {
        std::vector<WindowShot> made;
        for (int nId = 0; nId < kUIWindowIdCount; ++nId) {
            for (int nStage = 0; nStage < gallery::stageCount(nId); ++nStage) {
                WindowShot shot;
                shot.nId = nId;
                shot.nStage = nStage;
                gallery::Picture picture;
                shot.result =
                    gallery::shootWindowStage(nId, nStage, picture, &shot.labels, nullptr, nullptr, &shot.rims);
                shot.width = picture.width;
                shot.height = picture.height;
                made.push_back(std::move(shot));
            }
        }
        return made;
    }();
    return shots;
}

std::string whereIs(const WindowShot& shot)
{
    return "window " + std::to_string(shot.nId) + " (" + ns_UIWindowDB::sUIWndDB[shot.nId].szKey + ", stage " +
           std::to_string(shot.nStage + 1) + ")";
}

}  // namespace

// Every window of the gallery, as drawn with the sample player: each text label lies inside the
// screen, and its colour stands out from what is drawn behind its glyphs by a luminance ratio of
// at least 3:1 (or from its own rim, which then carries it).
TEST(GalleryLabels, InsideTheScreenAndReadableAgainstTheirBackground)
{
    const double kMinRatio = 3.0;
    const int kMinInk = 12;  // fewer changed pixels than a stroke of one glyph says nothing
    int nWindows = 0, nLabels = 0;
    for (const WindowShot& shot : everyWindowShot()) {
        if (shot.result == gallery::Shot::StandIn) continue;
        ASSERT_EQ(gallery::Shot::Drawn, shot.result) << whereIs(shot);
        if (shot.nStage == 0) ++nWindows;
        for (const gallery::LabelInk& label : shot.labels) {
            if (label.inkPixels < kMinInk) continue;
            ++nLabels;
            const std::string where = whereIs(shot) + " " + label.widget + " \"" + label.text + "\" at " +
                                      std::to_string(label.left) + "," + std::to_string(label.top);
            EXPECT_TRUE(label.scrolled || (label.left >= -1 && label.top >= -1 && label.right <= shot.width + 1 &&
                                            label.bottom <= shot.height + 1))
                << where << " leaves the screen (to " << label.right << "," << label.bottom << ")";
            const double ratio = gallery::contrastRatio(label.textLuminance, label.backLuminance);
            const bool bRimCarries =
                label.rimmed && gallery::contrastRatio(label.textLuminance, label.rimLuminance) >= kMinRatio;
            EXPECT_TRUE(ratio >= kMinRatio || bRimCarries) << where << ": contrast " << ratio << ":1";
        }
    }
    EXPECT_GT(nWindows, 100);
    EXPECT_GT(nLabels, 300);
}

// Every window of the gallery: each text label is whole where its list shows it (a list clips its
// rows, so a label running past the list's box across the way it scrolls is cut), and the image it
// is laid on (a banner, a badge, its button) is plain under its glyphs, not a picture that the text
// would be printed over.
TEST(GalleryLabels, WholeInTheirListsAndOnAPlainGround)
{
    const int kMinInk = 12;
    const double kMaxDetail = 0.1;  // a tenth of the glyphs' box on the art's detail
    int nInLists = 0, nOnImages = 0;
    for (const WindowShot& shot : everyWindowShot()) {
        if (shot.result != gallery::Shot::Drawn) continue;
        for (const gallery::LabelInk& label : shot.labels) {
            const std::string where = whereIs(shot) + " " + label.widget + " \"" + label.text + "\" at " +
                                      std::to_string(label.left) + "," + std::to_string(label.top) + " - " +
                                      std::to_string(label.right) + "," + std::to_string(label.bottom);
            // A label the list cuts wholly away draws nothing: it is judged by its box.
            if (!label.list.empty()) ++nInLists;
            EXPECT_FALSE(label.cutByList) << where << " runs past its list " << label.list;
            if (label.inkPixels < kMinInk) continue;
            if (!label.ground.empty()) ++nOnImages;
            EXPECT_LE(label.groundDetail, kMaxDetail) << where << " is printed over the picture of " << label.ground;
        }
    }
    EXPECT_GT(nInLists, 100);
    EXPECT_GT(nOnImages, 100);
}

// The two rules above on what they judge: a title over the pearl banner's pictures and over the
// plain title plate, and a row's count past a list half as wide as its row.
TEST(GalleryLabels, APictureUnderATextAndALabelPastItsList)
{
    struct Art
    {
        const char* szImage;
        bool bDetailed;
    } arts[] = {{"title_banner.png", true}, {"title_plate.png", false}, {"panel_window.png", false}};
    const gallery::Box banner = {0, 0, 320, 64}, title = {48, 16, 272, 48};
    for (const Art& a : arts) {
        gallery::Picture art;
        ASSERT_TRUE(gallery::readPng(std::string(TARNELS_RESOURCE_DIR) + "images/" + a.szImage, art)) << a.szImage;
        EXPECT_EQ(a.bDetailed, gallery::detailUnder(art, banner, title) > 0.1) << a.szImage;
    }
    const gallery::Box view = {0, 0, 260, 140};
    struct Case
    {
        gallery::Box box;
        bool bScrollsDown, bCut;
    } cases[] = {
        {{280, 20, 300, 40}, true, true},    // the count of a 500-point row in a 260-point list
        {{200, 20, 259, 40}, true, false},   // inside
        {{250, 20, 261, 40}, true, false},   // a glyph's soft edge over it
        {{280, 150, 300, 170}, true, false}, // a row scrolled away below
        {{20, 120, 60, 160}, false, true},   // past the bottom of a list scrolling sideways
        {{250, 20, 300, 40}, false, false},  // a row of it further along
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bCut, gallery::runsPastList(view, c.box, c.bScrollsDown))
            << c.box.left << "," << c.box.top << " - " << c.box.right << "," << c.box.bottom;
    }
}

// Every window of the gallery: no button lies over a text: hiding the buttons uncovers none of a
// text's glyphs (a text on its own button is that button's label, drawn over it).
TEST(GalleryLabels, NoButtonLiesOverAText)
{
    const int kMinInk = 12;  // a button's soft edge may touch a stroke or two
    int nJudged = 0;
    for (const WindowShot& shot : everyWindowShot()) {
        if (shot.result != gallery::Shot::Drawn) continue;
        for (const gallery::LabelInk& label : shot.labels) {
            ++nJudged;
            EXPECT_LT(label.coveredInk, kMinInk)
                << whereIs(shot) << " " << label.widget << " \"" << label.text << "\" at " << label.left << ","
                << label.top << ": " << label.coveredInk << " pixels of its glyphs lie under " << label.coveredBy;
        }
    }
    EXPECT_GT(nJudged, 300);
}

// The rule above on a planted fault: the lottery result's 确定 laid back where it once was, over
// the dial's free-draw rows, hides "下次免费：" and its count-down.
TEST(GalleryLabels, AButtonLaidOverAText)
{
    auto drawResult = [](bool bPlanted, std::vector<gallery::LabelInk>& labels) {
        gallery::Picture picture;
        const auto lower = [](CUIWindow* pWindow) {
            KelvoUI::CUINode* pSure = pWindow->getUINodeByName("UISpriteButton_Sure");
            if (pSure) pSure->setPositionY(pSure->getPositionY() - 50);
        };
        return gallery::shootWindowStage(E_UIWND_Lottery, 1, picture, &labels, nullptr, nullptr, nullptr,
                                         bPlanted ? std::function<void(CUIWindow*)>(lower) : nullptr);
    };
    for (bool bPlanted : {false, true}) {
        SCOPED_TRACE(bPlanted ? "planted" : "as laid out");
        std::vector<gallery::LabelInk> labels;
        ASSERT_EQ(gallery::Shot::Drawn, drawResult(bPlanted, labels));
        std::vector<std::string> covered;
        for (const gallery::LabelInk& label : labels) {
            if (label.coveredInk >= 12) covered.push_back(label.widget + " under " + label.coveredBy);
        }
        const std::vector<std::string> expected =
            bPlanted ? std::vector<std::string>{"UIText_FreeOut_Time_Diamond_Label under UISpriteButton_Sure",
                                                "UIText_FreeOut_Time_Diamond_Prompt under UISpriteButton_Sure"}
                     : std::vector<std::string>{};
        std::sort(covered.begin(), covered.end());
        EXPECT_EQ(expected, covered);
    }
}

// Every window of the gallery: an amount ("×1000") counts the icon it is laid on or under, so its
// glyphs stand on that icon's picture across: centred on it or inside it, not docked to one side
// of a box wider than the picture, or beside it, where it reads as another icon's count.
TEST(GalleryLabels, AmountsStandOnTheIconTheyCount)
{
    const int kMinInk = 12;
    int nAmounts = 0;
    for (const WindowShot& shot : everyWindowShot()) {
        if (shot.result != gallery::Shot::Drawn) continue;
        for (const gallery::LabelInk& label : shot.labels) {
            if (label.icon.empty() || label.inkPixels < kMinInk) continue;
            ++nAmounts;
            const gallery::Box icon = {double(label.iconLeft), double(label.iconTop), double(label.iconRight),
                                       double(label.iconBottom)};
            const gallery::Box glyphs = {double(label.inkLeft), double(label.inkTop), double(label.inkRight),
                                         double(label.inkBottom)};
            EXPECT_FALSE(gallery::offItsIcon(icon, glyphs))
                << whereIs(shot) << " " << label.widget << " \"" << label.text << "\" at " << label.inkLeft << " - "
                << label.inkRight << " stands off " << label.icon << " drawn at " << label.iconLeft << " - "
                << label.iconRight << " (picture pixels across)";
        }
    }
    EXPECT_GT(nAmounts, 10);
}

// The amount rule on what it judges: which texts are amounts, and the star box tip's count docked
// to the left of its coin's box, centred under it, beside it, and inside the coin.
TEST(GalleryLabels, AnAmountOffItsIcon)
{
    for (const char* szAmount : {"\xC3\x97" "1000", "X2", "x 12"}) EXPECT_TRUE(gallery::isAmount(szAmount)) << szAmount;
    for (const char* szOther : {"1000", "Lv.12", "\xC3\x97", "X", "3/6", "x2y"}) EXPECT_FALSE(gallery::isAmount(szOther)) << szOther;
    const gallery::Box coin = {434, 290, 518, 374};
    struct Case
    {
        gallery::Box glyphs;
        bool bOff;
    } cases[] = {
        {{429, 392, 478, 406}, true},   // docked left in the icon's box, which is wider than the coin
        {{452, 392, 501, 406}, false},  // centred under the coin
        {{462, 392, 511, 406}, false},  // a little right of the middle
        {{530, 320, 570, 334}, true},   // beside it
        {{380, 392, 572, 406}, false},  // wider than the coin, centred
        {{438, 360, 452, 372}, false},  // inside it, at its left (a badge's own words)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bOff, gallery::offItsIcon(coin, c.glyphs)) << c.glyphs.left << " - " << c.glyphs.right;
    }
}

// Every window of the gallery: each visible button and text over a panel drawn with a gold rim
// keeps inside the panel inset by the rim's width (as stretched with the panel).
TEST(GalleryLabels, ButtonsAndTextsKeepOffTheirPanelsRims)
{
    int nChecked = 0;
    for (const WindowShot& shot : everyWindowShot()) {
        if (shot.result != gallery::Shot::Drawn) continue;
        for (const gallery::RimmedWidget& w : shot.rims) {
            ++nChecked;
            EXPECT_TRUE(w.inside) << whereIs(shot) << " " << w.widget << (w.text.empty() ? "" : " \"" + w.text + "\"")
                                  << " at [" << w.left << "," << w.top << " - " << w.right << "," << w.bottom
                                  << "] crosses the rim of " << w.panel << " [" << w.panelLeft << "," << w.panelTop
                                  << " - " << w.panelRight << "," << w.panelBottom << "], rim " << w.rimX << " x "
                                  << w.rimY << " (picture pixels, top row 0)";
        }
    }
    EXPECT_GT(nChecked, 300);
}

// The inner edge of a panel_window drawn at twice its size across and three times down (rim 10 x 15),
// and the rim widths against the drawn art.
TEST(GalleryLabels, ThePanelsInnerEdge)
{
    const gallery::PanelRim& rim = gallery::panelRims().front();
    ASSERT_STREQ("panel_window.png", rim.szImage);
    struct Case
    {
        double left, top, right, bottom;
        bool inside;
    } cases[] = {
        {10, 15, 470, 525, true},     // the whole inner area
        {9.5, 100, 200, 200, false},  // half a pixel over the left rim
        {100, 100, 470.5, 200, false},  // over the right rim
        {100, 14, 200, 200, false},   // the top rim is 15 down
        {100, 100, 200, 526, false},  // over the bottom rim
        {-5, -5, 500, 600, false},    // over the whole panel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, gallery::insideRim(rim, 0, 0, 480, 540, c.left, c.top, c.right, c.bottom))
            << c.left << "," << c.top << " - " << c.right << "," << c.bottom;
    }
    // Each rim's last pixel is rim colour and the next one panel colour, half way down the left side.
    for (const gallery::PanelRim& r : gallery::panelRims()) {
        gallery::Picture art;
        ASSERT_TRUE(gallery::readPng(std::string(TARNELS_RESOURCE_DIR) + "images/" + r.szImage, art)) << r.szImage;
        ASSERT_EQ(r.width, art.width) << r.szImage;
        ASSERT_EQ(r.height, art.height) << r.szImage;
        auto pixel = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * art.width + x) * 4;
            return std::vector<int>{art.rgba[i], art.rgba[i + 1], art.rgba[i + 2], art.rgba[i + 3]};
        };
        const int y = r.height / 2;
        EXPECT_EQ(pixel(0, y), pixel(r.rim - 1, y)) << r.szImage << ": the rim is one colour across";
        EXPECT_NE(pixel(r.rim - 1, y), pixel(r.rim, y)) << r.szImage << ": the panel starts after the rim";
    }
}

namespace {

// A name of the longest length the rename allows (its bytes of UTF-8) in the font's widest
// one-byte glyph, checked to be wider than the same bytes of CJK characters (three bytes each).
std::string widestLongestName()
{
    const int kPixels = 24;
    auto widthOf = [&](const std::string& text) {
        int nWidth = 0, nHeight = 0;
        return cocos2d::CCTextRenderer::measure(text.c_str(), 0, 0, "SimHei", kPixels, nWidth, nHeight) ? nWidth : 0;
    };
    const int nBytes = static_cast<int>(CGuiPlayerAllData::c_nMaxNameBytes);
    char cWidest = 'W';
    for (char c = '!'; c <= '~'; ++c) {
        if (widthOf(std::string(nBytes, c)) > widthOf(std::string(nBytes, cWidest))) cWidest = c;
    }
    std::string strCjk;
    for (int i = 0; i < nBytes / 3; ++i) strCjk += "\xE9\xBE\x98";  // 龘
    EXPECT_GT(widthOf(std::string(nBytes, cWidest)), widthOf(strCjk + std::string(nBytes % 3, cWidest)));
    return std::string(nBytes, cWidest);
}

}  // namespace

// A player's name of the longest length the rename allows, in its widest glyphs, in every window
// that shows a player's name (the player's own, a friend's, a request's, a found player's, a chat
// sender's, a mail sender's; the rename window as typed): it shows, smaller or wrapped, inside the
// screen, its list and its panel's rim, and no button lies over it.
TEST(GalleryLabels, TheLongestNameFitsEveryWindowThatShowsAName)
{
    const std::string strName = widestLongestName();
    gallery::setPlayerNames(strName);
    struct Restore
    {
        ~Restore() { gallery::setPlayerNames(""); }
    } restore;
    const int kMinInk = 12;
    const int windows[] = {E_UIWND_MainScene_V2, E_UIWND_MainScene,   E_UIWND_SettleAccounts, E_UIWND_ReliefTroopsFriendList,
                           E_UIWND_Friends,      E_UIWND_FriendHandle, E_UIWND_FriendsAdd,     E_UIWND_FriendRequest,
                           E_UIWND_Mail,         E_UIWND_PlayerInfo,   E_UIWND_SystemPlayerName, E_UIWND_Chat,
                           E_UIWND_chat_Privately_Friend, E_UIWND_chat_Privately_Unfriend};
    // The rename window shows the name as the player typed it.
    const auto typed = [&strName](CUIWindow* pWindow) {
        if (auto* pInput = pWindow->getUINodeAs<KelvoUI::CUINode_Text>("Text_PlayerName")) pInput->setText(strName.c_str());
    };
    for (int nId : windows) {
        SCOPED_TRACE(std::string("window ") + std::to_string(nId) + " (" + ns_UIWindowDB::sUIWndDB[nId].szKey + ")");
        gallery::Picture picture;
        std::vector<gallery::LabelInk> labels;
        std::vector<gallery::RimmedWidget> rims;
        ASSERT_EQ(gallery::Shot::Drawn,
                  gallery::shootWindowStage(nId, 0, picture, &labels, nullptr, nullptr, &rims,
                                            nId == E_UIWND_SystemPlayerName ? std::function<void(CUIWindow*)>(typed)
                                                                            : nullptr));
        // TARNELS_SCREENSHOT_DIR names a folder to look at the pictures in.
        if (const char* szDir = std::getenv("TARNELS_SCREENSHOT_DIR")) {
            const std::string path = std::string(szDir) + "/longest_name_" + std::to_string(nId) + ".png";
            EXPECT_TRUE(gallery::writePng(path, picture)) << path;
        }
        int nNames = 0;
        for (const gallery::LabelInk& label : labels) {
            if (label.text.find(strName) == std::string::npos) continue;
            const std::string where = label.widget + " at " + std::to_string(label.inkLeft) + "," +
                                      std::to_string(label.inkTop) + " - " + std::to_string(label.inkRight) + "," +
                                      std::to_string(label.inkBottom);
            EXPECT_FALSE(label.cutByList) << where << " runs past its list " << label.list;
            // A row the list has scrolled out of view draws nothing; it is judged by its box alone.
            if (label.inkPixels < kMinInk) continue;
            ++nNames;
            EXPECT_TRUE(label.scrolled || (label.inkLeft >= 0 && label.inkTop >= 0 && label.inkRight < picture.width &&
                                           label.inkBottom < picture.height))
                << where << " leaves the screen";
            EXPECT_LT(label.coveredInk, kMinInk) << where << ": " << label.coveredInk << " pixels lie under "
                                                 << label.coveredBy;
            // Nor does it run into another text.
            for (const gallery::LabelInk& other : labels) {
                if (&other == &label || other.inkPixels < kMinInk) continue;
                const bool bApart = other.inkRight < label.inkLeft || label.inkRight < other.inkLeft ||
                                    other.inkBottom < label.inkTop || label.inkBottom < other.inkTop;
                EXPECT_TRUE(bApart) << where << " runs into " << other.widget << " \"" << other.text << "\"";
            }
        }
        EXPECT_GT(nNames, 0) << "no name drawn";
        for (const gallery::RimmedWidget& w : rims) {
            if (w.text.find(strName) == std::string::npos) continue;
            EXPECT_TRUE(w.inside) << w.widget << " crosses the rim of " << w.panel;
        }
    }
}

// The ratio itself, on the colour pairs the windows use.
TEST(GalleryLabels, ContrastRatioOfKnownColours)
{
    struct Case
    {
        int fg[3], bg[3];
        double ratio;
    } cases[] = {
        {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{0, 0, 0}, {0, 0, 0}, 1.0},
        {{255, 255, 255}, {119, 119, 119}, 4.48},  // the usual grey limit of small text
        {{90, 50, 20}, {28, 36, 66}, 1.38},         // brown text on the navy panel: unreadable
    };
    for (const Case& c : cases) {
        const double ratio = gallery::contrastRatio(gallery::luminance(c.fg[0], c.fg[1], c.fg[2]),
                                                    gallery::luminance(c.bg[0], c.bg[1], c.bg[2]));
        EXPECT_NEAR(c.ratio, ratio, 0.05) << c.fg[0] << "," << c.fg[1] << "," << c.fg[2];
    }
}
