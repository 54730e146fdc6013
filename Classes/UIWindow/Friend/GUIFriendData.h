#ifndef __GUI_FRIEND_DATA_H__
#define __GUI_FRIEND_DATA_H__

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Liveness/Liveness.h"
#include "Network/NetDefine.h"
#include "UIWindow/UIRequest.h"
#include "base/CCObject.h"

// One incoming friend request.
struct SC_FriendRequest
{
    std::string TNFriendRequestID;
    std::string Applicant;  // the asking player's player id
    std::string RequestDate;
    std::string UserName;
    int Level = 0;
    std::string UserPhoto;
};

// One player the server recommends.
struct SC_RecommendFriend
{
    std::string TNUserID;
    std::string UserID;  // the game id, kept as the server's text
    std::string GuildName;
    std::string UserName;
    int Level = 0;
    std::string UserPhoto;
};

// The player of the last successful search.
struct SC_FriendInfo
{
    std::string TNUserID;
    std::string UserPhoto;
    std::string UserName;
    std::string GuildName;
    int UserID = 0;
    int Level = 0;
};

// The operation of "operateFriend".
enum E_FriendHandleFlag : int
{
    E_FriendHandleFlag_Agree = 1,
    E_FriendHandleFlag_Refuse = 2,
    E_FriendHandleFlag_Delete = 3,
};

// The friend feature's requests and replies. Friends, friend cards, worship and daily-reward
// records go to the user data store (one transaction per reply); the pending requests, the
// recommendations, the found player and the server's last message are kept here, in memory only.
class CUserDataReplyWrite;

class CGUIFriendData : public cocos2d::CCObject
{
public:
    static CGUIFriendData* shared();
    static void purgeShared();
    ~CGUIFriendData() override;

    // Request bodies ("doService"); empty without a player record. Each empties the last message.
    std::string getFriendRequestPostData();
    std::string getRecommendFriendPostData();
    // The typed text becomes the integer "UserID" (0 for text that is not a number).
    std::string getFindFriendPostData(const char* szUserID);
    std::string getRequestFriend(const char* szReceiver);
    std::string getFriendHandlePostDataByFlag(const char* szFriendID, int nFlag);
    // Flag 1 sends the friend's id, flag 2 an empty "FriendID", any other flag none.
    std::string getFriendWorshipPostData(int nFlag, const char* szFriendID);
    // One "doServiceArray" body of "getIncreaseFriends", "getFriendRequestList" and
    // "getRecommendFriend", each with {"TNUserID"}; empty without a player record.
    std::string getMultiPostData();

    // Reply parsers: 1 on success, 0 otherwise (see the cpp for what each applies). A reply's
    // records and purse are one unit: one that could not be kept answers 0, memory and disk as
    // before, with the common failure text as the last message.
    int parseMultiJsonData(void* pReply);
    int parseGetIncreaseFrinds(void* pReply);
    int parseFriendRequestJsonData(void* pReply);
    int parseRecommendFriendJsonData(void* pReply);
    int parseFindFriendJsonData(void* pReply);
    int parseRequestFriendJsonData(void* pReply);
    int parseFriendHandleJsonData(void* pReply);
    int parseFriendWorshipJsonData(void* pReply);

    // Null for a null, empty or unknown id.
    SC_FriendRequest* getFriendRequestInfoByszFriendRequestID(const char* szRequestID);
    // 1 when the request was there and is gone.
    int deleteFriendRequestInfoFromMapByFriendRequestID(const char* szRequestID);

    const std::string& getLastMessage() const { return m_strLastMessage; }
    const SC_FriendInfo* getFoundFriend() const { return m_pFoundFriend.get(); }
    const std::map<std::string, std::unique_ptr<SC_FriendRequest>>& getFriendRequests() const
    {
        return m_mapFriendRequest;
    }
    const std::map<std::string, std::unique_ptr<SC_RecommendFriend>>& getRecommendFriends() const
    {
        return m_mapRecommendFriend;
    }
    int getFriendRequestCount() const { return static_cast<int>(m_mapFriendRequest.size()); }

private:
    CGUIFriendData();
    template <typename M>
    static void clearMap(M& map)
    {
        map.clear();
    }
    // The signed body of one method, empty without a player record; empties the last message.
    std::string buildRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params);
    // Ends a reply's unit: 1 when kept, else 0 with the common failure text as the last message.
    int finishReply(CUserDataReplyWrite& write);

    std::string m_strLastMessage;
    std::unique_ptr<SC_FriendInfo> m_pFoundFriend;
    std::map<std::string, std::unique_ptr<SC_FriendRequest>> m_mapFriendRequest;
    std::vector<SC_HttpMethodAndParam> m_vecLastBatch;
    std::map<std::string, std::unique_ptr<SC_RecommendFriend>> m_mapRecommendFriend;
    CLiveToken m_liveToken;
};

#endif
