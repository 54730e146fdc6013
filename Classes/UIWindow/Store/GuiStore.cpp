#include "UIWindow/Store/GuiStore.h"

#include <memory>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base/CCString.h"
#include "base_inc/KVFormat.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/time/KVTime.h"
#include "platform/KVResManager.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {
const char* const kStoreItemFile = "StoreItem.uii";
// Buffers of the texts shown: the refresh hour, an item name with its amount, the used-up text.
const std::size_t kHourBuffer = 40;
const std::size_t kNameBuffer = 52;
const std::size_t kUseUpBuffer = 100;

long long deviceNow()
{
    long now = 0;
    KelvoHelper::CKVTime::getLocalTime(&now);
    return now;
}

std::string storeOrEmpty(const char* szText)
{
    return szText ? szText : "";
}

std::string formatted(const char* szFormat, std::initializer_list<KelvoHelper::CKVFormatArg> args, std::size_t nBuffer)
{
    std::string strOut;
    KelvoHelper::formatChecked(szFormat, args, strOut, nBuffer);
    return strOut;
}
}  // namespace

CGuiStore::~CGuiStore()
{
    dropCountDown();
}

void CGuiStore::dropCountDown()
{
    if (!m_pCountDown) return;
    m_pCountDown->removeFromParent();
    m_pCountDown->release();
    m_pCountDown = nullptr;
}

bool CGuiStore::isRefreshEnabled(long long llEnd, long long llNow)
{
    // Disabled only while the automatic refresh is 1 to 299 seconds away.
    const long long llLeft = llEnd - llNow;
    return !(llLeft >= 1 && llLeft <= 299);
}

void CGuiStore::update(float)
{
    if (m_pButtonRefresh) m_pButtonRefresh->setEnable(isRefreshEnabled(m_nEndTime, deviceNow()));
    // The frame after a reply: its items are all queued, one built a frame.
    if (m_bGridAfterReply) buildGrid(true);
}

int CGuiStore::onRegister()
{
    CCLog("CGuiStore: onRegister");
    bindButton("UIButton_Close", callfunc_selector(CGuiStore::onBtnClick_ButtonClose));
    bindButton("Button_Refresh", callfunc_selector(CGuiStore::onBtnClick_ButtonRefresh));
    m_pButtonRefresh = findUINode("Button_Refresh");
    m_pTextCountDown = findUINode("Text_Refresh_Countdown");
    findUINode("UIText_Refresh_Times");
    findUINode("UITexture_Frame00");
    if (auto* pList = findUINode<CUINode_List>("List_Store")) pList->m_bClipping = true;
    return 1;
}

void CGuiStore::onInit(cc_params*)
{
    CCLog("CGuiStore: onInit");
    CShopData* pShop = CShopData::shared();
    const long long llNow = deviceNow();
    if (pShop->VaidateStartTime < llNow && llNow < pShop->VaidateEndTime) {
        GetStoreItemAndInit();
        return;
    }
    updateStoreGoodsFromServer();
    prepareItemPage();
}

void CGuiStore::prepareItemPage()
{
    // While the list is fetched, one item page is made and its widgets set up, so the layout is
    // read and its images decoded in this frame; the grid takes the page back from the pool
    // after the reply. The pictures every offer may show are decoded here too, leaving the
    // frames after the reply only the offers' own icons.
    if (CUIInterface* pPage = CUIInterfaceManager::shared()->createMenuChildNode(kStoreItemFile))
        pPage->resetUINodeChild();
    for (const char* szImage : {"gold.png", "gem_log.png", "Sell_Mask.png"})
        CKVResManager::shared()->getSpriteFrameByFile(szImage);
}

void CGuiStore::updateStoreGoodsFromServer()
{
    CCLog("CGuiStore: updateStoreGoodsFromServer");
    sendRequest(CShopData::shared()->getPostData(), httpengine_selector(CGuiStore::response));
}

void CGuiStore::response(void* pData)
{
    CCLog("CGuiStore: response");
    CShopData::shared()->parseJsonData(pData);
    // The reply's frame pays for the reply alone: the rebuild shows the hour and the count-down
    // now, and its grid is built from the next frame on.
    beginRebuild();
    m_bGridAfterReply = true;
}

void CGuiStore::beginRebuild()
{
    CCLog("CGuiStore: GetStoreItemAndInit");
    setUIText("UIText_Refresh_Times", formatted("%s:00", {CShopData::shared()->RefreshHour}, kHourBuffer));
    waitForUpdateStoreGoods();
}

void CGuiStore::GetStoreItemAndInit()
{
    beginRebuild();
    buildGrid(false);
}

