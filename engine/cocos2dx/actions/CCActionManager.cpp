/*
 * Keeps one Element per target with that target's list of actions, and steps the unpaused ones
 * from update(). m_index finds the live Element of a target, while m_elements fixes the stepping
 * order and also holds Elements marked removed that wait to be freed. While update() runs,
 * m_bLocked keeps those in memory, so a step may remove its own action, its whole target or other
 * targets; purgeDeferred() frees them afterwards. An Element holds one reference to its target and
 * one to each action in its list.
 */
#include "actions/CCActionManager.h"

#include <algorithm>
#include "base/CCSet.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

CCActionManager::CCActionManager() : m_bLocked(false) {}

CCActionManager::~CCActionManager()
{
    m_bLocked = false;
    removeAllActions();
    purgeDeferred();
}

// Dropping the m_index entry at once lets the same target get a fresh Element within the same
// frame, while the old one stays in m_elements until the purge. Without the lock the Element is
// freed before this returns, so callers must not touch it afterwards.
void CCActionManager::deleteElement(Element* element)
{
    if (element->removed) return;
    element->removed = true;
    m_index.erase(element->target);
    if (!m_bLocked) purgeDeferred();
}

void CCActionManager::purgeDeferred()
{
    for (size_t i = 0; i < m_elements.size();) {
        Element* e = m_elements[i];
        if (!e->removed) {
            ++i;
            continue;
        }
        // The Element leaves the list and is deleted before anything is released, because a
        // release can run a destructor that calls back into the manager.
        m_elements.erase(m_elements.begin() + i);
        std::vector<CCAction*> actions;
        actions.swap(e->actions);
        CCObject* target = e->target;
        delete e;
        for (CCAction* a : actions) a->release();
        target->release();
    }
}

void CCActionManager::pauseTarget(CCObject* pTarget)
{
    auto it = m_index.find(pTarget);
    if (it != m_index.end()) it->second->paused = true;
}

void CCActionManager::resumeTarget(CCObject* pTarget)
{
    auto it = m_index.find(pTarget);
    if (it != m_index.end()) it->second->paused = false;
}

// The set lists just the targets paused by this call, so handing it to resumeTargets() leaves
// those paused earlier as they were. It is autoreleased: retain it to keep it for later frames.
CCSet* CCActionManager::pauseAllRunningActions()
{
    CCSet* idsWithActions = new CCSet();
    idsWithActions->autorelease();
    for (Element* e : m_elements) {
        if (!e->removed && !e->paused) {
            e->paused = true;
            idsWithActions->addObject(e->target);
        }
    }
    return idsWithActions;
}

void CCActionManager::resumeTargets(CCSet* targetsToResume)
{
    if (!targetsToResume) return;
    for (CCSetIterator it = targetsToResume->begin(); it != targetsToResume->end(); ++it) resumeTarget(*it);
}

// The paused argument counts only for a target without an Element; an existing one keeps its
// state, so passing false does not wake a paused target.
void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused)
{
    if (!pAction || !pTarget) {
        CCLog("CCActionManager::addAction: null action or target ignored");
        return;
    }
    Element* element = NULL;
    auto it = m_index.find(pTarget);
    if (it == m_index.end()) {
        element = new Element{pTarget, {}, 0, NULL, false, paused, false};
        pTarget->retain();
        m_elements.push_back(element);
        m_index[pTarget] = element;
    } else {
        element = it->second;
    }
    if (std::find(element->actions.begin(), element->actions.end(), pAction) != element->actions.end()) {
        CCAssert(false, "CCActionManager::addAction: the action is already running on this target");
        return;
    }
    element->actions.push_back(pAction);
    pAction->retain();
    pAction->startWithTarget(pTarget);
}

