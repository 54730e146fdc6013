#ifndef __GUI_RELIEF_TROOPS_FRIEND_TROOP_H__
#define __GUI_RELIEF_TROOPS_FRIEND_TROOP_H__

#include <string>
#include <vector>

#include "UIWindow/ReliefTroops/ReliefTroopData.h"
#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

// Window 55: the teams a friend offers, one a page, paged with buttons and horizontal swipes;
// the shown team can be borrowed as the relief troop.
class CGuiReliefTroopsFriendTroop : public CUIWindow
{
public:
    // Horizontal travel a swipe must pass to page.
    static const float kSwipeThreshold;

    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsFriendTroop; }
    int onRegister() override;
    // (offer reply text)
    void onInit(cc_params* pParams) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void setFriendID(const std::string& strFriendID) { m_strFriendID = strFriendID; }
    bool parseJsonData_FriendTroop(const char* szReply);
    bool parseJsonData_ReturnValue_AddFriendReliefTroops(const char* szReply);
    void clearTroopInfo();
    void updateTroopInfo(int nTeam);
    void onBtnClick_PageLeft();
    void onBtnClick_PageRight();
    void onBtnClick_SelTeam();
    void onBtnClick_Hero();
    int getCurPage() const { return m_nCurPage; }

private:
    void onBtnClick_Close();
    void callback_AddFriendReliefTroops(void* pData);
    void callback_onReceiveMessageReliefTroopsFriendHero(void* pData);
    void showPageButtons();

    std::string m_strFriendID;
    std::string m_strMessage;
    std::vector<ReliefTroopData> m_vecTeams;
    int m_nCurPage = 0;
    cocos2d::CCPoint m_touchStart;
};

#endif
