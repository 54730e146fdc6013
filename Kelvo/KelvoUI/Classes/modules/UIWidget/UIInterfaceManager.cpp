/*
 * Hands out pages and looks up widgets from three separate stores. Window pages sit in a
 * dictionary under their bare file name and are built on the first request. Widgets are filed by
 * tag in a hash table that holds a reference to each until its tag is unregistered. Item pages sit
 * in one pool per layout, where a retain count of 1 marks a page as free. notePageLetGo has to be
 * called when a page falls back to that count, or the search would go on skipping it.
 */
#include "modules/UIWidget/UIInterfaceManager.h"

#include <cstdint>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINode.h"
#include "platform/CCFileUtils.h"

USING_NS_CC;

namespace KelvoUI {

// Every widget enters and leaves the running scene through here, so the table takes no heap
// room per widget: an open-addressed array of tags and widgets, grown by doubling, where a
// removal moves the later entries of its run back instead of leaving a marker.
class CUIInterfaceManager::CLiveUINodes
{
public:
    ~CLiveUINodes()
    {
        // Released after the table is empty: a widget's destructor may come back here.
        std::vector<CUINode*> nodes;
        for (const Slot& slot : m_vecSlot)
            if (slot.pNode) nodes.push_back(slot.pNode);
        m_vecSlot.clear();
        m_nCount = 0;
        for (CUINode* pNode : nodes) pNode->release();
    }

    CUINode* find(int nTag) const
    {
        // An empty table may have no slots at all, and the probe below needs at least one. With
        // slots present the loop ends, because insert leaves a quarter or more of them empty.
        if (m_nCount == 0) return nullptr;
        for (size_t i = home(nTag);; i = next(i)) {
            const Slot& slot = m_vecSlot[i];
            if (!slot.pNode) return nullptr;
            if (slot.nTag == nTag) return slot.pNode;
        }
    }

    // False when the tag is taken already.
    bool insert(int nTag, CUINode* pNode)
    {
        // Keeps the table at most three quarters full: 64 slots take 48 widgets, and the 49th (196
        // > 192) doubles them to 128 first.
        if ((m_nCount + 1) * 4 > m_vecSlot.size() * 3) grow();
        size_t i = home(nTag);
        for (; m_vecSlot[i].pNode; i = next(i))
            if (m_vecSlot[i].nTag == nTag) return false;
        m_vecSlot[i] = {nTag, pNode};
        ++m_nCount;
        pNode->retain();
        return true;
    }

    void erase(int nTag)
    {
        if (m_nCount == 0) return;
        size_t i = home(nTag);
        for (; m_vecSlot[i].pNode; i = next(i)) {
            if (m_vecSlot[i].nTag != nTag) continue;
            CUINode* pNode = m_vecSlot[i].pNode;
            // Later entries of the run whose home is not between the hole and them move back.
            size_t hole = i;
            for (size_t j = next(i); m_vecSlot[j].pNode; j = next(j)) {
                const size_t h = home(m_vecSlot[j].nTag);
                // Tells whether the entry can still be reached from its home once the hole is
                // empty, also when the run wraps round the end. With 64 slots, hole 62 and j 1, an
                // entry with home 63 or 0 stays, while one with home 62 moves into the hole.
                const bool bStays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
                if (bStays) continue;
                m_vecSlot[hole] = m_vecSlot[j];
                hole = j;
            }
            m_vecSlot[hole] = Slot();
            --m_nCount;
            // The table is whole again before the widget may go.
            pNode->release();
            return;
        }
    }

private:
    struct Slot
    {
        int nTag = 0;
        CUINode* pNode = nullptr;
    };

    // The mask stands in for a modulo, which needs a power-of-two size: 64, then doubled. The odd
    // factor gives neighbouring tags different homes; with 64 slots tag 1 goes to 57 and tag 2 to
    // 50.
    size_t home(int nTag) const { return (static_cast<uint32_t>(nTag) * 2654435769u) & (m_vecSlot.size() - 1); }
    size_t next(size_t i) const { return (i + 1) & (m_vecSlot.size() - 1); }

    void grow()
    {
        std::vector<Slot> old(m_vecSlot.empty() ? 64 : m_vecSlot.size() * 2);
        old.swap(m_vecSlot);
        // Homes depend on the table size, so each entry is placed anew. The references move along
        // with the slots, and neither they nor the count change.
        for (const Slot& slot : old) {
            if (!slot.pNode) continue;
            size_t i = home(slot.nTag);
            while (m_vecSlot[i].pNode) i = next(i);
            m_vecSlot[i] = slot;
        }
    }

