/*
 * Serves the combination definitions to the team windows from one shared object, built at first
 * use and dropped by a purge. It copies the list of definition pointers once and answers the
 * per-team question from the store each time, keeping the result in a map it owns.
 */
#include "UIWindow/TeamInstance/GuiTeamComboModel.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Liveness/PurgeRegistry.h"

CGuiTeamComboModel* CGuiTeamComboModel::s_pShared = nullptr;

CGuiTeamComboModel* CGuiTeamComboModel::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiTeamComboModel();
        ns_PurgeRegistry::registerPurge("CGuiTeamComboModel", &CGuiTeamComboModel::purgeShared);
        s_pShared->initTeamComboModel(eTeamInstance_TeamComboType_All);
    }
    return s_pShared;
}

void CGuiTeamComboModel::purgeShared()
{
    if (!s_pShared) return;
    CGuiTeamComboModel* pOld = s_pShared;
    // Cleared before the release, so a call to shared() during destruction builds a new model
    // instead of returning the dying one.
    s_pShared = nullptr;
    pOld->release();
}

CGuiTeamComboModel::~CGuiTeamComboModel() {}

void CGuiTeamComboModel::initTeamComboModel(ETeamInstance_TeamComboType eType)
{
    CC_UNUSED_PARAM(eType);
    m_vecCurItem.clear();
    // A repeated call only empties the current list; reading the store again would list each
    // combination twice.
    if (m_bInitialised) return;
    m_bInitialised = true;
    for (SC_TeamCombDefinition* pDefinition : CDefinitionData::shared()->getSCTeamCombDefinitionAll()) {
        if (!pDefinition) continue;
        m_vecAllDefinition.push_back(pDefinition);
        m_vecAllItem.push_back(TeamCombDefinitionItem{pDefinition->TeamCombDefinitionID, pDefinition});
    }
}

std::vector<TeamCombDefinitionItem> CGuiTeamComboModel::getAllTeamComboWithCurMembers()
{
    m_vecCurItem = m_vecAllItem;
    return m_vecCurItem;
}

const CGuiTeamComboModel::TeamComboMap& CGuiTeamComboModel::GetAllTeamComboOfATeam(std::vector<int> vecHeroNum)
{
    // Frees the copies of the previous call, so pointers taken from the map must be dropped before
    // asking again.
    m_mapTeamCombo.clear();
    for (int nHeroNum : vecHeroNum) {
        const std::vector<SC_TeamCombDefinition*> vecOwn =
            CDefinitionData::shared()->getSCTeamCombDefinitionByHeroDefinitionID(nHeroNum);
        if (vecOwn.empty() || !vecOwn.front()) continue;
        const SC_TeamCombDefinition& first = *vecOwn.front();
        if (m_mapTeamCombo.count(first.TeamCombDefinitionID)) continue;
        m_mapTeamCombo[first.TeamCombDefinitionID] = std::make_unique<SC_TeamCombDefinition>(first);
    }
    return m_mapTeamCombo;
}
