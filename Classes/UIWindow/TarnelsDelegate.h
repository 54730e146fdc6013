#ifndef __TARNELS_DELEGATE_H__
#define __TARNELS_DELEGATE_H__

#include <string>
#include "Liveness/Liveness.h"
#include "base/CCObject.h"

class CUserDataReplyWrite;

// A target that wants to hear when its parked reply will never be delivered (the box was closed
// outside the guide, or a newer parked reply replaced it), so that it can stop waiting for it.
class CParkedReplyListener
{
public:
    virtual ~CParkedReplyListener() = default;
    virtual void onParkedReplyDropped(const std::string& strReply) = 0;
};

// The session: pauses and resumes the engine and the audio around the background, runs the session
// timers every frame in the town and in battles (red badges every 1800 s, the chat cool-down,
// stamina regeneration on the server's clock, the pending last-login time), asks the server for
// the badges, its time and a last-login update, parks one failed reply until the player confirms
// the network box, reads the player record and user data any reply carries, and sends the
// publisher's active-user report on every return to the foreground.
class CTarnelsDelegate : public cocos2d::CCObject
{
public:
    typedef void (cocos2d::CCObject::*SEL_HttpReply)(void*);
    // The current game state; set by the game-state machine. While unset the state counts as 0.
    typedef int (*PFN_GameState)();

    static CTarnelsDelegate* shared();
    static void purgeShared();
    static void setGameStateHook(PFN_GameState pfnHook);
    // A battle is being played (game states 3 to 5).
    static bool isBattlePlayed();

    void onPause();
    void onResume();

    // The per-frame session step, first in the window manager's update; only in states 2 to 5.
    void timer(float dt);

    void requestRedNodeInMainUI();
    void getTimeFromServer();
    // Answers 1 when it changed the stamina.
    int updatePhysicalPower();
    // Takes stamina from the player record (never below 0), as the server counts it: spent from
    // full, the recovery clock starts now on the server's clock, so the points come back one
    // interval after the spending, not at once. False when the record could not be saved (memory
    // is then as before).
    static bool spendPhysicalPower(int nCost);
    void updateLastLoginTime();
    void setLastLoginTime(const char* szTime);

    // Parks one reply until the player answers the network message box; a reply still parked is
    // dropped first.
    void setHttpEngineData(cocos2d::CCObject* pTarget, SEL_HttpReply pfnCallback, std::string strReply);
    // Delivers the parked reply once, unless its target is gone.
    void exeHttpEngineResponse();
    // Gives up the parked reply undelivered and tells a listening target.
    void dropHttpEngineResponse();
    bool hasParkedReply() const { return m_bParked; }

    // Reads "info.UserInfo" into the player record and "info.UserData" into the user data store,
    // as one unit: a profile or section refused, or a write that fails, keeps every record and
    // the profile as they were, in memory and on disk, logs and shows the common failure text,
    // and answers false; true when all of it was kept or the reply carried neither.
    bool parseJsonData_multiDevice(void* pData);
    // The same parts of the reply text read into a unit of the caller's (the handler's unit of
    // the same reply, which keeps or refuses them with its own changes); nothing is shown here.
    static void applyPushedParts(const char* szText, CUserDataReplyWrite& unit);

    void requestActiveAccount();
    std::string getClientIP();

    // The bodies of the three requests; empty when there is nothing to send.
    std::string getPostData_redNode();
    std::string getServerTimePostData();
    std::string getUpdateLastLoginTimePostData();
    // The publisher's report text; empty without a player record.
    std::string getPostData_ForActiveAccount();

    void parseJsonData_redNode(void* pData);
    void parseJsonServerTimeData(void* pData);
    void parseJsonUpdateLastLoginTimeData(void* pData);
    void responseActiveAccount(void* pData);

    void setHttpResponseArrived(bool bArrived) { m_bHttpResponseArrived = bArrived; }
    bool getHttpResponseArrived() const { return m_bHttpResponseArrived; }
    bool getFriendsBadge() const { return m_bFriendsBadge; }
    void setFriendsBadge(bool bOn) { m_bFriendsBadge = bOn; }
    bool getMailBadge() const { return m_bMailBadge; }
    void setMailBadge(bool bOn) { m_bMailBadge = bOn; }
    bool isServerTimeKnown() const { return m_bServerTimeKnown; }
    int getServerTimeOffset() const { return m_nServerTimeOffset; }
    const std::string& getPendingLastLoginTime() const { return m_strPendingLastLoginTime; }

    virtual ~CTarnelsDelegate();

private:
    CTarnelsDelegate();
    void requestUpdateLastLoginTime();
    bool sendToGameServer(const std::string& strBody, SEL_HttpReply pfnCallback, const char* szWhat,
                          bool bReplySaved = false);

    float m_fRedNodeClock = 0.0f;
    bool m_bFriendsBadge = false;
    bool m_bMailBadge = false;
    float m_fStaminaClock = 0.0f;
    bool m_bServerTimeKnown = false;
    int m_nServerTimeOffset = 0;
    CLiveTarget m_parkedTarget;
    SEL_HttpReply m_pfnParkedCallback = nullptr;
    std::string m_strParkedReply;
    bool m_bParked = false;
    std::string m_strPendingLastLoginTime;
    bool m_bHttpResponseArrived = false;
    CLiveToken m_liveToken;
};

#endif
