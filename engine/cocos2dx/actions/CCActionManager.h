#ifndef __CC_ACTION_MANAGER_H__
#define __CC_ACTION_MANAGER_H__

#include <unordered_map>
#include <vector>
#include "actions/CCAction.h"

NS_CC_BEGIN

class CCSet;

// Runs every node's actions once per frame (scheduled at the system priority, before all
// other updates). Actions and targets removed during a frame are released safely after use.
class CCActionManager : public CCObject
{
public:
    CCActionManager();
    ~CCActionManager();

    // Starts the action on the target; the action is retained, not copied.
    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* pTarget);
    void removeAction(CCAction* pAction);
    void removeActionByTag(unsigned int tag, CCObject* pTarget);
    CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    virtual void update(float dt);

private:
    struct Element
    {
        CCObject* target;
        std::vector<CCAction*> actions;
        int actionIndex;
        CCAction* currentAction;
        bool currentActionSalvaged;
        bool paused;
        bool removed;
    };

    void removeActionAtIndex(size_t index, Element* element);
    void deleteElement(Element* element);
    void purgeDeferred();

    std::vector<Element*> m_elements;  // in the order targets first got an action
    std::unordered_map<const CCObject*, Element*> m_index;
    bool m_bLocked;
};

NS_CC_END

#endif
