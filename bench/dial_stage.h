/*
 * Sets up and tears down everything a lottery benchmark needs around the window itself.
 * Constructing a DialStage brings up the harness, resource manager, sound, tables, a scene and the
 * window manager, in that order, and destroying it purges the shared instances. loadWorld then
 * fills the process-wide user and definition stores from fixed literals, so no server is involved.
 * The stage and loadWorld share state only through those singletons, which is why the caller loads
 * the world while a stage is alive and drives frames through its harness member h.
 */
#ifndef __BENCH_DIAL_STAGE_H__
#define __BENCH_DIAL_STAGE_H__

// The lottery dial's world for the benchmarks: the sample player's record and definitions, and
// the window manager on a running scene over the build's resources, sound recorded.

#include <memory>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/UIWindowManager.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "package/BRPackageKeys.h"
#include "platform/CCApplication.h"
#include "platform/KVResManager.h"
#include "scene/CCScene.h"
#include "testkit/CCTestHarness.h"

namespace dialbench {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

// Each definition literal is an object whose one key is the table's name, holding an array of
// rows, the same shape the definition store takes from a reply.
inline void loadWorld()
{
    // The account id matches the UserID of 10001 in the record parsed next, so both describe one
    // player.
    CUserInfo::shared()->setAccountInfo(kUserId, kUserKey);
    CUserInfo::shared()->parseJsonData_UserInfo(
        "{\"info\":{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\","
        "\"UserPhoto\":\"playerhead_1.png\",\"UserID\":10001,\"Level\":12,\"VIPLevel\":1,"
        "\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":85,\"GameCurrency\":15400,"
        "\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":42,\"TotalPhysicalPower\":72,"
        "\"PhyReEveryNeedTime\":360,\"PhyReRemainingTime\":\"\",\"FriendsTeamLastUsed\":\"\","
        "\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\",\"AILevel\":1,"
        "\"MoveDuration\":4,\"LastSyncTime\":\"\",\"GeneralTNWorldMapID\":1,\"EssenceTNWorldMapID\":1,"
        "\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"\",\"CreateTime\":\"\"}}");
    CDefinitionData* d = CDefinitionData::shared();
    d->parseJson_HeroDefinition(R"({"HeroDefinition":[{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria",
      "SmallIcon":"hero101.png"},{"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","SmallIcon":""}]})");
    d->parseJson_GoodsDefinition(R"({"GoodsDefinition":[{"GoodsID":5001,"GoodsName":"Gem shard","GoodsIcon":"gem.png"},
      {"GoodsID":7001,"GoodsName":"Ember Blade","GoodsIcon":"blade.png"}]})");
    d->parseJson_ExpCardDefinition(R"({"ExpCardDefinition":[{"ExpCardDefinitionID":1,"ExpCardName":"Small tome"}]})");
    d->parseJson_SkillDefinition(R"({"SkillDefinition":[{"SkillDefinitionID":501,"SkillName":"Flare"}]})");
    d->parseJson_SymbolDefinition(R"({"SymbolDefinition":[{"SymbolDefinitionID":301,"SymbolName":"Rune"}]})");
    d->parseJson_SubGoodsDefinition(R"({"SubGoodsDefinition":[{"SubGoodsDefinitionID":4,"SubGoodsName":"Dragon"}]})");
}

// The callbacks do nothing because the stage's constructor does the launch work and frames come
// from the harness.
struct Shell : cocos2d::CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The window manager on a running scene over the build's resources, sound recorded.
class DialStage
{
public:
    explicit DialStage(cocos2d::testkit::Harness::Drawing drawing = cocos2d::testkit::Harness::kRecorded)
        : h(1, 1136, 640, drawing)
    {
        // Cleared here and again at the end of the destructor, so cached device values do not pass
        // from one stage to the next.
        CDeviceConfig::resetCache();
        app.setResourceRootPath(TARNELS_RESOURCE_DIR);
        cocos2d::CKVResManager* pRes = cocos2d::CKVResManager::shared();
        pRes->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
        pRes->setResMode(false, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                         "TexturePListConfig.txt");
        // Comes after the directory and mode calls, so that init runs with those settings in
        // place.
        pRes->init();
        // The recording backend goes in before the audio manager's init, so sound started from
        // there on reaches the recorder.
        CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
            std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
        pScene = cocos2d::CCScene::create();
        cocos2d::CCDirector::sharedDirector()->runWithScene(pScene);
        // runWithScene only queues the scene; the director makes it the running one on its next
        // frame, so one step is needed before the window manager starts.
        h.step(1);
        CUIWindowManager::shared()->init();
        // Lower priorities update first, so -1023 puts the window manager ahead of targets at the
        // default 0; false means it starts unpaused.
        cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CUIWindowManager::shared(),
                                                                                      -1023, false);
    }
    ~DialStage()
    {
        // Unscheduled before the purge, so the scheduler does not go on updating a manager that
        // has been purged.
        cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CUIWindowManager::shared());
        // Windows go first, while the data, sound, tables and resources beneath them still exist.
        CUIWindowManager::purgeShared();
        CGUILotteryManager::purgeLotteryManager();
        CGUILotteryModel::purgeSharedLotteryModel();
        CGuiLotteryEntryData::purgeShared();
        // Drops the definitions loadWorld parsed, so a later stage needs loadWorld called again.
        CDefinitionData::purgeShared();
        CAudioManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        cocos2d::CKVResManager::purgeShared();
        CDeviceConfig::resetCache();
    }

    // Declared first, so it is built before the constructor body uses the director and destroyed
    // after the destructor's purges.
    cocos2d::testkit::Harness h;
    Shell app;
    // Not owned here: create returns an autoreleased scene and the director retains it while it
    // runs.
    cocos2d::CCScene* pScene = nullptr;
};

}  // namespace dialbench

#endif
