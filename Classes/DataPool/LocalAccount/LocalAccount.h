#ifndef __LOCAL_ACCOUNT_H__
#define __LOCAL_ACCOUNT_H__

#include <map>
#include <string>

#include "DataPool/LocalAccount/LocalAccountStructure.h"

// Every account that has logged in on this device, by user id in byte order, written through to
// the device-wide table "TBL_Account" on every save. The table is read only to decide whether a
// save inserts or updates; nothing hands the accounts back to a window.
class CLocalAccount
{
public:
    static CLocalAccount* shared();
    static void purgeShared();

    // Memory only; the loaded flag stays, so the next save does not read the table again.
    void clearMapSCRecAccount();
    // Inserts or updates the row and the map entry together. False, with both unchanged, for an
    // empty user id or login time, when the table cannot be loaded or the statement fails.
    bool saveRecAccount(const SC_RecAccount& rec);

    // Read-only views for checks; no window lists the accounts.
    const std::map<std::string, SC_RecAccount>& getMapSCRecAccount() const { return m_mapSCRecAccount; }
    bool isLoaded() const { return m_bLoaded; }

private:
    CLocalAccount();

    std::map<std::string, SC_RecAccount> m_mapSCRecAccount;
    bool m_bLoaded;
};

#endif
