/*
 * Runs the real window manager inside a test harness and gives tests the means to feed and probe
 * it. WindowEnv brings the singletons up in its constructor and purges them in its destructor, so
 * the other helpers that reach shared objects need a living environment. Table helpers write row
 * text that loadUiTable loads and joins; widget helpers look nodes up by name and report a missing
 * one as a test failure instead of crashing. The rest capture printed diagnostics and fill
 * definition tables for the guide.
 */
#include "window_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "Network/NetLocalPool.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/cc_params.h"
#include "cocos2d.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "platform/KVResManager.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "shell_resources.h"

USING_NS_CC;
using CocosDenshion::CDRecordingAudioBackend;
using CocosDenshion::SimpleAudioEngine;

namespace wndtest {

namespace {
// One shell serves the whole process: it is made on first use and outlives each WindowEnv.
shelltest::Shell& shellApp()
{
    static shelltest::Shell s_app;
    return s_app;
}
}  // namespace

WindowEnv::WindowEnv(float frameWidth, float frameHeight, testkit::Harness::Drawing drawing, bool bLoadTables)
    : m_harness(1, frameWidth, frameHeight, drawing)
{
    CDeviceConfig::resetCache();
    ns_StandIn::resetStandInRecords();
    shelltest::useResources(shellApp(), TARNELS_RESOURCE_DIR, false);
    SimpleAudioEngine::sharedEngine()->setBackend(std::make_unique<CDRecordingAudioBackend>());
    // The engine takes ownership of the backend through the unique_ptr, so m_pAudio is only a
    // borrowed pointer. Clearing the events makes effectsPlayed count from this environment's
    // start.
    m_pAudio = static_cast<CDRecordingAudioBackend*>(SimpleAudioEngine::sharedEngine()->getBackend());
    m_pAudio->clearEvents();
    if (bLoadTables) {
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
    }
    m_pScene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(m_pScene);
    // The director swaps a new scene in while it runs a frame, so one step makes m_pScene the
    // running scene before the window manager starts.
    m_harness.step(1);
    CUIWindowManager::shared()->init();
    // The scheduler calls lower priorities first, so at -1023 the manager updates before nodes
    // scheduled at the default 0.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CUIWindowManager::shared(), -1023, false);
}

WindowEnv::~WindowEnv()
{
    // The scheduler has to let go of the manager before the purge. m_harness is a member and is
    // destroyed after this body, so the director is still there for all these calls.
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CUIWindowManager::shared());
    CUIWindowManager::purgeShared();
    CGuideHelper::purgeShared();
    CGuiGuideMain::purgeShared();
    CDefinitionData::purgeShared();
    CTarnelsDelegate::purgeShared();
    // The hooks belong to the class, not to a window, so one set by a test would otherwise stay
    // for the next test.
    CGuiDialogConfirm::setSyncRecordHook(nullptr);
    CGuiDialogConfirm::setLogoutHook(nullptr);
    CAudioManager::purgeShared();
    CTablePool::purgeShared();
    CTableManager::purgeShared();
    ns_StandIn::resetStandInRecords();
    CDeviceConfig::resetCache();
    CKVResManager::purgeShared();
    // Skeleton records keep the sprite frames of the textures they were first drawn with, which
    // die with this environment's renderer: the next environment reads its skeletons afresh.
    KelvoUI::CSkeletonDataCache::shared()->clearForTests();
}

CUIWindowManager* WindowEnv::manager()
{
    return CUIWindowManager::shared();
}

void WindowEnv::loadUiTable(const std::string& rows)
{
    // Eight tab-separated columns, in the order uiRow writes them; a change to one has to be made
    // in the other.
    std::string bytes = "Id\tKey\tLayout\tLayout16x9\tMusic\tCover\tUnload\tRelease\n"
                        "int\tstring\tstring\tstring\tstring\tint\tint\tint\n" +
                        rows;
    CTableManager::shared()->loadTable(E_TAB_UI, bytes.data(), bytes.size());
    CUIWindowDB::shared()->init();
}

