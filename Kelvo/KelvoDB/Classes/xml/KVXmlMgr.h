#ifndef __KV_XML_MGR_H__
#define __KV_XML_MGR_H__

#include <string>
#include "base_inc/KVDBDefine.h"

namespace KelvoDB {

namespace ns_KVXmlMgr {
extern const char* const cs_RootName;  // "xmlRoot"
}

// Small named values kept as child elements of one root element, one XML file per (type, table)
// in the type's folder. Every call reads the whole file and every set rewrites it whole, so a
// store suits a few dozen values. Values are read back as texts; owners convert them.
// Keys must be XML element names; a set with any other key does nothing.
class CKVXmlMgr
{
public:
    // True with value set when the key holds a text; false with value untouched otherwise.
    static bool getStringForKey(E_LocalDBType eType, int nTable, const char* szKey, std::string& value);

    // A set on a missing or unreadable store starts a fresh one; a failed write keeps the old file
    // and answers false, as does a refused key or store. Inside a CKVCommitBehind scope true means
    // queued (see CKVFileCommit).
    static bool setStringForKey(E_LocalDBType eType, int nTable, const char* szKey, const std::string& value);
    static bool setIntegerForKey(E_LocalDBType eType, int nTable, const char* szKey, int value);  // "%d"
    static bool setFloatForKey(E_LocalDBType eType, int nTable, const char* szKey, float value);   // as double
    static bool setDoubleForKey(E_LocalDBType eType, int nTable, const char* szKey, double value);  // "%f"

    // The store's path; empty for a refused (type, table) or while the type's folder is unknown.
    static std::string getFile(E_LocalDBType eType, int nTable);
    // True when a store with a root element is there, or an empty one could be written.
    static bool createXMLFileIfNotExist(const char* szPath);
};

}  // namespace KelvoDB

#endif
