/*
 * Fills the fight's level record from instance data and collects the combos of a team action. A
 * dungeon stage and an activity week are looked up differently, but both loaders clear the record
 * first and then hand their boss and members to initLevel. That method copies the board weights
 * and team skill, then turns each accepted member into a scaled enemy slot. Combo information has
 * a separate lifetime: loading a level does not touch it.
 */
#include "Game/FightLevel_Data.h"

#include "DataPool/InstanceData/InstanceData.h"
#include "cocos2d.h"

USING_NS_CC;

void GameComboInfo::clear()
{
    m_vecPearlComboInfo.clear();
    // The inner lists are emptied one by one, so the outer container keeps its number of entries.
    for (auto& list : m_vecCompanion) list.clear();
}

FightLevel_Data::FightLevel_Data()
    : m_nTeamSkillDefinitionID(0), m_nTeamSkillLevel(0), m_fTeamSkillBonus(0), m_nFireBeadProb(1),
      m_nWaterBeadProb(1), m_nWoodBeadProb(1), m_nLightBeadProb(1), m_nDarkBeadProb(1), m_nHeartBeadProb(1)
{
}

void FightLevel_Data::clear()
{
    m_nFireBeadProb = m_nWaterBeadProb = m_nWoodBeadProb = 1;
    m_nLightBeadProb = m_nDarkBeadProb = m_nHeartBeadProb = 1;
    m_nTeamSkillDefinitionID = 0;
    m_nTeamSkillLevel = 1;
    m_strDescription.clear();
    for (auto& slot : m_bossData) slot = FightLevelBossData();
}

bool FightLevel_Data::loadLevelData(int nTNInstanceSceneID, int nInstanceNum)
{
    // Clearing comes before the lookup, so a failed load leaves default weights and empty slots,
    // not the previous level's enemies.
    clear();
    CAttackBossStage* pStage = CInstanceData::shared()->getCAttackBossStage(nTNInstanceSceneID, nInstanceNum);
    if (!pStage) {
        CCLog("FightLevel_Data::loadLevelData: no attack-boss stage %d of scene %d", nInstanceNum,
              nTNInstanceSceneID);
        return false;
    }
    return initLevel(pStage->pSCTNAttackBoss, pStage->vecSCTNBossTeamMember);
}

bool FightLevel_Data::loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek)
{
    clear();
    SC_ActAttackBossDefinition* pDef =
        CInstanceData::shared()->getSCActAttackBossDefinition(nActDiffDefinitionID, nWhichWeek);
    if (!pDef) {
        CCLog("FightLevel_Data::loadSCActLevelData: no boss of difficulty %d in week %d", nActDiffDefinitionID,
              nWhichWeek);
        return false;
    }
    return initLevel(pDef->pSCTNAttackBoss, pDef->vecSCTNBossTeamMember);
}

bool FightLevel_Data::initLevel(SC_TNAttackBoss* pBoss, const std::vector<SC_TNBossTeamMember*>& vecMember)
{
    if (!pBoss) {
        CCLog("FightLevel_Data::initLevel: no boss record");
        return false;
    }
    m_nFireBeadProb = pBoss->FireBeadProb;
    m_nWaterBeadProb = pBoss->WaterBeadProb;
    m_nWoodBeadProb = pBoss->WoodBeadProb;
    m_nLightBeadProb = pBoss->LightBeadProb;
    m_nDarkBeadProb = pBoss->DarkBeadProb;
    m_nHeartBeadProb = pBoss->HeartBeadProb;
    m_nTeamSkillDefinitionID = pBoss->TeamSkillDefinitionID;
    m_nTeamSkillLevel = pBoss->SkillLevel;
    m_fTeamSkillBonus = pBoss->Skill;
    m_strDescription = pBoss->Description;

    // The boss factors are percentages added to the base stats; a factor of -100 or less
    // zeroes the stat rather than turning it negative.
    auto scale = [](int nBase, float fFactor) {
        // A base of 250 with factor 20 gives 250 * 120 / 100 = 300. The cast drops fractions, so
        // 33 with factor 50 gives 49.5 and is stored as 49.
        int n = (int)((float)nBase * (fFactor + 100.0f) / 100.0f);
        return n < 0 ? 0 : n;
    };
    for (SC_TNBossTeamMember* pMember : vecMember) {
        // Positions count from 1 while slots count from 0; null members and positions outside 1 to
        // 5 are skipped without failing the load.
        if (!pMember || pMember->Position < 1 || pMember->Position > 5) continue;
        FightLevelBossData& slot = m_bossData[pMember->Position - 1];
        // The slot is reset first so that a second member at the same position inherits nothing
        // from the first, even if its property lookup fails below.
        slot = FightLevelBossData();
        slot.nOccupied = 1;
        slot.nSkillDefinitionID = pMember->SkillDefinitionID;
        slot.nSkillLevel = pMember->SkillLevel;
        slot.nHeroDefinitionID = pMember->HeroDefinitionID;
        SC_TNBossTeamMemberProperty property;
        // Without a property record the slot stays occupied with its skill and hero ids, but its
        // name is empty and its level, element and stats remain 0.
        if (!CInstanceData::shared()->getSCTNBossTeamMemberProperty(pMember, &property)) continue;
        slot.strName = property.strHeroName;
        slot.nProperty = property.nProperty;
        slot.nLevel = pMember->HeroLevel;
        slot.nHP = scale(property.nHP, pBoss->HP);
        slot.nAttack = scale(property.nAttack, pBoss->Attack);
        slot.nRestore = scale(property.nRestore, pBoss->Restore);
        slot.nDefense = scale(property.nDefense, pBoss->Defense);
    }
    return true;
}

void FightLevel_Data::addPearlComboInfo(const PearlComboInfo* pInfo)
{
    if (pInfo) m_comboInfo.m_vecPearlComboInfo.push_back(*pInfo);
}
