#include "modules/UIWidget/UIInterfaceManager.h"

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINode.h"
#include "platform/CCFileUtils.h"

USING_NS_CC;

namespace KelvoUI {

CUIInterfaceManager* CUIInterfaceManager::s_pInstance = nullptr;

CUIInterfaceManager* CUIInterfaceManager::shared()
{
    if (!s_pInstance) s_pInstance = new CUIInterfaceManager();
    return s_pInstance;
}

void CUIInterfaceManager::purgeShared()
{
    CUIInterfaceManager* pInstance = s_pInstance;
    s_pInstance = nullptr;
    if (pInstance) pInstance->release();
}

CUIInterfaceManager::CUIInterfaceManager()
    : m_pUIInterfaceDict(new CCDictionary()), m_pLiveUINodeDict(new CCDictionary())
{
}

CUIInterfaceManager::~CUIInterfaceManager()
{
    m_pUIInterfaceDict->release();
    m_pLiveUINodeDict->release();
    for (auto& entry : m_mapMenuChildPool) entry.second->release();
}

std::string CUIInterfaceManager::pageKey(const char* szFileName)
{
    return CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(szFileName);
}

CUIInterface* CUIInterfaceManager::getUIInterface(const char* szFileName)
{
    if (!szFileName || !*szFileName) return nullptr;
    std::string strKey = pageKey(szFileName);
    if (CCObject* pCached = m_pUIInterfaceDict->objectForKey(strKey)) return static_cast<CUIInterface*>(pCached);
    CUIInterface* pInterface = CUIInterface::createUIInterface(szFileName, true);
    if (pInterface) m_pUIInterfaceDict->setObject(pInterface, strKey);
    return pInterface;
}

void CUIInterfaceManager::removeUIInterface(const char* szFileName)
{
    if (!szFileName || !*szFileName) return;
    m_pUIInterfaceDict->removeObjectForKey(pageKey(szFileName));
}

void CUIInterfaceManager::removeUIInterface(CUIInterface* pInterface)
{
    if (!pInterface) return;
    removeUIInterface(pInterface->getUIFilePath().c_str());
}

void CUIInterfaceManager::removeAllUIInterface() { m_pUIInterfaceDict->removeAllObjects(); }

void CUIInterfaceManager::registerUINode(CUINode* pNode)
{
    if (!pNode || m_pLiveUINodeDict->objectForKey((intptr_t)pNode->getTag())) return;
    m_pLiveUINodeDict->setObject(pNode, (intptr_t)pNode->getTag());
}

void CUIInterfaceManager::unregisterUINodeByTag(int nTag) { m_pLiveUINodeDict->removeObjectForKey((intptr_t)nTag); }

CUINode* CUIInterfaceManager::getRegisterUINodeByTag(int nTag)
{
    return static_cast<CUINode*>(m_pLiveUINodeDict->objectForKey((intptr_t)nTag));
}

CUIInterface* CUIInterfaceManager::createMenuChildNode(const char* szFileName)
{
    if (!szFileName || !*szFileName) return nullptr;
    std::string strFullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(szFileName);
    CUIInterfaceData* pData = CUIDataManager::shared()->getUIInterfaceData(strFullPath.c_str());
    if (!pData) return nullptr;
    auto it = m_mapMenuChildPool.find(pData->m_strName);
    if (it != m_mapMenuChildPool.end()) {
        CCObject* pObject = nullptr;
        CCARRAY_FOREACH(it->second, pObject)
        {
            // Only the pool holds it: no list shows it now.
            if (pObject->retainCount() == 1) {
                CUIInterface* pInterface = static_cast<CUIInterface*>(pObject);
                pInterface->resetUINodeChild();
                return pInterface;
            }
        }
    }
    CUIInterface* pInterface = CUIInterface::createUIInterface(szFileName, true);
    if (pInterface) addMenuChildNode(pInterface);
    return pInterface;
}

void CUIInterfaceManager::addMenuChildNode(CUIInterface* pInterface)
{
    if (!pInterface) return;
    CCArray*& pPool = m_mapMenuChildPool[pInterface->getUIFilePath()];
    if (!pPool) pPool = new CCArray();
    pPool->addObject(pInterface);
}

}  // namespace KelvoUI
