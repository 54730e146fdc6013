/*
 * Copies the player's stored friend cards into a flat list of rows that windows can index. The
 * list is a snapshot: it follows the store only when getHeroData() runs again, and the shared
 * object is created on first use and dropped by the purge.
 */
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"

#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"

namespace {
ReliefTroop_HeroData* s_pHeroData = nullptr;
}

ReliefTroop_HeroData* ReliefTroop_HeroData::shared()
{
    if (!s_pHeroData) {
        s_pHeroData = new ReliefTroop_HeroData();
        ns_PurgeRegistry::registerPurge("ReliefTroop_HeroData", &ReliefTroop_HeroData::purgeShared);
    }
    return s_pHeroData;
}

void ReliefTroop_HeroData::purgeShared()
{
    if (!s_pHeroData) return;
    ReliefTroop_HeroData* pOld = s_pHeroData;
    s_pHeroData = nullptr;
    pOld->release();
}

ReliefTroop_HeroData::~ReliefTroop_HeroData()
{
    if (s_pHeroData == this) s_pHeroData = nullptr;
}

bool ReliefTroop_HeroData::getHeroData()
{
    // Emptying the list ends the life of the old rows: references, indexes and selections taken
    // from it earlier no longer hold.
    m_vecHeroes.clear();
    for (const auto& entry : CUserData::shared()->m_mapTNFriendCard) {
        const SC_TNFriendCard* pCard = entry.second;
        // Null entries add no row, so a row's index can be lower than its card's position in the
        // map.
        if (!pCard) continue;
        ReliefTroopHeroData row;
        row.HeroDefinitionID = pCard->HeroDefinitionID;
        row.Usage = pCard->Usage;
        row.AttackPower = pCard->AttackPower;
        row.HP = pCard->HP;
        row.RestoreHP = pCard->RestoreHP;
        row.DefensePower = pCard->DefensePower;
        row.HeroPower = pCard->HeroPower;
        row.Stars = pCard->Stars;
        row.CardLevel = pCard->CardLevel;
        row.SkillDefinitionID = pCard->SkillDefinitionID;
        row.SkillLevel = pCard->SkillLevel;
        row.FriendID = pCard->FriendID;
        row.FriendName = pCard->FriendName;
        row.TNUserHeroCardsID = pCard->TNUserHeroCardsID;
        // CardID takes the friend card's own id; the hero card id stays apart in
        // TNUserHeroCardsID.
        row.CardID = pCard->TNFriendCardID;
        m_vecHeroes.push_back(row);
    }
    // True even when no card is stored; the caller sees that from the empty list.
    return true;
}
