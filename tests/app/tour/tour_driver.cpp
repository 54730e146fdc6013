/*
 * Runs a whole client inside the test process, touches its widgets as a player would and reads
 * back what the server holds. The constructor puts the sample users, device id, random seed and
 * clock in place before it launches, and the destructor undoes the environment and the files. A
 * press goes from the window lookup through a visibility check to a tap at the widget's centre,
 * then lets frames run. Waits and lookups that fail add a test failure with the describe() text
 * and return a value the test can act on. The server queries read a parsed snapshot, so
 * readServer() comes first and again whenever newer state is wanted.
 */
#include "tour_driver.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "BackgroundWait.h"
#include <iterator>

#include "GameServerEnvironment.h"
#include "UIWindow/Common/GuiAction.h"
#include "modules/random/KVRandomSeed.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace tour {

namespace {

const char* const kDeviceVariable = "TARNELS_DEVICE_ID";
const uint32_t kTourSeed = 1;

// Walks up to the root, because cocos2d does not draw the children of a hidden node even when
// their own flag says visible. Only the flags count: a node outside the screen or behind another
// still passes. Null gives true, so callers test for it first.
bool shownOnScreen(CCNode* pNode)
{
    for (; pNode; pNode = pNode->getParent()) {
        if (!pNode->isVisible()) return false;
    }
    return true;
}

cocos2d::testkit::Harness::Drawing drawingFor(const std::string& strShots)
{
    return strShots.empty() ? cocos2d::testkit::Harness::kRecorded : cocos2d::testkit::Harness::kPixels;
}

std::string shotsFolder()
{
    // getenv returns null for an unset variable and a std::string cannot be built from null; the
    // empty string then means that no screenshots are taken.
    const char* szShots = getenv("TARNELS_TOUR_SHOTS");
    return szShots ? szShots : "";
}

}  // namespace

