#ifndef __INSTANCE_TEST_ENV_H__
#define __INSTANCE_TEST_ENV_H__

// The world map's chapters over the headless window framework: the sample player signed in on
// real storage in a temporary folder, the world-map fixture's definition tables loaded, the
// local time zone fixed at UTC+8 and the engine's clock virtual. Helpers give scenes their
// stage data and the player passed stages, stars and taken boxes.

#include <gtest/gtest.h>

#include <string>

#include "testkit/CCTempDir.h"
#include "window_test_env.h"

#include "base/CCGeometry.h"

class CGuiInstance;
class CInsMap;
namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
}

namespace instest {

// The fixture folder of the stand-in server holding the world map.
std::string worldMapFolder();
// The text of a file of that folder.
std::string worldMapFile(const std::string& relative);

class InstanceEnv
{
public:
    InstanceEnv();
    ~InstanceEnv();
    InstanceEnv(const InstanceEnv&) = delete;
    InstanceEnv& operator=(const InstanceEnv&) = delete;

    // Loads the world map's three tables and the default pickup rows.
    static void loadWorldMap();
    // The scene's stage data from the fixture, into memory only.
    static void giveSceneData(int nScene);
    // The same, written to the scene's local file only (nothing in memory).
    static void giveSceneFile(int nScene);
    // A won battle on the scene's first stage, in the server or in the local records.
    static void passScene(int nScene, int nStars, bool bServer = true);
    static void takeBox(int nScene);
    // The player's current chapter of the type (1 normal, 2 elite).
    static void setCurrentChapter(int nType, int nTNWorldMapID);
    // Moves the clock to a local time text "YYYY-MM-DD hh:mm:ss".
    static void setNow(const char* szLocalTime);

    wndtest::WindowEnv window;
    cocos2d::testkit::TempDir dir;

private:
    bool m_bHadZone = false;
    std::string m_strZone;
};

// The chapter of the world map window that shows the world map, or null.
CInsMap* chapterOf(CGuiInstance* pWindow, int nTNWorldMapID);
// The centre of a scene's star box in GL points, where a finger presses it.
cocos2d::CCPoint boxCentreOf(CGuiInstance* pWindow, int nTNWorldMapID, int nScene);

// Widget probes on a layout of a chapter, building or box (with wndtest::itemImage and
// wndtest::itemShown).
using wndtest::itemImage;
using wndtest::itemShown;
std::string textIn(KelvoUI::CUIInterface* pLayout, const char* szName);
// The bitmap-font label of a building: "text|font", "" without one.
std::string labelOf(KelvoUI::CUIInterface* pBuild);

}  // namespace instest

#endif
