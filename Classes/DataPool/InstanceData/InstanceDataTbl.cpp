/*
 * Defines the record readers by expanding the schema list against the macros below; the header
 * expands the same list into their declarations, so the two stay in step.
 */
#include "DataPool/InstanceData/InstanceDataTbl.h"

#include <rapidjson/document.h>

#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

// The one name serves as both struct member and JSON key, so the two must be spelled alike.
#define INSDATA_READ_Int(JsonKey) pRecord->JsonKey = KVJsonEngine::getIntValue_json(value, #JsonKey, 0);
#define INSDATA_READ_Real(JsonKey) pRecord->JsonKey = KVJsonEngine::getFloatValue_json(value, #JsonKey, 0.0f);
#define INSDATA_READ_Text(JsonKey) pRecord->JsonKey = KVJsonEngine::getStringValue_json(value, #JsonKey, "");
// Leaves the function body open for the field lines; INSDATA_RECORD_END must close it.
#define INSDATA_RECORD(Record, Reader)                                                                   \
    bool CInstanceDataTbl::Reader(Record* pRecord, KVJsonEngine* pEngine, const rapidjson::Value& value) \
    {                                                                                                    \
        if (!pRecord || !pEngine || !value.IsObject()) return false;
// Kind is pasted into a macro name, so it must be Int, Real or Text: (X, Int) becomes
// INSDATA_READ_Int(X).
#define INSDATA_FIELD(JsonKey, Kind) INSDATA_READ_##Kind(JsonKey)
#define INSDATA_RECORD_END() \
    return true;             \
    }
#include "DataPool/InstanceData/InstanceDataSchema.def"
