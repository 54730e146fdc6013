// A ten-draw as the dial handles it in the frame that starts the spin, as a share of the 16.7 ms
// frame budget: the "userLottery" reply read by the reply model, which writes the free-draw cache
// and stores the draw's ten items with the player record as one unit (one transaction), and its
// ten items appended as gifts. The floor does the least the same work needs, in the same
// iteration: rapidjson parses the same text and one prepared INSERT OR REPLACE per table writes
// the same ten rows to a database of its own in one transaction.
// BM_TenDrawParseAndSave appends the gifts through the lottery manager, BM_TenDrawOneTransaction
// lays them through the dial, as window 35 does.
// "ratio" is ours over the floor; "frame_fraction" our median over the frame budget.
//
// BM_DialFrameMidSpin: one frame of window 35 while all ten gifts of a ten-draw are in flight
// (the pointer check, ten fly-out actions and the dial's rotation, the whole window drawn by the
// recording renderer). Its floor, timed in the same iteration at the same step of the spin:
// eleven bare sprites with the same images running the same actions (an eased rotation and ten
// Bezier flights with a turn and a call), stepped by the same director.

#include <benchmark/benchmark.h>

#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryDial.h"
#include "UIWindow/UIWindowManager.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UIExecuteFunction.h"
#include "package/BRPackageKeys.h"
#include "platform/CCApplication.h"
#include "platform/KVResManager.h"
#include "scene/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/CCTestHarness.h"
#include "base_inc/KVDBConfig.h"
#include "dial_stage.h"
#include "frame_budget.h"
#include "kvdb_shell_maps.h"
#include "lottery_replies.h"
#include "sqlite/KVSqliteMgr.h"
#include "sqlite/KVSqliteTransaction.h"
#include "testkit/CCTempDir.h"

namespace {

using dialbench::DialStage;
using dialbench::kUserId;
using dialbench::kUserKey;
using dialbench::loadWorld;

// Ours: what the dial does with a ten-draw reply. The number of gifts appended; the dial's own
// lay-out of the gifts when asked.
int oursTenDraw(const std::string& reply, bool bOneTransaction)
{
    std::string error;
    CGUILotteryModel* pModel = CGUILotteryModel::sharedLotteryModel();
    if (pModel->praseJsonString(reply.c_str(), error) != 1) return -1;
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    if (bOneTransaction) {
        CLotteryDial dial;
        dial.modifyGiftInfosForGoods(pModel->getLottery(), pModel->getBuyExpCards());
        return dial.getSlotCount() == 10 ? pManager->getLotteryTNUserDialData()->size() : -1;
    }
    pManager->resetTNUserData();
    s_Lottery* p = pModel->getLottery();
    for (auto& i : p->vecTNUserHeroCard) pManager->saveLotteryTNUserDataForTNUserHeroCard(&i);
    for (auto& i : p->vecTNStorage) pManager->saveLotteryTNUserDataForTNStorage(&i);
    for (auto& i : p->vecTNUserExpCard) pManager->saveLotteryTNUserDataForTNUserExpCard(&i);
    for (auto& i : p->vecTNUserSkillCard) pManager->saveLotteryTNUserDataForTNUserSkillCard(&i);
    for (auto& i : p->vecTNUserEquipment) pManager->saveLotteryTNUserDataForTNUserEquipment(&i);
    for (auto& i : p->vecTNUserSymbol) pManager->saveLotteryTNUserDataForTNUserSymbol(&i);
    return pManager->getLotteryTNUserDialData()->size();
}

// The floor's database: the six tables with the store's column counts.
struct FloorDb
{
    sqlite3* db = nullptr;
    // Per goods section: its statement and the members bound in column order.
    struct Table
    {
        const char* szSection;
        std::vector<const char*> columns;
        sqlite3_stmt* stmt = nullptr;
    };
    std::vector<Table> tables = {
        {"TNUserHeroCards",
         {"TNUserHeroCardsID", "Porperty", "HeroDefinitionID", "Stars", "CardLevel", "totalExp", "HP", "AttackPower",
          "RestoreHP", "DefensePower", "SkillDefinitionID", "SkillLevel", "HeroPower", "Used", "HeroFlag"}},
        {"TNStorage", {"TNStorageID", "GoodsType", "GoodsID", "Amount"}},
        {"TNUserExpCards", {"TNUserExpCardsID", "ExpCardNum", "Amount"}},
        {"TNUserSkillCards", {"TNUserSkillCardsID", "SkillDefinitionID", "Amount"}},
        {"TNUserEquipment",
         {"TNUserEquipmentID", "GoodsID", "EquipLevel", "UsageFlag", "strEquipName", "TotalCredit", "TeamSkillID", "HP",
          "Attack", "Defense", "Restore", "Skill", "EquipFlag"}},
        {"TNUserSymbol", {"TNUserSymbolID", "SymbolDefinitionID", "Amount"}},
    };

