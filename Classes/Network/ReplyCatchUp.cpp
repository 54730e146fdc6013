#include "Network/ReplyCatchUp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"

namespace {
// The player's requests whose replies have not reached their handlers.
int s_nOutstanding = 0;
// A reply of this run was lost or not taken in: the mark stays until caughtUp().
bool s_bBehind = false;
// The mark this run made or took over (a mark found from an earlier run is left to caughtUp()).
std::string s_strOwnMark;
// The handler running: 0 none, 1 one of a reply with code 1, -1 one of any other reply.
int s_nHandling = 0;
// The handler running has made the mark already: one line per reply is enough.
bool s_bNotedInHandler = false;

std::string markPath()
{
    if (!KelvoDB::CKVDBConfig::isInitedUserRelated()) return std::string();
    const std::string folder = KelvoDB::CKVDBConfig::getUserPath();
    return folder.empty() ? folder : folder + "ReplyOutstanding";
}

bool markExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool makeMark(const std::string& path, const char* szWho)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        cocos2d::CCLog("%s: the outstanding-reply mark %s cannot be made", szWho, path.c_str());
        return false;
    }
    close(fd);
    return true;
}

// The mark of this folder is this run's from now on; a reply lost earlier in the run belongs to
// another folder's mark (another user's), or to none, and does not hold this one.
void takeMark(const std::string& path)
{
    if (s_strOwnMark != path) s_bBehind = false;
    s_strOwnMark = path;
}
}  // namespace

void CReplyCatchUp::requestSent()
{
    ++s_nOutstanding;
    const std::string path = markPath();
    if (path.empty() || markExists(path)) return;
    // Made before the request leaves: a kill from here on finds it at the next start.
    if (!makeMark(path, "CHttpEngine::send")) return;
    takeMark(path);
}

void CReplyCatchUp::requestSettled(bool bTakenIn)
{
    if (s_nOutstanding > 0) --s_nOutstanding;
    if (!bTakenIn) s_bBehind = true;
    if (s_nOutstanding > 0 || s_bBehind || s_strOwnMark.empty()) return;
    std::remove(s_strOwnMark.c_str());
    s_strOwnMark.clear();
}

void CReplyCatchUp::replyNotKept(const char* szWho)
{
    if (s_nHandling != 0 && s_bNotedInHandler) return;
    const char* szName = szWho && *szWho ? szWho : "CReplyCatchUp::replyNotKept";
    const std::string path = markPath();
    if (path.empty()) {
        cocos2d::CCLog("%s: the reply was not taken in, and no user folder holds a catch-up mark", szName);
        return;
    }
    if (!markExists(path) && !makeMark(path, szName)) return;
    takeMark(path);
    s_bBehind = true;
    if (s_nHandling != 0) s_bNotedInHandler = true;
    cocos2d::CCLog("%s: the reply was not taken in; the next login reads the profile and the user data again",
                   szName);
}

void CReplyCatchUp::failureShown()
{
    if (s_nHandling == 1) replyNotKept("CReplyCatchUp::failureShown: a failure shown for a reply of code 1");
}

bool CReplyCatchUp::isMarked()
{
    return markExists(markPath());
}

bool CReplyCatchUp::isBehind()
{
    return s_bBehind && !s_strOwnMark.empty() && s_strOwnMark == markPath() && markExists(s_strOwnMark);
}

void CReplyCatchUp::caughtUp()
{
    s_bBehind = false;
    if (s_nOutstanding > 0) {
        // A request of this run is still out: its reply takes the mark away.
        s_strOwnMark = markPath();
        return;
    }
    const std::string path = markPath();
    if (!path.empty()) std::remove(path.c_str());
    s_strOwnMark.clear();
}

// A handler inside a handler (a 901 reply delivered inside a request call) is its own reply.
CReplyCatchUp::CHandlerScope::CHandlerScope(bool bCommitted)
    : m_nPrevious(s_nHandling), m_bPreviousNoted(s_bNotedInHandler)
{
    s_nHandling = bCommitted ? 1 : -1;
    s_bNotedInHandler = false;
}

CReplyCatchUp::CHandlerScope::~CHandlerScope()
{
    s_nHandling = m_nPrevious;
    s_bNotedInHandler = m_bPreviousNoted;
}
