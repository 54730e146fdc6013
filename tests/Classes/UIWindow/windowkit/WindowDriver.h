#ifndef TARNELS_WINDOW_DRIVER_H
#define TARNELS_WINDOW_DRIVER_H

// The window-test kit: one WindowDriver per test drives real windows headless against the
// stand-in server. See README.md in this folder for a whole test.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackgroundWait.h"
#include "GameServerEnvironment.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCGeometry.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

namespace windowkit {

// The signed-in test player of every driver (a user of the stand-in server's user table).
extern const char* const kUserId;
extern const char* const kUserKey;

// One floating prompt on the root layer: its text, where its label stands and whether it is the
// node form (anchored on a widget) or the point form.
struct Prompt
{
    std::string text;
    cocos2d::CCPoint position;
    bool bNodeForm = false;
};

class WindowDriver
{
public:
    // A headless window manager over the build's resources with the kit's "str" and "audio"
    // tables, a temporary user folder registered for kUserId, the clock at kDefaultClock in a
    // fixed zone (UTC), the network up, the C generator seeded with 1, and no player record.
    // Harness::kPixels draws real pixels for screenshot(); the default records draw calls only.
    // The frame is the window's size in pixels (1136 x 640, 960 x 640 or 1024 x 768).
    explicit WindowDriver(cocos2d::testkit::Harness::Drawing drawing = cocos2d::testkit::Harness::kRecorded,
                          float frameWidth = 1136, float frameHeight = 640);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    wndtest::WindowEnv& env() { return m_env; }
    CUIWindowManager* manager() { return m_env.manager(); }
    cocos2d::testkit::Harness& harness() { return m_env.harness(); }

    // ---- windows
    // Opens the window with a list of ints (or no list) and answers it as the class the test
    // expects (null when it is another class or did not open).
    template <class T = CUIWindow>
    T* push(E_UIWindowId eId, std::initializer_list<int> values = {})
    {
        return dynamic_cast<T*>(pushWindow(eId, values.size() ? wndtest::params(values) : cc_params(),
                                           values.size() > 0));
    }
    CUIWindow* pushWindow(E_UIWindowId eId, const cc_params& params, bool bWithParams = true);
    // The window object the manager holds, fetched with creation: how a test gets a spy before
    // posting to it.
    template <class T = CUIWindow>
    T* fetch(E_UIWindowId eId)
    {
        return dynamic_cast<T*>(manager()->FetchUIWnd(eId, true));
    }
    CUIWindow* held(E_UIWindowId eId) { return manager()->FetchUIWnd(eId, false); }
    bool isOpen(E_UIWindowId eId) { return manager()->isUIWndOnStack(eId); }
    void step(int frames = 1) { m_env.step(frames); }

    // ---- input
    // A finger down and up on the widget's centre through the real touch dispatcher.
    void tap(CUIWindow* pWindow, const char* szName);
    // The same on a widget of a list's row (its index from 0).
    void tapRow(CUIWindow* pWindow, const char* szList, int nRow, const char* szName);
    // The sprite button's tap callbacks fired directly, as a completed tap does.
    void fire(CUIWindow* pWindow, const char* szName) { wndtest::pressButton(pWindow, szName); }
    // Down on the widget's centre, moved by (dx, dy) in nSteps frames, then up.
    void drag(CUIWindow* pWindow, const char* szName, float dx, float dy, int nSteps = 4);

    // ---- probes (each fails the test when the widget is missing)
    static std::string text(CUIWindow* pWindow, const char* szName) { return wndtest::textOf(pWindow, szName); }
    // The last texture name set on an image, or the normal image of a sprite button.
    static std::string image(CUIWindow* pWindow, const char* szName);
    static std::string selectImage(CUIWindow* pWindow, const char* szName);
    static bool shown(CUIWindow* pWindow, const char* szName) { return wndtest::isShown(pWindow, szName); }
    static bool enabled(CUIWindow* pWindow, const char* szName);
    static int listItems(CUIWindow* pWindow, const char* szName);
    static float progress(CUIWindow* pWindow, const char* szName);
    static cocos2d::CCPoint position(CUIWindow* pWindow, const char* szName);
    static float rotation(CUIWindow* pWindow, const char* szName);
    static float scale(CUIWindow* pWindow, const char* szName);
    static std::vector<std::string> notes(CUIWindow* pWindow, const char* szName);

    // ---- captures
    // The prompts now on the root layer, oldest first.
    std::vector<Prompt> prompts();
    // Their texts joined by "|".
    std::string promptTexts();
    // Sound effects played since the driver started, by "audio" keyword (the kit's table maps
    // each keyword to "<keyword>.wav").
    int effects(const std::string& strKeyword) const { return m_env.effectsPlayed(strKeyword + ".wav"); }
    // The widget's scale after each of the next nFrames frames. An action started before the
    // first of them takes its first step in that frame, so a pulse peaks at index 6 (0.1 s).
    std::vector<float> scaleTrace(CUIWindow* pWindow, const char* szName, int nFrames);
    // The open message box (window 12): its kind and text; false when none is open.
    bool messageBox(int* pKind, std::string* pText);
    // What a stand-in window received (the framework's recording spies).
    static SC_StandInRecord& spy(E_UIWindowId eId) { return ns_StandIn::record(eId); }
    // Its event codes in order.
    static std::vector<int> spyEvents(E_UIWindowId eId);
    // The ids of the windows opened (onInit) since the driver started, in order, among the
    // stand-ins only.
    static std::vector<int> spiesOpened();
    // The event codes delivered to a window (real or stand-in) since the driver started, in order.
    std::vector<int> eventsTo(E_UIWindowId eId) const;
    // The lists a window (real or stand-in) was opened with by a push since the driver started,
    // one per opening (empty when none was given).
    std::vector<cc_params>& openedWith(E_UIWindowId eId) { return m_mapOpened[eId]; }
    // Every event delivered since the driver started, as (window, event) in arrival order.
    const std::vector<std::pair<E_UIWindowId, int>>& eventsDelivered() const { return m_vecDelivered; }
    // Log lines captured since the driver started that contain the text.
    int logLines(const std::string& strText) const;

