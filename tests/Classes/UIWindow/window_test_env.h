#ifndef TARNELS_WINDOW_TEST_ENV_H
#define TARNELS_WINDOW_TEST_ENV_H

// Headless window tests: the window manager on a running scene over the build's resources (the
// shipped "ui" table and generated layouts), stepped frame by frame, with recorded sound, and
// small probes to press buttons and read widgets. Later window tests build on this.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowFactory.h"
#include "testkit/CCTestHarness.h"

namespace cocos2d {
class CCScene;
class CCPoint;
}  // namespace cocos2d
namespace CocosDenshion {
class CDRecordingAudioBackend;
}
namespace KelvoUI {
class CUIInterface;
class CUINode;
}
class CUIWindow;
class CUIWindowManager;
class cc_params;

namespace wndtest {

// Makes these window ids recording stand-ins for as long as it lives, whatever their class: tests
// of the window machinery borrow windows with nothing of their own, and every real window would
// otherwise have to stay unbuilt for them.
class ForcedStandIns
{
public:
    explicit ForcedStandIns(const std::set<E_UIWindowId>& ids) { CUIWindowFactory::setStandInIdsForTests(ids); }
    ~ForcedStandIns() { CUIWindowFactory::setStandInIdsForTests({}); }
    ForcedStandIns(const ForcedStandIns&) = delete;
    ForcedStandIns& operator=(const ForcedStandIns&) = delete;
};

// One per test: builds everything in the constructor and purges every singleton it used in the
// destructor, so a whole test binary runs as one process.
class WindowEnv
{
public:
    // bLoadTables false leaves the text tables empty, for tests that load their own "ui" rows.
    explicit WindowEnv(float frameWidth = 1136, float frameHeight = 640,
                       cocos2d::testkit::Harness::Drawing drawing = cocos2d::testkit::Harness::kRecorded,
                       bool bLoadTables = true);
    ~WindowEnv();
    WindowEnv(const WindowEnv&) = delete;
    WindowEnv& operator=(const WindowEnv&) = delete;

    cocos2d::testkit::Harness& harness() { return m_harness; }
    CUIWindowManager* manager();
    cocos2d::CCScene* scene() { return m_pScene; }
    void step(int frames = 1) { m_harness.step(frames); }

    // The "ui" table replaced by a header, a type line and these rows, then joined again.
    void loadUiTable(const std::string& rows);
    // The recorded sound effects played so far whose file names contain the text.
    int effectsPlayed(const std::string& fileText) const;

private:
    cocos2d::testkit::Harness m_harness;
    cocos2d::CCScene* m_pScene = nullptr;
    CocosDenshion::CDRecordingAudioBackend* m_pAudio = nullptr;
};

// The "ui" row text of a window with its own key and layout names, and the given flags.
std::string uiRow(int nId, const std::string& strKey, bool bCover = false, bool bUnload = false,
                  const std::string& strMusic = "");
// All shipped rows (one a window) with the flags of some ids changed: {id, cover, unload}.
struct RowFlags
{
    int nId;
    bool bCover;
    bool bUnload;
};
std::string uiRows(const std::vector<RowFlags>& changes = {});

// A list of values for pushUIWnd and postEvent.
cc_params params(std::initializer_list<int> values);
cc_params params(const char* szText);

// Widget probes; each fails the test (ADD_FAILURE) when the window has no such widget.
KelvoUI::CUINode* widget(CUIWindow* pWindow, const char* szName);
// Fires the sprite button's tap callbacks as a completed tap does.
void pressButton(CUIWindow* pWindow, const char* szName);
// The widget's centre in GL points, for taps through the real touch dispatcher.
cocos2d::CCPoint centreOf(CUIWindow* pWindow, const char* szName);
// A text widget's text, or a note pad's notes joined by "\n".
std::string textOf(CUIWindow* pWindow, const char* szName);
// Visible, with every ancestor visible.
bool isShown(CUIWindow* pWindow, const char* szName);

// A list's items and their widgets, in a namespace of their own so that a test's namespace
// can take them in with one using-directive.
inline namespace items {
// A list's items and their widgets. item fails the test when the window's list has no item
// nIndex; the item probes answer "<none>" or false for a widget the item lacks.
KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex);
// A text widget's text, or a note pad's notes joined by "\n".
std::string itemText(KelvoUI::CUIInterface* pItem, const char* szName);
// The last texture name set on an image.
std::string itemImage(KelvoUI::CUIInterface* pItem, const char* szName);
bool itemShown(KelvoUI::CUIInterface* pItem, const char* szName);
bool itemEnabled(KelvoUI::CUIInterface* pItem, const char* szName);
// Fires an item's sprite button as a completed tap does.
void pressItem(KelvoUI::CUIInterface* pItem, const char* szName);
}  // namespace items

// Rows of a definition table (its schema name) from a JSON array, replacing the table's rows.
void definitions(const char* szTable, const std::string& strRows);
// Guide rows of the definition store: one login guide (number 1, trigger 1) with one step, so
// that trigger 1 chooses it and the guide can be entered.
void loginGuide();
// That guide triggered and entered; its one step waits for a touch, so it runs until the test
// touches the screen or ends it. False when it could not be entered.
bool enterLoginGuide();

// What a call prints on standard output.
std::string stdoutOf(const std::function<void()>& fn);
// How many diagnostic lines naming the operation the text holds.
int diagnosticCount(const std::string& strOut, const std::string& strFunc);

}  // namespace wndtest

#endif
