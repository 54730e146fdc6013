/*
 * Runs a monster-wave battle without a screen and writes down what happened. The stage, team and
 * definition tables are read from sample JSON, the random generators are seeded, and the stage is
 * started before the frame loop takes over. Each pass of that loop feeds at most one touch event,
 * advances the game by one frame and then records new sub-states and changed hit-point totals. The
 * loop stops at a win or lose sub-state or at the frame limit, and the end state is read from the
 * same shared battle state.
 */
#include "ZombieSim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "DataPool/InstanceData/InstanceData.h"
#include "Game/CombatTeam.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameEvent.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"
#include "Game/TNMathMethod.h"
#include "Game/Zombie.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode.h"
#include "modules/json/KVJsonEngine.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace zombiesim {

namespace {

const float kFrame = 1.0f / 60;
// A drag rests three frames on a cell, which is 0.05 s at 60 frames a second, before it moves on
// or lets go.
const int kFramesPerCell = 3;
const int kColumns = PZLevelConfig::Columns;
const int kRows = PZLevelConfig::Rows;
const int kCells = PZLevelConfig::CellCount;

// A file that cannot be opened gives an empty text, not an error; the callers turn that into an
// empty table, a failed parse or an empty team.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts the text from the first '[' to the last ']', so an object wrapped around the row array is
// dropped and only the rows reach the definitions. Without such a pair the table counts as empty.
std::string sampleRows(const char* szTable)
{
    const std::string text = readFile(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json");
    const size_t first = text.find('[');
    const size_t last = text.rfind(']');
    if (first == std::string::npos || last == std::string::npos || last < first) return "[]";
    return text.substr(first, last - first + 1);
}

bool loadSampleScene(int nScene)
{
    rapidjson::Document doc;
    doc.Parse(readFile(std::string(TARNELS_SERVER_DATA) + "instanceScenes.json").c_str());
    const std::string key = std::to_string(nScene);
    // The parse error has to be tested first, because asking a document that did not parse for a
    // member is not allowed. An empty file ends here too.
    if (doc.HasParseError() || !doc.HasMember("scenes") || !doc["scenes"].HasMember(key.c_str())) return false;
    // The scene is written out again as text of its own, since the engine that fills the instance
    // data is created from a string and not from a rapidjson value.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc["scenes"][key.c_str()].Accept(writer);
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(buffer.GetString());
    return pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) > 0;
}

// A missing or non-numeric field reads as 0, and a fraction is cut off. Going through double
// accepts whole and decimal numbers alike.
int intOf(const rapidjson::Value& row, const char* szName)
{
    return row.IsObject() && row.HasMember(szName) && row[szName].IsNumber() ? (int)row[szName].GetDouble() : 0;
}

std::string textOf(const rapidjson::Value& row, const char* szName)
{
    return row.IsObject() && row.HasMember(szName) && row[szName].IsString() ? row[szName].GetString() : "";
}

// The pointer returned points into the parsed document, so it is usable only while that document
// lives and is not changed. The first matching row wins.
const rapidjson::Value* rowWith(const rapidjson::Value& rows, const char* szKey, const std::string& strValue)
{
    if (!rows.IsArray()) return nullptr;
    for (const rapidjson::Value& row : rows.GetArray()) {
        if (textOf(row, szKey) == strValue) return &row;
    }
    return nullptr;
}

// The sample player's card team in use, made as the stage team window makes it: each member the
// hero's figure with its card's level, skill and stats, raised by the team equipment's percents.
SC_CombatTeam sampleUserTeam(const std::string& strUser)
{
    // The early returns below hand back this team while it is still empty, which startZombies
    // reports as a test failure.
    SC_CombatTeam team;
    rapidjson::Document users;
    users.Parse(readFile(std::string(TARNELS_SERVER_DATA) + "users.json").c_str());
    const rapidjson::Value* pUser = users.HasParseError() ? nullptr : rowWith(users, "TNUserID", strUser);
    if (!pUser || !pUser->HasMember("UserData")) return team;
    const rapidjson::Value& data = (*pUser)["UserData"];
    if (!data.HasMember("UserCardTeam") || !data.HasMember("TNUserHeroCards")) return team;
    const rapidjson::Value* pTeam = nullptr;
    for (const rapidjson::Value& row : data["UserCardTeam"].GetArray()) {
        // There is no break, so if several teams are marked as in use the last one is taken.
        if (intOf(row, "Usage") == 1) pTeam = &row;
    }
    if (!pTeam || !pTeam->HasMember("CardTeamMember")) return team;
    const rapidjson::Value* pEquip = data.HasMember("TNUserEquipment")
                                         ? rowWith(data["TNUserEquipment"], "TNUserEquipmentID",
                                                   textOf(*pTeam, "TeamEquipmentID"))
                                         : nullptr;
    // Adds the equipment's percentage and cuts the fraction: 105 with a bonus of 10 is 105 * 110 /
    // 100 = 115.5, so 115. Without equipment, or without that field, the bonus is 0.
    auto raised = [pEquip](int nStat, const char* szBonus) {
        const float fBonus =
            pEquip && pEquip->HasMember(szBonus) && (*pEquip)[szBonus].IsNumber() ? (float)(*pEquip)[szBonus].GetDouble() : 0.0f;
        return (int)((float)nStat * (100.0f + fBonus) / 100.0f);
    };
    for (const rapidjson::Value& slot : (*pTeam)["CardTeamMember"].GetArray()) {
        const rapidjson::Value* pCard = rowWith(data["TNUserHeroCards"], "TNUserHeroCardsID",
                                                textOf(slot, "TNUserHeroCardsID"));
        // A slot whose card is not found adds no member. The others keep the position stored in
        // their slot, so the team may have gaps.
        if (!pCard) continue;
        // A team of one hero is built just to get a filled-in member; the card's own values then
        // replace its position, skill, stars and stats.
        SC_CombatTeam one = CFightAutoPlay::makeTeam({intOf(*pCard, "HeroDefinitionID")}, intOf(*pCard, "CardLevel"));
        if (one.Members.empty()) continue;
        SC_CombatTeamMember member = one.Members[0];
        member.Position = intOf(slot, "Position");
        member.SkillDefinitionID = intOf(*pCard, "SkillDefinitionID");
        member.SkillLevel = intOf(*pCard, "SkillLevel");
        member.Stars = intOf(*pCard, "Stars");
        member.HP = raised(intOf(*pCard, "HP"), "HP");
        member.Attack = raised(intOf(*pCard, "AttackPower"), "Attack");
        member.Restore = raised(intOf(*pCard, "RestoreHP"), "Restore");
        member.Defense = raised(intOf(*pCard, "DefensePower"), "Defense");
        team.Members.push_back(member);
    }
    return team;
}

}  // namespace

