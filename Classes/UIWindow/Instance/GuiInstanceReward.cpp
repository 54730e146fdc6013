/*
 * Draws the two star awards of one chapter and carries out the claim of one. InitUI redraws from
 * the definition tables and the user's records, and onInit, event 0 and a successful claim go
 * through it. A click keeps the stage in m_nClaimingStage and sends the request. The callback then
 * redraws, posts event 3 to the instance window and opens the received-reward window, which for a
 * hero award waits until the hero show has posted event 1 back.
 */
#include "UIWindow/Instance/GuiInstanceReward.h"

#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Instance/GUIInstanceRewardData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

// The widget names of one reward: "Text_60_Reward_Title" and so on for the first stage,
// "Text_120_..." for the second.
std::string stageWidget(int nStage, const char* szSuffix)
{
    // The caller adds the kind of widget in front: stage 2 with "_Reward" gives "120_Reward", used
    // as "Button_120_Reward". Stages other than 1 fall to the second prefix, so InitUI filters
    // them first.
    return std::string(nStage == 1 ? "60" : "120") + szSuffix;
}

const int kAwardTypeHero = 1;

}  // namespace

int CGuiInstanceReward::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiInstanceReward::onClickBtn_Close));
    bindButton("Button_60_Reward", callfuncI_selector(CGuiInstanceReward::onClickBtn_Instance_Star_Reward), 1);
    bindButton("Button_120_Reward", callfuncI_selector(CGuiInstanceReward::onClickBtn_Instance_Star_Reward), 2);
    // Both claim buttons start disabled, so they take no click until InitUI has found the award
    // and compared the stars.
    for (const char* szButton : {"Button_60_Reward", "Button_120_Reward"})
        if (auto* pButton = findUINode<CUINode_SpriteButton>(szButton)) pButton->setEnable(false);
    findUINode("Textrue_60_Reward_Fragment");
    return 1;
}

void CGuiInstanceReward::onInit(cc_params* pParams)
{
    // Parameters of another shape leave the ids as they were, -1 in a new window.
    if (checkParams(pParams, "ii")) {
        m_nInstanceType = pParams->get_param(1)->getInt();
        m_nTNWorldMapID = pParams->get_param(2)->getInt();
    }
    InitUI();
}

void CGuiInstanceReward::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 0) InitUI();
    else if (nEvent == 1) openGetSure();
}

