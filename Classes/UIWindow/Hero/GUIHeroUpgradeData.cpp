/*
 * Keeps the level-up window's hero, card lists and slots, and does the sums on them. The hero is
 * held as a key and a definition id, and the records are looked up at each use. update_Hero_Info
 * picks the hero at the index and sets the target level, and fillDataToVec_UserExpCard copies the
 * player's stacks. Sift_ExpCard_ToFill_DataVector builds on both, so they have to run before it.
 * Gold and level come from the player record at each call and count as 0 without one.
 */
#include "UIWindow/Hero/GUIHeroUpgradeData.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "base/CCConsole.h"

void SC_Hero_Upgrade_Data::Clear_Hero_Upgrade_Data()
{
    TotalExp = 0;
    GoldCost = 0;
    // A fresh slot drops the key and the icon together with the count.
    for (_SC_UpgradeExpCard& slot : Slots) slot = _SC_UpgradeExpCard();
}

CGUIHeroUpgradeData* CGUIHeroUpgradeData::s_pShared = nullptr;

CGUIHeroUpgradeData* CGUIHeroUpgradeData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGUIHeroUpgradeData();
        ns_PurgeRegistry::registerPurge("CGUIHeroUpgradeData", &CGUIHeroUpgradeData::purgeShared);
    }
    return s_pShared;
}

void CGUIHeroUpgradeData::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

CGUIHeroUpgradeData::~CGUIHeroUpgradeData() = default;

namespace {

int playerGold()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nGameCurrency : 0;
}

int playerLevel()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nLevel : 0;
}

}  // namespace

// ---- arithmetic

int CGUIHeroUpgradeData::getHeroLevelTotalExp(int nLevel, int, int, int nLevelStepExp)
{
    // The sum of the steps below the level: level 5 with step 100 gives 5 * 4 * 100 / 2 = 1000,
    // which is 100 + 200 + 300 + 400. Level 1 gives 0. One of two neighbouring numbers is even, so
    // the halving loses nothing.
    return nLevel * (nLevel - 1) * nLevelStepExp / 2;
}

int CGUIHeroUpgradeData::getHeroLevelNeedExp(int nLevel, int nMinLevel, int nLevelStepExp)
{
    // With minimum level 1 and step 100, level 4 needs 400, the gap between the totals of level 5
    // (1000) and level 4 (600).
    return (nLevel + 1 - nMinLevel) * nLevelStepExp;
}

int CGUIHeroUpgradeData::getPowerNum(int nHP, int nRestoreHP, int nAttackPower, int nDefensePower)
{
    // HP counts for a fifth, rounded down: 104 HP, 10 restore, 50 attack and 30 defense give 20 +
    // 90 = 110.
    return nHP / 5 + nRestoreHP + nAttackPower + nDefensePower;
}

const char* CGUIHeroUpgradeData::getStarSlotPicture(int k, int nStars, int nMaxStars)
{
    // Slots count from 1. With 3 stars and a cap of 5, slots 1 to 3 are active, 4 and 5 inactive,
    // and 6 has no picture.
    return k <= nStars ? "star_active.png" : k <= nMaxStars ? "star_inactive.png" : "";
}

std::string CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(int nStars)
{
    switch (nStars) {
    case 1: return "banner_gray.png";
    case 3: return "banner_blue.png";
    case 4:
    case 5: return "banner_purple.png";
    case 6:
    case 7: return "banner_gold.png";
    // Two stars land here, as does a count outside 1 to 7.
    default: return "banner_green.png";
    }
}

// ---- current hero

SC_TNUserHeroCards* CGUIHeroUpgradeData::getCurHeroCard() const
{
    if (m_strCurHeroKey.empty()) return nullptr;
    return CUserData::shared()->getSCTNUserHeroCards(m_strCurHeroKey.c_str());
}

SC_HeroDefinition* CGUIHeroUpgradeData::getCurHeroDefinition() const
{
    if (m_nCurHeroDefinitionID == 0) return nullptr;
    return CDefinitionData::shared()->getSCHeroDefinitionByID(m_nCurHeroDefinitionID);
}

