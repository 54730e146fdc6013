#ifndef __LOCAL_ACCOUNT_TBL_H__
#define __LOCAL_ACCOUNT_TBL_H__

#include <map>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "base_inc/KVDBDefine.h"
#include "sqlite/KVSqliteModel.h"
#include "DataPool/LocalAccount/LocalAccountStructure.h"

namespace KelvoHelper {
class KVJsonEngine;
}

namespace ns_LocalAccountTbl {
extern const KelvoDB::SC_FieldNTConfig ArrSC_FieldNTConfig_SCRecAccount[6];
}

// The schema, SQL values and JSON reader of the remembered-accounts table. Static only.
class CLocalAccountTbl
{
public:
    // Table 0 only; built on the first call and kept for the process. Never free it.
    static std::vector<KelvoDB::SC_FieldNT>* getVecSCFieldNT(KelvoDB::E_TblLocalAccount eTbl);

    // The six members as SQL literals in column order, joined by ","; "" for another table or a
    // null record. pRecord is a SC_RecAccount.
    static std::string getValuesSql(KelvoDB::E_TblLocalAccount eTbl, const void* pRecord);
    // The same literals one per column, for the update builder, which pairs them with the
    // columns; a text holding commas or quotes stays one value. False and empty as above.
    static bool getValuesSql(KelvoDB::E_TblLocalAccount eTbl, const void* pRecord, std::vector<std::string>& literals);

    // Refills the map from the table's JSON rows (an array of objects); the first row of an id
    // wins. False, with the map empty, for an empty text, another table, a text that is not an
    // array or a row that is no object.
    static bool parseJsonTblContent(const char* szJson, KelvoDB::E_TblLocalAccount eTbl,
                                    std::map<std::string, SC_RecAccount>& mapRec);
    // One row: texts absent read as "", "Display" leniently (absent: 0).
    static bool parseJsonValue(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value, SC_RecAccount* pRec);
};

#endif
