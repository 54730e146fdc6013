/*
 * Turns the results of a lottery draw into one list of gifts for the dial, and keeps the chain of
 * lottery windows in step with the window manager. appendDrawnGifts sends each drawn item to the
 * save method of its kind, which fills a gift, attaches a newly allocated detail record and
 * appends it through finishGift. The index getters then read that list until it is reset.
 * Separately, executeLotteryAction maps a window's action to pushWindows or popWindows, which
 * share m_vecWindows as a stack with the newest window at the back.
 */
#include "UIWindow/Lottery/GUILotteryManager.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"

namespace {

// The record type behind a gift's untyped detail pointer. Creating and destroying both go through
// this one mapping, so the two switches must cover the same kinds.
enum E_DetailKind
{
    eDetail_None,
    eDetail_HeroCard,
    eDetail_Storage,
    eDetail_ExpCard,
    eDetail_SkillCard,
    eDetail_Equipment,
    eDetail_Symbol,
};

// Several goods types share the storage record: 2, 11 and 21 all give eDetail_Storage. A type not
// listed has no detail at all, for example 5.
E_DetailKind detailKindOf(int nGoodsType)
{
    switch (nGoodsType) {
    case 1:
        return eDetail_HeroCard;
    case 2:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 21:
    case 22:
        return eDetail_Storage;
    case 3:
        return eDetail_ExpCard;
    case 4:
        return eDetail_SkillCard;
    case 15:
        return eDetail_Equipment;
    case 18:
        return eDetail_Symbol;
    default:
        return eDetail_None;
    }
}

CDefinitionData* definitions() { return CDefinitionData::shared(); }

}  // namespace

// Allocates the record that fits nGoodsType, so the type must be set first. An existing detail is
// kept, which makes a second call harmless; an unlisted type leaves the pointer as it is.
void Lottery_TNUser_Gift_Info::creatTNUserGiftDetail()
{
    if (pDetail) return;
    switch (detailKindOf(nGoodsType)) {
    case eDetail_HeroCard:
        pDetail = new SC_TNUserHeroCards();
        break;
    case eDetail_Storage:
        pDetail = new SC_TNStorage();
        break;
    case eDetail_ExpCard:
        pDetail = new SC_TNUserExpCards();
        break;
    case eDetail_SkillCard:
        pDetail = new SC_TNUserSkillCards();
        break;
    case eDetail_Equipment:
        pDetail = new SC_TNUserEquipment();
        break;
    case eDetail_Symbol:
        pDetail = new SC_TNUserSymbol();
        break;
    case eDetail_None:
        break;
    }
}

// The pointer is void, so it has to be cast back to the type it was allocated as before delete.
// That type is worked out again from nGoodsType, which therefore must not change while a detail is
// attached.
void Lottery_TNUser_Gift_Info::destroyTNUserGiftDetail()
{
    if (!pDetail) return;
    switch (detailKindOf(nGoodsType)) {
    case eDetail_HeroCard:
        delete static_cast<SC_TNUserHeroCards*>(pDetail);
        break;
    case eDetail_Storage:
        delete static_cast<SC_TNStorage*>(pDetail);
        break;
    case eDetail_ExpCard:
        delete static_cast<SC_TNUserExpCards*>(pDetail);
        break;
    case eDetail_SkillCard:
        delete static_cast<SC_TNUserSkillCards*>(pDetail);
        break;
    case eDetail_Equipment:
        delete static_cast<SC_TNUserEquipment*>(pDetail);
        break;
    case eDetail_Symbol:
        delete static_cast<SC_TNUserSymbol*>(pDetail);
        break;
    case eDetail_None:
        break;
    }
    pDetail = nullptr;
}

CGUILotteryTNUserDialData::~CGUILotteryTNUserDialData() { resetData(); }

