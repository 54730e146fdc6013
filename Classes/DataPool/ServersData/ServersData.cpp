/*
 * Keeps one pool of server records, created and registered for purging by the first shared call,
 * and again by the first one after a purge.
 */
#include "DataPool/ServersData/ServersData.h"

#include "Liveness/PurgeRegistry.h"

namespace {
CServersData* s_pServersData = nullptr;
}

CServersData* CServersData::shared()
{
    if (!s_pServersData) {
        s_pServersData = new CServersData();
        ns_PurgeRegistry::registerPurge("CServersData", &CServersData::purgeShared);
    }
    return s_pServersData;
}

void CServersData::purgeShared()
{
    delete s_pServersData;
    s_pServersData = nullptr;
}

void CServersData::clearMapSCRecServer()
{
    m_mapSCRecServer.clear();
}
