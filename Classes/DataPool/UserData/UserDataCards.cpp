// The card sections of the user data store: own and friends' hero cards, equipment and card
// teams, experience and skill card stacks.

#include "DataPool/UserData/UserData.h"

#include <algorithm>
#include <new>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserDataWriteThrough.h"
#include "base_inc/KVMethod.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoDB::E_TblUserData;
namespace wt = ns_UserDataWriteThrough;

namespace {

// Own and friends' hero cards, equipment and teams are saved to the same database tables but kept
// in separate maps. Each save of them passes one of these two flags, which must agree with the map
// it goes with.
constexpr int kOwnFlag = 0;
constexpr int kFriendFlag = 1;
// A hero's definitions run from its base id through six upgrades.
constexpr int kHeroDefinitionSpan = 7;
// A combination names five places, and calculateSCTNCardTeamValue looks for one only when a team
// has exactly this many members.
constexpr size_t kTeamSize = 5;

// Null entries are dropped, so the sort comparators below can dereference without checks. The
// pointers are the store's own records, not copies, and their key order is what the stable sorts
// fall back on for ties.
template <typename V>
std::vector<V*> valuesInKeyOrder(const std::map<std::string, V*>& map)
{
    std::vector<V*> records;
    records.reserve(map.size());
    for (const auto& entry : map) {
        if (entry.second) records.push_back(entry.second);
    }
    return records;
}

// A hero card with its name in GBK, converted only when a tie on the numbers needs it.
struct SC_CollegeEntry
{
    SC_TNUserHeroCards* pCard;
    // Both name fields are mutable because the sort sees its entries through const pointers, yet
    // gbkName() still has to fill them in on first use.
    mutable bool bNamed;
    mutable std::string strGbkName;

    const std::string& gbkName() const
    {
        // The flag is set before the lookup, so a card whose definition is missing is not looked
        // up again at each comparison; its name simply stays empty.
        if (!bNamed) {
            bNamed = true;
            // A card without a hero definition sorts as if its name were empty.
            const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
            if (pHero) KelvoHelper::CKVMethod::utf8_to_mbcs(pHero->HeroName, strGbkName);
        }
        return strGbkName;
    }
};

// One (HeroNum, skill) pair of a team combination or of a member's hero definition.
struct SC_CombPair
{
    int nHeroNum;
    int nSkill;
};

// Whether the members' pairs make up the combination's five pairs, each claimed once.
bool matchesComb(const std::vector<SC_CombPair>& members, const SC_TeamCombDefinition& comb)
{
    // The order of the members does not matter, only that each finds a free place with the same
    // hero number and skill. With places (1,10), (2,20), (3,30), (4,40), (5,50), the same pairs
    // reversed match, while a second (1,10) finds its place already claimed and fails the team.
    const SC_CombPair places[kTeamSize] = {{comb.TeamMember1, comb.Member1Skill},
                                           {comb.TeamMember2, comb.Member2Skill},
                                           {comb.TeamMember3, comb.Member3Skill},
                                           {comb.TeamMember4, comb.Member4Skill},
                                           {comb.TeamMember5, comb.Member5Skill}};
    bool claimed[kTeamSize] = {false, false, false, false, false};
    for (const SC_CombPair& member : members) {
        bool bFound = false;
        for (size_t i = 0; i < kTeamSize && !bFound; ++i) {
            if (claimed[i] || places[i].nHeroNum != member.nHeroNum || places[i].nSkill != member.nSkill) continue;
            claimed[i] = true;
            bFound = true;
        }
        if (!bFound) return false;
    }
    // True here means that each member found a place, not that the places are all filled. The
    // caller must therefore pass exactly five members; a shorter list of fitting pairs would also
    // get this far.
    return true;
}

}  // namespace

// Returns the stored record itself, so a change to its fields alters memory without writing the
// database. setSCTNUserHeroCardsUsed shows the usual way round this: change a copy and save that.
SC_TNUserHeroCards* CUserData::getSCTNUserHeroCards(const char* szKey) const
{
    return wt::findRec(m_mapTNUserHeroCards, szKey);
}

SC_TNUserHeroCards* CUserData::getSCTNFriendHeroCards(const char* szKey) const
{
    return wt::findRec(m_mapTNFriendHeroCards, szKey);
}

SC_TNUserEquipment* CUserData::getSCTNUserEquipment(const char* szKey) const
{
    return wt::findRec(m_mapTNUserEquipment, szKey);
}

SC_TNUserEquipment* CUserData::getSCTNFriendEquipment(const char* szKey) const
{
    return wt::findRec(m_mapTNFriendEquipment, szKey);
}

