/*
 * Shows the player's stored goods, cards and symbols in a tabbed window with one list that is
 * refilled for the chosen tab. A fill runs beginFill, then addCard and queueCards, then endFill;
 * the list later calls the group's init method for each card, which looks the record up by key and
 * draws it. The window owns the cards, while the list and the card buttons hold plain pointers to
 * them, so cards may be reused only once the list is emptied. Event 1 repaints one amount and
 * event 2 refills the current tab.
 */
#include "UIWindow/Storage/GuiStorage.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace ns_Storage {
// The two layouts differ in their name texts: the first is filled through Text_Card_Name, the
// second through Text_Card_Name_1 and Text_Card_Name_2. A group's item file must therefore match
// the way its init method writes the name.
const char* const szItemOne = "Storage_Card_Item_One.uii";
const char* const szItemTwo = "Storage_Card_Item_Two.uii";
const char* const szPieceMask = "pieceicon.png";

// What setStorageType needs to light one tab: the two pictures it swaps and the string key of the
// title, next to the button that onRegister binds.
struct SC_Tab
{
    const char* szButton;
    const char* szSelected;
    const char* szUnSelected;
    const char* szTitle;
};
// The rows are indexed by E_StorageType, so their order must follow the enum; a row out of place
// would give a tab the title and pictures of another.
const SC_Tab tabs[CGuiStorage::ST_Count] = {
    {"Button_Label_Props", "Textrue_Props_Selected", "Textrue_Props_UnSelected", "storage_title_prop"},
    {"Button_Label_ExpCard", "Textrue_ExpCard_Selected", "Textrue_ExpCard_UnSelected", "storage_title_exp"},
    {"Button_Label_SkillCard", "Textrue_SkillCard_Selected", "Textrue_SkillCard_UnSelected", "storage_title_skill"},
    {"Button_Label_WuHun", "Textrue_WuHun_Selected", "Textrue_WuHun_UnSelected", "storage_title_wuhun"},
    {"Button_Label_Symbol", "Textrue_Symbol_Selected", "Textrue_Symbol_UnSelected", "storage_title_Symbol"},
    {"Button_Label_Piece", "Textrue_Piece_Selected", "Textrue_Piece_UnSelected", "storage_title_piece"},
};
}  // namespace ns_Storage

int CGuiStorage::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiStorage::onBtnClick_Button_Close));
    // Entry i is bound to the button of row i in ns_Storage::tabs, so both arrays must keep the
    // same order.
    const cocos2d::SEL_CallFunc tabHandlers[ST_Count] = {
        callfunc_selector(CGuiStorage::onBtnClick_Button_Props_Selected),
        callfunc_selector(CGuiStorage::onBtnClick_Button_Exp_Selected),
        callfunc_selector(CGuiStorage::onBtnClick_Button_Skill_Selected),
        callfunc_selector(CGuiStorage::onBtnClick_Button_WuHun_Selected),
        callfunc_selector(CGuiStorage::onBtnClick_Button_Symbol_Selected),
        callfunc_selector(CGuiStorage::onBtnClick_Button_Piece_Selected),
    };
    for (int i = 0; i < ST_Count; ++i)
        bindButton(ns_Storage::tabs[i].szButton, E_SpriteButtonEvent_Activate, tabHandlers[i]);
    if (auto* pList = findUINode<CUINode_List>("List_Storage")) pList->m_bClipping = true;
    return 1;
}

void CGuiStorage::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // The fill is forced because an unforced call returns early when m_eType already equals
    // ST_Props, which would leave the list unfilled.
    setStorageType(ST_Props, true);
}

void CGuiStorage::onEvent(int nEvent, cc_params* pParams)
{
    if (nEvent == 2) {
        // The tab itself does not change here, so without the force this refill would be skipped.
        setStorageType(m_eType, true);
        return;
    }
    if (nEvent != 1) return;
    if (!pParams || pParams->size() != 2) {
        UIWND_DIAGNOSTIC("onEvent");
        return;
    }
    // The parameters are the list position and the storage key, in the order in which openWithKey
    // hands them out. get_param counts from 1.
    const int nPosition = pParams->get_param(1)->getInt();
    const char* szKey = pParams->get_param(2)->getString();
    const SC_TNStorage* pRecord = szKey ? CUserData::shared()->getSCTNStorage(szKey) : nullptr;
    auto* pList = getUINodeAs<CUINode_List>("List_Storage");
    CUIInterface* pItem = pList ? pList->getItemByIndex(nPosition) : nullptr;
    // The amount is read from the user data and not from the event, so the store has to be updated
    // before event 1 is handled. An unknown key or a position without an item changes nothing.
    if (pRecord && pItem) setUIText(pItem->getUINodeByName("Text_Num"), pRecord->Amount);
}

