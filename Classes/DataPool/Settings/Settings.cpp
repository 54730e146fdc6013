#include "DataPool/Settings/Settings.h"

#include <cstdlib>
#include <memory>

#include "base_inc/KVDBDefine.h"
#include "base_inc/KVMethod.h"
#include "xml/KVXmlMgr.h"

using namespace KelvoDB;

namespace ns_Settings {

const SC_SettingsKeyConfig ArrSC_SettingsKeyConfig[2] = {
    {eSettingsKey_Music, "Music"},
    {eSettingsKey_LocalNotifications, "LocalNotifications"},
};

bool LoadSettingskeyConfig(std::map<E_SettingsKey, std::string>& mapKeyword, const SC_SettingsKeyConfig* pConfig,
                           unsigned int nCount)
{
    mapKeyword.clear();
    for (unsigned int i = 0; i < nCount; ++i) {
        if (!pConfig || !mapKeyword.emplace(pConfig[i].eKey, pConfig[i].szKeyword ? pConfig[i].szKeyword : "").second) {
            mapKeyword.clear();
            return false;
        }
    }
    return true;
}

const char* GetSettingsKeyword(E_SettingsKey eKey)
{
    static std::map<E_SettingsKey, std::string> s_mapKeyword;
    static bool s_bLoaded = false;
    if (!s_bLoaded) s_bLoaded = LoadSettingskeyConfig(s_mapKeyword, ArrSC_SettingsKeyConfig, 2);
    auto it = s_mapKeyword.find(eKey);
    return it == s_mapKeyword.end() ? NULL : it->second.c_str();
}

}  // namespace ns_Settings

namespace {

std::unique_ptr<CSettings> s_pSettings;

bool isSettingsKey(E_SettingsKey eKey)
{
    return eKey == eSettingsKey_Music || eKey == eSettingsKey_LocalNotifications;
}

}  // namespace

CSettings::SC_Value::SC_Value() : nValue(0), fValue(0.0f) {}

CSettings::SC_Value::SC_Value(int n)
    : nValue(n), fValue((float)n), strValue(KelvoHelper::CKVMethod::IntToStr(n))
{
}

CSettings::SC_Value::SC_Value(const char* szValue)
    : nValue(szValue ? atoi(szValue) : 0), fValue(szValue ? (float)atof(szValue) : 0.0f), strValue(szValue ? szValue : "")
{
}

CSettings* CSettings::shared()
{
    if (!s_pSettings) s_pSettings.reset(new CSettings());
    return s_pSettings.get();
}

void CSettings::purgeShared()
{
    s_pSettings.reset();
}

bool CSettings::loadSettings()
{
    for (E_SettingsKey eKey : {eSettingsKey_Music, eSettingsKey_LocalNotifications}) {
        const char* keyword = ns_Settings::GetSettingsKeyword(eKey);
        if (!keyword || !keyword[0]) continue;
        std::string text;
        if (!CKVXmlMgr::getStringForKey(LDBT_Settings, TblSettings_Settings, keyword, text)) continue;
        setCached(eKey, SC_Value(text.c_str()));
    }
    return true;
}

bool CSettings::getCached(E_SettingsKey eKey, int* pValue)
{
    if (!isSettingsKey(eKey) || !pValue) return false;
    auto it = m_mapValue.find(eKey);
    if (it == m_mapValue.end()) return false;
    *pValue = it->second.nValue;
    return true;
}

bool CSettings::setCached(E_SettingsKey eKey, int nValue)
{
    if (!isSettingsKey(eKey)) return false;
    SC_Value value(nValue);
    if (!setCached(eKey, value)) return false;
    saveFile(eKey, value, eValueType_Int);
    return true;
}

bool CSettings::setCached(E_SettingsKey eKey, const SC_Value& value)
{
    auto it = m_mapValue.find(eKey);
    if (it != m_mapValue.end()) {
        it->second = value;
        return true;
    }
    return m_mapValue.emplace(eKey, value).second;
}

void CSettings::saveFile(E_SettingsKey eKey, const SC_Value& value, E_ValueType eType)
{
    if (!isSettingsKey(eKey)) return;
    const char* keyword = ns_Settings::GetSettingsKeyword(eKey);
    if (!keyword || !keyword[0]) return;
    switch (eType) {
        case eValueType_Int: CKVXmlMgr::setIntegerForKey(LDBT_Settings, TblSettings_Settings, keyword, value.nValue); break;
        case eValueType_Float: CKVXmlMgr::setFloatForKey(LDBT_Settings, TblSettings_Settings, keyword, value.fValue); break;
        case eValueType_String: CKVXmlMgr::setStringForKey(LDBT_Settings, TblSettings_Settings, keyword, value.strValue); break;
    }
}
