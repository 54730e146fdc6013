#include "sqlite/KVSqliteTransaction.h"

#include "base/CCConsole.h"
#include "sqlite/KVSqliteMgr.h"

namespace KelvoDB {

CKVSqliteTransaction::CKVSqliteTransaction(E_LocalDBType eType) : m_eType(eType), m_bOpen(false), m_bJoined(false)
{
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    if (mgr->isInTransaction(eType)) {
        m_bOpen = true;
        m_bJoined = true;
        return;
    }
    m_bOpen = mgr->sql_exec(eType, "BEGIN;", NULL, NULL, NULL);
    if (!m_bOpen) cocos2d::CCLog("CKVSqliteTransaction::CKVSqliteTransaction: no transaction on database type %d", (int)eType);
}

CKVSqliteTransaction::~CKVSqliteTransaction()
{
    rollback();
}

bool CKVSqliteTransaction::commit()
{
    if (!m_bOpen) return false;
    if (m_bJoined) {
        m_bOpen = false;
        return true;
    }
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    bool ok = mgr->sql_exec(m_eType, "COMMIT;", NULL, NULL, NULL);
    // A COMMIT that fails (a busy or full disk) can leave the transaction open.
    if (!ok && mgr->isInTransaction(m_eType)) mgr->sql_exec(m_eType, "ROLLBACK;", NULL, NULL, NULL);
    if (!ok) mgr->forgetTables(m_eType);
    m_bOpen = false;
    return ok;
}

void CKVSqliteTransaction::rollback()
{
    if (!m_bOpen) return;
    m_bOpen = false;
    if (m_bJoined) return;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    // SQLite may already have rolled back on its own (after some errors); ROLLBACK would then fail.
    if (mgr->isInTransaction(m_eType)) mgr->sql_exec(m_eType, "ROLLBACK;", NULL, NULL, NULL);
    // A CREATE rolled back with the rest leaves no table behind.
    mgr->forgetTables(m_eType);
}

}  // namespace KelvoDB