void CGuiStorage::setStorageType(E_StorageType eType, bool bForce)
{
    // A tap on the tab already shown ends here and spares the list a rebuild.
    if (eType == m_eType && !bForce) return;
    m_eType = eType;
    // Every tab is put out before one is lit, so the code need not know which tab was lit before.
    for (const ns_Storage::SC_Tab& tab : ns_Storage::tabs) {
        setUIVisible(tab.szSelected, false);
        setUIVisible(tab.szUnSelected, true);
    }
    // Guards the index into tabs. A type outside the range leaves no tab lit, while the title and
    // the list stay as they were.
    if (eType < ST_Props || eType >= ST_Count) return;
    const ns_Storage::SC_Tab& tab = ns_Storage::tabs[eType];
    setUIText("Text_Title", str(tab.szTitle));
    setUIVisible(tab.szSelected, true);
    setUIVisible(tab.szUnSelected, false);
    switch (eType) {
    case ST_Props: initPropsLabel(); break;
    case ST_ExpCard: initExpLabel(); break;
    case ST_SkillCard: initSkillLabel(); break;
    case ST_WuHun: initWuHunLabel(); break;
    case ST_Symbol: initSymbolLabel(); break;
    case ST_Piece: initPieceLabel(); break;
    default: break;
    }
}

// ---- filling a tab

void CGuiStorage::beginFill()
{
    // Kept beyond the fill, because itemOf uses it when the list calls back for cards built later.
    // Without a list it is null, and queueCards then queues nothing.
    m_pFillList = getUINodeAs<CUINode_List>("List_Storage");
    if (auto* pList = m_pFillList) {
        pList->removeAllItems();
        pList->m_nListType = E_UIListType_InMatrix;
        pList->updateUISize();
    }
    // The list has dropped its queue and its pages, so no callback still holds a card of the
    // last fill: the cards wait for the next one, last on top, so that a tab filled again takes
    // each card back for the same record and keeps its key.
    for (auto it = m_vecCardData.rbegin(); it != m_vecCardData.rend(); ++it) m_vecSpareCards.push_back(std::move(*it));
    m_vecCardData.clear();
    // The quantity caption has a keyword of its own: "Number" is the ordinal "第" the seven-day
    // gift's title is built with, which read "第 3" as an amount.
    m_strNumberWord = str("StorageAmount");
}

// Appends one card to the current fill, reusing a spare where there is one. Callers pass -1 for
// the goods type and id when the card's click does not hand them on.
void CGuiStorage::addCard(const std::string& strKey, int nGoodsType, int nGoodsID)
{
    std::unique_ptr<SC_CardData> pCard;
    if (m_vecSpareCards.empty()) {
        pCard = std::make_unique<SC_CardData>();
    } else {
        pCard = std::move(m_vecSpareCards.back());
        m_vecSpareCards.pop_back();
    }
    // The position is the card's index in m_vecCardData and is later used as its item index in the
    // list, so cards have to be queued in the order they are added, without gaps. The third card
    // of a fill gets 2.
    pCard->nPosition = static_cast<int>(m_vecCardData.size());
    // A tab refilled in the same order finds its key already in place, and the string copy is
    // skipped.
    if (pCard->strKey != strKey) pCard->strKey = strKey;
    pCard->nGoodsType = nGoodsType;
    pCard->nGoodsID = nGoodsID;
    m_vecCardData.push_back(std::move(pCard));
}

