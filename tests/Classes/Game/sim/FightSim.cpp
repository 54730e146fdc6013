/*
 * Plays one sample fight without a person at the controls and turns it into text that can be
 * compared with a stored file. runFight prepares seeds, tables, server replies and records, starts
 * the stage, then lets the autoplay act before the driver and the managers advance each frame.
 * Three kinds of trace line come out of this: events through an observer, sub-state changes, and
 * hit point changes found by comparing with the previous frame. The end state, windows and
 * requests are gathered after the loop. joined and matchesGolden turn lines into one text and
 * check it against the golden copy.
 */
#include "FightSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameEvent.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"
#include "modules/json/KVJsonEngine.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace fightsim {

namespace {

const float kFrame = 1.0f / 60;
// The sample fight stage of the stand-in server's data.
const int kSampleScene = 1001;
const int kSampleStage = 1;

// An unreadable file yields an empty string, which fails the scene parse, gives "[]" for a table
// and counts as an empty golden text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of a sample definition file ({"Table": [rows]}).
std::string sampleRows(const char* szTable)
{
    const std::string text = readFile(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json");
    const size_t first = text.find('[');
    const size_t last = text.rfind(']');
    // Guards the substr below: with no bracket pair the result is a valid empty array.
    if (first == std::string::npos || last == std::string::npos || last < first) return "[]";
    return text.substr(first, last - first + 1);
}

// Takes one scene out of the file holding them all. The scenes are keyed by the number as text, so
// 1001 is looked up as "1001".
bool loadSampleScene(int nScene)
{
    rapidjson::Document doc;
    doc.Parse(readFile(std::string(TARNELS_SERVER_DATA) + "instanceScenes.json").c_str());
    const std::string key = std::to_string(nScene);
    // The parse error is tested first because the member lookups need a parsed object.
    if (doc.HasParseError() || !doc.HasMember("scenes") || !doc["scenes"].HasMember(key.c_str())) return false;
    // KVJsonEngine is created from text, so the chosen subtree is written back to JSON and parsed
    // again.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc["scenes"][key.c_str()].Accept(writer);
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(buffer.GetString());
    return pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) > 0;
}

// Puts an event on one line: frame, type, eight integers and the float. Four fixed decimals keep
// equal values equal as text, 0.5 becoming "0.5000". snprintf cuts the line at 159 characters.
std::string eventLine(int nFrame, const stGameEvent& e)
{
    char sz[160];
    snprintf(sz, sizeof(sz), "%d ev %d %d %d %d %d %d %d %d %d %.4f", nFrame, e.nType, e.nParam1, e.nParam2,
             e.nParam3, e.nParam4, e.nParam5, e.nParam6, e.nParam7, e.nParam8, e.fParam);
    return sz;
}

}  // namespace

