#ifndef __GUI_MAIN_SCENE_V2_H__
#define __GUI_MAIN_SCENE_V2_H__

#include <memory>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_SpriteButton;
class CUINode_Text;
class CUINode_Texture;
}  // namespace KelvoUI
namespace cocos2d {
class CCNode;
}
namespace spine {
class SkeletonAnimation;
struct spTrackEntry;
}

// Window 17, the town: the player's picture, name, level, VIP level, stamina and currencies, and
// one button per feature. Four buttons fetch their window's data first and open it from the
// reply. Other windows post events 1 to 9 after they changed the player record, or call the
// label setters of the open hub directly.
class CGuiMainScene_V2 : public CUIWindow
{
public:
    // What the town sets up in code when it opens, beside its layout: the images it may set and
    // its island figures' skeleton files (json, atlas in turn), for the login and a fight's end
    // to load ahead.
    static std::vector<std::string> imagesSetInCode();
    // The images its layout names and those it sets in code: all it decodes when it opens.
    static std::vector<std::string> imagesOnOpen();
    static std::vector<std::string> skeletonsOnOpen();
    // Its fixed texts with a rim or shadow, by widget name, and the making of one of them ahead,
    // its picture kept for the town's first frame.
    static std::vector<std::string> textsOnOpen();
    static void keepTextOnOpen(const std::string& name);

    // One island figure and the animations queued on it, with the one playing now. Busy while a
    // non-final entry still plays.
    class MyAni
    {
    public:
        ~MyAni();
        // Replaces the figure with one from the skeleton and atlas files, centred on the parent;
        // no figure when either file is missing.
        void create(cocos2d::CCNode* pParent, const char* szJson, const char* szAtlas, float fScale);
        // Replaces what plays (and the queue) with the animation.
        void setAni(int nTrack, const char* szName, bool bLoop);
        // Queues the animation after the last one.
        void addAni(int nTrack, const char* szName, bool bLoop);
        // Advances the entry playing now by dt.
        void advance(float dt);
        bool isBusy() const;
        // The name of the entry playing now; empty past the end.
        std::string currentName() const;

        spine::SkeletonAnimation* m_pSkeleton = nullptr;  // owned by its parent node
        std::vector<std::string> m_vecNames;
        std::vector<float> m_vecDurations;
        std::vector<bool> m_vecLoops;
        std::vector<int> m_vecPlayCounts;
        int m_nCurrent = -1;
        float m_fElapsed = -1.0f;

    private:
        void queue(const char* szName, const spine::spTrackEntry* pEntry, bool bLoop);
    };

    // Which window the next reply is for.
    enum E_PendingKind : int
    {
        ePending_None = 0,
        ePending_Mail = 1,
        ePending_Lottery = 2,
        ePending_Store = 3,
        ePending_Friends = 4,
    };

    CGuiMainScene_V2();
    ~CGuiMainScene_V2() override;

    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_MainScene_V2; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;
    // The hub keeps nothing across an unloading.
    void onExit(cc_params*) override {}
    void onRestore(cc_params*) override {}

    void onBtn_Activity();
    void onBtn_SignIn();
    void onBtn_Mail();
    void buyAntsCurrency();
    void onBtn_Gift();
    void onBtn_Lottery();
    void onBtn_Hero();
    void onBtn_Everyday();
    void onBtn_Store();
    void onBtn_Package();
    void onBtn_Achievement();
    void onBtn_Friend();
    void buyPhysicalPower();
    void buyGameCurrency();
    void onClick_PlayerPhoto();
    void onSelect_PlayerPhoto();
    void onunSelect_PlayerPhoto();

    // Label setters for other windows: gold and diamonds pulse only when the value changes, the
    // stamina always.
    void setGameCurrency(int nValue);
    void setAntsCurrency(int nValue);
    void setPhysicalPower(int nValue);
    void setPlayerPhoto(const char* szFile);

    // The reply of the pending fetch; the text is the reply, zero-terminated.
    void response(void* pData);

    void showPlayerInfo();
    void setVIPLevel(int nLevel);
    void setPlayerLv(int nLevel);

