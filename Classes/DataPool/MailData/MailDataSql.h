#ifndef __MAIL_DATA_SQL_H__
#define __MAIL_DATA_SQL_H__

#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "DataPool/MailData/MailDataTbl.h"
#include "base_inc/KVDBDefine.h"
#include "sqlite/KVSqliteMgr.h"

// The statements on the two mail tables of the per-user mail database (type 8). Static only.
// Every operation makes its table exist first and answers false for a kind other than 0 and 1,
// a null record, or a statement that cannot be built or run. The record is a SC_TNEmailReward
// for kind 0 and a SC_TNUserEmail for kind 1.
class CMailDataSql
{
public:
    // The rows of one read, in SQLite's order; a mail row carries its reward rows' JSON text
    // as "TNEmailReward" right after its id.
    struct SC_Result
    {
        explicit SC_Result(int nTbl) : nTbl(nTbl) {}

        int nTbl;
        std::vector<std::vector<KelvoDB::SC_FieldNV>> rows;

        // The rows as a JSON array of all-text objects; "" for no row. False only when no JSON
        // engine could be made.
        bool getJsonRecord(std::string& text);
    };

    static bool createTblIfNotExist(KelvoDB::E_TblMailData eTbl);
    static bool insertRec(KelvoDB::E_TblMailData eTbl, const void* pRecord);
    // Every non-key column set from the record, the row picked by its key.
    static bool updateRec(KelvoDB::E_TblMailData eTbl, const void* pRecord);
    // Conditions joined with AND; none deletes every row.
    static bool deleteRec(KelvoDB::E_TblMailData eTbl, std::vector<KelvoDB::SC_Condition>& conditions);
    static bool recExist(KelvoDB::E_TblMailData eTbl, const void* pRecord);
    // Update when the key has a row, insert otherwise.
    static bool saveRec(KelvoDB::E_TblMailData eTbl, const void* pRecord);

    // Appends the mails of the rows matching every condition (all rows for null) with their
    // rewards. No row is a success that adds nothing; a row that does not read fails, keeping
    // the mails appended before it.
    static bool loadTable_VecTNUserEmail(VecTNUserEmail& vecMails, std::vector<KelvoDB::SC_Condition>* pConditions);

    static bool parseJsonValue_SCTNUserEmail(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value,
                                             SC_TNUserEmail* pMail);

    // SQLite's row callback for mail reads; the context is an SC_Result. 1 stops the query.
    static int callback_JsonTbl(void* pContext, int nCount, char** values, char** names);
};

#endif
