// Desktop start-up: parses the run options, opens the window (or runs headless) and runs the
// application.

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppController.h"
#include "ClientLog.h"
#include "AppDelegate.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "FrameStats.h"
#include "local/KVFileCommit.h"
#include "Game/FightAutoPlay.h"
#include "Game/FightTrace.h"
#include "GameState/GameStateManager.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "cocos2d.h"
#include "label_nodes/CCFontRegistry.h"
#include "modules/random/KVRandomSeed.h"
#include "sdk/DesktopChannelStore.h"
#include "package/BRPackage.h"
#include "package/npk.h"
#include "platform/CCFrameTimes.h"

USING_NS_CC;

namespace {

// The window sizes the client is laid out for: 16:9 by default, and the two 4:3-ish ones.
const struct
{
    const char* name;
    int width, height;
} kWindowSizes[] = {{"1136x640", 1136, 640}, {"960x640", 960, 640}, {"1024x768", 1024, 768}};

// Long enough for any scripted run (over four hours at 60 frames a second).
const unsigned long kMaxFrames = 1000000;

unsigned int s_framesRun = 0;
unsigned int s_screenshotFrame = 0;
std::string s_screenshotPath;
bool s_screenshotFailed = false;
// --open: the window pushed once the hub is open, with its int arguments.
int s_openId = -1;
std::vector<int> s_openArgs;

// --fight-stage: the scene and stage (boss or monster-wave) started once the hub is up; --autoplay
// plays it.
int s_fightScene = -1;
int s_fightStage = 1;
bool s_fightSceneAsked = false;
// --fight-stage coin:DIFF:WEEK: the gold-coin level started instead, once the hub is up.
int s_coinDiff = -1;
int s_coinWeek = -1;
bool s_coinDataAsked = false;
bool s_autoplay = false;
bool s_fightFailed = false;
bool s_verbose = false;
CFightAutoPlay* s_pAutoPlay = NULL;
// --autoplay-first-swap: every chosen drag is the first swap that makes a line.
bool s_autoplayFirstSwap = false;
// The sample heroes the stage is fought with, and their level.
const int kFightTeam[] = {1001, 1101, 1001};
const int kFightTeamLevel = 12;

// --trace: the fight's rounds and end as JSON lines.
CFightTrace* s_pTrace = NULL;
// --screenshot-fight-frame: the screenshot K frames after the fight's first frame (-1: the run's
// last frame); the first frame drawn with the fight state current, 0 until there is one.
long s_fightScreenshotFrame = -1;
unsigned int s_fightFirstFrame = 0;
bool s_screenshotTaken = false;
// --fight-stage was given (a stage or a gold-coin level).
bool s_fightRequested = false;

// A fresh device's login guide waits on the hub that the fight jumps past, and its overlay would
// take the autoplay's touches: while the tooling drives a fight, from the login on, no guide runs.
void leaveGuideForFight()
{
    CGuideHelper* pGuide = CGuideHelper::shared();
    if (pGuide->isGuideRunning()) pGuide->exitGuide();
}

// Test tooling: starts the stage once its scene data is here (asked of the server once when it
// is not stored yet), in the order the stage windows use.
void startRequestedCoinLevel()
{
    if (s_coinDiff < 0 || !CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_MainScene_V2)) return;
    CInstanceData* pInstances = CInstanceData::shared();
    pInstances->loadLocalActInsData();
    if (!pInstances->getSCActGlodenCoinDefinition(s_coinDiff, s_coinWeek)) {
        if (!s_coinDataAsked) {
            s_coinDataAsked = true;
            CHttpEngine::onRequest(E_Url_GameServer, pInstances->getActInsPostData(),
                                   httpengine_selector(CInstanceData::onActInsReply), pInstances, "", false);
        } else if (CHttpEngine::getRequestsInFlight() == 0) {
            fprintf(stderr, "tarnels: --fight-stage coin:%d:%d: neither the stored data nor the server holds that "
                            "gold-coin level; the sample data's are difficulties 11 and 12, weeks 1 to 5\n",
                    s_coinDiff, s_coinWeek);
            s_coinDiff = -1;
            s_fightFailed = true;
        }
        return;
    }
    const int diff = s_coinDiff;
    s_coinDiff = -1;
    if (!CFightAutoPlay::startCoinLevel(diff, s_coinWeek)) {
        fprintf(stderr, "tarnels: --fight-stage coin:%d:%d: the level did not start\n", diff, s_coinWeek);
        s_fightFailed = true;
        return;
    }
    printf("tarnels: gold-coin level %d, week %d started\n", diff, s_coinWeek);
}

