#ifndef __GUI_CHAT_DATA_H__
#define __GUI_CHAT_DATA_H__

#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}

enum E_ChatSource : int
{
    E_ChatSource_World = 1,
    E_ChatSource_User = 2,
    E_ChatSource_Guild = 3,
};

// One chat message, copied into and out of the store.
struct SC_ChatMsg
{
    std::string ReceiverID;
    std::string ReceiverName;
    std::string UnionName;
    std::string SenderID;  // the sender's server user id
    std::string SenderName;
    int SenderLevel = 0;
    std::string SenderUserID;  // the number shown as the player's id
    std::string SenderPhoto;
    std::string SendTime;
    std::string Message;
    int Source = 0;  // E_ChatSource

    void clear() { *this = SC_ChatMsg(); }
    // The same message: a window that remembers a store position checks it still holds this one.
    bool isSameMessage(const SC_ChatMsg& other) const
    {
        return SenderID == other.SenderID && SendTime == other.SendTime && Message == other.Message &&
               Source == other.Source;
    }
};

// The chat's data: the two chat requests and their replies, the received messages (memory only,
// empty after every log-in), the 15 s cool-down after a public send and the new-message flag and
// count the hub's chat badge reads. The chat windows read and write the fields directly.
class CGuiChatData : public cocos2d::CCObject
{
public:
    static CGuiChatData* shared();
    static void purgeShared();
    ~CGuiChatData() override;

    // "sendChatMessage"; a public message goes to receiver "1" named "1".
    std::string getChatSendMsgPostData(const char* szSenderID, const char* szReceiverID, const char* szMessage,
                                       const char* szReceiverName);
    int parseChatSendMsg_ReturnData(void* pReply);
    // "getChatMessage" from the stored end time on, or from now when none is stored.
    std::string getChatMessagePostData(const char* szTNUserID);
    int parseChatMessage_ReturnData(void* pReply);
    // One message object with its source into the store, after the store limit; always 1.
    int parseChatMessageByCategory(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& message,
                                   E_ChatSource eSource);
    // Newest first by the send time text; messages of one send time keep their order, so a
    // rebuild moves no message an open card points at.
    void sortVectorBySendTime();
    static bool sortCompare(const SC_ChatMsg& a, const SC_ChatMsg& b);
    // Appends a copy without the store limit (the echo of a private message).
    void pushBack(const SC_ChatMsg& msg);
    // Advances the running cool-down by the frame time; it ends once 15 s have accumulated.
    void updateChat(float dt);
    // Whole seconds left in the cool-down, rounded up.
    int get_Accumulate_Time() const;

    std::string m_strErrorText;
    std::string m_strEndTime;
    int m_nStoreLimit = 30;
    std::vector<SC_ChatMsg> m_vecChatMsg;
    float m_fAccumulateTime = 0.0f;
    bool m_bCoolDown = false;
    std::string m_strSendTimeOfDay;
    bool m_bNewMsg = false;
    int m_nNewMsgCount = 0;

private:
    CGuiChatData() = default;
};

#endif
