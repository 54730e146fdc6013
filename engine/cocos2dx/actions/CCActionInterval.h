#ifndef __CC_ACTION_INTERVAL_H__
#define __CC_ACTION_INTERVAL_H__

#include <cstdarg>
#include "actions/CCAction.h"
#include "base/CCGeometry.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCArray;

// An action that runs over its duration. The first step happens at elapsed 0; each step hands
// update() t = min(1, elapsed / duration); it is done once elapsed reaches the duration.
class CCActionInterval : public CCFiniteTimeAction
{
public:
    CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

    float getElapsed() { return m_elapsed; }
    bool initWithDuration(float d);

    virtual bool isDone();
    virtual void step(float dt);
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    void setAmplitudeRate(float amp);
    float getAmplitudeRate();

    static CCActionInterval* create(float d);

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

// Runs two actions one after the other (create() chains more). The time splits by their
// durations; an instant action at a boundary acts exactly once, in the frame that reaches it.
class CCSequence : public CCActionInterval
{
public:
    CCSequence() : m_split(0), m_last(-1) { m_pActions[0] = m_pActions[1] = NULL; }
    ~CCSequence();

    bool initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float t);
    virtual CCActionInterval* reverse();

    // The list ends with NULL.
    static CCSequence* create(CCFiniteTimeAction* pAction1, ...);
    static CCSequence* create(CCArray* arrayOfActions);
    static CCSequence* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

protected:
    CCFiniteTimeAction* m_pActions[2];
    float m_split;
    int m_last;
};

// Runs the inner action the given number of times; each round ends with update(1) and stop()
// before the next starts, so a sequence's instant actions act once per round.
class CCRepeat : public CCActionInterval
{
public:
    CCRepeat() : m_uTimes(0), m_uTotal(0), m_pInnerAction(NULL), m_bActionInstant(false) {}
    ~CCRepeat();

    bool initWithAction(CCFiniteTimeAction* pAction, unsigned int times);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float t);
    virtual bool isDone();
    virtual CCActionInterval* reverse();

    void setInnerAction(CCFiniteTimeAction* pAction);
    CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }

    static CCRepeat* create(CCFiniteTimeAction* pAction, unsigned int times);

protected:
    unsigned int m_uTimes;
    unsigned int m_uTotal;  // rounds finished
    CCFiniteTimeAction* m_pInnerAction;
    bool m_bActionInstant;
};

// Repeats the inner action until stopped. The time by which a round overshoots its end is
// carried into the next round, so a rhythm keeps its phase however long it runs.
class CCRepeatForever : public CCActionInterval
{
public:
    CCRepeatForever() : m_pInnerAction(NULL) {}
    ~CCRepeatForever();

    bool initWithAction(CCActionInterval* pAction);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void step(float dt);
    virtual bool isDone();
    virtual CCActionInterval* reverse();

    void setInnerAction(CCActionInterval* pAction);
    CCActionInterval* getInnerAction() { return m_pInnerAction; }

    static CCRepeatForever* create(CCActionInterval* pAction);

protected:
    CCActionInterval* m_pInnerAction;
};

// Runs two actions at once (create() joins more) for the longer duration; the shorter one is
// padded with a delay, and an instant action acts once, at the start.
class CCSpawn : public CCActionInterval
{
public:
    CCSpawn() : m_pOne(NULL), m_pTwo(NULL) {}
    ~CCSpawn();

    bool initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float time);
    virtual CCActionInterval* reverse();

    // The list ends with NULL.
    static CCSpawn* create(CCFiniteTimeAction* pAction1, ...);
    static CCSpawn* create(CCArray* arrayOfActions);
    static CCSpawn* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

protected:
    CCFiniteTimeAction* m_pOne;
    CCFiniteTimeAction* m_pTwo;
};

// Does nothing for its duration.
class CCDelayTime : public CCActionInterval
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCDelayTime* create(float d);
};

// Moves the node by a delta. Moves made by others during the action add on top; without them
// the node lands exactly on start + delta.
class CCMoveBy : public CCActionInterval
{
public:
    bool initWithDuration(float duration, const CCPoint& deltaPosition);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCActionInterval* reverse();
    virtual void update(float time);

    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
    CCPoint m_endPosition;
    CCPoint m_stackedOffset;  // moves made by others since the start
};

// Moves the node to a point and lands on it exactly.
class CCMoveTo : public CCMoveBy
{
public:
    bool initWithDuration(float duration, const CCPoint& position);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);

    static CCMoveTo* create(float duration, const CCPoint& position);

protected:
    CCPoint m_targetPosition;
};

// Skews to the given angles by the shorter way round (from the start angle taken modulo 180).
class CCSkewTo : public CCActionInterval
{
public:
    CCSkewTo();
    bool initWithDuration(float t, float sx, float sy);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);

    static CCSkewTo* create(float t, float sx, float sy);

