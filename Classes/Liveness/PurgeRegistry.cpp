/*
 * Keeps one process-wide map from class name to purge function and runs purges in the order of the
 * caller's list, not of the map. Running a purge leaves its entry in place unless the purge
 * unregisters itself.
 */
#include "Liveness/PurgeRegistry.h"

#include <map>
#include <string>

namespace {
std::map<std::string, ns_PurgeRegistry::PFN_Purge>& purges()
{
    static std::map<std::string, ns_PurgeRegistry::PFN_Purge> s_map;
    return s_map;
}
}  // namespace

namespace ns_PurgeRegistry {

void registerPurge(const char* szName, PFN_Purge pfnPurge)
{
    if (!szName || !*szName || !pfnPurge) return;
    purges()[szName] = pfnPurge;
}

void unregisterPurge(const char* szName)
{
    if (szName) purges().erase(szName);
}

bool isRegistered(const char* szName)
{
    return szName && purges().count(szName) != 0;
}

int runTeardown(const char* const* pNames, size_t nCount)
{
    int nRan = 0;
    for (size_t i = 0; pNames && i < nCount; ++i) {
        if (!pNames[i]) continue;
        // Looked up each time: a purge may register or unregister others.
        auto it = purges().find(pNames[i]);
        if (it == purges().end()) continue;
        // Copied out before the call, because a purge that unregisters its own name makes the
        // iterator invalid.
        PFN_Purge pfn = it->second;
        pfn();
        ++nRan;
    }
    return nRan;
}

}  // namespace ns_PurgeRegistry
