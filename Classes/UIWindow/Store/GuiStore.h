#ifndef __GUI_STORE_H__
#define __GUI_STORE_H__

#include <deque>
#include <string>

#include "UIWindow/Common/UINode_Count_Down.h"
#include "UIWindow/UIWindow.h"

namespace cocos2d {
class CCString;
}

// How one goods item is shown: made by CGuiStore::getDisplayAttachItemMessage, owned by its caller.
struct StoreItemMessage
{
    bool bFragment = false;
    std::string strIcon;
    std::string strName;
    std::string strDescription;
    int nGoodsType = 0;
    int nBaseExperience = 0;  // experience cards only

    // The player can tell what it is: a name, and an icon to draw.
    bool isShown() const { return !strName.empty() && !strIcon.empty(); }
};

// The store (window 72): the held shop list as a grid of offers, the hour of the automatic
// refresh and a count-down to the list's end, after which the new list is fetched.
class CGuiStore : public CUIWindow
{
public:
    ~CGuiStore() override;
    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_Store; }
    int onRegister() override;
    // Rebuilds the grid from a list valid now, or fetches a new one; also how the buy and
    // refresh windows rebuild the store after their replies.
    void onInit(cc_params* pParams) override;

    void response(void* pData);
    void GetStoreItemAndInit();
    void waitForUpdateStoreGoods();
    void handleCountDownCallFuncOB(cocos2d::CCString* pText, int nSecondsLeft, bool bFinished);
    void updateStoreGoodsFromServer();

    // A new description of the goods from the definition tables (fields empty when the
    // definition is missing); the caller deletes it.
    static StoreItemMessage* getDisplayAttachItemMessage(int nGoodsType, int nGoodsID);
    // Whether that description is shown (StoreItemMessage::isShown). Goods it is not are never
    // sold: the grid's cell says so and opens nothing, the buy window holds its button.
    static bool isGoodsShown(int nGoodsType, int nGoodsID);
    // The card frame image of the goods type at that star level; "" for none.
    static std::string GetIconFrameNameStr(int nGoodsType, int nLevel);

    void onBtnClick_ButtonClose();
    void onBtnClick_ButtonRefresh();
    void onBtnClick_ButtonItemSelect(int nIndex);

    // Whether the refresh button is enabled with the list ending at nEnd, at nNow.
    static bool isRefreshEnabled(long long llEnd, long long llNow);

private:
    void dropCountDown();
    // The rebuild's first steps: its log line, the hour of the automatic refresh and the
    // count-down to the held list's end.
    void beginRebuild();
    // The grid of the held list's offers, queued as GetStoreItemAndInit says; with bQueueInView
    // (after a server reply) the offers in view are queued too, one built a frame.
    void buildGrid(bool bQueueInView);
    // Makes one item page and decodes the fixed pictures while the list is fetched.
    void prepareItemPage();
    // Fills an offer's item once the grid builds it (at once, or when it scrolls into view),
    // from the held list as it stands then.
    void fillQueuedOffer(void* pData);

    KelvoUI::CUINode* m_pButtonRefresh = nullptr;
    KelvoUI::CUINode* m_pTextCountDown = nullptr;
    CUINode_Count_Down* m_pCountDown = nullptr;  // retained, a child of the count-down text
    int m_nEndTime = 0;
    // The offer indices the grid's queued items point at, one per item of the current grid.
    std::deque<int> m_queuedOffers;
    // A reply came: the next frame rebuilds the grid.
    bool m_bGridAfterReply = false;
};

#endif
