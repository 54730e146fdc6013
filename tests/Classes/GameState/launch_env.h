#ifndef TARNELS_LAUNCH_ENV_H
#define TARNELS_LAUNCH_ENV_H

// The client launched in the harness exactly as the program starts it (native start-up, the
// engine application, the logo state), over the build's resources and a temporary writable
// folder, with recorded sound. Every singleton it touched is purged at the end, so a whole test
// program runs as one process. Later tests of the running game can build on it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameState/GameStateDefine.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

namespace CocosDenshion {
class CDRecordingAudioBackend;
}

namespace launchtest {

class LaunchEnv
{
public:
    // bLaunch false leaves the launch to the test (launch()); kPixels draws real pixels for
    // screenshots.
    // strWritable names the writable folder (a client started again on the same local data);
    // empty gives a fresh temporary one.
    explicit LaunchEnv(bool bLaunch = true,
                       cocos2d::testkit::Harness::Drawing eDrawing = cocos2d::testkit::Harness::kRecorded,
                       const std::string& strWritable = "");
    ~LaunchEnv();
    LaunchEnv(const LaunchEnv&) = delete;
    LaunchEnv& operator=(const LaunchEnv&) = delete;

    bool launch();
    cocos2d::testkit::Harness& harness() { return m_harness; }
    void step(int frames = 1) { m_harness.step(frames); }
    // Steps until the state is current, the HTTP worker and the file writer finished before each
    // frame; the frames it took, -1 (and a failure of the test) when the seconds of real time
    // passed first.
    int stepUntilState(E_GameStateType eType, double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Frames, each after the HTTP worker and the file writer finished, until done() holds; after
    // the seconds of real time, a failure naming `what`, and false (BackgroundWait.h).
    bool stepUntil(const std::function<bool()>& done, const std::string& what,
                   double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Steps frames while HTTP transfers finish, until the client has delivered every reply: at
    // least nFrames, and on until nothing more is sent (testwait::settle).
    void settleHttp(int nFrames = 6);
    E_GameStateType state() const;
    const cocos2d::testkit::TempDir& dir() const { return m_dir; }
    std::string root() const { return m_strWritable + "TarnelsRoot/"; }
    // Destroys the application object now (its teardown runs); the destructor then skips it.
    void destroyApp();
    AppDelegate* app() { return m_pApp.get(); }

    // The user as the login window leaves it: account in the player record, user storage.
    static bool loginUser(const std::string& strUserId, const std::string& strKey);

private:
    cocos2d::testkit::TempDir m_dir;
    std::string m_strWritable;  // ends with "/"
    std::string m_strOldWritable;
    bool m_bHadWritable = false;
    cocos2d::testkit::Harness m_harness;
    std::unique_ptr<AppDelegate> m_pApp;
};

// The names the purge registry purged since the environment started (or the last clear), of
// the outermost teardowns only.
const std::vector<std::string>& recordedPurges();
void clearRecordedPurges();

// A purge that does nothing, registered for teardown names whose features are not built yet so
// that their names are recorded like the rest.
void noPurge();

}  // namespace launchtest

#endif