// Hands the cards from nFirst to the end to the list as one run, with the group's layout and fill
// callback. With five cards held and nFirst at 3, the run holds cards 3 and 4. An empty group
// returns at once, since nFirst then equals the size.
void CGuiStorage::queueCards(const SC_Group& group, size_t nFirst)
{
    if (!m_pFillList || nFirst >= m_vecCardData.size()) return;
    // The run is the list's to read while the first cards are built and filled; the room comes
    // back afterwards.
    std::vector<void*> run;
    // The buffer is moved out of the member so that a callback leading back into this method finds
    // an empty vector there and cannot overwrite the run being read.
    run.swap(m_vecRunCards);
    run.clear();
    // The raw pointers stay good when m_vecCardData grows for the next group, because only the
    // unique_ptrs move and the cards themselves stay where they are on the heap.
    for (size_t i = nFirst; i < m_vecCardData.size(); ++i) run.push_back(m_vecCardData[i].get());
    // The cast to the general callback type holds only as long as the object passed along is a
    // CGuiStorage, which is why this goes with it.
    m_pFillList->addListItemsWithUIFile_ToQueue(group.szItemFile, this, static_cast<cocos2d::SEL_CallFuncP>(group.pfnFill),
                                                run.data(), run.size());
    m_vecRunCards.swap(run);
}

// Fills a tab from the goods store. bGoods decides whether the cards carry goods type and id,
// which the compose window is opened with; otherwise both are -1.
void CGuiStorage::queueStorageGroups(std::initializer_list<SC_Group> groups, bool bGoods)
{
    // One walk of the store sorts its records into the tab's groups, each kept in the store's
    // order; the groups are then queued one after the other.
    const std::map<std::string, SC_TNStorage*>& mapStorage = CUserData::shared()->m_mapTNStorage;
    // An initializer_list has no index operator, so the groups are reached through a pointer. The
    // array behind it lives until the caller's statement ends, which covers this whole call.
    const SC_Group* const pGroups = groups.begin();
    const size_t nGroups = groups.size();
    // Held here while the fills run, so that a fill reaching back into the window leaves them be.
    std::vector<std::vector<const std::pair<const std::string, SC_TNStorage*>*>> records;
    records.swap(m_vecGroupRecords);
    // The vector only grows, so the inner vectors keep their room from tab to tab. After the four
    // groups of the props tab, the single group of the WuHun tab uses slot 0 alone; slots past
    // nGroups may hold old entries and are not read.
    if (records.size() < nGroups) records.resize(nGroups);
    for (size_t g = 0; g < nGroups; ++g) records[g].clear();
    for (const auto& entry : mapStorage) {
        const SC_TNStorage* pRecord = entry.second;
        if (!pRecord) continue;
        // Pointers to whole map entries are collected because the card needs the key as well as
        // the record, and a std::map does not move its entries.
        for (size_t g = 0; g < nGroups; ++g)
            if (pRecord->GoodsType == pGroups[g].nGoodsType) records[g].push_back(&entry);
    }
    for (size_t g = 0; g < nGroups; ++g) {
        // Positions run on across groups. With groups of 2, 0 and 3 records, nFirst is 0, 2 and 2:
        // the first group takes positions 0 and 1, the second queues nothing, and the last takes 2
        // to 4.
        const size_t nFirst = m_vecCardData.size();
        for (const auto* pEntry : records[g]) {
            const SC_TNStorage* pRecord = pEntry->second;
            addCard(pEntry->first, bGoods ? pRecord->GoodsType : -1, bGoods ? pRecord->GoodsID : -1);
        }
        queueCards(pGroups[g], nFirst);
    }
    m_vecGroupRecords.swap(records);
}

void CGuiStorage::endFill()
{
    // Must follow the last addCard of the fill, as the empty notice depends on the final number of
    // cards.
    setUIVisible("Text_Word_Empty", m_vecCardData.empty());
}

void CGuiStorage::initPropsLabel()
{
    beginFill();
    // The groups appear in the order written here, and both layouts share one list. The cards go
    // without goods type and id, since the clicks of this tab work from the key.
    queueStorageGroups({{GT_SubGoodsFood, ns_Storage::szItemOne, &CGuiStorage::initFoods},
                        {GT_SubGoodsStar, ns_Storage::szItemOne, &CGuiStorage::initGoldDragon},
                        {GT_Goods11, ns_Storage::szItemTwo, &CGuiStorage::initRemoudItem},
                        {GT_Goods13, ns_Storage::szItemTwo, &CGuiStorage::initGeneItem}},
                       false);
    endFill();
}

