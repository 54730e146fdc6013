#ifndef __GUI_FRIEND_DATA_H__
#define __GUI_FRIEND_DATA_H__

#include <string>
#include <vector>

#include "Liveness/Liveness.h"
#include "Network/NetDefine.h"
#include "base/CCObject.h"

// STAND-IN (narrow): the hub's batched friend refresh only. The friends' issue completes the
// class (the friends, requests and recommendations it stores, and every other request).
class CGUIFriendData : public cocos2d::CCObject
{
public:
    static CGUIFriendData* shared();
    static void purgeShared();
    ~CGUIFriendData() override;

    // One "doServiceArray" body of "getIncreaseFriends", "getFriendRequestList" and
    // "getRecommendFriend", each with {"TNUserID"}; empty without a player record.
    std::string getMultiPostData();
    // 1 when the batch array answers all three methods of the last batch with code 1; 0 for a
    // failed batch (an object with "code"), an unreadable text, or a batch built otherwise.
    int parseMultiJsonData(void* pReply);

private:
    CGUIFriendData();
    std::vector<SC_HttpMethodAndParam> m_vecLastBatch;
    CLiveToken m_liveToken;
};

#endif
