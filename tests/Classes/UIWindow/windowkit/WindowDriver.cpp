/*
 * Runs the client's windows inside a test, against databases in a folder of its own and a game
 * server in the test process. Construction opens the stores, signs the sample user in, loads the
 * tables and hooks the window manager's observers; a test then seeds data, pushes windows, sends
 * touches and steps frames, and reads back widgets, events, prompts and requests. Requests travel
 * through the client's own HTTP engine, so a test pumps frames until none is in flight. The
 * client's singletons are shared by the whole process, which is why destruction first lets pending
 * work arrive and then purges them. Logs and requests are counted from the position noted at
 * construction.
 */
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Audio/AudioManager.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/Liveness.h"
#include "Network/HttpEngine.h"
#include "local/KVFileCommit.h"
#include "Network/NetLocalPool.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UILayer.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVMethod.h"
#include "director/CCDirector.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"

USING_NS_CC;
using gameserver::GameServer;

namespace windowkit {

// The server's users.json is searched by this id in serverRecords, so the two must agree. Id and
// key are used together, to open the user's databases and again to sign in.
const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

namespace {

// Opened as binary so that the bytes reach the table loader unchanged. A missing file is reported
// as a failure but still returns, with an empty string.
std::string readSource(const char* szName)
{
    std::ifstream in(std::string(TARNELS_WINDOWKIT_DIR) + "tables/" + szName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "no kit table " << szName;
    return text.str();
}

// The sample player: every member present, so a test changes only what it shows.
const char* const kSamplePlayer =
    "{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"playerhead_1.png\",\"UserID\":10001,"
    "\"Level\":12,\"VIPLevel\":1,\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":85,"
    "\"GameCurrency\":15400,\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":42,"
    "\"TotalPhysicalPower\":72,\"PhyReEveryNeedTime\":360,\"PhyReRemainingTime\":\"2026-01-01 09:30:00\","
    "\"FriendsTeamLastUsed\":\"\",\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\","
    "\"AILevel\":1,\"MoveDuration\":5,\"LastSyncTime\":\"2026-01-01 00:00:00\",\"GeneralTNWorldMapID\":2,"
    "\"EssenceTNWorldMapID\":1,\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,"
    "\"LastLoginTime\":\"2026-01-01 00:00:00\",\"CreateTime\":\"2025-12-20 18:22:10\"}";

// The kit's sources are UTF-8, and the conversion applies to the "str" table alone; other tables
// go in byte for byte.
void loadTableFromSource(E_TabFile eTable, const char* szName)
{
    std::string bytes = readSource(szName);
    // The "str" table is stored in GBK, as the build's table converter writes it.
    if (eTable == E_TAB_STR) {
        std::string gbk;
        KelvoHelper::CKVMethod::utf8_to_mbcs(bytes, gbk);
        bytes.swap(gbk);
    }
    EXPECT_TRUE(CTableManager::shared()->loadTable(eTable, bytes.data(), bytes.size())) << szName;
}

// Every singleton a window test may have made, so the next test starts from nothing.
void purgeKitSingletons()
{
    // Pointers taken from these singletons are dead after this. The next call of shared() makes a
    // new object, which signInAs depends on when it sets up another account.
    CHttpInterfaceManager::purgeShared();
    CTarnelsDelegate::purgeShared();
    CUserInfo::purgeShared();
    CUserData::purgeShared();
    CCacheData::purgeShared();
    CDefinitionData::purgeShared();
    CInstanceData::purgeShared();
    CShopData::purgeShared();
    CGuiChatData::purgeShared();
    // The user's databases live in this driver's folder: closed as the logout closes them.
    KelvoDB::CKVSqliteMgr::shared()->closeAllDB();
    KelvoDB::CKVSqliteMgr::purgeShared();
}

}  // namespace

// Takes every sixth value from index 6 on, rounded to two decimals: a trace of 13 frames gives the
// values at 6 and 12, and 1.0467 becomes 1.05. A trace of six or fewer gives nothing.
std::vector<float> pulseSteps(const std::vector<float>& trace)
{
    std::vector<float> out;
    for (std::size_t i = 6; i < trace.size(); i += 6) out.push_back(std::round(trace[i] * 100) / 100);
    return out;
}

// The raw tables go in first, because the table pool and the audio manager are set up from them.
// The pool is purged so that no entry of earlier tables survives.
void useStandInTables()
{
    loadTableFromSource(E_TAB_STR, "str.txt");
    loadTableFromSource(E_TAB_AUDIO, "audio.txt");
    CTablePool::purgeShared();
    CTablePool::shared()->init();
    CAudioManager::shared()->init();
}

// Begins from the kit's file each time, so replacements do not add up: setting A and then B leaves
// B replaced and A as the kit has it.
void setStrText(const std::string& strKeyword, const std::string& strText)
{
    std::string bytes = readSource("str.txt");
    // The first row of a keyword wins, so the replacement goes in front of the kit's rows.
    const std::size_t body = bytes.find('\n', bytes.find('\n') + 1) + 1;
    // The insertion point is behind the second line break, which leaves the two heading lines in
    // place. Fields are separated by tabs and rows by line breaks, so neither may occur in the
    // keyword or the text.
    bytes.insert(body, "0\t" + strKeyword + "\t" + strText + "\n");
    std::string gbk;
    KelvoHelper::CKVMethod::utf8_to_mbcs(bytes, gbk);
    ASSERT_TRUE(CTableManager::shared()->loadTable(E_TAB_STR, gbk.data(), gbk.size()));
    CTablePool::shared()->init();
}

// The steps build on each other: the folder is set before a database is opened in it, the basic
// store is opened before the user's, and the account is set once its databases exist.
WindowDriver::WindowDriver(testkit::Harness::Drawing drawing, float frameWidth, float frameHeight)
    : m_env(frameWidth, frameHeight, drawing)
{
    // Stored times are local; the fixtures are written in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    m_dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    useStandInTables();
    CTarnelsConfig::setHttpTimeout(10);
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    // A fixed seed makes rand() give the same sequence in each run.
    seed(1);
    // Lines logged before this point, by the setup above or by an earlier driver, are left out of
    // logLines.
    m_nFirstLogLine = CCConsoleCapture::logLines().size();
    // A test may run several drivers in turn on its one session of the server.
    m_nFirstRequest = GameServer::shared().log().size();
    // Both observers capture this driver, so they must be removed before it goes. There is one
    // slot for each in the window manager, so a driver made while another lives takes over its
    // events.
    CUIWindowManager::setEventObserver(
        [this](E_UIWindowId eId, int nEvent) { m_vecDelivered.emplace_back(eId, nEvent); });
    // The parameters are copied because the caller's object may be gone when the test looks. An
    // opening without parameters is stored as an empty set, so it still counts as an opening.
    CUIWindowManager::setOpenObserver([this](E_UIWindowId eId, const cc_params* pParams) {
        m_mapOpened[eId].push_back(pParams ? *pParams : cc_params());
    });
}

// The order matters: replies are awaited and delivered while the windows and singletons they refer
// to still exist, then the windows go, then the singletons, and last the process-wide settings.
WindowDriver::~WindowDriver()
{
    // Nothing of this test may be delivered into the next one.
    extension::CCHttpClient::getInstance()->waitForWorker(15000);
    // Gives replies that the worker has finished the frames in which they are handed to their
    // targets.
    m_env.step(2);
    // The observers go before the windows do, so events posted while closing are not recorded in a
    // driver that is being destroyed.
    CUIWindowManager::setEventObserver(nullptr);
    CUIWindowManager::setOpenObserver(nullptr);
    manager()->clearAllUIWnd();
    m_env.step(1);
    // After the windows, since those may still use the data pools while they are being torn down.
    purgeKitSingletons();
    KelvoDB::CKVDBConfig::clearUserRelated();
    // These switches belong to the process and not to the driver, so they would otherwise carry
    // over into the next test.
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CTarnelsConfig::setHttpTimeout(0);
    GameServer::shared().clearSwitches();
}

// The manager takes a pointer to parameters it may change, so it gets a local copy that ends with
// this call. bWithParams set to false passes null, which a window can tell from an empty set.
CUIWindow* WindowDriver::pushWindow(E_UIWindowId eId, const cc_params& params, bool bWithParams)
{
    cc_params copy = params;
    manager()->pushUIWnd(eId, bWithParams ? &copy : nullptr);
    return manager()->FetchUIWnd(eId, false);
}

// Sends a touch to the middle of the widget through the harness, so the window's own touch
// handling decides what happens.
void WindowDriver::tap(CUIWindow* pWindow, const char* szName)
{
    CCPoint at = wndtest::centreOf(pWindow, szName);
    harness().tap(at.x, at.y);
}

// The widget is searched inside the row, because rows built from one template repeat the same
// names. A missing list, row or widget ends in the same assertion, and no touch is sent.
void WindowDriver::tapRow(CUIWindow* pWindow, const char* szList, int nRow, const char* szName)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nRow) : nullptr;
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    ASSERT_NE(nullptr, pNode) << szList << " row " << nRow << " has no " << szName;
    // The base class's size is asked for by name, bypassing an override in the widget. Half of it
    // is the local middle: 100 by 40 gives (50, 20), which is then turned into world coordinates.
    const CCSize size = pNode->CCNode::getContentSize();
    const CCPoint at = pNode->convertToWorldSpace(ccp(size.width / 2, size.height / 2));
    harness().tap(at.x, at.y);
}

