#ifndef __GUI_MAIN_SCENE_H__
#define __GUI_MAIN_SCENE_H__

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

namespace cocos2d {
class CCClippingNode;
}
namespace KelvoUI {
class CUINode;
class CUINode_Text;
}  // namespace KelvoUI

namespace ns_MainScene {
// Normal and selected picture of each building, indexed building x 2 + selected.
extern const char* const szBuildingImage[32];
extern const char* const szClipTemplatePic;
}  // namespace ns_MainScene

// Window 18, the older town: a town picture the player drags with inertia, with sixteen buildings
// as touch targets that open the features. Nothing in the game opens it; the main hub (17) took
// its place, and it shares that hub's badge and pickup rules.
class CGuiMainScene : public CUIWindow
{
public:
    enum E_BuildingID : int
    {
        eBuilding_None = -1,
        eBuilding_Achievement = 0,
        eBuilding_Arena,
        eBuilding_CardTeam,
        eBuilding_Friend,
        eBuilding_Guild,
        eBuilding_HeroCollege,
        eBuilding_Instance,
        eBuilding_IronForge,
        eBuilding_Lottery,
        eBuilding_MailBox,
        eBuilding_Refinery,
        eBuilding_ReliefTroops,
        eBuilding_ResearchLab,
        eBuilding_Shop,
        eBuilding_Storage,
        eBuilding_SignIn,
        eBuilding_Count
    };

    // One building's touch areas, in the town map's own coordinates.
    class CBuilding
    {
    public:
        explicit CBuilding(E_BuildingID eId) : m_eId(eId) {}
        bool contains(const cocos2d::CCPoint& point) const;

        E_BuildingID m_eId;
        std::vector<cocos2d::CCRect> m_vecRects;
    };

    CGuiMainScene();
    ~CGuiMainScene() override;

    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_MainScene; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;
    // Saves the town map's position as two floats; restores it, clamped.
    void onExit(cc_params* pSaved) override;
    void onRestore(cc_params* pSaved) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void buyPhysicalPower();
    void buyGameCurrency();
    void buyAntsCurrency();
    void onClick_PlayerPhoto();
    void onSelect_PlayerPhoto();
    void onunSelect_PlayerPhoto();
    void enterServer7DayGift();
    void getPower();
    void getDiamond();
    void onClickBtn_Chat();
    void handleGetPowerResponseData(void* pReply);
    void handleGetDiamondResponseData(void* pReply);
    // The reply of the pending building's fetch.
    void response(void* pData);

    void setAntsCurrency(int nValue);
    void setPlayerLv(int nLevel);
    void initPlayerInfo();
    void updateShow_MainScene_RedNode();
    void setBuildingImage(int nId, bool bSelected);
    void handleSelectedBuilding(int nId);

    int getPendingBuilding() const { return m_ePendingBuilding; }
    int getSelectedBuilding() const { return m_eSelectedBuilding; }
    const cocos2d::CCPoint& getVelocity() const { return m_velocity; }
    const cocos2d::CCPoint& getLowerLimit() const { return m_lowerLimit; }
    const cocos2d::CCPoint& getUpperLimit() const { return m_upperLimit; }
    KelvoUI::CUINode* getTownMap() const { return m_pMainScene; }
    const CBuilding* getBuilding(int nId) const;
    bool canPickupStamina() const { return m_bCanPickupStamina; }
    bool canPickupMonthCard() const { return m_bCanPickupMonthCard; }

private:
    void freeBuildingData();
    void initBuildingData();
    // Sends a fetch body for the building; false when nothing was sent (the pending building is
    // then as it was before).
    bool request(E_BuildingID eBuilding, const std::string& strBody);
    void updateScenePosition(float dt);
    void setScenePosition(cocos2d::CCPoint position);
    void updatePerspective();
    void selectBuilding(E_BuildingID eId);
    void levelPrompt(const char* szKeyword, int nLevel);
    void setLabel(const char* szName, int nValue);
    void showStamina();

    bool m_bCanPickupStamina = false;
    std::string m_strNextPickupWindow;
    int m_nPickupStaminaAmount = 0;
    bool m_bCanPickupMonthCard = false;
    cocos2d::CCClippingNode* m_pClippedHead = nullptr;  // owned by its parent
    KelvoUI::CUINode* m_pMainScene = nullptr;
    KelvoUI::CUINode* m_pPerspectiveView = nullptr;
    int m_ePendingBuilding = eBuilding_None;
    int m_eSelectedBuilding = eBuilding_None;
    cocos2d::CCSize m_movedDistance;
    cocos2d::CCPoint m_lowerLimit;
    cocos2d::CCPoint m_upperLimit;
    bool m_bTouching = false;
    cocos2d::CCPoint m_velocity;
    std::map<int, std::unique_ptr<CBuilding>> m_mapBuildings;
};

#endif
