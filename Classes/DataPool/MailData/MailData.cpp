#include "DataPool/MailData/MailData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <rapidjson/document.h>

#include "DataPool/MailData/MailDataSql.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoDB::CKVSqliteMgr;
using KelvoDB::LDBT_MailData;
using KelvoDB::SC_Condition;
using KelvoDB::TblMailData_TNEmailReward;
using KelvoDB::TblMailData_TNUserEmail;
using KelvoHelper::KVJsonEngine;

CMailData* CMailData::s_CMailData = nullptr;

namespace {

bool isId(const char* szID)
{
    return szID && szID[0];
}

// The position of the mail with the id in the list, or the list's end.
VecTNUserEmail::iterator findMail(VecTNUserEmail& vec, const char* szID)
{
    return std::find_if(vec.begin(), vec.end(), [szID](const std::unique_ptr<SC_TNUserEmail>& p) {
        return p && p->TNUserEmailID == szID;
    });
}

// Both tables exist, made before any transaction that writes them.
bool ensureTables()
{
    bool bReward = CMailDataSql::createTblIfNotExist(TblMailData_TNEmailReward);
    bool bMail = CMailDataSql::createTblIfNotExist(TblMailData_TNUserEmail);
    return bReward && bMail;
}

bool execMail(const char* szSql)
{
    return CKVSqliteMgr::shared()->sql_exec(LDBT_MailData, szSql, NULL, NULL, NULL);
}

// The mail's rows in both tables, mail first, or neither: a mail row gone while its rewards
// stay would leave the mail in its list with nothing to load it back from.
bool deleteRows(const std::string& strID)
{
    if (!execMail("SAVEPOINT mail_rows;")) return false;
    const char* szKey = CMailDataTbl::getKeyInDB(TblMailData_TNUserEmail);
    std::vector<SC_Condition> conditions;
    conditions.emplace_back(szKey, strID.c_str(), true);
    bool bDeleted = CMailDataSql::deleteRec(TblMailData_TNUserEmail, conditions) &&
                    CMailDataSql::deleteRec(TblMailData_TNEmailReward, conditions);
    if (!bDeleted) execMail("ROLLBACK TO mail_rows;");
    return execMail("RELEASE mail_rows;") && bDeleted;
}

// A mail's row and then its rewards' rows.
bool saveMail(const SC_TNUserEmail& mail)
{
    if (!CMailDataSql::saveRec(TblMailData_TNUserEmail, &mail)) return false;
    for (const SC_TNEmailReward& reward : mail.vecTNEmailReward) {
        if (!CMailDataSql::saveRec(TblMailData_TNEmailReward, &reward)) return false;
    }
    return true;
}

// The reply's integer "code" and its "errMsg" text ("" when it is none); false when the reply
// does not parse or the code is no integer.
bool readStatus(const char* szReply, int& nCode, std::string& strErrMsg)
{
    if (!szReply || !szReply[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    nCode = code.GetInt();
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    strErrMsg = errMsg.IsString() ? std::string(errMsg.GetString(), errMsg.GetStringLength()) : std::string();
    return true;
}

}  // namespace

CMailData* CMailData::shared()
{
    if (!s_CMailData) {
        s_CMailData = new CMailData();
        ns_PurgeRegistry::registerPurge("CMailData", &CMailData::purgeShared);
    }
    return s_CMailData;
}

void CMailData::purgeShared()
{
    // A delete reply still on its way must not reach a pool that is gone.
    if (s_CMailData) s_CMailData->m_liveToken.invalidate();
    CC_SAFE_RELEASE_NULL(s_CMailData);
}

CMailData::CMailData() : m_bFullSync(false), m_bLoaded(false)
{
    ns_Liveness::enrol(this, m_liveToken);
}

CMailData::~CMailData()
{
    ns_Liveness::withdraw(this);
    clear_all_vectors();
}

void CMailData::clearLive()
{
    m_vecTNUserEmail.clear();
}

void CMailData::clearFlagged()
{
    m_vecDeletedTNUserEmail.clear();
}

void CMailData::clear_all_vectors()
{
    clearLive();
    clearFlagged();
}

std::string CMailData::getPostData(bool bAll)
{
    m_bFullSync = bAll;
    return CNetMethod::getUserIdPostData(bAll ? "syncGetAllEmailInfo" : "getEmailInfo");
}

int CMailData::parseJsonData(const char* szReply, bool bNotify)
{
    int nCode = 0;
    std::string strErrMsg;
    if (!readStatus(szReply, nCode, strErrMsg)) return 0;
    if (nCode == 1) {
        int nResult = parseJson_MailData(szReply, m_bFullSync);
        if (nResult == 1 && bNotify) CTarnelsDelegate::shared()->setMailBadge(true);
        return nResult;
    }
    // Code 2 is the server's "nothing for you": a fetch that found no news, not worth a line.
    if (nCode == 2) return 1;
    // Any other code fetched nothing; answering success would clear the mail badge for nothing.
    cocos2d::CCLog("Error response of request mail data interface!!! code=(%d), errMsg=(%s)", nCode,
                   strErrMsg.c_str());
    return 0;
}

int CMailData::parseJson_MailData(const char* szReply, bool bFullSync)
{
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) {
        cocos2d::CCLog("CMailData::parseJson_MailData: the reply has no \"info\" object");
        return 0;
    }
    m_strLastViewEmailTime = KVJsonEngine::getStringValue_json(info, "LastViewEmailTime", "");
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, "TNUserEmail");
    if (!list.IsArray()) {
        cocos2d::CCLog("CMailData::parseJson_MailData: \"TNUserEmail\" is not an array");
        return 0;
    }
    // Only a reply that reads replaces the live list; a damaged one leaves the mails shown.
    if (bFullSync) clearLive();

