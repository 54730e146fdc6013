/*
 * Resets and fills the working copies of card teams. Both ways of filling a hero team reset it
 * first, so nothing of the team held before remains in a slot the source does not fill.
 */
#include "UIWindow/TeamInstance/TeamInstanceDefine.h"

void st_TeamInstance_HeroTeam::resetData()
{
    Status = eTeamInstance_HeroTeamStatus_Reset;
    TNCardTeamID.clear();
    TeamEquipmentID.clear();
    TeamNum = -1;
    Usage = -1;
    TeamSkillID = -1;
    TeamPower = -1;
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        st_TeamInstance_HeroTeamMember& member = Members[i];
        member.ReservedFlag = false;
        member.SavedTNUserHeroCardsID.clear();
        member.TNUserHeroCardsID.clear();
        member.ReservedID.clear();
        member.Position = i + 1;
    }
}

void st_TeamInstance_HeroTeam::cloneData(const SC_TNCardTeam* pTeam)
{
    if (!pTeam) return;
    resetData();
    TNCardTeamID = pTeam->TNCardTeamID;
    TeamNum = pTeam->TeamNum;
    Usage = pTeam->Usage;
    TeamSkillID = pTeam->TeamSkillID;
    TeamPower = pTeam->TeamPower;
    TeamEquipmentID = pTeam->TeamEquipmentID;
    for (const SC_TNCardTeamMember& row : pTeam->vecCardTeamMember) {
        // Positions count from 1 and slots from 0: Position 3 fills Members[2], while 0 and 6
        // become -1 and 5 and are skipped before they can index outside the array.
        if (!checkValidTeamInstance_Member(row.Position - 1)) continue;
        st_TeamInstance_HeroTeamMember& member = Members[row.Position - 1];
        member.Position = row.Position;
        member.SavedTNUserHeroCardsID = row.TNUserHeroCardsID;
    }
    // The key alone decides the status; a team with members but no key is still new.
    Status = TNCardTeamID.empty() ? eTeamInstance_HeroTeamStatus_New : eTeamInstance_HeroTeamStatus_Saved;
}

void st_TeamInstance_HeroTeam::cloneData(const st_TeamInstance_HeroTeam* pSource)
{
    // Copying a team onto itself must stop here, since the reset below would wipe the source
    // before it is read.
    if (!pSource || pSource == this) return;
    resetData();
    *this = *pSource;
}

void st_UserCardTeamInfo::resetData()
{
    DeleteTeam.clear();
    SelfTeam = SC_TNCardTeam();
}