void CGUILotteryTNUserDialData::resetData()
{
    // Copies of one gift share its detail: each detail is freed once.
    std::set<void*> freed;
    // With two copies of one gift, the first inserts the address and frees the record; the second
    // finds the address already in the set and only drops its pointer.
    for (Lottery_TNUser_Gift_Info& gift : m_listGift) {
        if (!gift.pDetail) continue;
        if (freed.insert(gift.pDetail).second) {
            gift.destroyTNUserGiftDetail();
        } else {
            gift.pDetail = nullptr;
        }
    }
    m_listGift.clear();
}

// Counts from 0. An index below 0 or past the end gives null, which the manager's getters turn
// into -1 or a null detail.
Lottery_TNUser_Gift_Info* CGUILotteryTNUserDialData::at(int nIndex)
{
    if (nIndex < 0 || nIndex >= size()) return nullptr;
    auto it = m_listGift.begin();
    std::advance(it, nIndex);
    return &*it;
}

CGUILotteryManager* CGUILotteryManager::s_pShared = nullptr;

// Registration happens with each creation, so an instance made after a purge is registered for the
// next one too.
CGUILotteryManager* CGUILotteryManager::shareLotteryManager()
{
    if (!s_pShared) {
        s_pShared = new CGUILotteryManager();
        ns_PurgeRegistry::registerPurge("CGUILotteryManager", &CGUILotteryManager::purgeLotteryManager);
    }
    return s_pShared;
}

void CGUILotteryManager::purgeLotteryManager()
{
    delete s_pShared;
    s_pShared = nullptr;
}

CGUILotteryManager::~CGUILotteryManager() { resetTNUserData(); }

int CGUILotteryManager::getTNUserGiftTypeWithIndex(int nIndex)
{
    Lottery_TNUser_Gift_Info* pGift = m_dialData.at(nIndex);
    return pGift ? pGift->nGoodsType : -1;
}

int CGUILotteryManager::getTNUserGiftIDWithIndex(int nIndex)
{
    Lottery_TNUser_Gift_Info* pGift = m_dialData.at(nIndex);
    return pGift ? pGift->nID : -1;
}

void* CGUILotteryManager::getTNUserGiftDetailWithIndex(int nIndex)
{
    Lottery_TNUser_Gift_Info* pGift = m_dialData.at(nIndex);
    return pGift ? pGift->pDetail : nullptr;
}

// Searches in the order the gifts were appended and returns the first match, so duplicates of one
// type and id give the first one's icon. No match gives an empty string.
std::string CGUILotteryManager::getLotteryTNUserIconName(int nGoodsType, int nID)
{
    for (const Lottery_TNUser_Gift_Info& gift : m_dialData.gifts()) {
        if (gift.nGoodsType == nGoodsType && gift.nID == nID) return gift.strIcon;
    }
    return std::string();
}

// The last step of each save method. The gift is appended even when its definition was not found,
// so a drawn item keeps its place on the dial; the icon of its goods type stands in only if the
// caller allows it and no icon was set.
void CGUILotteryManager::finishGift(Lottery_TNUser_Gift_Info& gift, bool bDefaultIcon)
{
    if (bDefaultIcon && gift.strIcon.empty())
        gift.strIcon = giftTypeToDefautGiftIconName(EGoodsTypeToLocalELotteryBelongingType(gift.nGoodsType));
    m_dialData.appendGift(gift);
}

