#include "DataPool/UserData/UserDataTbl.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteModel.h"

using KelvoDB::E_TblUserData;
using KelvoHelper::KVJsonEngine;

namespace {

constexpr bool columnIsKey(E_UserColumnKind eKind)
{
    return eKind == UserColumn_Key || eKind == UserColumn_KeyAny;
}

constexpr KelvoDB::E_FieldType columnType(E_UserColumnKind eKind)
{
    return eKind == UserColumn_Real ? KelvoDB::FieldType_Real
           : (eKind == UserColumn_Key || eKind == UserColumn_KeyAny || eKind == UserColumn_Text)
               ? KelvoDB::FieldType_Text
               : KelvoDB::FieldType_Integer;
}

}  // namespace

namespace ns_UserDataTbl {

#define USERDATA_TABLE(Num, Name, Record, Road) const KelvoDB::SC_FieldNTConfig ArrSC_FieldNTConfig_##Name[] = {
#define USERDATA_COLUMN(Column, Kind) {columnIsKey(UserColumn_##Kind), #Column, columnType(UserColumn_##Kind)},
#define USERDATA_TABLE_END() };
#include "DataPool/UserData/UserDataSchema.def"

#define USERDATA_KEYNAME_Key(Column) #Column,
#define USERDATA_KEYNAME_KeyAny(Column) #Column,
#define USERDATA_KEYNAME_Int(Column)
#define USERDATA_KEYNAME_Count(Column)
#define USERDATA_KEYNAME_Text(Column)
#define USERDATA_KEYNAME_Real(Column)
#define USERDATA_KEYNAME_IntText(Column)
#define USERDATA_KEYNAME_Flag(Column)
#define USERDATA_KEYNAME_IntAbsent1(Column)
const char* const Arr_KeyInDB[] = {
#define USERDATA_COLUMN(Column, Kind) USERDATA_KEYNAME_##Kind(Column)
#include "DataPool/UserData/UserDataSchema.def"
};

const char* const Arr_KeyInJson[] = {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) #JsonKey,
#include "DataPool/UserData/UserDataSchema.def"
};

}  // namespace ns_UserDataTbl

namespace {

struct SC_TblColumns
{
    const KelvoDB::SC_FieldNTConfig* pConfig;
    unsigned long nCount;
};

const SC_TblColumns kTblColumns[] = {
#define USERDATA_TABLE(Num, Name, Record, Road)                                                    \
    {ns_UserDataTbl::ArrSC_FieldNTConfig_##Name,                                                   \
     sizeof(ns_UserDataTbl::ArrSC_FieldNTConfig_##Name) / sizeof(ns_UserDataTbl::ArrSC_FieldNTConfig_##Name[0])},
#include "DataPool/UserData/UserDataSchema.def"
};
static_assert(sizeof(kTblColumns) / sizeof(kTblColumns[0]) == kUserTblCount, "one descriptor array per table");

// Built lazily; a failed build leaves its flag clear so the next call tries again.
std::vector<KelvoDB::SC_FieldNT> s_vecFields[kUserTblCount];
bool s_bFieldsBuilt[kUserTblCount] = {};

// Per section: the table of its record type, and the own/friend flag its records get (-1: none).
struct SC_SectionOf
{
    E_TblUserData eRecordTbl;
    int nFlag;
};

const SC_SectionOf kSections[] = {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) {SC_UserRecordOf<Record>::eTbl, Flag},
#include "DataPool/UserData/UserDataSchema.def"
};
static_assert(sizeof(kSections) / sizeof(kSections[0]) == kUserTblCount, "25 sections");

// A count's member as a whole number, wide enough to tell 2147483648 from the 0 the int getter
// would make of it; what is no whole number reads as the int getter reads it.
long long countOfMember(const rapidjson::Value& value, const char* szName)
{
    long long llValue = 0;
    if (!KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(value, szName), &llValue))
        llValue = KVJsonEngine::getIntValue_json(value, szName, 0);
    return llValue;
}

// The first count of the value no count can be (below 0, past ns_UserInfo::c_nMaxCount):
// shown or added to, it would read "Lv.-2147483648" or overflow. Also notes the key column.
class CCountCheck
{
public:
    explicit CCountCheck(const rapidjson::Value& value) : m_value(value) {}
    const char* refused() const { return m_szRefused; }
    const char* keyColumn() const { return m_szKey; }

