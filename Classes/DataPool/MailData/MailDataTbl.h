#ifndef __MAIL_DATA_TBL_H__
#define __MAIL_DATA_TBL_H__

#include <memory>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "DataPool/MailData/MailDataStructure.h"
#include "base_inc/KVDBDefine.h"
#include "sqlite/KVSqliteModel.h"

namespace KelvoHelper {
class KVJsonEngine;
}

namespace ns_MailDataTbl {
extern const KelvoDB::SC_FieldNTConfig ArrSC_FieldNTConfig_TNEmailReward[7];
extern const KelvoDB::SC_FieldNTConfig ArrSC_FieldNTConfig_TNUserEmail[11];
}  // namespace ns_MailDataTbl

// The owned mails of the pool, in list order.
typedef std::vector<std::unique_ptr<SC_TNUserEmail>> VecTNUserEmail;

// Schema, key, JSON reader and SQL values of the two mail tables (kind 0 rewards, 1 mails).
// Static only; any other kind is refused with "", null or false.
class CMailDataTbl
{
public:
    static const char* getKeyInDB(KelvoDB::E_TblMailData eTbl);
    // Built on first use and kept for the process; null for another kind. Never free it.
    static std::vector<KelvoDB::SC_FieldNT>* getVecSCFieldNT(KelvoDB::E_TblMailData eTbl);

    // One mail from a reply element or a table row: texts and integers read leniently (absent:
    // "" and 0), "DeleteFlag" 0 when absent, rewards from "TNEmailReward" as an array or as the
    // text of one, each filed under this mail's id. False, touching nothing, for a null engine or
    // mail or a value that is not an object; an empty id is accepted.
    static bool parseJsonValue_SCTNUserEmail(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value,
                                             SC_TNUserEmail* pMail);

    // The record's fields as SQL literals in column order joined by "," (11 for a mail, 7 for a
    // reward; a mail's rewards are not among them); "" for another kind or a null record.
    // pRecord is a SC_TNEmailReward for kind 0 and a SC_TNUserEmail for kind 1.
    static std::string getValuesSql(KelvoDB::E_TblMailData eTbl, const void* pRecord);
    // The same literals one per column, for the update builder, so that a comma inside a text
    // stays in its value.
    static bool getValuesSql(KelvoDB::E_TblMailData eTbl, const void* pRecord, std::vector<std::string>& literals);

    // Appends one mail per element of a JSON array text. False for an empty text, no JSON, a
    // root that is not an array, or at the first element that is not an object (the mails
    // appended before it stay). An empty array is a success.
    static bool parseJson_VecTNUserEmail(const char* szJson, VecTNUserEmail& vecMails);
};

#endif