// Appends the draw kind by kind in a fixed order until the dial is full. The number given to
// onGift is the kind's place in this order, not its goods type: equipment reports 5 while its gift
// has type 15, and a symbol reports 6 while its gift has type 18.
void CGUILotteryManager::appendDrawnGifts(const s_Lottery& draw, const std::function<void(int)>& onGift)
{
    auto append = [&](const auto& items, int nKind, auto save) {
        for (const auto& item : items) {
            // Room is checked before each item. With 10 free places, 8 hero cards and 3 storage
            // items, the third storage item finds the list full and returns false.
            if (isFullForLotteryTNUserDialData()) return false;
            (this->*save)(&item);
            // Called after the save, so the callback finds the gift already in the list.
            if (onGift) onGift(nKind);
        }
        return true;
    };
    // The && chain carries the stop onward: once one kind returns false, the later kinds are not
    // tried. An empty vector returns true and lets the next kind follow.
    append(draw.vecTNUserHeroCard, 1, &CGUILotteryManager::saveLotteryTNUserDataForTNUserHeroCard) &&
        append(draw.vecTNStorage, 2, &CGUILotteryManager::saveLotteryTNUserDataForTNStorage) &&
        append(draw.vecTNUserExpCard, 3, &CGUILotteryManager::saveLotteryTNUserDataForTNUserExpCard) &&
        append(draw.vecTNUserSkillCard, 4, &CGUILotteryManager::saveLotteryTNUserDataForTNUserSkillCard) &&
        append(draw.vecTNUserEquipment, 5, &CGUILotteryManager::saveLotteryTNUserDataForTNUserEquipment) &&
        append(draw.vecTNUserSymbol, 6, &CGUILotteryManager::saveLotteryTNUserDataForTNUserSymbol);
}

// Level, stars and the detail record come from the drawn item, so they are kept even for a hero
// without a definition. Name, small icon and the amount of 1 are set only when the definition is
// found.
void CGUILotteryManager::saveLotteryTNUserDataForTNUserHeroCard(const s_Lottery_TNUserHeroCard_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = 1;
    gift.nID = pItem->HeroDefinitionID;
    gift.nLevel = pItem->CardLevel;
    gift.nStars = pItem->Stars;
    gift.creatTNUserGiftDetail();
    *static_cast<SC_TNUserHeroCards*>(gift.pDetail) = ns_LotteryRecords::recordOf(*pItem);
    if (const SC_HeroDefinition* pHero = definitions()->getSCHeroDefinitionByID(pItem->HeroDefinitionID)) {
        gift.pDefinition = pHero;
        gift.strName = pHero->HeroName;
        gift.strIcon = pHero->SmallIcon;
        gift.nAmount = 1;
    }
    finishGift(gift, true);
}

// Unlike the other save methods, this one takes the goods type from the item. The type decides
// which definition table is asked and whether a default icon may stand in.
void CGUILotteryManager::saveLotteryTNUserDataForTNStorage(const s_Lottery_TNStorage_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = pItem->GoodsType;
    gift.nID = pItem->GoodsID;
    gift.nAmount = pItem->NewAmount;
    gift.creatTNUserGiftDetail();
    // A goods type without a detail kind leaves the pointer null, so the copy is skipped and the
    // gift goes on without a record.
    if (SC_TNStorage* pStorage = static_cast<SC_TNStorage*>(gift.pDetail)) *pStorage = ns_LotteryRecords::recordOf(*pItem);
    bool bDefaultIcon = false;
    if (pItem->GoodsType == 21 || pItem->GoodsType == 22) {
        if (const SC_SubGoodsDefinition* pSub = definitions()->getSCSubGoodsDefinition(pItem->GoodsID)) {
            gift.pDefinition = pSub;
            // For types 21 and 22 nStars carries the sub-goods definition id rather than a number
            // of stars.
            gift.nStars = pSub->SubGoodsDefinitionID;
        }
        bDefaultIcon = true;
    } else if (pItem->GoodsType == 2) {
        // Chips name their hero by hero number, as the goods display reads them.
        gift.pDefinition = definitions()->getSCHeroDefinitionRecord(pItem->GoodsID, 1);
        bDefaultIcon = true;
    } else {
        gift.pDefinition = definitions()->getSCGoodsDefinitionByID(pItem->GoodsID);
    }
    // Name and icon need both a definition and a successful goods lookup. If either fails they
    // stay unset, and only types 2, 21 and 22 then get a default icon.
    if (gift.pDefinition) {
        SC_GoodsInfo info;
        if (CGuiHelper::getSCGoodsInfo(pItem->GoodsType, pItem->GoodsID, &info)) {
            gift.strName = info.strName;
            gift.strIcon = info.strIcon;
        }
    }
    finishGift(gift, bDefaultIcon);
}

