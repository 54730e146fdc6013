/*
 * Shows one item with its owned and needed amounts, and a list of the stages recorded as its
 * sources. onInit stores the type and id and calls redraw, which fills the header and then the
 * list; event 0 runs redraw again. m_vecSource ties the list to the taps: each row's button
 * carries an index into it, which onBtnClick_Button_Item_Select uses to open the stage window.
 */
#include "UIWindow/Common/GuiGoodSource.h"

#include <cstdio>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/UIWidget/UITextFieldTTF.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {

const char* const kGoodSourceItemFile = "GoodSourceItem.uii";

// Gives null for a missing page and for an element of another type, so callers need a single test.
template <class T>
T* nodeIn(CUIInterface* pPage, const char* szName)
{
    return pPage ? dynamic_cast<T*>(pPage->getUINodeByName(szName)) : nullptr;
}

std::string countText(const char* szFormat, int n)
{
    // Enough for the formats used here: the longest int, -2147483648, makes "/%d)" 13 characters
    // long. Anything longer would be cut by snprintf, not overrun the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, szFormat, n);
    return buffer;
}

// A count such as "拥有(12/30)" is drawn by neighbouring labels: each starts where the text
// before it ends, so a short figure leaves no gap ("拥有(  0 /30)").
void followGoodSourceText(CUINode* pNext, CUINode* pBefore)
{
    auto* pText = dynamic_cast<CUINode_Text*>(pBefore);
    if (!pNext || !pText || !pText->getTextField()) return;
    // The start of the earlier label plus the width of its text: 100 and 36 put the next label at
    // 136.
    pNext->setPositionX(pBefore->getPositionX() + pText->getTextField()->getContentSize().width);
}

}  // namespace

int CGuiGoodSource::onRegister()
{
    bindButton("Button_Wnd_Close", callfunc_selector(CGuiGoodSource::onClickBtn_Close));
    return 1;
}

void CGuiGoodSource::onInit(cc_params* pParams)
{
    // A null list counts as empty. Values that are not passed leave their fields as they were, and
    // redraw then works with those.
    const std::size_t nCount = pParams ? pParams->size() : 0;
    if (nCount >= 1) m_nGoodsType = pParams->get_param(1)->getInt();
    if (nCount >= 2) m_nGoodsID = pParams->get_param(2)->getInt();
    redraw();
}

void CGuiGoodSource::onEvent(int nEvent, cc_params*)
{
    // The event's own parameters are ignored: the stored type and id are drawn again, which brings
    // the amounts and locks up to date.
    if (nEvent == 0) redraw();
}

void CGuiGoodSource::redraw()
{
    if (m_nGoodsType == -1 || m_nGoodsID == -1) return;
    onInitGoodDes();
    onInitListGoodSource();
}

void CGuiGoodSource::onInitGoodDes()
{
    SC_GoodsInfo info;
    CGuiHelper::getSCGoodsInfo(m_nGoodsType, m_nGoodsID, &info);
    setUITexture(getUINodeByName("Textrue_Icon"), info.strIcon);
    setUITexture(getUINodeByName("Textrue_Frame"), info.strFrame);
    setUIText(getUINodeByName("Text_Good_Name"), info.strName);
    setUIVisible(getUINodeByName("Textrue_fragment"), info.bPiece);

    CUserData* pStore = CUserData::shared();
    int nOwned = 0;
    // Symbols are counted in a store of their own, other goods in the storage by type and id.
    // Without a record the amount stays 0.
    if (m_nGoodsType == GT_Symbol) {
        if (const SC_TNUserSymbol* pSymbol = pStore->getSCTNUserSymbol(m_nGoodsID)) nOwned = pSymbol->Amount;
    } else if (const SC_TNStorage* pStorage = pStore->getSCTNStorage(m_nGoodsType, m_nGoodsID)) {
        nOwned = pStorage->Amount;
    }
    setUIText(getUINodeByName("Text_Number_Owend"), nOwned);

    // Closes the bracket opened by the label before the amount: 12 owned reads "(12)" for a whole
    // item and "(12/30)" for a piece that needs 30.
    std::string compose = ")";
    if (info.bPiece) {
        // 1 remains only for a piece whose type is in neither range below; a type in range whose
        // definition is missing gives 0.
        int nNeeded = 1;
        CDefinitionData* pDefs = CDefinitionData::shared();
        if (m_nGoodsType >= 11 && m_nGoodsType <= 16) {
            const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(m_nGoodsID);
            nNeeded = pGoods ? pGoods->MergerAmount : 0;
        } else if (m_nGoodsType == 1 || m_nGoodsType == 2) {
            const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionRecord(m_nGoodsID, 1);
            nNeeded = pHero ? pHero->MergerAmount : 0;
        }
        compose = countText("/%d)", nNeeded);
    }
    setUIText(getUINodeByName("Text_Number_Compose"), compose);
    // These calls must follow the setting of the texts, whose widths they use, and must run from
    // left to right, because the second starts from the position the first has just set. With the
    // caption at 50 and 40 wide, the amount goes to 90; if that is 20 wide, the rest goes to 110.
    followGoodSourceText(getUINodeByName("Text_Number_Owend"), getUINodeByName("Text_Good_Num"));
    followGoodSourceText(getUINodeByName("Text_Number_Compose"), getUINodeByName("Text_Number_Owend"));
}