// Fills the result from a single fight. The setup steps come before startStage so that the entry
// into the stage already finds them; the hit point baseline comes after it, when the roles exist.
SimResult runFight(windowkit::WindowDriver& d, const SimOptions& options)
{
    SimResult result;
    // A steady clock is not moved by changes of the system time. The duration goes into its own
    // field and stays out of the end state, which would otherwise differ on each run.
    const auto wallStart = std::chrono::steady_clock::now();
    d.seed(options.nSeed);
    // The board's draws start from the seed instead of the clock.
    CTNMathMethod::setRandomState((int)options.nSeed);
    for (const char* szTable : {"HeroDefinition", "SkillDefinition", "SkillEffectDefinition", "BulletDefinition",
                                "TNInstanceScene", "GoodsDefinition"}) {
        d.definitions(szTable, sampleRows(szTable));
    }
    EXPECT_TRUE(loadSampleScene(kSampleScene)) << "the sample fight stage";
    d.player();

    CGameState_Fight* pFight = CGameState_Fight::shared();
    int nFrame = 0;
    // The lambda refers to nFrame itself, so an event is stamped with the frame the loop has
    // reached; events sent during the start get 0.
    pFight->setEventObserver([&result, &nFrame](const stGameEvent& e) { result.trace.push_back(eventLine(nFrame, e)); });
    CGameStateManager* pManager = CGameStateManager::shared();
    // Zero leaves the driver's clock as it is.
    if (options.nEntryClock) d.setClock(options.nEntryClock);
    if (!options.strSyncReply.empty()) d.serverFixture("syncUserInstancePassedAwardData", options.strSyncReply);
    // Saved before the stage starts, so the fight begins with a record already waiting.
    if (options.bEarlierRecordPending) {
        CAttackBossStage* pStage = CInstanceData::shared()->getCAttackBossStage(kSampleScene, kSampleStage);
        // The && chain keeps a missing stage or instance from being dereferenced for its ID.
        EXPECT_TRUE(pStage && pStage->pSCTNInstance &&
                    CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance(
                        pStage->pSCTNInstance->TNInstanceID.c_str(), 0, (int)cocos2d::testkit::Harness::kDefaultClock, 0))
            << "the earlier record";
    }
    if (!CFightAutoPlay::startStage(kSampleScene, kSampleStage, CFightAutoPlay::makeTeam(options.vecTeam,
                                                                                         options.nTeamLevel))) {
        ADD_FAILURE() << "the sample stage did not start";
        return result;
    }
    if (options.bNoEnemies) {
        // Emptied after the level start, as a boss team without members leaves them.
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) pFight->getTeamRight()->getGameRole(i)->setValid(0);
    }

    // Last seen hit points by side and slot, side 0 being the heroes. A slot without a valid role
    // counts as 0, so it adds no line while it stays empty.
    int hp[2][5];
    auto role = [pFight](int side, int slot) { return pFight->getRole(side, slot); };
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 5; ++k) hp[s][k] = role(s, k)->isValid() ? role(s, k)->getHP() : 0;
    }
    int nLastSub = -1;
    // Writes the sub-states entered since the last call and the current one: 3 then 4 entered by
    // frame 12 gives "12 sub 3,4>4". A change missing from the state's trace is still noticed
    // through nLastSub and gives a line with nothing before the '>'.
    auto recordSubStates = [&]() {
        const std::vector<int>& entered = pFight->getSubStateTrace();
        const int nNow = pFight->getSubState();
        if (entered.empty() && nNow == nLastSub) return;
        std::string line = std::to_string(nFrame) + " sub ";
        for (size_t i = 0; i < entered.size(); ++i) line += (i ? "," : "") + std::to_string(entered[i]);
        line += ">" + std::to_string(nNow);
        result.trace.push_back(line);
        // Cleared after each line so that the next one holds new entries only.
        pFight->clearSubStateTrace();
        nLastSub = nNow;
    };
    recordSubStates();

    CFightAutoPlay autoplay;
    autoplay.setScript(options.vecDrags);
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    int nEndFrame = -1;
    // The order inside a frame is part of the recorded result: input first, then the driver, the
    // game state and the windows. Moving a step can shift trace lines to another frame.
    for (nFrame = 1; nFrame <= options.nMaxFrames; ++nFrame) {
        autoplay.update(kFrame);
        recordSubStates();
        d.step(1);
        pManager->update(kFrame);
        pWindows->update(kFrame);
        recordSubStates();
        // Compared once per frame, so several hits on one role within a frame merge into one line.
        // "40 hp 1.2 300>180" means enemy slot 2 fell from 300 to 180 by frame 40.
        for (int s = 0; s < 2; ++s) {
            for (int k = 0; k < 5; ++k) {
                const int now = role(s, k)->isValid() ? role(s, k)->getHP() : 0;
                if (now != hp[s][k]) {
                    result.trace.push_back(std::to_string(nFrame) + " hp " + std::to_string(s) + "." +
                                           std::to_string(k) + " " + std::to_string(hp[s][k]) + ">" +
                                           std::to_string(now));
                    hp[s][k] = now;
                }
            }
        }
        const int nSub = pFight->getSubState();
        // Only the first frame in sub-state 24 or 26 is kept, since the loop runs on after it.
        if ((nSub == 24 || nSub == 26) && nEndFrame < 0) nEndFrame = nFrame;
        if (nEndFrame >= 0) {
            // Collected with |= because a window may be open for a few frames only and be gone
            // when the loop stops.
            result.bWaitingShown |= pWindows->isUIWndOnStack(E_UIWND_Networking);
            result.bSyncResultShown |= pWindows->isUIWndOnStack(E_UIWND_SyncResult);
        }
        // A few frames after the result window opened, for what it does on its first frames.
        if (nEndFrame >= 0 && nFrame >= nEndFrame + options.nFramesAfterResult) break;
    }
    result.nFrames = nFrame;
    const int nSub = pFight->getSubState();
    // The window number needs both the matching sub-state and the open window; otherwise the field
    // keeps its default.
    if (nSub == 26 && d.isOpen(E_UIWND_SettleAccounts)) result.nResultWindow = 40;
    if (nSub == 24 && d.isOpen(E_UIWND_SettleAccountsFail)) result.nResultWindow = 41;

    int nDead = 0;
    // Empty slots are not counted as dead.
    for (int k = 0; k < 5; ++k) nDead += role(0, k)->isValid() && role(0, k)->isDied();
    std::ostringstream end;
    end << "winner " << (nSub == 26 ? "player" : nSub == 24 ? "enemy" : "none") << "\n";
    // Worked out here from the dead heroes: a win with none dead gives 3 stars, with one dead 2,
    // with more 1, and without a win 0.
    end << "stars " << (nSub == 26 ? (nDead == 0 ? 3 : nDead == 1 ? 2 : 1) : 0) << "\n";
    end << "fetched gold " << pFight->getFetchGold() << " of " << pFight->getAwardGold() << "\n";
    int nUnits = 0;
    // Adds up amounts, not entries: awards of 3 and 1 make 4 items.
    for (const SC_InstanceSync_AwardData& award : pFight->getAwardData()) nUnits += award.AwardAmount;
    end << "fetched items " << pFight->getFetchItem() << " of " << nUnits << "\n";
    for (int s = 0; s < 2; ++s) {
        end << (s == 0 ? "heroes" : "enemies");
        // A dash sets an empty slot apart from a role with 0 hit points.
        for (int k = 0; k < 5; ++k) end << " " << (role(s, k)->isValid() ? std::to_string(role(s, k)->getHP()) : "-");
        end << "\n";
    }
    end << "goods icons missing " << d.logLines("playAwardDrop: no goods icon") << "\n";
    end << "rounds " << pFight->getCurRound() << "\n";
    end << "player drags " << autoplay.getDragCount() << "\n";
    // Stays -1 when the frame limit ended the fight without a result.
    end << "frames to the result " << nEndFrame << "\n";
    result.endState = end.str();

    d.pump();
    // Checked once more, as the pump above may have opened the window after the last frame.
    result.bSyncResultShown |= pWindows->isUIWndOnStack(E_UIWND_SyncResult);
    result.vecRequestsAfter = d.methods();
    // Keeps the parameter text of the sync requests alone, in the order the driver lists them.
    for (const gameserver::LogEntry& e : d.requests())
        if (e.method == "syncUserInstancePassedAwardData") result.vecSyncParams.push_back(e.paramText);
    result.nForwardPresses = d.logLines("the result window's forward button pressed");
    result.bLeftFight = pManager->getCurrentGameStateType() != eGameState_Fight;
    result.nSyncErrorLines = d.logLines("Error response of instanceSyncdata interface");
    result.nPendingRecords = CInstanceSyncData::shared()->getRecordNum(false);
    // Detached before result and nFrame go out of scope, as the lambda refers to both.
    pFight->setEventObserver(nullptr);
    result.fWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