void CGUILotteryManager::saveLotteryTNUserDataForTNUserExpCard(const s_Lottery_TNUserExpCard_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = 3;
    gift.nID = pItem->ExpCardNum;
    // Set before the lookup, so an experience card counts as one even when its definition is not
    // found.
    gift.nAmount = 1;
    gift.creatTNUserGiftDetail();
    *static_cast<SC_TNUserExpCards*>(gift.pDetail) = ns_LotteryRecords::recordOf(*pItem);
    if (const SC_ExpCardDefinition* pDef = definitions()->getSCExpCardDefinitionByID(pItem->ExpCardNum)) {
        gift.pDefinition = pDef;
        gift.strName = pDef->ExpCardName;
        gift.strIcon = pDef->SmallIcon;
    }
    finishGift(gift, true);
}

void CGUILotteryManager::saveLotteryTNUserDataForTNUserSkillCard(const s_Lottery_TNUserSkillCard_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = 4;
    gift.nID = pItem->SkillDefinitionID;
    gift.creatTNUserGiftDetail();
    *static_cast<SC_TNUserSkillCards*>(gift.pDetail) = ns_LotteryRecords::recordOf(*pItem);
    if (const SC_SkillDefinition* pDef = definitions()->getSCSkillDefinitionByID(pItem->SkillDefinitionID)) {
        gift.pDefinition = pDef;
        gift.strName = pDef->SkillName;
        gift.strIcon = pDef->SkillIcon;
        // Here the amount depends on the definition, unlike the experience card's.
        gift.nAmount = 1;
    }
    finishGift(gift, true);
}

void CGUILotteryManager::saveLotteryTNUserDataForTNUserEquipment(const s_Lottery_TNUserEquipment_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = 15;
    gift.nID = pItem->GoodsID;
    // The level comes from the drawn item, so it does not depend on the definition lookup below.
    gift.nLevel = pItem->EquipLevel;
    gift.creatTNUserGiftDetail();
    *static_cast<SC_TNUserEquipment*>(gift.pDetail) = ns_LotteryRecords::recordOf(*pItem);
    if (const SC_GoodsDefinition* pDef = definitions()->getSCGoodsDefinitionByID(pItem->GoodsID)) {
        gift.pDefinition = pDef;
        gift.strName = pDef->GoodsName;
        gift.strIcon = pDef->GoodsIcon;
        gift.nAmount = 1;
    }
    finishGift(gift, true);
}

void CGUILotteryManager::saveLotteryTNUserDataForTNUserSymbol(const s_Lottery_TNUserSymbol_Item* pItem)
{
    if (!pItem) return;
    Lottery_TNUser_Gift_Info gift;
    gift.nGoodsType = 18;
    gift.nID = pItem->SymbolDefinitionID;
    gift.nLevel = 0;
    gift.creatTNUserGiftDetail();
    *static_cast<SC_TNUserSymbol*>(gift.pDetail) = ns_LotteryRecords::recordOf(*pItem);
    if (const SC_SymbolDefinition* pDef = definitions()->getSCSymbolDefinition(pItem->SymbolDefinitionID)) {
        gift.pDefinition = pDef;
        gift.strName = pDef->SymbolName;
        gift.strIcon = pDef->SymbolIcon;
        gift.nAmount = 1;
    }
    finishGift(gift, true);
}

// Ignores null and keeps each window once. A window already in the list stays at its old position
// and is not moved to the back.
void CGUILotteryManager::addWindow(CUIWindow* pWindow)
{
    if (pWindow && std::find(m_vecWindows.begin(), m_vecWindows.end(), pWindow) == m_vecWindows.end())
        m_vecWindows.push_back(pWindow);
}

// The caller is added before the window it opens, so the new one ends up at the back, where
// popWindows starts. If the fetch gives null, addWindow leaves the list alone.
void CGUILotteryManager::pushWindows(CUIWindow* pWindow, int nId, void* pData)
{
    addWindow(pWindow);
    cc_params params;
    // pData carries an integer in pointer form, not an address: it is narrowed to int and passed
    // as the window's first parameter.
    params.push_back(static_cast<int>(reinterpret_cast<intptr_t>(pData)));
    CUIWindowManager* pManager = CUIWindowManager::shared();
    pManager->pushUIWnd(static_cast<E_UIWindowId>(nId), &params);
    addWindow(pManager->FetchUIWnd(static_cast<E_UIWindowId>(nId), true));
}