// Moves in equal parts with a frame before each: dx 80 in 4 steps touches at 20, 40, 60 and 80
// from the start. The touch ends at the full distance, so zero steps make a press and a release
// with no move between.
void WindowDriver::drag(CUIWindow* pWindow, const char* szName, float dx, float dy, int nSteps)
{
    CCPoint at = wndtest::centreOf(pWindow, szName);
    harness().touchBegan(at.x, at.y);
    for (int i = 1; i <= nSteps; ++i) {
        step(1);
        harness().touchMoved(at.x + dx * i / nSteps, at.y + dy * i / nSteps);
    }
    harness().touchEnded(at.x + dx, at.y + dy);
}

// A texture answers with its image, a sprite button with its normal one. Another kind of widget is
// a test failure, while a null widget adds none here; both return an empty name.
std::string WindowDriver::image(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode)) return pTexture->getImageName();
    if (auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pNode)) return pButton->getNormalImageName();
    if (pNode) ADD_FAILURE() << szName << " shows no image";
    return "";
}

std::string WindowDriver::selectImage(CUIWindow* pWindow, const char* szName)
{
    auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(wndtest::widget(pWindow, szName));
    if (!pButton) {
        ADD_FAILURE() << szName << " is no sprite button";
        return "";
    }
    return pButton->getSelectImageName();
}