// Points into the source tree, so an update rewrites the golden files there.
std::string goldenPath(const std::string& name)
{
    return std::string(TARNELS_SOURCE_DIR) + "/tests/Classes/Game/sim/golden/" + name;
}

// The last line gets its newline too, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Compares byte for byte, or rewrites the golden file when the environment variable is set,
// whatever its value. In update mode nothing is compared, and false means the file could not be
// opened or written.
bool matchesGolden(const std::string& name, const std::string& text, std::string* pDiff)
{
    const std::string path = goldenPath(name);
    if (std::getenv("TARNELS_UPDATE_GOLDEN")) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        return bool(out);
    }
    const std::string golden = readFile(path);
    if (golden == text) return true;
    // The search for the first difference serves the message only; a null pDiff skips it.
    if (pDiff) {
        std::istringstream a(golden), b(text);
        std::string la, lb;
        int n = 1;
        while (true) {
            const bool ga = bool(std::getline(a, la));
            const bool gb = bool(std::getline(b, lb));
            if (!ga && !gb) break;
            if (!ga || !gb || la != lb) {
                *pDiff = "line " + std::to_string(n) + ": golden \"" + (ga ? la : "<end>") + "\", run \"" +
                         (gb ? lb : "<end>") + "\"";
                break;
            }
            ++n;
        }
    }
    return false;
}

}  // namespace fightsim
