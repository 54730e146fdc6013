#include "DataPool/UserData/UserDataReplyWrite.h"

#include "DataPool/UserData/UserDataSql.h"
#include "base/CCConsole.h"
#include "sqlite/KVSqliteTransaction.h"

CUserDataReplyWrite::CUserDataReplyWrite(std::initializer_list<KelvoDB::E_TblUserData> tables, const char* szWho)
    : m_strWho(szWho ? szWho : "")
{
    for (KelvoDB::E_TblUserData eTbl : tables) CUserDataSql::createTblIfNotExist(eTbl);
    m_pTransaction.reset(new KelvoDB::CKVSqliteTransaction(KelvoDB::LDBT_UserData));
}

CUserDataReplyWrite::~CUserDataReplyWrite()
{
    if (!m_bFinished) finish();
}

bool CUserDataReplyWrite::finish()
{
    m_bFinished = true;
    if (m_bWritten && (!m_pTransaction->isOpen() || m_pTransaction->commit())) return true;
    m_pTransaction->rollback();
    for (auto it = m_vecUndo.rbegin(); it != m_vecUndo.rend(); ++it) (*it)();
    m_vecUndo.clear();
    cocos2d::CCLog("%s: the reply's records could not be saved", m_strWho.c_str());
    return false;
}