SC_TNCardTeam* CUserData::getSCUserCardTeam(const char* szKey) const
{
    return wt::findRec(m_mapUserCardTeam, szKey);
}

SC_TNUserExpCards* CUserData::getSCTNUserExpCards(const char* szKey) const
{
    return wt::findRec(m_mapTNUserExpCards, szKey);
}

SC_TNUserSkillCards* CUserData::getSCTNUserSkillCards(const char* szKey) const
{
    return wt::findRec(m_mapTNUserSkillCards, szKey);
}

// Searches by the skill rather than by the map's key, so it walks the whole map in the worst case.
// If several stacks had the same skill, the first in key order would be returned.
SC_TNUserSkillCards* CUserData::getSCTNUserSkillCards(int nSkillDefinitionID) const
{
    for (const auto& entry : m_mapTNUserSkillCards) {
        if (entry.second && entry.second->SkillDefinitionID == nSkillDefinitionID) return entry.second;
    }
    return nullptr;
}

// Answers 1 only when a single own card has both the exact skill and a hero definition in the
// range of the given base; the two may not come from different cards.
int CUserData::isUserHeroCardExist(int nBaseHeroDefinitionID, int nSkillDefinitionID)
{
    for (const auto& entry : m_mapTNUserHeroCards) {
        const SC_TNUserHeroCards* pCard = entry.second;
        if (!pCard || pCard->SkillDefinitionID != nSkillDefinitionID) continue;
        // In 64 bits, so a base near INT_MAX does not wrap.
        long long nOffset = (long long)pCard->HeroDefinitionID - nBaseHeroDefinitionID;
        // With a base of 300, card definitions 300 to 306 give offsets 0 to 6 and are accepted;
        // 307 gives 7 and 299 gives -1, and both are refused.
        if (nOffset >= 0 && nOffset < kHeroDefinitionSpan) return 1;
    }
    return 0;
}

int CUserData::getTeamSkillIDByTeamEquipmentID(const char* szTNUserEquipmentID)
{
    // An empty id would otherwise match the first team whose TeamEquipmentID is empty. The answer
    // for no match is -1 and not 0, because 0 is what calculateSCTNCardTeamValue stores for a team
    // without a combination.
    if (!szTNUserEquipmentID || !szTNUserEquipmentID[0]) return -1;
    for (const auto& entry : m_mapUserCardTeam) {
        if (entry.second && entry.second->TeamEquipmentID == szTNUserEquipmentID) return entry.second->TeamSkillID;
    }
    return -1;
}

// Cards in use come first, then more stars, then more experience, then the name. Cards equal in
// all four keep their key order, since the entries are collected from the map in that order and
// the sort is stable.
std::vector<SC_TNUserHeroCards*> CUserData::getVecSCTNUserHeroCards_UseInHeroCollege() const
{
    std::vector<SC_CollegeEntry> entries;
    entries.reserve(m_mapTNUserHeroCards.size());
    for (const auto& entry : m_mapTNUserHeroCards) {
        if (entry.second) entries.push_back(SC_CollegeEntry{entry.second, false, std::string()});
    }
    // Pointers are sorted, so the names stay where they were converted.
    std::vector<const SC_CollegeEntry*> order;
    order.reserve(entries.size());
    // These pointers lead into the entries vector, which must not grow or be reordered from here
    // until the cards are copied out.
    for (const SC_CollegeEntry& entry : entries) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const SC_CollegeEntry* a, const SC_CollegeEntry* b) {
        if (a->pCard->Used != b->pCard->Used) return a->pCard->Used > b->pCard->Used;
        if (a->pCard->Stars != b->pCard->Stars) return a->pCard->Stars > b->pCard->Stars;
        if (a->pCard->TotalExp != b->pCard->TotalExp) return a->pCard->TotalExp > b->pCard->TotalExp;
        // std::string compares as unsigned bytes, a prefix first.
        return a->gbkName() < b->gbkName();
    });
    std::vector<SC_TNUserHeroCards*> cards;
    cards.reserve(order.size());
    for (const SC_CollegeEntry* pEntry : order) cards.push_back(pEntry->pCard);
    return cards;
}

// The weakest cards come first: fewest stars, then least experience. A card with 1 star and 900
// experience therefore precedes one with 2 stars and 0 experience.
std::vector<SC_TNUserHeroCards*> CUserData::getVecSCTNUserHeroCards_UseInHeroResolve() const
{
    std::vector<SC_TNUserHeroCards*> cards = valuesInKeyOrder(m_mapTNUserHeroCards);
    std::stable_sort(cards.begin(), cards.end(), [](const SC_TNUserHeroCards* a, const SC_TNUserHeroCards* b) {
        if (a->Stars != b->Stars) return a->Stars < b->Stars;
        return a->TotalExp < b->TotalExp;
    });
    return cards;
}

