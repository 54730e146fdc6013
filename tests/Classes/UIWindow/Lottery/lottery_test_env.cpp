#include "lottery_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Config/TarnelsConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base/CCTime.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using gameserver::GameServer;

namespace lotterytest {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";
const long kNow = 1717214400;  // 2024-06-01 12:00:00 at UTC+8

ReplyOwner::ReplyOwner() { ns_Liveness::enrol(this, m_liveToken); }

ReplyOwner::~ReplyOwner() { ns_Liveness::withdraw(this); }

void ReplyOwner::onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }

namespace {

void purgeLottery()
{
    CGuiLotteryEntryData::purgeShared();
    LotteryCahedateAcess::purgeShared();
#ifdef TARNELS_TEST_HOOKS
    LotteryCahedateAcess::testSetCacheWriter(nullptr);
#endif
}

}  // namespace

LotteryTest::LotteryTest()
{
    const char* zone = getenv("TZ");
    m_bHadZone = zone != nullptr;
    if (zone) m_strZone = zone;
    setenv("TZ", "CST-8", 1);
    tzset();
    cocos2d::CCTime::useVirtualClock(kNow);
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    CTarnelsConfig::setHttpTimeout(10);
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    purgeLottery();
    CCacheData::purgeShared();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    ns_StandIn::resetStandInRecords();
    cocos2d::CCConsoleCapture::clear();
}

LotteryTest::~LotteryTest()
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    env.step(4);
    purgeLottery();
    CTarnelsDelegate::purgeShared();
    CCacheData::purgeShared();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    CTarnelsConfig::setHttpTimeout(0);
    ns_StandIn::resetStandInRecords();
    GameServer::shared().clearSwitches();
    cocos2d::CCTime::useSystemClock();
    if (m_bHadZone) {
        setenv("TZ", m_strZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

std::string LotteryTest::send(const std::string& strBody)
{
    ReplyOwner* pOwner = new ReplyOwner();
    std::string reply;
    if (CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(ReplyOwner::onReply), pOwner, nullptr,
                               false)) {
        for (int i = 0; i < 120 && pOwner->replies.empty(); ++i) {
            cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
            env.step(1);
        }
    }
    if (!pOwner->replies.empty()) reply = pOwner->replies[0];
    pOwner->release();
    return reply;
}

void LotteryTest::fixture(const std::string& name, const std::string& json)
{
    std::string path = fixtures.path() + "/" + name + ".json";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f != nullptr);
    fwrite(json.data(), 1, json.size(), f);
    fclose(f);
    ASSERT_TRUE(GameServer::shared().useFixtureFolder(fixtures.path()));
}

void LotteryTest::loadProfile(int nAntsCurrency, int nGameCurrency)
{
    char text[1024];
    snprintf(text, sizeof(text),
             "{\"info\":{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"3\",\"UserID\":10001,"
             "\"Level\":12,\"VIPLevel\":1,\"AntsCurrency\":%d,\"GameCurrency\":%d,\"PhysicalPower\":42,"
             "\"TotalPhysicalPower\":72,\"LastSyncTime\":\"2024-05-01 09:12:44\"}}",
             nAntsCurrency, nGameCurrency);
    ASSERT_TRUE(CUserInfo::shared()->parseJsonData_UserInfo(text));
    ASSERT_TRUE(CUserInfo::shared()->saveData_UserInfo());
}

std::string LotteryTest::promptText()
{
    std::string text;
    cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    if (!pLayer) return text;
    cocos2d::CCArray* pChildren = pLayer->getChildren();
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        auto* pNode = static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i));
        if (pNode->getZOrder() != ns_GuiAction::kPromptZOrder) continue;
        if (auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(pNode)) text = pLabel->getString();
    }
    return text;
}

cocos2d::CCPoint LotteryTest::promptPosition()
{
    cocos2d::CCPoint position(-1, -1);
    cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    cocos2d::CCArray* pChildren = pLayer ? pLayer->getChildren() : nullptr;
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        auto* pNode = static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i));
        if (pNode->getZOrder() == ns_GuiAction::kPromptZOrder && dynamic_cast<cocos2d::CCLabelTTF*>(pNode))
            position = pNode->getPosition();
    }
    return position;
}

int LotteryTest::logLinesWith(const std::string& strText)
{
    int n = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find(strText) != std::string::npos;
    return n;
}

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