void startRequestedFight()
{
    startRequestedCoinLevel();
    if (s_fightScene < 0 || !CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_MainScene_V2)) return;
    CInstanceData* pInstances = CInstanceData::shared();
    if (!pInstances->getCAttackBossStage(s_fightScene, s_fightStage) &&
        !pInstances->getCAttackZQStage(s_fightScene, s_fightStage)) {
        if (!s_fightSceneAsked) {
            s_fightSceneAsked = true;
            const std::string body = pInstances->getMultiPostData(std::vector<int>(1, s_fightScene));
            CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(CInstanceData::onMultiReply), pInstances,
                                   "", false);
        } else if (CHttpEngine::getRequestsInFlight() == 0) {
            // The server has answered: idling on the hub would hide the mistake.
            fprintf(stderr, "tarnels: --fight-stage %d: neither the stored data nor the server holds stage %d of "
                            "that scene; the sample data's fight stage is scene 1001, its zombie-defence stage 101:3\n",
                    s_fightScene, s_fightStage);
            s_fightScene = -1;
            s_fightFailed = true;
        }
        return;
    }
    const int scene = s_fightScene;
    s_fightScene = -1;
    const SC_CombatTeam team =
        CFightAutoPlay::makeTeam(std::vector<int>(kFightTeam, kFightTeam + sizeof(kFightTeam) / sizeof(kFightTeam[0])),
                                 kFightTeamLevel);
    if (!CFightAutoPlay::startStage(scene, s_fightStage, team)) {
        fprintf(stderr, "tarnels: --fight-stage %d: the stage did not start\n", scene);
        s_fightFailed = true;
        return;
    }
    printf("tarnels: fight stage %d:%d started\n", scene, s_fightStage);
    if (s_autoplay && !s_pAutoPlay) {
        s_pAutoPlay = new CFightAutoPlay();
        s_pAutoPlay->setUseBoardAI(!s_autoplayFirstSwap);
        // Before the game states, so a drag's touch is in when the fight updates.
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(s_pAutoPlay, -2048, false);
    }
}

// Why the start could not go on once the frames had begun (a text table that does not read);
// the run ends at the frame it is heard of.
std::string s_startFailure;

void onStartFailure(const char* szReason) { s_startFailure = szReason ? szReason : "the start failed"; }

// --frame-stats: the frame profile of the run.
std::string s_frameStatsPath;
CFrameStats s_frameStats;

void onFrameTimes(unsigned int frame, const ccFrameTimes& times)
{
    const int top = CUIWindowManager::shared()->getTopUIWndId();
    const char* window = isValidUIWndId(top) ? ns_UIWindowDB::sUIWndDB[top].szKey : "none";
    s_frameStats.addFrame(frame, times.logic, times.draw, times.wait, window);
}

// For screenshots of windows the game cannot reach yet: pushed on the first frame the hub is up.
void openRequestedWindow()
{
    if (s_openId < 0 || !CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_MainScene_V2)) return;
    cc_params params;
    for (int n : s_openArgs) params.push_back(n);
    const E_UIWindowId eId = static_cast<E_UIWindowId>(s_openId);
    CUIWindowManager::shared()->pushUIWnd(eId, s_openArgs.empty() ? NULL : &params);
    if (CUIWindowManager::shared()->isUIWndOnStack(eId))
        printf("tarnels: window %d opened after the hub\n", s_openId);
    else
        printf("tarnels: window %d did not open\n", s_openId);
    s_openId = -1;
}

// "ID[,int...]": a window id of the window list, then ints; false for anything else.
bool parseOpen(const char* text, int& id, std::vector<int>& args)
{
    std::vector<long> values;
    const char* p = text;
    while (true) {
        char* end = NULL;
        errno = 0;
        long n = strtol(p, &end, 10);
        if (end == p || errno != 0 || n < INT_MIN || n > INT_MAX || (*end != ',' && *end != '\0')) return false;
        if (*p == ' ' || *p == '+' || *p == '\t') return false;
        values.push_back(n);
        if (*end == '\0') break;
        p = end + 1;
    }
    if (values[0] < 0 || values[0] >= kUIWindowIdCount) return false;
    id = (int)values[0];
    args.assign(values.begin() + 1, values.end());
    return true;
}

