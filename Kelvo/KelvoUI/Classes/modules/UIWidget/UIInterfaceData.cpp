/*
 * Holds one layout's node records by tag in a dictionary that it creates and releases, and lists
 * the tags of top-level records in the order they were added; a null record is ignored.
 */
#include "modules/UIWidget/UIInterfaceData.h"

#include "base/CCDictionary.h"
#include "modules/UIWidget/UINodeData.h"

USING_NS_CC;

namespace KelvoUI {

CUIInterfaceData::CUIInterfaceData() : m_sizePlatform(CCSizeZero), m_pNodeDataDict(new CCDictionary()) {}

CUIInterfaceData::~CUIInterfaceData() { m_pNodeDataDict->release(); }

void CUIInterfaceData::addUINodeData(CUINodeBaseData* pData, int nParentTag)
{
    if (!pData) return;
    if (nParentTag == -1) m_vecRootTag.push_back(pData->m_nTag);
    m_pNodeDataDict->setObject(pData, pData->m_nTag);
}

CUINodeBaseData* CUIInterfaceData::getUINodeDataByTag(int nTag)
{
    return static_cast<CUINodeBaseData*>(m_pNodeDataDict->objectForKey((intptr_t)nTag));
}

}  // namespace KelvoUI
