#include "UIWindow/Storage/GuiStorageResetHeroSkillConfirm.h"

#include <algorithm>
#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Storage/GuiStorageData.h"
#include "UIWindow/cc_params.h"

namespace {

const int kConfirmStarImages = 7;  // the layout's star images

// The price table's row of the skill reset.
const int kPriceUIType = 5;
const int kPricePurchaseTimes = 0;

std::string resetSkillOrEmpty(const char* sz) { return sz ? sz : ""; }

}  // namespace

GuiStorageResetHeroSkillConfirm::GuiStorageResetHeroSkillConfirm() = default;
GuiStorageResetHeroSkillConfirm::~GuiStorageResetHeroSkillConfirm() = default;

int GuiStorageResetHeroSkillConfirm::onRegister()
{
    bindButton("Button_Cancel", callfunc_selector(GuiStorageResetHeroSkillConfirm::onBtnClick_Button_Cancel));
    bindPaidButton("Button_ChangeSkill",
                   callfunc_selector(GuiStorageResetHeroSkillConfirm::onBtnClick_Button_ChangeSkill));
    return 1;
}

void GuiStorageResetHeroSkillConfirm::onInit(cc_params* pParams)
{
    m_nIndex = -1;
    m_strKey.clear();
    m_pHeroCard.reset();
    if (pParams && pParams->size() == 3) {
        m_nIndex = pParams->get_param(1)->getInt();
        const char* szKey = pParams->get_param(2)->getString();
        m_strKey = szKey ? szKey : "";
        const char* szCard = pParams->get_param(3)->getString();
        if (const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(szCard))
            m_pHeroCard = std::make_unique<SC_TNUserHeroCards>(*pCard);
        fill();
    }
    applyPaidRule();
}

void GuiStorageResetHeroSkillConfirm::fill()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_TNUserHeroCards* pCard = m_pHeroCard.get();
    const SC_HeroDefinition* pHero = pCard ? pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID) : nullptr;
    if (!pHero) return;
    setUITexture("Texture_Hero_Icon", pHero->SmallIcon);
    setUITexture("Texture_Hero_Icon_Frame", resetSkillOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
    setUIText("Text_Hero_Level", "Lv." + std::to_string(pCard->CardLevel));
    setUITexture("Texture_Hero_Property", resetSkillOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    // The layout has seven star images: a damaged cap must not walk on past them.
    for (int i = 1; i <= std::min(pHero->MaxStars, kConfirmStarImages); ++i) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Texture_Hero_Star_%d", i);
        setUITexture(szName, i <= pCard->Stars ? "star_active.png" : "star_inactive.png");
    }
    setUIText("Text_Hero_Name", pHero->HeroName);
    setUIText("Text_Hero_HP_Num", pCard->HP);
    setUIText("Text_Hero_Attack_Num", pCard->AttackPower);
    setUIText("Text_Hero_Restore_Num", pCard->RestoreHP);
    setUIText("Text_Hero_Defense_Num", pCard->DefensePower);
    setUIText("Text_Hero_Power_Num", pCard->HeroPower);

    if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
        setUIText("Text_Hero_SkillName", pSkill->SkillName);
        setUITexture("Textrue_HeroSkill_Icon", pSkill->SkillIcon);
        setUIText("Text_HeroSkill_Desc", pSkill->SkillName + " Lv." + std::to_string(pCard->SkillLevel));
    }
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    const SC_GoodsDefinition* pGoods = pRecord ? pDefs->getSCGoodsDefinitionByID(pRecord->GoodsID) : nullptr;
    if (const SC_SkillDefinition* pNew = pGoods ? pDefs->getSCSkillDefinitionByID(pGoods->GoodsEffect) : nullptr) {
        setUITexture("Textrue_ReplaceSkill_Icon", pNew->SkillIcon);
        setUIText("Text_ReplaceSkill_Desc", pNew->SkillName + " Lv.1");
    }
    // Shown only: the server compares it with the player's gold.
    if (const SC_TNPriceDefinition* pPrice = pDefs->getSCTNPriceDefinitionByType(kPriceUIType, kPricePurchaseTimes))
        setUIText("Text_NeedGolden", pPrice->UnitPrice);
}

bool GuiStorageResetHeroSkillConfirm::canUsePaidControl(KelvoUI::CUINode*)
{
    CUserData* pStore = CUserData::shared();
    return m_pHeroCard && pStore->getSCTNStorage(m_strKey.c_str()) &&
           pStore->getSCTNUserHeroCards(m_pHeroCard->TNUserHeroCardsID.c_str());
}

void GuiStorageResetHeroSkillConfirm::refill()
{
    if (!m_pHeroCard) return;
    if (!CUserData::shared()->getSCTNStorage(m_strKey.c_str())) {
        postEvent(E_UIWND_Storage, 2);
        popUIWnd(E_UIWND_StorageChooseHero);
        popUIWnd(getUIWndId());
        return;
    }
    if (const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(m_pHeroCard->TNUserHeroCardsID.c_str()))
        *m_pHeroCard = *pCard;
    fill();
    applyPaidRule();
}

void GuiStorageResetHeroSkillConfirm::onBtnClick_Button_ChangeSkill()
{
    if (!m_pHeroCard) return;
    sendPaidRequest(CGuiStorageData::shared()->getResetHeroSkillPostData(m_pHeroCard->TNUserHeroCardsID, m_strKey),
                    httpengine_selector(GuiStorageResetHeroSkillConfirm::onResetReply));
}

void GuiStorageResetHeroSkillConfirm::onResetReply(void* pData)
{
    // The parser posts the success event back to this window.
    if (!CGuiStorageData::shared()->parseResetHeroSkillJsonData(static_cast<const char*>(pData))) refill();
}

void GuiStorageResetHeroSkillConfirm::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent != 1) return;
    if (CUserData::shared()->getSCTNStorage(m_strKey.c_str())) {
        cc_params item;
        item.push_back(m_nIndex);
        item.push_back(m_strKey);
        postEvent(E_UIWND_Storage, 1, &item);
    } else {
        postEvent(E_UIWND_Storage, 2);
    }
    popUIWnd(E_UIWND_StorageChooseHero);
    popUIWnd(getUIWndId());
}

void GuiStorageResetHeroSkillConfirm::onBtnClick_Button_Cancel()
{
    popUIWnd(getUIWndId());
}