namespace {

// The channel store's stand-in logs in as this platform user.
const char* const kPlatformUser = "70001";

// users.json of the server's sample data with the sample user answering to the channel store's
// login, written into the folder; false when the user is not there.
bool writeSampleUsers(const std::string& strFolder, const std::string& strUser)
{
    // The folder and the name are joined without a separator, so TARNELS_SAMPLE_DATA has to end in
    // a slash. A file that cannot be opened reads as empty text, which rapidjson reports as a
    // parse error, so the function returns false.
    std::ifstream in(std::string(TARNELS_SAMPLE_DATA) + "users.json", std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document users;
    users.Parse(strText.c_str());
    if (users.HasParseError() || !users.IsArray()) return false;
    bool bFound = false;
    for (rapidjson::Value& row : users.GetArray()) {
        if (!row.IsObject() || !row.HasMember("TNUserID") || !row["TNUserID"].IsString() ||
            strUser != row["TNUserID"].GetString())
            continue;
        // The value is copied with the document's allocator, so it lives as long as the rows do.
        row.AddMember("PlatformUserID", rapidjson::Value(kPlatformUser, users.GetAllocator()), users.GetAllocator());
        bFound = true;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    users.Accept(writer);
    // The file is written even when no row matched; the return value needs both a matching row and
    // a stream without errors.
    std::ofstream out(strFolder + "/users.json", std::ios::binary | std::ios::trunc);
    out << buffer.GetString();
    return bFound && bool(out);
}

}  // namespace

Tour::Tour(const std::string& strDevice, const std::string& strSampleUser, int64_t nClock,
           const std::string& strWritable)
    : m_strDevice(strDevice), m_strShots(shotsFolder())
{
    if (!strSampleUser.empty()) {
        // The process id keeps test processes that run side by side apart. Without a sample user
        // the path stays empty, which tells the destructor that there is nothing to remove.
        m_strFixtures = ::testing::TempDir() + "tarnels_tour_" + std::to_string(getpid()) + "_" + strSampleUser;
        mkdir(m_strFixtures.c_str(), 0755);
        EXPECT_TRUE(writeSampleUsers(m_strFixtures, strSampleUser)) << strSampleUser;
        EXPECT_TRUE(gameserver::GameServer::shared().useFixtureFolder(m_strFixtures));
    }
    // The device id is read when the login builds its first request: set before the launch.
    if (const char* szOld = getenv(kDeviceVariable)) {
        // The flag tells a variable that was unset from one that was set to an empty string. The
        // old value is copied, since the setenv below may invalidate the pointer getenv gave.
        m_bHadDevice = true;
        m_strOldDevice = szOld;
    }
    setenv(kDeviceVariable, strDevice.c_str(), 1);
    if (!m_strShots.empty()) mkdir(m_strShots.c_str(), 0755);
    // Every draw of a tour (the boards, the drops) repeats from run to run, as the client's
    // --seed makes them: a board the autoplay cannot clear in time would fail one run in a few.
    KelvoHelper::CKVRandomSeed::fixSeed(kTourSeed);
    m_pEnv.reset(new launchtest::LaunchEnv(false, drawingFor(m_strShots), strWritable));
    // The server keeps the wall clock: the client's virtual clock starts there too, so both
    // agree on the day (sign-in rows, daily tasks) and the stamina clock.
    m_pEnv->harness().setClock(nClock ? nClock : (int64_t)time(nullptr));
    // A constructor has no result to return, so a failed launch is recorded as a test failure and
    // the object still exists.
    EXPECT_TRUE(m_pEnv->launch());
}

Tour::~Tour()
{
    // The client goes first, while its device id and fixture files are still in place. rmdir
    // removes only an empty folder, so users.json has to be deleted before it.
    m_pEnv.reset();
    if (!m_strFixtures.empty()) {
        std::remove((m_strFixtures + "/users.json").c_str());
        rmdir(m_strFixtures.c_str());
    }
    // Puts the variable back as it was, so that a later test in this process does not inherit this
    // tour's device.
    if (m_bHadDevice)
        setenv(kDeviceVariable, m_strOldDevice.c_str(), 1);
    else
        unsetenv(kDeviceVariable);
}

void Tour::settle(int nFrames)
{
    m_pEnv->settleHttp(nFrames);
}

bool Tour::isOpen(E_UIWindowId eId) const
{
    return CUIWindowManager::shared() && CUIWindowManager::shared()->isUIWndOnStack(eId);
}

// The stack is checked before the fetch, so null covers a window that is not open as well as a
// manager that does not exist yet.
CUIWindow* Tour::window(E_UIWindowId eId) const
{
    return isOpen(eId) ? CUIWindowManager::shared()->FetchUIWnd(eId, false) : nullptr;
}

bool Tour::waitFor(E_UIWindowId eId, double seconds)
{
    // isOpen() is false while there is no window manager, so waiting may start before the client
    // has made one.
    if (m_pEnv->harness().stepUntil([&]() { return isOpen(eId); }, []() { testwait::awaitBackgroundWork(); }, seconds))
        return true;
    ADD_FAILURE() << "window " << eId << " did not open\n" << describe();
    return false;
}

// Stricter than waitFor(): a window that is open but lies under another one does not end the wait.
bool Tour::waitForTop(E_UIWindowId eId, double seconds)
{
    auto onTop = [eId]() { return CUIWindowManager::shared() && CUIWindowManager::shared()->getTopUIWndId() == eId; };
    if (m_pEnv->harness().stepUntil(onTop, []() { testwait::awaitBackgroundWork(); }, seconds)) return true;
    ADD_FAILURE() << "window " << eId << " did not come on top\n" << describe();
    return false;
}

bool Tour::press(E_UIWindowId eId, const char* szName, int nSettleFrames)
{
    CUIWindow* pWindow = window(eId);
    KelvoUI::CUINode* pNode = pWindow ? pWindow->getUINodeByName(szName) : nullptr;
    // A closed window leaves the node null too, so one message covers the closed window, the
    // unknown name and the hidden widget. pressNode() checks again, but only here is the widget's
    // name known for the message.
    if (!pNode || !shownOnScreen(pNode)) {
        ADD_FAILURE() << "no shown widget " << szName << " in window " << eId << "\n" << describe();
        return false;
    }
    return pressNode(pNode, nSettleFrames);
}

// True means that the tap was sent, not that something reacted to it; the test has to check the
// effect itself.
bool Tour::pressNode(CCNode* pNode, int nSettleFrames)
{
    if (!pNode || !shownOnScreen(pNode)) {
        ADD_FAILURE() << "the node to press is missing or hidden\n" << describe();
        return false;
    }
    const CCSize size = pNode->getContentSize();
    // The centre is taken in the node's own space and then carried through the position, scale and
    // rotation of its ancestors. A node of 80 by 40 is touched at its own (40, 20), wherever its
    // anchor point is.
    const CCPoint at = pNode->convertToWorldSpace(ccp(size.width / 2, size.height / 2));
    m_pEnv->harness().tap(at.x, at.y);
    settle(nSettleFrames);
    return true;
}

// The name is looked up inside the one item, so widgets that share a name across items are told
// apart by the index. Visibility is not checked here; pressNode() does that.
cocos2d::CCNode* Tour::itemWidget(E_UIWindowId eId, const char* szList, int nIndex, const char* szName)
{
    CUIWindow* pWindow = window(eId);
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    if (!pNode)
        ADD_FAILURE() << "no widget " << szName << " in item " << nIndex << " of list " << szList << " of window " << eId
                      << "\n" << describe();
    return pNode;
}

std::string Tour::itemText(E_UIWindowId eId, const char* szList, int nIndex, const char* szName)
{
    // A missing widget has already failed the test in itemWidget(). A widget of another type gives
    // "" without a failure.
    auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(itemWidget(eId, szList, nIndex, szName));
    return pText && pText->getText() ? pText->getText() : "";
}

bool Tour::closeTo(E_UIWindowId eId, std::initializer_list<const char*> buttons)
{
    // At most eight presses, so a button that does not close its window cannot keep the loop
    // running for ever.
    for (int nGuard = 0; nGuard < 8; ++nGuard) {
        const int nTop = CUIWindowManager::shared()->getTopUIWndId();
        if (nTop == eId) return true;
        CUIWindow* pTop = window(static_cast<E_UIWindowId>(nTop));
        const char* szFound = nullptr;
        // The order of the names is their priority: with the default list, a window showing both
        // Button_Close and Button_Back is left by Button_Close.
        for (const char* szButton : buttons) {
            KelvoUI::CUINode* pNode = pTop ? pTop->getUINodeByName(szButton) : nullptr;
            if (pNode && shownOnScreen(pNode)) {
                szFound = szButton;
                break;
            }
        }
        if (!szFound) break;
        // The result is not needed: press() lets frames run, and the next round asks again which
        // window is on top.
        press(static_cast<E_UIWindowId>(nTop), szFound);
    }
    // The eighth press may have been the one that uncovered the window, and the loop ends without
    // looking again.
    if (CUIWindowManager::shared()->getTopUIWndId() == eId) return true;
    ADD_FAILURE() << "cannot close the windows down to " << eId << "\n" << describe();
    return false;
}

int Tour::listItems(E_UIWindowId eId, const char* szList) const
{
    CUIWindow* pWindow = window(eId);
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    // -1 stands for a missing window or list and 0 for an empty list. No failure is added, so
    // tests can use this to probe.
    return pList && pList->getListLayer() ? (int)pList->getListLayer()->getItemCount() : -1;
}

// Needs at least one point. A single point gives a touch down, one frame and a touch up.
void Tour::drag(const std::vector<std::pair<float, float>>& points, int nFramesPerPoint)
{
    if (points.empty()) return;
    cocos2d::testkit::Harness& harness = m_pEnv->harness();
    harness.touchBegan(points.front().first, points.front().second);
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& from = points[i - 1];
        const auto& to = points[i];
        // Starting at 1 and ending at nFramesPerPoint makes the last move land exactly on the
        // point. From (100, 200) to (180, 200) in 4 steps the finger is at x 120, 140, 160 and
        // 180.
        for (int k = 1; k <= nFramesPerPoint; ++k) {
            settle(1);
            harness.touchMoved(from.first + (to.first - from.first) * k / nFramesPerPoint,
                               from.second + (to.second - from.second) * k / nFramesPerPoint);
        }
    }
    // Gives the last move a frame of its own before the finger lifts.
    settle(1);
    harness.touchEnded(points.back().first, points.back().second);
}

void Tour::tapScreen(int nSettleFrames)
{
    m_pEnv->harness().tap(1136 / 2, 640 / 2);
    settle(nSettleFrames);
}

std::string Tour::text(E_UIWindowId eId, const char* szName) const
{
    CUIWindow* pWindow = window(eId);
    auto* pText = pWindow ? dynamic_cast<KelvoUI::CUINode_Text*>(pWindow->getUINodeByName(szName)) : nullptr;
    if (!pText) {
        ADD_FAILURE() << "no text widget " << szName << " in window " << eId;
        return "";
    }
    // A text widget may hold a null string, which must not reach the std::string constructor.
    return pText->getText() ? pText->getText() : "";
}

std::string Tour::promptTexts() const
{
    std::string out;
    CCNode* pLayer = CUIWindowManager::shared() ? CUIWindowManager::shared()->getUIRootLayer() : nullptr;
    CCObject* pObject = nullptr;
    // CCARRAY_FOREACH skips a null array, so without a manager or a root layer the result is "".
    CCARRAY_FOREACH(pLayer ? pLayer->getChildren() : nullptr, pObject)
    {
        auto* pLabel = dynamic_cast<CCLabelTTF*>(pObject);
        // Only direct children of the root layer are looked at; the z-order is what tells prompts
        // from other labels there.
        if (!pLabel || pLabel->getZOrder() != ns_GuiAction::kPromptZOrder) continue;
        out += (out.empty() ? "" : "|") + std::string(pLabel->getString());
    }
    return out;
}

std::string Tour::describe() const
{
    std::string out = "windows:";
    CUIWindowManager* pManager = CUIWindowManager::shared();
    if (!pManager) return out + " none";
    for (const auto& pRecord : pManager->getUIWndStack()) out += " " + std::to_string(pRecord->eId);
    out += CGuideHelper::shared()->isGuideRunning() ? "; a guide runs" : "; no guide";
    const int nTop = pManager->getTopUIWndId();
    // The top id is checked before it is cast to the enum, and without a valid one the text ends
    // after the guide's state. A full text reads like "windows: 3 7; no guide; buttons of 7:
    // Button_Close".
    CUIWindow* pTop = isValidUIWndId(nTop) ? pManager->FetchUIWnd(static_cast<E_UIWindowId>(nTop), false) : nullptr;
    if (!pTop || !pTop->getUIInterface()) return out;
    out += "; buttons of " + std::to_string(nTop) + ":";
    CCDictElement* pElement = nullptr;
    CCDictionary* pWidgets = pTop->getUIInterface()->getUINodeDict();
    CCDICT_FOREACH(pWidgets, pElement)
    {
        // Only sprite buttons are listed, so a pressable node of another type does not appear even
        // when it is shown.
        auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pElement->getObject());
        if (pButton && shownOnScreen(pButton)) out += " " + pButton->getName();
    }
    return out;
}

