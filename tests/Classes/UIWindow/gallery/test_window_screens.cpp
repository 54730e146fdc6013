// The main screens drawn headless on the testkit's pixel renderer match their checked-in
// pictures within a small tolerance: a layout, art or drawing change that moves or hides what a player sees
// shows here. After an intended change, TARNELS_UPDATE_GOLDEN=1 writes the pictures anew (look
// at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
