/*
 * Lists the portraits a player may pick and has the server accept the pick before it is shown.
 * onInit fills the list and m_vecPhotos side by side, and the buttons carry an index into that
 * vector, which onCardItem turns back into a file name. The request builder in the shared
 * CGuiPlayerAllData remembers that name, and the reply handler takes it from there for the player
 * record and the other pages.
 */
#include "UIWindow/PlayerInfo/GuiPlayerCard.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szPlayerCardItemFile = "SystemPlayerCardItem.uii";
}  // namespace

int CGuiPlayerCard::onRegister()
{
    m_pRoot = findUINode("UICustom_Root");
    m_pList = findUINode<CUINode_List>("UIList_list");
    m_pFrame = getUINodeByName("Custom_Frame");
    if (m_pList) m_pList->m_bClipping = true;
    bindButton("UIButton_Close", callfunc_selector(CGuiPlayerCard::onBtnClick_Button_Close));
    return 1;
}

void CGuiPlayerCard::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    m_vecPhotos.clear();
    if (!m_pList) return;
    m_pList->removeAllItems();
    for (const auto& entry : CDefinitionData::shared()->m_mmHeroDefinition) {
        const SC_HeroDefinition* pHero = entry.second;
        // A hero with MinStars 1 and LotteryWeight 5 is listed; one with MinStars 2, or with
        // weight 0, is passed over.
        if (!pHero || pHero->MinStars != 1 || pHero->LotteryWeight == 0) continue;
        if (m_pList->addListItemWithUIFile(c_szPlayerCardItemFile) <= 0 || !m_pList->getListLayer()) {
            cocos2d::CCLog("CGuiPlayerCard::onInit: %s does not load !!!", c_szPlayerCardItemFile);
            return;
        }
        // Taken before the push, so it is the place this portrait is about to get: with two
        // already kept, the third button carries 2. The push comes before the item lookup, so a
        // row whose item is not found still uses up its index.
        const int nIndex = static_cast<int>(m_vecPhotos.size());
        m_vecPhotos.push_back(pHero->SmallIcon);
        CUIInterface* pItem = m_pList->getItemByIndex(m_pList->getListLayer()->getItemCount() - 1);
        if (!pItem) continue;
        setUITexture(pItem->getUINodeByName("Textrue_Card"), pHero->SmallIcon);
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Card"));
        if (pButton)
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiPlayerCard::onCardItem), nIndex);
    }
}

void CGuiPlayerCard::onCardItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecPhotos.size())) return;
    // A copy, because the call below takes a reference and onInit empties m_vecPhotos when it runs
    // again.
    const std::string strPhoto = m_vecPhotos[nIndex];
    onBtnClick_Button_Card(strPhoto);
}

void CGuiPlayerCard::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiPlayerCard::onBtnClick_Button_Card(const std::string& strPhoto)
{
    playSoundEffect(SEI_BtnCommon01);
    if (strPhoto.empty()) return;
    sendRequest(CGuiPlayerAllData::shared()->getUpdateUserPhotoPostData(strPhoto),
                httpengine_selector(CGuiPlayerCard::handleUpdateUserPhotoRequest));
}

void CGuiPlayerCard::handleUpdateUserPhotoRequest(void* pReply)
{
    CGuiPlayerAllData* pData = CGuiPlayerAllData::shared();
    // The parser reads nothing from the reply's info; the portrait is the one remembered when the
    // request body was built. On a refusal the window stays open and the record keeps its old
    // portrait.
    if (pData->parseUpHandleJsonData(pReply) != 1 || pData->getPhoto().empty()) return;
    const std::string strPhoto = pData->getPhoto();
    CUserInfo::shared()->setUserPhoto(strPhoto);
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // The cast gives null when the manager returns no such window, and that page is then skipped;
    // the record already has the portrait.
    if (auto* pInfo = dynamic_cast<CGuiPlayerInfo*>(pManager->FetchUIWnd(E_UIWND_PlayerInfo, false)))
        pInfo->setPlayerPhoto(strPhoto.c_str());
    if (auto* pHub = dynamic_cast<CGuiMainScene_V2*>(pManager->FetchUIWnd(E_UIWND_MainScene_V2, false)))
        pHub->setPlayerPhoto(strPhoto.c_str());
    popUIWnd(getUIWndId());
}
