#ifndef __GUI_SETTLE_ACCOUNTS_H__
#define __GUI_SETTLE_ACCOUNTS_H__

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "UIWindow/UIWindow.h"

namespace cocos2d {
class CCNode;
}
namespace spine {
class SkeletonAnimation;
}
class CUIOpaqueCover;
namespace KelvoDB {
class CKVCommitGroup;
}

// Window 40: the settlement after a won fight or zombie-defence battle. The battle state pushes
// it without parameters and calls one entry once: the window shows the outcome, completes the
// battle record written at the battle's start, counts the stage or activity as played, tells
// the instance and hub windows to refresh and tries a sync. Without an entry call it shows only
// the player card and writes nothing. The entry shows the outcome at once; the record, the count,
// the events and the sync follow on the window's next frame (or when it leaves or goes first), so
// the frame that builds the page does not write too. That frame writes the store's rows and
// hands the record and player files to the file writer thread; the events and the sync, which
// read the record, come on the first frame after the files are kept (at once when leaving).
class CGuiSettleAccount : public CUIWindow
{
public:
    // What the window decodes when it opens, beside what its entry sets: the images its layout
    // names and those it sets in code, and its skeletons' files (json, atlas in turn). The fight
    // loads them ahead while it shows its win, so the opening frame finds them in the caches.
    static std::vector<std::string> imagesOnOpen();
    static std::vector<std::string> skeletonsOnOpen();
    // The fixed texts with a rim or shadow it shows at once (the title, the button's label): the
    // fight has each made and kept, one a frame, so the opening frame takes their pictures.
    static std::vector<std::string> textsOnOpen();
    static void keepTextOnOpen(const std::string& name);
    // From a page of its own placed as the window's will be (the fight calls it last): has the
    // renderer make ahead what the window's panel takes on the first frame it covers the scene,
    // and readies the hints the window may show.
    static void prepareOnOpen();

    ~CGuiSettleAccount() override;

    // Settles an entry's accounts on the frame after it; opens window 13 once the sync reports a
    // level-up.
    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_SettleAccounts; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 0: the server refused the single record sent; 1: the player record was refreshed.
    void onEvent(int nEvent, cc_params* pParams) override;

    // A dungeon stage (instance type 1 or 2); the stage kind is 1 fight, 3 zombie defence.
    void setParamNeeded_Instance(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind, int nSceneID,
                                 int nInstanceNum, std::vector<SC_InstanceSync_AwardData>& vecAwards);
    // An activity instance (instance type 3).
    void setParamNeeded_ActIns(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind,
                               std::vector<SC_InstanceSync_AwardData>& vecAwards);

    void onBtnForward();
    // Press and release of an award card: its tip window opens and closes.
    void onBtnAwardSelected(void* pIndex);
    void onBtnAwardUnSelected(void* pIndex);
    // Star i's effect (0 to 2).
    void setStarAnimation(void* pIndex);

    const std::vector<SC_InstanceSync_AwardData>& getAwardData() const { return m_vecAwardData; }
    spine::SkeletonAnimation* getLightAnimation() const { return m_pLightAnimation; }
    spine::SkeletonAnimation* getStarEffect(int i) const { return i >= 0 && i < 3 ? m_pStarEffect[i] : nullptr; }
    int getInstanceType() const { return m_nInstanceType; }
    int getStageKind() const { return m_nStageKind; }

private:
    // The delayed light of stars 2 and 3.
    void onStarDue(cocos2d::CCNode* pNode, void* pIndex);
    void startLight();
    void setStars();
    void setAwardData(int i);
    void setPlayerLevel(int nLevel);
    // Awards of one activity award id become one card with the summed amount, in the place of
    // the first.
    void mergerAwardData_InsAct();
    // Runs the entry's writes if they are still due, then its events and sync try once the
    // files are kept: waiting for them when bWait, else only if they are kept already.
    void settleAccounts(bool bWait = true);
    void setLabel(const char* szName, const std::string& strText);

    // Retained while the window lives: the page that shows them may go first.
    spine::SkeletonAnimation* m_pLightAnimation = nullptr;
    spine::SkeletonAnimation* m_pStarEffect[3] = {nullptr, nullptr, nullptr};
    int m_nStars = -1;
    int m_nSceneID = -1;
    int m_nInstanceNum = -1;
    int m_nInstanceType = -1;
    int m_nStageKind = -1;
    int m_nStarFanAngle = 40;
    std::vector<SC_InstanceSync_AwardData> m_vecAwardData;
    // What follows the entry's writes; given whether the files queued by them were kept.
    typedef std::function<void(bool bWritten)> AfterWrites;
    std::function<AfterWrites()> m_fnAccountsDue;
    AfterWrites m_fnAfterWrites;
    std::shared_ptr<KelvoDB::CKVCommitGroup> m_pWrites;
    unsigned int m_uEntryFrame = 0;
    // Lets the renderer leave out the fight wholly under the window's opaque panel.
    CUIOpaqueCover* m_pCover = nullptr;
};

#endif