int WindowEnv::effectsPlayed(const std::string& fileText) const
{
    int n = 0;
    for (const std::string& event : m_pAudio->events()) {
        // rfind with position 0 is a prefix test, so other recorded events are passed over.
        // Repeated plays count each time, and an empty fileText matches every effect.
        if (event.rfind("playEffect ", 0) == 0 && event.find(fileText) != std::string::npos) ++n;
    }
    return n;
}

std::string uiRow(int nId, const std::string& strKey, bool bCover, bool bUnload, const std::string& strMusic)
{
    // For example, uiRow(3, "CommonHeroTip") gives 3, CommonHeroTip, CommonHeroTip.uii,
    // CommonHeroTip_16_9.uii, an empty music field, then 0, 0 and 0. The last column is fixed at
    // 0.
    return std::to_string(nId) + "\t" + strKey + "\t" + strKey + ".uii\t" + strKey + "_16_9.uii\t" + strMusic + "\t" +
           (bCover ? "1" : "0") + "\t" + (bUnload ? "1" : "0") + "\t0\n";
}

std::string uiRows(const std::vector<RowFlags>& changes)
{
    std::string rows;
    for (const ns_UIWindowDB::SC_UIWndDB& entry : ns_UIWindowDB::sUIWndDB) {
        // Both flags start at false for every window, whatever the shipped table says, and the
        // music field stays empty. If an id is listed twice in changes, the later entry wins.
        bool bCover = false;
        bool bUnload = false;
        for (const RowFlags& change : changes) {
            if (change.nId == entry.eId) {
                bCover = change.bCover;
                bUnload = change.bUnload;
            }
        }
        rows += uiRow(entry.eId, entry.szKey, bCover, bUnload);
    }
    return rows;
}

cc_params params(std::initializer_list<int> values)
{
    cc_params list;
    for (int n : values) list.push_back(n);
    return list;
}

cc_params params(const char* szText)
{
    cc_params list;
    list.push_back(szText);
    return list;
}

// ADD_FAILURE does not end the test, so callers go on with the null returned here and must allow
// for it.
KelvoUI::CUINode* widget(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = pWindow ? pWindow->getUINodeByName(szName) : nullptr;
    if (!pNode) ADD_FAILURE() << "no widget " << szName;
    return pNode;
}

namespace {

// A completed tap on a sprite button: pressed, released, activated.
void tapButton(KelvoUI::CUINode* pNode, const char* szName)
{
    auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pNode);
    if (!pButton || !pButton->getMenuItem()) {
        ADD_FAILURE() << szName << " is no sprite button";
        return;
    }
    CCMenuItem* pItem = pButton->getMenuItem();
    // The callback run by activate may close the window that owns this button; the extra reference
    // keeps the item alive until the call returns.
    pItem->retain();
    pItem->selected();
    pItem->unselected();
    pItem->activate();
    pItem->release();
}

std::string notesText(KelvoUI::CUINode_NotePad* pNotes)
{
    std::string text;
    // The break goes in only once there is text, so the notes "a" and "b" give "a\nb", while an
    // empty first note leaves no break at the front.
    for (const std::string& note : pNotes->getTexts()) text += (text.empty() ? "" : "\n") + note;
    return text;
}

}  // namespace

void pressButton(CUIWindow* pWindow, const char* szName)
{
    tapButton(widget(pWindow, szName), szName);
}

CCPoint centreOf(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = widget(pWindow, szName);
    if (!pNode) return CCPointZero;
    CCSize size = pNode->CCNode::getContentSize();
    // The point is in the node's own space, measured from its lower left corner, so a 100 by 40
    // widget gives (50, 20) whatever its anchor.
    return pNode->convertToWorldSpace(ccp(size.width / 2, size.height / 2));
}