void CGUIHeroUpgradeData::clearCurHero()
{
    m_strCurHeroKey.clear();
    m_nCurHeroDefinitionID = 0;
}

// An unknown key changes nothing. A card without a definition becomes current but leaves the
// definition id as it was, and the answer is false.
bool CGUIHeroUpgradeData::takeHero(const std::string& strKey)
{
    if (strKey.empty()) return false;
    SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(strKey.c_str());
    if (!pCard) return false;
    m_strCurHeroKey = strKey;
    SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    if (!pDef) return false;
    m_nCurHeroDefinitionID = pDef->HeroDefinitionID;
    return true;
}

bool CGUIHeroUpgradeData::setHeroData(const char* szKey)
{
    // Null is tested first because a std::string cannot be built from it.
    return szKey && takeHero(szKey);
}

bool CGUIHeroUpgradeData::update_Hero_Info()
{
    std::vector<SC_TNUserHeroCards*> vecOrder = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
    if (vecOrder.empty()) return false;
    const int nCount = static_cast<int>(vecOrder.size());
    // The index wraps at both ends: with 5 heroes, -1 becomes 4 and 5 becomes 0. The starting
    // index of -1 therefore picks the last hero, and an index left over from a longer list falls
    // back to the first.
    if (m_nHeroIndex < 0) m_nHeroIndex = nCount - 1;
    if (m_nHeroIndex >= nCount) m_nHeroIndex = 0;
    const SC_TNUserHeroCards* pAt = vecOrder[m_nHeroIndex];
    if (!pAt || pAt->TNUserHeroCardsID.empty()) return false;
    cocos2d::CCLog("Hero_Index : %d", m_nHeroIndex);
    bool bFound = takeHero(pAt->TNUserHeroCardsID);
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(playerLevel());
    if (!pLevel) return false;
    const SC_HeroDefinition* pDef = getCurHeroDefinition();
    // The lower of the two caps holds: a player level that allows 30 and a hero that allows 40
    // give a target of 30.
    m_nTargetLevel = pDef ? std::min(pLevel->MaxLevel, pDef->MaxLevel) : pLevel->MaxLevel;
    // Slots filled for the previous hero do not carry over to this one.
    clearTmpHeroUpgradeData();
    return bFound;
}

bool CGUIHeroUpgradeData::nextVec_Hero_Info()
{
    // May step past the end; update_Hero_Info brings the index back into range.
    ++m_nHeroIndex;
    return update_Hero_Info();
}

bool CGUIHeroUpgradeData::last_Hero_Info()
{
    --m_nHeroIndex;
    return update_Hero_Info();
}

// ---- experience cards and slots

bool CGUIHeroUpgradeData::fillDataToVec_UserExpCard()
{
    // Both lists are emptied first, so after a failed read the working list stays empty.
    m_vecUserExpCard.clear();
    m_vecWorkExpCard.clear();
    const CUserData* pUserData = CUserData::shared();
    if (pUserData->m_mapTNUserExpCards.empty()) return false;
    for (const auto& entry : pUserData->m_mapTNUserExpCards) {
        const SC_TNUserExpCards* pStack = entry.second;
        if (!pStack) return false;
        if (pStack->Amount < 1) continue;
        const SC_ExpCardDefinition* pDef = CDefinitionData::shared()->getSCExpCardDefinitionByID(pStack->ExpCardNum);
        if (!pDef) {
            cocos2d::CCLog("CGUIHeroUpgradeData::fillDataToVec_UserExpCard: no exp card definition %d", pStack->ExpCardNum);
            return false;
        }
        _SC_UserExpCard card;
        card.TNUserExpCardsID = pStack->TNUserExpCardsID;
        card.ExpCardDefinitionID = pStack->ExpCardNum;
        card.ExpCardName = pDef->ExpCardName;
        card.SmallIcon = pDef->SmallIcon;
        card.BaseExperience = pDef->BaseExperience;
        card.Amount = pStack->Amount;
        m_vecUserExpCard.push_back(card);
    }
    // The first list keeps the amounts as read, and the second is the copy that placing cards
    // lowers.
    m_vecWorkExpCard = m_vecUserExpCard;
    return true;
}

