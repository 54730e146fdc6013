#ifndef __INSTANCE_DATA_TBL_H__
#define __INSTANCE_DATA_TBL_H__

#include <rapidjson/fwd.h>

#include "DataPool/InstanceData/InstanceDataStructure.h"

namespace KelvoHelper {
class KVJsonEngine;
}

// The readers of the instance data records: one JSON object into one record. Each answers
// false, leaving the record untouched, for a null record or engine or a value that is not an
// object; otherwise every field is read leniently (a missing, null or ill-typed member gives 0,
// 0.0 or "") and the answer is true.
class CInstanceDataTbl
{
public:
#define INSDATA_RECORD(Record, Reader) \
    static bool Reader(Record* pRecord, KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value);
#include "DataPool/InstanceData/InstanceDataSchema.def"

    // Frees every definition of an activity map (with what it owns) and empties the map.
    template <class M>
    static void clear_map(M& map)
    {
        for (auto& entry : map) {
            delete entry.second;
            entry.second = nullptr;
        }
        map.clear();
    }

private:
    CInstanceDataTbl() = delete;
};

#endif
