#ifndef __USER_DATA_WRITE_THROUGH_H__
#define __USER_DATA_WRITE_THROUGH_H__

#include <map>
#include <new>
#include <string>
#include <vector>

#include "DataPool/UserData/UserDataSchema.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"

// The write-through rule shared by every record setter and deleter of the user data store: the
// row is written first, and the map changes only when that succeeded, so memory never holds a
// record the database lacks. A stored record keeps its address across updates, because windows
// keep the pointers they fetched.
namespace ns_UserDataWriteThrough {

// Writes the record's row (update or insert), then copies it into the stored record of its key
// or stores a new copy. The caller keeps its record. 1 on success; 0 for a null record, a failed
// row write (an empty key is refused by the SQL layer) or a copy that cannot be made, with the
// map as it was.
template <typename V>
int saveRec(KelvoDB::E_TblUserData eTbl, std::map<std::string, V*>& map, const V* pRecord)
{
    if (!pRecord) return 0;
    if (!CUserDataSql::saveRec(eTbl, pRecord)) return 0;
    const std::string& key = userRecordKey(*pRecord);
    auto it = map.find(key);
    if (it != map.end() && it->second) {
        if (it->second != pRecord) *it->second = *pRecord;
        return 1;
    }
    V* pCopy = new (std::nothrow) V(*pRecord);
    if (!pCopy) return 0;
    if (it != map.end()) {
        it->second = pCopy;
        return 1;
    }
    if (!map.emplace(userRecordKey(*pCopy), pCopy).second) {
        delete pCopy;
        return 0;
    }
    return 1;
}

// The same for a record with an own/friend flag: the flag of the section is forced into the
// caller's record first, and stays there whatever the outcome.
template <typename V>
int saveRec(KelvoDB::E_TblUserData eTbl, std::map<std::string, V*>& map, V* pRecord, int nFlag)
{
    if (!pRecord) return 0;
    if (int* pFlag = userRecordOwnFriendFlag(*pRecord)) *pFlag = nFlag;
    return saveRec(eTbl, map, static_cast<const V*>(pRecord));
}

// Deletes the key's row and then its record. 0 for a null or empty key, a key the map does not
// hold (nothing runs then, even when the table has such a row) or a failed delete, which keeps
// the record.
template <typename V>
int deleteRec(KelvoDB::E_TblUserData eTbl, std::map<std::string, V*>& map, const char* szKey)
{
    if (!szKey || !szKey[0]) return 0;
    auto it = map.find(szKey);
    if (it == map.end()) return 0;
    std::vector<KelvoDB::SC_Condition> conditions;
    conditions.emplace_back(CUserDataTbl::getKeyInDB(eTbl), szKey, true);
    if (!CUserDataSql::deleteRec(eTbl, conditions)) return 0;
    delete it->second;
    map.erase(it);
    return 1;
}

// The stored record of the key; null for a null, empty or absent key.
template <typename V>
V* findRec(const std::map<std::string, V*>& map, const char* szKey)
{
    if (!szKey || !szKey[0]) return nullptr;
    auto it = map.find(szKey);
    return it != map.end() ? it->second : nullptr;
}

}  // namespace ns_UserDataWriteThrough

#endif