std::string textOf(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = widget(pWindow, szName);
    if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode)) return pText->getText() ? pText->getText() : "";
    if (auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(pNode)) return notesText(pNotes);
    if (pNode) ADD_FAILURE() << szName << " holds no text";
    return "";
}

bool isShown(CUIWindow* pWindow, const char* szName)
{
    // A node's isVisible answers for its own flag alone, so the walk goes up through the parents
    // to find a hidden one.
    for (CCNode* pNode = widget(pWindow, szName); pNode; pNode = pNode->getParent()) {
        if (!pNode->isVisible()) return false;
    }
    return true;
}

inline namespace items {

KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex)
{
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    if (!pItem) ADD_FAILURE() << szList << " has no item " << nIndex;
    return pItem;
}

std::string itemText(KelvoUI::CUIInterface* pItem, const char* szName)
{
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode)) return pText->getText() ? pText->getText() : "";
    if (auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(pNode)) return notesText(pNotes);
    return "<none>";
}

std::string itemImage(KelvoUI::CUIInterface* pItem, const char* szName)
{
    auto* pTexture = pItem ? dynamic_cast<KelvoUI::CUINode_Texture*>(pItem->getUINodeByName(szName)) : nullptr;
    return pTexture ? pTexture->getImageName() : "<none>";
}

bool itemShown(KelvoUI::CUIInterface* pItem, const char* szName)
{
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    // Only the widget's own flag is read here; hidden parents do not count, as they do in isShown.
    return pNode && pNode->isVisible();
}

bool itemEnabled(KelvoUI::CUIInterface* pItem, const char* szName)
{
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    return pNode && pNode->isEnable();
}

void pressItem(KelvoUI::CUIInterface* pItem, const char* szName)
{
    tapButton(pItem ? pItem->getUINodeByName(szName) : nullptr, szName);
}

}  // namespace items

std::string stdoutOf(const std::function<void()>& fn)
{
    // Flushing first keeps text buffered earlier out of the capture, and flushing after fn gets
    // all its output in. Google Test allows one stdout capture at a time, so fn must not call
    // stdoutOf itself.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

int diagnosticCount(const std::string& strOut, const std::string& strFunc)
{
    int n = 0;
    // The closing bracket makes the name match to its end, so a longer name that starts with
    // strFunc is not counted.
    const std::string needle = "FUNC:(" + strFunc + ")";
    for (std::size_t at = strOut.find(needle); at != std::string::npos; at = strOut.find(needle, at + 1)) ++n;
    return n;
}

void definitions(const char* szTable, const std::string& strRows)
{
    for (int t = 0; t < ns_DefinitionData::c_nDefinitionTableCount; ++t) {
        // The position in this array is also cast to the table type below, so the array and the
        // enum must keep the same order.
        if (std::string(ns_DefinitionData::sDefinitionDataFileDB[t].szTblName) != szTable) continue;
        const std::string text = std::string("{\"") + szTable + "\":" + strRows + "}";
        CNetLocalPool pool;
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType((KelvoDB::E_TblDefinitionData)t,
                                                                              text.c_str()))
            << szTable;
        return;
    }
    ADD_FAILURE() << "no definition table " << szTable;
}

void loginGuide()
{
    definitions("UserGuideDefinition",
                R"([{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0}])");
    definitions("UserGuideStepDefinition", R"([{"UserGuideStepDefinitionID":1,"Type":1,"TaskType":1,
      "OperationType":1,"SuccessNextStep":0,"FailureNextStep":0,"RestartNextStep":0,"MaskType":1,"TaskLocation":0}])");
}

bool enterLoginGuide()
{
    loginGuide();
    CGuideHelper* pGuide = CGuideHelper::shared();
    // The rows must be loaded before this call. The answer is compared with 1, the number of the
    // guide that loginGuide defines.
    if (pGuide->tryTriggerGuide(1, -1) != 1) return false;
    pGuide->enterGuide();
    return pGuide->isGuideRunning();
}

}  // namespace wndtest
