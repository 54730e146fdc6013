/*
 * Shows one offer of the shop list held by CShopData and buys it. The window keeps the offer
 * twice: as an index, which finds the row to draw, and as an ID, which names it to the server and
 * finds it again once the list has been read anew. showOffer sets the ID from the index and
 * redraws from the records as they stand, so it runs on opening, after a failed purchase and after
 * a reread. A purchase reply passes through onReply and BuyStoreProduceCallback to
 * parseJsonData_StoreBuy, which first marks the offer sold and then stores the goods and the purse
 * as one write.
 */
#include "UIWindow/Store/GuiStoreBuy.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using cocos2d::CCLog;
using namespace KelvoDB;

namespace {
// Bounds the text made from the "BuyTips" format.
const std::size_t kTipBuffer = 100;
}  // namespace

int CGuiStoreBuy::onRegister()
{
    CCLog("CGuiStoreBuy ::onRegister()");
    bindButton("Button_Close", callfunc_selector(CGuiStoreBuy::onBtnClick_ButtonClose));
    bindButton("Button_Back", callfunc_selector(CGuiStoreBuy::onBtnClick_ButtonClose));
    bindPaidButton("Button_Buy", callfunc_selector(CGuiStoreBuy::onBtnClick_ButtonBuy));
    // The layout's own state is kept as the answer canUsePaidControl gives when there is no player
    // record or the currency is neither 1 nor 2.
    if (KelvoUI::CUINode* pBuy = findUINode("Button_Buy")) m_bBuyByLayout = pBuy->isEnable();
    if (auto* pNote = findUINode<KelvoUI::CUINode_NotePad>("NotePad_Compose_ins"))
        pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    return 1;
}

bool CGuiStoreBuy::canUsePaidControl(KelvoUI::CUINode*)
{
    const std::vector<SC_TNShoppingStore*>& vecOffers = CShopData::shared()->m_vecTNShoppingStore;
    // The index is checked against the list as it is now, because the list can be replaced by a
    // shorter one while the window is open. An empty ID means that showOffer found no offer.
    if (m_strOfferID.empty() || m_nOfferIndex < 0 || m_nOfferIndex >= static_cast<int>(vecOffers.size())) return false;
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    const SC_TNShoppingStore* pOffer = vecOffers[m_nOfferIndex];
    // Nothing is sold that the window cannot name and draw.
    if (!CGuiStore::isGoodsShown(pOffer->GoodsType, pOffer->GoodsID)) return false;
    if (!pRecord) return m_bBuyByLayout;
    // Having exactly the price is enough: a price of 50 enables the button at 50 and holds it at
    // 49. Price type 1 is paid from the game currency, type 2 from the ants currency.
    if (pOffer->PriceType == 1) return pRecord->m_nGameCurrency >= pOffer->Price;
    if (pOffer->PriceType == 2) return pRecord->m_nAntsCurrency >= pOffer->Price;
    return m_bBuyByLayout;
}

void CGuiStoreBuy::onInit(cc_params* pParams)
{
    CCLog("CGuiStoreBuy ::onInit()");
    m_nOfferIndex = pParams && pParams->size() == 1 ? pParams->get_param(1)->getInt() : 0;
    showOffer();
}

void CGuiStoreBuy::showOffer()
{
    const std::vector<SC_TNShoppingStore*>& vecOffers = CShopData::shared()->m_vecTNShoppingStore;
    const bool bOffer = m_nOfferIndex >= 0 && m_nOfferIndex < static_cast<int>(vecOffers.size());
    // Without its offer the window says so instead of an empty item priced 0.
    for (const char* szName : {"Text_Amount_Label", "Text_Amount", "Texture_Paper", "NotePad_Compose_ins",
                               "Textrue_Currency_Icon", "Text_Currency_Amount", "Textrue_Item_Frame"})
        setUIVisible(szName, bOffer);
    setUIVisible("Text_Word_Empty", !bOffer);
    if (!bOffer) {
        CCLog("CGuiStoreBuy: no offer %d in the shop list", m_nOfferIndex);
        // With the ID empty, canUsePaidControl answers false and a click on the buy button returns
        // before sending, so the rule must be applied after this line.
        m_strOfferID.clear();
        applyPaidRule();
        return;
    }
    const SC_TNShoppingStore* pOffer = vecOffers[m_nOfferIndex];
    // The ID is a copy, so it outlives the list row it came from; onShopList needs it after the
    // rows have been read again.
    m_strOfferID = pOffer->TNShoppingStoreID;
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return;

    applyPaidRule();

    std::unique_ptr<StoreItemMessage> pMessage(CGuiStore::getDisplayAttachItemMessage(pOffer->GoodsType, pOffer->GoodsID));
    setUITexture("Textrue_Item_Icon", pMessage->strIcon);
    setUIVisible("Textrue_Item_Fragment", pMessage->bFragment);
    // Goods the tables cannot describe: the name's place says why the button is held.
    setUIText("Text_Item_Name",
              pMessage->isShown() ? pMessage->strName : CTablePool::shared()->getStrByKeyword("StoreGoodsUnknown"));
    // The notes are cleared first because showOffer runs several times in one opening, and each
    // run would otherwise add the description once more.
    if (auto* pNote = findUINode<KelvoUI::CUINode_NotePad>("NotePad_Compose_ins")) {
        pNote->clearAllNotes();
        if (!pMessage->strDescription.empty()) pNote->addNewNote(pMessage->strDescription.c_str());
    }
    setUIText("Text_Amount", getUserDataGoodsAmount(pOffer->GoodsType, pOffer->GoodsID));
    setUIText("Text_Buy", CTablePool::shared()->formatStrByKeyword("BuyTips", {pOffer->Amount}, kTipBuffer));
    if (pOffer->PriceType == 1) setUITexture("Textrue_Currency_Icon", "gold.png");
    if (pOffer->PriceType == 2) setUITexture("Textrue_Currency_Icon", "gem_log.png");
    setUIText("Text_Currency_Amount", pOffer->Price);
}

