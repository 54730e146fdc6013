#ifndef __GUI_STAND_IN_H__
#define __GUI_STAND_IN_H__

#include <functional>
#include <map>
#include <string>
#include <vector>
#include "UIWindow/UIWindow.h"
#include "UIWindow/cc_params.h"

// What reached one stand-in window id. It outlives the window objects (a closed window is
// destroyed), so tests read it after the fact; resetStandInRecords forgets everything.
struct SC_StandInRecord
{
    struct SC_Event
    {
        int nEvent;
        cc_params params;  // empty when the event had none
    };
    int nRegisterCount = 0;
    std::vector<cc_params> vecInitParams;  // one list per onInit (empty when none were given)
    std::vector<SC_Event> vecEvents;
    int nExitCount = 0;
    std::vector<cc_params> vecRestoreParams;
    int nUpdateCount = 0;
    int nTouchBegan = 0;
    int nTouchEnded = 0;
    // Calls of the members other windows use, as "name(arg, ...)".
    std::vector<std::string> vecCalls;
    // Test settings: onExit saves this list (nothing when empty), so a rebuild goes to onRestore;
    // the hooks run after each recorded event and opening, as a window's own handlers would.
    cc_params saveOnExit;
    std::function<void(int nEvent)> onEventHook;
    std::function<void(cc_params* pParams)> onInitHook;
};

namespace ns_StandIn {
SC_StandInRecord& record(E_UIWindowId eId);
// The ids of the stand-ins opened (onInit), in order, across ids.
const std::vector<int>& openedInOrder();
void resetStandInRecords();
}  // namespace ns_StandIn

// A recording stand-in for a window that is not built yet: it binds nothing, shows a small
// labelled panel ("not available yet"), writes down everything it receives and closes on a tap.
class CGuiStandIn : public CUIWindow
{
public:
    explicit CGuiStandIn(E_UIWindowId eId) : m_eId(eId) {}

    E_UIWindowId getUIWndId() override { return m_eId; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;
    void onExit(cc_params* pSaved) override;
    void onRestore(cc_params* pSaved) override;
    void update(float dt) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // Whether the window manager has this window open on its stack.
    bool isOnStack();
    // Handlers any stand-in offers to replies and prompts, recorded as "recordReply(<text>)" and
    // "recordTap()".
    void recordReply(void* pData)
    {
        recordCall(std::string("recordReply(") + (pData ? static_cast<const char*>(pData) : "") + ")");
    }
    void recordTap() { recordCall("recordTap()"); }

protected:
    SC_StandInRecord& record() { return ns_StandIn::record(m_eId); }
    void recordCall(const std::string& strCall) { record().vecCalls.push_back(strCall); }

private:
    E_UIWindowId m_eId;
};

#endif
