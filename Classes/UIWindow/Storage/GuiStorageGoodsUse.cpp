#include "UIWindow/Storage/GuiStorageGoodsUse.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Storage/GuiStorageData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

const int kGoldDragon = 21;
const int kFood = 22;
const cocos2d::ccColor3B kGoodsUseNoteColour = {254, 203, 46};

}  // namespace

int CGuiStorageGoodsUse::onRegister()
{
    bindButton("Button_Type", callfunc_selector(CGuiStorageGoodsUse::onBtnClick_Button_Type));
    bindButton("Button_Wnd_Close", callfunc_selector(CGuiStorageGoodsUse::onBtnClick_Button_Close));
    return 1;
}

void CGuiStorageGoodsUse::onInit(cc_params* pParams)
{
    m_nIndex = -1;
    m_strKey.clear();
    m_nSubGoodsType = -1;
    m_bGone = false;
    if (pParams && pParams->size() == 2) {
        m_nIndex = pParams->get_param(1)->getInt();
        const char* szKey = pParams->get_param(2)->getString();
        m_strKey = szKey ? szKey : "";
    }
    if (m_nIndex == -1 || m_strKey.empty()) {
        // Opened for no goods: the button shows what it would do but cannot be pressed.
        if (auto* pButton = findUINode<CUINode_SpriteButton>("Button_Type")) pButton->setEnable(false);
        return;
    }
    if (fill()) popUIWnd(getUIWndId());
}

bool CGuiStorageGoodsUse::fill()
{
    m_bGone = false;
    const SC_TNStorage* pRecord = CUserData::shared()->getSCTNStorage(m_strKey.c_str());
    if (!pRecord) {
        m_bGone = true;
        setUIText("Text_Prop_Num", 0);
        if (auto* pButton = findUINode<CUINode_SpriteButton>("Button_Type")) pButton->setEnable(false);
        return true;
    }
    // A window kept from an opening without goods comes back pressable.
    if (auto* pButton = findUINode<CUINode_SpriteButton>("Button_Type")) pButton->setEnable(true);
    const SC_SubGoodsDefinition* pGoods = CDefinitionData::shared()->getSCSubGoodsDefinition(pRecord->GoodsID);
    if (!pGoods) return true;
    setUITexture("Textrue_Prop_Icon", pGoods->SmallIcon);
    setUIText("Text_Prop_Name", pGoods->SubGoodsName);
    setUIText("Text_Prop_Num", pRecord->Amount);
    if (auto* pPad = findUINode<CUINode_NotePad>("NotePad_Des")) {
        pPad->clearAllNotes();
        pPad->setDefaultTextColor(kGoodsUseNoteColour);
        pPad->addNewNote(pGoods->Description.c_str());
    }
    m_nSubGoodsType = pGoods->SubGoodsType;
    if (m_nSubGoodsType == kGoldDragon) {
        setUITexture("Textrue_Btn_Name", "Text_Sell.png");
        // A gold dragon's definition id is its star level.
        if (const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pGoods->SubGoodsDefinitionID)))
            setUITexture("Textrue_Icon_Frame", szFrame);
    } else if (m_nSubGoodsType == kFood) {
        setUITexture("Textrue_Btn_Name", "text_use.png");
        setUITexture("Textrue_Icon_Frame", "littlecard_frame_goods.png");
    }
    return false;
}

void CGuiStorageGoodsUse::onBtnClick_Button_Type()
{
    if (m_strKey.empty() || m_nSubGoodsType == -1) return;
    sendRequest(CGuiStorageData::shared()->getSellGoodsPostData(m_strKey, m_nSubGoodsType, 1),
                httpengine_selector(CGuiStorageGoodsUse::onSellReply));
}

void CGuiStorageGoodsUse::onSellReply(void* pData)
{
    if (CGuiStorageData::shared()->parseSellGoodsJsonData(static_cast<const char*>(pData)) != 1) {
        popUIWnd(getUIWndId());
        return;
    }
    const bool bClose = fill();
    // Diamonds, gold and stamina of the hub.
    for (int nEvent : {3, 2, 1}) postEvent(E_UIWND_MainScene_V2, nEvent);
    if (m_bGone) {
        postEvent(E_UIWND_Storage, 2);
    } else {
        cc_params item;
        item.push_back(m_nIndex);
        item.push_back(m_strKey);
        postEvent(E_UIWND_Storage, 1, &item);
    }
    if (bClose) popUIWnd(getUIWndId());
}

void CGuiStorageGoodsUse::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}