// Uses the autoplay's own chooser, so unscripted drags here follow the same choice as the
// autoplay.
std::vector<int> firstSwap(const std::vector<int>& colours)
{
    return CFightAutoPlay::chooseZombiePath(colours);
}

bool startZombies(windowkit::WindowDriver& d, const ZombieOptions& options)
{
    d.seed(options.nSeed);
    // The game's own random state is set besides the driver's seed, so that both start from the
    // same number in each run.
    CTNMathMethod::setRandomState((int)options.nSeed);
    for (const char* szTable : {"HeroDefinition", "SkillDefinition", "SkillEffectDefinition", "BulletDefinition",
                                "MonsterDefinition", "TNInstanceScene", "GoodsDefinition"}) {
        d.definitions(szTable, sampleRows(szTable));
    }
    // A failure here is noted but does not stop the start; only an empty team or a refused stage
    // returns false.
    EXPECT_TRUE(loadSampleScene(options.nScene)) << "the sample zombie stage";
    d.player();
    const SC_CombatTeam team = options.strSampleUser.empty() ? CFightAutoPlay::makeTeam(options.vecTeam, options.nTeamLevel)
                                                             : sampleUserTeam(options.strSampleUser);
    if (team.Members.empty()) {
        ADD_FAILURE() << "no team for sample player " << options.strSampleUser;
        return false;
    }
    if (!CFightAutoPlay::startStage(options.nScene, options.nStage, team)) {
        ADD_FAILURE() << "the sample zombie stage did not start";
        return false;
    }
    return true;
}

