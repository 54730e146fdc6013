#include "DataPool/DefinitionData/DefinitionData.h"

#include <memory>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionDataSchema.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {

// The table's array in a parsed text, or null when the text does not parse (the engine logs
// it) or its root has no such array. A root that is itself an array has no members, so it
// fails like a missing member. The engine is autoreleased: the records copy what they read
// before the pool drains.
const rapidjson::Value* tableArray(const char* szJson, const char* szTblName)
{
    KVJsonEngine* pEngine = KVJsonEngine::create(szJson);
    if (!pEngine) return nullptr;
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), szTblName);
    return array.IsArray() ? &array : nullptr;
}

// Each field from the member of its JSON key, with the lenient getter of its type. The getters
// answer the default for an element that is not an object, so null, numbers, texts and arrays
// all give a record of zeros.
class CFieldReader
{
public:
    explicit CFieldReader(const rapidjson::Value& element) : m_element(element) {}

    void operator()(const char* szKey, int& field, E_DefinitionFieldKind) const
    {
        field = KVJsonEngine::getIntValue_json(m_element, szKey, 0);
    }
    void operator()(const char* szKey, float& field, E_DefinitionFieldKind) const
    {
        field = KVJsonEngine::getFloatValue_json(m_element, szKey, 0.0f);
    }
    void operator()(const char* szKey, std::string& field, E_DefinitionFieldKind) const
    {
        field = KVJsonEngine::getStringValue_json(m_element, szKey, "");
    }

private:
    const rapidjson::Value& m_element;
};

const char* const c_szUpdateMethod = "getDefinitionTableUpdateInfo";
const char* const c_szDownloadMethod = "getDefinitionDataInfo";

const char* tableName(E_TblDefinitionData eTbl)
{
    return ns_DefinitionData::sDefinitionDataFileDB[eTbl].szTblName;
}

std::string localFileName(E_TblDefinitionData eTbl)
{
    return std::string("TBL_") + tableName(eTbl);
}

// The reply's "info" object, or null. Only a refusal by the server is logged: code 0 with the
// request's name, any other code but 1 with its "errMsg" as well. The engine lives in the
// caller's pool.
rapidjson::Value* replyInfo(const char* szReply, const char* szMethod, const char* szRequest)
{
    if (!szReply || !szReply[0]) return nullptr;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return nullptr;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return nullptr;
    if (code.GetInt() == 0) {
        cocos2d::CCLog("CDefinitionData::%s: Error %s!!!", szMethod, szRequest);
        return nullptr;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        cocos2d::CCLog("CDefinitionData::%s: Error %s!!!(%s)", szMethod, szRequest,
                       errMsg.IsString() ? errMsg.GetString() : "");
        return nullptr;
    }
    rapidjson::Value& info = KVJsonEngine::getSubDictionary_jsonForModify(pEngine->getRootJsonForModify(), "info");
    return info.IsObject() ? &info : nullptr;
}

std::string postData(const char* szMethod, const std::string& param)
{
    SC_HttpPostDataStructure data(szMethod, param, "doService");
    return CNetMethod::getHttpPostData(data);
}

}  // namespace

CDefinitionData* CDefinitionData::s_CDefinitionData = nullptr;

namespace {

// The tops of the level and VIP tables the player record's ranges end at; none without a store.
ns_UserInfo::SC_TableTops profileTableTops()
{
    ns_UserInfo::SC_TableTops tops;
    const CDefinitionData* pStore = CDefinitionData::s_CDefinitionData;
    if (!pStore) return tops;
    if (!pStore->m_mmLevelDefinition.empty()) tops.nTopLevel = pStore->m_mmLevelDefinition.rbegin()->first;
    if (!pStore->m_mmVIPDefinition.empty()) tops.nTopVIPLevel = pStore->m_mmVIPDefinition.rbegin()->first;
    return tops;
}

}  // namespace

CDefinitionData* CDefinitionData::shared()
{
    if (!s_CDefinitionData) {
        s_CDefinitionData = new CDefinitionData();
        ns_UserInfo::setTableTopsSource(&profileTableTops);
    }
    return s_CDefinitionData;
}

