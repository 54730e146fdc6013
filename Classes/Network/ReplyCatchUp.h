#ifndef __REPLY_CATCH_UP_H__
#define __REPLY_CATCH_UP_H__

// Whether the device may be behind the game server. A player's request leaves the file
// "ReplyOutstanding" in the user's folder from its send until its reply has been taken in. A reply
// that never arrives, or one the device did not take in (its reader refused it, its save failed,
// it carried no status), leaves the file for the rest of the run and for the next login, which
// then reads the profile and the user data from the server again and removes it (caughtUp).
// Main thread only.
class CReplyCatchUp
{
public:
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

    // While a reply's handler runs; bCommitted: the reply's code is 1.
    class CHandlerScope
    {
    public:
        explicit CHandlerScope(bool bCommitted);
        ~CHandlerScope();
        CHandlerScope(const CHandlerScope&) = delete;
        CHandlerScope& operator=(const CHandlerScope&) = delete;

    private:
        int m_nPrevious;
        bool m_bPreviousNoted;
    };
};

#endif