protected:
    float m_fSkewX;
    float m_fSkewY;
    float m_fStartSkewX;
    float m_fStartSkewY;
    float m_fEndSkewX;
    float m_fEndSkewY;
    float m_fDeltaX;
    float m_fDeltaY;
};

// Skews by the given angles.
class CCSkewBy : public CCSkewTo
{
public:
    bool initWithDuration(float t, float deltaSkewX, float deltaSkewY);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCActionInterval* reverse();

    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
};

// Rotates to the angles by the shorter way: the start is taken modulo 360 and the difference
// is brought once into -180..180 (so a target of 1080 from 0 turns 720 degrees).
class CCRotateTo : public CCActionInterval
{
public:
    bool initWithDuration(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);

    static CCRotateTo* create(float fDuration, float fDeltaAngle);
    static CCRotateTo* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

protected:
    float m_fDstAngleX;
    float m_fStartAngleX;
    float m_fDiffAngleX;
    float m_fDstAngleY;
    float m_fStartAngleY;
    float m_fDiffAngleY;
};

// Rotates by the angles, in degrees clockwise.
class CCRotateBy : public CCActionInterval
{
public:
    bool initWithDuration(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);
    virtual CCActionInterval* reverse();

    static CCRotateBy* create(float fDuration, float fDeltaAngle);
    static CCRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

protected:
    float m_fAngleX;
    float m_fStartAngleX;
    float m_fAngleY;
    float m_fStartAngleY;
};

// Scales x and y separately to the given factors and ends exactly on them.
class CCScaleTo : public CCActionInterval
{
public:
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);

    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);

protected:
    float m_fScaleX;
    float m_fScaleY;
    float m_fStartScaleX;
    float m_fStartScaleY;
    float m_fEndScaleX;
    float m_fEndScaleY;
    float m_fDeltaX;
    float m_fDeltaY;
};

// Multiplies x and y scales separately by the given factors.
class CCScaleBy : public CCScaleTo
{
public:
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);
};

// Jumps by a delta in the given number of parabolic hops; lands exactly on start + delta.
class CCJumpBy : public CCActionInterval
{
public:
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);
    virtual CCActionInterval* reverse();

    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
    CCPoint m_previousPos;
    CCPoint m_endPosition;
    CCPoint m_stackedOffset;
};

// Jumps to a point and lands on it exactly.
class CCJumpTo : public CCJumpBy
{
public:
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCJumpTo* create(float duration, const CCPoint& position, float height, int jumps);

protected:
    CCPoint m_targetPosition;
};

// The two control points and the end of a cubic Bezier curve.
typedef struct _ccBezierConfig
{
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
} ccBezierConfig;

// Moves along a cubic Bezier curve whose points are offsets from the node's position at the
// start; lands exactly on start + end offset.
class CCBezierBy : public CCActionInterval
{
public:
    bool initWithDuration(float t, const ccBezierConfig& c);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);
    virtual CCActionInterval* reverse();

    static CCBezierBy* create(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
    CCPoint m_endPosition;
    CCPoint m_stackedOffset;
};

// Moves along a cubic Bezier curve given in the parent's coordinates, from the node's position
// at the start; lands exactly on the end point.
class CCBezierTo : public CCBezierBy
{
public:
    bool initWithDuration(float t, const ccBezierConfig& c);
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCBezierTo* create(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig m_sToConfig;
};

// Blinks the node the given number of times (hidden in the first half of each blink); stop()
// restores the visibility it had at the start.
class CCBlink : public CCActionInterval
{
public:
    bool initWithDuration(float duration, unsigned int uBlinks);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float time);
    virtual CCActionInterval* reverse();

    static CCBlink* create(float duration, unsigned int uBlinks);

protected:
    unsigned int m_nTimes;
    bool m_bOriginalState;
};

// Opacity from 0 to 255 (on a node with colour and opacity).
class CCFadeIn : public CCActionInterval
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCFadeIn* create(float d);
};

// Opacity from 255 to 0.
class CCFadeOut : public CCActionInterval
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCFadeOut* create(float d);
};

// Opacity from the node's current one to the given one.
class CCFadeTo : public CCActionInterval
{
public:
    bool initWithDuration(float duration, GLubyte opacity);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);

    static CCFadeTo* create(float duration, GLubyte opacity);

protected:
    GLubyte m_toOpacity;
    GLubyte m_fromOpacity;
};

// Colour from the node's current one to the given one.
class CCTintTo : public CCActionInterval
{
public:
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void update(float time);

    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);

protected:
    ccColor3B m_to;
    ccColor3B m_from;
};

NS_CC_END

#endif