void CCActionManager::removeAllActions()
{
    // Works on a snapshot, since removals can shrink m_elements; the extra retain keeps the
    // pointers valid until the last removal is done.
    std::vector<CCObject*> targets;
    for (Element* e : m_elements) {
        if (!e->removed) targets.push_back(e->target);
    }
    for (CCObject* t : targets) t->retain();
    for (CCObject* t : targets) removeAllActionsFromTarget(t);
    for (CCObject* t : targets) t->release();
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget)
{
    if (!pTarget) return;
    auto it = m_index.find(pTarget);
    if (it == m_index.end()) return;
    Element* e = it->second;
    // The action's step() may still be on the stack, so an extra reference keeps it alive after
    // the list gives up its own; update() drops it once step() returns. The flag prevents a second
    // retain.
    if (e->currentAction && !e->currentActionSalvaged &&
        std::find(e->actions.begin(), e->actions.end(), e->currentAction) != e->actions.end()) {
        e->currentAction->retain();
        e->currentActionSalvaged = true;
    }
    std::vector<CCAction*> actions;
    actions.swap(e->actions);
    deleteElement(e);
    for (CCAction* a : actions) a->release();
}

void CCActionManager::removeAction(CCAction* pAction)
{
    if (!pAction) return;
    CCObject* target = pAction->getOriginalTarget();
    auto it = m_index.find(target);
    if (it == m_index.end()) {
        CCLog("CCActionManager::removeAction: target not found");
        return;
    }
    Element* e = it->second;
    auto pos = std::find(e->actions.begin(), e->actions.end(), pAction);
    if (pos != e->actions.end()) removeActionAtIndex(pos - e->actions.begin(), e);
}

void CCActionManager::removeActionAtIndex(size_t index, Element* e)
{
    CCAction* pAction = e->actions[index];
    if (pAction == e->currentAction && !e->currentActionSalvaged) {
        e->currentAction->retain();
        e->currentActionSalvaged = true;
    }
    e->actions.erase(e->actions.begin() + index);
    // Steps back so that the ++ in update() lands on the next action not yet stepped: with
    // actionIndex 2, removing index 0 gives 1, and the loop goes on at 2, formerly index 3.
    if (e->actionIndex >= (int)index) e->actionIndex--;
    bool empty = e->actions.empty();
    if (empty) deleteElement(e);
    pAction->release();
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* pTarget)
{
    auto it = m_index.find(pTarget);
    if (it == m_index.end()) return;
    Element* e = it->second;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if ((unsigned int)e->actions[i]->getTag() == tag && e->actions[i]->getOriginalTarget() == pTarget) {
            removeActionAtIndex(i, e);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* pTarget)
{
    auto it = m_index.find(pTarget);
    if (it == m_index.end()) return NULL;
    for (CCAction* a : it->second->actions) {
        if ((unsigned int)a->getTag() == tag) return a;
    }
    return NULL;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget)
{
    auto it = m_index.find(pTarget);
    return it == m_index.end() ? 0 : (unsigned int)it->second->actions.size();
}

void CCActionManager::update(float dt)
{
    m_bLocked = true;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        Element* e = m_elements[i];
        // Tested once per target, so a pause made during a step still lets this target's remaining
        // actions run in the current frame.
        if (e->removed || e->paused) continue;
        for (e->actionIndex = 0; e->actionIndex < (int)e->actions.size(); ++e->actionIndex) {
            e->currentAction = e->actions[e->actionIndex];
            if (!e->currentAction) continue;
            e->currentActionSalvaged = false;
            e->currentAction->step(dt);
            if (e->currentActionSalvaged) {
                // Removed during its own step: this was the last reference.
                e->currentAction->release();
            } else if (e->currentAction->isDone()) {
                e->currentAction->stop();
                CCAction* pAction = e->currentAction;
                // Cleared first so that removeActionAtIndex() does not take the action for one in
                // mid-step and retain it again, a reference nothing would release.
                e->currentAction = NULL;
                removeAction(pAction);
            }
            e->currentAction = NULL;
            if (e->removed) break;
        }
    }
    m_bLocked = false;
    purgeDeferred();
}

NS_CC_END