// Takes the hold before sending, so that the old offer cannot be bought while its state is in
// doubt. If the request does not go out, no onShopList will follow to end the hold, so it is ended
// here.
void CGuiStoreBuy::readOffer()
{
    holdPaidControlsWhileReading(true);
    if (!sendRequest(CShopData::shared()->getPostData(), httpengine_selector(CGuiStoreBuy::onShopList), false))
        holdPaidControlsWhileReading(false);
}

// Finds the offer again by its ID, since its position may have changed: an offer at index 4 that
// now stands at 2 gets index 2. When no unsold row has the ID, the index stays -1 and showOffer
// takes its path for no offer.
void CGuiStoreBuy::onShopList(void* pData)
{
    // A list not read: the offer as the list held now has it (none when the failed read emptied it).
    if (CShopData::shared()->parseJsonData(pData)) {
        const std::vector<SC_TNShoppingStore*>& vecOffers = CShopData::shared()->m_vecTNShoppingStore;
        // An offer sold meanwhile is gone, as one no longer listed: the server refuses it, and the
        // store's grid offers neither.
        m_nOfferIndex = -1;
        for (std::size_t i = 0; i < vecOffers.size(); ++i)
            if (vecOffers[i]->TNShoppingStoreID == m_strOfferID && !vecOffers[i]->IsBuy) m_nOfferIndex = static_cast<int>(i);
    }
    // The store beneath shows the same list (asking for one when none is held).
    CUIWindowManager* pManager = CUIWindowManager::shared();
    if (pManager->isUIWndOnStack(E_UIWND_Store))
        if (CUIWindow* pStore = pManager->FetchUIWnd(E_UIWND_Store, false)) pStore->onInit(nullptr);
    // The hold ends before showOffer, which applies the paid rule to the offer as the new list has
    // it.
    holdPaidControlsWhileReading(false);
    showOffer();
}

void CGuiStoreBuy::onBtnClick_ButtonClose()
{
    CCLog("CGuiStoreBuy ::onBtnClick_ButtonClose()");
    popUIWnd(getUIWndId());
}

void CGuiStoreBuy::onBtnClick_ButtonBuy()
{
    CCLog("CGuiStoreBuy ::onBtnClick_ButtonBuy()");
    if (m_strOfferID.empty()) return;
    // The request names the offer by ID and not by index, so a list whose order has changed cannot
    // turn the purchase into one of another offer.
    sendPaidRequest(CGUIStoreData::shared()->getStorePostData(m_strOfferID), httpengine_selector(CGuiStoreBuy::onReply));
}

// Closes the window only when parseJsonData_StoreBuy answers 1. A null or empty reply returns 0 at
// once, without a prompt and without touching the window.
int CGuiStoreBuy::BuyStoreProduceCallback(void* pData)
{
    CCLog("CGuiStoreBuy::BuyStoreProduceCallback");
    const char* szReply = static_cast<const char*>(pData);
    if (!szReply || !szReply[0]) return 0;
    // Cleared before parsing because only a refusal sets it: a damaged reply would otherwise be
    // explained with the words of an earlier refusal.
    m_strRefusal.clear();
    if (parseJsonData_StoreBuy(szReply) == 1) {
        postEvent(E_UIWND_MainScene_V2, 6);
        postEvent(E_UIWND_MainScene_V2, 7);
        popUIWnd(getUIWndId());
    } else {
        // A refusal in the server's words; a refusal without them, a damaged reply or goods the
        // device could not keep (the server sold the offer all the same) in the common text.
        showPrompt(ns_ReplyFailure::text(m_strRefusal));
        // The amount owned and the purse as the records stand; the list is read when the
        // catch-up ends.
        showOffer();
    }
    return 1;
}