void CDefinitionData::purgeShared()
{
    CC_SAFE_RELEASE_NULL(s_CDefinitionData);
}

CDefinitionData::CDefinitionData()
{
    clear_all_multimaps();
    ns_Liveness::enrol(this, m_liveToken);
}

CDefinitionData::~CDefinitionData()
{
    ns_Liveness::withdraw(this);
    clear_all_multimaps();
}

void CDefinitionData::clear_all_multimaps()
{
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) clear_multimap(m_mm##Name);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
}

namespace {

template <typename K, typename R>
void fillTable(const rapidjson::Value& array, std::multimap<K, R*>& mm)
{
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        std::unique_ptr<R> pRecord(new R());
        visitDefinitionFields(*pRecord, CFieldReader(array[i]));
        // A multimap inserts after the records already under an equal key: array order holds.
        mm.insert(std::make_pair(definitionRecordKey(*pRecord), pRecord.get()));
        pRecord.release();
    }
}

template <typename M>
void freeTable(M& mm)
{
    for (auto& entry : mm) delete entry.second;
    mm.clear();
}

}  // namespace

template <typename K, typename R>
bool CDefinitionData::parseJson_Table(const char* szJson, KelvoDB::E_TblDefinitionData eTbl, std::multimap<K, R*>& mm)
{
    static_assert(std::is_same<DefinitionMultimapOf<R>, std::multimap<K, R*>>::value, "the table's own multimap");
    if (!szJson || !szJson[0]) return false;
    // A failed read leaves the table empty rather than as it was: the caller fetches it again.
    clear_multimap(mm);
    const rapidjson::Value* pArray = tableArray(szJson, ns_DefinitionData::sDefinitionDataFileDB[eTbl].szTblName);
    if (!pArray) return false;
    fillTable(*pArray, mm);
    return true;
}

#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                      \
    bool CDefinitionData::parseJson_##Name(const char* szJson)                          \
    {                                                                                   \
        return parseJson_Table(szJson, KelvoDB::TblDefinitionData_##Name, m_mm##Name); \
    }
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

bool CDefinitionData::parseJson_DefinitionDataByType(E_TblDefinitionData eTbl, const char* szJson)
{
    if (!szJson || !szJson[0]) return false;
    switch (eTbl) {
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) \
    case TblDefinitionData_##Name: return parseJson_##Name(szJson);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
    }
    return false;
}

bool CDefinitionData::applyTable(E_TblDefinitionData eTbl, rapidjson::Value& rows)
{
    if (!rows.IsArray()) return false;
    // The engines of one table go before the next table is built.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return false;
    std::unique_ptr<rapidjson::Value> table = KVJsonEngine::createEmptyObject();
    if (pEngine->addMember(tableName(eTbl), rows, *table).IsNull()) return false;
    std::string text = pEngine->getJsonNodeString(*table);
    if (!parseJson_DefinitionDataByType(eTbl, text.c_str())) return false;
    return CKVFileAccess::writeFile(LDBT_DefinitionData, localFileName(eTbl).c_str(), &text[0], (long)text.size());
}

std::string CDefinitionData::getPostData_UpdateInfo()
{
    int nVersion = 0;
    if (!CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, &nVersion)) nVersion = 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("Version", nVersion, *param);
    return postData(c_szUpdateMethod, pEngine->getJsonNodeString(*param));
}

bool CDefinitionData::parseJsonData_UpdateInfo(void* pReply)
{
    CNetLocalPool pool;
    rapidjson::Value* pInfo = replyInfo(static_cast<const char*>(pReply), "parseJsonData_UpdateInfo", c_szUpdateMethod);
    if (!pInfo) return false;
    int nVersion = KVJsonEngine::getIntValue_json(*pInfo, "DefinitionTableVersion", 0);
    // Stale instance data is stale whatever happens to the tables below.
    if (KVJsonEngine::getBooleanValue_json(*pInfo, "InstanceFlag", false) ||
        KVJsonEngine::getBooleanValue_json(*pInfo, "ActInstanceFlag", false)) {
        CKVDBConfig::clrDBPath(LDBT_InstanceData, false);
    }
    rapidjson::Value& tables = KVJsonEngine::getSubDictionary_jsonForModify(*pInfo, "DefinitionData");
    if (tables.IsObject()) {
        for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
            if (!KVJsonEngine::checkObjectExist_json(tables, entry.szTblName)) continue;
            rapidjson::Value& rows = KVJsonEngine::getSubDictionary_jsonForModify(tables, entry.szTblName);
            if (!applyTable(entry.eTbl, rows)) return false;
        }
    }
    // Stored last: a version stored before a failed table would keep that table, and every one
    // after it, stale on every later start.
    CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, nVersion);
    return true;
}