// A widget that is not found also gives false, so an expectation of false does not prove that the
// widget is there.
bool WindowDriver::enabled(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    return pNode && pNode->isEnable();
}

int WindowDriver::listItems(CUIWindow* pWindow, const char* szName)
{
    auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(wndtest::widget(pWindow, szName));
    if (!pList) {
        ADD_FAILURE() << szName << " is no list";
        return 0;
    }
    // The list is probed index by index until it returns null, so the count is of the rows before
    // the first gap.
    int n = 0;
    while (pList->getItemByIndex(n)) ++n;
    return n;
}

float WindowDriver::progress(CUIWindow* pWindow, const char* szName)
{
    auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(wndtest::widget(pWindow, szName));
    if (!pTexture) {
        ADD_FAILURE() << szName << " is no image";
        return 0;
    }
    return pTexture->getProgress();
}

// A missing widget reads as the origin, and as 0 in rotation and scale, so a test expecting those
// values should check the widget's presence separately.
CCPoint WindowDriver::position(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    return pNode ? pNode->getPosition() : CCPointZero;
}

float WindowDriver::rotation(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    return pNode ? pNode->getRotation() : 0.0f;
}

float WindowDriver::scale(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    return pNode ? pNode->getScale() : 0.0f;
}

// Returns the pad's texts as separate entries, in the order the pad gives them.
std::vector<std::string> WindowDriver::notes(CUIWindow* pWindow, const char* szName)
{
    auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(wndtest::widget(pWindow, szName));
    if (!pNotes) {
        ADD_FAILURE() << szName << " is no note pad";
        return {};
    }
    return pNotes->getTexts();
}

// Prompts are plain labels on the root layer, recognised by their z-order and not by a window id.
// The result is a snapshot of those present now, in child order; a prompt that has been removed is
// no longer listed.
std::vector<Prompt> WindowDriver::prompts()
{
    std::vector<Prompt> out;
    CCNode* pLayer = manager()->getUIRootLayer();
    if (!pLayer || !pLayer->getChildren()) return out;
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pLayer->getChildren(), pObject)
    {
        auto* pLabel = dynamic_cast<CCLabelTTF*>(pObject);
        if (!pLabel || pLabel->getZOrder() != ns_GuiAction::kPromptZOrder) continue;
        Prompt prompt;
        prompt.text = pLabel->getString();
        prompt.position = pLabel->getPosition();
        // The tag tells the two forms of prompt apart.
        prompt.bNodeForm = pLabel->getTag() == ns_GuiAction::kPromptTagLabel;
        out.push_back(prompt);
    }
    return out;
}

