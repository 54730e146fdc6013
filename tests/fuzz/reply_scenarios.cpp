/*
 * Runs named scenarios that open game windows, make them send a request and feed a chosen reply
 * back through the HTTP client into their handlers. run() drives one scenario: hold() stores the
 * records it needs, its send function opens windows and posts, pump() steps frames until nothing
 * is in flight, and restore() puts the device back. The device is built once from the server's
 * sample files, and the files, rows and store texts kept at that moment are what later restores
 * compare with and write back. Stores, windows, clock and HTTP client are process-wide singletons,
 * so scenarios run one after another and a reply has to be set with answer() before its run.
 * capture() takes the same path with a curl transport and writes the server's answers out as
 * inputs.
 */
#include "reply_scenarios.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Config/TarnelsConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Payment/PaymentMgr.h"
#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/BuyPower/GuiBuyPower.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivity.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "UIWindow/Instance/GUIInstanceRewardData.h"
#include "UIWindow/Instance/GuiInsReliefRefreshData.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/GuiInstanceReward.h"
#include "UIWindow/Instance/GuiInstanceStage.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/Mail/GuiMail.h"
#include "UIWindow/Mail/GuiMailText.h"
#include "UIWindow/MainScene/GuiMainScene.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerCard.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/PlayerInfo/GuiPlayerName.h"
#include "UIWindow/Register/GuiPlayerRegister.h"
#include "UIWindow/Register/GuiRegister.h"
#include "UIWindow/ReliefTroops/GuiReliefTroops.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDeleteSure.h"
#include "UIWindow/Storage/GuiStorageCompose.h"
#include "UIWindow/Storage/GuiStorageData.h"
#include "UIWindow/Storage/GuiStorageGoodsUse.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "UIWindow/Store/GuiStoreRefreshSure.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/TeamInstance/GuiBuyTeam.h"
#include "UIWindow/TeamInstance/GuiHeroSelection.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceEquipSelection.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceReplaceEquipSure.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatData.h"
#include "CDRecordingAudioBackend.h"
#include "DataPool/UserData/UserDataSchema.h"
#include "Network/ReplyCatchUp.h"
#include "SimpleAudioEngine.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "base/CCRandom.h"
#include "base/CCTime.h"
#include "base_inc/KVDBConfig.h"
#include "director/CCDirector.h"
#include "fuzz_support.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/gzip/KVGZip.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/network/KVNetwork.h"
#include "modules/time/KVTime.h"
#include "network/HttpClient.h"
#include "network/HttpCurlTransport.h"
#include "network/HttpTransport.h"
#include "scene/CCNode.h"
#include "sqlite/KVSqliteMgr.h"
#include "window_test_env.h"

using cocos2d::extension::CCHttpTransfer;

namespace replyscenarios {

namespace {

// Has to be the TNUserID of a record in users.json: readUser() searches for it and aborts without
// a match. Request bodies built here by hand name the same user.
const char* const kUserId = "10020";

// A file that cannot be opened gives an empty string and no error. Callers that depend on the
// content have to check it themselves, as readUser() does by requiring the parsed text to be an
// array or object.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// FUZZ_SERVER_DATA has to be a quoted string from the build, because it is joined to the slash as
// adjacent literals.
std::string serverData(const std::string& name) { return readFile(std::string(FUZZ_SERVER_DATA "/") + name); }

// The writer escapes control characters, so the text holds no raw NUL that would cut it short when
// it becomes a std::string.
std::string compact(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

}  // namespace

// Stops the process on a broken precondition in every build type, which assert would not do under
// NDEBUG. The latest console lines are printed first, since the reason for a failed parse or a
// refused request is usually logged there.
void require(bool bOk, const char* szWhat)
{
    if (bOk) return;
    const std::vector<std::string>& lines = cocos2d::CCConsoleCapture::logLines();
    // Starts ten lines before the end: with 13 lines it prints 3 to 12, with 4 it prints 0 to 3.
    // The size is compared first because the subtraction is unsigned and would wrap round.
    for (size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i)
        fprintf(stderr, "  %s\n", lines[i].c_str());
    fprintf(stderr, "reply scenarios: %s failed\n", szWhat);
    abort();
}

// Every post is answered with the reply set; in capture mode it goes to the stand-in server
// instead and its answer is kept.
class ReplyTransport : public cocos2d::extension::CCHttpTransport
{
public:
    // Called by the HTTP client for each post, on its worker, while the main thread sets replies
    // and reads counts; hence the lock. The post is counted before it is answered, so a request
    // whose server round trip fails still counts as sent.
    void perform(CCHttpTransfer& transfer, const std::atomic<bool>& abort) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nPosts;
            m_vecMethods.push_back(methodOf(transfer.body));
        }
        if (m_pServer) {
            // The round trip runs without the lock, so posts() and methods() are not held up by
            // the network. The lock is taken again just to store the answer.
            m_pServer->perform(transfer, abort);
            std::string text;
            // An answer is kept as plain text, because answer() compresses a reply itself. One
            // that is incomplete, empty or does not decompress still reaches the window through
            // the transfer, but it is not kept as a seed.
            if (transfer.completed && !transfer.responseData.empty() &&
                KelvoHelper::CKVGZip::decompress(&transfer.responseData, text)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_vecAnswers.push_back(text);
            }
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The transport itself always succeeds here: inputs vary the body and not the status or
        // the connection. An empty m_body arrives as a completed 200 with no bytes.
        transfer.completed = true;
        transfer.responseCode = 200;
        transfer.responseData.assign(m_body.begin(), m_body.end());
    }
    void interrupt() override
    {
        // A set reply is filled in at once, so there is something to interrupt only while a real
        // server is in use.
        if (m_pServer) m_pServer->interrupt();
    }

    // Sets the reply for the posts that follow and starts the count and the method list again, so
    // posts() tells how many requests went out since the last answer().
    void answer(const std::string& strReply)
    {
        std::string body;
        // gzcompress takes a pointer to non-const bytes, so it gets a copy. An empty reply skips
        // compression: there is no first byte to point at, and the window then gets an empty body
        // rather than a compressed nothing.
        std::string plain = strReply;
        require(plain.empty() || KelvoHelper::CKVGZip::gzcompress((unsigned char*)&plain[0], plain.size(), body),
                "compressing the reply");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_body = body;
        m_nPosts = 0;
        m_vecMethods.clear();
    }
    // One way: nothing here resets m_pServer to null, so once this is called the set replies are
    // no longer used, and takeOver() carries the server on to the next transport.
    void useServer() { m_pServer.reset(new cocos2d::extension::CCCurlHttpTransport()); }
    // The other transport's reply, posts, server and kept answers, for a client made anew.
    void takeOver(ReplyTransport& other)
    {
        // Locking the other transport is enough, because this one has not been handed to a client
        // yet and no other thread can reach it. It has to run while the other still exists, that
        // is before the old client is destroyed.
        std::lock_guard<std::mutex> lock(other.m_mutex);
        m_body = other.m_body;
        m_nPosts = other.m_nPosts;
        m_vecMethods.swap(other.m_vecMethods);
        m_pServer = std::move(other.m_pServer);
        m_vecAnswers.swap(other.m_vecAnswers);
    }
    int posts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nPosts;
    }
    std::vector<std::string> methods()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMethods;
    }
    std::vector<std::string> takeAnswers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        // Swapping leaves the kept list empty, so the next call returns just what arrived in
        // between. capture() relies on this to separate one scenario's answers from the next.
        out.swap(m_vecAnswers);
        return out;
    }

private:
    // The envelope's "method" (the body is "deviceID=...&methodName=doService&method=<name>&...").
    static std::string methodOf(const std::vector<char>& body)
    {
        const std::string text(body.begin(), body.end());
        // The equals sign keeps "&methodName=" from matching. For
        // "deviceID=7&methodName=doService&method=getX&a=1" the search stops at "&method=" and the
        // result is "getX". A method at the end of the body runs to its end, and a body without
        // the key gives an empty name.
        const std::string key = "&method=";
        const size_t nStart = text.find(key);
        if (nStart == std::string::npos) return std::string();
        const size_t nEnd = text.find('&', nStart + key.size());
        return text.substr(nStart + key.size(), nEnd == std::string::npos ? std::string::npos : nEnd - nStart - key.size());
    }

    // Guards the reply, the count, the method list and the kept answers, which the worker and the
    // main thread both touch.
    std::mutex m_mutex;
    // The reply as it goes over the wire, already compressed, so perform() just copies it.
    std::string m_body;
    int m_nPosts = 0;
    std::vector<std::string> m_vecMethods;
    // Null means posts are answered with m_body; set means they go to the server.
    std::unique_ptr<cocos2d::extension::CCCurlHttpTransport> m_pServer;
    std::vector<std::string> m_vecAnswers;
};

// Builds the device in the order of a login: account, storage layout, definitions, then the user's
// records through the client's own parsers. Whatever state it ends in becomes the reference for
// every later restore, so a step added here has to come before keepStorage().
Device::Device()
{
    m_root = fuzzsupport::scratchFolder("tarnels_fuzz_replies");
    require(!m_root.empty(), "the scratch folder");
    setenv("TARNELS_WRITABLE_PATH", m_root.c_str(), 1);
    // Stored times are local; the samples are written in UTC.
    setenv("TZ", "UTC", 1);
    // The C library may go on using the zone it read earlier until tzset() rereads TZ.
    tzset();
    m_pEnv.reset(new wndtest::WindowEnv());
    KelvoHelper::CKVNetwork::setNetStatusOverride(2);
    // The client owns the transport through the unique_ptr; m_pTransport is a borrowed pointer for
    // setting replies and reading counts. It is valid until the client is destroyed, so
    // renewHttpClient() has to replace both together.
    m_pTransport = new ReplyTransport();
    cocos2d::extension::CCHttpClient::getInstance()->setTransport(
        std::unique_ptr<cocos2d::extension::CCHttpTransport>(m_pTransport));
    // The storage registered afresh over this folder and user, whatever another program part
    // registered before.
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearAllForTests();
    CUserInfo::purgeShared();
    require(CTNDataManager::shared()->initDBConfig_Basic(), "the storage layout");
    // readUser() finds the key that signIn() needs, and the user's own storage is laid out after
    // an account is set.
    readUser();
    signIn();
    require(CTNDataManager::shared()->initDBConfig_UserRelated(), "the user's storage");
    loadDefinitions();
    storeUser();
    m_snapshot = m_root + "/snapshot";
    // The copy below is taken from files at rest: settle() waits for queued writes and purges the
    // stores and the shared database manager. That also empties memory, which is why reload()
    // follows the copy.
    settle();
    // The whole storage as the login left it, for the rare scenario that makes a store of its own.
    std::filesystem::copy(KelvoDB::CKVDBConfig::getRootPath(), m_snapshot, std::filesystem::copy_options::recursive);
    reload();
    // Every scenario starts at this whole second of the clock.
    m_nClock = (int64_t)cocos2d::CCTime::now() + 1;
    // The reference is taken after this reset, and restore() ends with the same two calls in the
    // same order. Otherwise the kept texts would describe a state that no later run starts from.
    resetEachRun();
    keepStorage();
}

