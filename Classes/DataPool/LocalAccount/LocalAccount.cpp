/*
 * Keeps the accounts in one map and writes a single account through to the table on each save. A
 * save opens a transaction, fills the map from the table if that has not yet succeeded, and then
 * lets the presence of the user id in the map choose between insert and update.
 */
#include "DataPool/LocalAccount/LocalAccount.h"

#include <memory>

#include "base/CCConsole.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "sqlite/KVSqliteTransaction.h"

using namespace KelvoDB;

static std::unique_ptr<CLocalAccount> s_pLocalAccount;

CLocalAccount* CLocalAccount::shared()
{
    if (!s_pLocalAccount) s_pLocalAccount.reset(new CLocalAccount());
    return s_pLocalAccount.get();
}

void CLocalAccount::purgeShared()
{
    s_pLocalAccount.reset();
}

CLocalAccount::CLocalAccount() : m_bLoaded(false) {}

void CLocalAccount::clearMapSCRecAccount()
{
    m_mapSCRecAccount.clear();
}

bool CLocalAccount::saveRecAccount(const SC_RecAccount& rec)
{
    if (rec.m_strTNUserID.empty() || rec.m_strLoginTime.empty()) return false;
    // The table's making and the row go to disk in one flush.
    CKVSqliteTransaction transaction(LDBT_LocalAccount);
    if (!transaction.isOpen()) return false;
    if (!m_bLoaded) {
        m_mapSCRecAccount.clear();
        // A failed load leaves the flag false, so the next save reads the table again.
        m_bLoaded = CLocalAccountSql::loadTable(TblLocalAccount_Account, m_mapSCRecAccount);
        if (!m_bLoaded) {
            cocos2d::CCLog("CLocalAccount::saveRecAccount: load eTblLocalAccount_Account failed.");
            return false;
        }
    }
    auto it = m_mapSCRecAccount.find(rec.m_strTNUserID);
    if (it == m_mapSCRecAccount.end()) {
        auto inserted = m_mapSCRecAccount.emplace(rec.m_strTNUserID, rec);
        if (!inserted.second) return false;
        if (CLocalAccountSql::insertRec(TblLocalAccount_Account, &rec) && transaction.commit()) return true;
        // The entry went in before the statement ran. Left behind after a failure, it would make
        // the next save of this id choose an update for a row that was never stored.
        m_mapSCRecAccount.erase(inserted.first);
        return false;
    }
    if (!CLocalAccountSql::updateRec(TblLocalAccount_Account, &rec) || !transaction.commit()) return false;
    // Copied only after the commit, so a failed update has nothing to undo in memory.
    SC_RecAccount& entry = it->second;
    entry.m_strUserNetKey = rec.m_strUserNetKey;
    entry.m_strAccountName = rec.m_strAccountName;
    entry.m_strPwdMD5 = rec.m_strPwdMD5;
    entry.m_nDisplay = rec.m_nDisplay;
    entry.m_strLoginTime = rec.m_strLoginTime;
    return true;
}