std::string CDefinitionData::getPostData()
{
    return postData(c_szDownloadMethod, "");
}

bool CDefinitionData::parseJsonData(void* pReply)
{
    CNetLocalPool pool;
    rapidjson::Value* pInfo = replyInfo(static_cast<const char*>(pReply), "parseJsonData", c_szDownloadMethod);
    if (!pInfo) return false;
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        rapidjson::Value& rows = KVJsonEngine::getSubDictionary_jsonForModify(*pInfo, entry.szTblName);
        if (!applyTable(entry.eTbl, rows)) return false;
    }
    return true;
}

bool CDefinitionData::loadLocalJsonData()
{
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        char* pData = nullptr;
        long nSize = 0;
        if (!CKVFileAccess::readFile(LDBT_DefinitionData, localFileName(entry.eTbl).c_str(), &pData, &nSize)) {
            return false;
        }
        std::unique_ptr<char[]> data(pData);
        CNetLocalPool pool;
        if (!parseJson_DefinitionDataByType(entry.eTbl, data.get())) return false;
    }
    return true;
}

// What readDownload leaves for applyDownload. Tables before nTablesRead were read and written;
// the table at nTablesRead (when not all were) failed in the way eFailure says.
class CDefinitionData::CDownload
{
public:
    enum E_Failure
    {
        eFailure_None,       // every table read and written
        eFailure_Untouched,  // no array: the store's table stays as it was
        eFailure_Emptied,    // its text did not read: the store's table ends empty
        eFailure_Unwritten,  // read, but its file was not written: the store takes the records
    };

    CDownload() = default;
    CDownload(const CDownload&) = delete;
    CDownload& operator=(const CDownload&) = delete;
    ~CDownload()
    {
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) freeTable(m_mm##Name);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
    }

    KelvoDB::CKVFileAccess::SC_PendingWrite files[ns_DefinitionData::c_nDefinitionTableCount];
    bool bFileResolved[ns_DefinitionData::c_nDefinitionTableCount] = {};
    bool bRead = false;  // readDownload ran
    bool bResult = false;  // "code" an integer and "errMsg" a text
    int nCode = 0;
    std::string strErrMsg;
    bool bInfo = false;  // the reply has code 1 and an "info" object
    int nTablesRead = 0;
    E_Failure eFailure = eFailure_None;
    std::vector<std::string> logLines;

#define DEFDATA_KEYTYPE_Int int
#define DEFDATA_KEYTYPE_Text std::string
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) std::multimap<DEFDATA_KEYTYPE_##KeyKind, Record*> m_mm##Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_KEYTYPE_Int
#undef DEFDATA_KEYTYPE_Text
};

std::shared_ptr<CDefinitionData::CDownload> CDefinitionData::prepareDownload()
{
    std::shared_ptr<CDownload> download(new CDownload());
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        download->bFileResolved[entry.eTbl] =
            CKVFileAccess::prepareWrite(LDBT_DefinitionData, localFileName(entry.eTbl).c_str(), download->files[entry.eTbl]);
    }
    return download;
}