// Windows close first, while the stores and the client their handlers use still exist. The files
// are removed last, after the connections on them are closed, and through an error code, because a
// destructor must not throw over a folder that cannot be deleted.
Device::~Device()
{
    closeWindows();
    settle();
    closeDatabases();
    // closeDatabases() drops the connections to the files but leaves the in-memory copies, since a
    // rebuild still needs them. This is the one place that closes them.
    for (Database& database : m_databases) sqlite3_close_v2(database.pKept);
    m_databases.clear();
    m_pEnv.reset();
    CDefinitionData::purgeShared();
    CHttpInterfaceManager::purgeShared();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

// Adds the records a scenario needs before its windows open. It has to run on a restored device:
// records from an earlier scenario would otherwise still be there.
void Device::hold(const std::string& strScenario)
{
    // Built once per scenario: every run starts at the same time of the clock, so "@today" is
    // the same day each time.
    auto held = m_holdings.find(strScenario);
    if (held == m_holdings.end()) held = m_holdings.emplace(strScenario, holdingsText(strScenario)).first;
    // An empty text is cached too, so a scenario without holdings is looked up once and afterwards
    // leaves the user store as it is.
    if (held->second.empty()) return;
    CNetLocalPool pool;
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(held->second.c_str());
    require(pEngine && CUserData::shared()->parseJsonValue_UserData(pEngine, pEngine->getRootJson()) == 1,
            "storing the scenario's holdings");
}

// Lays a scenario's records over the sample player's, section by section, and returns them as one
// user data object. If the sample holds ids 1 and 2 and the scenario lists 2 and 3, the section
// becomes 1 from the sample, then 2 and 3 from the scenario. Sections the scenario does not name
// are left out of the text.
std::string Device::holdingsText(const std::string& strScenario)
{
    static const std::string s_holdings = readFile(FUZZ_HOLDINGS);
    rapidjson::Document holdings;
    holdings.Parse(s_holdings.c_str());
    require(holdings.IsObject(), "reply_scenarios_holdings.json");
    const auto scenario = holdings.FindMember(strScenario.c_str());
    if (scenario == holdings.MemberEnd()) return std::string();
    require(scenario->value.IsObject(), "a scenario's holdings");
    rapidjson::Document sample;
    sample.Parse(m_records.c_str());
    rapidjson::Document userData(rapidjson::kObjectType);
    auto& allocator = userData.GetAllocator();
    for (const auto& section : scenario->value.GetObject()) {
        require(section.value.IsArray(), "a section of the holdings");
        rapidjson::Value merged(rapidjson::kArrayType);
        // The section starts with the sample's records, so the stored result does not hang on
        // whether the store replaces a section or merges into it. A section the sample lacks
        // starts empty, which lets a scenario bring in a new one.
        const auto held = sample.FindMember(section.name);
        if (held != sample.MemberEnd() && held->value.IsArray())
            for (const rapidjson::Value& record : held->value.GetArray()) merged.PushBack(rapidjson::Value(record, allocator), allocator);
        for (const rapidjson::Value& record : section.value.GetArray()) {
            // An empty object has no first member, and the key is read from it on the next step.
            require(record.IsObject() && record.MemberCount() > 0, "a record of the holdings");
            // The key is the record's first member, as the sample records are written.
            const auto& key = *record.MemberBegin();
            bool bReplaced = false;
            for (rapidjson::Value& other : merged.GetArray()) {
                const auto found = other.FindMember(key.name);
                // Values compare with their type, so a key written as the number 5 does not match
                // the text "5" and the record would be added beside the old one. Write keys in the
                // holdings as the sample does.
                if (found == other.MemberEnd() || found->value != key.value) continue;
                // The whole record is replaced, not merged field by field, so a holdings record
                // has to carry every field the parser needs. The loop goes on, so a key that
                // occurs twice is replaced in both places.
                other.CopyFrom(record, allocator);
                bReplaced = true;
            }
            if (!bReplaced) merged.PushBack(rapidjson::Value(record, allocator), allocator);
        }
        // Names and records are copied into this document's allocator because the holdings and the
        // sample are separate documents. The array itself is moved in, and merged is null
        // afterwards.
        userData.AddMember(rapidjson::Value(section.name, allocator), merged, allocator);
    }
    std::string text = compact(userData);
    // "@today" stands for the start of the device's game day, for records that count today only
    // (the same time whichever run of the scenario it is).
    std::string strDayStart;
    std::string strDayEnd;
    // Read from the virtual clock that resetEachRun() set, which is what makes the cached text
    // right for later runs too.
    require(KelvoHelper::CKVTime::getTimeRange(KelvoHelper::CKVTime::E_TimeRange_GameDay, strDayStart, strDayEnd),
            "the game day");
    // The quotes belong to the search, so just a value that is exactly this mark is replaced and a
    // longer text containing it stays. The search resumes where the replacement was put, which
    // ends because a time text does not contain the mark.
    const std::string strToday = "\"@today\"";
    for (size_t nAt = text.find(strToday); nAt != std::string::npos; nAt = text.find(strToday, nAt))
        text.replace(nAt, strToday.size(), "\"" + strDayStart + "\"");
    return text;
}

void Device::answer(const std::string& strReply) { m_pTransport->answer(strReply); }
int Device::posts()
{
    // A request is counted when the worker takes it; none is left waiting for the worker.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    return m_pTransport->posts();
}

std::vector<std::string> Device::methods()
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    return m_pTransport->methods();
}
void Device::useServer() { m_pTransport->useServer(); }
std::vector<std::string> Device::takeAnswers() { return m_pTransport->takeAnswers(); }

// Runs frames until no request is in flight and returns false if that takes more than nMaxFrames.
// Waiting for the worker and the file writer before each frame ties progress to frames and not to
// thread timing, so an input plays the same way on each run.
bool Device::pump(int nMaxFrames)
{
    for (int i = 0; i < nMaxFrames; ++i) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        KelvoDB::CKVFileCommit::waitForQueue();
        m_pEnv->step(1);
        // Checked after every frame and not once per request, because a reply's handler may send a
        // further request, as the deposit flow does when it confirms the order.
        if (CHttpEngine::getRequestsInFlight() == 0) {
            // Two more frames let the windows act on the last reply before the caller looks at the
            // result.
            m_pEnv->step(2);
            // What the last frames queued for the file writer is on disk before the state is read.
            KelvoDB::CKVFileCommit::waitForQueue();
            return true;
        }
    }
    return false;
}

// Returns the device to its kept state by the cheapest way that works: nothing if no store
// changed, rewriting the changed files and rows and reading those stores again, or copying the
// whole storage afresh. Windows have to close first, since their pending replies still need the
// singletons that are purged next.
void Device::restore()
{
    closeWindows();
    // Safe to swap the client here because closeWindows() has just waited until no request was in
    // flight.
    renewHttpClient();
    CGuideHelper::purgeShared();
    CGuiGuideMain::purgeShared();
    size_t nNames = 0;
    const char* const* pNames = CHttpInterfaceManager::teardownNames(&nNames);
    // The definition tables are the server's and never change here: they stay. The kept stores
    // stay too unless the scenario changed them (below).
    std::vector<const char*> names;
    // Filters the program's own teardown list, so a singleton registered there later is purged
    // without a change here. The names are borrowed pointers into that list.
    for (size_t i = 0; i < nNames; ++i) {
        const std::string strName = pNames[i];
        if (strName != "CDefinitionData" && strName != "CUserData" && strName != "CUserInfo" && strName != "CMailData")
            names.push_back(pNames[i]);
    }
    ns_PurgeRegistry::runTeardown(names.data(), names.size());
    CGuiTeamJsonData::purgeShared();
    CGuiBuyTeamJsonData::purgeShared();
    CTarnelsDelegate::purgeShared();
    CCacheData::purgeShared();
    CPaymentMgr::purgeShared();
    // The device settings as the device was made: none read, so a window that finds none saves
    // its default again.
    CSettings::purgeShared();
    // This run's catch-up mark goes, as a login's catch-up takes it.
    CHttpEngine::caughtUp();
    // The file comparison below must not run while a write is still queued; it could find the old
    // bytes, and the write would then land in the next scenario.
    KelvoDB::CKVFileCommit::waitForQueue();
    unsigned nChanged = 0;
    // A false result can come after some files or rows were already put back, which does no harm:
    // the branch below deletes the storage and starts again from the snapshot.
    if (!restoreStorage(nChanged)) {
        m_eLastReset = kRebuilt;
        // Both sets of connections, the program's and the device's own, have to be closed before
        // the files go. A connection left open would go on using a deleted file.
        settle();
        closeDatabases();
        const std::filesystem::path root = m_strStorageRoot;
        std::filesystem::remove_all(root);
        std::filesystem::copy(m_snapshot, root, std::filesystem::copy_options::recursive);
        // The snapshot is older than the kept state (the first reading wrote some stores): the
        // kept files and rows go over it, so the storage is the kept one, every store file there.
        writeKeptStorage();
        reload();
    } else {
        // A store is read again where its file changed or its memory did (a reader that kept
        // something it did not write).
        for (int eStore = 0; eStore < kStores; ++eStore)
            if (storeText(eStore) != m_storeTexts[eStore]) nChanged |= 1u << eStore;
        m_eLastReset = nChanged ? kInPlace : kUnchanged;
        if (nChanged) KelvoDB::CKVFileCommit::waitForQueue();
        // Bit eStore of nChanged stands for that store. If just the mails changed, nChanged is 1
        // shifted by kMails and the other stores keep their memory.
        for (int eStore = 0; eStore < kStores; ++eStore)
            if (nChanged & (1u << eStore)) reloadStore(eStore);
    }
    // keepStorage() opens the connections a rebuild closed and takes the databases' present
    // versions as the next run's starting point. The kept bytes and rows stay those of the first
    // call, so small differences cannot add up from one restore to the next.
    resetEachRun();
    keepStorage();
    // A store that does not read back as the device was made would carry this scenario into the
    // next one; so would a request still counted as under way.
    if (m_eLastReset != kUnchanged) {
        // Unchanged stores were compared with their kept texts a moment ago, so this second check
        // is for stores that were read again.
        for (int eStore = 0; eStore < kStores; ++eStore)
            require(storeText(eStore) == m_storeTexts[eStore], "putting the stores back");
    }
    // Covers the catch-up counters and the number of requests in flight, which no store text
    // contains.
    require(catchUpText() == m_strCatchUp, "ending the scenario's requests");
}

