#include "DataPool/DefinitionData/DefinitionData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionDataSchema.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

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

}  // namespace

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

template <typename K, typename R>
bool CDefinitionData::parseJson_Table(const char* szJson, KelvoDB::E_TblDefinitionData eTbl, std::multimap<K, R*>& mm)
{
    static_assert(std::is_same<DefinitionMultimapOf<R>, std::multimap<K, R*>>::value, "the table's own multimap");
    if (!szJson || !szJson[0]) return false;
    // A failed read leaves the table empty rather than as it was: the caller fetches it again.
    clear_multimap(mm);
    const rapidjson::Value* pArray = tableArray(szJson, ns_DefinitionData::sDefinitionDataFileDB[eTbl].szTblName);
    if (!pArray) return false;
    for (rapidjson::SizeType i = 0; i < pArray->Size(); ++i) {
        std::unique_ptr<R> pRecord(new R());
        visitDefinitionFields(*pRecord, CFieldReader((*pArray)[i]));
        // A multimap inserts after the records already under an equal key: array order holds.
        mm.insert(std::make_pair(definitionRecordKey(*pRecord), pRecord.get()));
        pRecord.release();
    }
    return true;
}

#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                      \
    bool CDefinitionData::parseJson_##Name(const char* szJson)                          \
    {                                                                                   \
        return parseJson_Table(szJson, KelvoDB::TblDefinitionData_##Name, m_mm##Name); \
    }
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