void CGuiStorage::initExpLabel()
{
    beginFill();
    // The -1 is not read on this path: queueCards uses only the item file and the callback, and
    // the cards come from the player's card stacks instead of the goods store.
    const SC_Group group{-1, ns_Storage::szItemOne, &CGuiStorage::initExpItem};
    for (const SC_TNUserExpCards* pStack : CUserData::shared()->getSortedVecSCTNUserExpCards())
        if (pStack) addCard(pStack->TNUserExpCardsID, -1, -1);
    queueCards(group, 0);
    endFill();
}

void CGuiStorage::initSkillLabel()
{
    beginFill();
    const SC_Group group{-1, ns_Storage::szItemOne, &CGuiStorage::initSkillItem};
    for (const SC_TNUserSkillCards* pStack : CUserData::shared()->getSortedVecSCTNUserSkillCards())
        if (pStack) addCard(pStack->TNUserSkillCardsID, -1, -1);
    queueCards(group, 0);
    endFill();
}

void CGuiStorage::initWuHunLabel()
{
    beginFill();
    // The goods type and id go with each card because its click opens the compose window, which is
    // handed both.
    queueStorageGroups({{GT_HeroPiece, ns_Storage::szItemOne, &CGuiStorage::initWuHunItem}}, true);
    endFill();
}

void CGuiStorage::initSymbolLabel()
{
    beginFill();
    const SC_Group group{-1, ns_Storage::szItemOne, &CGuiStorage::initSymbolItem};
    for (const auto& entry : CUserData::shared()->m_mapTNUserSymbol)
        if (entry.second) addCard(entry.first, -1, -1);
    queueCards(group, 0);
    endFill();
}

void CGuiStorage::initPieceLabel()
{
    beginFill();
    // The first two groups show a kind word and a skill name and need the second layout; magic
    // pieces show a single goods name and use the first.
    queueStorageGroups({{GT_Goods12, ns_Storage::szItemTwo, &CGuiStorage::initRemouldPieceItem},
                        {GT_Goods14, ns_Storage::szItemTwo, &CGuiStorage::initGenePieceItem},
                        {GT_Goods16, ns_Storage::szItemOne, &CGuiStorage::initMagicPieceItem}},
                       true);
    endFill();
}

// ---- filling a card

CUIInterface* CGuiStorage::itemOf(const SC_CardData* pCard)
{
    // Cards exist only once a fill has found the list.
    CUINode_List* pList = m_pFillList ? m_pFillList : getUINodeAs<CUINode_List>("List_Storage");
    // The position finds the right item only while the list still holds the fill this card belongs
    // to. A null result makes the fill methods leave the card undrawn.
    return pCard && pList ? pList->getItemByIndex(pCard->nPosition) : nullptr;
}

// Draws the parts common to all cards and wires the click. pItem is used unchecked, so callers
// must have found the item, the record and its definition first, as the init methods do with their
// chained lookups.
void CGuiStorage::fillCard(CUIInterface* pItem, const SC_CardData* pCard, const std::string& strIcon, const char* szMask,
                           const char* szFrame, int nAmount, cocos2d::SEL_CallFuncP pfnClick)
{
    setUITexture(pItem->getUINodeByName("Textrue_Icon"), strIcon);
    CUINode* pMask = pItem->getUINodeByName("Textrue_Icon_Mask");
    // Visibility is set both ways, so a whole card hides the mask even if the layout shows it.
    setUIVisible(pMask, szMask != nullptr);
    if (szMask) setUITexture(pMask, szMask);
    // A frame the table has not got leaves the layout's picture.
    if (szFrame) setUITexture(pItem->getUINodeByName("Textrue_Icon_Frame"), szFrame);
    setUIText(pItem->getUINodeByName("Text_NumName"), m_strNumberWord);
    setUIText(pItem->getUINodeByName("Text_Num"), nAmount);
    // The button keeps the card's pointer and gives it to the click handler as pData. The const is
    // cast away only to fit the void pointer; the handlers read the card and do not change it.
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Item_Card")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, pfnClick, const_cast<SC_CardData*>(pCard));
}

void CGuiStorage::fillSkillGoodsName(CUIInterface* pItem, const char* szKind, int nSkillID)
{
    // For these goods the skill id comes from the definition's GoodsEffect. If the skill is
    // unknown, both name texts keep what the layout gave them.
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillID);
    if (!pSkill) return;
    setUIText(pItem->getUINodeByName("Text_Card_Name_1"), str(szKind));
    setUIText(pItem->getUINodeByName("Text_Card_Name_2"), pSkill->SkillName);
}