void Device::renewHttpClient()
{
    // The client's queues keep a block of their own from one request to the next, which would
    // let a scenario leave the heap larger than it found it.
    std::unique_ptr<ReplyTransport> pNext(new ReplyTransport());
    // The count and the method list move to the new transport, so posts() still answers for the
    // finished scenario after run() has restored the device. This has to come before
    // destroyInstance(), which takes the old transport with it.
    pNext->takeOver(*m_pTransport);
    cocos2d::extension::CCHttpClient::destroyInstance();
    // Taken before the move below, which leaves pNext null.
    m_pTransport = pNext.get();
    cocos2d::extension::CCHttpClient::getInstance()->setTransport(std::move(pNext));
}

// Closes the windows twice, because replies that arrive while the first batch goes may open new
// ones. A request that does not finish in between aborts, since its handler would otherwise run in
// the next scenario.
void Device::closeWindows()
{
    CTarnelsDelegate::shared()->dropHttpEngineResponse();
    CUIWindowManager::shared()->clearAllUIWnd();
    m_pEnv->step(1);
    if (CHttpEngine::getRequestsInFlight() > 0) require(pump(), "the closing windows' replies");
    CUIWindowManager::shared()->clearAllUIWnd();
    m_pEnv->step(1);
    // The prompts of this scenario fade by themselves; the next one must not find them.
    if (cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer()) {
        // Collected first and removed afterwards: removing a node changes the very array of
        // children being walked.
        std::vector<cocos2d::CCNode*> prompts;
        cocos2d::CCObject* pObject = nullptr;
        CCARRAY_FOREACH(pLayer->getChildren(), pObject)
        {
            auto* pNode = dynamic_cast<cocos2d::CCNode*>(pObject);
            if (pNode && pNode->getZOrder() == ns_GuiAction::kPromptZOrder) prompts.push_back(pNode);
        }
        for (cocos2d::CCNode* pNode : prompts) pNode->removeFromParentAndCleanup(true);
    }
}

// Reads the sample files into texts: the user's key, profile and records, and the two relief
// offers. Nothing is stored yet; storeUser() does that once the account and the storage exist.
void Device::readUser()
{
    rapidjson::Document users;
    users.Parse(serverData("users.json").c_str());
    require(users.IsArray(), "users.json");
    for (const rapidjson::Value& user : users.GetArray()) {
        if (!user.IsObject() || !user.HasMember("TNUserID") || std::string(user["TNUserID"].GetString()) != kUserId)
            continue;
        m_key = user["EncryptionKey"].GetString();
        // The user's values over the profile fixture's, as the server completes them.
        rapidjson::Document profile;
        profile.Parse(serverData("getUserInfo.json").c_str());
        require(profile.IsObject() && profile.HasMember("info") && profile["info"].IsObject(), "getUserInfo.json");
        rapidjson::Value& info = profile["info"];
        for (const auto& member : user["UserInfo"].GetObject()) {
            // Assigning or adding a rapidjson value moves it, so it first needs a copy made with
            // the profile document's allocator. Moving the users document's own value would empty
            // the record being walked.
            rapidjson::Value value(member.value, profile.GetAllocator());
            if (info.HasMember(member.name)) {
                info[member.name] = value;
            } else {
                info.AddMember(rapidjson::Value(member.name, profile.GetAllocator()), value, profile.GetAllocator());
            }
        }
        m_profile = "{\"info\":" + compact(info) + "}";
        // Kept as text because it is used twice: storeUser() stores it as the login's full sync,
        // and holdingsText() parses it again as the base for a scenario's records.
        m_records = compact(user["UserData"]);
    }
    // An empty key doubles as the sign that no record had the wanted user id.
    require(!m_key.empty(), "the sample user");
    rapidjson::Document offers;
    offers.Parse(serverData("reliefOffers.json").c_str());
    // The friend whose heroes and teams are lent. The relief scenarios set the same id on their
    // windows, so a change here has to be made there too.
    require(offers.IsObject() && offers.HasMember("10002"), "reliefOffers.json");
    const rapidjson::Value& offer = offers["10002"];
    // Wrapped as a complete server reply, because the friend's windows are opened with the reply
    // text as their parameter.
    m_heroOffer = "{\"code\":1,\"errMsg\":\"\",\"info\":{\"AlreadyCardNum\":0,\"TNUserHeroCards\":" +
                  compact(offer["TNUserHeroCards"]) + "}}";
    m_teamOffer = "{\"code\":1,\"errMsg\":\"\",\"info\":{\"AlreadyCardNum\":0,\"UserCardTeam\":" +
                  compact(offer["UserCardTeam"]) + "}}";
}

void Device::signIn()
{
    require(CUserInfo::shared()->setAccountInfo(kUserId, m_key), "the account");
}

void Device::loadDefinitions()
{
    // The table name picks the file and also names the failure. A missing file reads as empty
    // text, so a table absent from the samples shows up as its parser refusing that text.
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        // Each file holds the table's text as the client stores it.
        const std::string text = serverData(std::string("definitions/") + entry.szTblName + ".json");
        CNetLocalPool pool;
        require(CDefinitionData::shared()->parseJson_DefinitionDataByType(entry.eTbl, text.c_str()), entry.szTblName);
    }
}

// Fills the stores through the client's own parsers and savers, so files and tables get the layout
// the client itself writes. The constructor then settles, which drops the memory again and leaves
// the files as the source for reload().
void Device::storeUser()
{
    require(CUserInfo::shared()->parseJsonData_UserInfo(m_profile.c_str()), "the profile");
    require(CUserInfo::shared()->saveData_UserInfo(), "the player file");
    // The full sync of the login, which makes every table.
    std::string records = "{\"code\":1,\"errMsg\":\"\",\"info\":" + m_records + "}";
    // Several of these parsers take a pointer to non-const text, so each reply is built in a named
    // string whose buffer they can be given.
    require(CUserData::shared()->parseJsonData(&records[0]) == 1, "the user records");
    rapidjson::Document scenes;
    scenes.Parse(serverData("instanceScenes.json").c_str());
    std::string list;
    // The file holds the scenes as an object by id, while the reply needs a list:
    // {"101":A,"102":B} becomes [A,B].
    for (auto& scene : scenes["scenes"].GetObject()) list += (list.empty() ? "" : ",") + compact(scene.value);
    std::string reply = "{\"code\":1,\"errMsg\":\"\",\"info\":{\"InstanceData\":[" + list + "]}}";
    require(CInstanceData::shared()->parseMultiJsonData(&reply[0]), "the scenes");
    std::string activities = serverData("getActInstanceDefinitionDataInfo.json");
    require(CInstanceData::shared()->parseActInsJsonData(&activities[0]), "the activities");
    rapidjson::Document mailboxes;
    mailboxes.Parse(serverData("mailboxes.json").c_str());
    const std::string mails = "{\"code\":1,\"errMsg\":\"\",\"info\":" + compact(mailboxes["10001"]) + "}";
    CMailData::shared()->getPostData(true);
    require(CMailData::shared()->parseJsonData(mails.c_str(), false) == 1, "the mails");
    // The shop list as the server's first answer gives it.
    std::string shop = serverData("getShopInfo.json");
    CShopData::shared()->parseJsonData(&shop[0]);
    // The login's account, remembered as the login window saves it.
    loginAccount();
    require(CLocalAccount::shared()->saveRecAccount(CGuiLoginData::shared()->getAccount()), "the remembered account");
}

// The login time is fixed, so the saved account has the same text each time. With a real time, the
// accounts store would differ from its kept text after each reload.
void Device::loginAccount()
{
    SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    account.clear();
    account.m_strTNUserID = kUserId;
    account.m_strUserNetKey = m_key;
    account.m_nDisplay = 1;
    account.m_strLoginTime = "2026-12-16 09:00:00";
}

// Brings the storage to rest: queued writes are waited for first, then the stores are purged, and
// the shared database manager goes last because the stores work through it. The device's own
// connections are not touched; closeDatabases() handles those.
void Device::settle()
{
    KelvoDB::CKVFileCommit::waitForQueue();
    CUserData::purgeShared();
    CUserInfo::purgeShared();
    CMailData::purgeShared();
    CInstanceData::purgeShared();
    CShopData::purgeShared();
    CLocalAccount::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
}

void Device::reload()
{
    for (int eStore = 0; eStore < kStores; ++eStore) reloadStore(eStore);
}

// Drops one store from memory and fills it again from its file. Used for the first load and by
// restore(), so both arrive at the same memory and their texts can be compared.
void Device::reloadStore(int eStore)
{
    switch (eStore) {
    case kAccounts:
        CLocalAccount::purgeShared();
        loginAccount();
        // Saved again as the login does, so the remembered accounts are read into memory too.
        require(CLocalAccount::shared()->saveRecAccount(CGuiLoginData::shared()->getAccount()), "the remembered account");
        break;
    case kPlayer:
        CUserInfo::purgeShared();
        // The purged object has lost its account, so the user is signed in again before the player
        // file is read.
        signIn();
        require(CUserInfo::shared()->loadData_UserInfo(), "the player file read");
        break;
    case kUser:
        CUserData::purgeShared();
        require(CUserData::shared()->loadDBData(true), "the user records read");
        break;
    case kMails:
        CMailData::purgeShared();
        // The result is not required here; in restore(), a mail store that failed to load shows up
        // when its text is compared with the kept one.
        CMailData::shared()->loadDBData(true);
        break;
    }
}