// Gives 2 when the chapter or the scene is passed, 1 when the scene is only open to challenge, and
// 0 when it is locked, the user's level is too low or there is no data. The caller enables every
// source of a scene at 2, only its first stage at 1 and none at 0.
int CGuiGoodSource::_GetLockStatus(const SC_TNInstanceScene* pScene)
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    if (!pScene || !pUser || pUser->m_nLevel < pScene->LevelRequired) return 0;
    CUserData* pStore = CUserData::shared();
    if (pStore->isChapterPassed(pScene->TNWorldMapID, pScene->InstanceType) ||
        pStore->isInstanceScenePassed(pScene->TNInstanceSceneID))
        return 2;
    return pStore->isInstanceSceneChallenged(pScene->TNWorldMapID, pScene->InstanceType, pScene->TNInstanceSceneID) == 1
               ? 1
               : 0;
}

void CGuiGoodSource::onInitListGoodSource()
{
    auto* pList = getUINodeAs<CUINode_List>("List_Source");
    CDefinitionData* pDefs = CDefinitionData::shared();
    // Replaced together with the rows, because the buttons of the old rows hold indices into the
    // old vector.
    m_vecSource = pDefs->getSCCardSourceDefinition(m_nGoodsType, m_nGoodsID);
    if (!pList) {
        CCLog("CGuiGoodSource::onInitListGoodSource() List_Source is empty !!!");
        return;
    }
    // Without this, each redraw would add the rows once more below the old ones.
    pList->removeAllItems();
    for (std::size_t i = 0; i < m_vecSource.size(); ++i) {
        const SC_SourceDefinition* pSource = m_vecSource[i];
        const SC_TNInstanceScene* pScene = pSource ? pDefs->getSCTNInstanceScene(pSource->TNInstanceSceneID) : nullptr;
        if (!pScene) continue;
        // The list answers the new item's tag; the item is the last one.
        CUIInterface* pItem = nullptr;
        if (pList->addListItemWithUIFile(kGoodSourceItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            CCLog("CGuiGoodSource::onInitListGoodSource() %s does not load !!!", kGoodSourceItemFile);
            continue;
        }
        if (auto* p = nodeIn<CUINode_Text>(pItem, "Text_Chapter_Des")) p->setText(pSource->Description.c_str());

        const SC_InstanceItem* pStages = CInstanceData::shared()->getSCInstanceItem(pSource->TNInstanceSceneID);
        const CInstanceStage* pFirst = pStages && !pStages->vecCInstanceStage.empty() ? pStages->vecCInstanceStage[0] : nullptr;
        const int nLock = _GetLockStatus(pScene);
        bool bEnabled = nLock == 2;
        // The scene is open but not passed, so only a source that is its first stage can be
        // entered; without a first stage the button is disabled.
        if (nLock == 1)
            bEnabled = pFirst && pFirst->pSCTNInstance && pFirst->pSCTNInstance->TNInstanceID == pSource->TNInstanceID;
        if (auto* pButton = nodeIn<CUINode_SpriteButton>(pItem, "Button_Source_BG")) {
            // The number passed is the index in m_vecSource, not the row: if entry 0 is skipped
            // for want of a scene, the first row carries 1.
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              (SEL_CallFuncI)(&CGuiGoodSource::onBtnClick_Button_Item_Select), static_cast<int>(i));
            pButton->setEnable(bEnabled);
        }

        auto* pAll = nodeIn<CUINode_Text>(pItem, "Text_ALL_Number");
        auto* pUsed = nodeIn<CUINode_Text>(pItem, "Text_Used_Num");
        // A scene with an empty stage list keeps both labels as the layout has them, while a scene
        // without a stage record goes on to the no-match case below, which hides the total.
        if (pStages && pStages->vecCInstanceStage.empty()) continue;
        const SC_TNInstance* pMatch = nullptr;
        if (pStages) {
            for (const CInstanceStage* pStage : pStages->vecCInstanceStage) {
                if (pStage && pStage->pSCTNInstance && pStage->pSCTNInstance->TNInstanceID == pSource->TNInstanceID) {
                    pMatch = pStage->pSCTNInstance;
                    break;
                }
            }
        }
        if (!pMatch) {
            if (pAll) pAll->setVisible(false);
            continue;
        }
        // The two labels read as one figure: 2 runs used of 5 a day are "(2/" followed by "5)".
        if (pAll) {
            pAll->setVisible(true);
            pAll->setText(countText("%d)", pMatch->DailyNum).c_str());
        }
        if (pUsed)
            pUsed->setText(countText("(%d/", CUserData::shared()->getTotalTimesOfInstance(pSource->TNInstanceID.c_str())).c_str());
        // Comes last, because the total is placed by the width of the used text set just above.
        followGoodSourceText(pAll, pUsed);
    }
}

void CGuiGoodSource::onBtnClick_Button_Item_Select(int nIndex)
{
    CCLog("onBtnClick_Button_Item_Select %d", nIndex);
    // The entry can be null as well as out of range, so both are tested before it is used.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_vecSource.size() || !m_vecSource[nIndex]) return;
    const SC_SourceDefinition* pSource = m_vecSource[nIndex];
    const SC_TNInstanceScene* pScene = CDefinitionData::shared()->getSCTNInstanceScene(pSource->TNInstanceSceneID);
    // The row exists only because this scene was found once, but the vector keeps just the source,
    // so the scene is looked up again.
    if (!pScene) return;
    cc_params params;
    // The values go from the wide to the narrow: the scene's type, its map, the scene itself and
    // last the stage that this source names.
    params.push_back(pScene->InstanceType);
    params.push_back(pScene->TNWorldMapID);
    params.push_back(pScene->TNInstanceSceneID);
    params.push_back(pSource->TNInstanceID);
    pushUIWnd(E_UIWND_InstanceStage, &params);
}

void CGuiGoodSource::onClickBtn_Close()
{
    CCLog("Skill detail is closed !");
    popUIWnd(E_UIWND_GoodSource);
}
