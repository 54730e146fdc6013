#ifndef __UI_WINDOW_MANAGER_H__
#define __UI_WINDOW_MANAGER_H__

#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <vector>
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/cc_params.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCEvent;
class CCScene;
class CCTouch;
}  // namespace cocos2d

class CGuideLayer;
class CUILayer;
class CUIWindow;

// One queued command; it owns its copies of the arguments.
struct CUIWndCommand
{
    enum E_Kind
    {
        PUSH = 0,
        POP = 1,
        POST = 2,
    };
    int nKind = PUSH;
    E_UIWindowId eId = E_UIWND_Networking;
    std::unique_ptr<cc_params> pArgs;        // PUSH: the opening arguments, or null
    int nEvent = -1;                         // POST: the event code
    std::unique_ptr<cc_params> pEventParams;  // POST: the event's parameters, or null
};

// One entry of the window stack.
struct CUIWndRecord
{
    enum E_State
    {
        LOADED = 0,    // loaded, or rebuilt
        UNLOADED = 1,  // marked for unloading; stays so while unloaded
    };
    int nState = LOADED;
    E_UIWindowId eId = E_UIWND_Networking;
    int nLevel = 0;                      // z-order of its page and touch exclusive level
    std::unique_ptr<cc_params> pArgs;    // the first opening arguments, or null
    std::unique_ptr<cc_params> pSaved;   // what onExit saved before the unloading, or null
    CUIWindow* pWindow = nullptr;        // null while unloaded; owned by the window cache
};

// Opens, closes and addresses the windows by id, on the program's one scene. Opening acts at
// once; closing and events are queued and run in the next update (the same frame when a game
// state queues them), and commands queued meanwhile run in the same pass. Ids outside the window
// list print the diagnostic line and change nothing.
class CUIWindowManager : public cocos2d::CCObject
{
public:
    static CUIWindowManager* shared();
    static void purgeShared();

    // Makes the root layer on the running scene, then joins the window table.
    bool init();
    // Makes the root UI layer on the scene (or the running one), once.
    void createUIRootLayer(cocos2d::CCScene* pScene);
    // The per-frame step: session timer, guide overlay, unloading, window updates, command queue.
    void update(float dt) override;
    // Opens the window now, with a copy of the arguments.
    void pushUIWnd(E_UIWindowId eId, cc_params* pParams = nullptr);
    // Queues the opening, behind the commands already queued (a pop of the same window, say).
    void pushUIWndQueued(E_UIWindowId eId, cc_params* pParams = nullptr);
    // Queues the closing of the window.
    void popUIWnd(E_UIWindowId eId);
    // Queues an event for the window, with a copy of the parameters.
    void postEvent(E_UIWindowId eId, int nEvent, cc_params* pParams = nullptr);
    // The cached window of the id; with bCreate a missing one is built (not opened).
    CUIWindow* FetchUIWnd(E_UIWindowId eId, bool bCreate);
    // The top record's id; -1 for an empty stack.
    int getTopUIWndId() const;
    // Adds the guide layer above the root layer (the guide overlay calls it).
    void createGuideLayer();
    // Removes the guide layer.
    void removeGuideLayer();
    // Closes and destroys every window.
    void clearAllUIWnd();
    // Drops every queued command.
    void ClearUIWndCommand();
    // Takes the window out of the cache and destroys it; records sharing it become unloaded.
    void DestroyUIWnd(CUIWindow* pWindow);
    // Carries out one command.
    void HandleCommand_PUSH(CUIWndCommand* pCommand);
    void HandleCommand_POP(CUIWndCommand* pCommand);
    void HandleCommand_POST(CUIWndCommand* pCommand);

    // Read by tests and tools.
    CUILayer* getUIRootLayer() const { return m_pRootLayer; }
    // The scene the root layer was made on (the logo hangs on it), or null before.
    cocos2d::CCScene* getScene() const { return m_pScene; }
    CGuideLayer* getGuideLayer() const { return m_pGuideLayer; }
    const std::vector<std::unique_ptr<CUIWndRecord>>& getUIWndStack() const { return m_vecStack; }
    std::size_t getUIWndCommandCount() const { return m_queCommand.size(); }
    // The highest level on the stack, 0 when it is empty.
    int getTopLevel() const;
    bool isUIWndOnStack(E_UIWindowId eId) const;

    // Told of every event as it is delivered to a window (tests of windows that are real by now
    // read what reached them here); null stops it.
    static void setEventObserver(std::function<void(E_UIWindowId, int)> fnObserver);
    // Told of every window opened by a push, with the list its onInit receives (null when none),
    // just before that call; null stops it.
    static void setOpenObserver(std::function<void(E_UIWindowId, const cc_params*)> fnObserver);
    // Told of every event as it is posted, whether or not a window will be there to take it;
    // null stops it.
    static void setPostObserver(std::function<void(E_UIWindowId, int)> fnObserver);

    // The root layer's touch phase for the windows at or above the level, top first.
    static void routeTouchToWindows(int nPhase, int nLevel, cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);

    virtual ~CUIWindowManager();

private:
    CUIWindowManager();

    // Writes the top level to the root layer, the guide layer and the touch dispatcher.
    void spreadTopLevel();
    // Gives the page the record's level and puts it on the root layer.
    bool placePage(CUIWindow* pWindow, int nLevel);
    void removePage(CUIWindow* pWindow);
    void startMusic(const struct S_TableUI* pRow);
    void unloadMarkedWindows();
    void rebuildAfterClosing();
    bool isWindowCached(const CUIWindow* pWindow) const;

    cocos2d::CCScene* m_pScene;  // not owned
    CUILayer* m_pRootLayer;      // retained
    CGuideLayer* m_pGuideLayer;  // retained while present
    std::deque<std::unique_ptr<CUIWndCommand>> m_queCommand;
    std::vector<std::unique_ptr<CUIWndRecord>> m_vecStack;
    std::map<E_UIWindowId, CUIWindow*> m_mapCache;  // owns one reference per window
};

// The line every refused call prints on standard output.
void printUIWndDiagnostic(const char* szFile, int nLine, const char* szFunc);
#define UIWND_DIAGNOSTIC(func) printUIWndDiagnostic(__FILE__, __LINE__, func)

#endif
