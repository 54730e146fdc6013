#ifndef __KELVO_UI_INTERFACE_MANAGER_H__
#define __KELVO_UI_INTERFACE_MANAGER_H__

#include <map>
#include <string>
#include "base/CCObject.h"

namespace cocos2d {
class CCArray;
class CCDictionary;
}

namespace KelvoUI {

class CUIInterface;
class CUINode;

// Caches window pages by layout file name (without its folder), keeps the widgets that are
// in the running scene by tag, and pools item pages per item layout file for the lists.
class CUIInterfaceManager : public cocos2d::CCObject
{
public:
    static CUIInterfaceManager* shared();
    static void purgeShared();

    // The cached page of the file, built on first use; null when none can be built.
    CUIInterface* getUIInterface(const char* szFileName);
    void removeUIInterface(const char* szFileName);
    void removeUIInterface(CUIInterface* pInterface);
    void removeAllUIInterface();

    void registerUINode(CUINode* pNode);
    void unregisterUINodeByTag(int nTag);
    CUINode* getRegisterUINodeByTag(int nTag);

    // A pooled item page no list holds (its widgets reset), or a new one added to the pool.
    // The caller retains it while it shows it; releasing it returns it to the pool.
    CUIInterface* createMenuChildNode(const char* szFileName);
    void addMenuChildNode(CUIInterface* pInterface);
    // A pooled page is held by its pool alone again: the next page asked for searches the pool
    // from its first page (see SC_PagePool). Nothing while no manager lives.
    static void notePageLetGo();

private:
    CUIInterfaceManager();
    virtual ~CUIInterfaceManager();

    std::string pageKey(const char* szFileName);

    // The widgets in the running scene by tag, each retained while it is there.
    class CLiveUINodes;

    cocos2d::CCDictionary* m_pUIInterfaceDict;
    CLiveUINodes* m_pLiveUINodes;
    // The item pages of one layout, and the first page that may be free: every page before it
    // was held at the last search and none has been let go since. The first free page is thus
    // found as a search of the whole pool would find it, while a long list filled page by page
    // checks one page per new page, not the whole pool.
    struct SC_PagePool
    {
        cocos2d::CCArray* pPages = nullptr;
        unsigned int nHeldBefore = 0;
    };
    std::map<std::string, SC_PagePool> m_mapMenuChildPool;

    static CUIInterfaceManager* s_pInstance;
};

}  // namespace KelvoUI

#endif
