/*
 * Keeps one shared in-memory cache of keyed values and mirrors part of it in a per-user store. The
 * int and text setters check the key, then hand the base class a value together with a callback
 * that writes it to the store, so the callback's answer decides whether the new value stays.
 * Loading runs the other way, from store to memory, through the setter that never writes. Two key
 * ranges steer this: one says which keys are accepted, the narrower one which of them reach the
 * store.
 */
#include "DataPool/CacheData/CacheData.h"

#include <memory>

#include "base/CCConsole.h"
#include "base_inc/KVDBDefine.h"
#include "local/KVFileCommit.h"
#include "xml/KVXmlMgr.h"

using namespace KelvoDB;

namespace ns_CacheData {

// The texts are the names the values are stored under, so changing one leaves values already saved
// under the old name unread.
const SC_CacheKeyConfig ArrSC_CacheKeyConfig[9] = {
    {eCacheKey_TNCardTeamID_forAttackBoss, "TNCardTeamID_forAttackBoss"},
    {eCacheKey_TNCardTeamID_forAttackZQ, "TNCardTeamID_forAttackZQ"},
    {eCacheKey_Lottery_Gold_SurplusTimes, "Lottery_Gold_SurplusTimes"},
    {eCacheKey_Lottery_Gold_TotalFreeTimes, "Lottery_Gold_TotalFreeTimes"},
    {eCacheKey_Lottery_Gold_UpdateTime, "Lottery_Gold_UpdateTime"},
    {eCacheKey_Lottery_Diamond_SurplusTimes, "Lottery_Diamond_SurplusTimes"},
    {eCacheKey_Lottery_Diamond_TotalFreeTimes, "Lottery_Diamond_TotalFreeTimes"},
    {eCacheKey_Lottery_Diamond_UpdateTime, "Lottery_Diamond_UpdateTime"},
    {eCacheKey_DefinitionData_Version, "DefinitionData_Version"},
};

bool LoadCachekeyConfig(std::map<E_CacheKey, std::string>& mapKeyword, const SC_CacheKeyConfig* pConfig,
                        unsigned int nCount)
{
    return LoadKeywordTable(mapKeyword, pConfig, nCount);
}

const char* GetCacheKeyword(E_CacheKey eKey)
{
    return FindKeyword(eKey, ArrSC_CacheKeyConfig);
}

}  // namespace ns_CacheData

namespace {

std::unique_ptr<CCacheData> s_pCacheData;

bool isCacheKey(E_CacheKey eKey)
{
    return eKey >= 1 && eKey <= 14 && eKey != 5;
}

bool isStoredKey(E_CacheKey eKey)
{
    return eKey >= 6 && eKey <= 14;
}

}  // namespace

CCacheData* CCacheData::shared()
{
    if (!s_pCacheData) s_pCacheData.reset(new CCacheData());
    return s_pCacheData.get();
}

// Pointers obtained from shared() dangle after this. The next shared() starts an empty cache,
// which needs loadCacheData again to see the stored values.
void CCacheData::purgeShared()
{
    s_pCacheData.reset();
}

void CCacheData::loadCacheData()
{
    for (int key = 6; key <= 14; ++key) {
        E_CacheKey eKey = (E_CacheKey)key;
        const char* keyword = ns_CacheData::GetCacheKeyword(eKey);
        if (!keyword || !keyword[0]) continue;
        std::string text;
        if (!CKVXmlMgr::getStringForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, text)) continue;
        // Wrapping the text in SC_Value picks the memory-only overload; passing the bare pointer
        // would write each value straight back to the store it came from.
        setCached(eKey, SC_Value(text.c_str()));
    }
}

bool CCacheData::getCached(E_CacheKey eKey, int* pValue)
{
    return isCacheKey(eKey) && findValue(eKey, pValue);
}

namespace {
bool storeOrSay(E_CacheKey eKey, const CCacheData::SC_Value& value, CCacheData::E_ValueType eType)
{
    if (CCacheData::saveFile(eKey, value, eType)) return true;
    const char* keyword = ns_CacheData::GetCacheKeyword(eKey);
    cocos2d::CCLog("CCacheData::setCached: \"%s\" could not be saved, it keeps its value", keyword ? keyword : "");
    return false;
}
}  // namespace

bool CCacheData::setCached(E_CacheKey eKey, int nValue)
{
    if (!isCacheKey(eKey)) return false;
    const SC_Value value(nValue);
    return putAndStore(eKey, value, [&] { return storeOrSay(eKey, value, eValueType_Int); });
}

bool CCacheData::setCached(E_CacheKey eKey, const char* szValue)
{
    if (!isCacheKey(eKey) || !szValue) return false;
    const SC_Value value(szValue);
    return putAndStore(eKey, value, [&] { return storeOrSay(eKey, value, eValueType_String); });
}

// Since the key is not checked, a value put under key 5 here is still refused by getCached.
bool CCacheData::setCached(E_CacheKey eKey, const SC_Value& value)
{
    return putValue(eKey, value);
}

bool CCacheData::saveFile(E_CacheKey eKey, const SC_Value& value, E_ValueType eType)
{
    // Having nothing to write counts as success, or the setters would undo memory-only keys:
    // setCached(3, 20) passes isCacheKey, stops here with true and stays in memory.
    if (!isStoredKey(eKey)) return true;
    const char* keyword = ns_CacheData::GetCacheKeyword(eKey);
    if (!keyword || !keyword[0]) return true;
    // Written before the answer, also inside a scope that saves behind: the caller learns of it.
    KelvoDB::CKVCommitNow now;
    switch (eType) {
        case eValueType_Int:
            return CKVXmlMgr::setIntegerForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.nValue);
        case eValueType_Float:
            return CKVXmlMgr::setFloatForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.fValue);
        case eValueType_String:
            return CKVXmlMgr::setStringForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.strValue);
    }
    return true;
}