    template <typename T>
    void operator()(const char* szName, const T&, E_UserColumnKind eKind)
    {
        if (!m_szKey && (eKind == UserColumn_Key || eKind == UserColumn_KeyAny)) m_szKey = szName;
        if (!m_szRefused && eKind == UserColumn_Count && !ns_UserInfo::isCount(countOfMember(m_value, szName)))
            m_szRefused = szName;
    }

private:
    const rapidjson::Value& m_value;
    const char* m_szRefused = nullptr;
    const char* m_szKey = nullptr;
};

// Fills each column from the member of its name with the lenient getter of its field's type.
class CColumnReader
{
public:
    explicit CColumnReader(const rapidjson::Value& value) : m_value(value) {}

    void operator()(const char* szName, std::string& field, E_UserColumnKind) const
    {
        field = KVJsonEngine::getStringValue_json(m_value, szName, "");
    }
    void operator()(const char* szName, float& field, E_UserColumnKind) const
    {
        field = KVJsonEngine::getFloatValue_json(m_value, szName, 0.0f);
    }
    void operator()(const char* szName, int& field, E_UserColumnKind eKind) const
    {
        if ((eKind == UserColumn_Flag || eKind == UserColumn_IntAbsent1) &&
            !KVJsonEngine::checkObjectExist_json(m_value, szName)) {
            if (eKind == UserColumn_IntAbsent1) field = 1;
            return;
        }
        if (eKind == UserColumn_Count) {
            const long long llValue = countOfMember(m_value, szName);
            // A row of the device's own table is read as written, whatever it holds.
            field = ns_UserInfo::isCount(llValue) ? static_cast<int>(llValue)
                                                  : KVJsonEngine::getIntValue_json(m_value, szName, 0);
            return;
        }
        field = KVJsonEngine::getIntValue_json(m_value, szName, 0);
    }

private:
    const rapidjson::Value& m_value;
};

// Member elements that are not objects are skipped; the server form files every member under
// the team being read, the table-row form keeps the element's own team id.
void appendCardTeamMembers(SC_TNCardTeam* pTeam, const rapidjson::Value& array, bool bForceTeamId)
{
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        const rapidjson::Value& element = array[i];
        if (!element.IsObject()) continue;
        SC_TNCardTeamMember member;
        visitUserColumns(member, CColumnReader(element));
        if (bForceTeamId) member.TNCardTeamID = pTeam->TNCardTeamID;
        pTeam->vecCardTeamMember.push_back(member);
    }
}

template <typename V>
void readNested(KVJsonEngine*, const rapidjson::Value&, V*)
{
}

void readNested(KVJsonEngine*, const rapidjson::Value& value, SC_TNCardTeam* pTeam)
{
    const rapidjson::Value& members = KVJsonEngine::getSubDictionary_json(value, "CardTeamMember");
    if (members.IsArray()) {
        appendCardTeamMembers(pTeam, members, true);
        return;
    }
    std::string text = KVJsonEngine::getStringValue_json(value, "CardTeamMember", "");
    if (text.empty()) return;
    // Autoreleased; the members copy what they take, so nothing outlives this call.
    KVJsonEngine* pRows = KVJsonEngine::create(text.c_str());
    if (pRows && pRows->getRootJson().IsArray()) appendCardTeamMembers(pTeam, pRows->getRootJson(), false);
}

// bCounts: a count out of range refuses the record. Rows of the device's own tables are read as
// they were written (the SQL loader reads them so too); what comes from the server is checked.
template <typename V>
bool readRecord(KVJsonEngine* pEngine, const rapidjson::Value& value, V* pRecord, bool bCounts)
{
    if (!pEngine || !value.IsObject() || !pRecord) return false;
    if (bCounts) {
        // Checked before any field changes: a refused record leaves the caller's as it was.
        CCountCheck check(value);
        visitUserColumns(static_cast<const V&>(*pRecord), check);
        if (check.refused()) {
            cocos2d::CCLog("CUserDataTbl::parseJsonValue: \"%s\" of record \"%s\" is no count; the record is refused",
                           check.refused(), KVJsonEngine::getStringValue_json(value, check.keyColumn(), "").c_str());
            return false;
        }
    }
    visitUserColumns(*pRecord, CColumnReader(value));
    readNested(pEngine, value, pRecord);
    return true;
}

