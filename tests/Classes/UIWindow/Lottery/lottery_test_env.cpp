/*
 * Builds and tears down the isolated surroundings a lottery test runs in, and gives tests short
 * ways to send a request and read back prompts and cache values. The constructor fixes the clock
 * first, then drops the shared objects so that none carries state over from an earlier test; the
 * destructor lets network work finish before dropping them again. A request travels from send
 * through the HTTP engine to a ReplyOwner, while frames are stepped until the reply lands there.
 * The readers turn missing values into plain text or coordinates that a test can compare directly.
 */
#include "lottery_test_env.h"

#include <cstdio>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "base/CCConsole.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

namespace lotterytest {

const long kNow = 1717214400;

std::string slot(const char* szPattern, int n)
{
    char sz[64];
    snprintf(sz, sizeof(sz), szPattern, n);
    return sz;
}

ReplyOwner::ReplyOwner() { ns_Liveness::enrol(this, m_liveToken); }

ReplyOwner::~ReplyOwner() { ns_Liveness::withdraw(this); }

// A null reply is kept as a marker text, so the list still grows and send stops waiting.
void ReplyOwner::onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }

namespace {

// Also takes out a cache writer that a test installed, which would otherwise go on refusing writes
// in the next test.
void purgeLottery()
{
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
    LotteryCahedateAcess::purgeShared();
    LotteryCahedateAcess::testSetCacheWriter(nullptr);
}

}  // namespace

LotteryTest::LotteryTest()
{
    d.setClock(kNow);
    // The kit leaves the database connections open; this test's rows go to its own folder.
    KelvoDB::CKVSqliteMgr::purgeShared();
    purgeLottery();
    CCacheData::purgeShared();
    CDefinitionData::purgeShared();
    ns_StandIn::resetStandInRecords();
    cocos2d::CCConsoleCapture::clear();
}

LotteryTest::~LotteryTest()
{
    // A request still with the worker may yet deliver a reply, so it is waited for and two frames
    // are stepped while the shared objects still exist.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    env.step(2);
    purgeLottery();
    ns_StandIn::resetStandInRecords();
    KelvoDB::CKVSqliteMgr::purgeShared();
}

void LotteryTest::loadProfile(int nAntsCurrency, int nGameCurrency)
{
    d.player("\"AntsCurrency\":" + std::to_string(nAntsCurrency) + ",\"GameCurrency\":" + std::to_string(nGameCurrency));
}

// A failed ASSERT returns from this function alone, so the caller carries on with the tables
// parsed up to then. Hero 102 and exp card 2 have empty icon names.
void LotteryTest::loadLotteryDefinitions()
{
    CDefinitionData* d = CDefinitionData::shared();
    ASSERT_TRUE(d->parseJson_HeroDefinition(R"({"HeroDefinition":[
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","SmallIcon":"hero101.png","MinStars":1},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","SmallIcon":"","MinStars":1}]})"));
    ASSERT_TRUE(d->parseJson_GoodsDefinition(R"({"GoodsDefinition":[
      {"GoodsID":5001,"GoodsType":12,"GoodsName":"Gem shard","GoodsIcon":"gem.png"},
      {"GoodsID":7001,"GoodsType":15,"GoodsName":"Ember Blade","GoodsIcon":"blade.png"}]})"));
    ASSERT_TRUE(d->parseJson_ExpCardDefinition(R"({"ExpCardDefinition":[
      {"ExpCardDefinitionID":1,"ExpCardName":"Small tome","SmallIcon":"tome1.png"},
      {"ExpCardDefinitionID":2,"ExpCardName":"Large tome","SmallIcon":""}]})"));
    ASSERT_TRUE(d->parseJson_SkillDefinition(R"({"SkillDefinition":[
      {"SkillDefinitionID":501,"SkillName":"Flare","SkillIcon":"flare.png"}]})"));
    ASSERT_TRUE(d->parseJson_SymbolDefinition(R"({"SymbolDefinition":[
      {"SymbolDefinitionID":301,"SymbolName":"Rune","SymbolIcon":"rune.png"}]})"));
    ASSERT_TRUE(d->parseJson_SubGoodsDefinition(R"({"SubGoodsDefinition":[
      {"SubGoodsDefinitionID":4,"SubGoodsName":"Gold dragon","SubGoodsType":1,"SmallIcon":""}]})"));
}

// The owner is created with one reference held here, and the text is copied out before release
// gives that up. If the engine turns the request down, nothing is waited for and the result is
// empty.
std::string LotteryTest::send(const std::string& strBody)
{
    ReplyOwner* pOwner = new ReplyOwner();
    std::string reply;
    if (CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(ReplyOwner::onReply), pOwner, nullptr,
                               false)) {
        testwait::stepUntil(env.harness(), [pOwner]() { return !pOwner->replies.empty(); }, "the reply to " + strBody);
    }
    if (!pOwner->replies.empty()) reply = pOwner->replies[0];
    pOwner->release();
    return reply;
}

std::string LotteryTest::promptText()
{
    std::vector<windowkit::Prompt> prompts = d.prompts();
    return prompts.empty() ? std::string() : prompts.back().text;
}

cocos2d::CCPoint LotteryTest::promptPosition()
{
    std::vector<windowkit::Prompt> prompts = d.prompts();
    return prompts.empty() ? cocos2d::CCPoint(-1, -1) : prompts.back().position;
}

// The dash keeps a missing key apart from a stored 0.
std::string LotteryTest::cached(int nKey)
{
    int nValue = 0;
    return CCacheData::shared()->getCached((E_CacheKey)nKey, &nValue) ? std::to_string(nValue) : "-";
}

std::string LotteryTest::cachedLottery()
{
    std::string text;
    for (int key = 8; key <= 13; ++key) text += (key > 8 ? "," : "") + cached(key);
    return text;
}

}  // namespace lotterytest
