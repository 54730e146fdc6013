#ifndef __GUI_REWARD_RECORD_WRITER_H__
#define __GUI_REWARD_RECORD_WRITER_H__

#include <initializer_list>
#include <memory>
#include <rapidjson/fwd.h>

#include "base_inc/KVDBDefine.h"

namespace KelvoHelper {
class KVJsonEngine;
}
namespace KelvoDB {
class CKVSqliteTransaction;
}

// The records a reward reply hands out, written as one unit: the sections' tables are made
// first, then every row goes in one transaction, committed (or rolled back) once.
class CGuiRewardRecords
{
public:
    // szOwner names the caller in the log line of a failed save.
    CGuiRewardRecords(const char* szOwner, std::initializer_list<KelvoDB::E_TblUserData> tables);
    ~CGuiRewardRecords();
    CGuiRewardRecords(const CGuiRewardRecords&) = delete;
    CGuiRewardRecords& operator=(const CGuiRewardRecords&) = delete;

    // Every object element of the array member, read with the store's reader of the table's
    // record and saved with its setter (own cards and equipment); an element the reader refuses,
    // or one without a key, is skipped. A member that is missing or no array is skipped too.
    void saveArray(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                   KelvoDB::E_TblUserData eTbl);
    // The same for one object member.
    void saveObject(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                    KelvoDB::E_TblUserData eTbl);
    // Ends the transaction: true when every row was kept.
    bool commit();

    // "AntsCurrency" and "GameCurrency" of the object, each only when present and a number, with
    // one save of the player record; anything but an object changes nothing.
    static void applyPurse(const rapidjson::Value& user);

private:
    bool saveElement(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& element, KelvoDB::E_TblUserData eTbl);

    const char* m_szOwner;
    std::unique_ptr<KelvoDB::CKVSqliteTransaction> m_pTransaction;
    bool m_bWritten = true;
    bool m_bDone = false;
};

#endif
