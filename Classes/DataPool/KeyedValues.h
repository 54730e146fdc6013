#ifndef __KEYED_VALUES_H__
#define __KEYED_VALUES_H__

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// One value of a small keyed store in the three forms the store and its callers use, always
// set together.
struct SC_KeyedValue
{
    SC_KeyedValue() : nValue(0), fValue(0.0f) {}
    // n, n as float, its decimal text
    explicit SC_KeyedValue(int n) : nValue(n), fValue((float)n), strValue(std::to_string(n)) {}
    // atoi, atof, the text itself (null: "")
    explicit SC_KeyedValue(const char* szValue)
        : nValue(szValue ? atoi(szValue) : 0), fValue(szValue ? (float)atof(szValue) : 0.0f), strValue(szValue ? szValue : "")
    {
    }

    int nValue;
    float fValue;
    std::string strValue;
};

// The memory side of a small keyed store (the player's cache, the device settings): the values
// by key, and the three forms a value can be written in.
template <typename E_Key>
class CKeyedValues
{
public:
    typedef SC_KeyedValue SC_Value;

    enum E_ValueType : int
    {
        eValueType_Int = 0,
        eValueType_Float = 1,
        eValueType_String = 2,
    };

protected:
    // False for a null out or a key holding no value.
    bool findValue(E_Key eKey, int* pValue) const
    {
        if (!pValue) return false;
        auto it = m_mapValue.find(eKey);
        if (it == m_mapValue.end()) return false;
        *pValue = it->second.nValue;
        return true;
    }

    // Replaces or adds; memory only.
    bool putValue(E_Key eKey, const SC_Value& value)
    {
        m_mapValue[eKey] = value;
        return true;
    }

    // Puts the value in memory, then writes it through fnStore (true: kept). A write that fails
    // gives the key back what it held (or no value), so memory keeps what the store keeps, and
    // answers false.
    template <typename Fn>
    bool putAndStore(E_Key eKey, const SC_Value& value, Fn&& fnStore)
    {
        std::optional<SC_Value> before;
        auto it = m_mapValue.find(eKey);
        if (it != m_mapValue.end()) before = it->second;
        if (!putValue(eKey, value)) return false;
        if (fnStore()) return true;
        if (before) m_mapValue[eKey] = *before;
        else m_mapValue.erase(eKey);
        return false;
    }

    std::map<E_Key, SC_Value> m_mapValue;
};

// Empties the map and adds the rows' keywords in order (a null keyword as ""); a null table or a
// key met twice empties it and fails.
template <typename E_Key, typename T_Row>
bool LoadKeywordTable(std::map<E_Key, std::string>& mapKeyword, const T_Row* pConfig, unsigned int nCount)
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

// The keyword of a key in a store's fixed keyword table; null when it has none. The lookup is
// built on first use and again on each use while building fails.
template <typename E_Key, typename T_Row, unsigned int N>
const char* FindKeyword(E_Key eKey, const T_Row (&arrConfig)[N])
{
    static std::map<E_Key, std::string> s_mapKeyword;
    static bool s_bLoaded = false;
    if (!s_bLoaded) s_bLoaded = LoadKeywordTable(s_mapKeyword, arrConfig, N);
    auto it = s_mapKeyword.find(eKey);
    return it == s_mapKeyword.end() ? nullptr : it->second.c_str();
}

#endif
