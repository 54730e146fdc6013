#ifndef __UI_REPLY_H__
#define __UI_REPLY_H__

#include <rapidjson/fwd.h>
#include <string>

namespace KelvoHelper {
class KVJsonEngine;
}

// One game-server reply as a handler receives it, parsed once; what it hands out lives as long
// as it does.
class CUIReply
{
public:
    // A null, empty or unparsable text gives a reply without a code.
    explicit CUIReply(const void* pData);
    ~CUIReply();
    CUIReply(const CUIReply&) = delete;
    CUIReply& operator=(const CUIReply&) = delete;

    // True with code 1. Any other integer code logs "Error response of <szInterface> interface!!!
    // code=(%d), errMsg=(%s)" (errMsg empty when it is not a text) and gives false; a reply
    // without an integer code gives false without a line.
    bool check(const char* szInterface) const;
    bool hasCode() const { return m_bHasCode; }
    int getCode() const { return m_nCode; }
    // "errMsg" when it is a text, else empty.
    const char* getErrMsg() const;
    // The reply's "info", or the null value.
    const rapidjson::Value& getInfo() const;
    // The parsed reply for readers that take the engine; null without one.
    KelvoHelper::KVJsonEngine* getEngine() const { return m_pEngine; }

private:
    KelvoHelper::KVJsonEngine* m_pEngine = nullptr;  // retained
    bool m_bHasCode = false;
    int m_nCode = 0;
};

// What a window tells the player of a reply that failed: the server's message, or the common
// "OperateFailed" text when there is none (a refusal without a message, a malformed reply, or
// changes that could not be saved), so no failure shows an empty prompt. Asked while the handler
// of a reply with code 1 runs, it also marks the device behind the server: the server made a
// change the player is told did not happen, and the next login reads the server again.
namespace ns_ReplyFailure {
std::string text(const std::string& strMessage = std::string());
// A reply of code 1 without its "info" object: the server made the change and did not say what it
// is. The HTTP engine has marked the device behind the server before the handler runs, and the
// session's catch-up brings the server's figures, so a reader goes on as its success with nothing
// read. The few that cannot, because their success is what only "info" carries (the team saved,
// the new slot's team, the draw's goods, the borrowed heroes), call this: one line naming the
// reader, and the failure text the player reads.
std::string withoutInfo(const char* szWho);
}

#endif