void CGUIHeroUpgradeData::sort_vec_UserExpCard_ByExperience()
{
    // Ascending, with equal cards kept in their order. The automatic fill depends on this: it
    // walks from the back for the largest card and from the front for the smallest.
    std::stable_sort(m_vecWorkExpCard.begin(), m_vecWorkExpCard.end(),
                     [](const _SC_UserExpCard& a, const _SC_UserExpCard& b) { return a.BaseExperience < b.BaseExperience; });
}

void CGUIHeroUpgradeData::clear()
{
    m_vecUserExpCard.clear();
    m_vecWorkExpCard.clear();
    m_vecReturnExpCard.clear();
    m_stUpgradeData.Clear_Hero_Upgrade_Data();
}

int CGUIHeroUpgradeData::clearTmpHeroUpgradeData()
{
    m_stUpgradeData.Clear_Hero_Upgrade_Data();
    return 1;
}

int CGUIHeroUpgradeData::clearVec_ReturnExpCardData()
{
    m_vecReturnExpCard.clear();
    return 1;
}

E_AutoAddErrorPrompt CGUIHeroUpgradeData::Sift_ExpCard_ToFill_DataVector()
{
    const int nGold = playerGold();
    // Tested before the clearing, so without gold an earlier selection stays in the slots.
    if (nGold < 1) return E_AutoAdd_GoldNotEnough;
    m_stUpgradeData.Clear_Hero_Upgrade_Data();
    // Starting again from the full amounts gives back the cards that an earlier fill placed.
    m_vecWorkExpCard = m_vecUserExpCard;
    sort_vec_UserExpCard_ByExperience();

    const SC_TNUserHeroCards* pCard = getCurHeroCard();
    const SC_HeroDefinition* pDef = getCurHeroDefinition();
    const int nStep = pDef ? pDef->LevelStepExp : 0;
    // Target level 10 with step 100 means a total of 4500; a card that already has 4200 needs 300.
    // Without a definition the step, and so the total, is 0.
    m_nNeedExp = getHeroLevelTotalExp(m_nTargetLevel, 0, 0, nStep) - (pCard ? pCard->TotalExp : 0);
    if (m_nNeedExp < 1) return E_AutoAdd_HeroLvLimit;
    // Only stacks with cards left reach the owned list; with none there is nothing to place.
    if (m_vecWorkExpCard.empty()) return E_AutoAdd_NoSuitableCard;

    // A point of experience costs one gold, so a single budget covers both the need and the purse.
    int nBudget = std::min(m_nNeedExp, nGold);
    int nPlaced = 0;
    int nSlot = 0;
    // Takes the largest cards first, one slot for each stack used. With a budget of 650 and stacks
    // of 500 x 1 and 100 x 5, it takes one 500 and one 100 and leaves 50.
    for (auto it = m_vecWorkExpCard.rbegin(); it != m_vecWorkExpCard.rend() && nSlot < SC_Hero_Upgrade_Data::SlotCount; ++it) {
        int nTaken = 0;
        while (it->Amount > 0 && nBudget >= it->BaseExperience) {
            --it->Amount;
            nBudget -= it->BaseExperience;
            nPlaced += it->BaseExperience;
            ++nTaken;
        }
        if (nTaken > 0) m_stUpgradeData.Slots[nSlot++] = {it->TNUserExpCardsID, it->SmallIcon, nTaken, it->BaseExperience};
    }
    if (nPlaced == 0) {
        // Every card is worth more than the budget: the smallest one overshoots the least.
        _SC_UserExpCard& smallest = m_vecWorkExpCard.front();
        --smallest.Amount;
        m_stUpgradeData.Slots[0] = {smallest.TNUserExpCardsID, smallest.SmallIcon, 1, smallest.BaseExperience};
        m_stUpgradeData.TotalExp = m_stUpgradeData.GoldCost = smallest.BaseExperience;
        return E_AutoAdd_Filled;
    }
    // In the example above, 50 are left, so one more 100 is placed and the total is 700. It takes
    // a slot of its own even when its stack already has one, so the slots read 500 x 1, 100 x 1,
    // 100 x 1. With all six slots in use, the rest stays open.
    if (nBudget >= 1 && nSlot < SC_Hero_Upgrade_Data::SlotCount) {
        // The rest of the need is smaller than any card left: one more card reaches it.
        for (_SC_UserExpCard& card : m_vecWorkExpCard) {
            if (card.Amount < 1) continue;
            --card.Amount;
            nPlaced += card.BaseExperience;
            m_stUpgradeData.Slots[nSlot++] = {card.TNUserExpCardsID, card.SmallIcon, 1, card.BaseExperience};
            break;
        }
    }
    m_stUpgradeData.TotalExp = m_stUpgradeData.GoldCost = nPlaced;
    return E_AutoAdd_Filled;
}

