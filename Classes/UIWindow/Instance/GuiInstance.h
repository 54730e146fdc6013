#ifndef __GUI_INSTANCE_H__
#define __GUI_INSTANCE_H__

#include <rapidjson/fwd.h>
#include <string>

#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

namespace KelvoUI {
class CUIInterface;
class CUINode;
class CUINode_Texture;
}  // namespace KelvoUI
class CInsMap;
namespace KelvoHelper {
class KVJsonEngine;
}

namespace ns_GuiInstance {
const int c_nRingSize = 10;
// Chapters built on each side of the opening one.
const int c_nSideChapters = 4;
const float c_fMaxSpeedX = 40.0f;
// A drag this long cancels a scene press.
const float c_fCancelDistance = 30.0f;
// Glide speed lost per second of frame time, in points per frame.
const float c_fSpeedDecay = 100.0f;
const float c_fBuildClickedX = 34.0f;
const float c_fBuildClickedY = 21.0f;
}  // namespace ns_GuiInstance

// Window 24, the world map: the chapters of one instance type side by side on a strip dragged
// by the finger and gliding after release, kept in a ring of ten chapter slots that grows at the
// open end and drops the far end. Scenes open the stage window, claimable star boxes are claimed
// here; the currency bar carries the daily stamina and month-card pickups.
class CGuiInstance : public CUIWindow
{
public:
    CGuiInstance();
    ~CGuiInstance() override;

    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_Instance; }
    int onRegister() override;
    // (instance type 1 or 2, world map id).
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;
    // Saves (type, world map id, x) of the first visible chapter.
    void onExit(cc_params* pSaved) override;
    void onRestore(cc_params* pSaved) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void onClickBtn_Return();
    void onClickBtn_Heros();
    void onClickBtn_AddPhysicalPower();
    void onClickBtn_AddGameCurrency();
    void onClickBtn_AddAntsCurrency();
    void onClickBtn_GetPower();
    void onClickBtn_GetDiamond();

    // The ring.
    // Rebuilds the ring around the chapter; false when that chapter cannot be created.
    bool LoadArrInsMap(int nInstanceType, int nTNWorldMapID);
    // Scrolls the strip, growing it at the open end and holding it against the band's edges.
    void UpdateArrInsMapByMovedX(float dx);
    // The move that closes a gap between the strip and the band's edges; 0 when none.
    float CalcuAdaptX();
    // The slot of the leftmost chapter reaching into the band; -1 for none.
    int GetInsMapBeginIndexInView();
    // Creates a chapter and asks the server for the scene data it lacks.
    CInsMap* CreateInsMap(int nInstanceType, int nTNWorldMapID);
    void RefreshArrInsMap_Elems(bool bForce);

    // Hit tests in the container's space.
    int GetTNInsSceneIDContainsPoint(const cocos2d::CCPoint& point, int* pInstanceType, int* pTNWorldMapID);
    int GetAwardTNInsSceneIDContainsPoint(const cocos2d::CCPoint& point, int* pState);
    void SetBuildClicked(bool bShow, int nTNInsSceneID);
    KelvoUI::CUIInterface* GetUIBuild(int nTNInsSceneID);
    void HandleClickedTNInsSceneID();
    void HandleClickedAwardTNInsSceneID();

    // Reply callbacks (char* texts).
    void ResponseInsData(void* pReply);
    void ResponsePickupAward(void* pReply);
    void handleGetPowerResponseData(void* pReply);
    void handleGetDiamondResponseData(void* pReply);

    // Whether a stamina pickup window holds the local clock now and the player has not yet
    // picked it up today; the amount of that window.
    static bool CheckGetPower(int* pAmount);
    // The pickup window to name when none is open now.
    static std::string GetNextGetPowerTime();

    // For tests and the benchmark.
    int getInsMapBeginIndex() const { return m_nInsMapBeginIndex; }
    int getInsMapEndIndex() const { return m_nInsMapEndIndex; }
    CInsMap* getInsMap(int nSlot) const { return nSlot >= 0 && nSlot < ns_GuiInstance::c_nRingSize ? m_arrInsMap[nSlot] : nullptr; }
    float getSpeedX() const { return m_fSpeedX; }
    KelvoUI::CUINode* getInsMapContainer() const { return m_pCustom_InsMapContainer; }
    cocos2d::CCNode* getBuildClicked() const;

private:
    static bool isSlot(int nSlot) { return nSlot >= 0 && nSlot < ns_GuiInstance::c_nRingSize; }
    void resetLabelsAndBadges();
    void destroyRing();
    void moveAllBy(float dx);
    void clearPressed();
    void showStamina(bool bPulse);
    void showGold(bool bPulse);
    void showDiamonds(bool bPulse);
    void showPanelPrompt(const std::string& strText);
    // The claim reply's currencies and records as one unit; false when it was not kept.
    bool storePickupAward(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    // Runs fn on each chapter from the first visible slot, at most ten slots, until an empty
    // slot or one beyond the band; fn answers true to stop.
    template <typename Fn>
    void forVisibleMaps(Fn fn);

    cocos2d::CCNode* m_pBuildClicked;  // retained
    int m_nInsMapBeginIndex;
    int m_nInsMapEndIndex;
    CInsMap* m_arrInsMap[ns_GuiInstance::c_nRingSize];
    KelvoUI::CUINode* m_pCustom_InsMapContainer;
    int m_nClickedTNInsSceneID;
    int m_nClickedInstanceType;
    int m_nClickedTNWorldMapID;
    int m_nClickedAwardTNInsSceneID;
    int m_nClickedAwardState;
    bool m_bTouching;
    float m_fMovedX;
    float m_fMovedY;
    float m_fSpeedX;
    float m_fViewLeft;
    float m_fViewRight;
    // The amount of the stamina pickup asked for, shown when the reply grants it.
    int m_nPendingPowerAmount;
    // The scene whose star box is being claimed.
    int m_nClaimingTNInsSceneID;
    // A claim was accepted without saying what it gave: the map redraws once the catch-up has
    // read the server's records and purse.
    bool m_bClaimAwaitsCatchUp = false;
};

#endif