void CGuiStore::buildGrid(bool bQueueInView)
{
    m_bGridAfterReply = false;
    CShopData* pShop = CShopData::shared();
    auto* pList = findUINode<CUINode_List>("List_Store");
    if (!pList) return;
    // The grid drops its queue with its items, so no queued item still points at a dropped index.
    pList->removeAllItems();
    m_queuedOffers.clear();
    KelvoUI::CUIListLayer* pLayer = pList->getListLayer();
    if (pLayer) pLayer->setListType(E_UIListType_InMatrix);

    // Offers past the grid's view are queued and built as the grid is drawn: the store opens
    // with the offers in view only. After a server reply the offers in view are queued too.
    if (pLayer) pLayer->setQueueInView(bQueueInView);
    for (std::size_t i = 0; i < pShop->m_vecTNShoppingStore.size(); ++i) {
        m_queuedOffers.push_back(static_cast<int>(i));
        pList->addListItemWithUIFile_ToQueue(kStoreItemFile, this, callfuncP_selector(CGuiStore::fillQueuedOffer),
                                             &m_queuedOffers.back());
    }
    if (pLayer) pLayer->setQueueInView(false);
}

void CGuiStore::fillQueuedOffer(void* pData)
{
    auto* pList = findUINode<CUINode_List>("List_Store");
    // The grid calls right after adding the offer's item.
    CUIInterface* pItem = pData && pList ? pList->getLastItem() : nullptr;
    if (!pItem) return;
    const int nIndex = *static_cast<const int*>(pData);
    const std::vector<SC_TNShoppingStore*>& vecOffers = CShopData::shared()->m_vecTNShoppingStore;
    auto* pBuy = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Buy"));
    // The held list was replaced by a shorter one since the item was queued; the grid is rebuilt
    // with it, until then the item offers nothing.
    if (nIndex >= static_cast<int>(vecOffers.size()) || !vecOffers[nIndex]) {
        if (pBuy) pBuy->setEnable(false);
        return;
    }
    const SC_TNShoppingStore* pOffer = vecOffers[nIndex];
    std::unique_ptr<StoreItemMessage> pMessage(getDisplayAttachItemMessage(pOffer->GoodsType, pOffer->GoodsID));
    const bool bShown = pMessage->isShown();
    setUITexture(pItem->getUINodeByName("Texture_Icon"), pMessage->strIcon);
    setUITexture(pItem->getUINodeByName("Textrue_Mask"), pOffer->IsBuy ? "Sell_Mask.png" : "");
    setUITexture(pItem->getUINodeByName("Textrue_frame"), GetIconFrameNameStr(pOffer->GoodsType, pOffer->GoodsLevel));
    setUIVisible(pItem->getUINodeByName("Textrue_fragment"), pMessage->bFragment);
    std::string strName =
        pOffer->Amount < 2 ? pMessage->strName : formatted("%s X%d", {pMessage->strName, pOffer->Amount}, kNameBuffer);
    // A blank cell would take the price for goods the player cannot tell: the cell says so instead.
    if (!bShown) strName = CTablePool::shared()->getStrByKeyword("StoreGoodsUnknown");
    setUIText(pItem->getUINodeByName("Text_Item_Name"), strName);
    if (pOffer->PriceType == 1)
        setUITexture(pItem->getUINodeByName("Textrue_currency"), "gold.png");
    else if (pOffer->PriceType == 2)
        setUITexture(pItem->getUINodeByName("Textrue_currency"), "gem_log.png");
    setUIText(pItem->getUINodeByName("Text_currency_number"), pOffer->Price);
    if (pBuy) {
        // Set either way: the item may come from the pool disabled.
        pBuy->setEnable(bShown);
        pBuy->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiStore::onBtnClick_ButtonItemSelect),
                       nIndex);
    }
}

void CGuiStore::waitForUpdateStoreGoods()
{
    CCLog("CGuiStore: waitForUpdateStoreGoods");
    m_nEndTime = CShopData::shared()->VaidateEndTime;
    const long long llLeft = static_cast<long long>(m_nEndTime) - deviceNow();
    if (llLeft < 0) return;
    dropCountDown();
    if (!m_pTextCountDown) return;
    const int nLeft = static_cast<int>(llLeft);
    CUINode_Count_Down* pCount = CUINode_Count_Down::create();
    if (!pCount ||
        !pCount->initWithSecondCountAndCallFuncO(nLeft, this, countdown_selector(CGuiStore::handleCountDownCallFuncOB)))
        return;
    pCount->retain();
    m_pTextCountDown->addChild(pCount);
    pCount->scheduleTarget();
    m_pCountDown = pCount;
    std::string strTime;
    CUINode_Count_Down::changTimeToString(nLeft, strTime);
    setUIText(m_pTextCountDown, strTime);
}

void CGuiStore::handleCountDownCallFuncOB(CCString* pText, int, bool bFinished)
{
    if (!m_pTextCountDown) return;
    if (pText) setUIText(m_pTextCountDown, std::string(pText->getCString()));
    if (bFinished) updateStoreGoodsFromServer();
}

void CGuiStore::onBtnClick_ButtonClose()
{
    playSoundEffect(SEI_BtnCommon01);
    CCLog("CGuiStore: GuiStore is closed !");
    popUIWnd(getUIWndId());
}

