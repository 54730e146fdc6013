/*
 * Gives the team equipment tests a common start and end: the shared equipment data is purged on
 * both sides of a test, and a level 12 player is set up in between. The helpers post a body, then
 * read back the request log, a user-data table or the currencies held in memory.
 */
#include "equipment_test_env.h"

#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace equiptest {

EquipmentTest::EquipmentTest()
{
    CGuiTeamEquipmentData::purgeShared();
    d.player("\"Level\":12,\"GameCurrency\":5000,\"AntsCurrency\":85");
}

EquipmentTest::~EquipmentTest()
{
    // Worker first, then two frames, then the purge: a reply handled in those frames still comes
    // before the shared data is dropped.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGuiTeamEquipmentData::purgeShared();
}

std::string EquipmentTest::send(const std::string& strBody)
{
    return d.send(strBody);
}

std::string EquipmentTest::lastParam(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> log = d.requests();
    // Walks from the newest entry back, so the later of two requests wins.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    return "<none>";
}

std::string EquipmentTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query reads "<fail>", while an empty table gives an empty string.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

int EquipmentTest::gold() { return CUserInfo::shared()->m_pUserInfo->m_nGameCurrency; }
int EquipmentTest::diamonds() { return CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency; }

}  // namespace equiptest