void Tour::shot(const std::string& strStep)
{
    if (m_strShots.empty()) return;
    // One series per test suite, in the order of its steps, through a client started again.
    const ::testing::TestInfo* pTest = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string strSuite = pTest ? pTest->test_suite_name() : "tour";
    // Statics outlive the Tour, so a test that starts a second client goes on counting. A change
    // of suite starts at 1 again.
    static std::string s_strSeries;
    static int s_nShot = 0;
    if (s_strSeries != strSuite) {
        s_strSeries = strSuite;
        s_nShot = 0;
    }
    char szName[16];
    // For the first step "login" of a suite "TourTest" the file is TourTest-01-login.png.
    snprintf(szName, sizeof szName, "-%02d-", ++s_nShot);
    const std::string strPath = m_strShots + "/" + strSuite + szName + strStep + ".png";
    EXPECT_TRUE(m_pEnv->harness().screenshot(strPath.c_str())) << strPath;
}

bool Tour::readServer()
{
    // The pointer leads into m_users and Parse replaces that tree, so it is dropped first. After a
    // failed read the queries below then give their missing values.
    m_pUser = nullptr;
    m_users.Parse(gameserver::GameServer::shared().users().c_str());
    if (m_users.HasParseError() || !m_users.IsObject() || !m_users.HasMember("users") || !m_users["users"].IsArray())
        return false;
    for (const rapidjson::Value& row : m_users["users"].GetArray()) {
        if (!row.IsObject() || !row.HasMember("DeviceIDs") || !row["DeviceIDs"].IsArray()) continue;
        for (const rapidjson::Value& device : row["DeviceIDs"].GetArray()) {
            // The search goes on after a match, so if several rows name the device the last one is
            // kept.
            if (device.IsString() && m_strDevice == device.GetString()) m_pUser = &row;
        }
    }
    return m_pUser != nullptr;
}

