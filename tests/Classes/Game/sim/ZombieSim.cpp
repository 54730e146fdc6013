#include "ZombieSim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "DataPool/InstanceData/InstanceData.h"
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
const int kFramesPerCell = 3;
const int kColumns = PZLevelConfig::Columns;
const int kRows = PZLevelConfig::Rows;
const int kCells = PZLevelConfig::CellCount;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    if (doc.HasParseError() || !doc.HasMember("scenes") || !doc["scenes"].HasMember(key.c_str())) return false;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc["scenes"][key.c_str()].Accept(writer);
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(buffer.GetString());
    return pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) > 0;
}

}  // namespace

std::vector<int> firstSwap(const std::vector<int>& colours)
{
    return CFightAutoPlay::chooseZombiePath(colours);
}

bool startZombies(windowkit::WindowDriver& d, const ZombieOptions& options)
{
    d.seed(options.nSeed);
    CTNMathMethod::setRandomState((int)options.nSeed);
    for (const char* szTable : {"HeroDefinition", "SkillDefinition", "SkillEffectDefinition", "BulletDefinition",
                                "MonsterDefinition", "TNInstanceScene", "GoodsDefinition"}) {
        d.definitions(szTable, sampleRows(szTable));
    }
    EXPECT_TRUE(loadSampleScene(options.nScene)) << "the sample zombie stage";
    d.player();
    if (!CFightAutoPlay::startStage(options.nScene, options.nStage,
                                    CFightAutoPlay::makeTeam(options.vecTeam, options.nTeamLevel))) {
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
    auto centre = [pBoard](int nCell) {
        return pBoard->convertToWorldSpace(cocos2d::CCPoint((nCell % kColumns) * 108 + 54, (kRows - 1 - nCell / kColumns) * 108 + 54));
    };

    int nFrame = 0;
    size_t nTraced = 0;
    long long nLastZombieHP = -1, nLastPearlHP = -1;
    auto record = [&]() {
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
    record();

    std::vector<int> path;
    size_t nStep = 0;
    int nRest = 0;
    float fLastBar = pState->getLevelData().m_appearProgress;
    for (nFrame = 1; nFrame <= options.nMaxFrames; ++nFrame) {
        const int nSub = pState->getSubState();
        if (nSub == PZS_LoseResult || nSub == PZS_WinResult) break;
        if (path.empty() && nSub == PZS_RoleRound) {
            if ((size_t)result.nDrags < options.vecDrags.size()) {
                path = options.vecDrags[result.nDrags];
            } else {
                std::vector<int> colours(kCells);
                for (int i = 0; i < kCells; ++i) {
                    PZPearl* p = pState->getPearlPanel()->getPearl(i);
                    colours[i] = p->isCanSwitch() ? p->getColor() : 0;
                }
                path = firstSwap(colours);
            }
            ++result.nDrags;
            nStep = 0;
            nRest = 0;
            const cocos2d::CCPoint at = centre(path[0]);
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
        d.step(1);
        pManager->update(kFrame);
        pWindows->update(kFrame);
        record();
        const PZLevel_Data& level = pState->getLevelData();
        const float fTarget = level.m_totalMonsterCount > 0 && level.m_appearedMonsterCount < level.m_totalMonsterCount
                                  ? (float)level.m_appearedMonsterCount / level.m_totalMonsterCount
                                  : 1.0f;
        if (level.m_appearProgress - fLastBar > 0.003f + 1e-6f || level.m_appearProgress > fTarget + 1e-6f) {
            result.bAppearBarSteady = false;
        }
        fLastBar = level.m_appearProgress;
    }
    result.nFrames = nFrame;
    if (d.isOpen(E_UIWND_SettleAccounts)) result.nResultWindow = 40;
    if (d.isOpen(E_UIWND_SettleAccountsFail)) result.nResultWindow = 41;

    int nRemaining = 0;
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
