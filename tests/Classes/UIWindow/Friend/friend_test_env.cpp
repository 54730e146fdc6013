/*
 * Gives each friend test a new friend data singleton and a level 12 player, and offers helpers
 * that post a body, cut out its parameter JSON and dump a user table as text.
 */
#include "friend_test_env.h"

#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoDB;

namespace friendtest {

FriendTest::FriendTest()
{
    CGUIFriendData::purgeShared();
    d.player("\"Level\":12");
}

FriendTest::~FriendTest()
{
    // The worker is waited for and the driver stepped while the friend data still exists; only
    // then is it purged.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGUIFriendData::purgeShared();
}

std::string FriendTest::send(const std::string& strBody)
{
    return d.send(strBody);
}

std::string FriendTest::paramOf(const std::string& strBody)
{
    // Searching for the last "&userId=" keeps the same text inside the JSON from ending the value
    // early. The 7 is the length of "&param=".
    const std::size_t nStart = strBody.find("&param=");
    const std::size_t nEnd = strBody.rfind("&userId=");
    if (nStart == std::string::npos || nEnd == std::string::npos || nEnd < nStart) return "<none>";
    return strBody.substr(nStart + 7, nEnd - nStart - 7);
}

std::string FriendTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query gives "<fail>", so it can't pass for an empty table, which gives "".
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

}  // namespace friendtest
