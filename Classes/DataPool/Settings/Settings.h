#ifndef __SETTINGS_H__
#define __SETTINGS_H__

#include <map>
#include <string>

#include "DataPool/KeyedValues.h"

// The device's two settings; they belong to the device, not to a user.
enum E_SettingsKey : int
{
    eSettingsKey_Music = 1,               // 1 music and sound effects on, 2 both off
    eSettingsKey_LocalNotifications = 2,  // 0 local notifications on, 1 off
};

// The device settings, written through to the device-wide store "TBL_Settings" and read back
// when the login state begins. Purging drops the memory only; the store outlives every user.
class CSettings : public CKeyedValues<E_SettingsKey>
{
public:
    static CSettings* shared();
    static void purgeShared();

    // Reads both keys from the store into memory; an absent store or entry leaves the key
    // absent. Always true.
    bool loadSettings();
    // False for a key other than 1 or 2, a null out or a key holding no value.
    bool getCached(E_SettingsKey eKey, int* pValue);
    // Memory first, then the store as "%d", written before it answers; false for a key other
    // than 1 or 2. A store that cannot be written leaves the new value in memory for this run,
    // logs one line and answers false: the caller applies the switch and tells the player it
    // was not saved.
    bool setCached(E_SettingsKey eKey, int nValue);
    // Memory only.
    bool setCached(E_SettingsKey eKey, const SC_Value& value);
    // Writes one form of the value under the key's keyword before it answers; keys other than 1
    // and 2 and unknown kinds write nothing. False when the write failed.
    static bool saveFile(E_SettingsKey eKey, const SC_Value& value, E_ValueType eType);

private:
    CSettings() {}
};

namespace ns_Settings {

struct SC_SettingsKeyConfig
{
    E_SettingsKey eKey;
    const char* szKeyword;
};

extern const SC_SettingsKeyConfig ArrSC_SettingsKeyConfig[2];

// Empties the map and adds the rows in order; a key met twice empties it and fails.
bool LoadSettingskeyConfig(std::map<E_SettingsKey, std::string>& mapKeyword, const SC_SettingsKeyConfig* pConfig,
                           unsigned int nCount);
// The keyword of a key in the store; null when it has none. The table is built on first use
// and again on each use while building fails.
const char* GetSettingsKeyword(E_SettingsKey eKey);

}  // namespace ns_Settings

#endif
