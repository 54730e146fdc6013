#include "DataPool/UserData/UserDataReplyWrite.h"

#include <utility>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/ReplyCatchUp.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"
#include "sqlite/KVSqliteTransaction.h"

namespace {
// The pushed parts of the reply whose handler runs now, if any.
CUserDataReplyWrite::CPushedParts* s_pPushedParts = nullptr;
}  // namespace

// A handler inside a handler (a reply delivered inside a request call) has parts of its own.
CUserDataReplyWrite::CPushedParts::CPushedParts(std::function<void(CUserDataReplyWrite&)> fnApply)
    : m_fnApply(std::move(fnApply)), m_pPrevious(s_pPushedParts)
{
    s_pPushedParts = this;
}

CUserDataReplyWrite::CPushedParts::~CPushedParts()
{
    s_pPushedParts = m_pPrevious;
}

void CUserDataReplyWrite::takePushedParts()
{
    CPushedParts* pParts = s_pPushedParts;
    if (!pParts || pParts->m_bTaken) return;
    pParts->m_bTaken = true;
    m_pPushedParts = pParts;
    // A unit that failed already keeps nothing of the reply, the pushed parts included.
    if (!m_bRefused && canWrite() && pParts->m_fnApply) pParts->m_fnApply(*this);
}

CUserDataReplyWrite::CUserDataReplyWrite(std::initializer_list<KelvoDB::E_TblUserData> tables, const char* szWho)
    : m_strWho(szWho ? szWho : "")
{
    for (KelvoDB::E_TblUserData eTbl : tables) CUserDataSql::createTblIfNotExist(eTbl);
    m_pTransaction.reset(new KelvoDB::CKVSqliteTransaction(KelvoDB::LDBT_UserData));
}

CUserDataReplyWrite::~CUserDataReplyWrite()
{
    if (!m_bFinished) finish();
    if (m_pUserInfo) m_pUserInfo->release();
}

bool CUserDataReplyWrite::canWrite()
{
    if (!m_bWritten || m_bRefused || m_bFinished) return false;
    // Without its transaction a row would commit by itself; after some errors (a full disk, a
    // trigger's ROLLBACK) SQLite ends the transaction on its own, and the same would follow.
    if (!m_pTransaction->isOpen() || !KelvoDB::CKVSqliteMgr::shared()->isInTransaction(KelvoDB::LDBT_UserData)) {
        m_bWritten = false;
        return false;
    }
    return true;
}

void CUserDataReplyWrite::refuse(const std::string& strWhy)
{
    if (m_bRefused) return;
    m_bRefused = true;
    m_strRefusal = strWhy;
}

void CUserDataReplyWrite::takePlayerRecord()
{
    if (m_pUserInfo) return;
    m_pUserInfo = CUserInfo::shared();
    m_pUserInfo->retain();
    m_bHadRecord = m_pUserInfo->m_pUserInfo != nullptr;
    if (m_bHadRecord) m_pRecordBefore.reset(new SC_UserInfo(*m_pUserInfo->m_pUserInfo));
    m_pUserInfo->beginBatch();
}

void CUserDataReplyWrite::restorePlayerRecord()
{
    if (!m_pUserInfo) return;
    if (m_bHadRecord && m_pUserInfo->m_pUserInfo && m_pRecordBefore) *m_pUserInfo->m_pUserInfo = *m_pRecordBefore;
}

bool CUserDataReplyWrite::playerValue(const char* szKey, int nValue, bool (CUserInfo::*pfnSet)(int))
{
    if (m_bRefused) return false;
    if (!ns_UserInfo::isInRange(szKey, nValue)) {
        refuse(std::string("\"") + (szKey ? szKey : "") + "\" " + std::to_string(nValue) + " is out of range");
        return false;
    }
    takePlayerRecord();
    (m_pUserInfo->*pfnSet)(nValue);
    return true;
}

