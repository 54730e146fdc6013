/*
 * Sets up and tears down the state that world map tests share, then offers helpers to change it
 * and to look into the window. The constructor fixes the zone, clock and folder before it opens
 * storage, signs the player in and fills the shared data singletons. The static helpers write to
 * those singletons, to the scene files or to the clock, so they need a living InstanceEnv. The
 * free functions at the end only read: they find a chapter, a box position or a text.
 */
#include "instance_test_env.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/GuiInstanceDefine.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "base/CCTime.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "sqlite/KVSqliteMgr.h"
#include <rapidjson/document.h>

namespace instest {

namespace {
const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";
}  // namespace

// TARNELS_SERVER_DATA is joined without a separator, so it has to end with a slash.
std::string worldMapFolder()
{
    return std::string(TARNELS_SERVER_DATA) + "worldmap";
}

// A missing file reads as empty text: the test is marked failed with the relative name, but the
// caller still gets "" and goes on.
std::string worldMapFile(const std::string& relative)
{
    std::ifstream in(worldMapFolder() + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << relative;
    return text.str();
}

// The order matters. setNow reads its text as local time, so the zone comes first; the databases
// open under the writable path, so the folder comes before them; the singletons are purged before
// loadWorldMap so that the tables land in fresh ones. GoogleTest does not allow ASSERT in a
// constructor, hence the EXPECT checks.
InstanceEnv::InstanceEnv()
{
    const char* zone = getenv("TZ");
    m_bHadZone = zone != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. The
    // flag keeps an unset TZ apart from an empty one.
    if (zone) m_strZone = zone;
    // POSIX writes the offset with the opposite sign, so CST-8 is UTC+8 and 10:00 local is 02:00
    // UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    setNow("2014-06-01 10:00:00");
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo());
    SC_UserInfo& info = *CUserInfo::shared()->m_pUserInfo;
    info.m_nLevel = 10;
    info.m_nPhysicalPower = 42;
    info.m_nTotalPhysicalPower = 72;
    info.m_nGameCurrency = 15400;
    info.m_nAntsCurrency = 85;
    info.m_strUserPhoto = "InsUserHead.png";
    info.m_nGeneralTNWorldMapID = 1;
    info.m_nEssenceTNWorldMapID = 101;
    CUserInfo::shared()->saveData_UserInfo();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    CInstanceData::purgeShared();
    loadWorldMap();
    // Drops what the setup itself logged, so a test reads only its own console lines.
    cocos2d::CCConsoleCapture::clear();
}

// Runs before the members are destroyed, so the data singletons and the sqlite manager are gone
// while the temporary folder still exists.
InstanceEnv::~InstanceEnv()
{
    CInstanceData::purgeShared();
    CDefinitionData::purgeShared();
    CUserData::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    cocos2d::CCTime::useSystemClock();
    if (m_bHadZone) {
        setenv("TZ", m_strZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

void InstanceEnv::loadWorldMap()
{
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    EXPECT_TRUE(pDefinitions->parseJson_TNWorldMap(worldMapFile("definitions/TNWorldMap.json").c_str()));
    EXPECT_TRUE(pDefinitions->parseJson_TNInstanceScene(worldMapFile("definitions/TNInstanceScene.json").c_str()));
    EXPECT_TRUE(
        pDefinitions->parseJson_TNInstanceStarBoxAward(worldMapFile("definitions/TNInstanceStarBoxAward.json").c_str()));
    // This table lies outside the world map folder, in the definitions folder beside it.
    EXPECT_TRUE(pDefinitions->parseJson_StaminaPickupDefinition(
        worldMapFile("../definitions/StaminaPickupDefinition.json").c_str()));
}

namespace {
// Calls fn with the fixture's scene object.
template <typename Fn>
void withScene(int nScene, Fn fn)
{
    // A failed ASSERT returns from this function only: fn is then not called, and the calling test
    // goes on with a failure recorded. The scene reference belongs to the parsed JSON, so fn
    // should not keep it.
    const std::string text = worldMapFile("instanceScenes.json");
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
    ASSERT_NE(nullptr, pEngine);
    const rapidjson::Value& scenes = KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "scenes");
    const rapidjson::Value& scene = KelvoHelper::KVJsonEngine::getSubDictionary_json(scenes, std::to_string(nScene).c_str());
    ASSERT_TRUE(scene.IsObject()) << nScene;
    fn(pEngine, scene);
}
}  // namespace

void InstanceEnv::giveSceneData(int nScene)
{
    withScene(nScene, [&](KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& scene) {
        EXPECT_EQ(nScene, CInstanceData::shared()->parseInstanceItemToMap(pEngine, scene));
    });
}

void InstanceEnv::giveSceneFile(int nScene)
{
    withScene(nScene, [&](KelvoHelper::KVJsonEngine*, const rapidjson::Value& scene) {
        EXPECT_TRUE(CInstanceData::saveInstanceItemToFile(nScene, scene));
    });
}

void InstanceEnv::passScene(int nScene, int nStars, bool bServer)
{
    // Scene 5 gives stage "5-1" and, for the server, record id "R5-1".
    const std::string strStage = std::to_string(nScene) + "-1";
    if (bServer) {
        SC_TNInstanceRecord record;
        record.TNInstanceRecordID = "R" + strStage;
        record.TNInstanceSceneID = nScene;
        record.TNInstanceID = strStage;
        record.FirstTimePass = "2014-06-01 09:00:00";
        record.ChallengeDate = "2014-06-01 09:00:00";
        record.TotalTimes = 1;
        record.StarsObtained = nStars;
        ASSERT_EQ(1, CUserData::shared()->updateRecTNInstanceRecord(&record));
    } else {
        TMP_SC_TNInstanceRecord record;
        record.TNInstanceID = strStage;
        record.FirstTimePass = "2014-06-01 09:00:00";
        record.ChallengeDate = "2014-06-01 09:00:00";
        record.TotalTimes = 1;
        record.StarsObtained = nStars;
        ASSERT_EQ(1, CUserData::shared()->updateRecTMPTNInstanceRecord(&record));
    }
}

void InstanceEnv::takeBox(int nScene)
{
    SC_TNStarBoxAwardPickup taken;
    taken.TNStarBoxAwardPickupID = "P" + std::to_string(nScene);
    taken.TNInstanceSceneID = nScene;
    // Lies between the 09:00 battle of passScene and the 10:00 starting clock.
    taken.PickupTime = "2014-06-01 09:30:00";
    ASSERT_EQ(1, CUserData::shared()->updateRecTNStarBoxAwardPickup(&taken));
}

// Changes the user info in memory only; unlike the constructor it does not save it. A type other
// than 1 sets the elite chapter.
void InstanceEnv::setCurrentChapter(int nType, int nTNWorldMapID)
{
    SC_UserInfo& info = *CUserInfo::shared()->m_pUserInfo;
    (nType == 1 ? info.m_nGeneralTNWorldMapID : info.m_nEssenceTNWorldMapID) = nTNWorldMapID;
}

void InstanceEnv::setNow(const char* szLocalTime)
{
    long seconds = 0;
    ASSERT_TRUE(KelvoHelper::CKVTime::convertTime(szLocalTime, &seconds)) << szLocalTime;
    cocos2d::CCTime::useVirtualClock(seconds);
}

// A ring slot says nothing about which chapter it holds, so the slots are searched by world map
// id. Empty slots are skipped, and a null window gives null.
CInsMap* chapterOf(CGuiInstance* pWindow, int nTNWorldMapID)
{
    for (int n = 0; pWindow && n < ns_GuiInstance::c_nRingSize; ++n) {
        CInsMap* pMap = pWindow->getInsMap(n);
        if (pMap && pMap->getTNWorldMapID() == nTNWorldMapID) return pMap;
    }
    return nullptr;
}

cocos2d::CCPoint boxCentreOf(CGuiInstance* pWindow, int nTNWorldMapID, int nScene)
{
    CInsMap* pMap = chapterOf(pWindow, nTNWorldMapID);
    EXPECT_NE(nullptr, pMap);
    if (!pMap) return cocos2d::CCPoint();
    // The box rectangle is relative to its chapter, so the chapter's x is added before the
    // container converts the point. With the chapter at x 640 and a box at 100, 60 wide, the
    // centre is 640 + 100 + 30 = 770.
    const cocos2d::CCRect r = pMap->getInsAwards().at(nScene)->getRect();
    return pWindow->getInsMapContainer()->convertToWorldSpace(
        cocos2d::CCPoint(pMap->getPositionX() + r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
}

std::string textIn(KelvoUI::CUIInterface* pLayout, const char* szName)
{
    // A null layout, a missing node, a node that is no text and a null text all give "", so an
    // empty result alone does not prove that the widget exists.
    auto* pText = pLayout ? dynamic_cast<KelvoUI::CUINode_Text*>(pLayout->getUINodeByName(szName)) : nullptr;
    const char* szText = pText ? pText->getText() : nullptr;
    return szText ? szText : "";
}

std::string labelOf(KelvoUI::CUIInterface* pBuild)
{
    KelvoUI::CUINode* pHolder = pBuild ? pBuild->getUINodeByName("Custom_InsSceneFnt") : nullptr;
    // Exactly one child is required, so a redraw that left the old label beside the new one would
    // also give "".
    if (!pHolder || !pHolder->getChildren() || pHolder->getChildren()->count() != 1) return "";
    auto* pLabel = dynamic_cast<cocos2d::CCLabelBMFont*>(pHolder->getChildren()->objectAtIndex(0));
    return pLabel ? std::string(pLabel->getString()) + "|" + pLabel->getFntFile() : "";
}

}  // namespace instest
