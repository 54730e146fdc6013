/*
 * Fills the shared stores, reads server fixtures from disk and plays the chat window through the
 * window driver. The fixture's constructor empties the singletons before it loads the player, the
 * friend and the forbidden words, and the destructor empties them again, so one test's messages do
 * not reach the next. The helpers work on that one driver and the shared chat store.
 */
#include "chat_window_env.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Table/TableManager.h"
#include "Table/WordFilterManager.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatData.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode_Text.h"

namespace chattest {

namespace {

std::string readFile(const std::string& strPath)
{
    // A file that cannot be opened gives an empty string, so a wrong path shows only later, when
    // the text fails to parse.
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string serverData(const std::string& strVariant, const std::string& strMethod)
{
    // "chat-messages" with "getChatMessage" gives variants/chat-messages/getChatMessage.json below
    // the data folder. No separator is added after the folder macro, so its value has to end with
    // one.
    return readFile(std::string(TARNELS_SERVER_DATA) + (strVariant.empty() ? "" : "variants/" + strVariant + "/") +
                    strMethod + ".json");
}

std::string paramField(const gameserver::LogEntry& entry, const char* szName)
{
    rapidjson::Document doc;
    doc.Parse(entry.paramText.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return "<none>";
    auto it = doc.FindMember(szName);
    if (it == doc.MemberEnd()) return "<none>";
    return it->value.IsString() ? it->value.GetString() : "<not text>";
}

ChatWindowTest::ChatWindowTest()
{
    CGuiChatData::purgeShared();
    CGUIFriendData::purgeShared();
    d.player();
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"1601","TNUserID":"10002","Level":14,"UserID":10002,
                     "GuildName":"O'Hara's Hall","UserName":"Brisa","UserPhoto":"2"}]})");
    // The shipped sample of forbidden words, as the packer turns it into a GBK table.
    std::string strGbk;
    KelvoHelper::CKVMethod::utf8_to_mbcs(readFile(TARNELS_FILTER_SAMPLE), strGbk);
    CWordFilterManager::purgeShared();
    EXPECT_TRUE(CTableManager::shared()->loadTable(E_TAB_FILTERWORD, strGbk.data(), strGbk.size()));
}

ChatWindowTest::~ChatWindowTest()
{
    CWordFilterManager::purgeShared();
    CGuiChatData::purgeShared();
    CGUIFriendData::purgeShared();
}

void ChatWindowTest::storeSample()
{
    const std::string strReply = serverData("chat-messages", "getChatMessage");
    // A failed ASSERT leaves only this function; the calling test runs on with whatever the store
    // then holds.
    ASSERT_EQ(1, CGuiChatData::shared()->parseChatMessage_ReturnData((void*)strReply.c_str()));
    ASSERT_EQ(7u, CGuiChatData::shared()->m_vecChatMsg.size());
}

CGuiChat* ChatWindowTest::openChat()
{
    CGuiChat* pChat = d.push<CGuiChat>(E_UIWND_Chat);
    d.step(13);
    return pChat;
}

void ChatWindowTest::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        CGuiChatData::shared()->updateChat(1.0f / 60.0f);
        d.step(1);
    }
}

void ChatWindowTest::type(CGuiChat* pChat, const std::string& strText)
{
    auto* pInput = dynamic_cast<KelvoUI::CUINode_Text*>(pChat->getUINodeByName("Text_Input_Chat"));
    ASSERT_NE(nullptr, pInput);
    pInput->setText(strText.c_str());
}

std::vector<gameserver::LogEntry> ChatWindowTest::requestsOf(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> found;
    // Copies keep the order of the log, so back() of the result is the latest request of that
    // method.
    for (const auto& entry : d.requests())
        if (entry.method == strMethod) found.push_back(entry);
    return found;
}

}  // namespace chattest