void CGuiStore::onBtnClick_ButtonRefresh()
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    const int nVIPLevel = pRecord ? pRecord->m_nVIPLevel : 0;
    const int nLimit = CDefinitionData::shared()->getSCVIPBenefitAmount(nVIPLevel, 14);
    const int nUsed = CUserData::shared()->getTNUserOperationRecAmount(14);
    if (nLimit - nUsed >= 1) {
        pushUIWnd(E_UIWND_StoreRefreshSure);
        return;
    }
    popUIWnd(getUIWndId());
    cc_params params;
    params.push_back(CTablePool::shared()->formatStrByKeyword("RefreshStoreUseUpDes", {nUsed}, kUseUpBuffer));
    pushUIWnd(E_UIWND_PrivilegeUseUp, &params);
}

void CGuiStore::onBtnClick_ButtonItemSelect(int nIndex)
{
    CCLog("CGuiStore: onBtnClick_ButtonItemSelect");
    const std::vector<SC_TNShoppingStore*>& vecOffers = CShopData::shared()->m_vecTNShoppingStore;
    if (nIndex < 0 || nIndex >= static_cast<int>(vecOffers.size()) || vecOffers[nIndex]->IsBuy) return;
    if (!isGoodsShown(vecOffers[nIndex]->GoodsType, vecOffers[nIndex]->GoodsID)) return;
    cc_params params;
    params.push_back(nIndex);
    pushUIWnd(E_UIWND_StoreBuy, &params);
}

StoreItemMessage* CGuiStore::getDisplayAttachItemMessage(int nGoodsType, int nGoodsID)
{
    CCLog("CGuiStore: getDisplayAttachItemMessage");
    StoreItemMessage* pMessage = new StoreItemMessage();
    pMessage->nGoodsType = nGoodsType;
    CDefinitionData* pDefs = CDefinitionData::shared();
    switch (nGoodsType) {
        case 0:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            if (const SC_GoodsDefinition* pDef = pDefs->getSCGoodsDefinitionByID(nGoodsID)) {
                pMessage->strIcon = pDef->GoodsIcon;
                pMessage->strName = pDef->GoodsName;
                pMessage->strDescription = pDef->GoodsDesc;
                pMessage->bFragment = nGoodsType == 12 || nGoodsType == 14 || nGoodsType == 16;
            }
            break;
        case 1:
        case 2: {
            const SC_HeroDefinition* pDef = nGoodsType == 1 ? pDefs->getSCHeroDefinitionByID(nGoodsID)
                                                            : pDefs->getSCHeroDefinitionRecord(nGoodsID, 1);
            if (pDef) {
                pMessage->strIcon = pDef->SmallIcon;
                pMessage->strName = pDef->HeroName;
                pMessage->strDescription = pDef->Description;
                pMessage->bFragment = nGoodsType == 2;
            }
            break;
        }
        case 3:
            if (const SC_ExpCardDefinition* pDef = pDefs->getSCExpCardDefinitionByID(nGoodsID)) {
                pMessage->strIcon = pDef->SmallIcon;
                pMessage->strName = pDef->ExpCardName;
                pMessage->strDescription = pDef->Description;
                pMessage->nBaseExperience = pDef->BaseExperience;
            }
            break;
        case 4:
            if (const SC_SkillDefinition* pDef = pDefs->getSCSkillDefinitionByID(nGoodsID)) {
                pMessage->strIcon = pDef->SkillIcon;
                pMessage->strName = pDef->SkillName;
                pMessage->strDescription = pDef->SkillDescription;
            }
            break;
        case 18:
            if (const SC_SymbolDefinition* pDef = pDefs->getSCSymbolDefinition(nGoodsID)) {
                pMessage->strIcon = pDef->SymbolIcon;
                pMessage->strName = pDef->SymbolName;
                pMessage->strDescription = pDef->Description;
            }
            break;
        default:
            break;
    }
    return pMessage;
}

bool CGuiStore::isGoodsShown(int nGoodsType, int nGoodsID)
{
    return std::unique_ptr<StoreItemMessage>(getDisplayAttachItemMessage(nGoodsType, nGoodsID))->isShown();
}

std::string CGuiStore::GetIconFrameNameStr(int nGoodsType, int nLevel)
{
    CCLog("CGuiStore: GetIconFrameNameStr");
    const bool bStar = nLevel >= 0 && nLevel <= 7;
    switch (nGoodsType) {
        case 1:
            return bStar ? storeOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(nLevel))) : "";
        case 2:
        case 12:
        case 14:
        case 16:
            return storeOrEmpty(CTNConstData::getCardFrame_Piece());
        case 3:
            return storeOrEmpty(CTNConstData::getCardFrame_Exp());
        case 4:
            return storeOrEmpty(CTNConstData::getCardFrame_Skill());
        case 11:
        case 13:
            return storeOrEmpty(CTNConstData::getCardFrame_Goods());
        case 15:
            return bStar ? storeOrEmpty(CTNConstData::getCardFrame_Equip(static_cast<E_StarLevel>(nLevel))) : "";
        case 18:
            return "littlecard_frame_symbol.png";
        default:
            return "";
    }
}
