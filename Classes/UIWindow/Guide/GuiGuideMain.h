#ifndef __GUI_GUIDE_MAIN_H__
#define __GUI_GUIDE_MAIN_H__

#include <vector>

#include "base/CCGeometry.h"
#include "base/CCTime.h"

namespace cocos2d {
class CCEvent;
class CCTouch;
}  // namespace cocos2d

namespace KelvoUI {
class CUINode;
class CUINode_NotePad;
class CUINode_Texture;
}  // namespace KelvoUI

struct SC_UserGuideStepDefinition;

// The guide's step machine: runs the current guide one step at a time and draws each step on
// the overlay (mask with its hole, dialog and speaker, hand, drag route). One instance from the
// guide's start to its end; CGuideHelper::exitGuide destroys it, also from inside its own calls.
class CGuiGuideMain
{
public:
    enum { eStepState_None = -1, eStepState_Start = 1, eStepState_Run = 2, eStepState_Complete = 3 };

    static CGuiGuideMain* shared();
    // Inside one of the machine's own calls the destruction waits until that call returns.
    static void purgeShared();
    static bool exists();
    // The window a step location (TaskLocation 1 to 31) stands for; -1 for any other.
    static int getUIIdRelatedWithStep(int nLocation);

    // Starts the current guide at the controller's start step and brings up its window; a
    // guide without one is reported finished at step 0 and ends at once.
    void onInit();
    // One frame, by step state: a waiting step starts once its window is on top, a running one
    // is tested for completion, a completed one hands over to its next step or ends the guide.
    void update(float dt);
    void onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);

    // Binds the overlay's named nodes; false when one is missing (each missing one logged).
    bool initAllNodes();
    void setCurStep(SC_UserGuideStepDefinition* pStep, int nState);
    void setNextStep(SC_UserGuideStepDefinition* pStep) { m_pNextStep = pStep; }
    SC_UserGuideStepDefinition* getCurStep() const { return m_pCurStep; }
    int getStepState() const { return m_nStepState; }

    // ---- drawing of the current step
    // The overlay's touch settings for the step's operation type.
    void setOperationType();
    // The darkening mask around the step's hole (or the route overlay of a route step).
    void setMask();
    void setDialog();
    void setHand();
    bool isHandShown() const { return m_bHandShown; }
    // Darkens the board but for the route's cells and draws its lines and arrow.
    void addRouteNodes(const std::vector<int>& vecRoute);
    // The board under the route overlay, in the space of the overlay's route node's parent.
    cocos2d::CCRect routeBoardFrame() const;

    // The window a step runs on: its location's, -1 for locations outside 1 to 31.
    static int stepWindow(const SC_UserGuideStepDefinition* pStep);
    // The window the step after the current one waits for (through a branch step to its success
    // step); -1 when a step is missing or has no window.
    int getUIIdOfRealNextStep() const;

private:
    class CallScope;
    CGuiGuideMain() = default;
    void pushUIWindowWhenRestart();
    // Switches to the tutorial battle and loads its level (its state builds window 39).
    void startTutorialBattle();
    void doWhenStepStart();
    bool isCurStepComplete();
    bool isCurStepComplete_OperationFive();
    void doWhenStepComplete();
    void doWhenStepComplete_OperationFive();
    SC_UserGuideStepDefinition* getNextStep();
    SC_UserGuideStepDefinition* getNextStep_OperationFive();
    void toNextStep();
    // The running step is done: state 3 and the completion action at once.
    void completeStep(const char* szLog);
    // Milliseconds since the step clock was set.
    double stepMs() const;
    void restartStepClock();
    bool touchInRect(cocos2d::CCTouch* pTouch) const;
    void hideDrawing(bool bWithMaskAndRoute);
    // The world position of the hole's lower-left corner (MaskHoleX1, MaskHoleY2) of "Custom_Root";
    // false without a step or that node.
    bool holeOrigin(float& fX, float& fY) const;
    // The x shift of the touch rectangle and the hand on a wide screen.
    float wideShift() const;

    SC_UserGuideStepDefinition* m_pCurStep = nullptr;
    SC_UserGuideStepDefinition* m_pNextStep = nullptr;
    int m_nStepState = eStepState_None;
    bool m_bHandShown = false;
    bool m_bTouchInRect = false;
    bool m_bRouteClockPending = false;
    cocos2d::cc_timeval m_stepClock = {0, 0};
    int m_nCallDepth = 0;
    bool m_bRetired = false;

    KelvoUI::CUINode* m_pRoot = nullptr;
    KelvoUI::CUINode* m_pMask = nullptr;
    KelvoUI::CUINode_Texture* m_pMaskLeft = nullptr;
    KelvoUI::CUINode_Texture* m_pMaskTop = nullptr;
    KelvoUI::CUINode_Texture* m_pMaskRight = nullptr;
    KelvoUI::CUINode_Texture* m_pMaskBottom = nullptr;
    KelvoUI::CUINode_Texture* m_pMaskCenter = nullptr;
    KelvoUI::CUINode_Texture* m_pDialog = nullptr;
    KelvoUI::CUINode_NotePad* m_pDialogText = nullptr;
    KelvoUI::CUINode_Texture* m_pSpeaker = nullptr;
    KelvoUI::CUINode* m_pHand = nullptr;
    KelvoUI::CUINode* m_pRouteMask = nullptr;
    KelvoUI::CUINode_Texture* m_pRouteMaskLeft = nullptr;
    KelvoUI::CUINode_Texture* m_pRouteMaskTop = nullptr;
    KelvoUI::CUINode_Texture* m_pRouteMaskRight = nullptr;
    KelvoUI::CUINode_Texture* m_pRouteMaskBottom = nullptr;
};

#endif
