#include "UIWindow/TeamInstance/GuiTeamJsonData.h"

#include "Liveness/PurgeRegistry.h"

CGuiTeamJsonData* CGuiTeamJsonData::s_pShared = nullptr;

CGuiTeamJsonData* CGuiTeamJsonData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiTeamJsonData();
        ns_PurgeRegistry::registerPurge("CGuiTeamJsonData", &CGuiTeamJsonData::purgeShared);
    }
    return s_pShared;
}

void CGuiTeamJsonData::purgeShared()
{
    if (!s_pShared) return;
    CGuiTeamJsonData* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

CGuiTeamJsonData::CGuiTeamJsonData() { m_stUserCardTeam.resetData(); }

CGuiTeamJsonData::~CGuiTeamJsonData() {}
