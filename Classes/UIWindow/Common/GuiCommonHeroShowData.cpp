/*
 * Keeps one lazily made record that passes heroes from whoever fills it to the window that shows
 * them, until it is purged.
 */
#include "UIWindow/Common/GuiCommonHeroShowData.h"

namespace {
CGuiCommonHeroShowData* s_pShowData = nullptr;
}

CGuiCommonHeroShowData* CGuiCommonHeroShowData::shared()
{
    if (!s_pShowData) {
        s_pShowData = new CGuiCommonHeroShowData();
        s_pShowData->m_pShowData.reset(new SC_ShowData());
    }
    return s_pShowData;
}

void CGuiCommonHeroShowData::purgeShared()
{
    if (!s_pShowData) return;
    CGuiCommonHeroShowData* pData = s_pShowData;
    // Cleared before the release, so the next shared call builds a fresh record. References from
    // getSC_ShowData must not be kept across a purge.
    s_pShowData = nullptr;
    pData->release();
}

CGuiCommonHeroShowData::~CGuiCommonHeroShowData() = default;

SC_ShowData& CGuiCommonHeroShowData::getSC_ShowData()
{
    if (!m_pShowData) m_pShowData.reset(new SC_ShowData());
    return *m_pShowData;
}
