#ifndef __KELVO_UI_EXECUTE_FUNCTION_H__
#define __KELVO_UI_EXECUTE_FUNCTION_H__

#include "actions/CCActionInstant.h"

namespace KelvoUI {

// Calls a member function of an object inside an action sequence, with no argument or with
// one pointer, every time the action runs (so once per round inside a repeat). The object is
// retained until the action is destroyed, so a window released by its owner is still there
// for every call. Nothing is stored (and nothing called) unless every piece is given. Copies
// and reverses are null.
class CCExecuteFunction : public cocos2d::CCActionInstant
{
public:
    CCExecuteFunction();
    virtual ~CCExecuteFunction();

    static CCExecuteFunction* create(cocos2d::CCObject* pTarget, cocos2d::SEL_CallFunc pfn);
    static CCExecuteFunction* createByParameter(cocos2d::CCObject* pTarget, cocos2d::SEL_CallFuncP pfn,
                                                void* pParameter);

    void update(float time) override;
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* pZone) override;
    cocos2d::CCFiniteTimeAction* reverse() override;

private:
    void setTarget(cocos2d::CCObject* pTarget);

    cocos2d::CCObject* m_pFunctionTarget;  // retained while set
    cocos2d::SEL_CallFunc m_pfnCall;
    cocos2d::SEL_CallFuncP m_pfnCallWithParameter;
    void* m_pParameter;
};

}  // namespace KelvoUI

#endif
