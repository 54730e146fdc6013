#ifndef __LOGIN_DATA_LOADER_H__
#define __LOGIN_DATA_LOADER_H__

#include <memory>
#include <string>
#include <vector>
#include "UIWindow/UIWindowDefine.h"
#include "base/CCObject.h"

class CUIWindow;
namespace KelvoDB {
class CKVCommitGroup;
}

namespace ns_GuiLogin {

// The stages in the order they run; each one's local copy first, the server otherwise.
enum E_DataType : int
{
    eDT_CacheData = 0,       // local only
    eDT_DefinitionData = 1,  // always asks the server: update by version, or the full download
    eDT_UserData = 2,
    eDT_UserInfo = 3,
    eDT_END = 4,             // idle
};

// The images a layout file names, each once, in the layout's order, appended to those given; for
// the windows and overlays whose images are decoded ahead of their opening.
void addLayoutImages(const char* szFile, std::vector<std::string>& images);
// The same for the layout of a window's row.
void addWindowImages(E_UIWindowId eId, std::vector<std::string>& images);
// Appends one image named outside a layout, unless it is empty or listed already.
void addImage(const std::string& image, std::vector<std::string>& images);
// The fixed texts of a window's layout that carry a rim or a shadow, by widget name: their
// pictures cost the most to make on the window's first frame.
void addWindowDecoratedTexts(E_UIWindowId eId, std::vector<std::string>& names);
// Makes a text widget of a window's layout as the window makes it and keeps its picture for the
// window's first frame (see cocos2d::keepLabelPicture); nothing for a name that is no text there.
void keepWindowText(E_UIWindowId eId, const std::string& name);

typedef void (CUIWindow::*SEL_LoadedCallback)();
#define loaded_selector(_SELECTOR) (ns_GuiLogin::SEL_LoadedCallback)(&_SELECTOR)

// Brings in the four bodies of data the town needs after a login, one stage after the other,
// then calls the completion on its window. One static instance that survives log-out.
// Stage table:   stage            local source                      server method when asked
//                eDT_CacheData    CCacheData::loadCacheData         never
//                eDT_Definition.. CDefinitionData::loadLocalJsonData always (update or full)
//                eDT_UserData     CUserData::loadDBData(0)          getUserDataInfo
//                eDT_UserInfo     CUserInfo::loadData_UserInfo      getUserInfo
class CDataLoader : public cocos2d::CCObject
{
public:
    static CDataLoader* shared();

    // False, changing nothing, while a load runs or without a completion or window.
    bool startLoading(SEL_LoadedCallback pfnComplete, CUIWindow* pWnd);
    // Runs stages from the current one until one waits for the server or the end is reached.
    void load();
    void request();
    // The HTTP engine's callback: the reply of the current stage's request.
    void response(void* pReply);

    E_DataType getStage() const { return m_eDT; }
    bool isLocalDefinitionLoaded() const { return m_bLocalDefinitionLoaded; }

#ifdef TARNELS_TEST_HOOKS
    // Tests run many logins in one process: back to idle, forgetting the completion.
    void resetForTest();
#endif

    ~CDataLoader() override;

private:
    CDataLoader();
    // A failed stage: logs, closes the waiting window and goes back to idle, so that the
    // player's next login starts afresh instead of being refused for the rest of the run.
    void failStage();
    // The town's layout images, the images it sets in code, the guide overlay's images and the
    // town's figures, decoded a few a frame while the waiting window shows, and beside them the
    // pictures of the town's rimmed texts and the renderer's copies, so the town's first frames
    // find them made.
    void startTownPreload();
    void preloadTownImages(float dt);
    void stopTownPreload();
    // The current stage's reply is taken in: on to the next stage once the files it saved behind
    // are kept, checked each frame until then; a file not kept fails the stage.
    void finishStage(float dt);
    void stopWaitingForSaves();

    E_DataType m_eDT;
    SEL_LoadedCallback m_pCB;
    CUIWindow* m_wnd;  // retained while a load runs
    bool m_bLocalDefinitionLoaded;
    // The last run ended with a player's reply outstanding: the profile and the user data are
    // read from the server, not from the device, which may not hold what the server did.
    bool m_bCatchUp = false;
    // An image, or a skeleton (json and atlas) when the second name is given.
    struct SC_TownPreload
    {
        std::string strFile;
        std::string strAtlas;
    };
    std::vector<SC_TownPreload> m_vecTownImages;
    size_t m_nTownImage;
    // The town's texts whose pictures are kept for its first frame, by widget name.
    std::vector<std::string> m_vecTownTexts;
    size_t m_nTownText = 0;
    bool m_bPreloading;
    std::shared_ptr<KelvoDB::CKVCommitGroup> m_pSaving;
    bool m_bWaitingForSaves = false;
};

}  // namespace ns_GuiLogin

#endif
