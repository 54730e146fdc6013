/*
 * Keeps the player's own heroes and the friends' heroes as sorted lists and hands them out as
 * views. The sorted lists own the items and are built when shared() creates the model; the views
 * and the five element lists hold pointers into them, so a flag set through one is seen through
 * the others. A view has to be built for a team before positions, items or flags are asked for,
 * because those work on the last view. Filter 0 means the whole view, 1 to 5 an element list.
 */
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"

#include <algorithm>
#include <map>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"
#include "base_inc/KVMethod.h"

namespace {

// A card to sort: its numeric keys, and its hero name in GBK, converted on first need only
// (most pairs are told apart by the numbers).
struct SortEntry
{
    // Borrowed from the key in the user data map; the list builders copy the id out before they
    // return.
    const std::string* pKey;
    int nHeroDefinitionID;
    int nStars;
    int nSecond;  // total experience of an own card, card level of a friend's
    mutable bool bNameReady;
    mutable std::string strName;

    const std::string& name() const
    {
        // Marked ready before the lookup, so a hero without a definition is tried once and keeps
        // an empty name, which sorts first on a tie.
        if (!bNameReady) {
            bNameReady = true;
            const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(nHeroDefinitionID);
            if (pDef) KelvoHelper::CKVMethod::utf8_to_mbcs(pDef->HeroName, strName);
        }
        return strName;
    }
};

// Stars and the second number higher first, then the GBK name bytewise with a prefix first.
// A strict weak order, so a stable sort keeps equal cards in key order.
bool sortsBefore(const SortEntry& a, const SortEntry& b)
{
    // A card with 5 stars and 100 experience comes before one with 4 stars and 900, as the second
    // number counts only between equal stars.
    if (a.nStars != b.nStars) return a.nStars > b.nStars;
    if (a.nSecond != b.nSecond) return a.nSecond > b.nSecond;
    return a.name() < b.name();
}

// pID picks the id field, so one search serves own and friend items. An empty id gives -1 without
// a search.
template <typename Item>
int indexOf(const std::vector<Item*>& list, const std::string& strID, const std::string Item::*pID)
{
    if (strID.empty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->*pID == strID) return static_cast<int>(i);
    return -1;
}

template <typename Item>
Item* itemAt(const std::vector<Item*>& view, const std::vector<Item*>* elements, int nIndex, int nFilter)
{
    if (nFilter < 0 || nFilter > 5 || nIndex < 0) return nullptr;
    const std::vector<Item*>& list = nFilter == 0 ? view : elements[nFilter - 1];
    // An element list keeps its old entries when the view is empty, so the position must fit the
    // view as well. Filter 3 with position 0 gives the first item of elements[2].
    if (static_cast<size_t>(nIndex) >= list.size() || static_cast<size_t>(nIndex) >= view.size()) return nullptr;
    return list[nIndex];
}

template <typename Item>
void setFlag(std::vector<Item*>& view, const std::string& strID, const std::string Item::*pID,
             ETeamInstance_TeamMemberFlags eFlags)
{
    int nIndex = indexOf(view, strID, pID);
    if (nIndex >= 0) view[nIndex]->MemberFlags = eFlags;
}

}  // namespace

SC_TNUserHeroCards* HeroTeamMemberItem::getCard() const
{
    // Looked up on each call instead of being kept in the item, so a card gone from the user data
    // comes back as null, which the callers here test for.
    return CUserData::shared()->getSCTNUserHeroCards(TNUserHeroCardsID.c_str());
}

SC_TNFriendCard* FriendHeroMemberItem::getCard() const
{
    return CUserData::shared()->getSCTNFriendCard(TNFriendCardID.c_str());
}

CGuiHeroTeamModel* CGuiHeroTeamModel::s_pShared = nullptr;

CGuiHeroTeamModel* CGuiHeroTeamModel::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiHeroTeamModel();
        // Registered once per instance: after a purge the next shared() builds a new model from
        // the user data of that moment and registers again.
        ns_PurgeRegistry::registerPurge("CGuiHeroTeamModel", &CGuiHeroTeamModel::purgeShared);
        s_pShared->getListSCTNUserHeroCards();
        s_pShared->getListSCTNUserFriendHeroCards();
    }
    return s_pShared;
}