    // Badges and pickups: every frame, and the server-data badges on the frame after a reply.
    void updateShow_MainScene_RedNode();
    void updateRedNodeIfNetWorking();
    void initGetPowerFlag();
    void initNextGetPowerTime();
    void initGetDiamondFlag();
    void showPowerRedNodeByFlag();
    void showDiamondRedNodeByFlag();
    void showServerOpenGiftRedNode();
    void showAchievementRedNode();
    void isShowHeroCollegeRedNode();
    void isShowActivityRedNode();
    void getPower();
    void handleGetPowerResponseData(void* pReply);
    void getDiamond();
    void handleGetDiamondResponseData(void* pReply);

    // The islands and the activity instances.
    void initScene();
    void initAni();
    void onBtn_Ad_Click();
    void onBtn_Vs_Click();
    void onBtn_NormalIns();
    void onBtn_EliteIns();
    void onBtn_InsAct();
    void updateAni(float dt);

    int getPendingRequestKind() const { return m_nPendingKind; }
    bool canPickupStamina() const { return m_bCanPickupStamina; }
    const std::string& getNextPickupWindow() const { return m_strNextPickupWindow; }
    int getPickupStaminaAmount() const { return m_nPickupStaminaAmount; }
    bool canPickupMonthCard() const { return m_bCanPickupMonthCard; }
    int getSelectedIsland() const { return m_nSelectedIsland; }
    int getLeftPhase() const { return m_nLeftPhase; }
    int getRightPhase() const { return m_nRightPhase; }
    const MyAni* getHeroAni() const { return m_pHeroAni.get(); }
    const MyAni* getLeftAni() const { return m_pLeftAni.get(); }
    const MyAni* getRightAni() const { return m_pRightAni.get(); }
    bool isWaitingForDrop1() const { return m_bWaitDrop1; }
    bool isWaitingForDrop2() const { return m_bWaitDrop2; }
    spine::SkeletonAnimation* getSummonAnimation() const { return m_pSummonAni; }

private:
    // Sends a fetch body for the kind; false when nothing was sent (the pending kind is then as
    // it was before).
    bool sendFetch(E_PendingKind eKind, const std::string& strBody);
    void setNumberLabel(KelvoUI::CUINode_Text* pLabel, int nValue, bool bPulse);
    void showStamina(int nCurrent, bool bPulse);
    void createSummonAnimation();
    void destroyAni();
    // Selects the island (1 left, 2 right) and plays the figures' move to it.
    void selectIsland(int nIsland);
    void playTap(int nIsland);
    void openWorldMap(int nInstanceType);
    void showPickupPrompt(const std::string& strText);
    void setFlagVisible(const char* szName, bool bVisible);

    KelvoUI::CUINode_Text* m_pUserLevel = nullptr;
    KelvoUI::CUINode_Text* m_pUserName = nullptr;
    KelvoUI::CUINode_Text* m_pPhysicalPower = nullptr;
    KelvoUI::CUINode_Text* m_pGameCurrency = nullptr;
    KelvoUI::CUINode_Text* m_pAntsCurrency = nullptr;
    KelvoUI::CUINode_SpriteButton* m_pUserHeadButton = nullptr;
    KelvoUI::CUINode_Texture* m_pUserHead = nullptr;
    KelvoUI::CUINode_Texture* m_pEverydayFlag = nullptr;
    KelvoUI::CUINode_Texture* m_pSignInFlag = nullptr;
    KelvoUI::CUINode* m_pPromptAnchor = nullptr;
    KelvoUI::CUINode_Texture* m_pLottery = nullptr;

    // State, in the order the badges-and-islands part expects.
    bool m_bCanPickupStamina = false;
    std::string m_strNextPickupWindow;
    int m_nPickupStaminaAmount = 0;
    bool m_bCanPickupMonthCard = false;
    spine::SkeletonAnimation* m_pSummonAni = nullptr;  // owned by its parent node
    int m_nPendingKind = ePending_None;
    int m_nSelectedIsland = 0;
    int m_nLeftPhase = 0;
    int m_nRightPhase = 0;
    std::unique_ptr<MyAni> m_pHeroAni;
    std::unique_ptr<MyAni> m_pLeftAni;
    std::unique_ptr<MyAni> m_pRightAni;
    bool m_bWaitDrop1 = false;
    bool m_bWaitDrop2 = false;
};

#endif