// The first value is read after one frame, so the scale at the moment of the call is not in the
// trace. The widget is looked up once and must stay alive for the whole run of frames.
std::vector<float> WindowDriver::scaleTrace(CUIWindow* pWindow, const char* szName, int nFrames)
{
    std::vector<float> out;
    KelvoUI::CUINode* pNode = wndtest::widget(pWindow, szName);
    if (!pNode) return out;
    for (int i = 0; i < nFrames; ++i) {
        step(1);
        out.push_back(pNode->getScale());
    }
    return out;
}

// Both outputs are optional and are left untouched when no confirm dialog is open, so a caller
// should look at the result first.
bool WindowDriver::messageBox(int* pKind, std::string* pText)
{
    if (!isOpen(E_UIWND_DialogConfirm)) return false;
    auto* pBox = dynamic_cast<CGuiDialogConfirm*>(held(E_UIWND_DialogConfirm));
    if (!pBox) return false;
    if (pKind) *pKind = pBox->getDlgType();
    if (pText) *pText = wndtest::textOf(pBox, "NotePad_Word");
    return true;
}

std::vector<int> WindowDriver::spyEvents(E_UIWindowId eId)
{
    std::vector<int> out;
    for (const SC_StandInRecord::SC_Event& e : spy(eId).vecEvents) out.push_back(e.nEvent);
    return out;
}

std::vector<int> WindowDriver::spiesOpened()
{
    return ns_StandIn::openedInOrder();
}

// Reads what the observer recorded since construction, in order of delivery and with repeats, so
// it also covers windows that have closed since.
std::vector<int> WindowDriver::eventsTo(E_UIWindowId eId) const
{
    std::vector<int> out;
    for (const auto& delivered : m_vecDelivered) {
        if (delivered.first == eId) out.push_back(delivered.second);
    }
    return out;
}

// Counts lines, not occurrences: a line holding the text twice adds one. An empty text matches
// each line logged since the driver was made.
int WindowDriver::logLines(const std::string& strText) const
{
    const std::vector<std::string>& lines = CCConsoleCapture::logLines();
    int n = 0;
    for (std::size_t i = m_nFirstLogLine; i < lines.size(); ++i) n += lines[i].find(strText) != std::string::npos;
    return n;
}