std::vector<SC_TNUserExpCards*> CUserData::getSortedVecSCTNUserExpCards() const
{
    std::vector<SC_TNUserExpCards*> stacks = valuesInKeyOrder(m_mapTNUserExpCards);
    std::stable_sort(stacks.begin(), stacks.end(), [](const SC_TNUserExpCards* a, const SC_TNUserExpCards* b) {
        return a->ExpCardNum > b->ExpCardNum;
    });
    return stacks;
}

// Larger stacks come first and equal amounts go by ascending skill id. Stacks of 5 of skill 12, 5
// of skill 7 and 9 of skill 30 come out as 30, 7, 12.
std::vector<SC_TNUserSkillCards*> CUserData::getSortedVecSCTNUserSkillCards() const
{
    std::vector<SC_TNUserSkillCards*> stacks = valuesInKeyOrder(m_mapTNUserSkillCards);
    std::stable_sort(stacks.begin(), stacks.end(), [](const SC_TNUserSkillCards* a, const SC_TNUserSkillCards* b) {
        if (a->Amount != b->Amount) return a->Amount > b->Amount;
        return a->SkillDefinitionID < b->SkillDefinitionID;
    });
    return stacks;
}

int CUserData::updateRecTNUserHeroCards(SC_TNUserHeroCards* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserHeroCards, m_mapTNUserHeroCards, pRecord, kOwnFlag);
}

int CUserData::updateRecTNFriendHeroCards(SC_TNUserHeroCards* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserHeroCards, m_mapTNFriendHeroCards, pRecord, kFriendFlag);
}

int CUserData::updateRecTNUserEquipment(SC_TNUserEquipment* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserEquipment, m_mapTNUserEquipment, pRecord, kOwnFlag);
}

int CUserData::updateRecTNFriendEquipment(SC_TNUserEquipment* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserEquipment, m_mapTNFriendEquipment, pRecord, kFriendFlag);
}

int CUserData::updateRecTNUserExpCards(const SC_TNUserExpCards* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserExpCards, m_mapTNUserExpCards, pRecord);
}

int CUserData::updateRecTNUserSkillCards(const SC_TNUserSkillCards* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserSkillCards, m_mapTNUserSkillCards, pRecord);
}

int CUserData::updateRecUserCardTeam(SC_TNCardTeam* pTeam)
{
    return saveCardTeam(pTeam, kOwnFlag, false, m_mapUserCardTeam);
}

int CUserData::updateRecFriendCardTeam(SC_TNCardTeam* pTeam)
{
    return saveCardTeam(pTeam, kFriendFlag, true, m_mapFriendCardTeam);
}

// Writes the database first and the map second. bUpsertMembers selects saveRec instead of
// insertRec for the member rows, and only friends' teams ask for it. The caller keeps ownership of
// pTeam, as the map receives a copy, but its CardTeamFlag is overwritten.
int CUserData::saveCardTeam(SC_TNCardTeam* pTeam, int nFlag, bool bUpsertMembers,
                            std::map<std::string, SC_TNCardTeam*>& map)
{
    if (!pTeam) return 0;
    pTeam->CardTeamFlag = nFlag;
    const E_TblUserData eTeams = KelvoDB::TblUserData_TNCardTeam;
    const E_TblUserData eMembers = KelvoDB::TblUserData_TNCardTeamMember;
    // Tables are made before the transaction, which must not roll a CREATE back.
    if (!CUserDataSql::createTblIfNotExist(eTeams) || !CUserDataSql::createTblIfNotExist(eMembers)) return 0;
    {
        // The team's row and its member rows change together or not at all.
        KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
        if (!transaction.isOpen()) return 0;
        if (!CUserDataSql::saveRec(eTeams, pTeam)) return 0;
        std::vector<KelvoDB::SC_Condition> conditions;
        // Member rows are found by the key column of the team table, so they must have a column of
        // that same name. Removing them all first keeps members that have left the team from
        // staying behind in the table.
        conditions.emplace_back(CUserDataTbl::getKeyInDB(eTeams), pTeam->TNCardTeamID.c_str(), true);
        if (!CUserDataSql::deleteRec(eMembers, conditions)) return 0;
        for (const SC_TNCardTeamMember& member : pTeam->vecCardTeamMember) {
            bool bWritten = bUpsertMembers ? CUserDataSql::saveRec(eMembers, &member)
                                           : CUserDataSql::insertRec(eMembers, &member);
            if (!bWritten) return 0;
        }
        if (!transaction.commit()) return 0;
    }

    // The map is touched only after the commit, so a failed write returns without having replaced
    // or added an entry.
    auto it = map.find(pTeam->TNCardTeamID);
    // A known team is overwritten in place, so pointers obtained earlier from getSCUserCardTeam
    // stay valid and show the new values.
    if (it != map.end() && it->second) return assignSCTNCardTeam(it->second, pTeam);
    SC_TNCardTeam* pCopy = new (std::nothrow) SC_TNCardTeam();
    if (!pCopy) return 0;
    if (!assignSCTNCardTeam(pCopy, pTeam)) {
        delete pCopy;
        return 0;
    }
    // Here the key exists with a null value. The slot is filled directly because emplace does not
    // replace an entry that is already present.
    if (it != map.end()) {
        it->second = pCopy;
        return 1;
    }
    if (!map.emplace(pCopy->TNCardTeamID, pCopy).second) {
        delete pCopy;
        return 0;
    }
    return 1;
}

