#ifndef __USER_DATA_REPLY_WRITE_H__
#define __USER_DATA_REPLY_WRITE_H__

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base_inc/KVDBDefine.h"

namespace KelvoDB {
class CKVSqliteTransaction;
}

// The records of one server reply, written together: the tables are made first (a CREATE must
// not be rolled back), then every row goes into one transaction. Before each record changes,
// the caller has its old state remembered, so that a failed write gives up the rows and puts
// the store's maps back as they were; stored records the reply did not touch keep their
// addresses.
class CUserDataReplyWrite
{
public:
    CUserDataReplyWrite(std::initializer_list<KelvoDB::E_TblUserData> tables, const char* szWho);
    ~CUserDataReplyWrite();
    CUserDataReplyWrite(const CUserDataReplyWrite&) = delete;
    CUserDataReplyWrite& operator=(const CUserDataReplyWrite&) = delete;

    // Remembers the key's record of the map (or its absence) before the caller changes it.
    template <typename V>
    void remember(std::map<std::string, V*>& map, const std::string& strKey)
    {
        auto it = map.find(strKey);
        std::shared_ptr<V> pOld;
        if (it != map.end() && it->second) pOld = std::make_shared<V>(*it->second);
        std::map<std::string, V*>* pMap = &map;
        m_vecUndo.push_back([pMap, strKey, pOld]() {
            auto found = pMap->find(strKey);
            if (!pOld) {
                if (found == pMap->end()) return;
                delete found->second;
                pMap->erase(found);
            } else if (found != pMap->end() && found->second) {
                *found->second = *pOld;
            } else if (V* pCopy = new (std::nothrow) V(*pOld)) {
                if (found != pMap->end()) found->second = pCopy;
                else pMap->emplace(strKey, pCopy);
            }
        });
    }
    // Notes the result of one write; a key-less record is never written and is no failure.
    void note(bool bWritten) { m_bWritten = m_bWritten && bWritten; }
    // Keeps the rows unless a write failed; otherwise rolls back, restores the maps, logs once
    // and answers false. Called once; the destructor finishes an unfinished write.
    bool finish();

private:
    std::unique_ptr<KelvoDB::CKVSqliteTransaction> m_pTransaction;
    std::vector<std::function<void()>> m_vecUndo;
    std::string m_strWho;
    bool m_bWritten = true;
    bool m_bFinished = false;
};

#endif