// Lays changes over the sample profile. strOverrides holds JSON members without the outer braces,
// such as "Level":30,"VIPLevel":2, and an empty string gives the sample as it stands.
void WindowDriver::player(const std::string& strOverrides)
{
    rapidjson::Document profile;
    profile.Parse(kSamplePlayer);
    rapidjson::Document changes;
    changes.Parse(("{" + strOverrides + "}").c_str());
    ASSERT_FALSE(changes.HasParseError()) << strOverrides;
    for (auto& m : changes.GetObject()) {
        // A member the sample does not have fails the test, so a misspelt name cannot pass
        // unnoticed. The return happens before the client has been given anything.
        ASSERT_TRUE(profile.HasMember(m.name)) << m.name.GetString();
        // A deep copy into the profile's allocator, because the value belongs to the document of
        // changes.
        profile[m.name].CopyFrom(m.value, profile.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    profile.Accept(writer);
    // Wrapped in "info" as the server's reply is, so the client's own parser reads it.
    const std::string text = std::string("{\"info\":") + buffer.GetString() + "}";
    ASSERT_TRUE(CUserInfo::shared()->parseJsonData_UserInfo(text.c_str()));
    // Saved too, so the player file and memory start out equal.
    ASSERT_TRUE(CUserInfo::shared()->saveData_UserInfo());
}

// Drops the record in memory and leaves the player file alone, so a later load can bring the
// player back.
void WindowDriver::noPlayer()
{
    CUserInfo::shared()->m_pUserInfo.reset();
}

// strUserData is a JSON object of sections, read by the parser that also handles the server's
// data. The pool is made before the JSON engine and lasts until the parse has returned.
void WindowDriver::userRecords(const std::string& strUserData)
{
    CNetLocalPool pool;
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(strUserData.c_str());
    ASSERT_TRUE(pEngine && pEngine->getRootJson().IsObject()) << strUserData;
    EXPECT_EQ(1, CUserData::shared()->parseJsonValue_UserData(pEngine, pEngine->getRootJson()));
}

// strRows is the JSON value placed under the table's name, and the parse happens within one pool
// scope.
void WindowDriver::definitions(const char* szTable, const std::string& strRows)
{
    // The index is cast to the table's enumerator, so sDefinitionDataFileDB must list its tables
    // in the order of E_TblDefinitionData.
    for (int t = 0; t < 42; ++t) {
        if (std::string(ns_DefinitionData::sDefinitionDataFileDB[t].szTblName) != szTable) continue;
        const std::string text = std::string("{\"") + szTable + "\":" + strRows + "}";
        CNetLocalPool pool;
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType((KelvoDB::E_TblDefinitionData)t, text.c_str()))
            << szTable;
        return;
    }
    ADD_FAILURE() << "no definition table " << szTable;
}

// strScene is the content of the InstanceData array, so several scenes may be given separated by
// commas. The parser takes a writable buffer, hence the local string.
void WindowDriver::sceneFile(const std::string& strScene)
{
    std::string reply = "{\"code\":1,\"errMsg\":\"\",\"info\":{\"InstanceData\":[" + strScene + "]}}";
    EXPECT_TRUE(CInstanceData::shared()->parseMultiJsonData(&reply[0])) << strScene;
}

bool WindowDriver::sceneFileExists(int nSceneId)
{
    return CInstanceData::shared()->isInstanceItemFileExist(nSceneId);
}

void WindowDriver::setNetwork(int nStatus)
{
    KelvoHelper::CKVNetwork::setNetStatusOverride(nStatus);
}

void WindowDriver::seed(unsigned int nSeed)
{
    srand(nSeed);
}

// Changes the account in the middle of a test. Windows are not closed here, so a test closes those
// that hold the first user's records beforehand. The observers and the log positions stay, and
// requests() goes on listing from the driver's start.
void WindowDriver::signInAs(const std::string& strUserId, const std::string& strKey)
{
    // As the destructor leaves the user side, then opened for the other account.
    purgeKitSingletons();
    KelvoDB::CKVDBConfig::clearUserRelated();
    EXPECT_TRUE(kvdbtest::initUserAsShell(strUserId.c_str(), strKey.c_str()));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(strUserId, strKey));
}

// Files gather in one folder per driver: a second fixture of another name joins the first, and one
// of the same name replaces it. The file is written before the server is pointed at the folder.
void WindowDriver::serverFixture(const std::string& strName, const std::string& strJson)
{
    ASSERT_TRUE(m_fixtures.write(strName + ".json", strJson));
    ASSERT_TRUE(GameServer::shared().useFixtureFolder(m_fixtures.path()));
}

std::vector<gameserver::LogEntry> WindowDriver::requests()
{
    std::vector<gameserver::LogEntry> out;
    std::vector<gameserver::LogEntry> log = GameServer::shared().log();
    // The position is capped at the log's present size, so a log that has become shorter gives an
    // empty list instead of an iterator past its end.
    log.erase(log.begin(), log.begin() + std::min(m_nFirstRequest, log.size()));
    for (gameserver::LogEntry& e : log) {
        // Leaves out requests whose path begins with "/api/" and those without a method name, so
        // tests see the game's calls.
        if (e.path.find("/api/") == 0 || e.methodName.empty()) continue;
        out.push_back(std::move(e));
    }
    return out;
}

// An entry that has a method name but an empty method is shown as "<batch>", which keeps its place
// in the sequence.
std::vector<std::string> WindowDriver::methods()
{
    std::vector<std::string> out;
    for (const gameserver::LogEntry& e : requests()) out.push_back(e.method.empty() ? "<batch>" : e.method);
    return out;
}

namespace {
// The target of a request a test sends itself: it keeps every reply it is handed.
class ReplyRecorder : public cocos2d::CCObject
{
public:
    // Enrolled for as long as the object lives and withdrawn in the destructor, with the token as
    // a member so that the two share one lifetime.
    ReplyRecorder() { ns_Liveness::enrol(this, m_token); }
    ~ReplyRecorder() override { ns_Liveness::withdraw(this); }
    // The text is copied during the call, since the buffer belongs to the caller. A null reply is
    // kept as "<null>", so it differs from no reply, for which send returns an empty string.
    void onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};
}  // namespace

