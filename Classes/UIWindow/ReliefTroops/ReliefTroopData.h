#ifndef __RELIEF_TROOP_DATA_H__
#define __RELIEF_TROOP_DATA_H__

#include <string>

// One hero row of the relief windows: a relief hero the player holds (from a friend card), a hero
// a friend offers, or a member slot of a team a friend offers.
struct ReliefTroopHeroData
{
    int Position = 0;  // team slot 1 to 5 of a member slot; 0 otherwise
    int HeroDefinitionID = 0;
    int Usage = 0;
    int AttackPower = 0;
    int HP = 0;
    int RestoreHP = 0;
    int DefensePower = 0;
    int HeroPower = 0;
    int Stars = 0;
    int CardLevel = 0;
    int SkillDefinitionID = 0;
    int SkillLevel = 0;
    std::string SkillDescription;
    std::string FriendID;
    std::string FriendName;
    std::string TNUserHeroCardsID;
    // What a request names: the friend card id of a relief hero, the friend's hero card id else.
    std::string CardID;

    void setSelected(bool bSelected) { setFlag(kSelected, bSelected); }
    void setValid(bool bValid) { setFlag(kValid, bValid); }
    bool getSelected() const { return (m_nFlags & kSelected) != 0; }
    bool getValid() const { return (m_nFlags & kValid) != 0; }

private:
    static constexpr unsigned kSelected = 1u;
    static constexpr unsigned kValid = 2u;
    void setFlag(unsigned nFlag, bool bOn) { m_nFlags = bOn ? (m_nFlags | nFlag) : (m_nFlags & ~nFlag); }
    unsigned m_nFlags = 0;
};

// One team a friend offers for borrowing; slot k holds the member at position k + 1.
struct ReliefTroopData
{
    static const int kSlots = 5;

    std::string TNCardTeamID;
    int TeamNum = 0;
    int TeamPower = 0;
    int TeamSkillID = 0;
    int Usage = 0;
    std::string TeamEquipmentID;
    int EquLevel = 0;
    std::string EquipName;
    int TotalCredit = 0;
    float HP = 0.0f;
    float Attack = 0.0f;
    float Defense = 0.0f;
    float Restore = 0.0f;
    float Skill = 0.0f;
    int EquipSkillID = 0;
    int EquipGoodsID = 0;
    ReliefTroopHeroData slots[kSlots];

    void clear() { *this = ReliefTroopData(); }
};

// A copy of one of the player's friends, as the relief friend list shows it.
struct ReliefTroopFriendData
{
    std::string TNFriendsID;
    std::string TNUserID;
    int Level = 0;
    int UserID = 0;
    std::string GuildName;
    std::string UserName;
    std::string UserPhoto;
};

#endif