ZombieResult runZombies(windowkit::WindowDriver& d, const ZombieOptions& options)
{
    ZombieResult result;
    if (!startZombies(d, options)) return result;
    CGameState_PlantZombie_Ver2* pState = CGameState_PlantZombie_Ver2::shared();
    CGameStateManager* pManager = CGameStateManager::shared();
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    cocos2d::CCNode* pBoard = pState->getBoardNode();
    if (!pBoard) {
        ADD_FAILURE() << "the battle has no board on the screen";
        return result;
    }
    // Cells count from the top left, while y grows upwards, hence the flipped row. On the 7 x 5
    // board cell 9 is column 2, row 1, and its centre is (270, 378) before the conversion to world
    // coordinates.
    auto centre = [pBoard](int nCell) {
        return pBoard->convertToWorldSpace(cocos2d::CCPoint((nCell % kColumns) * 108 + 54, (kRows - 1 - nCell / kColumns) * 108 + 54));
    };

    int nFrame = 0;
    size_t nTraced = 0;
    // Starting at -1, a total no real sum of hit points should have, makes the first call write a
    // line.
    long long nLastZombieHP = -1, nLastPearlHP = -1;
    auto record = [&]() {
        // The battle's list keeps growing, so nTraced remembers how far it was read. Sub-states
        // entered within one frame share its number, and the round and gold are those at the time
        // of recording.
        const std::vector<int>& entered = pState->getSubStateTrace();
        for (; nTraced < entered.size(); ++nTraced) {
            result.trace.push_back(std::to_string(nFrame) + " sub " + std::to_string(entered[nTraced]) + " round " +
                                   std::to_string(pState->getCurRound()) + " gold " +
                                   std::to_string(pState->getFetchGold()));
        }
        long long nZombieHP = 0, nPearlHP = 0;
        for (CZombie* z : pState->getZombies()) {
            if (!z->isUnused()) nZombieHP += z->getRealHP();
        }
        for (int i = 0; i < kCells; ++i) nPearlHP += pState->getPearlPanel()->getPearl(i)->getHP();
        if (nZombieHP != nLastZombieHP || nPearlHP != nLastPearlHP) {
            result.trace.push_back(std::to_string(nFrame) + " hp zombies " + std::to_string(nZombieHP) + " pearls " +
                                   std::to_string(nPearlHP));
            nLastZombieHP = nZombieHP;
            nLastPearlHP = nPearlHP;
        }
    };
    // Records the state before any frame has run, as frame 0.
    record();

    std::vector<int> path;
    size_t nStep = 0;
    int nRest = 0;
    float fLastBar = pState->getLevelData().m_appearProgress;
    for (nFrame = 1; nFrame <= options.nMaxFrames; ++nFrame) {
        const int nSub = pState->getSubState();
        if (nSub == PZS_LoseResult || nSub == PZS_WinResult) break;
        // An empty path means no finger is down. A new drag starts only in the player's round, but
        // one already begun runs to its end whatever the sub-state. A scripted drag needs at least
        // one cell, as path[0] is read unchecked.
        if (path.empty() && nSub == PZS_RoleRound) {
            if ((size_t)result.nDrags < options.vecDrags.size()) {
                path = options.vecDrags[result.nDrags];
            } else {
                std::vector<int> colours(kCells);
                for (int i = 0; i < kCells; ++i) {
                    PZPearl* p = pState->getPearlPanel()->getPearl(i);
                    // A pearl that cannot be switched is passed as 0, the chooser's mark for a
                    // cell to leave alone.
                    colours[i] = p->isCanSwitch() ? p->getColor() : 0;
                }
                path = firstSwap(colours);
            }
            ++result.nDrags;
            nStep = 0;
            nRest = 0;
            const cocos2d::CCPoint at = centre(path[0]);
            // For a path of two cells begun at frame f, the move comes at f + 3 and the release at
            // f + 6, on the last cell.
            d.harness().touchBegan(at.x, at.y);
        } else if (!path.empty() && ++nRest >= kFramesPerCell) {
            nRest = 0;
            if (++nStep < path.size()) {
                const cocos2d::CCPoint at = centre(path[nStep]);
                d.harness().touchMoved(at.x, at.y);
            } else {
                const cocos2d::CCPoint at = centre(path.back());
                d.harness().touchEnded(at.x, at.y);
                path.clear();
            }
        }
        // The touch goes in before the frame advances and the recording comes after, so a trace
        // line shows the state at the end of the frame it names.
        d.step(1);
        pManager->update(kFrame);
        pWindows->update(kFrame);
        record();
        const PZLevel_Data& level = pState->getLevelData();
        // The bar may reach the share of monsters that have appeared, for example 3 of 12 gives
        // 0.25, and 1 once all are out or when there are none. The 1e-6 allows for float rounding,
        // and one breach keeps the flag false for the rest of the run.
        const float fTarget = level.m_totalMonsterCount > 0 && level.m_appearedMonsterCount < level.m_totalMonsterCount
                                  ? (float)level.m_appearedMonsterCount / level.m_totalMonsterCount
                                  : 1.0f;
        if (level.m_appearProgress - fLastBar > 0.003f + 1e-6f || level.m_appearProgress > fTarget + 1e-6f) {
            result.bAppearBarSteady = false;
        }
        fLastBar = level.m_appearProgress;
    }
    // One more than the frames stepped, as the loop leaves before stepping on a result or after
    // counting past the limit.
    result.nFrames = nFrame;
    if (d.isOpen(E_UIWND_SettleAccounts)) result.nResultWindow = 40;
    if (d.isOpen(E_UIWND_SettleAccountsFail)) result.nResultWindow = 41;

    int nRemaining = 0;
    // Counts zombies still in use with hit points left; each true condition adds 1.
    for (CZombie* z : pState->getZombies()) nRemaining += !z->isUnused() && z->getRealHP() > 0;
    std::ostringstream end;
    end << "result " << result.nResultWindow << "\n";
    end << "stars " << pState->getStarsEarned() << ", reach " << pState->getZombieReachGridX() << "\n";
    end << "gold " << pState->getFetchGold() << ", items " << pState->getFetchItem() << "\n";
    end << "rounds " << pState->getCurRound() << ", remaining " << nRemaining << ", drags " << result.nDrags << "\n";
    result.endState = end.str();
    return result;
}

}  // namespace zombiesim