void CGuiInstanceReward::InitUI()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_TNWorldMap* pMap = pDefs->getSCTNWorldMap(m_nTNWorldMapID);
    if (!pMap) return;
    CUserData* pUserData = CUserData::shared();
    CTablePool* pTexts = CTablePool::shared();
    setUIText("Text_Intance_Name", pMap->SceneName);
    const int nStars = pUserData->getStarsObtainOfChapter(m_nTNWorldMapID, m_nInstanceType);
    setUIText("Text_Star_Level", pTexts->formatStrByKeyword("InstanceStarNum", {nStars}, 128));

    std::vector<SC_TNInstanceStarAward*> vecAward;
    pDefs->getVecTNInstanceStarAward(m_nInstanceType, m_nTNWorldMapID, vecAward);
    for (const SC_TNInstanceStarAward* pAward : vecAward) {
        if (!pAward || (pAward->AwardStage != 1 && pAward->AwardStage != 2)) continue;
        const int nStage = pAward->AwardStage;
        auto name = [nStage](const char* szSuffix) { return "Text_" + stageWidget(nStage, szSuffix); };
        auto image = [nStage](const char* szSuffix) { return "Textrue_" + stageWidget(nStage, szSuffix); };
        setUIText(name("_Reward_Title").c_str(), pTexts->formatStrByKeyword("StarReward", {pAward->StarNum}, 128));
        SC_GoodsInfo goods;
        // Only the pictures, amount and name depend on this lookup; the taken mark and the button
        // below are set even when it fails.
        if (CGuiHelper::getSCGoodsInfo(pAward->AwardType, pAward->GoodsID, &goods)) {
            setUITexture(image("_Reward_Icon").c_str(), goods.strIcon);
            setUITexture(image("_Reward_Frame").c_str(), goods.strFrame);
            setUIText(name("_Reward_Num").c_str(), pTexts->formatStrByKeyword("GoodsNum", {pAward->Amount}, 128));
            // The first stage's award is marked as a fragment only when it is one (gold or a
            // remould item is not), by its name and by the piece marker, as window 32 marks it.
            const bool bFragment = nStage == 1 && goods.bPiece;
            setUIText(name("_Reward_Name").c_str(), bFragment ? goods.strName + str("GoodFragment") : goods.strName);
            if (nStage == 1) setUIVisible("Textrue_60_Reward_Fragment", bFragment);
        }
        // A pickup record for the stage means it was taken, and the mark then replaces the button.
        const bool bTaken = pUserData->getSCTNStarAwardPickup(m_nInstanceType, m_nTNWorldMapID, nStage) != nullptr;
        const std::string strButton = "Button_" + stageWidget(nStage, "_Reward");
        setUIVisible(image("_RewardGeted").c_str(), bTaken);
        // An untaken award keeps its button in view but may leave it disabled: 10 stars against a
        // StarNum of 15 show it without letting it be pressed.
        setUIVisible(strButton.c_str(), !bTaken);
        if (auto* pButton = findUINode<CUINode_SpriteButton>(strButton.c_str()))
            pButton->setEnable(!bTaken && nStars >= pAward->StarNum);
    }
}

void CGuiInstanceReward::onClickBtn_Instance_Star_Reward(int nStage)
{
    // Kept before sending, because the callback receives only the reply and has to know which
    // stage was claimed.
    m_nClaimingStage = nStage;
    sendRequest(CGUIInstanceRewardData::shared()->getInstanceRewardPostData(m_nTNWorldMapID, m_nInstanceType, nStage),
                httpengine_selector(CGuiInstanceReward::getInstanceRewardCallback));
}

void CGuiInstanceReward::getInstanceRewardCallback(void* pData)
{
    if (!CGUIInstanceRewardData::shared()->parseServerReturnInstanceRewardData(static_cast<const char*>(pData))) return;
    InitUI();
    postEvent(E_UIWND_Instance, 3);
    std::vector<SC_TNInstanceStarAward*> vecAward;
    CDefinitionData::shared()->getVecTNInstanceStarAward(m_nInstanceType, m_nTNWorldMapID, vecAward);
    const SC_TNInstanceStarAward* pClaimed = nullptr;
    for (const SC_TNInstanceStarAward* pAward : vecAward)
        if (pAward && pAward->AwardStage == m_nClaimingStage) pClaimed = pAward;
    // If no entry matches the stage, the first one decides between the hero show and the direct
    // way. It can itself be null, hence the check that follows.
    if (!pClaimed && !vecAward.empty()) pClaimed = vecAward.front();
    if (!pClaimed) return;
    if (pClaimed->AwardType == kAwardTypeHero) {
        // The hero show posts event 1 back here when the player confirms it.
        cc_params params;
        params.push_back(pClaimed->GoodsID);
        params.push_back(static_cast<int>(E_UIWND_InstanceReward));
        params.push_back(1);
        pushUIWnd(E_UIWND_CommonHeroShow, &params);
        return;
    }
    openGetSure();
}

void CGuiInstanceReward::openGetSure()
{
    // Same order as the three integers that the opened window's onInit reads: type, chapter,
    // stage.
    cc_params params;
    params.push_back(m_nInstanceType);
    params.push_back(m_nTNWorldMapID);
    params.push_back(m_nClaimingStage);
    pushUIWnd(E_UIWND_InstanceRewardGetSure, &params);
}

void CGuiInstanceReward::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