    bool open(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
        for (Table& t : tables) {
            std::string create = std::string("CREATE TABLE IF NOT EXISTS F_") + t.szSection + " (";
            std::string insert = std::string("INSERT OR REPLACE INTO F_") + t.szSection + " VALUES (";
            for (size_t i = 0; i < t.columns.size(); ++i) {
                create += std::string(i ? "," : "") + "c" + std::to_string(i) + (i ? "" : " TEXT PRIMARY KEY");
                insert += i ? ",?" : "?";
            }
            if (sqlite3_exec(db, (create + ");").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
            if (sqlite3_prepare_v2(db, (insert + ");").c_str(), -1, &t.stmt, nullptr) != SQLITE_OK) return false;
        }
        return true;
    }
    ~FloorDb()
    {
        for (Table& t : tables) sqlite3_finalize(t.stmt);
        sqlite3_close(db);
    }
    // Parses the reply and writes every goods element; the number of rows written.
    int tenDraw(const std::string& reply, bool bOneTransaction)
    {
        if (bOneTransaction && sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
        int nRows = writeRows(reply);
        if (bOneTransaction && sqlite3_exec(db, nRows < 0 ? "ROLLBACK;" : "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            return -1;
        return nRows;
    }
    int writeRows(const std::string& reply)
    {
        rapidjson::Document doc;
        doc.Parse(reply.c_str());
        if (doc.HasParseError() || !doc.IsObject()) return -1;
        const rapidjson::Value& goods = doc["info"]["Goods"];
        int nRows = 0;
        for (Table& t : tables) {
            if (!goods.HasMember(t.szSection) || !goods[t.szSection].IsArray()) continue;
            for (const rapidjson::Value& item : goods[t.szSection].GetArray()) {
                if (!item.IsObject()) continue;
                sqlite3_reset(t.stmt);
                for (size_t i = 0; i < t.columns.size(); ++i) {
                    const char* name = t.columns[i];
                    const int slot = (int)i + 1;
                    if (!item.HasMember(name)) {
                        sqlite3_bind_int(t.stmt, slot, 0);
                    } else if (item[name].IsString()) {
                        sqlite3_bind_text(t.stmt, slot, item[name].GetString(), -1, SQLITE_TRANSIENT);
                    } else if (item[name].IsInt()) {
                        sqlite3_bind_int(t.stmt, slot, item[name].GetInt());
                    } else {
                        sqlite3_bind_double(t.stmt, slot, item[name].GetDouble());
                    }
                }
                if (sqlite3_step(t.stmt) != SQLITE_DONE) return -1;
                ++nRows;
            }
        }
        return nRows;
    }
};

double timeMsOfStep(cocos2d::testkit::Harness& h)
{
    return benchutil::timeMs([&] { h.step(1); });
}

// The frames measured, each in a function of its own so that a profiler can collect one of them
// alone (valgrind --tool=callgrind --toggle-collect='*measuredOursFrame*').
// The counters keep the two bodies apart, so that the linker does not fold them into one.
int g_nOursFrames = 0, g_nFloorFrames = 0;
__attribute__((noinline)) double measuredOursFrame(cocos2d::testkit::Harness& h)
{
    ++g_nOursFrames;
    return timeMsOfStep(h);
}
__attribute__((noinline)) double measuredFloorFrame(cocos2d::testkit::Harness& h)
{
    ++g_nFloorFrames;
    return timeMsOfStep(h);
}

void runTenDraw(benchmark::State& state, bool bOneTransaction)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    kvdbtest::initBasicAsShell();
    kvdbtest::initUserAsShell(kUserId, kUserKey);
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    loadWorld();
    const std::string reply = lotterytest::tenDraw();
    FloorDb floorDb;
    if (!floorDb.open(dir.path() + "/floor.db")) state.SkipWithError("the floor's database did not open");
    // The first draw creates the tables and rows; every measured one replaces the same rows.
    oursTenDraw(reply, bOneTransaction);
    floorDb.tenDraw(reply, true);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        int nOurs = 0, nFloor = 0;
        ours.push_back(benchutil::timeMs([&] { nOurs = oursTenDraw(reply, bOneTransaction); }));
        floor.push_back(benchutil::timeMs([&] { nFloor = floorDb.tenDraw(reply, true); }));
        if (nOurs != 10 || nFloor != 10) state.SkipWithError("a draw did not give ten items");
        state.SetIterationTime((ours.back() + floor.back()) / 1000.0);
    }
    const double oursMs = benchutil::medianMs(ours);
    const double floorMs = benchutil::medianMs(floor);
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["frame_fraction"] = oursMs / benchutil::kBudgetMs;
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

void BM_TenDrawParseAndSave(benchmark::State& state) { runTenDraw(state, false); }
void BM_TenDrawOneTransaction(benchmark::State& state) { runTenDraw(state, true); }


// The frame measured: step 45 of the spin, when slot 9 (step 42) and slot 0 are both in flight.
const int kFramesBefore = 44;

// The floor's call at the end of a flight.
struct FlightEnd : cocos2d::CCObject
{
    void onEnd(void* pValue) { nLast = static_cast<int>(reinterpret_cast<intptr_t>(pValue)); }
    int nLast = 0;
};

std::string slotName(int k)
{
    char szName[32];
    snprintf(szName, sizeof(szName), "Textrue_Lottery%d", k);
    return szName;
}

// Adds the holder to the running scene, runs the spin's actions on its nodes (the dial first,
// then the ten gift images) from the same steps as the dial does, and times the frame measured.
double floorFrame(DialStage& stage, cocos2d::CCNode* pHolder, const std::vector<cocos2d::CCNode*>& nodes,
                  size_t& nQuads)
{
    using namespace cocos2d;
    for (CCNode* pNode : nodes) {
        if (!pNode) return 0;
    }
    stage.pScene->addChild(pHolder);
    FlightEnd* pEnd = new FlightEnd();
    nodes[0]->runAction(CCEaseExponentialOut::create(CCRotateTo::create(3.0f, 1680.0f)));
    for (int nStep = 1; nStep <= kFramesBefore; ++nStep) {
        for (int k = 0; k < 10; ++k) {
            if (nStep != (k == 0 ? 1 : 15 + 3 * k)) continue;
            ccBezierConfig bezier;
            bezier.endPosition = ccp(600 + 76 * (k % 5), 520 - 84 * (k / 5));
            bezier.controlPoint_1 = ccp(280, 520);
            bezier.controlPoint_2 = bezier.endPosition;
            nodes[k + 1]->setPosition(ccp(280, 520));
            nodes[k + 1]->runAction(CCSequence::createWithTwoActions(
                CCSpawn::createWithTwoActions(CCBezierTo::create(0.8f, bezier), CCRotateTo::create(0.8f, 1080)),
                KelvoUI::CCExecuteFunction::createByParameter(pEnd, callfuncP_selector(FlightEnd::onEnd),
                                                              reinterpret_cast<void*>(static_cast<intptr_t>(k + 2)))));
        }
        stage.h.step(1);
    }
    const double ms = measuredFloorFrame(stage.h);
    nQuads = stage.h.drawList().size();
    pHolder->removeFromParentAndCleanup(true);
    pEnd->release();
    stage.h.step(1);
    return ms;
}


void BM_DialFrameMidSpin(benchmark::State& state)
{
    using namespace cocos2d;
    DialStage stage;
    loadWorld();
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    const std::string reply = lotterytest::drawOf(lotterytest::kGoodsTenNoHero);
    CUIWindowManager* pManager = CUIWindowManager::shared();
    std::vector<double> ours, floor, pageFloor;
    std::string file;
    int nFlying = 0;
    size_t nOursQuads = 0, nFloorQuads = 0, nPageQuads = 0;
    for (auto _ : state) {
        // Ours: the window opened afresh, a ten-draw (the guide's canned reply, so no network),
        // stepped to the middle of the flights.
        pEntry->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
        pEntry->setGuideLottery(reply.c_str());
        pManager->pushUIWnd(E_UIWND_Lottery);
        CGuiLottery* pDial = dynamic_cast<CGuiLottery*>(pManager->FetchUIWnd(E_UIWND_Lottery, false));
        if (!pDial) {
            state.SkipWithError("the dial window did not open");
            break;
        }
        file = pDial->getUIInterface()->getUIFilePath();
        pDial->handle_UISpriteButton_TenTime();
        stage.h.step(kFramesBefore);
        nFlying = 0;
        for (int k = 0; k < 10; ++k) {
            CCNode* pImage = pDial->getUINodeByName(slotName(k).c_str());
            nFlying += pImage && pImage->numberOfRunningActions() > 0 ? 1 : 0;
        }
        ours.push_back(measuredOursFrame(stage.h));
        nOursQuads = stage.h.drawList().size();
        pManager->popUIWnd(E_UIWND_Lottery);
        stage.h.step(1);

        // The floors: the same actions on bare sprites, and on the same page built alone.
        CCNode* pBare = CCNode::create();
        std::vector<CCNode*> nodes{CCSprite::create("lottery_dial.png")};
        for (int k = 0; k < 10; ++k) nodes.push_back(CCSprite::create("littlecard0001.png"));
        for (CCNode* pNode : nodes) pBare->addChild(pNode);
        floor.push_back(floorFrame(stage, pBare, nodes, nFloorQuads));

        KelvoUI::CUIInterface* pPage = KelvoUI::CUIInterface::createUIInterface(file.c_str(), false);
        nodes = {pPage->getUINodeByName("UITexture_Lottery_Dial")};
        for (int k = 0; k < 10; ++k) nodes.push_back(pPage->getUINodeByName(slotName(k).c_str()));
        pageFloor.push_back(floorFrame(stage, pPage, nodes, nPageQuads));
        pPage->release();
        state.SetIterationTime((ours.back() + floor.back() + pageFloor.back()) / 1000.0);
    }
    pEntry->m_bGuideLottery = false;
    const double oursMs = benchutil::medianMs(ours);
    const double floorMs = benchutil::medianMs(floor);
    state.counters["flying"] = nFlying;
    // Draw calls of the frame measured: what the frame costs is mostly one quad after another.
    state.counters["ours_quads"] = static_cast<double>(nOursQuads);
    state.counters["floor_quads"] = static_cast<double>(nFloorQuads);
    state.counters["page_quads"] = static_cast<double>(nPageQuads);
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    const double pageMs = benchutil::medianMs(pageFloor);
    state.counters["page_floor_ms"] = pageMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["ratio_to_page"] = pageMs > 0 ? oursMs / pageMs : 0;
    state.counters["frame_fraction"] = oursMs / benchutil::kBudgetMs;
}

}  // namespace

BENCHMARK(BM_DialFrameMidSpin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_TenDrawOneTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
BENCHMARK(BM_TenDrawParseAndSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
BENCHMARK_MAIN();
