#ifndef __CACHE_DATA_H__
#define __CACHE_DATA_H__

#include <map>
#include <string>

#include "DataPool/KeyedValues.h"

// The player's cache keys. Keys 1 to 4 live in memory only; 5 is not a key and every operation
// refuses it; 6 to 14 are kept in the user's store under their keywords.
enum E_CacheKey : int
{
    eCacheKey_WorldMapID_InstanceType1 = 1,  // chapter last shown per instance type
    eCacheKey_WorldMapID_InstanceType2 = 2,
    eCacheKey_WorldMapID_InstanceType3 = 3,
    eCacheKey_WorldMapID_InstanceType4 = 4,
    eCacheKey_TNCardTeamID_forAttackBoss = 6,
    eCacheKey_TNCardTeamID_forAttackZQ = 7,
    eCacheKey_Lottery_Gold_SurplusTimes = 8,
    eCacheKey_Lottery_Gold_TotalFreeTimes = 9,
    eCacheKey_Lottery_Gold_UpdateTime = 10,
    eCacheKey_Lottery_Diamond_SurplusTimes = 11,
    eCacheKey_Lottery_Diamond_TotalFreeTimes = 12,
    eCacheKey_Lottery_Diamond_UpdateTime = 13,
    eCacheKey_DefinitionData_Version = 14,  // 0 when absent
};

// The player's small key-value cache, written through to the per-user store "TBL_CacheData" and
// loaded by the login loader. Purging drops the memory only; each user keeps his own store.
class CCacheData : public CKeyedValues<E_CacheKey>
{
public:
    static CCacheData* shared();
    static void purgeShared();

    // Reads keys 6 to 14 from the store into memory. Keys the store lacks keep what memory has.
    void loadCacheData();
    // False for key 5, a key outside 1 to 14, a null out or a key holding no value.
    bool getCached(E_CacheKey eKey, int* pValue);
    // Memory first, then the store at once (keys 6 to 14 only); false for key 5 or outside 1 to
    // 14. A store that cannot be written (no user folder included) puts the key back as it was,
    // logs one line and answers false, so memory keeps what the store keeps.
    bool setCached(E_CacheKey eKey, int nValue);
    // As above, kept as text; false also for a null text.
    bool setCached(E_CacheKey eKey, const char* szValue);
    // Memory only, no key check.
    bool setCached(E_CacheKey eKey, const SC_Value& value);
    // Writes one form of the value under the key's keyword before it answers; keys outside 6 to
    // 14 and unknown kinds write nothing. False when the write failed.
    static bool saveFile(E_CacheKey eKey, const SC_Value& value, E_ValueType eType);

private:
    CCacheData() {}
};

namespace ns_CacheData {

struct SC_CacheKeyConfig
{
    E_CacheKey eKey;
    const char* szKeyword;
};

// Keys 6 to 14 in ascending order.
extern const SC_CacheKeyConfig ArrSC_CacheKeyConfig[9];

// Empties the map and adds the rows in order; a key met twice empties it and fails.
bool LoadCachekeyConfig(std::map<E_CacheKey, std::string>& mapKeyword, const SC_CacheKeyConfig* pConfig,
                        unsigned int nCount);
// The keyword of a key in the store; null when it has none. The table is built on first use
// and again on each use while building fails; it outlives purgeShared.
const char* GetCacheKeyword(E_CacheKey eKey);

}  // namespace ns_CacheData

#endif