void CGuiHeroTeamModel::purgeShared()
{
    if (!s_pShared) return;
    CGuiHeroTeamModel* pOld = s_pShared;
    // Cleared before the release, so the static does not point to a model being destroyed.
    s_pShared = nullptr;
    pOld->release();
}

CGuiHeroTeamModel::CGuiHeroTeamModel() { resetMemberData(); }

CGuiHeroTeamModel::~CGuiHeroTeamModel() { resetMemberData(); }

void CGuiHeroTeamModel::resetMemberData()
{
    // The views go first because they point into the two owning lists cleared at the end.
    m_viewHero.clear();
    m_viewFriendHero.clear();
    for (int i = 0; i < 5; ++i) {
        m_elementHero[i].clear();
        m_elementFriendHero[i].clear();
    }
    m_listHero.clear();
    m_listFriendHero.clear();
}

void CGuiHeroTeamModel::getListSCTNUserHeroCards()
{
    std::vector<SortEntry> entries;
    entries.reserve(CUserData::shared()->m_mapTNUserHeroCards.size());
    for (const auto& entry : CUserData::shared()->m_mapTNUserHeroCards) {
        const SC_TNUserHeroCards* pCard = entry.second;
        if (!pCard) continue;
        entries.push_back({&entry.first, pCard->HeroDefinitionID, pCard->Stars, pCard->TotalExp, false, std::string()});
    }
    std::stable_sort(entries.begin(), entries.end(), sortsBefore);
    // Appends without clearing, so a list that already has items needs resetMemberData() first;
    // otherwise heroes would be doubled and a growing vector could move the items the views point
    // to.
    m_listHero.reserve(entries.size());
    for (const SortEntry& e : entries) {
        HeroTeamMemberItem item;
        item.HeroDefinitionID = e.nHeroDefinitionID;
        item.TNUserHeroCardsID = *e.pKey;
        m_listHero.push_back(item);
    }
}

void CGuiHeroTeamModel::getListSCTNUserFriendHeroCards()
{
    std::vector<SortEntry> entries;
    entries.reserve(CUserData::shared()->m_mapTNFriendCard.size());
    for (const auto& entry : CUserData::shared()->m_mapTNFriendCard) {
        const SC_TNFriendCard* pCard = entry.second;
        if (!pCard) continue;
        entries.push_back({&entry.first, pCard->HeroDefinitionID, pCard->Stars, pCard->CardLevel, false, std::string()});
    }
    std::stable_sort(entries.begin(), entries.end(), sortsBefore);
    m_listFriendHero.reserve(entries.size());
    for (const SortEntry& e : entries) {
        FriendHeroMemberItem item;
        item.HeroDefinitionID = e.nHeroDefinitionID;
        item.TNFriendCardID = *e.pKey;
        m_listFriendHero.push_back(item);
    }
}

CGuiHeroTeamModel::HeroView& CGuiHeroTeamModel::getHeroTeamMemberArrayWithCurHeroTeam(
    const st_TeamInstance_HeroTeam* pTeam, const std::string* pIDs)
{
    // The caller gets a reference to this member, so the next call changes what it sees. A null
    // team leaves the view empty and the element lists untouched.
    m_viewHero.clear();
    if (!pTeam) return m_viewHero;
    for (HeroTeamMemberItem& item : m_listHero) {
        const SC_TNUserHeroCards* pCard = item.getCard();
        if (!pCard) continue;
        // In needs the id both among the team's saved ids and in pIDs: saved A and B with pIDs A
        // and C marks A as In, B and C as Out, and null pIDs marks all three Out. A card with Used
        // 0 keeps its earlier flag but is still listed.
        if (pCard->Used != 0) {
            bool bInTeam = false;
            bool bChosen = false;
            if (!item.TNUserHeroCardsID.empty()) {
                for (const st_TeamInstance_HeroTeamMember& member : pTeam->Members)
                    bInTeam = bInTeam || member.SavedTNUserHeroCardsID == item.TNUserHeroCardsID;
                for (int i = 0; pIDs && i < eTeamInstance_Member_Count; ++i)
                    bChosen = bChosen || pIDs[i] == item.TNUserHeroCardsID;
            }
            item.MemberFlags = bInTeam && bChosen ? eTeamInstance_TeamMemberFlags_In : eTeamInstance_TeamMemberFlags_Out;
        }
        m_viewHero.push_back(&item);
    }
    setAllPropertyHeroList();
    return m_viewHero;
}