int CGUIHeroUpgradeData::getFillExpCardPosCount() const
{
    int nCount = 0;
    for (const _SC_UpgradeExpCard& slot : m_stUpgradeData.Slots)
        if (slot.Count > 0) ++nCount;
    return nCount;
}

int CGUIHeroUpgradeData::getEmptyPosIndex() const
{
    for (int i = 0; i < SC_Hero_Upgrade_Data::SlotCount; ++i)
        if (m_stUpgradeData.Slots[i].Count < 1) return i;
    return -1;
}

int CGUIHeroUpgradeData::getExpPosIndex(const std::string& strKey) const
{
    // A stack that holds two slots answers with the lower index.
    for (int i = 0; i < SC_Hero_Upgrade_Data::SlotCount; ++i)
        if (m_stUpgradeData.Slots[i].TNUserExpCardsID == strKey) return i;
    return -1;
}

// ---- readiness

bool CGUIHeroUpgradeData::isHaveExpCard() const
{
    // Asks the store, not the window's list, so it also works before fillDataToVec_UserExpCard has
    // run.
    return !CUserData::shared()->m_mapTNUserExpCards.empty();
}

bool CGUIHeroUpgradeData::isHeroCanUp(const SC_TNUserHeroCards* pCard, const SC_HeroDefinition* pDef) const
{
    if (playerGold() < 1000 || !pCard || !pDef) return false;
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(playerLevel());
    if (!pLevel) return false;
    // The same lower cap as the target level in update_Hero_Info: with caps of 30 and 40, a card
    // at 29 can rise and one at 30 cannot.
    return pCard->CardLevel < std::min(pDef->MaxLevel, pLevel->MaxLevel);
}

bool CGUIHeroUpgradeData::isHeroCanEvo(const SC_TNUserHeroCards* pCard, const SC_HeroDefinition* pDef) const
{
    if (!pCard || !pDef) return false;
    // Held at the star cap so that the lookup stays in range; a hero already at the cap is turned
    // down by the star test at the end.
    const int nNextStar = std::min(pCard->Stars + 1, pDef->MaxStars);
    // Stands for no pieces needed: the owned count starts at 0 and passes it.
    int nPiecesNeeded = -1;
    int nCost = 0;
    if (const SC_UpgradationDefinition* pUp = CDefinitionData::shared()->getSCUpgradationDefinitionRecord(1, nNextStar)) {
        nPiecesNeeded = pUp->Amount > 0 ? pUp->Amount : -1;
        nCost = pUp->Cost;
    }
    int nPiecesOwned = 0;
    for (const auto& entry : CUserData::shared()->m_mapTNStorage) {
        const SC_TNStorage* pGoods = entry.second;
        if (pGoods && pGoods->GoodsType == 2 && pGoods->GoodsID == pDef->HeroNum) nPiecesOwned = pGoods->Amount;
    }
    // Evolution wants the hero at its own level cap and isHeroCanUp wants it below, so the two
    // never hold for the same card and definition at once.
    return pCard->CardLevel >= pDef->MaxLevel && nPiecesOwned >= nPiecesNeeded && pCard->Stars < pDef->MaxStars &&
           nCost <= playerGold();
}
