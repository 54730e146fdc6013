#include "UIWindow/Storage/GuiStorageResetHeroSkill.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/cc_params.h"

int GuiStorageResetHeroSkill::onRegister()
{
    bindButton("Button_Use", callfunc_selector(GuiStorageResetHeroSkill::onBtnClick_Button_Use));
    bindButton("Button_Wnd_Close", callfunc_selector(GuiStorageResetHeroSkill::onBtnClick_Button_Close));
    return 1;
}

void GuiStorageResetHeroSkill::onInit(cc_params* pParams)
{
    m_nIndex = -1;
    m_strKey.clear();
    if (pParams && pParams->size() == 2) {
        m_nIndex = pParams->get_param(1)->getInt();
        const char* szKey = pParams->get_param(2)->getString();
        m_strKey = szKey ? szKey : "";
    }
    if (m_nIndex == -1 || m_strKey.empty()) return;
    // Opened from a storage item both exist; when either is gone the layout stays as it is.
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    const SC_GoodsDefinition* pGoods = pRecord ? CDefinitionData::shared()->getSCGoodsDefinitionByID(pRecord->GoodsID) : nullptr;
    if (!pGoods) return;
    setUITexture("Textrue_Prop_Icon", pGoods->GoodsIcon);
    setUIText("Text_Prop_Name", pGoods->GoodsName);
    setUIText("Text_Prop_Num", pRecord->Amount);
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pGoods->GoodsEffect))
        setUIText("Text_Desc_2", pSkill->SkillName + " Lv.1");
}

void GuiStorageResetHeroSkill::onBtnClick_Button_Use()
{
    cc_params params;
    params.push_back(m_nIndex);
    params.push_back(m_strKey);
    pushUIWnd(E_UIWND_StorageChooseHero, &params);
    popUIWnd(getUIWndId());
}

void GuiStorageResetHeroSkill::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}
