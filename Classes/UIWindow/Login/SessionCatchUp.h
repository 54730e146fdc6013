#ifndef __LOGIN_SESSION_CATCH_UP_H__
#define __LOGIN_SESSION_CATCH_UP_H__

#include <memory>
#include <string>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

namespace KelvoDB {
class CKVCommitGroup;
}
struct SC_UserInfo;

// The catch-up of a device left behind the game server during a session (Network/ReplyCatchUp.h:
// a reply lost or not kept). Once the request that left it behind has settled, it reads the user
// data and the profile from the server again, with the same requests, readers and units as the
// login's catch-up (Login/DataLoader.h), and ends the hold on paid requests when both are kept.
// A try that fails is made again after a wait that grows (2, 4, 8 ... at most 60 s of game time);
// one at a time. Nothing is sent or applied while a battle is played: a read that answers during
// one is set aside and made again after it, in the same try.
//
// States:      up to date  --fell behind-->        checking (a try is due or on its way)
//              checking    --both kept-->          up to date (the mark goes, the hub redraws)
//              checking    --no answer came-->     unreachable (no network or connection, a timeout,
//                                                  a connection closed unanswered)
//              checking    --not written-->        cannot save
//              checking    --answered, refused-->  checking (a refusal, a status 500, an empty or
//                                                  unreadable body: the server is there)
//              checking    --answered in battle--> checking (read again after the battle)
// Main thread only.
class CSessionCatchUp : public cocos2d::CCObject
{
public:
    static CSessionCatchUp* shared();
    static void purgeShared();

    enum E_State
    {
        eState_UpToDate,
        eState_Checking,
        eState_Unreachable,
        eState_CannotSave,
    };
    E_State getState() const;
    // The text keyword a held paid control shows in this state.
    const char* heldKeyword() const;

    // One frame of the session (game states 2 to 5); bBattle: a battle is being played.
    void update(float dt, bool bBattle);

    // Seconds until the next try (0 while none waits).
    float getWait() const { return m_fWait; }
    // Tries started so far in this run.
    int getTries() const { return m_nTries; }

    ~CSessionCatchUp() override;

private:
    CSessionCatchUp();
    enum E_Stage
    {
        eStage_None,
        eStage_UserData,
        eStage_UserInfo,
        eStage_Saving,
    };
    void send();
    void response(void* pReply);
    void finishSaving(float dt);
    void fail(E_State eWhy, const char* szWhat);
    void succeed();
    void stopSaving();

    CLiveToken m_liveToken;
    E_Stage m_eStage = eStage_None;
    // What the last try ended with (eState_Checking after a refused reply).
    E_State m_eLastFailure = eState_Checking;
    bool m_bFailed = false;
    float m_fWait = 0.0f;
    float m_fBackoff = 0.0f;
    int m_nTries = 0;
    unsigned m_nBehindCountAtStart = 0;
    // The user folder the try began in: a reply for another user's folder is dropped.
    std::string m_strUserPath;
    std::shared_ptr<KelvoDB::CKVCommitGroup> m_pSaving;
    std::unique_ptr<SC_UserInfo> m_pProfileBefore;
    bool m_bWaitingForSave = false;
    // A reply came during a battle: the stage's read is made again once it is over.
    bool m_bReadAfterBattle = false;
};

#endif