// Unwinds from the newest window until the one with id nId is on top, and leaves that one open.
// With windows 34, 35 and 36 in the list and nId 34, it closes 36, then 35, and stops. Each pass
// removes an entry or returns, so the loop ends; if the target is not in the list, the list is
// emptied and no draw is started.
void CGUILotteryManager::popWindows(CUIWindow* pWindow, EExecuteAction eRepeat, int nId)
{
    (void)pWindow;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    while (!m_vecWindows.empty()) {
        CUIWindow* pTop = m_vecWindows.back();
        // A window the manager no longer holds was closed elsewhere: only forget it.
        bool bHeld = false;
        int nTopId = -1;
        // The stored pointer is only compared with the windows the manager holds. It is not
        // dereferenced before a match is found, since a window closed elsewhere may already be
        // gone.
        for (int id : {34, 35, 36}) {
            if (pManager->FetchUIWnd(static_cast<E_UIWindowId>(id), false) == pTop) {
                bHeld = true;
                nTopId = id;
            }
        }
        if (!bHeld) {
            m_vecWindows.pop_back();
            continue;
        }
        if (nTopId != nId) {
            // Removed from the list before the manager closes it, so the list does not hold the
            // window while it is being closed.
            m_vecWindows.pop_back();
            pManager->popUIWnd(static_cast<E_UIWindowId>(nTopId));
            continue;
        }
        // The target is on top now, so a repeated draw can be handed to it. The cast lets only a
        // CGuiLottery receive it.
        if (eRepeat == eExecuteAction_OneDraw || eRepeat == eExecuteAction_TenDraw) {
            if (CGuiLottery* pDial = dynamic_cast<CGuiLottery*>(pTop)) pDial->handle_OtherWindowActionForDial(eRepeat);
        }
        return;
    }
}

// The actions work with three window ids: 34 is the entry, 35 the dial that draws again and 36 the
// reward. The numbered variants of an action take the same path as the plain one. A null window or
// an unlisted action does nothing.
void CGUILotteryManager::executeLotteryAction(CUIWindow* pWindow, ELotteryAction eAction, void* pData)
{
    if (!pWindow) return;
    switch (eAction) {
    case eLotteryAction_BackToEntry:
        popWindows(pWindow, eExecuteAction_None, 34);
        break;
    case eLotteryAction_ShowReward:
        pushWindows(pWindow, 36, pData);
        break;
    case eLotteryAction_AgainOne:
    case eLotteryAction_AgainOne7:
    case eLotteryAction_AgainOne11:
        popWindows(pWindow, eExecuteAction_OneDraw, 35);
        break;
    case eLotteryAction_AgainTen:
    case eLotteryAction_AgainTen8:
    case eLotteryAction_AgainTen12:
        popWindows(pWindow, eExecuteAction_TenDraw, 35);
        break;
    case eLotteryAction_CloseReward: {
        CUIWindowManager* pManager = CUIWindowManager::shared();
        CUIWindow* pReward = pManager->FetchUIWnd(static_cast<E_UIWindowId>(36), false);
        // Closes the reward alone, without unwinding the windows above or below it as popWindows
        // would. If the reward is not held, pReward is null and nothing is erased, because
        // addWindow does not store null.
        m_vecWindows.erase(std::remove(m_vecWindows.begin(), m_vecWindows.end(), pReward), m_vecWindows.end());
        if (pManager->isUIWndOnStack(static_cast<E_UIWindowId>(36))) pManager->popUIWnd(static_cast<E_UIWindowId>(36));
        break;
    }
    case eLotteryAction_BackToReward:
    case eLotteryAction_BackToReward13:
        popWindows(pWindow, eExecuteAction_None, 36);
        break;
    default:
        break;
    }
}
