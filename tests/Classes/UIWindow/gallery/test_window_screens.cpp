// The main screens drawn headless on the testkit's pixel renderer match their checked-in
// pictures within a small tolerance: a layout, art or drawing change that moves or hides what a player sees
// shows here. After an intended change, TARNELS_UPDATE_GOLDEN=1 writes the pictures anew (look
// at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/UIWindowDefine.h"
#include "gallery_shot.h"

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

// Every window of the gallery, as drawn with the sample player: each text label lies inside the
// screen, and its colour stands out from what is drawn behind its glyphs by a luminance ratio of
// at least 3:1 (or from its own rim, which then carries it).
TEST(GalleryLabels, InsideTheScreenAndReadableAgainstTheirBackground)
{
    const double kMinRatio = 3.0;
    const int kMinInk = 12;  // fewer changed pixels than a stroke of one glyph says nothing
    int nWindows = 0, nLabels = 0;
    for (int nId = 0; nId < kUIWindowIdCount; ++nId) {
        for (int nStage = 0; nStage < gallery::stageCount(nId); ++nStage) {
            gallery::Picture shot;
            std::vector<gallery::LabelInk> labels;
            const gallery::Shot result = gallery::shootWindowStage(nId, nStage, shot, &labels);
            if (result == gallery::Shot::StandIn) continue;
            ASSERT_EQ(gallery::Shot::Drawn, result) << "window " << nId << " stage " << nStage + 1;
            if (nStage == 0) ++nWindows;
            for (const gallery::LabelInk& label : labels) {
                if (label.inkPixels < kMinInk) continue;
                ++nLabels;
                const std::string where = "window " + std::to_string(nId) + " (" + ns_UIWindowDB::sUIWndDB[nId].szKey +
                                          ", stage " + std::to_string(nStage + 1) + ") " + label.widget + " \"" +
                                          label.text + "\" at " + std::to_string(label.left) + "," +
                                          std::to_string(label.top);
                EXPECT_TRUE(label.scrolled || (label.left >= -1 && label.top >= -1 && label.right <= shot.width + 1 &&
                                                label.bottom <= shot.height + 1))
                    << where << " leaves the screen (to " << label.right << "," << label.bottom << ")";
                const double ratio = gallery::contrastRatio(label.textLuminance, label.backLuminance);
                const bool bRimCarries =
                    label.rimmed && gallery::contrastRatio(label.textLuminance, label.rimLuminance) >= kMinRatio;
                EXPECT_TRUE(ratio >= kMinRatio || bRimCarries) << where << ": contrast " << ratio << ":1";
            }
        }
    }
    EXPECT_GT(nWindows, 100);
    EXPECT_GT(nLabels, 300);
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
