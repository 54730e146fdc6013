#ifndef TARNELS_TOUR_DRIVER_H
#define TARNELS_TOUR_DRIVER_H

// The whole client launched in-process against the stand-in server and played by touches: a
// widget is found in the scene graph by its window and name and touched at its on-screen centre
// through the engine's touch dispatch, as a finger would. Frames are stepped exactly; HTTP
// replies are waited for between frames. Screenshots of the steps go to $TARNELS_TOUR_SHOTS
// when it names a folder.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "UIWindow/UIWindowDefine.h"
#include "launch_env.h"

class CUIWindow;
namespace cocos2d {
class CCNode;
}

namespace tour {

class Tour
{
public:
    // A client on this device id: a device the server has not seen signs up as a new player.
    // With a sample user id (one of the server's users.json), the channel store's login signs
    // in as that player instead, as tools/run.sh's TARNELS_SAMPLE_USER does.
    // nClock: the client's clock at the start (seconds since the epoch), 0 for the wall clock.
    // strWritable: the client's local data folder (the same one for a client started again),
    // empty for a fresh one.
    explicit Tour(const std::string& strDevice, const std::string& strSampleUser = "", int64_t nClock = 0,
                  const std::string& strWritable = "");
    ~Tour();

    launchtest::LaunchEnv& env() { return *m_pEnv; }
    // Frames with the HTTP replies delivered between them.
    void settle(int nFrames = 30);
    // Settled frames until the window is on the stack; false (with what is shown) when it has not
    // opened within the seconds of real time.
    bool waitFor(E_UIWindowId eId, double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Settled frames until the window is on top of the stack.
    bool waitForTop(E_UIWindowId eId, double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    bool isOpen(E_UIWindowId eId) const;
    CUIWindow* window(E_UIWindowId eId) const;
    // A finger down and up on the shown widget's centre, then settled frames. Fails the test
    // (with the window stack and the buttons shown) when the widget is missing or hidden.
    bool press(E_UIWindowId eId, const char* szName, int nSettleFrames = 30);
    // The same on any node of the scene graph (a map's scene building, a list item).
    bool pressNode(cocos2d::CCNode* pNode, int nSettleFrames = 30);
    // The named widget of the window's list item (the list's items in order); null (the test
    // failed) when the list, the item or the widget is missing.
    cocos2d::CCNode* itemWidget(E_UIWindowId eId, const char* szList, int nIndex, const char* szName);
    int listItems(E_UIWindowId eId, const char* szList) const;
    std::string itemText(E_UIWindowId eId, const char* szList, int nIndex, const char* szName);
    // Closes windows from the top by the first of these buttons each shows, until the window
    // is on top; false when none of them is shown.
    bool closeTo(E_UIWindowId eId, std::initializer_list<const char*> buttons = {"Button_Close", "UIButton_Close",
                                                                                "Button_Back", "Button_Next", "Button_Confirm"});
    // One finger down on the first point, moved through the others (nFramesPerPoint frames
    // each, in steps), then up on the last: a drag across a board.
    void drag(const std::vector<std::pair<float, float>>& points, int nFramesPerPoint = 4);
    // A touch anywhere on the screen (its centre), as a guide step that waits for any tap asks.
    void tapScreen(int nSettleFrames = 30);
    // The text of a text widget of the window ("" when missing).
    std::string text(E_UIWindowId eId, const char* szName) const;
    // The floating prompts now on the screen, oldest first, joined by "|".
    std::string promptTexts() const;
    // The window stack, the guide's state and the shown buttons of the top window, for messages.
    std::string describe() const;
    // Writes the last frame as <NN>-<step>.png into $TARNELS_TOUR_SHOTS when it is set.
    void shot(const std::string& strStep);

    // ---- the stand-in server's player of this device, as it holds it now
    // Reads the server's state afresh; false when the device has no account there.
    bool readServer();
    // A member of the player's profile ("UserInfo"), -1 when missing.
    long long serverInfo(const char* szMember) const;
    // The records of a section of the user store ("UserData").
    const rapidjson::Value* serverSection(const char* szName) const;
    std::string serverUserId() const;
    // The player's whole row (profile, records and the server's own state of it); null without.
    const rapidjson::Value* serverRow() const { return m_pUser; }

private:
    std::string m_strDevice;
    std::string m_strOldDevice;
    bool m_bHadDevice = false;
    std::unique_ptr<launchtest::LaunchEnv> m_pEnv;
    std::string m_strShots;
    std::string m_strFixtures;
    rapidjson::Document m_users;
    const rapidjson::Value* m_pUser = nullptr;
};

}  // namespace tour

#endif
