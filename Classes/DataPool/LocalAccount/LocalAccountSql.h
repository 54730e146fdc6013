#ifndef __LOCAL_ACCOUNT_SQL_H__
#define __LOCAL_ACCOUNT_SQL_H__

#include <map>
#include <string>

#include "base_inc/KVDBDefine.h"
#include "DataPool/LocalAccount/LocalAccountStructure.h"

// The statements of the remembered-accounts table, run through the SQLite manager. Static only;
// every operation answers false for a table other than 0.
class CLocalAccountSql
{
public:
    static bool createTblIfNotExist(KelvoDB::E_TblLocalAccount eTbl);
    // pRecord is a SC_RecAccount; the table is created first when it is missing.
    static bool insertRec(KelvoDB::E_TblLocalAccount eTbl, const void* pRecord);
    static bool updateRec(KelvoDB::E_TblLocalAccount eTbl, const void* pRecord);
    // Empties the map, then fills it with every row; an empty table is a success.
    static bool loadTable(KelvoDB::E_TblLocalAccount eTbl, std::map<std::string, SC_RecAccount>& mapRec);
};

#endif
