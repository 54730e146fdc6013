#ifndef __KV_SQLITE_TRANSACTION_H__
#define __KV_SQLITE_TRANSACTION_H__

#include "base_inc/KVDBDefine.h"

namespace KelvoDB {

// One transaction over the manager's connection of a store type, for the writes of one reply:
// BEGIN when made, COMMIT by commit(), ROLLBACK when it goes without a commit. Made while a
// transaction is already open, it joins that one and leaves BEGIN, COMMIT and ROLLBACK to the
// outer scope, whose caller sees the inner failure and gives up the whole.
// Tables may be created inside the scope: a rollback drops the manager's registrations of the
// type, so a rolled-back CREATE is not taken for a table the file has.
class CKVSqliteTransaction
{
public:
    explicit CKVSqliteTransaction(E_LocalDBType eType);
    ~CKVSqliteTransaction();
    CKVSqliteTransaction(const CKVSqliteTransaction&) = delete;
    CKVSqliteTransaction& operator=(const CKVSqliteTransaction&) = delete;

    // False when BEGIN failed; nothing written in the scope is then covered.
    bool isOpen() const { return m_bOpen; }
    // True when this scope joined an outer transaction.
    bool isJoined() const { return m_bJoined; }
    // True when the writes are kept (or left to the outer scope); a failed COMMIT rolls back.
    bool commit();
    // Gives up the writes now; a joined scope leaves that to its outer scope.
    void rollback();

private:
    E_LocalDBType m_eType;
    bool m_bOpen;
    bool m_bJoined;
};

}  // namespace KelvoDB

#endif