// Screenshots of a fight count from its first frame, so the login's length does not matter.
bool isScreenshotFrame(unsigned int frame)
{
    if (s_fightScreenshotFrame < 0) return frame == s_screenshotFrame;
    if (s_fightFirstFrame == 0 && CGameStateManager::hasShared() &&
        (CGameStateManager::shared()->getCurrentGameStateType() == eGameState_Fight ||
         CGameStateManager::shared()->getCurrentGameStateType() == eGameState_Egg ||
         CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie)) {
        s_fightFirstFrame = frame;
    }
    return s_fightFirstFrame > 0 && frame == s_fightFirstFrame + (unsigned long)s_fightScreenshotFrame;
}

void onFrame(unsigned int frame)
{
    s_framesRun = frame;
    if (!s_startFailure.empty()) {
        CCApplication::sharedApplication()->setFrameLimit(frame);
        return;
    }
    if (s_pTrace && frame == 1) s_pTrace->attach();
    const bool screenshotNow = !s_screenshotPath.empty() && isScreenshotFrame(frame);
    openRequestedWindow();
    if (s_fightRequested) leaveGuideForFight();
    startRequestedFight();
    // A fight that cannot start ends the run here, with a failure status.
    if (s_fightFailed) CCApplication::sharedApplication()->setFrameLimit(frame);
    if (screenshotNow) {
        s_screenshotTaken = true;
        if (CCSDLPlatform::shared()->saveScreenshot(s_screenshotPath.c_str())) {
            printf("tarnels: screenshot of frame %u written to %s\n", frame, s_screenshotPath.c_str());
        } else {
            fprintf(stderr, "tarnels: could not write the screenshot %s\n", s_screenshotPath.c_str());
            s_screenshotFailed = true;
        }
    }
}

void usage()
{
    printf("usage: tarnels [--headless] [--frames N] [--screenshot FILE.png] [--res-mode package|file]\n"
           "               [--res-dir DIR] [--window 1136x640|960x640|1024x768] [--server HOST[:PORT]]\n"
           "               [--store-login token|token:TEXT|fail|notoken] [--store-pay success|fail|closed]\n"
           "               [--open ID[,int...]] [--fight-stage SCENE[:STAGE]|coin:DIFF:WEEK] [--autoplay]\n"
           "               [--autoplay-first-swap]\n"
           "               [--seed N] [--trace FILE] [--screenshot-fight-frame K] [--realtime]\n"
           "               [--frame-stats FILE] [--verbose]\n"
           "  --headless         run without a window (the default where there is no display)\n"
           "  --frames N         stop after N frames, 1 to %lu (without it a window runs until closed)\n"
           "  --screenshot FILE  write the last frame as a PNG (needs --frames)\n"
           "  --res-mode MODE    package (data.dat, the default) or file (the loose tree)\n"
           "  --res-dir DIR      the resource folder (default %s)\n"
           "  --window SIZE      the window size in pixels (default 1136x640)\n"
           "  --server ADDRESS   the game server's host and port (default $TARNELS_SERVER, else 127.0.0.1)\n"
           "  --store-login HOW  what the stand-in channel store's login hands back (default token)\n"
           "  --store-pay HOW    how the stand-in channel store's payment view ends (default success)\n"
           "  --open ID,ARGS     push window ID (0 to %d) with these int arguments once the hub is open\n"
           "  --fight-stage ID   test tooling: fight stage 1 of scene ID once the hub is open (ID:STAGE\n"
           "                     another stage; a monster-wave stage is a zombie defence);\n"
           "                     coin:DIFF:WEEK plays that gold-coin level instead\n"
           "  --autoplay         test tooling: play the player's drags of --fight-stage by themselves\n"
           "  --autoplay-first-swap  like --autoplay, each drag the first swap that makes a line\n"
           "  --seed N           every random draw follows from N (0 to 4294967295; default $TARNELS_SEED,\n"
           "                     else the clock), so runs with the same options repeat\n"
           "  --trace FILE       write a fight's rounds and its end as JSON lines\n"
           "  --screenshot-fight-frame K  take --screenshot K frames after the fight's first frame\n"
           "  --realtime         a headless run waits out 1/60 s a frame (by default it runs them back\n"
           "                     to back, waiting at most 1/60 s a frame for a request under way)\n"
           "  --frame-stats FILE write each frame's logic, drawing and waiting time and the window on top,\n"
           "                     then p50, p99 and the worst frame per window\n"
           "  --verbose          show every log line on the console, not only warnings and errors\n",
           kMaxFrames, CTarnelsConfig::getWorkingDirectory(), kUIWindowIdCount - 1);
}

