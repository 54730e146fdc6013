#include "DataPool/CacheData/CacheData.h"

#include <memory>

#include "base_inc/KVDBDefine.h"
#include "xml/KVXmlMgr.h"

using namespace KelvoDB;

namespace ns_CacheData {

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
        setCached(eKey, SC_Value(text.c_str()));
    }
}

bool CCacheData::getCached(E_CacheKey eKey, int* pValue)
{
    return isCacheKey(eKey) && findValue(eKey, pValue);
}

bool CCacheData::setCached(E_CacheKey eKey, int nValue)
{
    if (!isCacheKey(eKey)) return false;
    SC_Value value(nValue);
    if (!setCached(eKey, value)) return false;
    saveFile(eKey, value, eValueType_Int);
    return true;
}

bool CCacheData::setCached(E_CacheKey eKey, const char* szValue)
{
    if (!isCacheKey(eKey) || !szValue) return false;
    SC_Value value(szValue);
    if (!setCached(eKey, value)) return false;
    saveFile(eKey, value, eValueType_String);
    return true;
}

bool CCacheData::setCached(E_CacheKey eKey, const SC_Value& value)
{
    return putValue(eKey, value);
}

void CCacheData::saveFile(E_CacheKey eKey, const SC_Value& value, E_ValueType eType)
{
    if (!isStoredKey(eKey)) return;
    const char* keyword = ns_CacheData::GetCacheKeyword(eKey);
    if (!keyword || !keyword[0]) return;
    switch (eType) {
        case eValueType_Int:
            CKVXmlMgr::setIntegerForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.nValue);
            break;
        case eValueType_Float:
            CKVXmlMgr::setFloatForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.fValue);
            break;
        case eValueType_String:
            CKVXmlMgr::setStringForKey(LDBT_CacheData, TblCacheData_CacheData, keyword, value.strValue);
            break;
    }
}