class CLiteralWriter
{
public:
    explicit CLiteralWriter(std::vector<std::string>& literals) : m_literals(literals) {}

    void operator()(const char*, const std::string& field, E_UserColumnKind eKind)
    {
        if (eKind == UserColumn_Key && field.empty()) m_bKeyMissing = true;
        m_literals.push_back(KelvoDB::FieldValueStrWithSingleQuote(field.c_str()));
    }
    void operator()(const char*, int field, E_UserColumnKind)
    {
        m_literals.push_back(KelvoDB::FieldValueStrWithSingleQuote(field));
    }
    void operator()(const char*, float field, E_UserColumnKind)
    {
        m_literals.push_back(KelvoDB::FieldValueStrWithSingleQuote(field));
    }
    bool keyMissing() const { return m_bKeyMissing; }

private:
    std::vector<std::string>& m_literals;
    bool m_bKeyMissing = false;
};

// What the shared element loop needs of one record type.
struct SC_RecordOps
{
    void* (*pfnCreate)();
    void (*pfnDestroy)(void*);
    bool (*pfnRead)(KVJsonEngine*, const rapidjson::Value&, void*);     // a server record
    bool (*pfnReadRow)(KVJsonEngine*, const rapidjson::Value&, void*);  // a row of the device's table
    const std::string& (*pfnKey)(const void*);
    int* (*pfnOwnFriendFlag)(void*);
};

template <typename V>
void* createRecord()
{
    return new V();
}

template <typename V>
void destroyRecord(void* pRecord)
{
    delete static_cast<V*>(pRecord);
}

template <typename V>
bool readErased(KVJsonEngine* pEngine, const rapidjson::Value& value, void* pRecord)
{
    return CUserDataTbl::parseJsonValue(pEngine, value, static_cast<V*>(pRecord));
}

template <typename V>
bool readRowErased(KVJsonEngine* pEngine, const rapidjson::Value& value, void* pRecord)
{
    return readRecord(pEngine, value, static_cast<V*>(pRecord), false);
}

template <typename V>
const std::string& keyErased(const void* pRecord)
{
    return userRecordKey(*static_cast<const V*>(pRecord));
}

template <typename V>
int* flagErased(void* pRecord)
{
    return userRecordOwnFriendFlag(*static_cast<V*>(pRecord));
}

#define USERDATA_READ_OPS_Server(Record) &readErased<Record>, &readRowErased<Record>
#define USERDATA_READ_OPS_Local(Record) &readErased<Record>, &readRowErased<Record>
#define USERDATA_READ_OPS_Member(Record) nullptr, nullptr
const SC_RecordOps kRecordOps[] = {
#define USERDATA_TABLE(Num, Name, Record, Road)                                                  \
    {&createRecord<Record>, &destroyRecord<Record>, USERDATA_READ_OPS_##Road(Record), &keyErased<Record>, \
     &flagErased<Record>},
#include "DataPool/UserData/UserDataSchema.def"
};

}  // namespace

const char* CUserDataTbl::getKeyInDB(E_TblUserData eTbl)
{
    return (unsigned)eTbl < kUserTblCount ? ns_UserDataTbl::Arr_KeyInDB[eTbl] : "";
}

const char* CUserDataTbl::getKeyInJson(E_TypeOfUserData eType)
{
    return (unsigned)eType < kUserTblCount ? ns_UserDataTbl::Arr_KeyInJson[eType] : nullptr;
}

std::vector<KelvoDB::SC_FieldNT>* CUserDataTbl::getVecSCFieldNT(E_TblUserData eTbl)
{
    if ((unsigned)eTbl >= kUserTblCount) return nullptr;
    if (!s_bFieldsBuilt[eTbl]) {
        s_bFieldsBuilt[eTbl] =
            KelvoDB::LoadSCFieldNTConfig(s_vecFields[eTbl], kTblColumns[eTbl].pConfig, kTblColumns[eTbl].nCount);
    }
    return &s_vecFields[eTbl];
}

