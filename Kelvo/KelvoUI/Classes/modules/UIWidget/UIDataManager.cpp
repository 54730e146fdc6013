/*
 * Hands out cached layouts and creates the node records that fill them. On a cache miss it stores
 * an empty layout and passes it to the serializer, which calls back into createUINodeData for each
 * node it can read. Layouts stay owned by the cache dictionary, so callers get borrowed pointers.
 */
#include "modules/UIWidget/UIDataManager.h"

#include "base/CCDictionary.h"
#include "modules/UIWidget/UIDataSerializer.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINodeData.h"

USING_NS_CC;

namespace KelvoUI {

CUIDataManager* CUIDataManager::s_CUIDataManager = nullptr;
int CUIDataManager::s_nTagCounter = 0;

CUIDataManager* CUIDataManager::shared()
{
    if (!s_CUIDataManager) s_CUIDataManager = new CUIDataManager();
    return s_CUIDataManager;
}

CUIDataManager::CUIDataManager() : m_pInterfaceDataDict(new CCDictionary()) {}

CUIDataManager::~CUIDataManager() { m_pInterfaceDataDict->release(); }

CUIInterfaceData* CUIDataManager::getUIInterfaceData(const char* szPath)
{
    if (!szPath || !*szPath) return nullptr;
    // The path text is the key as it stands, so two spellings of one path give two separate
    // layouts.
    if (CCObject* pCached = m_pInterfaceDataDict->objectForKey(std::string(szPath)))
        return static_cast<CUIInterfaceData*>(pCached);

    CUIInterfaceData* pData = new CUIInterfaceData();
    pData->autorelease();
    pData->m_strName = szPath;
    // Cached before reading, so a file that cannot be read is not tried again.
    m_pInterfaceDataDict->setObject(pData, std::string(szPath));
    // The result is not checked: after a failure the layout stays cached with whatever was read up
    // to then.
    CUIDataSerializer::shared()->loadUIInterfaceData(pData, szPath);
    return pData;
}

CUINodeBaseData* CUIDataManager::createUINodeData(E_UINodeType eType)
{
    // Counting up before use makes the first tag 1, which keeps tags apart from the -1 that the
    // serializer uses for no parent.
    ++s_nTagCounter;
    CUINodeBaseData* pData = nullptr;
    switch (eType) {
        case E_UINodeType_Texture: pData = new CUINodeData_Texture(); break;
        case E_UINodeType_SpriteButton: pData = new CUINodeData_SpriteButton(); break;
        case E_UINodeType_Text: pData = new CUINodeData_Text(); break;
        case E_UINodeType_List: pData = new CUINodeData_List(); break;
        case E_UINodeType_Skeleton: pData = new CUINodeData_Skeleton(); break;
        case E_UINodeType_Effect: pData = new CUINodeData_Effect(); break;
        case E_UINodeType_Custom: pData = new CUINodeData_Custom(); break;
        case E_UINodeType_ActionBtn: pData = new CUINodeData_ActionBtn(); break;
        case E_UINodeType_NotePad: pData = new CUINodeData_NotePad(); break;
        case E_UINodeType_FloatPad: pData = new CUINodeData_FloatPad(); break;
        case E_UINodeType_SliderBar: pData = new CUINodeData_SliderBar(); break;
        default: return nullptr;
    }
    // The creation reference is given to the autorelease pool, so a caller that keeps the record
    // must have it retained.
    pData->autorelease();
    pData->m_nTag = s_nTagCounter;
    return pData;
}

#ifdef TARNELS_TEST_HOOKS
// The argument is the last tag used, so after a reset to 0 the next record gets 1.
void CUIDataManager::resetTagCounterForTest(int nLastTag) { s_nTagCounter = nLastTag; }
#endif

}  // namespace KelvoUI
