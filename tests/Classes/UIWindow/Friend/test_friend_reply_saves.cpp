// The friend replies that write, with writes that fail (see ReplySaves.h), each with the
// stand-in server's own reply for the sample user and its friend 10002.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ReplySaves.h"
#include "UIWindow/Friend/GUIFriendData.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// Carries the reply from a case's first function, which fetches it, to the second, which parses
// it. Each preparation overwrites it, so the cases must run one after another.
std::string g_strReply;

typedef int (CGUIFriendData::*ParseFn)(void*);

// Builds one row of the table. Both lambdas capture by value because they are called after this
// function has returned.
ReplySaveCase friendCase(const char* szName, E_TblUserData eRefused, bool bPlayer,
                         std::function<std::string(WindowDriver&)> reply, ParseFn pfnParse)
{
    return {szName, eRefused, bPlayer,
            [reply](WindowDriver& d) {
                // The purge comes first and the sample user second, since the reply function may
                // build its request from both.
                CGUIFriendData::purgeShared();
                sampleUser(d);
                g_strReply = reply(d);
                // If the server had refused, the parser would fail for a reason other than the
                // refused write.
                ASSERT_TRUE(acceptedReply(g_strReply)) << g_strReply;
            },
            [pfnParse](WindowDriver&) {
                CGUIFriendData* pData = CGUIFriendData::shared();
                // The cast drops const to fit the parser's void* parameter. A result of 1 means
                // accepted, and the case returns that as true.
                const bool bParsed = (pData->*pfnParse)((void*)g_strReply.c_str()) == 1;
                // The friend windows show this text when the parser answers 0.
                if (!bParsed) { EXPECT_EQ("OperateFailed", pData->getLastMessage()); }
                return bParsed;
            },
            nullptr, {}, false};
}

CGUIFriendData* data() { return CGUIFriendData::shared(); }

}  // namespace

TEST(FriendReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    // The first row takes the server's stored reply; the other two send a request built by the
    // friend data, with flag 3 for the deletion.
    runReplySaveTable({
        friendCase("getIncreaseFriends", TblUserData_TNFriends, false,
                   [](WindowDriver&) { return serverData("getIncreaseFriends"); }, &CGUIFriendData::parseGetIncreaseFrinds),
        friendCase("operateFriend (a friend deleted with the cards of the friend)", TblUserData_TNFriends, false,
                   [](WindowDriver& d) { return d.send(data()->getFriendHandlePostDataByFlag("10002", 3)); },
                   &CGUIFriendData::parseFriendHandleJsonData),
        friendCase("FriendWorship", TblUserData_TNDailyRewardRec, true,
                   [](WindowDriver& d) { return d.send(data()->getFriendWorshipPostData(1, "10002")); },
                   &CGUIFriendData::parseFriendWorshipJsonData),
    });
    CGUIFriendData::purgeShared();
}
