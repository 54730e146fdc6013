/*
 * Shows one storage record of pieces and sends the request that merges them. fill() reads the
 * record and its definition, keeps the pieces and gold needed, and applyPaidRule() then sets the
 * compose button through canUsePaidControl. A merge reply is stored by CGuiStorageData, whose
 * success event comes back to onEvent; a failed parse goes to refill() instead. Both paths use
 * tellStorage() to keep the storage window beneath in step, and go on reading the record only when
 * it reports that the record still exists.
 */
#include "UIWindow/Storage/GuiStorageCompose.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Storage/GuiStorageData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;
using cocos2d::CCLog;

namespace {

// Values of a record's GoodsType. Hero pieces are described by a hero definition and the other
// three by a goods definition, so each kind has its own fill, request and reply parser.
const int kComposeHeroPieces = 2;
const int kRemouldPieces = 12;
const int kGenePieces = 14;
const int kMagicPieces = 16;

// Shared by fill() and the compose button, so the goods types that can be shown and those that can
// be merged stay the same.
bool isGoodsPieces(int nGoodsType)
{
    return nGoodsType == kRemouldPieces || nGoodsType == kGenePieces || nGoodsType == kMagicPieces;
}

std::string composeOrEmpty(const char* sz) { return sz ? sz : ""; }

}  // namespace

int GuiStorageCompose::onRegister()
{
    bindButton("Button_Wnd_Close", callfunc_selector(GuiStorageCompose::onBtnClick_Button_Close));
    bindButton("Button_Source", callfunc_selector(GuiStorageCompose::onBtnClick_Button_Source));
    bindPaidButton("Button_Compose", callfunc_selector(GuiStorageCompose::onBtnClick_Button_Compose));
    // Kept as the button's answer for as long as no costs are known; see canUsePaidControl.
    if (CUINode* pCompose = findUINode("Button_Compose")) m_bComposeByLayout = pCompose->isEnable();
    return 1;
}

void GuiStorageCompose::onInit(cc_params* pParams)
{
    m_nIndex = -1;
    m_strKey.clear();
    m_nGoodsType = -1;
    m_nGoodsID = -1;
    // No count of zero or more equals -1, so until showAmount() has run, refill() treats a record
    // it finds as changed.
    m_nShownAmount = -1;
    if (pParams && pParams->size() == 4) {
        m_nIndex = pParams->get_param(1)->getInt();
        const char* szKey = pParams->get_param(2)->getString();
        m_strKey = szKey ? szKey : "";
        m_nGoodsType = pParams->get_param(3)->getInt();
        m_nGoodsID = pParams->get_param(4)->getInt();
    }
    fill();
}

void GuiStorageCompose::fill()
{
    if (m_nIndex == -1 || m_nGoodsType == -1 || m_nGoodsID == -1 || m_strKey.empty()) return;
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    if (!pRecord) return;
    // The layout branch follows the type in the record, not the one passed in. Each early return
    // in this function also skips applyPaidRule(), so the button keeps the state it had.
    if (pRecord->GoodsType == kComposeHeroPieces) {
        setUIVisible("Textrue_Hero_Property", true);
        setUIVisible("Text_Card_Name_Hero", true);
        setUIVisible("Text_Card_Name_Other", false);
        // fillHeroPieces uses this definition without a null check, so it must be known to exist
        // before the call.
        if (!CDefinitionData::shared()->getSCHeroDefinitionRecord(pRecord->GoodsID, 1)) return;
        fillHeroPieces(pRecord->Amount, pRecord->GoodsID);
    } else if (isGoodsPieces(pRecord->GoodsType)) {
        setUIVisible("Textrue_Hero_Property", false);
        setUIVisible("Text_Card_Name_Hero", false);
        setUIVisible("Text_Card_Name_Other", true);
        if (!fillGoodsPieces(pRecord->Amount, pRecord->GoodsType, pRecord->GoodsID)) return;
    } else {
        return;
    }
    applyPaidRule();
}

void GuiStorageCompose::fillHeroPieces(int nAmount, int nGoodsID)
{
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionRecord(nGoodsID, 1);
    setUITexture("Textrue_Piece_Icon", pHero->SmallIcon);
    setUITexture("Textrue_Hero_Property", composeOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pHero->Porperty))));
    setUIText("Text_Card_Name_Hero", str("Hero") + str("Piece") + str("Dot") + pHero->HeroName);
    showAmount(nAmount);
    m_nNeedPieces = pHero->MergerAmount;
    setUIText("Text_Need_Num", m_nNeedPieces);
    setUIText("Text_Compose_Desc", pHero->HeroName);
    m_nNeedGold = pHero->MergerCost;
    setUIText("Text_NeedGolden", m_nNeedGold);
}

bool GuiStorageCompose::fillGoodsPieces(int nAmount, int nGoodsType, int nGoodsID)
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(nGoodsID);
    if (!pGoods) return false;
    setUITexture("Textrue_Piece_Icon", pGoods->GoodsIcon);
    std::string strName;
    if (nGoodsType == kMagicPieces) {
        strName = pGoods->GoodsName + str("Piece");
    } else {
        // Remould and gene pieces are named by kind and skill, with GoodsEffect serving as the
        // skill's definition id. If that skill is unknown, the name ends after the dot word.
        strName = str(nGoodsType == kRemouldPieces ? "Remould" : "Gene") + str("Piece") + str("Dot");
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pGoods->GoodsEffect)) strName += pSkill->SkillName;
    }
    setUIText("Text_Card_Name_Other", strName);
    showAmount(nAmount);
    m_nNeedPieces = pGoods->MergerAmount;
    setUIText("Text_Need_Num", m_nNeedPieces);
    setUIText("Text_Compose_Desc", pGoods->GoodsName);
    m_nNeedGold = pGoods->MergerCost;
    setUIText("Text_NeedGolden", m_nNeedGold);
    return true;
}

