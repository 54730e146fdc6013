#ifndef __TARNELS_DELEGATE_H__
#define __TARNELS_DELEGATE_H__

#include <string>
#include "Liveness/Liveness.h"
#include "base/CCObject.h"

// A target that wants to hear when its parked reply will never be delivered (the box was closed
// outside the guide, or a newer parked reply replaced it), so that it can stop waiting for it.
class CParkedReplyListener
{
public:
    virtual ~CParkedReplyListener() = default;
    virtual void onParkedReplyDropped(const std::string& strReply) = 0;
};

// The session delegate as far as the window framework needs it: the reply-arrived flag, one
// parked server reply and the per-frame timer (still empty). The issue that builds the session
// requests completes it.
class CTarnelsDelegate : public cocos2d::CCObject
{
public:
    typedef void (cocos2d::CCObject::*SEL_HttpReply)(void*);

    static CTarnelsDelegate* shared();
    static void purgeShared();

    // The per-frame session step, first in the window manager's update.
    void timer(float dt);

    // Parks one reply until the player answers the network message box; a reply still parked is
    // dropped first.
    void setHttpEngineData(cocos2d::CCObject* pTarget, SEL_HttpReply pfnCallback, std::string strReply);
    // Delivers the parked reply once, unless its target is gone.
    void exeHttpEngineResponse();
    // Gives up the parked reply undelivered and tells a listening target.
    void dropHttpEngineResponse();
    bool hasParkedReply() const { return m_bParked; }

    void setHttpResponseArrived(bool bArrived) { m_bHttpResponseArrived = bArrived; }
    bool getHttpResponseArrived() const { return m_bHttpResponseArrived; }

    virtual ~CTarnelsDelegate();

private:
    CTarnelsDelegate();

    CLiveTarget m_parkedTarget;
    SEL_HttpReply m_pfnParkedCallback = nullptr;
    std::string m_strParkedReply;
    bool m_bParked = false;
    bool m_bHttpResponseArrived = false;
    CLiveToken m_liveToken;
};

#endif
