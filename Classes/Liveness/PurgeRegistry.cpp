#include "Liveness/PurgeRegistry.h"

#include <map>
#include <string>

namespace {
std::map<std::string, ns_PurgeRegistry::PFN_Purge>& purges()
{
    static std::map<std::string, ns_PurgeRegistry::PFN_Purge> s_map;
    return s_map;
}
ns_PurgeRegistry::PFN_Observer s_pfnObserver = nullptr;
int s_nDepth = 0;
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

void setObserver(PFN_Observer pfnObserver)
{
    s_pfnObserver = pfnObserver;
}

int runTeardown(const char* const* pNames, size_t nCount)
{
    int nRan = 0;
    for (size_t i = 0; pNames && i < nCount; ++i) {
        if (!pNames[i]) continue;
        // Looked up each time: a purge may register or unregister others.
        auto it = purges().find(pNames[i]);
        if (it == purges().end()) continue;
        PFN_Purge pfn = it->second;
        if (s_pfnObserver) s_pfnObserver(pNames[i], s_nDepth);
        ++s_nDepth;
        pfn();
        --s_nDepth;
        ++nRan;
    }
    return nRan;
}

}  // namespace ns_PurgeRegistry