bool GuiStorageCompose::canUsePaidControl(CUINode*)
{
    // A need below zero means that no definition has been read yet. Otherwise both limits are
    // inclusive: with 10 pieces and 500 gold needed, holding 10 and 500 enables the button, while
    // 10 and 499 does not.
    if (m_nNeedPieces < 0 || m_nNeedGold < 0) return m_bComposeByLayout;
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord && pUser && pRecord->Amount >= m_nNeedPieces && pUser->m_nGameCurrency >= m_nNeedGold;
}

void GuiStorageCompose::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent != 1) return;
    // The type and id come from the opening parameters because the merge may already have deleted
    // the record: the reply's rows are stored before this event is posted.
    const SC_HeroDefinition* pHero =
        m_nGoodsType == kComposeHeroPieces ? CDefinitionData::shared()->getSCHeroDefinitionRecord(m_nGoodsID, 1) : nullptr;
    if (pHero) {
        cc_params show;
        show.push_back(pHero->HeroDefinitionID);
        show.push_back(static_cast<int>(E_UIWND_StorageCompose));
        show.push_back(2);
        pushUIWnd(E_UIWND_CommonHeroShow, &show);
    } else if (m_nGoodsType != kComposeHeroPieces) {
        showPrompt(str("ComposeSuccess"));
    }
    if (!tellStorage()) return;
    // The record can be read without a null check because tellStorage() returned true only after
    // finding it.
    showAmount(CUserData::shared()->getSCTNStorage(m_strKey.c_str())->Amount);
    applyPaidRule();
}

void GuiStorageCompose::showAmount(int nAmount)
{
    m_nShownAmount = nAmount;
    setUIText("Text_Card_Num", nAmount);
}

bool GuiStorageCompose::tellStorage()
{
    // The card beneath can be updated alone only while its record exists. Once the record is gone
    // the whole tab has to be refilled, since its list of cards has changed.
    if (!CUserData::shared()->getSCTNStorage(m_strKey.c_str())) {
        postEvent(E_UIWND_Storage, 2);
        popUIWnd(getUIWndId());
        return false;
    }
    cc_params item;
    item.push_back(m_nIndex);
    item.push_back(m_strKey);
    postEvent(E_UIWND_Storage, 1, &item);
    return true;
}

void GuiStorageCompose::refill()
{
    if (m_strKey.empty()) return;
    // The storage window beneath shows the count this one showed: it hears only of a change (a
    // merge the catch-up found made), not of a failed one that changed nothing.
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    // With 30 shown and 30 held, only fill() runs. With 20 held, the storage window is told first
    // and then fill() runs. With no record, tellStorage() closes this window and returns false, so
    // nothing is filled.
    if ((pRecord && pRecord->Amount == m_nShownAmount) || tellStorage()) fill();
}

void GuiStorageCompose::onBtnClick_Button_Close()
{
    CCLog("onBtnClick_Button_Close");
    popUIWnd(getUIWndId());
}

void GuiStorageCompose::onBtnClick_Button_Source()
{
    CCLog("onBtnClick_Button_Source");
    // The record may have gone with the last merge; its source is then nothing to show.
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    if (!pRecord) return;
    cc_params source;
    source.push_back(pRecord->GoodsType);
    source.push_back(pRecord->GoodsID);
    pushUIWnd(E_UIWND_GoodSource, &source);
}

void GuiStorageCompose::onBtnClick_Button_Compose()
{
    CCLog("onBtnClick_Button_Compose");
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    if (!pRecord) return;
    CGuiStorageData* pData = CGuiStorageData::shared();
    // Both merges are charged their gold (MergerCost), so a reply not kept holds the button.
    if (pRecord->GoodsType == kComposeHeroPieces)
        sendPaidRequest(pData->getComposeHeroPostData(m_strKey), httpengine_selector(GuiStorageCompose::onComposeReply));
    else if (isGoodsPieces(pRecord->GoodsType))
        sendPaidRequest(pData->getComposeGoodsPostData(m_strKey), httpengine_selector(GuiStorageCompose::onComposeReply));
}

void GuiStorageCompose::onComposeReply(void* pData)
{
    // The parser posts the success event back to this window.
    const char* szReply = static_cast<const char*>(pData);
    CGuiStorageData* pStorage = CGuiStorageData::shared();
    // The parser must match the request, since the two replies differ in shape: a hero merge lists
    // its deleted keys in an array under "TNStorage", a goods merge gives a single key directly.
    const int nParsed = m_nGoodsType == kComposeHeroPieces ? pStorage->parseComposeHeroData(szReply)
                                                           : pStorage->parseComposeGoodsData(szReply);
    // Zero means that the reply was refused, unreadable or not kept, and no event was posted, so
    // the record is read again here. After a success onEvent has that task.
    if (!nParsed) refill();
}