// Sets everything that would make two runs of one input differ or that a scenario may have used
// up: random numbers, clock, recorded sounds, login account, scenes and shop list. It comes after
// the stores are restored and before the state is kept.
void Device::resetEachRun()
{
    // The random numbers and the clock as the first scenario found them.
    cocos2d::CCRandom::seed(1);
    // The C library's rand() has its own state beside CCRandom, so both are seeded.
    srand(1);
    cocos2d::CCTime::setVirtualClock(m_nClock, 0);
    // The cast fails and nothing is cleared when another audio backend is in place. With the
    // recording one, the events would pile up from one scenario to the next.
    if (auto* pAudio = dynamic_cast<CocosDenshion::CDRecordingAudioBackend*>(
            CocosDenshion::SimpleAudioEngine::sharedEngine()->getBackend()))
        pAudio->clearEvents();
    loginAccount();
    // The scene pool reads its scenes when first asked, so it starts empty each time.
    CInstanceData::purgeShared();
    CInstanceData::shared()->loadLocalActInsData();
    // The shop list as the store last had it, valid now, so the store does not ask again.
    static const std::string s_shop = serverData("getShopInfo.json");
    std::string shop = s_shop;
    CShopData::purgeShared();
    CShopData::shared()->parseJson_ShopData(shop.c_str());
    long now = 0;
    KelvoHelper::CKVTime::getLocalTime(&now);
    // The list is valid from a minute before the virtual clock to 36000 seconds, ten hours, after
    // it. The range has to be worked out from that clock, because the real time would drift away
    // from it during a long session.
    CShopData::shared()->VaidateStartTime = (int)(now - 60);
    CShopData::shared()->VaidateEndTime = (int)(now + 36000);
}

// ---- the device's state

namespace {

// What a write to the file changes: its inode (a file written anew and renamed into place), size
// and times.
std::string statText(const std::string& strPath)
{
    // Two equal texts let restoreStorage() skip reading the file. The change time is included
    // because a write moves it even if the size stays the same and the modification time is set
    // back. A file that cannot be examined gives an empty text.
    struct stat info;
    if (stat(strPath.c_str(), &info) != 0) return std::string();
    return std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) +
           "." + std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_sec) + "." +
           std::to_string(info.st_ctim.tv_nsec);
}

// Every file and folder below the folder (true for a folder), by path; false when it cannot be
// read. Plain POSIX: std::filesystem's iterator took milliseconds for the storage's few files.
bool listFolder(const std::string& strFolder, std::vector<std::pair<std::string, bool>>& out)
{
    // A folder is added before its contents, and within a folder the order is whatever readdir
    // gives, so callers that need a stable order sort. On failure the list holds what could be
    // read.
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir) return false;
    bool bOk = true;
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName == "." || strName == "..") continue;
        const std::string strPath = strFolder + "/" + strName;
        bool bFolder = pEntry->d_type == DT_DIR;
        // Some file systems leave the entry type unset, and a folder would then pass for a file.
        if (pEntry->d_type == DT_UNKNOWN) {
            struct stat info;
            bFolder = stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        out.emplace_back(strPath, bFolder);
        // The recursive call stands first in the condition, so the remaining folders are still
        // listed after one has failed.
        if (bFolder) bOk = listFolder(strPath, out) && bOk;
    }
    closedir(pDir);
    return bOk;
}

// Gives -1 when the value cannot be read. Finalizing a statement that was never prepared is
// allowed and does nothing.
long long pragmaValue(sqlite3* pDb, const char* szSql)
{
    sqlite3_stmt* pStatement = nullptr;
    long long nValue = -1;
    if (sqlite3_prepare_v2(pDb, szSql, -1, &pStatement, nullptr) == SQLITE_OK && sqlite3_step(pStatement) == SQLITE_ROW)
        nValue = sqlite3_column_int64(pStatement, 0);
    sqlite3_finalize(pStatement);
    return nValue;
}

// Every page of one database into another (SQLite's online backup): the rows, the tables and
// the schema as they are, whoever else has the file open.
bool copyDatabase(sqlite3* pFrom, sqlite3* pTo)
{
    sqlite3_backup* pBackup = sqlite3_backup_init(pTo, "main", pFrom, "main");
    if (!pBackup) return false;
    // A count of -1 copies all pages in one step. finish is called whatever the step returned,
    // because it frees the backup; a destination locked by another connection ends in false, and
    // restoreStorage() then falls back to the rebuild.
    const int nStep = sqlite3_backup_step(pBackup, -1);
    return sqlite3_backup_finish(pBackup) == SQLITE_OK && nStep == SQLITE_DONE;
}

// A database's schema and rows as text, each table's rows in order.
std::string databaseText(sqlite3* pDb)
{
    // Writes the schema first and then each table's rows, sorted as text. Rows that were rewritten
    // in another order therefore give the same text, since SQLite promises no order without ORDER
    // BY.
    std::string text;
    std::vector<std::string> tables;
    auto rows = [pDb](const std::string& strSql, const std::function<void(sqlite3_stmt*)>& onRow) {
        sqlite3_stmt* pStatement = nullptr;
        if (sqlite3_prepare_v2(pDb, strSql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(pStatement) == SQLITE_ROW) onRow(pStatement);
        return sqlite3_finalize(pStatement) == SQLITE_OK;
    };
    auto cell = [](sqlite3_stmt* pStatement, int nColumn) {
        // The type is read before the text, because asking for the text may convert the value. It
        // goes into the cell, so the integer 1 gives "1:1" and the text 1 gives "3:1" and the two
        // are told apart.
        const int nType = sqlite3_column_type(pStatement, nColumn);
        if (nType == SQLITE_NULL) return std::string("null");
        const char* szText = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, nColumn));
        return std::to_string(nType) + ":" + (szText ? szText : "");
    };
    const bool bSchema = rows("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt* pRow) {
        text += "schema " + cell(pRow, 0) + " " + cell(pRow, 1) + " " + cell(pRow, 2) + "\n";
        // The 3 is SQLite's type code for text that cell() puts in front. The names are collected
        // here and the tables read after this statement is finished.
        if (cell(pRow, 0) == "3:table") tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(pRow, 1)));
    });
    if (!bSchema) return "unreadable\n";
    for (const std::string& strTable : tables) {
        std::vector<std::string> lines;
        rows("SELECT * FROM \"" + strTable + "\"", [&](sqlite3_stmt* pRow) {
            std::string line = strTable + ":";
            for (int i = 0; i < sqlite3_column_count(pRow); ++i) line += " " + cell(pRow, i);
            lines.push_back(line);
        });
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines) text += line + "\n";
    }
    return text;
}

void appendText(std::string& text, const std::string& value)
{
    // The length in front keeps neighbouring fields apart: "ab" and "c" give "2:ab1:c", while "a"
    // and "bc" give "1:a2:bc". Joined bare, both would read "abc" and a change could go unseen.
    text += std::to_string(value.size()) + ":" + value;
}

// A user record with every column and every nested record.
template <typename V>
void appendRecord(std::string& text, const V& record)
{
    text += "{";
    // The schema visitor calls this for each column with its own type, so a column added to the
    // schema is compared without a change here. The branches are chosen at compile time because
    // the string and number code would not compile for each other's types.
    visitUserColumns(record, [&text](const char* szName, const auto& field, E_UserColumnKind) {
        using T = typename std::decay<decltype(field)>::type;
        text += szName;
        text += "=";
        if constexpr (std::is_same<T, std::string>::value) {
            appendText(text, field);
        } else if constexpr (std::is_same<T, float>::value) {
            char number[64];
            // Hexadecimal notation prints a float exactly. With std::to_string, which gives six
            // decimals, two nearby values could look the same.
            snprintf(number, sizeof(number), "%a", static_cast<double>(field));
            text += number;
        } else {
            text += std::to_string(field);
        }
        text += ";";
    });
// The schema file then expands to one compile-time branch per table, and the nested loops count
// just in the branch whose record type is V. The others are discarded, so their fields need not
// exist in V.
#define USERDATA_TABLE(Num, Name, Record, Road) if constexpr (std::is_same<V, Record>::value) {
#define USERDATA_NESTED(Field, Record) \
    for (const auto& nested : record.Field) appendRecord(text, nested);
#define USERDATA_TABLE_END() }
#include "DataPool/UserData/UserDataSchema.def"
    text += "}";
}

template <typename V>
void appendRecords(std::string& text, const char* szSection, const std::map<std::string, V*>& records)
{
    // The map is walked in key order, so the text does not depend on the order in which the
    // records came in. A null record still writes its key, which keeps it distinct from a missing
    // one.
    text += std::string("\n[") + szSection + "]";
    for (const auto& entry : records) {
        text += "\n";
        appendText(text, entry.first);
        if (entry.second) appendRecord(text, *entry.second);
    }
}

void appendMails(std::string& text, const char* szList, const VecTNUserEmail& mails)
{
    // Mails are written in list order and not sorted, so a list that was merely reordered counts
    // as changed. A null entry leaves an empty line and so keeps its place.
    text += std::string("\n[") + szList + "]";
    for (const auto& pMail : mails) {
        text += "\n";
        if (!pMail) continue;
        for (const std::string* pField : {&pMail->TNUserEmailID, &pMail->SenderId, &pMail->SenderName, &pMail->Date,
                                          &pMail->Title, &pMail->Message, &pMail->DepositDefinitionID})
            appendText(text, *pField);
        text += " " + std::to_string(pMail->EmailType) + " " + std::to_string(pMail->ReadFlag) + " " +
                std::to_string(pMail->RewardFlag) + " " + std::to_string(pMail->DeleteFlag);
        for (const SC_TNEmailReward& reward : pMail->vecTNEmailReward) {
            text += " (";
            appendText(text, reward.TNEmailRewardID);
            text += " " + std::to_string(reward.GoodsType) + " " + std::to_string(reward.GoodsID) + " " +
                    std::to_string(reward.Amount) + ")";
        }
    }
}

void appendAccount(std::string& text, const SC_RecAccount& account)
{
    for (const std::string* pField : {&account.m_strTNUserID, &account.m_strUserNetKey, &account.m_strAccountName,
                                      &account.m_strPwdMD5, &account.m_strLoginTime})
        appendText(text, *pField);
    text += " " + std::to_string(account.m_nDisplay);
}

}  // namespace