    // All rows of one reply in one transaction, opened with the first new mail: the tables are
    // made only when a mail arrives, and before the transaction.
    std::unique_ptr<KelvoDB::CKVSqliteTransaction> pTransaction;
    bool bSaved = true;
    for (rapidjson::SizeType i = 0; i < list.Size() && bSaved; ++i) {
        const rapidjson::Value& element = list[i];
        if (!element.IsObject()) continue;
        std::string strID = KVJsonEngine::getStringValue_json(element, "TNUserEmailID", "");
        // A known mail is never replaced from a reply; mails without id are always new.
        if (!strID.empty() && (findMail(m_vecDeletedTNUserEmail, strID.c_str()) != m_vecDeletedTNUserEmail.end() ||
                               findMail(m_vecTNUserEmail, strID.c_str()) != m_vecTNUserEmail.end()))
            continue;
        std::unique_ptr<SC_TNUserEmail> pMail(new SC_TNUserEmail());
        if (!CMailDataSql::parseJsonValue_SCTNUserEmail(pEngine, element, pMail.get())) continue;
        if (!pTransaction) {
            ensureTables();
            pTransaction.reset(new KelvoDB::CKVSqliteTransaction(LDBT_MailData));
        }
        m_vecTNUserEmail.push_back(std::move(pMail));
        bSaved = saveMail(*m_vecTNUserEmail.back());
    }
    // The rows written before a failure are kept, as their mails stay in the live list. Without
    // a transaction (BEGIN refused) every row was written on its own already.
    bool bCommitted = !pTransaction || !pTransaction->isOpen() || pTransaction->commit();
    if (!bSaved || !bCommitted) {
        cocos2d::CCLog("CMailData::parseJson_MailData: a mail could not be saved");
        return 0;
    }
    sortVecSCTNUserEmail();
    return 1;
}

int CMailData::loadDBData(bool bForce)
{
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    for (KelvoDB::E_TblMailData eTbl : {TblMailData_TNEmailReward, TblMailData_TNUserEmail}) {
        std::vector<KelvoDB::SC_FieldNT>* pFields = CMailDataTbl::getVecSCFieldNT(eTbl);
        if (pFields && !mgr->isTblExist(LDBT_MailData, eTbl, *pFields)) return 0;
    }
    if (bForce) m_bLoaded = false;
    if (m_bLoaded) return 1;

    clearLive();
    std::vector<SC_Condition> live;
    live.emplace_back("DeleteFlag", "0", true);
    m_bLoaded = CMailDataSql::loadTable_VecTNUserEmail(m_vecTNUserEmail, &live);
    if (!m_bLoaded) {
        clearLive();
        return 0;
    }
    sortVecSCTNUserEmail();
    clearFlagged();
    std::vector<SC_Condition> flagged;
    flagged.emplace_back("DeleteFlag", "1", true);
    m_bLoaded = CMailDataSql::loadTable_VecTNUserEmail(m_vecDeletedTNUserEmail, &flagged);
    if (!m_bLoaded) clearFlagged();
    return m_bLoaded ? 1 : 0;
}

void CMailData::sortVecSCTNUserEmail()
{
    std::stable_sort(m_vecTNUserEmail.begin(), m_vecTNUserEmail.end(),
                     [](const std::unique_ptr<SC_TNUserEmail>& a, const std::unique_ptr<SC_TNUserEmail>& b) {
                         if (a->ReadFlag != b->ReadFlag) return a->ReadFlag < b->ReadFlag;
                         // Dates with ":00" appended, so a date without seconds sorts as one with them.
                         return a->Date + ":00" > b->Date + ":00";
                     });
}