#define USERDATA_READER_Server(Record)                                                              \
    bool CUserDataTbl::parseJsonValue(KVJsonEngine* pEngine, const rapidjson::Value& value, Record* pRecord) \
    {                                                                                                \
        return readRecord(pEngine, value, pRecord, true);                                            \
    }
#define USERDATA_READER_Local(Record) USERDATA_READER_Server(Record)
#define USERDATA_READER_Member(Record)
#define USERDATA_TABLE(Num, Name, Record, Road) USERDATA_READER_##Road(Record)
#include "DataPool/UserData/UserDataSchema.def"

namespace {

bool writeValues(E_TblUserData eTbl, const void* pRecord, std::vector<std::string>& literals)
{
    literals.clear();
    if ((unsigned)eTbl >= kUserTblCount || !pRecord) return false;
    CLiteralWriter writer(literals);
    switch ((int)eTbl) {
#define USERDATA_TABLE(Num, Name, Record, Road)                   \
    case Num:                                                       \
        visitUserColumns(*static_cast<const Record*>(pRecord), writer); \
        break;
#include "DataPool/UserData/UserDataSchema.def"
    }
    if (writer.keyMissing()) {
        literals.clear();
        return false;
    }
    return true;
}

}  // namespace

bool CUserDataTbl::getValuesSql(E_TblUserData eTbl, const void* pRecord, std::vector<std::string>& literals)
{
    return writeValues(eTbl, pRecord, literals);
}

std::string CUserDataTbl::getValuesSql(E_TblUserData eTbl, const void* pRecord)
{
    std::vector<std::string> literals;
    std::string values;
    if (!getValuesSql(eTbl, pRecord, literals)) return values;
    for (const std::string& literal : literals) {
        if (!values.empty()) values += ',';
        values += literal;
    }
    return values;
}

bool CUserDataTbl::loadFromTable(const char* szJson, E_TblUserData eTbl, const SC_RecordMapRef& target)
{
    if (!szJson || !szJson[0] || (unsigned)eTbl >= kUserTblCount) return false;
    // Autoreleased: the document lives until the pool drains, after the records copied from it.
    KVJsonEngine* pEngine = KVJsonEngine::create(szJson);
    if (!pEngine) return false;
    const rapidjson::Value& root = pEngine->getRootJson();
    if (!root.IsArray()) return false;
    return loadElements(pEngine, root, eTbl, -1, target);
}

bool CUserDataTbl::loadFromInterface(KVJsonEngine* pEngine, const rapidjson::Value& array, E_TypeOfUserData eType,
                                     const SC_RecordMapRef& target)
{
    if (!pEngine || !array.IsArray() || (unsigned)eType >= kUserTblCount) return false;
    return loadElements(pEngine, array, -1, eType, target);
}

// The loop both loaders share. The table road passes the table it was given (nSection -1), the
// server road its section (nTblGiven -1). Every record not filed is freed here.
bool CUserDataTbl::loadElements(KVJsonEngine* pEngine, const rapidjson::Value& array, int nTblGiven, int nSection,
                                const SC_RecordMapRef& target)
{
    const SC_RecordOps& ops = kRecordOps[target.eRecordTbl];
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        std::unique_ptr<void, void (*)(void*)> record(ops.pfnCreate(), ops.pfnDestroy);
        if (!(nSection >= 0 ? ops.pfnRead : ops.pfnReadRow)(pEngine, array[i], record.get())) return false;
        // Member rows have no map of their own: they only arrive inside their card teams.
        if (nTblGiven == KelvoDB::TblUserData_TNCardTeamMember) return false;
        if (nSection >= 0) {
            const SC_SectionOf& section = kSections[nSection];
            int* pFlag = ops.pfnOwnFriendFlag(record.get());
            if (pFlag && section.nFlag >= 0 && section.eRecordTbl == target.eRecordTbl) *pFlag = section.nFlag;
        }
        if (!target.pfnInsert(target.pMap, ops.pfnKey(record.get()), record.get())) return false;
        record.release();
    }
    return true;
}