// Sends one request and steps frames until it is answered. Other requests in flight are waited for
// as well, because pump watches the engine's total.
std::string WindowDriver::send(const std::string& strBody)
{
    ReplyRecorder* pRecorder = new ReplyRecorder();
    EXPECT_FALSE(strBody.empty());
    EXPECT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(ReplyRecorder::onReply),
                                       pRecorder, nullptr, false));
    EXPECT_TRUE(pump());
    // A request that failed to go out, or was not answered in time, gives an empty string here
    // besides the failures recorded above.
    std::string reply = pRecorder->replies.empty() ? std::string() : pRecorder->replies[0];
    // Gives up the reference that new created; the recorder has no other owner in this function.
    pRecorder->release();
    return reply;
}

// Returns false when requests are still in flight after the given seconds.
bool WindowDriver::pump(double seconds)
{
    // One frame at least: a request the last input queued goes out in it.
    testwait::awaitBackgroundWork();
    // Without this frame the count of requests in flight could still be 0 while one is queued, and
    // the wait below would end at once.
    step(1);
    if (!harness().stepUntil([]() { return CHttpEngine::getRequestsInFlight() == 0; },
                             []() { testwait::awaitBackgroundWork(); }, seconds))
        return false;
    // One more frame after the last reply, so that what its handler set going has a chance to
    // show.
    step(1);
    return true;
}

bool WindowDriver::stepUntil(const std::function<bool()>& done, const std::string& what, double seconds)
{
    return testwait::stepUntil(harness(), done, what, seconds);
}

// Joins the prompts for a single comparison: "Saved" and "Done" become "Saved|Done", and no prompt
// gives an empty string.
std::string WindowDriver::promptTexts()
{
    std::string texts;
    for (const Prompt& prompt : prompts()) texts += (texts.empty() ? "" : "|") + prompt.text;
    return texts;
}

// Takes names with or without a leading slash: "a.png" and "/a.png" give the same file in the user
// folder. The result speaks for that file alone.
bool WindowDriver::keepScreenshot(const std::string& strName)
{
    const std::string strFile = strName.empty() || strName[0] != '/' ? "/" + strName : strName;
    if (!screenshot(userFolder() + strFile)) return false;
    // An extra copy outside the test's own folder, made when the variable is set; failing to write
    // it does not change the result.
    if (const char* szKeep = std::getenv("TARNELS_SCREENSHOT_DIR")) screenshot(szKeep + strFile);
    return true;
}

// A frame that cannot be read gives the untouched default result, which looksDrawn reports as no
// frame when its pixel count is 0.
WindowDriver::FrameLook WindowDriver::lookAtFrame()
{
    FrameLook look;
    std::vector<unsigned char> rgba;
    int nWidth = 0, nHeight = 0;
    if (!harness().readFrame(rgba, nWidth, nHeight)) return look;
    std::set<unsigned int> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Keeps the top five bits of each channel, so near shades count as one colour: 8 and 15
        // both become 1. At most 32768 different values can result.
        colours.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        // Lit means that the three channels add up to more than 24: (8, 8, 8) is still dark, (9,
        // 8, 8) is lit.
        look.nLit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 24 ? 1 : 0;
    }
    look.nPixels = rgba.size() / 4;
    look.nColours = colours.size();
    return look;
}

::testing::AssertionResult WindowDriver::looksDrawn(std::size_t nMinColours)
{
    // The tests go from the plainest cause to the subtlest, and the first that fails gives the
    // message. Both limits are strict: of 1000 pixels at least 101 must be lit, and the colours
    // must exceed nMinColours, not just reach it.
    const FrameLook look = lookAtFrame();
    if (look.nPixels == 0) return ::testing::AssertionFailure() << "no frame drawn in pixel mode";
    if (look.nLit <= look.nPixels / 10)
        return ::testing::AssertionFailure() << "nearly all black: " << look.nLit << " of " << look.nPixels << " pixels lit";
    if (look.nColours <= nMinColours)
        return ::testing::AssertionFailure() << "a flat picture: " << look.nColours << " colours";
    return ::testing::AssertionSuccess();
}

}  // namespace windowkit