// Describes a store as memory holds it, loaded flags included, without comparing it to its file.
// Two equal texts mean that store needs no reload. A field left out here could carry a scenario's
// change into the next one unnoticed, so new state in a store belongs here as well.
std::string Device::storeText(int eStore)
{
    std::string text;
    switch (eStore) {
    case kAccounts:
        text += "[accounts] " + std::to_string(CLocalAccount::shared()->isLoaded());
        for (const auto& entry : CLocalAccount::shared()->getMapSCRecAccount()) {
            text += "\n";
            appendText(text, entry.first);
            appendAccount(text, entry.second);
        }
        break;
    case kPlayer: {
        CUserInfo* pInfo = CUserInfo::shared();
        text += "[player] " + std::to_string(pInfo->m_eAccSource) + " " + std::to_string(pInfo->m_eLoginMethod) + " " +
                std::to_string(pInfo->isInBatch()) + " ";
        for (const std::string* pField : {&pInfo->m_strChannel, &pInfo->m_strPlatformUserId, &pInfo->m_strSession,
                                          &pInfo->m_strTNUserID, &pInfo->m_strUserNetKey})
            appendText(text, *pField);
        if (const SC_UserInfo* pRecord = pInfo->m_pUserInfo.get()) {
// The field list calls one of these for each player field, by type. Both are undefined straight
// after use, and the key argument is not needed for the text.
#define REPLY_SCENARIOS_TEXT(key, field) \
    text += " ";                         \
    appendText(text, pRecord->field);
#define REPLY_SCENARIOS_INT(key, field) text += " " + std::to_string(pRecord->field);
            SC_USERINFO_FIELDS(REPLY_SCENARIOS_TEXT, REPLY_SCENARIOS_INT)
#undef REPLY_SCENARIOS_TEXT
#undef REPLY_SCENARIOS_INT
        } else {
            text += " none";
        }
        break;
    }
    case kUser: {
        CUserData* pUser = CUserData::shared();
// Expands to one call per section of the schema: the JSON key becomes the heading and, pasted onto
// m_map, the name of the member. The two TMP maps are named by hand below.
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) appendRecords(text, #JsonKey, pUser->m_map##JsonKey);
#include "DataPool/UserData/UserDataSchema.def"
        appendRecords(text, "TMP_TNInstanceRecord", pUser->m_mapTMP_TNInstanceRecord);
        appendRecords(text, "TMP_TNActInstanceRecord", pUser->m_mapTMP_TNActInstanceRecord);
        text += "\n[user] ";
        // With the loaded flags in the text, a store that was read just in part differs from the
        // kept one even if the records it has are the same.
        for (unsigned char nLoaded : pUser->m_arrLoaded) text += std::to_string(nLoaded);
        text += " " + std::to_string(pUser->m_bGuideProgressUnread) + std::to_string(pUser->m_bFullSyncNotWritten);
        break;
    }
    case kMails: {
        CMailData* pMails = CMailData::shared();
        text += "[mail] " + std::to_string(pMails->isLoaded()) + std::to_string(pMails->isFullSync()) + " ";
        appendText(text, pMails->getLastViewEmailTime());
        appendMails(text, "live", pMails->m_vecTNUserEmail);
        appendMails(text, "flagged", pMails->m_vecDeletedTNUserEmail);
        break;
    }
    }
    return text + "\n";
}

// Written as counts and flags, so it can be compared with the text kept when the device was made,
// in which no request was under way.
std::string Device::catchUpText()
{
    return "[catch-up] " + std::to_string(CReplyCatchUp::outstanding()) + " " + std::to_string(CReplyCatchUp::isBehind()) +
           " " + std::to_string(CReplyCatchUp::isMarked()) + " " + std::to_string(CHttpEngine::getRequestsInFlight()) + "\n";
}

// Joins memory, settings, windows, clock, database rows and other files into one text, so that two
// moments of the device can be compared as strings. It reads the databases through the device's
// own connections, which keepStorage() has to have opened.
std::string Device::stateText()
{
    std::string text;
    for (int eStore = 0; eStore < kStores; ++eStore) text += storeText(eStore);
    text += catchUpText() + "[settings]";
    for (E_SettingsKey eKey : {eSettingsKey_Music, eSettingsKey_LocalNotifications}) {
        int nValue = 0;
        // A setting that has not been read yet says "none", which differs from one that was read
        // and holds 0.
        text += CSettings::shared()->getCached(eKey, &nValue) ? " " + std::to_string(nValue) : std::string(" none");
    }
    text += "\n[login] ";
    appendAccount(text, CGuiLoginData::shared()->getAccount());
    text += "\n[windows] " + std::to_string(CUIWindowManager::shared()->getTopUIWndId());
    if (cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer())
        text += " " + std::to_string(pLayer->getChildrenCount());
    text += "\n[clock] " + std::to_string(cocos2d::CCTime::now()) + "\n";
    for (const Database& database : m_databases) text += "[database " + database.strFile + "]\n" + databaseText(database.pLive);
    std::vector<std::pair<std::string, bool>> entries;
    listFolder(m_strStorageRoot, entries);
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        // Databases are already in the text by their rows. Their raw bytes and the files beside
        // them can differ while the rows are the same.
        if (isDatabaseFile(entry.first)) continue;
        text += "[file " + entry.first + "] ";
        appendText(text, entry.second ? std::string("folder") : readFile(entry.first));
        text += "\n";
    }
    return text;
}

// The "-wal" and "-shm" files are the ones SQLite puts beside a database in write-ahead mode; they
// come and go with connections. Paths are compared as plain strings, so both sides have to be in
// the normal form that keepStorage() sets up.
bool Device::isDatabaseFile(const std::string& strPath) const
{
    for (const std::string& strFile : m_databaseFiles)
        if (strPath == strFile || strPath == strFile + "-wal" || strPath == strFile + "-shm") return true;
    return false;
}

// Does two jobs. On the first call it finds the store files and keeps their rows, the other files'
// bytes and the store texts; on later calls it opens closed connections again and notes the
// databases' present versions.
void Device::keepStorage()
{
    if (m_databaseFiles.empty()) {
        // listFolder() builds paths as root, slash, name. The root is therefore stored without
        // doubled or trailing slashes, or the same file would have two spellings and be taken for
        // a new one.
        m_strStorageRoot = std::filesystem::path(KelvoDB::CKVDBConfig::getRootPath()).lexically_normal().string();
        while (m_strStorageRoot.size() > 1 && m_strStorageRoot.back() == '/') m_strStorageRoot.pop_back();
        // Every store's file, a database or not; each lies below the storage root.
        for (int eType = KelvoDB::LDBT_CacheData; eType <= KelvoDB::LDBT_UserData; ++eType) {
            const std::string strFile = KelvoDB::CKVDBConfig::getDBFile(static_cast<KelvoDB::E_LocalDBType>(eType));
            if (!strFile.empty()) m_databaseFiles.push_back(std::filesystem::path(strFile).lexically_normal().string());
        }
        m_strPlayerFolder = std::filesystem::path(KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo)).lexically_normal().string();
    }
    for (size_t i = 0; i < m_databaseFiles.size(); ++i) {
        const std::string& strFile = m_databaseFiles[i];
        // A store whose file does not exist yet stays out of m_databases. If a scenario creates
        // it, restoreStorage() sees a store file it does not know and asks for the rebuild.
        if (access(strFile.c_str(), F_OK) != 0) continue;
        auto found = std::find_if(m_databases.begin(), m_databases.end(),
                                  [&strFile](const Database& database) { return database.strFile == strFile; });
        if (found == m_databases.end()) {
            Database database;
            database.strFile = strFile;
            // The value -1 marks a database that belongs to none of the four reloadable stores; a
            // change in it makes restoreStorage() mark them all.
            database.eStore = strFile == KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_UserData)   ? kUser
                              : strFile == KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_MailData) ? kMails
                              : strFile == KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_LocalAccount) ? kAccounts
                                                                                                        : -1;
            m_databases.push_back(database);
            // Looked up again because push_back may have moved the vector's elements.
            found = m_databases.end() - 1;
        }
        // Null on the first call and after closeDatabases(). The file is opened without the create
        // flag, so one that has vanished is an error here and not a new empty database.
        if (!found->pLive)
            require(sqlite3_open_v2(strFile.c_str(), &found->pLive, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
                    "opening a store file beside the program's connection");
        if (!found->pKept) {
            // The rows as the device was made, which every restore puts back.
            require(sqlite3_open(":memory:", &found->pKept) == SQLITE_OK && copyDatabase(found->pLive, found->pKept),
                    "keeping a store's rows");
        }
        found->nVersion = pragmaValue(found->pLive, "PRAGMA data_version");
        found->nSchema = pragmaValue(found->pLive, "PRAGMA schema_version");
    }
    // A filled map means the reference was already taken. Taking it again would make whatever the
    // last scenario left behind the new normal.
    if (!m_files.empty()) return;
    // The other files as the device was made, and the stores as memory holds them.
    std::vector<std::pair<std::string, bool>> entries;
    require(listFolder(m_strStorageRoot, entries), "listing the storage");
    for (const auto& entry : entries) {
        if (isDatabaseFile(entry.first)) continue;
        KeptFile& kept = m_files[entry.first];
        kept.bFolder = entry.second;
        if (kept.bFolder) continue;
        kept.strBytes = readFile(entry.first);
        kept.strStat = statText(entry.first);
    }
    for (int eStore = 0; eStore < kStores; ++eStore) m_storeTexts[eStore] = storeText(eStore);
    m_strCatchUp = catchUpText();
}

// Writes the kept files and rows over a storage just copied from the snapshot. Needs the program's
// stores settled and the device's connections closed, and leaves both for the caller to open
// again.
void Device::writeKeptStorage()
{
    for (const auto& entry : m_files) {
        if (entry.second.bFolder) {
            std::filesystem::create_directories(entry.first);
            continue;
        }
        std::filesystem::create_directories(std::filesystem::path(entry.first).parent_path());
        std::ofstream out(entry.first, std::ios::binary | std::ios::trunc);
        out.write(entry.second.strBytes.data(), (std::streamsize)entry.second.strBytes.size());
        require(out.good(), "writing a kept file back");
    }
    for (const Database& database : m_databases) {
        std::filesystem::create_directories(std::filesystem::path(database.strFile).parent_path());
        sqlite3* pFile = nullptr;
        // Opening creates a database file that is not there, and the backup then fills it page by
        // page. The handle is closed before the result is checked, because SQLite may hand one out
        // even when opening failed.
        const bool bOk = sqlite3_open(database.strFile.c_str(), &pFile) == SQLITE_OK && copyDatabase(database.pKept, pFile);
        sqlite3_close_v2(pFile);
        require(bOk, "writing a kept store back");
    }
}