bool CUserDataReplyWrite::playerProfile(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& object)
{
    if (m_bRefused) return false;
    if (!CUserInfo::shared()->m_pUserInfo) return true;
    takePlayerRecord();
    if (!m_pUserInfo->parseJsonValue_UserInfo(pEngine, object)) {
        refuse("the profile is refused");
        return false;
    }
    // The reader fills memory only: the batch's end saves the record with the rows.
    m_pUserInfo->saveOrDefer();
    return true;
}

bool CUserDataReplyWrite::playerValue(const std::string& strValue, bool (CUserInfo::*pfnSet)(const std::string&))
{
    if (m_bRefused) return false;
    takePlayerRecord();
    (m_pUserInfo->*pfnSet)(strValue);
    return true;
}

bool CUserDataReplyWrite::playerInt(const rapidjson::Value& holder, const char* szMember, bool (CUserInfo::*pfnSet)(int))
{
    if (!holder.IsObject()) return true;
    auto it = holder.FindMember(szMember);
    if (it == holder.MemberEnd()) return true;
    // Numbers may come as their texts ("120").
    long long llValue = 0;
    if (!KelvoHelper::KVJsonEngine::getWholeNumber(it->value, &llValue)) {
        refuse(std::string("\"") + szMember + "\" is not a whole number");
        return false;
    }
    if (!ns_UserInfo::isInRange(szMember, llValue)) {
        refuse(std::string("\"") + szMember + "\" " + std::to_string(llValue) + " is out of range");
        return false;
    }
    return playerValue(szMember, static_cast<int>(llValue), pfnSet);
}

bool CUserDataReplyWrite::playerText(const rapidjson::Value& holder, const char* szMember,
                                     bool (CUserInfo::*pfnSet)(const std::string&))
{
    if (!holder.IsObject()) return true;
    auto it = holder.FindMember(szMember);
    if (it == holder.MemberEnd()) return true;
    if (!it->value.IsString()) {
        refuse(std::string("\"") + szMember + "\" is not a text");
        return false;
    }
    return playerValue(std::string(it->value.GetString(), it->value.GetStringLength()), pfnSet);
}

bool CUserDataReplyWrite::finish()
{
    if (m_bFinished) return m_bWritten && !m_bRefused;
    takePushedParts();
    bool bKept = !m_bRefused && canWrite();
    m_bFinished = true;
    bool bRecordSaved = false;
    if (m_pUserInfo) {
        // The record is saved while the rows wait uncommitted: a failed save gives both up.
        if (bKept) {
            bRecordSaved = m_pUserInfo->endBatch();
            bKept = bRecordSaved;
        } else {
            m_pUserInfo->cancelBatch();
        }
    }
    if (bKept && m_pTransaction->commit()) {
        if (m_pPushedParts && m_pPushedParts == s_pPushedParts) {
            for (auto& fn : m_vecUndo) m_pPushedParts->m_vecReplaced.push_back(std::move(fn));
        }
        m_vecUndo.clear();
        for (const auto& fn : m_vecOnSuccess) fn();
        return true;
    }
    m_bWritten = false;
    m_pTransaction->rollback();
    for (auto it = m_vecUndo.rbegin(); it != m_vecUndo.rend(); ++it) (*it)();
    m_vecUndo.clear();
    restorePlayerRecord();
    // The COMMIT failed after the record was written: the file takes the old record back too.
    if (bRecordSaved && m_bHadRecord && !m_pUserInfo->saveData_UserInfo())
        cocos2d::CCLog("%s: the player record could not be put back", m_strWho.c_str());
    if (m_bRefused)
        cocos2d::CCLog("%s: the reply is refused, nothing of it is kept: %s", m_strWho.c_str(), m_strRefusal.c_str());
    else
        cocos2d::CCLog("%s: the reply's records could not be saved", m_strWho.c_str());
    // What the server changed is not on the device: the catch-up reads it again.
    CReplyCatchUp::replyNotKept(m_strWho.c_str());
    return false;
}