// A bad option value: names the option and the value, then the usage.
int badValue(const char* option, const std::string& problem)
{
    fprintf(stderr, "tarnels: %s: %s\n", option, problem.c_str());
    usage();
    return 2;
}

// A whole decimal number from 1 to kMaxFrames, or 0.
unsigned long frameCount(const char* text)
{
    if (!text || !*text || strlen(text) > 7) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
    }
    unsigned long n = strtoul(text, NULL, 10);
    return n <= kMaxFrames ? n : 0;
}

// A whole decimal number from 0 to maximum, digits only.
bool parseWhole(const char* text, unsigned long long maximum, unsigned long long& n)
{
    if (!text || !*text || strlen(text) > 20) return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    errno = 0;
    n = strtoull(text, NULL, 10);
    return errno == 0 && n <= maximum;
}

bool parseSeed(const char* text, uint32_t& seed)
{
    unsigned long long n = 0;
    if (!parseWhole(text, 0xFFFFFFFFull, n)) return false;
    seed = (uint32_t)n;
    return true;
}

bool isFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The resources the mode reads must be there, and the package whole, before anything is drawn:
// without them the run would show an empty screen (or a box per table, then a black window)
// and end as if all went well. Empty when they are, else what is wrong, naming the file.
std::string resourceProblem(const std::string& folder, bool packageMode)
{
    const std::string package = folder + CTarnelsConfig::getPackageFileName();
    const std::string tree = folder + CTarnelsConfig::getResPathFileName();
    char text[PATH_MAX + 256];
    if (!packageMode) {
        if (isFile(tree)) return "";
        snprintf(text, sizeof text, "the resource folder %s has no loose tree (%s is missing)", folder.c_str(),
                 CTarnelsConfig::getResPathFileName());
        return text;
    }
    if (!isFile(package)) {
        snprintf(text, sizeof text, "the resource package %s does not exist%s", package.c_str(),
                 isFile(tree) ? " (--res-mode file reads the loose tree)" : ", and there is no loose tree either");
        return text;
    }
    SC_NpkKey key;
    NpkPackagePtr opened;
    if (getPackagekey(CTarnelsConfig::getPackageKey(), key))
        opened = npk_package_open(package.c_str(), &key);
    else
        npk_error(NPK_ERROR_NO_KEY);
    if (!opened) {
        const int code = npk_last_error();
        snprintf(text, sizeof text, "the resource package %s cannot be opened: %s (%d)", package.c_str(),
                 npk_error_text(code), code);
        return text;
    }
    // A package cut short (a copy or a download that stopped) opens: its table comes first. Each
    // entity's stored bytes must lie within the file.
    for (const std::unique_ptr<SC_NpkEntity>& entity : opened->entities) {
        const int rc = npk_entity_check(entity.get());
        if (rc == 1) continue;
        snprintf(text, sizeof text, "the resource package %s cannot be read whole: entity %s: %s (%d)",
                 package.c_str(), entity->name.c_str(), npk_error_text(rc), rc);
        return text;
    }
    return "";
}

void presentStartFailure(const char* msg, const char* title) { CCSDLPlatform::showStartFailure(title, msg); }

