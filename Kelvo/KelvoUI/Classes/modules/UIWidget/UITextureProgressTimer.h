#ifndef __KELVO_UI_TEXTURE_PROGRESS_TIMER_H__
#define __KELVO_UI_TEXTURE_PROGRESS_TIMER_H__

#include "actions/CCActionInterval.h"

namespace KelvoUI {

// Moves an image widget's progress from one value to another over the duration.
class CCUITextureProgressTimer : public cocos2d::CCActionInterval
{
public:
    CCUITextureProgressTimer() : m_fFrom(0), m_fTo(0) {}

    static CCUITextureProgressTimer* create(float fDuration, float fFrom, float fTo);
    bool initWithDuration(float fDuration, float fFrom, float fTo);

    // The target must be an image widget; any other node is left alone (logged).
    void startWithTarget(cocos2d::CCNode* pTarget) override;
    void update(float t) override;
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* pZone) override;

private:
    float m_fFrom;
    float m_fTo;
};

}  // namespace KelvoUI

#endif
