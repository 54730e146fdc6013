#ifndef __REPLY_CATCH_UP_H__
#define __REPLY_CATCH_UP_H__

#include <string>

// Whether the device may be behind the game server. A player's request that may change what the
// server holds for the player leaves the file "ReplyOutstanding" in the user's folder from its
// send until its reply has been taken in. A reply that never arrives, or one the device did not
// take in (its reader refused it, its save failed, it carried no status), leaves the file until
// the profile and the user data have been read from the server again (caughtUp): in the session
// by the session's catch-up (UIWindow/Login/SessionCatchUp.h), else at the next login.
// Main thread only.
class CReplyCatchUp
{
public:
    // What the server may have changed for a request, by the methods its body names.
    enum E_Stake
    {
        // Only reads (lists, info, counts, the server's time): a lost reply loses nothing.
        eStake_Read,
        // The battle syncs: a record whose reply was not kept stays on the device and is sent
        // again, and the server answers it again without paying twice; the outcome settles itself.
        eStake_SettlesItself,
        // Anything else, an unknown method included: the server may have changed the player.
        eStake_Change,
    };
    static E_Stake stakeOf(const std::string& strBody);
    static const char* stakeName(E_Stake eStake);

    // A player's request is about to leave: the mark is made first, so a run killed from here on
    // finds it at the next start.
    static void requestSent();
    // The request's reply reached its handler and was taken in (true), or it did not (false).
    static void requestSettled(bool bTakenIn);
    // A reply of the server was refused by its reader or could not be saved: whatever the server
    // changed is not on the device. The mark is made (or kept) until the next login has read the
    // server again.
    static void replyNotKept(const char* szWho);
    // The player is shown a failure for the reply being handled: when the server answered it with
    // code 1 it made the change the device did not take in.
    static void failureShown();
    // The mark is in the user's folder (a request may only be under way).
    static bool isMarked();
    // The mark stays whatever the requests under way bring: a reply of this run was lost or not
    // taken in.
    static bool isBehind();
    // The profile and the user data were read from the server again: the mark goes once nothing
    // of this run is outstanding.
    static void caughtUp();
    // Rises each time the device falls behind (a reply lost or not kept). A catch-up whose reads
    // began before the last rise may not hold what that reply changed.
    static unsigned behindCount();
    // caughtUp() for reads begun at that count; false, and the device stays behind, when it fell
    // behind again since.
    static bool caughtUpSince(unsigned nCountAtStart);
    // Requests of this run that leave the mark and whose replies have not been handled yet.
    static int outstanding();

    // While a reply's handler runs; bCommitted: the reply's code is 1. A reply to a request of
    // another stake than eStake_Change marks nothing, whatever its handler keeps or shows: the
    // server changed nothing the device could miss, or the request's records are sent again.
    class CHandlerScope
    {
    public:
        CHandlerScope(bool bCommitted, E_Stake eStake);
        ~CHandlerScope();
        CHandlerScope(const CHandlerScope&) = delete;
        CHandlerScope& operator=(const CHandlerScope&) = delete;

    private:
        int m_nPrevious;
        bool m_bPreviousNoted;
        bool m_bPreviousQuiet;
    };
};

#endif