    std::vector<Slot> m_vecSlot;
    size_t m_nCount = 0;
};

CUIInterfaceManager* CUIInterfaceManager::s_pInstance = nullptr;

CUIInterfaceManager* CUIInterfaceManager::shared()
{
    if (!s_pInstance) s_pInstance = new CUIInterfaceManager();
    return s_pInstance;
}

void CUIInterfaceManager::purgeShared()
{
    CUIInterfaceManager* pInstance = s_pInstance;
    // Cleared before the release, so notePageLetGo finds no manager while the destructor lets the
    // pooled pages go.
    s_pInstance = nullptr;
    if (pInstance) pInstance->release();
}

CUIInterfaceManager::CUIInterfaceManager()
    : m_pUIInterfaceDict(new CCDictionary()), m_pLiveUINodes(new CLiveUINodes())
{
}

CUIInterfaceManager::~CUIInterfaceManager()
{
    m_pUIInterfaceDict->release();
    delete m_pLiveUINodes;
    for (auto& entry : m_mapMenuChildPool) entry.second.pPages->release();
}

std::string CUIInterfaceManager::pageKey(const char* szFileName)
{
    // Paths that differ just in their folder give the same key and therefore share one cached
    // page.
    return CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(szFileName);
}

CUIInterface* CUIInterfaceManager::getUIInterface(const char* szFileName)
{
    if (!szFileName || !*szFileName) return nullptr;
    std::string strKey = pageKey(szFileName);
    if (CCObject* pCached = m_pUIInterfaceDict->objectForKey(strKey)) return static_cast<CUIInterface*>(pCached);
    CUIInterface* pInterface = CUIInterface::createUIInterface(szFileName, true);
    // A failed build is not stored, so the next request for the file tries again.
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
    // Goes by the page's file name, so it drops whichever page is cached under that name, even if
    // that is another page than this one.
    removeUIInterface(pInterface->getUIFilePath().c_str());
}

void CUIInterfaceManager::removeAllUIInterface() { m_pUIInterfaceDict->removeAllObjects(); }

void CUIInterfaceManager::registerUINode(CUINode* pNode)
{
    // A tag already taken keeps the widget that took it.
    if (pNode) m_pLiveUINodes->insert(pNode->getTag(), pNode);
}

void CUIInterfaceManager::unregisterUINodeByTag(int nTag) { m_pLiveUINodes->erase(nTag); }

CUINode* CUIInterfaceManager::getRegisterUINodeByTag(int nTag) { return m_pLiveUINodes->find(nTag); }

CUIInterface* CUIInterfaceManager::createMenuChildNode(const char* szFileName)
{
    if (!szFileName || !*szFileName) return nullptr;
    std::string strFullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(szFileName);
    CUIInterfaceData* pData = CUIDataManager::shared()->getUIInterfaceData(strFullPath.c_str());
    if (!pData) return nullptr;
    // Pages are filed under their own getUIFilePath but looked up by the layout's m_strName; the
    // two must be equal for a pooled page to be found again.
    auto it = m_mapMenuChildPool.find(pData->m_strName);
    if (it != m_mapMenuChildPool.end()) {
        SC_PagePool& pool = it->second;
        const unsigned int nCount = pool.pPages->count();
        for (unsigned int i = pool.nHeldBefore; i < nCount; ++i) {
            CCObject* pObject = pool.pPages->objectAtIndex(i);
            // Only the pool holds it: no list shows it now.
            if (pObject->retainCount() == 1) {
                // Stays at this page, not one past it, because the caller has not retained it yet.
                // If it does, the next search finds the page held and moves on; if not, the page
                // is handed out again.
                pool.nHeldBefore = i;
                CUIInterface* pInterface = static_cast<CUIInterface*>(pObject);
                pInterface->resetUINodeChild();
                return pInterface;
            }
        }
        // All pages are held. The page built below is added at index nCount, which is where the
        // next search starts.
        pool.nHeldBefore = nCount;
    }
    CUIInterface* pInterface = CUIInterface::createUIInterface(szFileName, true);
    if (pInterface) addMenuChildNode(pInterface);
    return pInterface;
}

void CUIInterfaceManager::addMenuChildNode(CUIInterface* pInterface)
{
    if (!pInterface) return;
    // The first page of a layout creates its pool entry here. The map owns the array until the
    // manager is destroyed, and pages are not taken out before then.
    CCArray*& pPool = m_mapMenuChildPool[pInterface->getUIFilePath()].pPages;
    if (!pPool) pPool = new CCArray();
    pPool->addObject(pInterface);
    pInterface->setPooled(true);
}

void CUIInterfaceManager::notePageLetGo()
{
    if (!s_pInstance) return;
    // The caller does not say which page was let go, so the searches of all pools start over.
    for (auto& entry : s_pInstance->m_mapMenuChildPool) entry.second.nHeldBefore = 0;
}

}  // namespace KelvoUI