// The goods cards of both layouts: remould and gene items and pieces (kind word and skill name)
// and magic pieces (their goods name).
void CGuiStorage::fillStorageGoods(void* pData, const char* szKind, const char* szMask, cocos2d::SEL_CallFuncP pfnClick)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    // Each lookup runs only if the one before it succeeded, so the single test of pGoods below
    // also covers a missing card, item or record. The record is looked up again here because the
    // list may call back some time after the card was queued.
    const SC_TNStorage* pRecord = pItem ? CUserData::shared()->getSCTNStorage(pCard->strKey.c_str()) : nullptr;
    const SC_GoodsDefinition* pGoods = pRecord ? CDefinitionData::shared()->getSCGoodsDefinitionByID(pRecord->GoodsID) : nullptr;
    if (!pGoods) return;
    fillCard(pItem, pCard, pGoods->GoodsIcon, szMask, CTNConstData::getCardFrame_Goods(), pRecord->Amount, pfnClick);
    // A null szKind selects the single name text of the first layout, so it has to agree with the
    // item file the group was queued with.
    if (szKind)
        fillSkillGoodsName(pItem, szKind, pGoods->GoodsEffect);
    else
        setUIText(pItem->getUINodeByName("Text_Card_Name"), pGoods->GoodsName);
}

void CGuiStorage::initFoods(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    const SC_TNStorage* pRecord = pItem ? CUserData::shared()->getSCTNStorage(pCard->strKey.c_str()) : nullptr;
    // Foods take their icon and name from the sub-goods table, while fillStorageGoods reads the
    // goods table; both are searched by the record's GoodsID.
    const SC_SubGoodsDefinition* pGoods = pRecord ? CDefinitionData::shared()->getSCSubGoodsDefinition(pRecord->GoodsID) : nullptr;
    if (!pGoods) return;
    fillCard(pItem, pCard, pGoods->SmallIcon, nullptr, CTNConstData::getCardFrame_Food(), pRecord->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_Foods_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pGoods->SubGoodsName);
}

void CGuiStorage::initGoldDragon(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    const SC_TNStorage* pRecord = pItem ? CUserData::shared()->getSCTNStorage(pCard->strKey.c_str()) : nullptr;
    const SC_SubGoodsDefinition* pGoods = pRecord ? CDefinitionData::shared()->getSCSubGoodsDefinition(pRecord->GoodsID) : nullptr;
    if (!pGoods) return;
    // A gold dragon's id is its star level, and its card wears that hero frame.
    fillCard(pItem, pCard, pGoods->SmallIcon, nullptr,
             CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pGoods->SubGoodsDefinitionID)), pRecord->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_GoldDragon_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pGoods->SubGoodsName);
}

void CGuiStorage::initRemoudItem(void* pData)
{
    fillStorageGoods(pData, "Remould", nullptr, callfuncP_selector(CGuiStorage::onBtnClick_Button_Remould_Item_Selected));
}

void CGuiStorage::initGeneItem(void* pData)
{
    fillStorageGoods(pData, "Gene", nullptr, callfuncP_selector(CGuiStorage::onBtnClick_Button_Gene_Item_Selected));
}

// Draws like initRemoudItem, but with the piece mask over the icon and a click that leads to
// composing.
void CGuiStorage::initRemouldPieceItem(void* pData)
{
    fillStorageGoods(pData, "Remould", ns_Storage::szPieceMask,
                     callfuncP_selector(CGuiStorage::onBtnClick_Button_RemouldPiece_Item_Selected));
}

void CGuiStorage::initGenePieceItem(void* pData)
{
    fillStorageGoods(pData, "Gene", ns_Storage::szPieceMask,
                     callfuncP_selector(CGuiStorage::onBtnClick_Button_GenePiece_Item_Selected));
}

void CGuiStorage::initMagicPieceItem(void* pData)
{
    // No kind word is passed, so the card shows the goods name, as the first layout given in
    // initPieceLabel requires.
    fillStorageGoods(pData, nullptr, ns_Storage::szPieceMask,
                     callfuncP_selector(CGuiStorage::onBtnClick_Button_MagicPiece_Item_Selected));
}