void Device::closeDatabases()
{
    for (Database& database : m_databases) {
        sqlite3_close_v2(database.pLive);
        // Null tells keepStorage() to open the file again. The in-memory copy in pKept stays,
        // since a rebuild writes from it.
        database.pLive = nullptr;
    }
}

// Puts changed files and rows back without closing the program's connections, and sets a bit in
// nChanged for each store to be read again. False means that cannot be done: an entry was added,
// lost or changed its kind, a schema changed, or something could not be read or written. Part of
// the work may be done by then, so the caller has to rebuild.
bool Device::restoreStorage(unsigned& nChanged)
{
    std::vector<std::pair<std::string, bool>> entries;
    if (!listFolder(m_strStorageRoot, entries)) return false;
    // Counts the entries that were also there when the device was made. Unknown ones end the loop
    // early, so a count below m_files.size() at the end means a kept file or folder is gone.
    size_t nSeen = 0;
    for (const auto& entry : entries) {
        const std::string& strPath = entry.first;
        if (isDatabaseFile(strPath)) {
            // isDatabaseFile() knows every store that could exist, while m_databases holds those
            // that did. A path in the first and not in the second was created by the scenario.
            const bool bKnown = std::any_of(m_databases.begin(), m_databases.end(), [&strPath](const Database& database) {
                return strPath == database.strFile || strPath == database.strFile + "-wal" ||
                       strPath == database.strFile + "-shm";
            });
            // A store the device did not have when it was made.
            if (!bKnown) return false;
            continue;
        }
        const auto found = m_files.find(strPath);
        if (found == m_files.end()) return false;
        KeptFile& kept = found->second;
        ++nSeen;
        if (entry.second != kept.bFolder) return false;
        if (kept.bFolder) continue;
        std::string strStat = statText(strPath);
        // The usual case ends here, without reading the file.
        if (strStat == kept.strStat) continue;
        // A file rewritten with the same bytes has a new stat text but needs no reload, so just
        // the text is updated below.
        if (readFile(strPath) != kept.strBytes) {
            {
                // The inner block closes the stream, so the bytes are on their way to the file
                // before its new size and times are read.
                std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
                out.write(kept.strBytes.data(), (std::streamsize)kept.strBytes.size());
                if (!out.good()) return false;
            }
            // The player's file is read by the player's store; the scenes, activities and shop
            // list are read again for every scenario; any other file may be anyone's.
            if (strPath.compare(0, m_strPlayerFolder.size(), m_strPlayerFolder) == 0) {
                nChanged |= 1u << kPlayer;
            } else if (strPath.find("/DIR_InstanceData/") == std::string::npos &&
                       strPath.find("/DIR_ShopData/") == std::string::npos) {
                // Sets one bit per store: with four stores, 16 minus 1 is 15, bits 0 to 3.
                nChanged |= (1u << kStores) - 1;
            }
            strStat = statText(strPath);
        }
        kept.strStat = strStat;
    }
    if (nSeen != m_files.size()) return false;
    for (Database& database : m_databases) {
        if (access(database.strFile.c_str(), F_OK) != 0 || !database.pLive) return false;
        // The same version means no other connection has committed since keepStorage(), so the
        // rows are still the kept ones.
        if (pragmaValue(database.pLive, "PRAGMA data_version") == database.nVersion) continue;
        // A table made or dropped: the program's connection has it registered.
        if (pragmaValue(database.pLive, "PRAGMA schema_version") != database.nSchema) return false;
        // Written through the device's connection into the open file, so the program's connection
        // stays valid and sees the old rows at its next read.
        if (!copyDatabase(database.pKept, database.pLive)) return false;
        nChanged |= database.eStore >= 0 ? 1u << database.eStore : (1u << kStores) - 1;
    }
    return true;
}

// ---- scenarios

namespace {

// The window manager takes a pointer to non-const parameters, hence the copy, and gets null rather
// than an empty list when there are none. A window that is not there after the push stops the run
// at once instead of sending nothing later.
CUIWindow* open(E_UIWindowId eId, const cc_params& params = cc_params())
{
    cc_params copy = params;
    CUIWindowManager::shared()->pushUIWnd(eId, params.size() ? &copy : nullptr);
    CUIWindow* pWindow = CUIWindowManager::shared()->FetchUIWnd(eId, false);
    require(pWindow != nullptr, "opening a window");
    return pWindow;
}

template <class T>
T* open(E_UIWindowId eId, const cc_params& params = cc_params())
{
    // The call without a template argument picks the plain open() above, as T cannot be deduced.
    // The cast gives the scenario the class's own button handlers.
    T* pWindow = dynamic_cast<T*>(open(eId, params));
    require(pWindow != nullptr, "opening a window of its class");
    return pWindow;
}

// The window a tap opened, on top of the others.
CUIWindow* opened(E_UIWindowId eId)
{
    // Being on top is what proves that the tap worked: a tap that opened nothing leaves the
    // earlier window there and fails here.
    require(CUIWindowManager::shared()->getTopUIWndId() == eId, "the window a tap opens");
    CUIWindow* pWindow = CUIWindowManager::shared()->FetchUIWnd(eId, false);
    require(pWindow != nullptr, "the window a tap opens");
    return pWindow;
}

// The confirmation a tap asked for, confirmed; a paid button held while the device is behind
// asked for none.
void confirm()
{
    if (CUIWindowManager::shared()->getTopUIWndId() != E_UIWND_PromptHandle) return;
    wndtest::pressButton(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, false), "Button_Confirm");
}

// The equipment list's row chosen: the item's detail window, with the item the list selected.
CUIWindow* equipmentDetail(int nRow)
{
    // Rows count from 0, and which item stands in which row comes from the sample and the
    // scenario's holdings. The detail window depends on the selection the list makes, so it is
    // reached by a tap and not opened directly.
    wndtest::pressItem(wndtest::item(open(E_UIWND_TeamEquipment), "UIList_list", nRow), "Button_Select");
    return opened(E_UIWND_TeamEquipmentDetail);
}

// The requests waiting for the player's answer, as the friend screen's refresh reads them.
void friendRequests()
{
    // Has to be called before the friend request window opens, so that its list has a row to tap.
    std::string requests = serverData("getFriendRequestList.json");
    require(CGUIFriendData::shared()->parseFriendRequestJsonData(&requests[0]) == 1, "the friend requests");
}

// The window's reply handler registered with the engine for the request body, as the window's
// own send does (the waiting window shown).
void request(cocos2d::CCObject* pTarget, SEL_HttpEngineCallback pfnHandler, const std::string& strBody)
{
    // Sends without a tap, for handlers whose button the sample player may not be able to press.
    // The body has to be one the window itself would send, since in capture mode the server
    // answers it.
    require(!strBody.empty() && CHttpEngine::onRequest(E_Url_GameServer, strBody, pfnHandler, pTarget, nullptr, true),
            "sending the request");
}

}  // namespace

