#include "xml/KVXmlMgr.h"

#include <memory>
#include <sys/stat.h>
#include <tinyxml2.h>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVMethod.h"
#include "local/KVFileCommit.h"
#include "platform/CCFileUtils.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace KelvoDB {

const char* const ns_KVXmlMgr::cs_RootName = "xmlRoot";

namespace ns_KVXmlMgr {

bool isReadableFile(const char* szPath)
{
    struct stat st;
    return stat(szPath, &st) == 0 && S_ISREG(st.st_mode);
}

// Loads the store and finds the key's element (null when the key is missing). On failure the
// outputs are cleared; a missing file is not worth a log line, unreadable content is.
bool getXMLNodeForKey(const char* szPath, const char* szKey, std::unique_ptr<XMLDocument>& document,
                      XMLElement*& root, XMLElement*& element)
{
    if (!szPath || !szPath[0] || !szKey || !szKey[0]) return false;
    // A save still queued for the file writer is read once it is written.
    CKVFileCommit::waitForQueue(szPath);
    if (!isReadableFile(szPath)) return false;
    root = NULL;
    element = NULL;
    document.reset(new XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE));
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(
        cocos2d::CCFileUtils::sharedFileUtils()->getFileDataFromHardware(szPath, "rb", &size));
    if (!bytes || size == 0) {
        cocos2d::CCLog("CKVXmlMgr::getXMLNodeForKey: can not read xml file %s", szPath);
        document.reset();
        return false;
    }
    document->Parse((const char*)bytes.get(), size);
    root = document->FirstChildElement();
    if (!root) {
        cocos2d::CCLog("CKVXmlMgr::getXMLNodeForKey: read root node error in %s", szPath);
        document.reset();
        return false;
    }
    element = root->FirstChildElement(szKey);
    return true;
}

bool saveDocument(XMLDocument& document, const char* szPath)
{
    tinyxml2::XMLPrinter printer(NULL, false);
    document.Print(&printer);
    // The printer's size counts the closing zero byte.
    unsigned long size = printer.CStrSize() > 0 ? (unsigned long)printer.CStrSize() - 1 : 0;
    return CKVFileCommit::commit(szPath, printer.CStr(), size);
}

// Sets the key's text and saves the store once. A store that does not read (missing, or no XML
// with a root) starts afresh from the bare root createXMLFileIfNotExist would write, so a new
// store costs one save rather than two.
bool setValueForKey(const char* szPath, const char* szKey, const char* szValue)
{
    if (!szPath || !szPath[0] || !szKey || !szKey[0] || !szValue) return false;
    std::unique_ptr<XMLDocument> document;
    XMLElement* root = NULL;
    XMLElement* element = NULL;
    if (!getXMLNodeForKey(szPath, szKey, document, root, element)) {
        document.reset(new XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE));
        document->InsertEndChild(document->NewDeclaration());
        root = document->NewElement(cs_RootName);
        document->InsertEndChild(root);
        element = NULL;
    }
    if (!element) {
        element = document->NewElement(szKey);
        root->InsertEndChild(element);
    }
    element->SetText(szValue);
    // tinyxml2 reads text beside the root element but refuses it once written back, so the
    // store would no longer read at all: only the root element and markup stay at the top.
    for (tinyxml2::XMLNode* node = document->FirstChild(); node;) {
        tinyxml2::XMLNode* next = node->NextSibling();
        if (node != root && (node->ToText() || node->ToUnknown() || node->ToElement())) document->DeleteChild(node);
        node = next;
    }
    return saveDocument(*document, szPath);
}

// An element name as XML spells it (ASCII letters, digits, "_", ":", "-", ".", any byte above
// 0x7F); anything else would be written out as a file that no longer parses.
bool isElementName(const char* szKey)
{
    if (!szKey || !szKey[0]) return false;
    for (const unsigned char* p = (const unsigned char*)szKey; *p; ++p) {
        unsigned char c = *p;
        bool starter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        bool follower = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!starter && !(follower && p != (const unsigned char*)szKey)) return false;
    }
    return true;
}

bool setText(E_LocalDBType eType, int nTable, const char* szKey, const std::string& text)
{
    if (!szKey || !szKey[0]) return false;
    if (!isElementName(szKey)) {
        cocos2d::CCLog("CKVXmlMgr::setValueForKey: \"%s\" is not an element name", szKey);
        return false;
    }
    std::string path = CKVXmlMgr::getFile(eType, nTable);
    if (path.empty()) return false;
    return setValueForKey(path.c_str(), szKey, text.c_str());
}

}  // namespace ns_KVXmlMgr

bool CKVXmlMgr::getStringForKey(E_LocalDBType eType, int nTable, const char* szKey, std::string& value)
{
    if (!szKey || !szKey[0]) return false;
    std::string path = getFile(eType, nTable);
    if (path.empty()) return false;
    std::unique_ptr<XMLDocument> document;
    XMLElement* root = NULL;
    XMLElement* element = NULL;
    if (!ns_KVXmlMgr::getXMLNodeForKey(path.c_str(), szKey, document, root, element)) return false;
    if (!element || !element->FirstChild() || !element->FirstChild()->Value()) return false;
    value = element->FirstChild()->Value();
    return true;
}

bool CKVXmlMgr::setStringForKey(E_LocalDBType eType, int nTable, const char* szKey, const std::string& value)
{
    return ns_KVXmlMgr::setText(eType, nTable, szKey, value);
}

bool CKVXmlMgr::setIntegerForKey(E_LocalDBType eType, int nTable, const char* szKey, int value)
{
    return ns_KVXmlMgr::setText(eType, nTable, szKey, KelvoHelper::CKVMethod::kvsprintf("%d", value));
}

bool CKVXmlMgr::setFloatForKey(E_LocalDBType eType, int nTable, const char* szKey, float value)
{
    return setDoubleForKey(eType, nTable, szKey, (double)value);
}

bool CKVXmlMgr::setDoubleForKey(E_LocalDBType eType, int nTable, const char* szKey, double value)
{
    // Formatted to its full length: large doubles are written whole.
    return ns_KVXmlMgr::setText(eType, nTable, szKey, KelvoHelper::CKVMethod::kvsprintf("%f", value));
}

std::string CKVXmlMgr::getFile(E_LocalDBType eType, int nTable)
{
    if (!CKVDBConfig::verifyEnum(eType, nTable)) return std::string();
    std::string name = CKVDBConfig::getTblName(eType, nTable);
    if (name.empty()) return std::string();
    std::string folder = CKVDBConfig::getDBPath(eType);
    if (folder.empty()) return std::string();
    return folder + name;
}

bool CKVXmlMgr::createXMLFileIfNotExist(const char* szPath)
{
    if (!szPath || !szPath[0]) return false;
    std::unique_ptr<XMLDocument> existing;
    XMLElement* root = NULL;
    XMLElement* element = NULL;
    if (ns_KVXmlMgr::getXMLNodeForKey(szPath, ns_KVXmlMgr::cs_RootName, existing, root, element)) return true;
    XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    document.InsertEndChild(document.NewElement(ns_KVXmlMgr::cs_RootName));
    return ns_KVXmlMgr::saveDocument(document, szPath);
}

}  // namespace KelvoDB
