#ifndef __TEAM_INSTANCE_DEFINE_H__
#define __TEAM_INSTANCE_DEFINE_H__

#include <string>

#include "DataPool/UserData/UserDataStructure.h"

// The vocabulary the card-team windows share: member slots, team flags, member flags, and the
// working copy of one card team that a window edits before sending it.

// A member slot 0 to 4; slot i holds the member with Position i + 1.
typedef int ETeamInstance_Member;
enum
{
    eTeamInstance_Member_1 = 0,
    eTeamInstance_Member_2 = 1,
    eTeamInstance_Member_3 = 2,
    eTeamInstance_Member_4 = 3,
    eTeamInstance_Member_5 = 4,
    eTeamInstance_Member_Count = 5,
};

// Which team a card-team page shows: 0 none (a bookmark without a team), 1 an own team, 2 the
// friend team. Stored by the team model, read only by the windows.
typedef int ETeamInstance_TeamFlags;
enum
{
    eTeamInstance_TeamFlags_None = 0,
    eTeamInstance_TeamFlags_Own = 1,
    eTeamInstance_TeamFlags_Friend = 2,
};

// Mark of one hero in the formation hero lists: 0 not in the team, 1 in it.
typedef int ETeamInstance_TeamMemberFlags;
enum
{
    eTeamInstance_TeamMemberFlags_Out = 0,
    eTeamInstance_TeamMemberFlags_In = 1,
};

// True exactly for slots 0 to 4 (compared unsigned, so every negative slot is invalid).
inline bool checkValidTeamInstance_Member(ETeamInstance_Member eMember)
{
    return static_cast<unsigned int>(eMember) < static_cast<unsigned int>(eTeamInstance_Member_Count);
}

// One member slot of a working team.
struct st_TeamInstance_HeroTeamMember
{
    bool ReservedFlag = false;
    int Position = -1;
    // The hero card the saved card team holds at this position; empty for a free position.
    std::string SavedTNUserHeroCardsID;
    // The hero card chosen for this position, to be sent; empty for a free position.
    std::string TNUserHeroCardsID;
    std::string ReservedID;
};

// The status of a working team.
enum
{
    eTeamInstance_HeroTeamStatus_Reset = 1,
    eTeamInstance_HeroTeamStatus_New = 11,    // no TNCardTeamID yet: not created on the server
    eTeamInstance_HeroTeamStatus_Saved = 12,  // has a TNCardTeamID
};

// The working copy of one card team.
struct st_TeamInstance_HeroTeam
{
    st_TeamInstance_HeroTeam() { resetData(); }

    // Status 1, texts empty, numbers -1, slot i empty at Position i + 1.
    void resetData();
    // A card team's key, numbers and equipment, and each member's hero card as the saved id of
    // its slot (positions outside 1 to 5 ignored, the later of two equal positions kept); the
    // chosen ids stay empty. Nothing for null.
    void cloneData(const SC_TNCardTeam* pTeam);
    // Every field of the source, Status included. Nothing for null.
    void cloneData(const st_TeamInstance_HeroTeam* pSource);

    int Status = eTeamInstance_HeroTeamStatus_Reset;
    std::string TNCardTeamID;
    int TeamNum = -1;
    int Usage = -1;
    int TeamSkillID = -1;
    int TeamPower = -1;
    std::string TeamEquipmentID;
    st_TeamInstance_HeroTeamMember Members[eTeamInstance_Member_Count];
};

// The status of a team-equipment request record.
enum
{
    eTeamInstance_TeamEquipmentStatus_Reset = 7,
    eTeamInstance_TeamEquipmentStatus_Unload = 10,  // filled for taking the equipment off
};

// The record of one team-equipment request; the card-team window owns one.
struct st_TeamInstance_TeamEquipment
{
    int Status = eTeamInstance_TeamEquipmentStatus_Reset;
    std::string TNCardTeamID;
    int TeamNum = -1;
    // The team's equipment when the request was made.
    std::string CurTeamEquipmentID;
    // The equipment to put on; empty takes it off.
    std::string TeamEquipmentID;
    int TeamPower = -1;
};

// The card-team part of the last card-team reply.
struct st_UserCardTeamInfo
{
    // DeleteTeam and the team's texts empty, its numbers -1, no members.
    void resetData();

    std::string DeleteTeam;
    SC_TNCardTeam SelfTeam;
};

#endif
