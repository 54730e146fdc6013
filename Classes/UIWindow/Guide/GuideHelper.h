#ifndef __GUIDE_HELPER_H__
#define __GUIDE_HELPER_H__

#include <map>
#include <memory>
#include <string>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

struct SC_Guide_AttackZQ;
struct SC_Guide_Award;
struct SC_UserGuideDefinition;
struct SC_UserGuideStepDefinition;

// The newbie guide's controller: at a handful of moments (the triggers) it decides whether a
// guide starts and which one, keeps the chosen guide and its steps, enters and leaves it
// (overlay and step machine), tells the server how far the player has come, and holds the
// guide's two data files. One instance from first use until log-out.
//
// Triggers: 1 login (value -1), 2 level-up closed (level; TriggerPoint <= value), 3 achievement
// reward (id), 4 hero show after a compose (level; TriggerPoint >= value), 5 lost instance stage
// (id), 6 window pushed (window id; the location TriggerPoint must stand for it). Callers fire
// only while no guide runs and enter the guide when a trigger answers 1.
class CGuideHelper : public cocos2d::CCObject
{
public:
    static CGuideHelper* shared();
    // Destroys the step machine first, then the controller and its records.
    static void purgeShared();
    ~CGuideHelper() override;

    // Reads both data files once per login; a failed read is tried again at the next call. The
    // loaded flag.
    bool onInit();
    // 1 when a guide was chosen and its steps loaded (it becomes the current guide), else 0.
    int tryTriggerGuide(int nTriggerType, int nValue);
    // The profile shows play (a level above 1, or a stage passed), or there is no profile.
    static bool playerHasPlayed();
    // Shows the overlay; only when it is shown, sets the running flag and starts the step machine.
    void enterGuide();
    // Removes the overlay, clears the flag and destroys the step machine (deferred until the
    // machine's own call returns when it asks for this itself).
    void exitGuide();
    bool isGuideRunning() const { return m_bGuideRunning; }

    // The step the current guide starts (or resumes) at; null when there is none.
    SC_UserGuideStepDefinition* getCurGuideStartStep() const;
    // The rows of the step map named by the step's links; null for a null step or a missing id.
    SC_UserGuideStepDefinition* getCurGuideSuccessNextStep(const SC_UserGuideStepDefinition* pStep) const;
    SC_UserGuideStepDefinition* getCurGuideFailureNextStep(const SC_UserGuideStepDefinition* pStep) const;
    SC_UserGuideDefinition* getCurGuide() const { return m_pCurGuide; }
    const std::map<int, SC_UserGuideStepDefinition*>& getStepMap() const { return m_mapSteps; }

    // The step status request (step id, status: 2 in progress, 1 finished), sent without the
    // waiting window; nothing without a player record.
    void updateUserNewTasks(int nStepId, int nStatus);
    // Its signed body; empty without a player record.
    std::string getPostData(int nStepId, int nStatus);
    // Stores the progress record of a code-1 reply; logs any other code.
    void parseJsonData(const char* szReply);

    // The data files (bare names, read through the file utilities): 1 (non-zero) when read.
    int parseGuideData_AttackZQ(const char* szFile);
    int parseGuideData_Award(const char* szFile);
    SC_Guide_AttackZQ* getGuideData_AttackZQ() const { return m_pAttackZQ.get(); }
    SC_Guide_Award* getGuideData_Award() const { return m_pAward.get(); }

private:
    CGuideHelper();
    void onResponse(void* pData);
    bool loadSteps(const SC_UserGuideDefinition* pGuide);

    std::unique_ptr<SC_Guide_AttackZQ> m_pAttackZQ;
    std::unique_ptr<SC_Guide_Award> m_pAward;
    bool m_bGuideRunning = false;
    SC_UserGuideDefinition* m_pCurGuide = nullptr;
    std::map<int, SC_UserGuideStepDefinition*> m_mapSteps;
    bool m_bLoaded = false;
    // A status reply that arrives after log-out is dropped.
    CLiveToken m_liveToken;
};

#endif