SC_TNUserEmail* CMailData::getSCTNUserEmail(const char* szID)
{
    if (!isId(szID)) return nullptr;
    VecTNUserEmail::iterator it = findMail(m_vecTNUserEmail, szID);
    return it == m_vecTNUserEmail.end() ? nullptr : it->get();
}

int CMailData::setSCTNUserEmailReaded(const char* szID)
{
    if (!isId(szID)) return 0;
    SC_TNUserEmail* pMail = getSCTNUserEmail(szID);
    if (!pMail || pMail->ReadFlag != 0) return 1;
    // The row first: a write that fails leaves the mail unread in memory as on disk.
    SC_TNUserEmail read = *pMail;
    read.ReadFlag = 1;
    if (!CMailDataSql::saveRec(TblMailData_TNUserEmail, &read)) {
        cocos2d::CCLog("CMailData::setSCTNUserEmailReaded: mail %s could not be marked read", szID);
        return 0;
    }
    pMail->ReadFlag = 1;
    return 1;
}

int CMailData::deleteSCTNUserEmail_AddFlag(const char* szID)
{
    if (!isId(szID)) return 0;
    VecTNUserEmail::iterator it = findMail(m_vecTNUserEmail, szID);
    if (it == m_vecTNUserEmail.end()) return 0;
    // The row first: a write that fails leaves the mail live in memory as on disk.
    SC_TNUserEmail flagged = **it;
    flagged.DeleteFlag = 1;
    if (!CMailDataSql::saveRec(TblMailData_TNUserEmail, &flagged)) {
        cocos2d::CCLog("CMailData::deleteSCTNUserEmail_AddFlag: mail %s could not be flagged", szID);
        return 0;
    }
    (*it)->DeleteFlag = 1;
    m_vecDeletedTNUserEmail.push_back(std::move(*it));
    m_vecTNUserEmail.erase(it);
    return 1;
}

int CMailData::deleteSCTNUserEmail_Immediately(const char* szID)
{
    if (!isId(szID)) return 0;
    VecTNUserEmail::iterator it = findMail(m_vecTNUserEmail, szID);
    if (it == m_vecTNUserEmail.end()) return 1;
    ensureTables();
    if (!deleteRows((*it)->TNUserEmailID)) {
        cocos2d::CCLog("CMailData::deleteSCTNUserEmail_Immediately: mail %s could not be deleted", szID);
        return 0;
    }
    m_vecTNUserEmail.erase(it);
    return 1;
}

std::string CMailData::getPostData_delete()
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> ids = KVJsonEngine::createEmptyArray();
    for (const std::unique_ptr<SC_TNUserEmail>& pMail : m_vecDeletedTNUserEmail)
        pEngine->pushBackInArray(pMail->TNUserEmailID.c_str(), *ids);
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("EmailData", *ids, *param);
    SC_HttpPostDataStructure data("deleteUserEmail", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

void CMailData::syncDeletedSCTNUserEmails()
{
    if (m_vecDeletedTNUserEmail.empty()) return;
    std::string strBody = getPostData_delete();
    if (!CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CMailData::onResponse_delete), this,
                                nullptr, false))
        cocos2d::CCLog("CMailData::syncDeletedSCTNUserEmails: the delete request could not be sent");
}

void CMailData::onResponse_delete(void* pReply)
{
    parseJsonData_delete(pReply);
}

int CMailData::parseJsonData_delete(void* pReply)
{
    int nCode = 0;
    std::string strErrMsg;
    if (!readStatus(static_cast<const char*>(pReply), nCode, strErrMsg)) return 0;
    if (nCode != 1) {
        cocos2d::CCLog("Error response of delete mail data interface!!! code=(%d), errMsg=(%s)", nCode,
                       strErrMsg.c_str());
        return 0;
    }
    // Every mail flagged now, also one flagged after the request went out.
    ensureTables();
    std::vector<bool> vecDeleted(m_vecDeletedTNUserEmail.size(), false);
    KelvoDB::CKVSqliteTransaction transaction(LDBT_MailData);
    if (!transaction.isOpen()) return 0;
    for (size_t i = 0; i < m_vecDeletedTNUserEmail.size(); ++i)
        vecDeleted[i] = deleteRows(m_vecDeletedTNUserEmail[i]->TNUserEmailID);
    if (!transaction.commit()) {
        cocos2d::CCLog("CMailData::parseJsonData_delete: the deletes could not be committed");
        return 0;
    }
    // The mails whose rows stay are sent again with the next delete request.
    VecTNUserEmail vecKept;
    for (size_t i = 0; i < m_vecDeletedTNUserEmail.size(); ++i) {
        if (!vecDeleted[i]) vecKept.push_back(std::move(m_vecDeletedTNUserEmail[i]));
    }
    m_vecDeletedTNUserEmail.swap(vecKept);
    return 1;
}
