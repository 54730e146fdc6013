/*
 * Runs actions that last some time. step adds up the elapsed time and turns it into a fraction
 * from 0 to 1 for update, which sets the node's state from that fraction and from values recorded
 * in startWithTarget, so the start has to come before the first update. Sequences, spawns and
 * counted repeats drive their inner actions through update and not step, hence the clock of an
 * inner action stands still there; the endless repeat is the one that uses step. Containers retain
 * the actions they hold and pass a failed reversal on as NULL.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include "actions/CCActionInstant.h"
#include "base/CCArray.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

namespace {

// Ends a one-action sequence or spawn.
class ExtraAction : public CCActionInstant
{
public:
    static ExtraAction* create()
    {
        ExtraAction* p = new ExtraAction();
        p->autorelease();
        return p;
    }
    virtual CCObject* copyWithZone(CCZone* pZone) { return ccCopyActionInto<ExtraAction, CCActionInstant>(this, pZone); }
    virtual CCFiniteTimeAction* reverse() { return create(); }
    virtual void update(float) {}
};

typedef CCFiniteTimeAction* (*PairMaker)(CCFiniteTimeAction*, CCFiniteTimeAction*);

// Sequences and spawns of many actions nest pairs from the left: ((a, b), c)...
CCFiniteTimeAction* chainList(const char* who, PairMaker pair, CCFiniteTimeAction* pFirst, va_list args)
{
    if (!pFirst) {
        CCLog("%s: no action given", who);
        return NULL;
    }
    CCFiniteTimeAction* pPrev = pFirst;
    bool bOneAction = true;
    // The list ends at the first null pointer, so callers must close it with NULL; otherwise
    // va_arg reads past the arguments. A null in the middle cuts off what follows it.
    while (CCFiniteTimeAction* pNow = va_arg(args, CCFiniteTimeAction*)) {
        pPrev = pair(pPrev, pNow);
        bOneAction = false;
    }
    // With one action the result must still be a pair, since the callers static_cast it to
    // CCSequence or CCSpawn; an action that does nothing fills the second place.
    return bOneAction ? pair(pPrev, ExtraAction::create()) : pPrev;
}

CCFiniteTimeAction* chainArray(const char* who, PairMaker pair, CCArray* arrayOfActions)
{
    unsigned int count = arrayOfActions ? arrayOfActions->count() : 0;
    std::vector<CCFiniteTimeAction*> actions;
    // Elements are checked before pairing starts, so one null or wrong element fails the whole
    // list and no pair is built. A null array counts as empty.
    for (unsigned int i = 0; i < count; ++i) {
        CCFiniteTimeAction* pAction = dynamic_cast<CCFiniteTimeAction*>(arrayOfActions->objectAtIndex(i));
        if (!pAction) {
            CCLog("%s: element %u is not a finite-time action", who, i);
            return NULL;
        }
        actions.push_back(pAction);
    }
    if (actions.empty()) {
        CCLog("%s: no action given", who);
        return NULL;
    }
    CCFiniteTimeAction* pPrev = actions[0];
    if (actions.size() == 1) return pair(pPrev, ExtraAction::create());
    for (size_t i = 1; i < actions.size(); ++i) pPrev = pair(pPrev, actions[i]);
    return pPrev;
}

CCFiniteTimeAction* pairInSequence(CCFiniteTimeAction* a, CCFiniteTimeAction* b)
{
    return CCSequence::createWithTwoActions(a, b);
}

CCFiniteTimeAction* pairInSpawn(CCFiniteTimeAction* a, CCFiniteTimeAction* b) { return CCSpawn::createWithTwoActions(a, b); }

GLubyte toByte(float value) { return (GLubyte)std::max(0.0f, std::min(255.0f, value)); }

// Gives NULL both for a null node and for a node without the colour interface; the fades and tints
// then change nothing and simply run out their time.
CCRGBAProtocol* targetRgba(CCNode* pTarget) { return dynamic_cast<CCRGBAProtocol*>(pTarget); }

}  // namespace

// CCActionInterval

CCActionInterval* CCActionInterval::create(float d)
{
    CCActionInterval* pAction = new CCActionInterval();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(d));
}

// Also resets the clock, so an action that is initialized again starts from the beginning. A
// negative duration is kept, and isDone is then true at once.
bool CCActionInterval::initWithDuration(float d)
{
    m_fDuration = d;
    // A zero duration would divide by zero; the smallest positive one stands in.
    if (m_fDuration == 0) m_fDuration = FLT_EPSILON;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* pZone)
{
    CCActionInterval* pCopy = ccCopyActionInto<CCActionInterval, CCFiniteTimeAction>(this, pZone);
    pCopy->initWithDuration(m_fDuration);
    return pCopy;
}

// Reads the clock that step moves. A plain interval driven by a container's update therefore
// answers false to the end, which CCSequence::update needs in order to keep updating it.
bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void CCActionInterval::step(float dt)
{
    // The first step after a start counts no time, whatever dt is, so update gets 0 before
    // anything else. With a duration of 1 and steps of 0.4 the fractions are 0, 0.4, 0.8 and 1,
    // the last being 1.2 cut down.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    // The inner max keeps a duration at or below zero out of the division. The outer clamp makes
    // the last step land on exactly 1, which several updates test for to hit their end values.
    this->update(std::max(0.0f, std::min(1.0f, m_elapsed / std::max(m_fDuration, FLT_EPSILON))));
}

void CCActionInterval::setAmplitudeRate(float amp)
{
    CC_UNUSED_PARAM(amp);
    CCLog("CCActionInterval::setAmplitudeRate: subclass should implement this");
}

float CCActionInterval::getAmplitudeRate()
{
    CCLog("CCActionInterval::getAmplitudeRate: subclass should implement this");
    return 0;
}

void CCActionInterval::startWithTarget(CCNode* pTarget)
{
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0.0f;
    m_bFirstTick = true;
}

// Default for actions without an inverse. The containers below test for this NULL and return NULL
// themselves, so one such action makes a whole sequence, spawn or repeat irreversible.
CCActionInterval* CCActionInterval::reverse()
{
    CCLog("CCActionInterval::reverse: this action cannot be reversed");
    return NULL;
}

// CCSequence

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo)
{
    CCSequence* pSequence = new CCSequence();
    return ccAutoreleasedAction(pSequence, pSequence->initWithTwoActions(pActionOne, pActionTwo));
}

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...)
{
    va_list params;
    va_start(params, pAction1);
    CCSequence* pRet = createWithVariableList(pAction1, params);
    va_end(params);
    return pRet;
}

CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args)
{
    return static_cast<CCSequence*>(chainList("CCSequence::create", pairInSequence, pAction1, args));
}

CCSequence* CCSequence::create(CCArray* arrayOfActions)
{
    return static_cast<CCSequence*>(chainArray("CCSequence::create", pairInSequence, arrayOfActions));
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo)
{
    if (!pActionOne || !pActionTwo) {
        CCLog("CCSequence::initWithTwoActions: a null action");
        return false;
    }
    // If the durations add up to 0, FLT_EPSILON takes the place of the sum, so the division by
    // m_fDuration in startWithTarget is defined.
    CCActionInterval::initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    pActionOne->retain();
    pActionTwo->retain();
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
    m_pActions[0] = pActionOne;
    m_pActions[1] = pActionTwo;
    return true;
}

CCSequence::~CCSequence()
{
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCObject* CCSequence::copyWithZone(CCZone* pZone)
{
    CCSequence* pCopy = ccCopyActionInto<CCSequence, CCActionInterval>(this, pZone);
    CCFiniteTimeAction* one = (CCFiniteTimeAction*)m_pActions[0]->copy();
    CCFiniteTimeAction* two = (CCFiniteTimeAction*)m_pActions[1]->copy();
    pCopy->initWithTwoActions(one, two);
    one->release();
    two->release();
    return pCopy;
}

// Starts neither action: update does that when its turn comes, so the second reads the node's
// state after the first has finished with it, for example the position a move ends at. m_last is
// the index of the action last updated, -1 for none.
void CCSequence::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // The share of the whole taken by the first action: 1 s followed by 3 s gives 0.25. It is 0 if
    // the first has no duration and 1 if the second has none.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop()
{
    // Only the action in progress needs stopping; the first one was already stopped in update when
    // the second took over.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

// Maps the time to the action whose turn it is and rescales it to that action's own 0 to 1. With a
// split of 0.25, t = 0.1 gives the first action 0.4, and t = 0.5 gives the second 0.25 / 0.75,
// about 0.33. At t equal to the split the second one is already in charge.
void CCSequence::update(float t)
{
    int found = 0;
    float new_t = 0.0f;
    if (t < m_split) {
        found = 0;
        new_t = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        // A split of 1 means the second action has no length; it gets the time 1, and a division
        // by zero is avoided.
        new_t = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first action was passed over in one step: it still runs, completely.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The last update of the first action was somewhere below its end, so it is finished
            // here before the second one starts from its result.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Running backwards (inside a reversed container): undo the second action.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    // An instant action is done after its one update: it must not act again.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // Starts only on a change of action; a start in each update would record fresh start values
    // and lose the progress.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(new_t);
    m_last = found;
}

CCActionInterval* CCSequence::reverse()
{
    CCFiniteTimeAction* two = m_pActions[1]->reverse();
    CCFiniteTimeAction* one = m_pActions[0]->reverse();
    if (!one || !two) return NULL;
    // The parts are reversed and also swapped: a then b becomes reversed b then reversed a.
    return createWithTwoActions(two, one);
}

// CCRepeat

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times)
{
    CCRepeat* pRepeat = new CCRepeat();
    return ccAutoreleasedAction(pRepeat, pRepeat->initWithAction(pAction, times));
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times)
{
    if (!pAction) {
        CCLog("CCRepeat::initWithAction: a null action");
        return false;
    }
    // Zero times is allowed: the duration becomes FLT_EPSILON, the inner action is not started,
    // and isDone is true from the beginning.
    CCActionInterval::initWithDuration(pAction->getDuration() * times);
    m_uTimes = times;
    setInnerAction(pAction);
    m_bActionInstant = dynamic_cast<CCActionInstant*>(pAction) != NULL;
    m_uTotal = 0;
    return true;
}

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

void CCRepeat::setInnerAction(CCFiniteTimeAction* pAction)
{
    if (m_pInnerAction == pAction) return;
    CC_SAFE_RETAIN(pAction);
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone)
{
    CCRepeat* pCopy = ccCopyActionInto<CCRepeat, CCActionInterval>(this, pZone);
    CCFiniteTimeAction* inner = (CCFiniteTimeAction*)m_pInnerAction->copy();
    pCopy->initWithAction(inner, m_uTimes);
    inner->release();
    return pCopy;
}

void CCRepeat::startWithTarget(CCNode* pTarget)
{
    m_uTotal = 0;
    CCActionInterval::startWithTarget(pTarget);
    if (m_uTimes > 0) m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeat::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

// Counts finished rounds in m_uTotal and catches up on those that the time has passed. With 3
// rounds, t = 0.5 is 1.5 rounds: one is completed and the next goes to 0.5. If t then jumps to
// 0.9, that is 2.7 rounds, so the second is completed too and the third goes to 0.7.
void CCRepeat::update(float t)
{
    if (m_uTotal >= m_uTimes) return;
    // At the end the round count is used directly, so rounding in t * m_uTimes cannot leave the
    // last round open.
    float rounds = t >= 1.0f ? (float)m_uTimes : t * (float)m_uTimes;
    unsigned int finished = t >= 1.0f ? m_uTimes : std::min(m_uTimes, (unsigned int)rounds);
    while (m_uTotal < finished) {
        m_pInnerAction->update(1.0f);
        m_pInnerAction->stop();
        ++m_uTotal;
        // The stop above ended the inner action only; the repeat's own m_pTarget is still set and
        // serves for the next start, which records new start values. Thus a repeated move by an
        // offset goes on from where the previous round ended.
        if (m_uTotal < m_uTimes) m_pInnerAction->startWithTarget(m_pTarget);
    }
    // An instant acts only when its round completes.
    if (m_uTotal < m_uTimes && !m_bActionInstant) m_pInnerAction->update(rounds - (float)m_uTotal);
}

// Counts rounds rather than time, so the answer also holds inside a container, where m_elapsed
// does not advance.
bool CCRepeat::isDone() { return m_uTotal == m_uTimes; }

CCActionInterval* CCRepeat::reverse()
{
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    return inner ? create(inner, m_uTimes) : NULL;
}

// CCRepeatForever

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction)
{
    CCRepeatForever* pRet = new CCRepeatForever();
    return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction));
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction)
{
    if (!pAction) {
        CCLog("CCRepeatForever::initWithAction: a null action");
        return false;
    }
    setInnerAction(pAction);
    return true;
}

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

void CCRepeatForever::setInnerAction(CCActionInterval* pAction)
{
    if (m_pInnerAction == pAction) return;
    CC_SAFE_RETAIN(pAction);
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* pZone)
{
    CCRepeatForever* pCopy = ccCopyActionInto<CCRepeatForever, CCActionInterval>(this, pZone);
    CCActionInterval* inner = (CCActionInterval*)m_pInnerAction->copy();
    pCopy->initWithAction(inner);
    inner->release();
    return pCopy;
}

void CCRepeatForever::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

// Passes the time on by step, since the inner action's isDone can depend on its clock. The looping
// happens here and not in update, so it needs a caller that steps it; sequences, spawns and
// counted repeats only call update on what they hold.
void CCRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Time left over from the finished round: a duration of 1 and an elapsed time of 1.05 give
        // 0.05, and the new round is brought to 0.05 in the same step. Without it the rounds would
        // lose a little time. For a plain interval, an overshoot longer than a round is worked off
        // one round per step.
        float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The first step of a round is at elapsed 0; the second carries the overshoot.
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(diff);
    }
}

bool CCRepeatForever::isDone() { return false; }

CCActionInterval* CCRepeatForever::reverse()
{
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? create(inner) : NULL;
}

// CCSpawn

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...)
{
    va_list params;
    va_start(params, pAction1);
    CCSpawn* pRet = createWithVariableList(pAction1, params);
    va_end(params);
    return pRet;
}

CCSpawn* CCSpawn::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args)
{
    return static_cast<CCSpawn*>(chainList("CCSpawn::create", pairInSpawn, pAction1, args));
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions)
{
    return static_cast<CCSpawn*>(chainArray("CCSpawn::create", pairInSpawn, arrayOfActions));
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2)
{
    CCSpawn* pSpawn = new CCSpawn();
    return ccAutoreleasedAction(pSpawn, pSpawn->initWithTwoActions(pAction1, pAction2));
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2)
{
    if (!pAction1 || !pAction2) {
        CCLog("CCSpawn::initWithTwoActions: a null action");
        return false;
    }
    float d1 = pAction1->getDuration();
    float d2 = pAction2->getDuration();
    CCActionInterval::initWithDuration(std::max(d1, d2));
    // The shorter action waits out the difference; an instant gets a sequence too, since a
    // sequence lets it act once where a bare update in every step would repeat it.
    CCFiniteTimeAction* one = pAction1;
    CCFiniteTimeAction* two = pAction2;
    // For d1 = 1 and d2 = 3 the first becomes a sequence of itself and a delay of 2, so update can
    // hand the same time to both parts. For two instants of no duration the delay is 0, which
    // initWithDuration stretches to FLT_EPSILON.
    if (d1 < d2 || dynamic_cast<CCActionInstant*>(pAction1))
        one = CCSequence::createWithTwoActions(pAction1, CCDelayTime::create(std::max(0.0f, d2 - d1)));
    if (d2 < d1 || dynamic_cast<CCActionInstant*>(pAction2))
        two = CCSequence::createWithTwoActions(pAction2, CCDelayTime::create(std::max(0.0f, d1 - d2)));
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
    m_pOne = one;
    m_pTwo = two;
    return true;
}

CCSpawn::~CCSpawn()
{
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCObject* CCSpawn::copyWithZone(CCZone* pZone)
{
    CCSpawn* pCopy = ccCopyActionInto<CCSpawn, CCActionInterval>(this, pZone);
    CCFiniteTimeAction* one = (CCFiniteTimeAction*)m_pOne->copy();
    CCFiniteTimeAction* two = (CCFiniteTimeAction*)m_pTwo->copy();
    pCopy->initWithTwoActions(one, two);
    one->release();
    two->release();
    return pCopy;
}

void CCSpawn::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_pOne->startWithTarget(pTarget);
    m_pTwo->startWithTarget(pTarget);
}

void CCSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float time)
{
    m_pOne->update(time);
    m_pTwo->update(time);
}

CCActionInterval* CCSpawn::reverse()
{
    // The padding is reversed along with the action: 1 s plus a 2 s delay becomes the delay first
    // and then the reversed action, so actions that started together now end together.
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two) return NULL;
    return createWithTwoActions(one, two);
}

// CCDelayTime

CCDelayTime* CCDelayTime::create(float d)
{
    CCDelayTime* pAction = new CCDelayTime();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(d));
}

CCObject* CCDelayTime::copyWithZone(CCZone* pZone) { return ccCopyActionInto<CCDelayTime, CCActionInterval>(this, pZone); }

void CCDelayTime::update(float time) { CC_UNUSED_PARAM(time); }

CCActionInterval* CCDelayTime::reverse() { return create(m_fDuration); }

// CCMoveBy / CCMoveTo

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition)
{
    CCMoveBy* pRet = new CCMoveBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, deltaPosition));
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition)
{
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* pZone)
{
    CCMoveBy* pCopy = ccCopyActionInto<CCMoveBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_positionDelta);
    return pCopy;
}

void CCMoveBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_previousPosition = m_startPosition = pTarget->getPosition();
    m_endPosition = m_startPosition + m_positionDelta;
    m_stackedOffset = CCPointZero;
}

CCActionInterval* CCMoveBy::reverse() { return create(m_fDuration, -m_positionDelta); }

// Lets several actions move one node. What others have moved since the last update shows as the
// gap to m_previousPosition and is added to m_stackedOffset. Moving by (100, 0) from (0, 0), the
// node is at (50, 0) at t = 0.5; if another action shifts it to (50, 10), t = 0.6 puts it at (60,
// 10).
void CCMoveBy::update(float t)
{
    if (!m_pTarget) return;
    m_stackedOffset = m_stackedOffset + (m_pTarget->getPosition() - m_previousPosition);
    CCPoint newPos = t >= 1.0f ? m_endPosition + m_stackedOffset
                               : m_startPosition + m_stackedOffset + m_positionDelta * t;
    m_pTarget->setPosition(newPos);
    m_previousPosition = newPos;
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    CCMoveTo* pRet = new CCMoveTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, position));
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position)
{
    CCActionInterval::initWithDuration(duration);
    m_targetPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* pZone)
{
    CCMoveTo* pCopy = ccCopyActionInto<CCMoveTo, CCActionInterval>(this, pZone);
    // The copy takes the absolute target, because m_positionDelta depends on where the node stood
    // at the last start.
    pCopy->initWithDuration(m_fDuration, m_targetPosition);
    return pCopy;
}

void CCMoveTo::startWithTarget(CCNode* pTarget)
{
    // Needs to run first, as it records m_startPosition. It also works out an end from the old
    // m_positionDelta, which the next two lines replace.
    CCMoveBy::startWithTarget(pTarget);
    m_positionDelta = m_targetPosition - m_startPosition;
    m_endPosition = m_targetPosition;
}

// CCSkewTo / CCSkewBy

CCSkewTo::CCSkewTo()
    : m_fSkewX(0), m_fSkewY(0), m_fStartSkewX(0), m_fStartSkewY(0), m_fEndSkewX(0), m_fEndSkewY(0),
      m_fDeltaX(0), m_fDeltaY(0)
{
}

CCSkewTo* CCSkewTo::create(float t, float sx, float sy)
{
    CCSkewTo* pRet = new CCSkewTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(t, sx, sy));
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy)
{
    CCActionInterval::initWithDuration(t);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* pZone)
{
    CCSkewTo* pCopy = ccCopyActionInto<CCSkewTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return pCopy;
}

namespace {
// The start angle modulo 180 and the way to the end brought once into -180..180.
void skewPath(float current, float end, float& start, float& delta)
{
    // fmodf keeps the sign of the current angle: 200 becomes 20 and -200 becomes -20. From 170 to
    // -170 the difference of -340 becomes 20, so the skew moves on to 190 instead of going back
    // through 0.
    start = current > 0 ? fmodf(current, 180.f) : fmodf(current, -180.f);
    delta = end - start;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
}
}  // namespace

void CCSkewTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    skewPath(pTarget->getSkewX(), m_fEndSkewX, m_fStartSkewX, m_fDeltaX);
    skewPath(pTarget->getSkewY(), m_fEndSkewY, m_fStartSkewY, m_fDeltaY);
}

void CCSkewTo::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * t);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * t);
}

CCSkewBy* CCSkewBy::create(float t, float sx, float sy)
{
    CCSkewBy* pRet = new CCSkewBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(t, sx, sy));
}

bool CCSkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY)
{
    CCSkewTo::initWithDuration(t, deltaSkewX, deltaSkewY);
    // Kept in fields of their own because startWithTarget overwrites m_fEndSkewX and m_fEndSkewY
    // with the absolute end; copies and the reverse read these.
    m_fSkewX = deltaSkewX;
    m_fSkewY = deltaSkewY;
    return true;
}

CCObject* CCSkewBy::copyWithZone(CCZone* pZone)
{
    CCSkewBy* pCopy = ccCopyActionInto<CCSkewBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
    return pCopy;
}

void CCSkewBy::startWithTarget(CCNode* pTarget)
{
    CCSkewTo::startWithTarget(pTarget);
    // Replaces the way that CCSkewTo shortened: a change of 270 stays 270 and does not become -90.
    // Only the start angles are kept from the base call.
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

CCActionInterval* CCSkewBy::reverse() { return create(m_fDuration, -m_fSkewX, -m_fSkewY); }

// CCRotateTo / CCRotateBy

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngle) { return create(fDuration, fDeltaAngle, fDeltaAngle); }

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    CCRotateTo* pRet = new CCRotateTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(fDuration, fDeltaAngleX, fDeltaAngleY));
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngle)
{
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    CCActionInterval::initWithDuration(fDuration);
    // Despite the parameter names these are the angles to arrive at, not changes.
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    m_fStartAngleX = m_fStartAngleY = m_fDiffAngleX = m_fDiffAngleY = 0;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* pZone)
{
    CCRotateTo* pCopy = ccCopyActionInto<CCRotateTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return pCopy;
}

namespace {
// The start modulo 360 and the difference brought once into -180..180.
void rotationPath(float current, float dst, float& start, float& diff)
{
    // From 350 to 10 the difference of -340 becomes 20, so the node turns forward to 370 rather
    // than almost all the way back. The correction is made once only: going from 0 to 720 leaves a
    // turn of 360.
    start = current > 0 ? fmodf(current, 360.0f) : fmodf(current, -360.0f);
    diff = dst - start;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}
}  // namespace

void CCRotateTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    rotationPath(pTarget->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    rotationPath(pTarget->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void CCRotateTo::update(float time)
{
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * time);
}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngle) { return create(fDuration, fDeltaAngle, fDeltaAngle); }

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    CCRotateBy* pRet = new CCRotateBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(fDuration, fDeltaAngleX, fDeltaAngleY));
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngle)
{
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    CCActionInterval::initWithDuration(fDuration);
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    m_fStartAngleX = m_fStartAngleY = 0;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* pZone)
{
    CCRotateBy* pCopy = ccCopyActionInto<CCRotateBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return pCopy;
}

void CCRotateBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // The rotation is taken as it is, without the modulo of CCRotateTo, and update adds the change
    // in full, so 720 makes two turns.
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

void CCRotateBy::update(float time)
{
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * time);
}

CCActionInterval* CCRotateBy::reverse() { return create(m_fDuration, -m_fAngleX, -m_fAngleY); }

// CCScaleTo / CCScaleBy

CCScaleTo* CCScaleTo::create(float duration, float s) { return create(duration, s, s); }

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy)
{
    CCScaleTo* pRet = new CCScaleTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, sx, sy));
}

bool CCScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s); }

bool CCScaleTo::initWithDuration(float duration, float sx, float sy)
{
    CCActionInterval::initWithDuration(duration);
    // m_fEndScaleX and m_fEndScaleY keep the arguments unchanged for copies; m_fScaleX and
    // m_fScaleY hold the scale to arrive at, which CCScaleBy works out anew at each start.
    m_fEndScaleX = m_fScaleX = sx;
    m_fEndScaleY = m_fScaleY = sy;
    m_fStartScaleX = m_fStartScaleY = m_fDeltaX = m_fDeltaY = 0;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* pZone)
{
    CCScaleTo* pCopy = ccCopyActionInto<CCScaleTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return pCopy;
}

void CCScaleTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    m_fScaleX = m_fEndScaleX;
    m_fScaleY = m_fEndScaleY;
    m_fDeltaX = m_fScaleX - m_fStartScaleX;
    m_fDeltaY = m_fScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time)
{
    if (!m_pTarget) return;
    m_pTarget->setScaleX(time >= 1.0f ? m_fScaleX : m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(time >= 1.0f ? m_fScaleY : m_fStartScaleY + m_fDeltaY * time);
}

CCScaleBy* CCScaleBy::create(float duration, float s) { return create(duration, s, s); }

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy)
{
    CCScaleBy* pRet = new CCScaleBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, sx, sy));
}

CCObject* CCScaleBy::copyWithZone(CCZone* pZone)
{
    CCScaleBy* pCopy = ccCopyActionInto<CCScaleBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return pCopy;
}

void CCScaleBy::startWithTarget(CCNode* pTarget)
{
    CCScaleTo::startWithTarget(pTarget);
    // Here the arguments are factors: a node at scale 2 with a factor of 1.5 goes to 3. The
    // differences set by CCScaleTo were measured against the bare factor, so they are worked out
    // again.
    m_fScaleX = m_fStartScaleX * m_fEndScaleX;
    m_fScaleY = m_fStartScaleY * m_fEndScaleY;
    m_fDeltaX = m_fScaleX - m_fStartScaleX;
    m_fDeltaY = m_fScaleY - m_fStartScaleY;
}

CCActionInterval* CCScaleBy::reverse()
{
    // The reverse uses the reciprocal, so a factor of 2 becomes 0.5; a factor of 0 has none.
    if (m_fEndScaleX == 0 || m_fEndScaleY == 0) {
        CCLog("CCScaleBy::reverse: a scale by 0 cannot be reversed");
        return NULL;
    }
    return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY);
}

// CCJumpBy / CCJumpTo

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    CCJumpBy* pRet = new CCJumpBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, position, height, jumps));
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* pZone)
{
    CCJumpBy* pCopy = ccCopyActionInto<CCJumpBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return pCopy;
}

void CCJumpBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_previousPos = m_startPosition = pTarget->getPosition();
    m_endPosition = m_startPosition + m_delta;
    m_stackedOffset = CCPointZero;
}

void CCJumpBy::update(float t)
{
    if (!m_pTarget) return;
    // Same bookkeeping as in CCMoveBy::update: movement made by others is carried along.
    m_stackedOffset = m_stackedOffset + (m_pTarget->getPosition() - m_previousPos);
    CCPoint newPos;
    if (t >= 1.0f) {
        newPos = m_endPosition + m_stackedOffset;
    } else {
        // frac runs from 0 towards 1 within each jump, and 4 * frac * (1 - frac) is a parabola
        // that is 0 at both ends and 1 in the middle. With 2 jumps, t = 0.25 gives frac 0.5, so
        // the node is at the full height plus a quarter of m_delta.y. With 0 jumps frac stays 0
        // and the path is straight.
        float frac = fmodf(t * m_nJumps, 1.0f);
        float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
        newPos = m_startPosition + m_stackedOffset + ccp(m_delta.x * t, y);
    }
    m_pTarget->setPosition(newPos);
    m_previousPos = newPos;
}

CCActionInterval* CCJumpBy::reverse() { return create(m_fDuration, -m_delta, m_height, m_nJumps); }

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, int jumps)
{
    CCJumpTo* pRet = new CCJumpTo();
    // The position is handed over as the displacement only for the moment: startWithTarget
    // replaces it with the way from the node to m_targetPosition. A negative jump count becomes 0,
    // since the cast would turn it into a huge number.
    bool ok = pRet->initWithDuration(duration, position, height, jumps > 0 ? (unsigned int)jumps : 0);
    pRet->m_targetPosition = position;
    return ccAutoreleasedAction(pRet, ok);
}

CCObject* CCJumpTo::copyWithZone(CCZone* pZone)
{
    CCJumpTo* pCopy = ccCopyActionInto<CCJumpTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_targetPosition, m_height, m_nJumps);
    pCopy->m_targetPosition = m_targetPosition;
    return pCopy;
}

void CCJumpTo::startWithTarget(CCNode* pTarget)
{
    CCJumpBy::startWithTarget(pTarget);
    // Worked out at each start, so the same action started again from another place still ends at
    // the target.
    m_delta = m_targetPosition - m_startPosition;
    m_endPosition = m_targetPosition;
}

// CCBezierBy / CCBezierTo

namespace {
// Cubic Bezier curve for one coordinate, from a at t = 0 to d at t = 1, with b and c as control
// values. The weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the values 0, 0,
// 100, 100 give 50.
float bezierat(float a, float b, float c, float d, float t)
{
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c)
{
    CCBezierBy* pRet = new CCBezierBy();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(t, c));
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c)
{
    CCActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

CCObject* CCBezierBy::copyWithZone(CCZone* pZone)
{
    CCBezierBy* pCopy = ccCopyActionInto<CCBezierBy, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_sConfig);
    return pCopy;
}

void CCBezierBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_previousPosition = m_startPosition = pTarget->getPosition();
    m_endPosition = m_startPosition + m_sConfig.endPosition;
    m_stackedOffset = CCPointZero;
}

void CCBezierBy::update(float time)
{
    if (!m_pTarget) return;
    m_stackedOffset = m_stackedOffset + (m_pTarget->getPosition() - m_previousPosition);
    CCPoint newPos;
    if (time >= 1.0f) {
        newPos = m_endPosition + m_stackedOffset;
    } else {
        float x = bezierat(0, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x, m_sConfig.endPosition.x, time);
        float y = bezierat(0, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y, m_sConfig.endPosition.y, time);
        newPos = m_startPosition + m_stackedOffset + ccp(x, y);
    }
    m_pTarget->setPosition(newPos);
    m_previousPosition = newPos;
}

// Runs the same curve from its other end: the control points change places and are measured from
// the old end. With an end of (100, 0) and control points (20, 50) and (80, 50), the new ones are
// (-20, 50) and (-80, 50), and the new end is (-100, 0).
CCActionInterval* CCBezierBy::reverse()
{
    ccBezierConfig r;
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 - m_sConfig.endPosition;
    r.controlPoint_2 = m_sConfig.controlPoint_1 - m_sConfig.endPosition;
    return create(m_fDuration, r);
}

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c)
{
    CCBezierTo* pRet = new CCBezierTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(t, c));
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c)
{
    CCActionInterval::initWithDuration(t);
    // The absolute points are kept apart from m_sConfig, which startWithTarget rewrites relative
    // to the node's position; copies need the absolute ones.
    m_sToConfig = c;
    return true;
}

CCObject* CCBezierTo::copyWithZone(CCZone* pZone)
{
    CCBezierTo* pCopy = ccCopyActionInto<CCBezierTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_sToConfig);
    return pCopy;
}

void CCBezierTo::startWithTarget(CCNode* pTarget)
{
    CCBezierBy::startWithTarget(pTarget);
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
    m_endPosition = m_sToConfig.endPosition;
}

// CCBlink

CCBlink* CCBlink::create(float duration, unsigned int uBlinks)
{
    CCBlink* pRet = new CCBlink();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, uBlinks));
}

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks)
{
    CCActionInterval::initWithDuration(duration);
    m_nTimes = uBlinks;
    m_bOriginalState = true;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* pZone)
{
    CCBlink* pCopy = ccCopyActionInto<CCBlink, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_nTimes);
    return pCopy;
}

void CCBlink::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_bOriginalState = pTarget->isVisible();
}

void CCBlink::stop()
{
    // Done before the base stop, while m_pTarget is still sure to be set. It restores the state
    // seen at the start, wherever in a blink the action ends.
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

// Splits the time into one slice for each blink, hidden in the first half and visible in the
// second. With 2 blinks a slice is 0.5, so 0.2 hides the node and 0.3 shows it. When the action is
// stepped directly, isDone is already true in the last step, which changes nothing and leaves the
// final state to stop.
void CCBlink::update(float time)
{
    if (!m_pTarget || isDone() || m_nTimes == 0) return;
    float slice = 1.0f / m_nTimes;
    float m = fmodf(time, slice);
    m_pTarget->setVisible(m > slice / 2);
}

CCActionInterval* CCBlink::reverse() { return create(m_fDuration, m_nTimes); }

// CCFadeIn / CCFadeOut / CCFadeTo

CCFadeIn* CCFadeIn::create(float d)
{
    CCFadeIn* pAction = new CCFadeIn();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(d));
}

CCObject* CCFadeIn::copyWithZone(CCZone* pZone) { return ccCopyActionInto<CCFadeIn, CCActionInterval>(this, pZone); }

// Starts from opacity 0 whatever the node had; CCFadeTo is the one that starts from the current
// value.
void CCFadeIn::update(float time)
{
    if (CCRGBAProtocol* pRGBA = targetRgba(m_pTarget)) pRGBA->setOpacity(toByte(255 * time));
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCFadeOut* CCFadeOut::create(float d)
{
    CCFadeOut* pAction = new CCFadeOut();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(d));
}

CCObject* CCFadeOut::copyWithZone(CCZone* pZone) { return ccCopyActionInto<CCFadeOut, CCActionInterval>(this, pZone); }

void CCFadeOut::update(float time)
{
    if (CCRGBAProtocol* pRGBA = targetRgba(m_pTarget)) pRGBA->setOpacity(toByte(255 * (1 - time)));
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    CCFadeTo* pAction = new CCFadeTo();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(duration, opacity));
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    // Stands until startWithTarget reads the node's own opacity, and stays if the node has no
    // colour interface.
    m_fromOpacity = 255;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* pZone)
{
    CCFadeTo* pCopy = ccCopyActionInto<CCFadeTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_toOpacity);
    return pCopy;
}

void CCFadeTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* pRGBA = targetRgba(pTarget)) m_fromOpacity = pRGBA->getOpacity();
}

void CCFadeTo::update(float time)
{
    if (CCRGBAProtocol* pRGBA = targetRgba(m_pTarget))
        pRGBA->setOpacity(toByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
}

// CCTintTo

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    CCTintTo* pAction = new CCTintTo();
    return ccAutoreleasedAction(pAction, pAction->initWithDuration(duration, red, green, blue));
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    m_from = ccWHITE;
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* pZone)
{
    CCTintTo* pCopy = ccCopyActionInto<CCTintTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return pCopy;
}

void CCTintTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* pRGBA = targetRgba(pTarget)) m_from = pRGBA->getColor();
}

void CCTintTo::update(float time)
{
    CCRGBAProtocol* pRGBA = targetRgba(m_pTarget);
    if (!pRGBA) return;
    // The channels move independently in straight lines: with red going from 255 to 55, a time of
    // 0.25 gives 205.
    pRGBA->setColor(ccc3(toByte(m_from.r + (m_to.r - m_from.r) * time), toByte(m_from.g + (m_to.g - m_from.g) * time),
                         toByte(m_from.b + (m_to.b - m_from.b) * time)));
}

NS_CC_END
