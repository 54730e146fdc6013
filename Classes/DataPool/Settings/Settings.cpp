#include "DataPool/Settings/Settings.h"

#include <memory>

#include "base/CCConsole.h"
#include "base_inc/KVDBDefine.h"
#include "local/KVFileCommit.h"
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
    return LoadKeywordTable(mapKeyword, pConfig, nCount);
}

const char* GetSettingsKeyword(E_SettingsKey eKey)
{
    return FindKeyword(eKey, ArrSC_SettingsKeyConfig);
}

}  // namespace ns_Settings

namespace {

std::unique_ptr<CSettings> s_pSettings;

bool isSettingsKey(E_SettingsKey eKey)
{
    return eKey == eSettingsKey_Music || eKey == eSettingsKey_LocalNotifications;
}

}  // namespace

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
    return isSettingsKey(eKey) && findValue(eKey, pValue);
}

bool CSettings::setCached(E_SettingsKey eKey, int nValue)
{
    if (!isSettingsKey(eKey)) return false;
    const SC_Value value(nValue);
    // A switch holds for this run even when the store cannot keep it: a player on a full disk
    // must still be able to mute the game.
    putValue(eKey, value);
    if (saveFile(eKey, value, eValueType_Int)) return true;
    cocos2d::CCLog("CSettings::setCached: \"%s\" could not be saved, it holds for this run only",
                   ns_Settings::GetSettingsKeyword(eKey));
    return false;
}

bool CSettings::setCached(E_SettingsKey eKey, const SC_Value& value)
{
    return putValue(eKey, value);
}

bool CSettings::saveFile(E_SettingsKey eKey, const SC_Value& value, E_ValueType eType)
{
    if (!isSettingsKey(eKey)) return true;
    const char* keyword = ns_Settings::GetSettingsKeyword(eKey);
    if (!keyword || !keyword[0]) return true;
    // Written before the answer, also inside a scope that saves behind: a switch that shows "off"
    // is "off" on disk, or the caller is told it is not.
    KelvoDB::CKVCommitNow now;
    switch (eType) {
        case eValueType_Int: return CKVXmlMgr::setIntegerForKey(LDBT_Settings, TblSettings_Settings, keyword, value.nValue);
        case eValueType_Float: return CKVXmlMgr::setFloatForKey(LDBT_Settings, TblSettings_Settings, keyword, value.fValue);
        case eValueType_String: return CKVXmlMgr::setStringForKey(LDBT_Settings, TblSettings_Settings, keyword, value.strValue);
    }
    return true;
}
