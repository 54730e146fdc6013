#ifndef __APP_CONTROLLER_H__
#define __APP_CONTROLLER_H__

#include <functional>
#include <string>

class AppDelegate;

// The native shell on the desktop: what the phone's application delegate does at launch, and its
// life-cycle events as the window reports them (focus, minimise and restore, quit).
class AppController
{
public:
    // The native start-up after the window exists: screen kept awake, the channel store set up
    // and initialised, the game-start report, the analytics start, the engine application's
    // launch (launchEngine), then the notification hooks. Answers the launch's result.
    static bool didFinishLaunching(AppDelegate* pApp, const std::function<bool()>& launchEngine);
    // The channel store's and the publisher's configuration (also for tests that use the glue).
    static void configureChannelStore();
    // Quit: the channel store's exit with no callback.
    static void willTerminate();
    // A URL handed to the program; always answers true.
    static bool openURL(const std::string& strUrl);

    static void onLifeCycle(int nEvent);

private:
    AppController() = delete;
};

#endif