namespace {

// One table as applyTable reads and writes it, into the download's own multimap.
template <typename K, typename R>
CDefinitionData::CDownload::E_Failure readDownloadTable(CDefinitionData::CDownload& download, E_TblDefinitionData eTbl,
                                                        rapidjson::Value& rows, std::multimap<K, R*>& mm)
{
    if (!rows.IsArray()) return CDefinitionData::CDownload::eFailure_Untouched;
    // The table's compact text, as the JSON engine prints {"<Name>": rows}.
    std::string text = std::string("{\"") + tableName(eTbl) + "\":" + KVJsonEngine::compactText(rows) + "}";
    rapidjson::Document table;
    const char* szMessage = nullptr;
    if (!KVJsonEngine::parseInto(text.c_str(), table, &szMessage)) {
        download.logLines.push_back(std::string("GetParseError ") + (szMessage ? szMessage : "") + "\n");
        return CDefinitionData::CDownload::eFailure_Emptied;
    }
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(table, tableName(eTbl));
    if (!array.IsArray()) return CDefinitionData::CDownload::eFailure_Emptied;
    fillTable(array, mm);
    std::string error;
    if (!download.bFileResolved[eTbl] ||
        !CKVFileAccess::writePrepared(download.files[eTbl], text.c_str(), (long)text.size(), &error)) {
        if (!error.empty()) download.logLines.push_back(error);
        return CDefinitionData::CDownload::eFailure_Unwritten;
    }
    return CDefinitionData::CDownload::eFailure_None;
}

}  // namespace

void CDefinitionData::readDownload(CDownload& download, rapidjson::Document& reply)
{
    download.bRead = true;
    // The envelope as replyInfo reads it.
    if (!reply.IsObject()) return;
    const rapidjson::Value& code = KVJsonEngine::getSubDictionary_json(reply, "code");
    const rapidjson::Value& message = KVJsonEngine::getSubDictionary_json(reply, "errMsg");
    if (code.IsInt() && message.IsString()) {
        download.bResult = true;
        download.nCode = code.GetInt();
        download.strErrMsg.assign(message.GetString(), message.GetStringLength());
    }
    if (!code.IsInt()) return;
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply, "errMsg");
        download.logLines.push_back(
            code.GetInt() == 0
                ? std::string("CDefinitionData::parseJsonData: Error ") + c_szDownloadMethod + "!!!"
                : std::string("CDefinitionData::parseJsonData: Error ") + c_szDownloadMethod + "!!!(" +
                      (errMsg.IsString() ? errMsg.GetString() : "") + ")");
        return;
    }
    rapidjson::Value& info = KVJsonEngine::getSubDictionary_jsonForModify(reply, "info");
    if (!info.IsObject()) return;
    download.bInfo = true;
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        rapidjson::Value& rows = KVJsonEngine::getSubDictionary_jsonForModify(info, entry.szTblName);
        CDownload::E_Failure eFailure = CDownload::eFailure_Untouched;
        switch (entry.eTbl) {
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                             \
    case TblDefinitionData_##Name:                                                            \
        eFailure = readDownloadTable(download, entry.eTbl, rows, download.m_mm##Name);         \
        break;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
        default:
            break;
        }
        if (eFailure != CDownload::eFailure_None) {
            download.eFailure = eFailure;
            return;
        }
        ++download.nTablesRead;
    }
}

bool CDefinitionData::getDownloadResult(const CDownload& download, int& nCode, std::string& strErrMsg)
{
    if (!download.bResult) return false;
    nCode = download.nCode;
    strErrMsg = download.strErrMsg;
    return true;
}

bool CDefinitionData::applyDownload(CDownload& download)
{
    for (const std::string& line : download.logLines) cocos2d::CCLog("%s", line.c_str());
    if (!download.bRead || !download.bInfo) return false;
    const int nLast = download.eFailure == CDownload::eFailure_None ? download.nTablesRead - 1 : download.nTablesRead;
    for (int t = 0; t <= nLast; ++t) {
        const bool bTaken = t < download.nTablesRead || download.eFailure == CDownload::eFailure_Unwritten;
        const bool bEmptied = t == download.nTablesRead && download.eFailure == CDownload::eFailure_Emptied;
        switch (t) {
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                    \
    case TblDefinitionData_##Name:                                   \
        if (bTaken || bEmptied) clear_multimap(m_mm##Name);          \
        if (bTaken) m_mm##Name.swap(download.m_mm##Name);            \
        break;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
        default:
            break;
        }
    }
    return download.eFailure == CDownload::eFailure_None;
}