// A start that cannot go on: said on the console, and in a window run in one message box too
// (nobody may be watching the console), before the run ends with status 1.
int failStart(const std::string& problem, bool windowed)
{
    fprintf(stderr, "tarnels: %s\n", problem.c_str());
    if (windowed) {
        CCConsoleCapture::setMessageBoxPresenter(presentStartFailure);
        CCMessageBox(problem.c_str(), "Tarnels");
        CCConsoleCapture::setMessageBoxPresenter(NULL);
    }
    return 1;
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
    // Nothing in the program reads the in-memory log capture the tests use.
    cocos2d::CCConsoleCapture::setCapturing(false);
    bool hasDisplay = getenv("DISPLAY") != NULL || getenv("WAYLAND_DISPLAY") != NULL;
    bool headless = !hasDisplay;
    bool framesGiven = false;
    unsigned int frames = 0;
    bool packageMode = CTarnelsConfig::isPackageModeEnable();
    std::string resDir = CTarnelsConfig::getWorkingDirectory();
    int frameWidth = kWindowSizes[0].width, frameHeight = kWindowSizes[0].height;
    bool serverGiven = false;
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string tracePath;
    bool realtime = false;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const bool takesValue = strcmp(option, "--frames") == 0 || strcmp(option, "--screenshot") == 0 ||
                                strcmp(option, "--res-mode") == 0 || strcmp(option, "--res-dir") == 0 ||
                                strcmp(option, "--window") == 0 || strcmp(option, "--server") == 0 ||
                                strcmp(option, "--store-login") == 0 || strcmp(option, "--store-pay") == 0 ||
                                strcmp(option, "--open") == 0 || strcmp(option, "--fight-stage") == 0 ||
                                strcmp(option, "--frame-stats") == 0 ||
                                strcmp(option, "--seed") == 0 || strcmp(option, "--trace") == 0 ||
                                strcmp(option, "--screenshot-fight-frame") == 0;
        if (takesValue && i + 1 >= argc) return badValue(option, "needs a value");
        const char* value = takesValue ? argv[++i] : NULL;
        if (strcmp(option, "--headless") == 0) {
            headless = true;
        } else if (strcmp(option, "--frames") == 0) {
            frames = (unsigned int)frameCount(value);
            if (frames == 0) {
                return badValue(option, std::string("'") + value + "' is not a whole number from 1 to " +
                                            std::to_string(kMaxFrames));
            }
            framesGiven = true;
        } else if (strcmp(option, "--screenshot") == 0) {
            if (!*value) return badValue(option, "needs a file name");
            s_screenshotPath = value;
        } else if (strcmp(option, "--res-mode") == 0) {
            if (strcmp(value, "package") != 0 && strcmp(value, "file") != 0)
                return badValue(option, std::string("unknown mode '") + value + "'");
            packageMode = strcmp(value, "package") == 0;
        } else if (strcmp(option, "--res-dir") == 0) {
            resDir = value;
        } else if (strcmp(option, "--window") == 0) {
            bool known = false;
            for (const auto& w : kWindowSizes) {
                if (strcmp(value, w.name) == 0) {
                    frameWidth = w.width;
                    frameHeight = w.height;
                    known = true;
                }
            }
            if (!known) return badValue(option, std::string("unknown window size '") + value + "'");
        } else if (strcmp(option, "--server") == 0) {
            if (!CTarnelsConfig::setServerAddress(value))
                return badValue(option, std::string("'") + value + "' is not HOST[:PORT]");
            serverGiven = true;
        } else if (strcmp(option, "--store-login") == 0) {
            if (!CDesktopChannelStore::shared()->configureLogin(value))
                return badValue(option, std::string("unknown store login '") + value + "'");
        } else if (strcmp(option, "--store-pay") == 0) {
            if (!CDesktopChannelStore::shared()->configurePay(value))
                return badValue(option, std::string("unknown store payment '") + value + "'");
        } else if (strcmp(option, "--open") == 0) {
            if (!parseOpen(value, s_openId, s_openArgs))
                return badValue(option, std::string("'") + value + "' is not a window id from 0 to " +
                                            std::to_string(kUIWindowIdCount - 1) + " and ints");
        } else if (strcmp(option, "--fight-stage") == 0 && strncmp(value, "coin:", 5) == 0) {
            int diff = 0, week = 0, used = 0;
            if (sscanf(value + 5, "%d:%d%n", &diff, &week, &used) != 2 || value[5 + used] != '\0' || diff <= 0 ||
                week < 1 || week > 5)
                return badValue(option, std::string("'") + value + "' is not coin:DIFFICULTY:WEEK (week 1 to 5)");
            s_coinDiff = diff;
            s_fightRequested = true;
            s_coinWeek = week;
        } else if (strcmp(option, "--fight-stage") == 0) {
            char* end = NULL;
            errno = 0;
            const long scene = strtol(value, &end, 10);
            long stage = 1;
            bool bad = end == value || errno != 0 || scene <= 0 || scene > INT_MAX || (*end != '\0' && *end != ':');
            if (!bad && *end == ':') {
                const char* stageText = end + 1;
                stage = strtol(stageText, &end, 10);
                bad = end == stageText || *end != '\0' || errno != 0 || stage <= 0 || stage > INT_MAX ||
                      !isdigit((unsigned char)*stageText);
            }
            if (bad || !isdigit((unsigned char)*value))
                return badValue(option, std::string("'") + value + "' is not a scene id or SCENE:STAGE");
            s_fightScene = (int)scene;
            s_fightRequested = true;
            s_fightStage = (int)stage;
        } else if (strcmp(option, "--autoplay") == 0) {
            s_autoplay = true;
        } else if (strcmp(option, "--frame-stats") == 0) {
            if (!*value) return badValue(option, "needs a file name");
            s_frameStatsPath = value;
        } else if (strcmp(option, "--verbose") == 0) {
            s_verbose = true;
        } else if (strcmp(option, "--autoplay-first-swap") == 0) {
            s_autoplay = true;
            s_autoplayFirstSwap = true;
        } else if (strcmp(option, "--seed") == 0) {
            if (!parseSeed(value, seed))
                return badValue(option, std::string("'") + value + "' is not a whole number from 0 to 4294967295");
            seedGiven = true;
        } else if (strcmp(option, "--trace") == 0) {
            if (!*value) return badValue(option, "needs a file name");
            tracePath = value;
        } else if (strcmp(option, "--screenshot-fight-frame") == 0) {
            unsigned long long k = 0;
            if (!parseWhole(value, kMaxFrames, k)) {
                return badValue(option, std::string("'") + value + "' is not a whole number from 0 to " +
                                            std::to_string(kMaxFrames));
            }
            s_fightScreenshotFrame = (long)k;
        } else if (strcmp(option, "--realtime") == 0) {
            realtime = true;
        } else if (strcmp(option, "--help") == 0) {
            usage();
            return 0;
        } else {
            fprintf(stderr, "tarnels: unknown option %s\n", option);
            usage();
            return 2;
        }
    }
    // The address from the environment is held to the option's rules when it is the one in force.
    const char* serverEnv = getenv("TARNELS_SERVER");
    if (!serverGiven && serverEnv && *serverEnv && !CTarnelsConfig::setServerAddress(serverEnv)) {
        fprintf(stderr, "tarnels: TARNELS_SERVER: '%s' is not HOST[:PORT]\n", serverEnv);
        return 2;
    }
    // The whole log goes to the writable folder; the console keeps what needs a reader.
    ns_ClientLog::start(CCFileUtils::sharedFileUtils()->getWritablePath(), s_verbose);
    // The seed from the environment is held to the option's rules when it is the one in force.
    const char* seedEnv = getenv("TARNELS_SEED");
    if (!seedGiven && seedEnv && *seedEnv) {
        if (!parseSeed(seedEnv, seed))
            return badValue("TARNELS_SEED", std::string("'") + seedEnv + "' is not a whole number from 0 to 4294967295");
        seedGiven = true;
    }
    // A headless run always ends by itself.
    if (headless && !framesGiven) frames = 600;
    if (s_fightScreenshotFrame >= 0 && s_screenshotPath.empty()) {
        fprintf(stderr, "tarnels: --screenshot-fight-frame needs --screenshot FILE.png\n");
        return 2;
    }
    if (!s_screenshotPath.empty() && s_fightScreenshotFrame < 0 && frames == 0) {
        fprintf(stderr, "tarnels: --screenshot needs --frames N\n");
        return 2;
    }
    s_screenshotFrame = frames;
    std::string resourceDir = resourceFolder(resDir.c_str());
    if (resourceDir.empty()) return failStart("the resource folder " + resDir + " does not exist", !headless);
    const std::string problem = resourceProblem(resourceDir, packageMode);
    if (!problem.empty()) return failStart(problem, !headless);
    if (!s_frameStatsPath.empty()) {
        std::string error;
        if (!s_frameStats.open(s_frameStatsPath, &error)) {
            fprintf(stderr, "tarnels: could not write the frame statistics %s: %s\n", s_frameStatsPath.c_str(),
                    error.c_str());
            return 1;
        }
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
    const bool windowed = CCSDLPlatform::shared()->mode() == CCSDLPlatform::kWindow;
    const char* modeName = windowed ? "windowed" : "headless";
    if (mode == CCSDLPlatform::kWindow && !windowed) {
        const char* display = getenv("DISPLAY");
        fprintf(stderr, "tarnels: no window can be opened on the display %s; running headless\n",
                display ? display : getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "");
        // Nobody can close a window that is not there.
        if (!framesGiven) frames = 600;
    }
    // Nobody watches a headless run: its frames run back to back unless --realtime says otherwise
    // (a frame with a request under way still waits for it, up to 1/60 s).
    const bool unpaced = !windowed && !realtime;
    if (unpaced) app.setFramePacing(false);
    // A screenshot shows moving effects and a seeded run repeats itself: exact 1/60 s frames make
    // both the same on every run, as do frames that no longer follow the wall clock.
    if (!s_screenshotPath.empty() || seedGiven || unpaced) CCDirector::sharedDirector()->setFixedDeltaTime(1.0f / 60);
    if (seedGiven) KelvoHelper::CKVRandomSeed::fixSeed(seed);
    CFightTrace trace;
    if (!tracePath.empty()) {
        std::string reason;
        if (!trace.open(tracePath, reason)) {
            fprintf(stderr, "tarnels: could not write the trace %s: %s\n", tracePath.c_str(), reason.c_str());
            CCSDLPlatform::purgeShared();
            CCFontRegistry::purgeShared();
            return 1;
        }
        s_pTrace = &trace;
    }
    app.setFrameLimit(frames);
    // Started before the frames: a thread's start is no small part of a frame.
    KelvoDB::CKVFileCommit::startWriter();
    app.setFrameObserver(onFrame);
    CGameStateManager::setStartFailureHook(onStartFailure);
    if (s_frameStats.isOpen()) ccSetFrameTimesObserver(onFrameTimes);
    int rc = 0;
    if (AppController::didFinishLaunching(&app, [&app]() { return app.applicationDidFinishLaunching(); })) {
        rc = app.runLaunched();
    } else {
        fprintf(stderr, "tarnels: the application did not start\n");
        rc = 1;
    }
    if (s_pAutoPlay) {
        if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(s_pAutoPlay);
        s_pAutoPlay->release();
        s_pAutoPlay = NULL;
    }
    // Pictures made ahead for a window the run ended before showing (the won window's texts, made
    // in the fight's last frames) are released with the other caches, not left to the exit.
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->purgeCachedData();
    ccSetFrameTimesObserver(nullptr);
    if (s_pTrace) {
        if (!trace.finish()) {
            fprintf(stderr, "tarnels: could not write the trace %s\n", tracePath.c_str());
            if (rc == 0) rc = 1;
        }
        s_pTrace = NULL;
    }
    if (!s_screenshotPath.empty() && s_fightScreenshotFrame >= 0 && !s_screenshotTaken) {
        fprintf(stderr, "tarnels: the run ended before fight frame %ld; no screenshot written\n",
                s_fightScreenshotFrame);
        s_screenshotFailed = true;
    }
    AppController::willTerminate();
    // The store files handed to the writer thread are on disk before the program ends.
    KelvoDB::CKVFileCommit::awaitQueued();
    bool frameStatsFailed = false;
    if (s_frameStats.isOpen()) {
        std::string error;
        if (s_frameStats.finish(&error)) {
            printf("tarnels: frame statistics written to %s (wall-clock ms of logic and drawing per frame)\n%s", s_frameStatsPath.c_str(),
                   s_frameStats.summaryText().c_str());
        } else {
            fprintf(stderr, "tarnels: could not write the frame statistics %s: %s\n", s_frameStatsPath.c_str(),
                    error.c_str());
            frameStatsFailed = true;
        }
    }
    // A start that could not go on says so as one before the frames would, and no "finished"
    // line a script could take for success.
    if (!s_startFailure.empty())
        rc = failStart(s_startFailure, !headless);
    else
        printf("tarnels: %s run finished after %u frames\n", modeName, s_framesRun);
    CGameStateManager::setStartFailureHook(NULL);
    CCSDLPlatform::purgeShared();
    CCFontRegistry::purgeShared();
    ns_ClientLog::stop();
    if (rc == 0 && (s_screenshotFailed || s_fightFailed || frameStatsFailed)) rc = 1;
    return rc;
}