int CUserData::deleteRecTNUserHeroCards(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNUserHeroCards, m_mapTNUserHeroCards, szKey);
}

int CUserData::deleteRecTNUserExpCards(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNUserExpCards, m_mapTNUserExpCards, szKey);
}

int CUserData::deleteRecTNUserSkillCards(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNUserSkillCards, m_mapTNUserSkillCards, szKey);
}

int CUserData::setSCTNUserHeroCardsUsed(const char* szKey, bool bUsed)
{
    const SC_TNUserHeroCards* pStored = getSCTNUserHeroCards(szKey);
    if (!pStored) return 0;
    // The stored card changes only once its row is written.
    SC_TNUserHeroCards copy = *pStored;
    copy.Used = bUsed ? 1 : 0;
    return updateRecTNUserHeroCards(&copy);
}

// Saves the team's own row only and leaves the member rows alone, which makes it lighter than
// updateRecUserCardTeam. The stored team is changed before the write, so a failed write has to put
// the previous power back.
int CUserData::updateTeamPower(const char* szTNCardTeamID, int nTeamPower)
{
    SC_TNCardTeam* pTeam = getSCUserCardTeam(szTNCardTeamID);
    if (!pTeam) return 0;
    const int nPrevious = pTeam->TeamPower;
    pTeam->TeamPower = nTeamPower;
    if (CUserDataSql::saveRec(KelvoDB::TblUserData_TNCardTeam, pTeam)) return 1;
    pTeam->TeamPower = nPrevious;
    return 0;
}

// Fills in TeamPower and TeamSkillID in pTeam but saves nothing; that is left to the caller. One
// member without a card in the chosen map, or without a hero definition, returns 0 with both
// fields untouched. A team with no members succeeds with 0 in both.
int CUserData::calculateSCTNCardTeamValue(SC_TNCardTeam* pTeam, bool bOwn)
{
    if (!pTeam) return 0;
    const std::map<std::string, SC_TNUserHeroCards*>& cards = bOwn ? m_mapTNUserHeroCards : m_mapTNFriendHeroCards;
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    std::vector<SC_CombPair> pairs;
    pairs.reserve(pTeam->vecCardTeamMember.size());
    long long nPower = 0;
    for (const SC_TNCardTeamMember& member : pTeam->vecCardTeamMember) {
        const SC_TNUserHeroCards* pCard = wt::findRec(cards, member.TNUserHeroCardsID.c_str());
        if (!pCard) return 0;
        const SC_HeroDefinition* pHero = pDefinitions->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        if (!pHero) return 0;
        // The definition's skill, not the card's: a replaced skill does not break a combination.
        pairs.push_back(SC_CombPair{pHero->HeroNum, pHero->SkillDefinitionID});
        nPower += pCard->HeroPower;
    }

    int nSkill = 0;
    if (pairs.size() == kTeamSize) {
        // The first member only narrows the candidates; matchesComb then checks all five pairs.
        // The first candidate that matches decides the skill, and without one it stays 0.
        for (const SC_TeamCombDefinition* pComb :
             pDefinitions->getSCTeamCombDefinition(pairs[0].nHeroNum, pairs[0].nSkill)) {
            if (pComb && matchesComb(pairs, *pComb)) {
                nSkill = pComb->SkillDefinitionID;
                break;
            }
        }
    }
    pTeam->TeamPower = (int)nPower;
    pTeam->TeamSkillID = nSkill;
    return 1;
}

int CUserData::assignSCTNCardTeam(SC_TNCardTeam* pDest, const SC_TNCardTeam* pSource)
{
    if (!pDest || !pSource) return 0;
    // Saving a stored team passes the same object as source and target, and that has to count as
    // success.
    if (pDest == pSource) return 1;
    *pDest = *pSource;
    return 1;
}
