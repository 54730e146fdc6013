#ifndef __COMBAT_TEAM_H__
#define __COMBAT_TEAM_H__

#include <string>
#include <vector>

// One hero of a battle team, as the team window (from a hero card and its definition) or the
// fight's enemy loader (from a boss slot and its definition) fills it. A role is set up from it.
struct SC_CombatTeamMember
{
    int Position;               // slot 1 to 5; the role index is Position - 1
    int SkillDefinitionID;
    int SkillLevel;
    int HP;                     // hit points at the start of the battle
    int Attack;
    int Restore;
    int Defense;
    int Porperty;               // element: 1 water, 2 fire, 3 wood, 4 light, 5 dark
    std::string HeroName;
    int Level;
    int Stars;
    std::string HeroAnimation;  // base name of the skeleton files
    int AnimationDirection;
    std::string ReleaseSkillSound;
    int BulletFlyingTime;       // thirtieths of a second
    int BulletDefinitionID;     // the missile kind
    int ShootPointX;
    int ShootPointY;
    int MeleeUnit;              // 2 marks a melee hero
    int ShrinkRatio;            // percent
    int UpwardOffset;

    SC_CombatTeamMember()
        : Position(0), SkillDefinitionID(0), SkillLevel(0), HP(0), Attack(0), Restore(0), Defense(0), Porperty(0),
          Level(0), Stars(0), AnimationDirection(1), BulletFlyingTime(0), BulletDefinitionID(-1), ShootPointX(-1),
          ShootPointY(-1), MeleeUnit(1), ShrinkRatio(100), UpwardOffset(0)
    {
    }
};

// The fields a member takes from its hero definition for name, figure and missile, the same for
// a player's card and an enemy slot. A template so that this header needs no game-data header.
template <typename HeroDefinition>
void copyHeroFigure(SC_CombatTeamMember& member, const HeroDefinition& hero)
{
    member.HeroName = hero.HeroName;
    member.HeroAnimation = hero.HeroAnimation;
    member.AnimationDirection = hero.AnimationDirection;
    member.ReleaseSkillSound = hero.ReleaseSkillSound;
    member.BulletFlyingTime = hero.BulletFlyingTime;
    member.BulletDefinitionID = hero.BulletDefinitionID;
    member.ShootPointX = hero.ShootPointX;
    member.ShootPointY = hero.ShootPointY;
    member.MeleeUnit = hero.MeleeUnit;
    member.ShrinkRatio = hero.ShrinkRatio;
    member.UpwardOffset = hero.UpwardOffset;
}

// The team a battle is started with. The role team reads the team skill and the members; the
// other fields travel with the record for the windows.
struct SC_CombatTeam
{
    std::string TNCardTeamID;
    int TeamNum;
    int Usage;
    int TeamSkillDefinitionID;
    int TeamSkillLevel;
    float TeamSkillBonus;       // percent
    int TeamPower;
    std::string TeamEquipmentID;
    std::vector<SC_CombatTeamMember> Members;  // at most five, one per occupied slot

    SC_CombatTeam()
        : TeamNum(0), Usage(0), TeamSkillDefinitionID(0), TeamSkillLevel(0), TeamSkillBonus(0), TeamPower(0)
    {
    }
};

#endif
