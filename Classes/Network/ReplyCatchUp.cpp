#include "Network/ReplyCatchUp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "Network/NetMethod.h"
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
// The handler running is one of a reply whose request cannot leave the device behind.
bool s_bQuietHandler = false;
// Rises with every fall behind.
unsigned s_nBehindCount = 0;

void fallBehind()
{
    s_bBehind = true;
    ++s_nBehindCount;
}

// The methods that change nothing the server keeps for the player: lists, info, counts, the
// server's time, name suggestions and the data the login reads.
const char* const c_arrReadMethods[] = {
    "getUserDataInfo",
    "getUserInfo",
    "getUserLotteryInfo",
    "getInstanceSceneDefDataInfo",
    "getMultiInstanceSceneDefDataInfo",
    "getActInstanceDefinitionDataInfo",
    "getDefinitionDataInfo",
    "getDefinitionTableUpdateInfo",
    "getFriendHeroCardAndTeamInfo",
    "getChatMessage",
    "getShopInfo",
    "getUserModelStatusInfo",
    "getServerTime",
    "getTimeFromServer",
    "getUserNameInfo",
    "searchUserForRequestFriend",
    "getIncreaseFriends",
    "getFriendRequestList",
    "getRecommendFriend",
    "getEmailInfo",
    "syncGetAllEmailInfo",
    "refreshFriendCards",
};
// The battle syncs: their records stay on the device until a reply is kept, and are sent again.
const char* const c_arrSettlingMethods[] = {
    "syncUserInstancePassedAwardData",
    "syncUserActInstancePassedAwardData",
};

template <std::size_t N>
bool listed(const char* const (&list)[N], const std::string& method)
{
    for (const char* szName : list)
        if (method == szName) return true;
    return false;
}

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

CReplyCatchUp::E_Stake CReplyCatchUp::stakeOf(const std::string& strBody)
{
    const std::vector<std::string> methods = CNetMethod::getBodyMethods(strBody);
    if (methods.empty()) return eStake_Change;
    bool bAllRead = true;
    bool bAllSettling = true;
    for (const std::string& method : methods) {
        bAllRead = bAllRead && listed(c_arrReadMethods, method);
        bAllSettling = bAllSettling && listed(c_arrSettlingMethods, method);
    }
    if (bAllRead) return eStake_Read;
    return bAllSettling ? eStake_SettlesItself : eStake_Change;
}

const char* CReplyCatchUp::stakeName(E_Stake eStake)
{
    switch (eStake) {
    case eStake_Read: return "read";
    case eStake_SettlesItself: return "settles itself";
    default: return "change";
    }
}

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
    if (!bTakenIn) fallBehind();
    if (s_nOutstanding > 0 || s_bBehind || s_strOwnMark.empty()) return;
    std::remove(s_strOwnMark.c_str());
    s_strOwnMark.clear();
}

void CReplyCatchUp::replyNotKept(const char* szWho)
{
    if (s_nHandling != 0 && s_bNotedInHandler) return;
    const char* szName = szWho && *szWho ? szWho : "CReplyCatchUp::replyNotKept";
    if (s_nHandling != 0 && s_bQuietHandler) {
        s_bNotedInHandler = true;
        cocos2d::CCLog("%s: the reply was not taken in; its request changed nothing the device could miss", szName);
        return;
    }
    const std::string path = markPath();
    if (path.empty()) {
        cocos2d::CCLog("%s: the reply was not taken in, and no user folder holds a catch-up mark", szName);
        return;
    }
    if (!markExists(path) && !makeMark(path, szName)) return;
    takeMark(path);
    fallBehind();
    if (s_nHandling != 0) s_bNotedInHandler = true;
    cocos2d::CCLog("%s: the reply was not taken in; the profile and the user data are read from the server again",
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

unsigned CReplyCatchUp::behindCount() { return s_nBehindCount; }

bool CReplyCatchUp::caughtUpSince(unsigned nCountAtStart)
{
    if (s_nBehindCount != nCountAtStart) return false;
    caughtUp();
    return true;
}

int CReplyCatchUp::outstanding() { return s_nOutstanding; }

// A handler inside a handler (a 901 reply delivered inside a request call) is its own reply.
CReplyCatchUp::CHandlerScope::CHandlerScope(bool bCommitted, E_Stake eStake)
    : m_nPrevious(s_nHandling), m_bPreviousNoted(s_bNotedInHandler), m_bPreviousQuiet(s_bQuietHandler)
{
    s_nHandling = bCommitted ? 1 : -1;
    s_bNotedInHandler = false;
    s_bQuietHandler = eStake != eStake_Change;
}

CReplyCatchUp::CHandlerScope::~CHandlerScope()
{
    s_nHandling = m_nPrevious;
    s_bNotedInHandler = m_bPreviousNoted;
    s_bQuietHandler = m_bPreviousQuiet;
}