    // ---- fixtures
    // The sample player record with the members of the JSON text (without braces) changed,
    // saved in the real player file: player("\"Level\":14,\"VIPLevel\":12").
    void player(const std::string& strOverrides = "");
    // The player record as the login leaves it before the profile arrives: none.
    void noPlayer();
    // User records from a "UserData" JSON object (sections by their reply names), written into
    // the user's SQLite store as a sync reply does.
    void userRecords(const std::string& strUserData);
    // Rows of a definition table from a JSON array.
    void definitions(const char* szTable, const std::string& strRows);
    // The local file of an instance scene from its object as the server sends it (the stand-in
    // server's instanceScenes.json form), written as a reply leaves it.
    void sceneFile(const std::string& strScene);
    bool sceneFileExists(int nSceneId);
    void setClock(int64_t nSeconds) { harness().setClock(nSeconds); }
    // -1 the platform's own answer, 0 no network, 1 or 2 a connection.
    void setNetwork(int nStatus);
    void seed(unsigned int nSeed);
    // Another account of the server's user table signed in in place of kUserId: its own user
    // store in the user folder and its id and key on every request. Call it before any record
    // is read; the kit's helpers that name kUserId still name 10001.
    void signInAs(const std::string& strUserId, const std::string& strKey);
    const std::string& userFolder() const { return m_dir.path(); }

    // ---- stand-in server
    // Writes <name>.json into this test's fixture folder, which the server then reads first.
    void serverFixture(const std::string& strName, const std::string& strJson);
    // The game requests of this test's session since the driver started, in order (the
    // publisher's report left out).
    std::vector<gameserver::LogEntry> requests();
    std::vector<std::string> methods();
    // ---- pictures (pixel mode)
    // The last frame drawn, as a PNG file; false outside pixel mode or before a frame.
    bool screenshot(const std::string& strPath) { return harness().screenshot(strPath.c_str()); }
    // The last frame as strName (a file name) in the user folder, and a copy in the folder
    // $TARNELS_SCREENSHOT_DIR names when it is set, kept there for a look; false when the first
    // cannot be written.
    bool keepScreenshot(const std::string& strName);
    // The last frame as counts: its pixels, those brighter than near-black, and its distinct
    // colours in steps of 8 levels (so filtering noise does not count as variety); all zero
    // when no frame was drawn in pixel mode.
    struct FrameLook
    {
        std::size_t nPixels = 0;
        std::size_t nLit = 0;
        std::size_t nColours = 0;
    };
    FrameLook lookAtFrame();
    // The last frame is a picture: over a tenth of it lit and more than nMinColours colours.
    // The failure says which of the two it missed, with the counts.
    ::testing::AssertionResult looksDrawn(std::size_t nMinColours = 16);

    // Frames (the HTTP worker and the store's file writer finished before each) until no request the program sent is still
    // waiting for its reply, then one more for the queued window commands; false when that has
    // not come within the seconds of real time.
    bool pump(double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Frames, each after the HTTP worker and the file writer (unless the test holds its queue)
    // finished, until done() holds: how a test waits for what background work makes true (a
    // reply handled, a request read by the server), never a count of frames. After the seconds
    // of real time, a failure naming `what`, and false.
    bool stepUntil(const std::function<bool()>& done, const std::string& what,
                   double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // A request body sent to the game server as the windows send it (no waiting window), pumped
    // to its end: the reply text as the engine hands it over, "<null>" for a failed exchange,
    // empty when no reply came.
    std::string send(const std::string& strBody);

private:
    cocos2d::testkit::TempDir m_dir;
    cocos2d::testkit::TempDir m_fixtures;
    wndtest::WindowEnv m_env;
    std::size_t m_nFirstLogLine = 0;
    std::size_t m_nFirstRequest = 0;
    std::vector<std::pair<E_UIWindowId, int>> m_vecDelivered;
    std::map<E_UIWindowId, std::vector<cc_params>> m_mapOpened;
};

// The scales of a trace at each 0.1 s step (indexes 6, 12, 18, 24), rounded to 0.01: a label
// pulse reads {1.6, 1.0, 0.8, 1.0}; a still label {1, 1, 1, 1}.
std::vector<float> pulseSteps(const std::vector<float>& trace);

// The kit's stand-in text tables, loaded from their UTF-8 sources into the table manager.
void useStandInTables();
// One "str" text replaced (for texts that do not fit their use).
void setStrText(const std::string& strKeyword, const std::string& strText);

}  // namespace windowkit

#endif