const std::vector<Scenario>& scenarios()
{
    // A scenario's name is also its key in the holdings file, the first line of its inputs and the
    // name of its captured files, so renaming one means changing those too. Order matters as well,
    // because pick() turns an unknown name into an index. Scenarios that press the same button,
    // such as equipment-gene and equipment-gene-compose, differ by their holdings.
    static const std::vector<Scenario> s_scenarios = {
        {"store-list",
         [] {
             CShopData::purgeShared();  // no list held: the store asks for one as it opens
             open(E_UIWND_Store);
         }},
        {"store-buy",
         [] {
             open(E_UIWND_Store);
             open<CGuiStoreBuy>(E_UIWND_StoreBuy, wndtest::params({2}))->onBtnClick_ButtonBuy();
         }},
        {"store-refresh",
         [] {
             open(E_UIWND_Store);
             open<CGuiStoreRefreshSure>(E_UIWND_StoreRefreshSure)->onBtnClick_ButtonSure();
         }},
        {"buy-gold", [] { open<CGuiBuyGold>(E_UIWND_BuyGold)->onBtnClick_ButtonUse(); }},
        {"buy-stamina", [] { open<CGuiBuyPower>(E_UIWND_BuyPower)->onClickButton_Confirm(); }},
        {"buy-team-slot", [] { open<CGuiBuyTeam>(E_UIWND_TeamInstanceBuyTeam)->onBtnClick_Button_Unlock(); }},
        {"study-school", [] { wndtest::pressButton(open(E_UIWND_StudySchool), "Button_StudyIteamI"); }},
        {"seven-day-gift", [] { wndtest::pressButton(open(E_UIWND_ServerOpenGift), "Button_Get"); }},
        {"lottery-draw",
         [] {
             // Set before the window opens, because the draw request depends on the kind of dial
             // held in the shared entry data.
             CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
             open<CGuiLottery>(E_UIWND_Lottery)->httpRequestDialData(3);
         }},
        {"lottery-info",
         [] {
             CGuiLottery* pLottery = open<CGuiLottery>(E_UIWND_Lottery);
             request(pLottery, httpengine_selector(CGuiLottery::handleLotteryInfoReply),
                     CGuiLotteryEntryData::shared()->getPostData());
         }},
        {"mail-deposits",
         [] {
             CGuiMail* pMail = open<CGuiMail>(E_UIWND_Mail);
             request(pMail, httpengine_selector(CGuiMail::getDepositPostCallback),
                     CGUIMailData::shared()->getDepositDataPostData());
         }},
        {"mail-attachments",
         [] {
             CGuiMailText* pText = open<CGuiMailText>(E_UIWND_MailText, wndtest::params("5001"));
             request(pText, httpengine_selector(CGuiMailText::getAttachCallback),
                     CGUIMailData::shared()->getMailAttachPostData("5001"));
         }},
        {"relief-friend-heroes",
         [] {
             auto* pList = open<CGuiReliefTroopsFriendList>(E_UIWND_ReliefTroopsFriendList);
             // The mode decides what a tap on a friend asks for: 1 for heroes here, 2 for teams in
             // the next scenario.
             pList->setMode(1);
             pList->onBtnClick_ListItem(0);
         }},
        {"relief-friend-teams",
         [] {
             auto* pList = open<CGuiReliefTroopsFriendList>(E_UIWND_ReliefTroopsFriendList);
             pList->setMode(2);
             pList->onBtnClick_ListItem(0);
         }},
        {"relief-borrow-heroes",
         [] {
             auto* pHeroes = open<CGuiReliefTroopsFriendHero>(E_UIWND_ReliefTroopsFriendHero,
                                                              wndtest::params(device().heroOffer().c_str()));
             // The window is opened with the offer alone, so the friend it came from has to be set
             // before anything is borrowed.
             pHeroes->setFriendID("10002");
             pHeroes->onBtnClick_List_HeroSelect(0);
             pHeroes->onBtnClick_OK();
         }},
        {"relief-borrow-team",
         [] {
             auto* pTeams = open<CGuiReliefTroopsFriendTroop>(E_UIWND_ReliefTroopsFriendTroop,
                                                              wndtest::params(device().teamOffer().c_str()));
             pTeams->setFriendID("10002");
             pTeams->onBtnClick_SelTeam();
         }},
        {"relief-return-heroes",
         [] {
             // The borrowed hero the player picked in the relief list.
             open<CGuiReliefTroops>(E_UIWND_ReliefTroops)->onBtnClick_ListItem(0);
             // This window is told nothing about the hero; it relies on the one picked by the tap
             // before it.
             open<CGuiReliefTroopsHeroDeleteSure>(E_UIWND_ReliefTroopsHeroDeleteSure)->onBtnClick_Button_Delete_Hero_Sure();
         }},
        {"stage-scene",
         [] {
             CGuiInstanceStage* pStage = open<CGuiInstanceStage>(E_UIWND_InstanceStage, wndtest::params({1, 1, 101}));
             request(pStage, httpengine_selector(CGuiInstanceStage::ResponseInsSceneData),
                     CInstanceData::shared()->getPostData(101));
         }},
        {"world-map-star-box",
         [] {
             CGuiInstance* pMap = open<CGuiInstance>(E_UIWND_Instance, wndtest::params({1, 1}));
             request(pMap, httpengine_selector(CGuiInstance::ResponsePickupAward),
                     ns_UIRequest::getPostData("userGainInstanceStarBoxAward",
                                               {{"TNUserID", kUserId}, {"TNInstanceSceneID", 101}}));
         }},
        {"world-map-scenes",
         [] {
             CGuiInstance* pMap = open<CGuiInstance>(E_UIWND_Instance, wndtest::params({1, 1}));
             request(pMap, httpengine_selector(CGuiInstance::ResponseInsData),
                     CInstanceData::shared()->getMultiPostData({101, 102}));
         }},
        {"world-map-stamina",
         [] {
             CGuiInstance* pMap = open<CGuiInstance>(E_UIWND_Instance, wndtest::params({1, 1}));
             request(pMap, httpengine_selector(CGuiInstance::handleGetPowerResponseData),
                     CGUIBuyPowerData::shared()->getGainDailyPowerPostData());
         }},
        {"world-map-month-card",
         [] {
             CGuiInstance* pMap = open<CGuiInstance>(E_UIWND_Instance, wndtest::params({1, 1}));
             request(pMap, httpengine_selector(CGuiInstance::handleGetDiamondResponseData),
                     CNetMethod::getUserIdPostData("getMonthCardAward"));
         }},
        {"chapter-star-reward",
         [] {
             open<CGuiInstanceReward>(E_UIWND_InstanceReward, wndtest::params({1, 1}))->onClickBtn_Instance_Star_Reward(1);
         }},
        {"relief-refresh",
         [] {
             open<CGuiInstanceTeam>(E_UIWND_InstanceTeam, wndtest::params({1, 1, 101, 0}))->onClickBtn_Relief_Refresh();
         }},
        {"hub-stamina",
         [] {
             auto* pHub = open<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
             request(pHub, httpengine_selector(CGuiMainScene_V2::handleGetPowerResponseData),
                     CGUIBuyPowerData::shared()->getGainDailyPowerPostData());
         }},
        {"hub-month-card",
         [] {
             auto* pHub = open<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
             request(pHub, httpengine_selector(CGuiMainScene_V2::handleGetDiamondResponseData),
                     CNetMethod::getUserIdPostData("getMonthCardAward"));
         }},
        {"team-members",
         [] {
             open(E_UIWND_TeamInstance);
             auto* pSelection = open<CGuiHeroSelection>(E_UIWND_HeroSelection);
             // The last member taken out of the team, then the change sent.
             pSelection->unSelectMemberWithStrTNUserHeroCardsID(4);
             pSelection->handleUISpriteButton_UpdateTeamMember();
         }},
        {"team-equipment-unload",
         [] { open<CGuiTeamInstance>(E_UIWND_TeamInstance)->handle_UISpriteButton_TeamCombo_EquipmentUnload(); }},
        {"team-equipment-change",
         [] {
             // The team window is opened first because the selection window works on the team
             // shown there.
             open(E_UIWND_TeamInstance);
             open<CGuiTeamInstanceEquipSelection>(E_UIWND_TeamInstanceEquipSelection)
                 ->handleUISpriteButton_ChangeEquipment(0);
         }},
        {"team-equipment-sure",
         [] {
             open(E_UIWND_TeamInstance);
             open<CGuiTeamInstanceReplaceEquipSure>(E_UIWND_TeamInstanceReplaceEquipSure, wndtest::params("202"))
                 ->onBtnClick_ButtonSure();
         }},
        {"hero-resolve",
         [] {
             open<CGuiHeroResolveStart>(E_UIWND_HeroResolveStart, wndtest::params("106"))->onBtnClick_Button_StartResolve();
         }},
        {"skill-replace",
         [] {
             CGuiHeroSkillReplace* pReplace = open<CGuiHeroSkillReplace>(E_UIWND_HeroSkillReplace);
             request(pReplace, httpengine_selector(CGuiHeroSkillReplace::skillReplaceResult),
                     CGuiHeroSkillReplaceData::shared()->getHeroSkillReplacePostData("501", 2));
         }},
        {"storage-sell",
         [] {
             // Opened for no goods, so it stays open whatever the sample's stacks are.
             CGuiStorageGoodsUse* pUse = open<CGuiStorageGoodsUse>(E_UIWND_StorageGoodsUse);
             // A gold dragon of the stack, sold as the button sells it.
             request(pUse, httpengine_selector(CGuiStorageGoodsUse::onSellReply),
                     CGuiStorageData::shared()->getSellGoodsPostData("1501", 21, 1));
         }},
        {"storage-compose",
         [] {
             cc_params params = wndtest::params({1});
             params.push_back(std::string("1502"));
             params.push_back(2);
             params.push_back(7);
             open<GuiStorageCompose>(E_UIWND_StorageCompose, params)->onBtnClick_Button_Compose();
         }},
        {"player-name",
         [] {
             CGuiPlayerName* pName = open<CGuiPlayerName>(E_UIWND_SystemPlayerName);
             request(pName, httpengine_selector(CGuiPlayerName::handleUpdateUserNameRequest),
                     CGuiPlayerAllData::shared()->getUpdateUserNamePostData("Fuzzed"));
         }},
        {"player-random-name", [] { open<CGuiPlayerName>(E_UIWND_SystemPlayerName)->onBtn_Button_RandomName(); }},
        {"player-portrait",
         [] { open<CGuiPlayerCard>(E_UIWND_SystemPlayerCard)->onBtnClick_Button_Card("playerhead_2.png"); }},
        {"player-info-name",
         [] {
             CGuiPlayerInfo* pInfo = open<CGuiPlayerInfo>(E_UIWND_PlayerInfo);
             request(pInfo, httpengine_selector(CGuiPlayerInfo::handleUpdateUserNameRequest),
                     CGuiPlayerAllData::shared()->getUpdateUserNamePostData("Fuzzed"));
         }},
        {"login-bonus", [] { open<CGuiRegister>(E_UIWND_Register)->onBtnClick_Button_Item_Select(0); }},
        {"chat-messages",
         [] {
             CGuiChat* pChat = open<CGuiChat>(E_UIWND_Chat);
             request(pChat, httpengine_selector(CGuiChat::handleGetChatMsgResponseData),
                     CGuiChatData::shared()->getChatMessagePostData(kUserId));
         }},
        {"daily-activity-lottery",
         [] {
             CGuiEverydayActivity* pDaily = open<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
             pDaily->sendLotteryInfo(CGuiLotteryEntryData::shared()->getPostData());
         }},
        {"account-binding",
         [] {
             CUIWindow* pRegister = open(E_UIWND_PlayerRegister);
             for (const char* szInput : {"Text_Name", "Text_Password", "Text_PasswordConfirm"}) {
                 auto* pInput = dynamic_cast<KelvoUI::CUINode_Text*>(wndtest::widget(pRegister, szInput));
                 require(pInput != nullptr, "the binding window's inputs");
                 pInput->setText(std::string(szInput) == "Text_Name" ? "brisca20" : "secret20");
             }
             wndtest::pressButton(pRegister, "Button_Register");
         }},
        // The payment view's answer for a paid order: the purchase flow asks the server for the
        // booked deposit, then confirms the order.
        {"deposit", [] { CPaymentMgr::shared()->responseBuyDiamond(0, "ORDER-10020-1"); }},
        // The unread deposit notice opened from the mail list: marked read, its deposit asked for.
        {"mail-read",
         [] {
             CGuiMail* pMail = open<CGuiMail>(E_UIWND_Mail);
             pMail->onBtnClick_ButtonItemSelect("5003");
         }},
        // A read mail without attachments deleted from its text window: flagged, then the
        // deletion sent.
        {"mail-delete",
         [] {
             open(E_UIWND_Mail);
             wndtest::pressButton(open(E_UIWND_MailText, wndtest::params("5002")), "Button_Delete");
             // pump() stops at the first frame with nothing in flight, which could be before the
             // deletion is sent. These two frames give the flagged mail's request time to start.
             device().env().step(2);
         }},
        // The older town hub's pickups, as the newer hub's above.
        {"town-stamina",
         [] {
             auto* pTown = open<CGuiMainScene>(E_UIWND_MainScene);
             request(pTown, httpengine_selector(CGuiMainScene::handleGetPowerResponseData),
                     CGUIBuyPowerData::shared()->getGainDailyPowerPostData());
         }},
        {"town-month-card",
         [] {
             auto* pTown = open<CGuiMainScene>(E_UIWND_MainScene);
             request(pTown, httpengine_selector(CGuiMainScene::handleGetDiamondResponseData),
                     CNetMethod::getUserIdPostData("getMonthCardAward"));
         }},
        // The waiting reward of the first achievement row.
        {"achievement-reward",
         [] { wndtest::pressItem(wndtest::item(open(E_UIWND_achievement), "UIList_list", 0), "Button_Select"); }},
        // The first event's second step, finished and not taken (rows: description, time, steps).
        {"gift-pickup",
         [] { wndtest::pressItem(wndtest::item(open(E_UIWND_FavoriteActivity), "List_Right_Detail", 3), "Button_GetReward"); }},
        // The seven-day list's first day, tapped as a player in those days would (the sample
        // player's seven days are over: the server refuses it, a new account's reply is kept).
        {"seven-day-list",
         [] { wndtest::pressItem(wndtest::item(open(E_UIWND_ServerOpenGiftList), "List_Server_Gift", 0), "Button_Geted"); }},
        // A hero levelled with the experience cards the window picks, from the hero's page.
        {"hero-level",
         [] {
             wndtest::pressButton(open(E_UIWND_HeroSelected, wndtest::params("101")), "Button_Upgrade");
             CUIWindow* pUpgrade = opened(E_UIWND_HeroUpgrade);
             // The cards have to be picked first, or the upgrade would have nothing to spend.
             wndtest::pressButton(pUpgrade, "Button_Auto_Add");
             wndtest::pressButton(pUpgrade, "Button_Start_Upgrade");
         }},
        // The daily task a hero level-up finished, claimed (the claimable row comes first).
        {"daily-activity-claim",
         [] {
             wndtest::pressItem(wndtest::item(open(E_UIWND_EverydayActivity), "List_Get_Reward", 0), "Button_Get_Or_Go");
         }},
        {"hero-skill-level",
         [] {
             wndtest::pressButton(open(E_UIWND_HeroSelected, wndtest::params("101")), "Button_SkillUp");
             confirm();
         }},
        // A hero at its level cap with the pieces for its next star.
        {"hero-evolution",
         [] {
             wndtest::pressButton(open(E_UIWND_HeroSelected, wndtest::params("104")), "Button_Evolution");
             confirm();
         }},
        // A remould item's skill given to a hero, from the storage's confirmation.
        {"storage-skill-reset",
         [] {
             cc_params params = wndtest::params({0});
             params.push_back(std::string("1503"));
             params.push_back(std::string("106"));
             wndtest::pressButton(open(E_UIWND_StorageResetHeroSkillConfirm, params), "Button_ChangeSkill");
         }},
        // Gene pieces merged into a gene from the storage.
        {"storage-compose-goods",
         [] {
             cc_params params = wndtest::params({0});
             params.push_back(std::string("1504"));
             params.push_back(14);
             params.push_back(1303);
             wndtest::pressButton(open(E_UIWND_StorageCompose, params), "Button_Compose");
         }},
        // The second item of the equipment list (level 1) upgraded with the symbols it needs.
        {"equipment-level", [] { wndtest::pressButton(equipmentDetail(1), "Button_EquipUpgrade"); }},
        {"equipment-points", [] { wndtest::pressButton(equipmentDetail(1), "Button_AttackAdd"); }},
        {"equipment-points-reset",
         [] {
             wndtest::pressButton(equipmentDetail(1), "Button_ResetRemainder");
             wndtest::pressButton(opened(E_UIWND_TeamEquipmentReset), "Button_Reset");
         }},
        // The first item, used by a team whose skill a held gene carries: the gene put on.
        {"equipment-gene", [] { wndtest::pressButton(equipmentDetail(0), "Button_ItemIII"); }},
        // The same with the gene's pieces held instead: merged into the gene.
        {"equipment-gene-compose", [] { wndtest::pressButton(equipmentDetail(0), "Button_ItemIII"); }},
        // The first item without a skill: the skill list, where the second skill's pieces merge.
        {"equipment-skill-compose",
         [] {
             wndtest::pressButton(equipmentDetail(0), "Button_ItemIAdd");
             wndtest::pressItem(wndtest::item(opened(E_UIWND_TeamEquipSkillReplace), "List_Skill", 1), "Button_Card");
         }},
        // ... where the first skill's gene is held: chosen and confirmed.
        {"equipment-skill-replace",
         [] {
             wndtest::pressButton(equipmentDetail(0), "Button_ItemIAdd");
             wndtest::pressItem(wndtest::item(opened(E_UIWND_TeamEquipSkillReplace), "List_Skill", 0), "Button_Card");
             wndtest::pressButton(opened(E_UIWND_TeamEquipSkillReplaceConfirm), "Button_Reset");
         }},
        // A higher friend worshipped from the friend list.
        {"friend-worship",
         [] { wndtest::pressItem(wndtest::item(open(E_UIWND_Friends), "UIList_list", 0), "Button_Worship"); }},
        {"friend-agree",
         [] {
             friendRequests();
             wndtest::pressItem(wndtest::item(open(E_UIWND_FriendsAdd), "Custom_List", 0), "Button_Agree");
         }},
        {"friend-refuse",
         [] {
             friendRequests();
             wndtest::pressItem(wndtest::item(open(E_UIWND_FriendsAdd), "Custom_List", 0), "Button_Refuse");
         }},
        {"friend-delete",
         [] {
             wndtest::pressButton(open(E_UIWND_FriendHandle, wndtest::params("10002")), "Button_Delete");
             confirm();
         }},
        // The stage's team sent with its last member taken out, as the team window sends a
        // changed line-up when the fight starts (the reply goes to the team requests).
        {"team-line-up",
         [] {
             open(E_UIWND_InstanceTeam, wndtest::params({1, 1, 101, 0}));
             st_TeamInstance_HeroTeam team;
             team.cloneData(CUserData::shared()->getSCUserCardTeam("301"));
             // Puts the saved cards back into slots 0 to 3. Any slot beyond them stays as
             // cloneData() left it, which is what makes this line-up differ from the saved one.
             for (int s = 0; s < 4; ++s) team.Members[s].TNUserHeroCardsID = team.Members[s].SavedTNUserHeroCardsID;
             CGuiTeamJsonData* pTeams = CGuiTeamJsonData::shared();
             // The reply goes to the shared team data and not to a window. restore() may purge
             // that object because closeWindows() has waited for the reply by then.
             require(CHttpEngine::onRequest(E_Url_GameServer, pTeams->getPostData(&team),
                                            httpengine_selector(CGuiTeamJsonData::handleResponseDataForUpdateTeam), pTeams,
                                            nullptr, true),
                     "sending the line-up");
         }},
        // A guide step's progress, as the guide sends it (the second guide's first step done).
        {"guide-step", [] { CGuideHelper::shared()->updateUserNewTasks(3, 1); }},
    };
    return s_scenarios;
}

