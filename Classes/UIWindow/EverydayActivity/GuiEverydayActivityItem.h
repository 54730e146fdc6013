#ifndef __GUI_EVERYDAY_ACTIVITY_ITEM_H__
#define __GUI_EVERYDAY_ACTIVITY_ITEM_H__

#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "base/CCObject.h"

class CGuiEverydayActivity;
namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

// One row of window 90: fills the row page from its activity and answers its button, claiming
// a finished activity's reward or going to where a pending one is done. Replies go to the window,
// which outlives its rows' rebuilds.
class CGuiEverydayActivityItem : public cocos2d::CCObject
{
public:
    explicit CGuiEverydayActivityItem(CGuiEverydayActivity* pOwner) : m_pOwner(pOwner) {}

    // Binds the row page to the item at that row index and fills it; a null page does nothing.
    void processTNUserHeroDefinitionForTeamCombDefinition(KelvoUI::CUIInterface* pPage, const DailyActivityItem& item,
                                                          int nIndex);
    void onBtnClick_Button_EverydayActivity_Item_GoOrGet(int nIndex);

    // The claim reply: the records, the hub's figures, the rebuilt list and the reward window.
    static void callback_onEverydayActivityFinishedToGetReward(const char* szReply);
    // Where the activity of that type is done: a window, a world map or the lottery's info request.
    static void gotoCorrespondingModuleAccordingCurrendType(CGuiEverydayActivity* pOwner, int nActivityType);
    // The lottery info reply: the lottery entry opens only on a success.
    static void GotoLotteryCallback(void* pReply);

private:
    void getControlsFromUIInterface(KelvoUI::CUIInterface* pPage, int nIndex);
    void initControlsFromUIInterface(const DailyActivityItem& item);
    void clearControls();

    CGuiEverydayActivity* m_pOwner;  // not retained: the window owns its rows
    KelvoUI::CUINode* m_pBackground = nullptr;
    KelvoUI::CUINode* m_pName = nullptr;
    KelvoUI::CUINode* m_pProgress = nullptr;
    KelvoUI::CUINode* m_pDescription = nullptr;
    KelvoUI::CUINode* m_pReward = nullptr;
    KelvoUI::CUINode* m_pExpNum = nullptr;
    KelvoUI::CUINode* m_pGoods = nullptr;
    KelvoUI::CUINode* m_pGoodsNum = nullptr;
    KelvoUI::CUINode* m_pComplete = nullptr;
    KelvoUI::CUINode* m_pGetOrGo = nullptr;
    KelvoUI::CUINode* m_pGetOrGoLabel = nullptr;
};

#endif