void CGuiStorage::initExpItem(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    // The key leads to the player's stack, which supplies the amount; its ExpCardNum then leads to
    // the shared definition, which supplies icon and name.
    const SC_TNUserExpCards* pStack = pItem ? CUserData::shared()->getSCTNUserExpCards(pCard->strKey.c_str()) : nullptr;
    const SC_ExpCardDefinition* pDef = pStack ? CDefinitionData::shared()->getSCExpCardDefinitionByID(pStack->ExpCardNum) : nullptr;
    if (!pDef) return;
    fillCard(pItem, pCard, pDef->SmallIcon, nullptr, CTNConstData::getCardFrame_Exp(), pStack->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_Exp_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pDef->ExpCardName);
}

void CGuiStorage::initSkillItem(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    const SC_TNUserSkillCards* pStack = pItem ? CUserData::shared()->getSCTNUserSkillCards(pCard->strKey.c_str()) : nullptr;
    // Same two steps as for exp cards, with SkillDefinitionID as the link. Icon and name are those
    // of the skill itself.
    const SC_SkillDefinition* pDef =
        pStack ? CDefinitionData::shared()->getSCSkillDefinitionByID(pStack->SkillDefinitionID) : nullptr;
    if (!pDef) return;
    fillCard(pItem, pCard, pDef->SkillIcon, nullptr, CTNConstData::getCardFrame_Skill(), pStack->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_Skill_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pDef->SkillName);
}

void CGuiStorage::initWuHunItem(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    const SC_TNStorage* pRecord = pItem ? CUserData::shared()->getSCTNStorage(pCard->strKey.c_str()) : nullptr;
    // For this goods type GoodsID is used as a hero id, so the piece wears the hero's icon and
    // name beneath the piece mask.
    const SC_HeroDefinition* pHero = pRecord ? CDefinitionData::shared()->getSCHeroDefinitionRecord(pRecord->GoodsID, 1) : nullptr;
    if (!pHero) return;
    fillCard(pItem, pCard, pHero->SmallIcon, ns_Storage::szPieceMask, CTNConstData::getCardFrame_Piece(), pRecord->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_WuHun_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pHero->HeroName);
}

void CGuiStorage::initSymbolItem(void* pData)
{
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    CUIInterface* pItem = itemOf(pCard);
    const SC_TNUserSymbol* pStack = pItem ? CUserData::shared()->getSCTNUserSymbol(pCard->strKey.c_str()) : nullptr;
    // The definition is found through the stack's SymbolDefinitionID, not through the card's key,
    // which names only the player's stack.
    const SC_SymbolDefinition* pDef = pStack ? CDefinitionData::shared()->getSCSymbolDefinition(pStack->SymbolDefinitionID) : nullptr;
    if (!pDef) return;
    fillCard(pItem, pCard, pDef->SymbolIcon, nullptr, CTNConstData::getCardFrame_Symbol(), pStack->Amount,
             callfuncP_selector(CGuiStorage::onBtnClick_Button_Symbol_Item_Selected));
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pDef->SymbolName);
}

// ---- card clicks

void CGuiStorage::openWithKey(E_UIWindowId eId, void* pData, bool bGoods)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    if (!pCard) return;
    cc_params params;
    // The order is fixed: position, key, then goods type and goods id if bGoods is set. A food
    // card thus sends two parameters and a piece card four.
    params.push_back(pCard->nPosition);
    params.push_back(pCard->strKey);
    if (bGoods) {
        params.push_back(pCard->nGoodsType);
        params.push_back(pCard->nGoodsID);
    }
    pushUIWnd(eId, &params);
}

// Opens a tip beside the clicked card. A negative nGoodsType is left out of the list, so the tip
// gets either five parameters (id, x, y, two anchors) or six with the type in second place; the
// receiving window must expect the matching form.
void CGuiStorage::openTip(E_UIWindowId eId, const SC_CardData* pCard, int nId, int nGoodsType)
{
    cc_params params;
    params.push_back(nId);
    if (nGoodsType >= 0) params.push_back(nGoodsType);
    CUIInterface* pItem = itemOf(pCard);
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pItem ? pItem->getUINodeByName("Button_Item_Card") : nullptr, 1);
    params.push_back(pos.x);
    params.push_back(pos.y);
    params.push_back(pos.fAnchorX);
    params.push_back(pos.fAnchorY);
    pushUIWnd(eId, &params);
}

