/*
 * Checks the shared pool of server data: what clearing leaves in place, how it is purged, and that
 * its table is registered. The pool is a single instance made on demand, so the tests share it and
 * purge it after each run. Purging drops the instance, and the next shared() call starts with
 * empty containers.
 */
#include <gtest/gtest.h>

#include "DataPool/ServersData/ServersData.h"
#include "DataPool/TNDataManager.h"
#include "Liveness/PurgeRegistry.h"
#include "base_inc/KVDBConfig.h"
#include "local_stores_test.h"

using namespace KelvoDB;

namespace {

class ServersDataTest : public localstores::LocalStoreTest
{
protected:
    // Runs even when an ASSERT ends a test early, so no records reach the next test.
    ~ServersDataTest() override { CServersData::purgeShared(); }
};

}  // namespace

TEST_F(ServersDataTest, ClearingEmptiesOnlyTheServerRecordsAndPurgingStartsAfresh)
{
    CServersData* pPool = CServersData::shared();
    EXPECT_EQ(pPool, CServersData::shared());
    EXPECT_TRUE(pPool->getMapSCRecServer().empty());
    EXPECT_TRUE(pPool->getListServerKeys().empty());
    EXPECT_TRUE(pPool->getMapServerDetail().empty());

    pPool->getMapSCRecServer()["s1"] = SC_RecServer{"1", "North", "10.0.0.1"};
    pPool->getListServerKeys().push_back("s1");
    pPool->getMapServerDetail()["s1"].push_back(SC_ServerDetailInfo{"1", "North", "10.0.0.1", 2});

    pPool->clearMapSCRecServer();
    EXPECT_TRUE(pPool->getMapSCRecServer().empty());
    // Clearing the records leaves keys and details alone, so a key may be listed without a record.
    EXPECT_EQ(1u, pPool->getListServerKeys().size());
    ASSERT_EQ(1u, pPool->getMapServerDetail().count("s1"));
    EXPECT_EQ(2, pPool->getMapServerDetail()["s1"].front().nServerState);

    CServersData::purgeShared();
    CServersData::purgeShared();  // a second purge finds nothing to free
    CServersData* pFresh = CServersData::shared();
    EXPECT_TRUE(pFresh->getMapSCRecServer().empty());
    EXPECT_TRUE(pFresh->getListServerKeys().empty());
    EXPECT_TRUE(pFresh->getMapServerDetail().empty());
}

TEST_F(ServersDataTest, TheLogOutTeardownPurgesItByName)
{
    CServersData::shared()->getListServerKeys().push_back("s1");
    ASSERT_TRUE(ns_PurgeRegistry::isRegistered("CServersData"));
    const char* const names[] = {"CServersData"};
    // The teardown finds the pool by its text name and returns 1, for the one name given.
    EXPECT_EQ(1, ns_PurgeRegistry::runTeardown(names, 1));
    EXPECT_TRUE(CServersData::shared()->getListServerKeys().empty());
}

TEST_F(ServersDataTest, ItsTableIsRegisteredWithTheBasicDatabases)
{
    // The table name is looked up in the configuration, so this set-up has to come first.
    ASSERT_TRUE(CTNDataManager::shared()->initDBConfig_Basic());
    EXPECT_EQ("TBL_ServersList", CKVDBConfig::getTblName(LDBT_ServersData, TblServersData_ServersList));
}
