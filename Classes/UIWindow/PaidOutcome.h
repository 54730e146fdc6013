#ifndef __PAID_OUTCOME_H__
#define __PAID_OUTCOME_H__

#include <functional>
#include <string>

class CUIWindow;

// What the player is told of a paid request whose reply did not settle what the server did.
//
// A paid request's reply can be lost on the way (no answer, a failed transfer, an unreadable
// reply, one without its status) after the server charged, or reach a device that cannot keep
// it. The client does not know then, or knows the server made it: the player is never told it
// failed. While its handler runs, the common failure text is the hold's reason (the result is
// being checked); once the session's catch-up has the server's figures, the player reads
// whether it went through: the request's figures read then against those read as it left.
//
//   sent ──reply refused or kept──────────────────────────▶ (nothing to tell)
//     │──reply lost, or no reply reached the window ──▶ unknown ──caught up──▶ figures compared
//     └──reply of code 1 the device did not keep ─────▶ made ─────caught up──▶ "went through"
//
// One paid request is open at a time: the waiting window covers the screen while it is on its
// way, and paid requests are held while the device is behind the server. Main thread only.
class CPaidOutcome
{
public:
    // What a paid request changes on the server, read from the player's records as a text.
    typedef std::function<std::string()> Figures;

    // The reply a paid request's handler is about to get, by what it says of the server.
    enum E_Reply
    {
        // The server refused it, or it was never sent (no network): nothing was made.
        eReply_Refused,
        // Code 1: the server made it.
        eReply_Made,
        // No reply came, or one that does not say (a made-up transfer failure, no status).
        eReply_Unknown,
    };
    static E_Reply classify(const char* szReply);

    // A paid request of the window leaves; its figures are read now.
    static void sent(CUIWindow* pWindow, const Figures& figures);
    // Its handler ran on a reply of this kind; bFailureAsked: it asked for the failure text
    // (the device did not keep a reply of code 1, or the outcome is unknown).
    static void handled(E_Reply eReply, bool bFailureAsked);

    // While a paid request's handler runs on a reply that is not a refusal, the common failure
    // text (ns_ReplyFailure::text) is the hold's reason: true, and the ask is noted.
    static bool takeFailureText();

    // While a paid request's reply is handled.
    class CHandling
    {
    public:
        explicit CHandling(E_Reply eReply);
        ~CHandling();
        CHandling(const CHandling&) = delete;
        CHandling& operator=(const CHandling&) = delete;
        bool failureAsked() const;

    private:
        bool m_bPrevious;
        bool m_bPreviousAsked;
    };

    // Each frame (the window manager): once the device has the server's figures again, no reply
    // is on its way and none waits behind the network message, the player is told the outcome,
    // after the window's own words of it (the hold's reason) have faded.
    static void update(float dt);
    // Whether an outcome is still to be told.
    static bool isPending();
    // Forgets an outcome still to be told (log-out, tests).
    static void reset();
};

#endif