void CGuiStorage::onBtnClick_Button_Foods_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageGoodsUse, pData, false);
}

void CGuiStorage::onBtnClick_Button_GoldDragon_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageGoodsUse, pData, false);
}

void CGuiStorage::onBtnClick_Button_Remould_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageResetHeroSkill, pData, false);
}

void CGuiStorage::onBtnClick_Button_WuHun_Item_Selected(void* pData)
{
    // Passing true relies on the tab having been filled with bGoods set, as initWuHunLabel and
    // initPieceLabel do. Cards filled without it would send -1 for both type and id.
    openWithKey(E_UIWND_StorageCompose, pData, true);
}

void CGuiStorage::onBtnClick_Button_RemouldPiece_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageCompose, pData, true);
}

void CGuiStorage::onBtnClick_Button_GenePiece_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageCompose, pData, true);
}

void CGuiStorage::onBtnClick_Button_MagicPiece_Item_Selected(void* pData)
{
    openWithKey(E_UIWND_StorageCompose, pData, true);
}

void CGuiStorage::onBtnClick_Button_Gene_Item_Selected(void* pData)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    // The record is looked up at the click, so if it has gone since the card was drawn, only the
    // sound plays. The tip is given the goods id and not the storage key.
    const SC_TNStorage* pRecord = pCard ? CUserData::shared()->getSCTNStorage(pCard->strKey.c_str()) : nullptr;
    if (pRecord) openTip(E_UIWND_CommonGeneTip, pCard, pRecord->GoodsID, -1);
}

void CGuiStorage::onBtnClick_Button_Exp_Item_Selected(void* pData)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    const SC_TNUserExpCards* pStack = pCard ? CUserData::shared()->getSCTNUserExpCards(pCard->strKey.c_str()) : nullptr;
    // ExpCardNum identifies the card definition, not the player's stack, and GT_ExpCard goes with
    // it as the optional type.
    if (pStack) openTip(E_UIWND_CommonExpTip, pCard, pStack->ExpCardNum, GT_ExpCard);
}

void CGuiStorage::onBtnClick_Button_Skill_Item_Selected(void* pData)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    const SC_TNUserSkillCards* pStack = pCard ? CUserData::shared()->getSCTNUserSkillCards(pCard->strKey.c_str()) : nullptr;
    // The -1 keeps the goods type out, so this tip gets the five-parameter form.
    if (pStack) openTip(E_UIWND_CommonSkillTip, pCard, pStack->SkillDefinitionID, -1);
}

void CGuiStorage::onBtnClick_Button_Symbol_Item_Selected(void* pData)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_CardData* pCard = static_cast<const SC_CardData*>(pData);
    const SC_TNUserSymbol* pStack = pCard ? CUserData::shared()->getSCTNUserSymbol(pCard->strKey.c_str()) : nullptr;
    if (pStack) openTip(E_UIWND_CommonNormalTip, pCard, pStack->SymbolDefinitionID, GT_Symbol);
}

// ---- buttons

void CGuiStorage::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    postEvent(E_UIWND_MainScene_V2, 2);
    // Kept last, because a closed window may be destroyed and its members must not be touched
    // afterwards.
    popUIWnd(getUIWndId());
}

void CGuiStorage::onBtnClick_Button_Props_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    // Unforced, as in the other tab handlers: a tap on the lit tab plays the sound and leaves the
    // list alone.
    setStorageType(ST_Props, false);
}

void CGuiStorage::onBtnClick_Button_Exp_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    setStorageType(ST_ExpCard, false);
}

void CGuiStorage::onBtnClick_Button_Skill_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    setStorageType(ST_SkillCard, false);
}

void CGuiStorage::onBtnClick_Button_WuHun_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    setStorageType(ST_WuHun, false);
}

void CGuiStorage::onBtnClick_Button_Symbol_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    setStorageType(ST_Symbol, false);
}

void CGuiStorage::onBtnClick_Button_Piece_Selected()
{
    playSoundEffect(SEI_BtnCommon01);
    // A further tab would need a handler like this one, its entry in tabHandlers, a row in
    // ns_Storage::tabs and a case in setStorageType, all in line with the enum.
    setStorageType(ST_Piece, false);
}
