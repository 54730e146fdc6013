#ifndef __GUI_REWARD_RECORD_WRITER_H__
#define __GUI_REWARD_RECORD_WRITER_H__

#include <initializer_list>
#include <rapidjson/fwd.h>

#include "DataPool/UserData/UserDataReplyWrite.h"
#include "base_inc/KVDBDefine.h"

namespace KelvoHelper {
class KVJsonEngine;
}

// The records and the purse a reward reply hands out, written as one unit (CUserDataReplyWrite):
// the sections' tables are made first, every row goes in one transaction and the purse with the
// rows; nothing of the reply stays when any of it fails.
class CGuiRewardRecords
{
public:
    // szOwner names the caller in the log line of a failed save.
    CGuiRewardRecords(const char* szOwner, std::initializer_list<KelvoDB::E_TblUserData> tables);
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
    // "AntsCurrency" and "GameCurrency" of the object, each only when present; one that is no
    // count refuses the reply. Anything but an object changes nothing.
    void applyPurse(const rapidjson::Value& user);
    // Ends the unit: true when everything was kept.
    bool commit() { return m_write.finish(); }
    CUserDataReplyWrite& write() { return m_write; }

private:
    void saveElement(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& element, KelvoDB::E_TblUserData eTbl);

    const char* m_szOwner;
    CUserDataReplyWrite m_write;
};

#endif
