// Desktop start-up: parses the run options, opens the window (or runs headless) and runs the
// application.

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppController.h"
#include "AppDelegate.h"
#include "Config/TarnelsConfig.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "cocos2d.h"
#include "label_nodes/CCFontRegistry.h"
#include "sdk/DesktopChannelStore.h"

USING_NS_CC;

namespace {

// The window sizes the client is laid out for: 16:9 by default, and the two 4:3-ish ones.
const struct
{
    const char* name;
    int width, height;
} kWindowSizes[] = {{"1136x640", 1136, 640}, {"960x640", 960, 640}, {"1024x768", 1024, 768}};

unsigned int s_framesRun = 0;
unsigned int s_screenshotFrame = 0;
std::string s_screenshotPath;

void onFrame(unsigned int frame)
{
    s_framesRun = frame;
    if (!s_screenshotPath.empty() && frame == s_screenshotFrame) {
        if (CCSDLPlatform::shared()->saveScreenshot(s_screenshotPath.c_str()))
            printf("tarnels: screenshot of frame %u written to %s\n", frame, s_screenshotPath.c_str());
        else
            fprintf(stderr, "tarnels: could not write the screenshot %s\n", s_screenshotPath.c_str());
    }
}

void usage()
{
    printf("usage: tarnels [--headless] [--frames N] [--screenshot FILE.png] [--res-mode package|file]\n"
           "               [--res-dir DIR] [--window 1136x640|960x640|1024x768] [--server HOST[:PORT]]\n"
           "               [--store-login token|token:TEXT|fail|notoken] [--store-pay success|fail|closed]\n"
           "  --headless         run without a window (the default where there is no display)\n"
           "  --frames N         stop after N frames (0 runs until the window closes)\n"
           "  --screenshot FILE  write the last frame as a PNG (needs --frames)\n"
           "  --res-mode MODE    package (data.dat, the default) or file (the loose tree)\n"
           "  --res-dir DIR      the resource folder (default %s)\n"
           "  --window SIZE      the window size in pixels (default 1136x640)\n"
           "  --server ADDRESS   the game server's host and port (default $TARNELS_SERVER, else 127.0.0.1)\n"
           "  --store-login HOW  what the stand-in channel store's login hands back (default token)\n"
           "  --store-pay HOW    how the stand-in channel store's payment view ends (default success)\n",
           CTarnelsConfig::getWorkingDirectory());
}

// The folder as an absolute path ending with "/", or "" when it is not a folder.
std::string resourceFolder(const char* path)
{
    char resolved[PATH_MAX];
    struct stat st;
    if (!realpath(path, resolved) || stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    std::string folder = resolved;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv)
{
    bool hasDisplay = getenv("DISPLAY") != NULL || getenv("WAYLAND_DISPLAY") != NULL;
    bool headless = !hasDisplay;
    bool framesGiven = false;
    unsigned int frames = 0;
    bool packageMode = CTarnelsConfig::isPackageModeEnable();
    std::string resDir = CTarnelsConfig::getWorkingDirectory();
    int frameWidth = kWindowSizes[0].width, frameHeight = kWindowSizes[0].height;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = (unsigned int)strtoul(argv[++i], NULL, 10);
            framesGiven = true;
        } else if (strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            s_screenshotPath = argv[++i];
        } else if (strcmp(argv[i], "--res-mode") == 0 && i + 1 < argc &&
                   (strcmp(argv[i + 1], "package") == 0 || strcmp(argv[i + 1], "file") == 0)) {
            packageMode = strcmp(argv[++i], "package") == 0;
        } else if (strcmp(argv[i], "--res-dir") == 0 && i + 1 < argc) {
            resDir = argv[++i];
        } else if (strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            const char* size = argv[++i];
            bool known = false;
            for (const auto& w : kWindowSizes) {
                if (strcmp(size, w.name) == 0) {
                    frameWidth = w.width;
                    frameHeight = w.height;
                    known = true;
                }
            }
            if (!known) {
                fprintf(stderr, "tarnels: unknown window size %s\n", size);
                usage();
                return 2;
            }
        } else if (strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
            if (!CTarnelsConfig::setServerAddress(argv[++i])) {
                fprintf(stderr, "tarnels: the server address %s is not HOST[:PORT]\n", argv[i]);
                return 2;
            }
        } else if (strcmp(argv[i], "--store-login") == 0 && i + 1 < argc) {
            if (!CDesktopChannelStore::shared()->configureLogin(argv[++i])) {
                fprintf(stderr, "tarnels: unknown store login %s\n", argv[i]);
                usage();
                return 2;
            }
        } else if (strcmp(argv[i], "--store-pay") == 0 && i + 1 < argc) {
            if (!CDesktopChannelStore::shared()->configurePay(argv[++i])) {
                fprintf(stderr, "tarnels: unknown store payment %s\n", argv[i]);
                usage();
                return 2;
            }
        } else if (strcmp(argv[i], "--help") == 0) {
            usage();
            return 0;
        } else {
            fprintf(stderr, "tarnels: unknown option %s\n", argv[i]);
            usage();
            return 2;
        }
    }
    // A headless run always ends by itself.
    if (headless && !framesGiven) frames = 600;
    if (!s_screenshotPath.empty() && frames == 0) {
        fprintf(stderr, "tarnels: --screenshot needs --frames N\n");
        return 2;
    }
    s_screenshotFrame = frames;
    std::string resourceDir = resourceFolder(resDir.c_str());
    if (resourceDir.empty()) {
        fprintf(stderr, "tarnels: the resource folder %s does not exist\n", resDir.c_str());
        return 1;
    }
    CTarnelsConfig::setPackageModeEnable(packageMode);
    CTarnelsConfig::setWorkingDirectory(resourceDir);

    // Every window shows text: without its font the program cannot run.
    if (!CCFontRegistry::shared()->checkDefaultFont()) {
        fprintf(stderr, "tarnels: the default font %s cannot be opened\n",
                CCFontRegistry::shared()->defaultFace().file.c_str());
        CCFontRegistry::purgeShared();
        return 1;
    }

    AppDelegate app;
    app.setResourceRootPath(resourceDir.c_str());
    CCSDLPlatform::Mode mode = headless ? CCSDLPlatform::kHeadlessWindow : CCSDLPlatform::kWindow;
    if (!CCSDLPlatform::shared()->init(mode, frameWidth, frameHeight, "Tarnels")) {
        fprintf(stderr, "tarnels: could not set up drawing\n");
        return 1;
    }
    const char* modeName = CCSDLPlatform::shared()->mode() == CCSDLPlatform::kWindow ? "windowed" : "headless";
    // A screenshot shows moving effects: exact 1/60 s frames make it the same on every run.
    if (!s_screenshotPath.empty()) CCDirector::sharedDirector()->setFixedDeltaTime(1.0f / 60);
    app.setFrameLimit(frames);
    app.setFrameObserver(onFrame);
    int rc = 0;
    if (AppController::didFinishLaunching(&app, [&app]() { return app.applicationDidFinishLaunching(); })) {
        rc = app.runLaunched();
    } else {
        fprintf(stderr, "tarnels: the application did not start\n");
        rc = 1;
    }
    AppController::willTerminate();
    printf("tarnels: %s run finished after %u frames\n", modeName, s_framesRun);
    CCSDLPlatform::purgeShared();
    CCFontRegistry::purgeShared();
    return rc;
}
