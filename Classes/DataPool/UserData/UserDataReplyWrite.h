#ifndef __USER_DATA_REPLY_WRITE_H__
#define __USER_DATA_REPLY_WRITE_H__

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "base_inc/KVDBDefine.h"

namespace KelvoDB {
class CKVSqliteTransaction;
}
namespace KelvoHelper {
class KVJsonEngine;
}
class CUserInfo;
struct SC_UserInfo;

// Everything one server reply changes, as one unit: the rows of the user store and the fields of
// the player record. The tables are made first (a CREATE must not be rolled back), then every
// row goes into one transaction; the player record's fields change in memory and the record is
// saved once, before the rows are committed. Before each record changes the unit remembers its
// old state, so that a failed write, a failed save of the player record, a failed COMMIT or a
// refused reply gives up the rows and puts the store's maps, the player record and any value
// remembered with it back exactly as they were. Records the reply did not touch keep their
// addresses. Once a write failed, or SQLite rolled the transaction back on its own, nothing more
// is written, so no later row can commit by itself.
class CUserDataReplyWrite
{
public:
    CUserDataReplyWrite(std::initializer_list<KelvoDB::E_TblUserData> tables, const char* szWho);
    ~CUserDataReplyWrite();
    CUserDataReplyWrite(const CUserDataReplyWrite&) = delete;
    CUserDataReplyWrite& operator=(const CUserDataReplyWrite&) = delete;

    // True while writes may go on: none failed, the reply was not refused, and the transaction is
    // still open.
    bool canWrite();

    // One record of the map changed through the store (a setter or a deleter, fnWrite answering
    // its 1): the key's record is remembered, then fnWrite runs unless writing has stopped. An
    // empty key names no record: nothing runs and nothing fails. False when the change failed or
    // was not made.
    template <typename V, typename Fn>
    bool change(std::map<std::string, V*>& map, const std::string& strKey, Fn&& fnWrite)
    {
        if (strKey.empty()) return true;
        if (!canWrite()) return false;
        remember(map, strKey);
        const bool bDone = fnWrite() == 1;
        note(bDone);
        return bDone;
    }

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
    // A value kept outside the store's maps (a data class's or a model's copy of a record) is put
    // back as it is now when the unit fails.
    template <typename T>
    void rememberValue(T& value)
    {
        std::shared_ptr<T> pOld = std::make_shared<T>(value);
        T* pValue = &value;
        m_vecUndo.push_back([pValue, pOld]() { *pValue = *pOld; });
    }
    // Runs when the unit fails, with the remembered records put back (in reverse order of
    // remembering); for changes the caller made outside the store's setters (a whole section's
    // map swapped in). Dropped unrun when the unit is kept.
    void onFailure(std::function<void()> fn) { m_vecUndo.push_back(std::move(fn)); }
    // Notes the result of a write the caller made itself.
    void note(bool bWritten) { m_bWritten = m_bWritten && bWritten; }
    // Refuses the reply as malformed: nothing more is written, finish answers false. One line
    // names the reason (the first one given).
    void refuse(const std::string& strWhy);
    bool isRefused() const { return m_bRefused; }

    // ---- the player record
    // The number member of the holder through the player record's setter: a missing member
    // keeps the field; one that is no whole number (a number or its decimal text), or lies
    // outside the field's range (ns_UserInfo::isInRange), refuses the reply. False when it
    // refused.
    bool playerInt(const rapidjson::Value& holder, const char* szMember, bool (CUserInfo::*pfnSet)(int));
    // The same for a text member (any text is in range).
    bool playerText(const rapidjson::Value& holder, const char* szMember,
                    bool (CUserInfo::*pfnSet)(const std::string&));
    // The whole profile from the object (CUserInfo::parseJsonValue_UserInfo), saved with the
    // unit; a profile the reader refuses refuses the reply. Nothing happens, and the answer is
    // true, while the player record has no profile to refresh.
    bool playerProfile(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& object);
    // A value the caller read itself, under the profile key that names its range.
    bool playerValue(const char* szKey, int nValue, bool (CUserInfo::*pfnSet)(int));
    bool playerValue(const std::string& strValue, bool (CUserInfo::*pfnSet)(const std::string&));

    // Runs after a successful finish, in the order given (events the reply's success posts).
    void onSuccess(std::function<void()> fn) { m_vecOnSuccess.push_back(std::move(fn)); }

    // Keeps the rows and the player record unless something failed; otherwise rolls back,
    // restores the maps, the remembered values and the player record, logs once, marks the
    // device behind the server (CReplyCatchUp: the next login reads the server again) and
    // answers false. Called once; the destructor finishes an unfinished write. The first unit to
    // finish while a CPushedParts lives takes the reply's pushed parts in first.
    bool finish();

    // While a reply's handler runs: the profile and records the server pushed in the same reply.
    // The first unit the handler finishes applies them into itself before it commits, so the
    // handler's changes and the pushed ones are kept together or not at all, and a failure of
    // either is the handler's one failure. isTaken tells the caller whether a unit took them (kept
    // or not); when none did, the caller applies them in a unit of their own. Main thread only.
    class CPushedParts
    {
    public:
        explicit CPushedParts(std::function<void(CUserDataReplyWrite&)> fnApply);
        ~CPushedParts();
        CPushedParts(const CPushedParts&) = delete;
        CPushedParts& operator=(const CPushedParts&) = delete;
        bool isTaken() const { return m_bTaken; }

    private:
        friend class CUserDataReplyWrite;
        std::function<void(CUserDataReplyWrite&)> m_fnApply;
        CPushedParts* m_pPrevious;
        bool m_bTaken = false;
        // What a kept unit replaced (whole sections among it), freed when the handler has
        // returned: the handler may still hold records it fetched before its unit finished.
        std::vector<std::function<void()>> m_vecReplaced;
    };

private:
    // The reply's pushed parts applied into this unit, when a CPushedParts waits for its first.
    void takePushedParts();

    // The player record takes part from the first field changed on: its batch defers the
    // setters' saves to finish.
    void takePlayerRecord();
    void restorePlayerRecord();

    std::unique_ptr<KelvoDB::CKVSqliteTransaction> m_pTransaction;
    std::vector<std::function<void()>> m_vecUndo;
    std::vector<std::function<void()>> m_vecOnSuccess;
    std::string m_strWho;
    std::string m_strRefusal;
    CUserInfo* m_pUserInfo = nullptr;  // retained while the record takes part
    std::unique_ptr<SC_UserInfo> m_pRecordBefore;
    CPushedParts* m_pPushedParts = nullptr;  // the parts this unit took in
    bool m_bHadRecord = false;
    bool m_bWritten = true;
    bool m_bRefused = false;
    bool m_bFinished = false;
};

#endif
