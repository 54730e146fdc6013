/*
 * Animates the progress of a CUINode_Texture as an engine interval action. The base class does the
 * timing and calls update with the elapsed share, which is mapped linearly between the two stored
 * ends.
 */
#include "modules/UIWidget/UITextureProgressTimer.h"

#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_Texture.h"

USING_NS_CC;

namespace KelvoUI {

CCUITextureProgressTimer* CCUITextureProgressTimer::create(float fDuration, float fFrom, float fTo)
{
    CCUITextureProgressTimer* pAction = new CCUITextureProgressTimer();
    pAction->initWithDuration(fDuration, fFrom, fTo);
    pAction->autorelease();
    return pAction;
}

bool CCUITextureProgressTimer::initWithDuration(float fDuration, float fFrom, float fTo)
{
    if (!CCActionInterval::initWithDuration(fDuration)) return false;
    m_fFrom = fFrom;
    m_fTo = fTo;
    return true;
}

void CCUITextureProgressTimer::startWithTarget(CCNode* pTarget)
{
    CCAssert(pTarget != NULL, "CCUITextureProgressTimer needs a target");
    // A wrong target is logged but the action still runs its full duration, so a sequence
    // containing it keeps its timing.
    if (pTarget && !dynamic_cast<CUINode_Texture*>(pTarget))
        CCLog("CCUITextureProgressTimer::startWithTarget: the target is not an image widget");
    CCActionInterval::startWithTarget(pTarget);
}

void CCUITextureProgressTimer::update(float t)
{
    // From 0.1 to 1.0, t = 0.5 sets 0.55. The cast is repeated here because startWithTarget lets
    // other nodes through.
    if (CUINode_Texture* pNode = dynamic_cast<CUINode_Texture*>(m_pTarget)) pNode->setProgress(m_fFrom + t * (m_fTo - m_fFrom));
}

CCObject* CCUITextureProgressTimer::copyWithZone(CCZone* pZone)
{
    // A copy that moves the progress too, not a bare interval of the same length.
    CCUITextureProgressTimer* pCopy = ccCopyActionInto<CCUITextureProgressTimer, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return pCopy;
}

}  // namespace KelvoUI
