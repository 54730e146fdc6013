#ifndef __TN_DATA_MANAGER_H__
#define __TN_DATA_MANAGER_H__

#include <map>

#include "base_inc/KVDBDefine.h"

// Hands the configured storage layout to the storage registry in two steps: the basic part
// once at start-up, the user part (the player record's user id and key) after each login. A
// step is taken whole or not at all; a registered part is changed only by clearing the user
// part at logout. Holds no state of its own.
class CTNDataManager
{
public:
    static CTNDataManager* shared();
    static void purgeShared();

    // True when the basic part is (now) registered.
    bool initDBConfig_Basic();
    // Registers the basic part first when needed. False for a refused layout or a user id that
    // cannot name a folder; the login stops there.
    bool initDBConfig_UserRelated();

#ifdef TARNELS_TEST_HOOKS
    // Hands this definition table map over in place of the configuration's (null: back to it).
    static void useDefinitionDataMapForTest(const std::map<KelvoDB::E_TblDefinitionData, const char*>* pMap);
#endif

private:
    CTNDataManager() {}
};

#endif