int CGuiStoreBuy::parseJsonData_StoreBuy(const char* szReply)
{
    using namespace ns_RewardRecords;
    CCLog("CGuiStoreBuy::parseJsonData_StoreBuy");
    CNetLocalPool pool;
    CUIReply reply(szReply);
    // A reply without a code leaves m_strRefusal empty, so the caller shows the common text.
    if (!reply.hasCode()) return 0;
    if (reply.getCode() != 1) {
        CCLog("Error storebuy code=(%d), errMsg=(%s)", reply.getCode(), reply.getErrMsg());
        m_strRefusal = reply.getErrMsg();
        return 0;
    }
    // The server has taken the price: the offer is sold whatever becomes of the goods below.
    CShopData* pShop = CShopData::shared();
    // The sold mark is set and written to the shop file ahead of the goods, outside their write,
    // so a failure there does not bring the offer back. A shop file that cannot be rewritten is
    // only logged, and the goods are still stored.
    pShop->setPurchasedByID(m_strOfferID.c_str());
    if (!pShop->writeFile_ShopData()) CCLog("CGuiStoreBuy::parseJsonData_StoreBuy: the shop file was not rewritten");
    // The store is rebuilt here, after the mark and before the goods, so that its grid follows the
    // sale even when the write below fails.
    if (CUIWindow* pStore = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Store, true)) pStore->onInit(nullptr);

    const rapidjson::Value& info = reply.getInfo();
    // Sold without saying what it gave: nothing to keep, the catch-up brings goods and purse.
    if (!info.IsObject()) return 1;
    KVJsonEngine* pEngine = reply.getEngine();
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                               TblUserData_TNDailyRewardRec},
                              "CGuiStoreBuy::parseJsonData_StoreBuy");
    saveGoodsByStore(write, pEngine, info);
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    write.playerInt(user, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(user, "GameCurrency", &CUserInfo::setGameCurrency);
    const int nRewards = saveArrayByStore<SC_TNDailyRewardRec>(write, pEngine, info, "TNDailyRewardRec");
    // The events wait for the write to succeed, so that the other window is not told of rewards
    // that were not kept. One event is posted for each saved record: 3 records give 3 events.
    write.onSuccess([nRewards] {
        for (int i = 0; i < nRewards; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    });
    return write.finish() ? 1 : 0;
}

// Counts in two ways, by how the goods are kept. Types 1 and 15 have a record for each piece, so
// the matching records are counted: three hero records with the same definition ID give 3. The
// other known types have one record holding an Amount, and a missing record means 0.
int CGuiStoreBuy::getUserDataGoodsAmount(int nGoodsType, int nGoodsID)
{
    CUserData* pUser = CUserData::shared();
    switch (nGoodsType) {
        case 1: {
            int n = 0;
            for (const auto& entry : pUser->m_mapTNUserHeroCards)
                if (entry.second && entry.second->HeroDefinitionID == nGoodsID) ++n;
            return n;
        }
        case 2:
        case 11:
        case 12:
        case 13:
        case 14:
        // These types share one storage table, so both the type and the ID are needed to find the
        // record.
        case 16: {
            const SC_TNStorage* pStorage = pUser->getSCTNStorage(nGoodsType, nGoodsID);
            return pStorage ? pStorage->Amount : 0;
        }
        case 3:
            for (const auto& entry : pUser->m_mapTNUserExpCards)
                if (entry.second && entry.second->ExpCardNum == nGoodsID) return entry.second->Amount;
            return 0;
        case 4: {
            const SC_TNUserSkillCards* pSkill = pUser->getSCTNUserSkillCards(nGoodsID);
            return pSkill ? pSkill->Amount : 0;
        }
        case 15: {
            int n = 0;
            for (const auto& entry : pUser->m_mapTNUserEquipment)
                if (entry.second && entry.second->GoodsID == nGoodsID) ++n;
            return n;
        }
        case 18: {
            const SC_TNUserSymbol* pSymbol = pUser->getSCTNUserSymbol(nGoodsID);
            return pSymbol ? pSymbol->Amount : 0;
        }
        // A type not listed here counts as none owned, so a new goods type needs its own case
        // before the window can show its amount.
        default:
            return 0;
    }
}