long long Tour::serverInfo(const char* szMember) const
{
    if (!m_pUser || !m_pUser->HasMember("UserInfo")) return -1;
    const rapidjson::Value& info = (*m_pUser)["UserInfo"];
    if (!info.IsObject() || !info.HasMember(szMember) || !info[szMember].IsNumber()) return -1;
    // Whole numbers are read exactly; others go through double and lose their fraction, so 12.7
    // gives 12.
    return info[szMember].IsInt64() ? info[szMember].GetInt64() : (long long)info[szMember].GetDouble();
}

// The result points into m_users: the next readServer() makes it invalid. Null also when the
// section exists but is not an array.
const rapidjson::Value* Tour::serverSection(const char* szName) const
{
    if (!m_pUser || !m_pUser->HasMember("UserData") || !(*m_pUser)["UserData"].IsObject()) return nullptr;
    const rapidjson::Value& data = (*m_pUser)["UserData"];
    return data.HasMember(szName) && data[szName].IsArray() ? &data[szName] : nullptr;
}

std::string Tour::serverUserId() const
{
    if (!m_pUser || !m_pUser->HasMember("TNUserID")) return "";
    const rapidjson::Value& id = (*m_pUser)["TNUserID"];
    // The id may be stored as a string or as a number; 42 and "42" both give "42".
    return id.IsString() ? id.GetString() : id.IsInt() ? std::to_string(id.GetInt()) : "";
}

}  // namespace tour