CGuiHeroTeamModel::FriendView& CGuiHeroTeamModel::getFriendHeroTeamMemberArrayWithCurHeroTeam(
    const st_TeamInstance_HeroTeam* pTeam, const std::string* /*pIDs*/, const bool* /*pFriendBits*/)
{
    m_viewFriendHero.clear();
    if (!pTeam) return m_viewFriendHero;
    for (FriendHeroMemberItem& item : m_listFriendHero) {
        if (item.getCard()) m_viewFriendHero.push_back(&item);
    }
    setAllPropertyFriendHeroList();
    return m_viewFriendHero;
}

void CGuiHeroTeamModel::setAllPropertyHeroList()
{
    if (m_viewHero.empty()) return;
    for (HeroView& list : m_elementHero) list.clear();
    // Walking the view in order keeps its sorting within each element list. Element 1 goes to list
    // 0 and element 5 to list 4; a hero with another value is found under filter 0 only.
    for (HeroTeamMemberItem* pItem : m_viewHero) {
        const SC_TNUserHeroCards* pCard = pItem->getCard();
        int nElement = pCard ? pCard->Porperty : 0;
        if (nElement >= 1 && nElement <= 5) m_elementHero[nElement - 1].push_back(pItem);
    }
}

void CGuiHeroTeamModel::setAllPropertyFriendHeroList()
{
    if (m_viewFriendHero.empty()) return;
    for (FriendView& list : m_elementFriendHero) list.clear();
    for (FriendHeroMemberItem* pItem : m_viewFriendHero) {
        // A friend's element is read from the hero definition, an own hero's from the card;
        // without a definition the friend appears under filter 0 only.
        const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pItem->HeroDefinitionID);
        int nElement = pDef ? pDef->Porperty : 0;
        if (nElement >= 1 && nElement <= 5) m_elementFriendHero[nElement - 1].push_back(pItem);
    }
}

void CGuiHeroTeamModel::setTeamMemberFlags(const std::string& strID, ETeamInstance_TeamMemberFlags eFlags)
{
    setFlag(m_viewHero, strID, &HeroTeamMemberItem::TNUserHeroCardsID, eFlags);
}

void CGuiHeroTeamModel::setTeamFriendMemberFlags(const std::string& strID, ETeamInstance_TeamMemberFlags eFlags)
{
    setFlag(m_viewFriendHero, strID, &FriendHeroMemberItem::TNFriendCardID, eFlags);
}

int CGuiHeroTeamModel::getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(const std::string& strID, int nFilter)
{
    // The position holds for this filter only: a hero at 2 in the view may be at 0 in its element
    // list. An unknown id gives -1 too.
    if (nFilter < 0 || nFilter > 5) return -1;
    return indexOf(nFilter == 0 ? m_viewHero : m_elementHero[nFilter - 1], strID, &HeroTeamMemberItem::TNUserHeroCardsID);
}

int CGuiHeroTeamModel::getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID(const std::string& strID,
                                                                                        int nFilter)
{
    if (nFilter < 0 || nFilter > 5) return -1;
    return indexOf(nFilter == 0 ? m_viewFriendHero : m_elementFriendHero[nFilter - 1], strID,
                   &FriendHeroMemberItem::TNFriendCardID);
}

HeroTeamMemberItem* CGuiHeroTeamModel::getHeroTeamMemberItemWithIndex(int nIndex, int nFilter)
{
    return itemAt(m_viewHero, m_elementHero, nIndex, nFilter);
}

FriendHeroMemberItem* CGuiHeroTeamModel::getFriendHeroTeamMemberItemWithIndex(int nIndex, int nFilter)
{
    // Takes a position within the same filter's list and gives null when it does not fit, so the
    // result needs a test before use.
    return itemAt(m_viewFriendHero, m_elementFriendHero, nIndex, nFilter);
}