// Returns a scenario for any name, so an input with a damaged first line still tests something.
// The reference points into the static list and stays valid.
const Scenario& pick(const std::string& strName)
{
    const std::vector<Scenario>& all = scenarios();
    for (const Scenario& scenario : all)
        if (strName == scenario.szName) return scenario;
    // A plain rolling sum: "ab" gives 97 * 31 + 98 = 3105, taken modulo the number of scenarios.
    // Long names wrap round, which is defined for unsigned numbers, and an empty name gives 0 and
    // so the first scenario.
    size_t nSum = 0;
    for (unsigned char c : strName) nSum = nSum * 31 + c;
    return all[nSum % all.size()];
}

namespace {

Device*& theDevice()
{
    // A plain pointer has no destructor, so the device does not go by itself among the other
    // statics; closeDevice() decides when.
    static Device* s_pDevice = nullptr;
    return s_pDevice;
}

void closeDevice()
{
    delete theDevice();
    theDevice() = nullptr;
}

}  // namespace

// Kept until the program ends, when it goes before the statics it uses (the exit handler runs
// before the destructors of statics made earlier).
Device& device()
{
    if (!theDevice()) {
        // The pointer is set after the constructor has returned. Nothing in that constructor may
        // call device(), or it would start building a second one.
        theDevice() = new Device();
        // The director's purge hooks are a static made at its first use, which a window's
        // effect may be: made now, they are still there when the device goes.
        cocos2d::CCDirector::sharedDirector()->purgeCachedData();
        atexit(closeDevice);
    }
    return *theDevice();
}

bool run(const Scenario& scenario)
{
    Device& d = device();
    // The holdings go in first because windows read the stores as they open.
    d.hold(scenario.szName);
    scenario.send();
    const bool bDone = d.pump();
    // Runs even if pump() gave up, so the next scenario starts clean. If the requests still do not
    // finish while the windows close, the restore aborts, and the false result is never returned.
    d.restore();
    return bDone;
}

// Plays the scenarios against the server and writes each answer as an input. The server has to be
// running and the folder has to exist, since nothing here creates it.
void capture(const std::string& folder)
{
    Device& d = device();
    d.useServer();
    const char* szOnly = getenv("TARNELS_FUZZ_CAPTURE_ONLY");
    // Commas round both the list and the name make the match whole: "equipment-gene" is not found
    // in ",equipment-gene-compose,". The list is separated by commas without spaces.
    const std::string strOnly = szOnly ? std::string(",") + szOnly + "," : std::string();
    for (const Scenario& scenario : scenarios()) {
        if (!strOnly.empty() && strOnly.find(std::string(",") + scenario.szName + ",") == std::string::npos) continue;
        // Throws away answers left from before, so the files hold this scenario's replies alone.
        d.takeAnswers();
        const bool bDone = run(scenario);
        std::vector<std::string> answers = d.takeAnswers();
        fprintf(stderr, "%s: %zu answers%s\n", scenario.szName, answers.size(), bDone ? "" : " (still in flight)");
        // No answer usually means the window refused to send or the server could not be reached,
        // and the last eight console lines are the best hint at which.
        if (answers.empty()) {
            const std::vector<std::string>& lines = cocos2d::CCConsoleCapture::logLines();
            for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i)
                fprintf(stderr, "    %s\n", lines[i].c_str());
        }
        cocos2d::CCConsoleCapture::clear();
        for (size_t i = 0; i < answers.size(); ++i) {
            // The first answer takes the scenario's name and later ones are numbered from 2:
            // "deposit", then "deposit.2".
            const std::string strFile = std::string(scenario.szName) + (i ? "." + std::to_string(i + 1) : std::string());
            std::ofstream out(folder + "/" + strFile, std::ios::binary | std::ios::trunc);
            // The same form the fuzz target splits again: name, line break, reply. The reply is
            // written uncompressed, because answer() compresses it when the input is played.
            out << scenario.szName << "\n" << answers[i];
        }
    }
}

}  // namespace replyscenarios
