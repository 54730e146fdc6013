#ifndef __PURGE_REGISTRY_H__
#define __PURGE_REGISTRY_H__

#include <cstddef>

// Purges of the per-feature singletons by class name, so that a teardown list in a higher module
// can name singletons of modules it does not link. A singleton registers its purge when it is
// first created (a singleton never created has nothing to purge); nothing registers from a static
// object, which a static-library link could drop.
namespace ns_PurgeRegistry {

typedef void (*PFN_Purge)();

// A second registration under the same name replaces the first.
void registerPurge(const char* szName, PFN_Purge pfnPurge);
void unregisterPurge(const char* szName);
bool isRegistered(const char* szName);

// Calls the purges of the names in the list's order, a name as often as it appears; names not
// registered are skipped. Answers how many purges ran.
int runTeardown(const char* const* pNames, size_t nCount);

}  // namespace ns_PurgeRegistry

#endif
