#include "platform/KVTextureSet.h"

#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"

NS_CC_BEGIN

CKVTextureSet* CKVTextureSet::shared()
{
    static CKVTextureSet s_instance;
    return &s_instance;
}

void CKVTextureSet::importTexturePListConfig()
{
    std::string listFile = CKVResManager::shared()->getTexturePListConfigFile();
    if (listFile.empty()) {
        CCAssert(false, "CKVTextureSet::importTexturePListConfig() no texture-set list is configured.");
        return;
    }
    CKVFileData data(listFile.c_str(), "rt");
    const char* pBytes = (const char*)data.getBuffer();
    unsigned long size = data.getBufSize();
    if (!pBytes || size == 0) {
        CCLog("TexturePListConfigFile pBuffer is NULL!");
        return;
    }
    // Lines end at every "\n" and every "\r"; the empty piece of a "\r\n" is skipped. Nothing
    // is trimmed: spaces and tabs belong to the name.
    unsigned long start = 0;
    for (unsigned long i = 0; i <= size; ++i) {
        if (i == size || pBytes[i] == '\n' || pBytes[i] == '\r') {
            if (i > start) analysisTextureSet(std::string(pBytes + start, i - start).c_str());
            start = i + 1;
        }
    }
}

void CKVTextureSet::analysisTextureSet(const char* pszPlist)
{
    if (!pszPlist || !*pszPlist) return;
    // Null for a missing or damaged plist (the file utilities and the reader log it).
    CCDictionary* pDict = CCDictionary::createWithContentsOfFileThreadSafe(pszPlist);
    if (!pDict) return;
    CCDictionary* pFrames = dynamic_cast<CCDictionary*>(pDict->objectForKey(std::string(ns_KVTextureSet::cstr_frames)));
    CCFileUtils* pFileUtils = CCFileUtils::sharedFileUtils();
    CCDictElement* pElement = NULL;
    CCDICT_FOREACH(pFrames, pElement)
    {
        std::string frameName = pElement->getStrKey();
        if (pFileUtils->isFileExist(frameName)) {
            std::string text = "File [" + frameName + "](" + pszPlist + ") already exists!";
            CCMessageBox(text.c_str(), "Duplicated");
        }
        std::map<std::string, std::string>::const_iterator registered = m_textureSets.find(frameName);
        if (registered != m_textureSets.end()) {
            std::string text =
                "File [" + frameName + "](" + pszPlist + ") already exists in (" + registered->second + ")!";
            CCMessageBox(text.c_str(), "Duplicated");
            continue;
        }
        m_textureSets.insert(std::make_pair(frameName, std::string(pszPlist)));
    }
    pDict->release();
}

const char* CKVTextureSet::getTextureSet(const char* pszFrameName)
{
    if (!pszFrameName) return NULL;
    std::map<std::string, std::string>::const_iterator found = m_textureSets.find(pszFrameName);
    return found == m_textureSets.end() ? NULL : found->second.c_str();
}

NS_CC_END
