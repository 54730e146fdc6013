/*
 * Draws one scene's star box and the star count beside it from the player's stored progress.
 * SetBoxImage creates the layout on first use, places it and picks the locked, open or empty
 * picture; SetStarsNum then updates the count on that same layout, so it changes nothing until
 * SetBoxImage has made one. Both ask IsClaimable anew at each call, so a change in progress shows
 * at the next draw.
 */
#include "UIWindow/Instance/InsAward.h"

#include <cstdio>
#include <cstring>

#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Instance/GuiInstanceDefine.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace cocos2d;
using namespace KelvoUI;
using namespace ns_GuiInstance;

CInsAward::CInsAward(const SC_TNInstanceScene* pScene, const std::vector<SC_TNInstanceStarBoxAward*>& vecAward)
    : m_pSCTNInstanceScene(pScene), m_vecSCTNInsAward(vecAward), m_rect(CCRectZero)
{
}

CInsAward::~CInsAward()
{
    if (m_pUIAward) {
        m_pUIAward->removeFromParentAndCleanup(true);
        m_pUIAward->release();
        m_pUIAward = nullptr;
    }
}

bool CInsAward::IsClaimable() const
{
    if (!m_pSCTNInstanceScene) return false;
    const int nScene = m_pSCTNInstanceScene->TNInstanceSceneID;
    CUserData* pUserData = CUserData::shared();
    // CInsScene::GetStatus asks a different query for a passed scene, so a box can stay locked
    // beside a building already drawn as passed.
    return pUserData->isInstanceScenePassed_withoutOfflineData(nScene) && pUserData->canInstanceStarBoxAwardPickup(nScene);
}

bool CInsAward::IsPickedUp() const
{
    return m_pSCTNInstanceScene && CUserData::shared()->isInstanceStarBoxAwardPickup(m_pSCTNInstanceScene->TNInstanceSceneID);
}

void CInsAward::SetBoxImage(CCNode* pContainer, bool bFirst)
{
    if (!pContainer || !m_pSCTNInstanceScene || m_vecSCTNInsAward.empty()) {
        CCLog("ERROR : CInsAward::SetBox() SetBoxImage invalid !!!");
        return;
    }
    const SC_TNInstanceStarBoxAward* pFirstAward = m_vecSCTNInsAward.front();
    if (!pFirstAward) {
        CCLog("ERROR : CInsAward::SetBoxImage() pSCTNInsAward is NULL !!!");
        return;
    }
    if (!m_pUIAward) m_pUIAward = CUIInterface::createUIInterface(c_szUIInsAward, false);
    if (!m_pUIAward) return;
    if (m_pUIAward->getParent() != pContainer) {
        if (m_pUIAward->getParent()) m_pUIAward->removeFromParentAndCleanup(false);
        pContainer->addChild(m_pUIAward);
    }
    m_pUIAward->setPosition(ccp((float)pFirstAward->BoxX, (float)pFirstAward->BoxY));
    const CCSize size = m_pUIAward->getContentSize();
    // Set before the nodes are looked up, so the rectangle follows the layout even when a node is
    // missing.
    m_rect = CCRectMake(m_pUIAward->getPositionX(), m_pUIAward->getPositionY(), size.width, size.height);

    CUINode_Texture* pBox = dynamic_cast<CUINode_Texture*>(m_pUIAward->getUINodeByName(c_szTextrue_InsAwardBox));
    CUINode* pStars = m_pUIAward->getUINodeByName(c_szTextrue_InsAwardStars);
    if (!pBox || !pStars) return;
    const char* szImage = c_szInsRewardBoxLock;
    // The taken test sits inside the claimable one: a box shows as empty only while IsClaimable
    // still holds, and a first draw asks neither.
    if (!bFirst && IsClaimable()) szImage = IsPickedUp() ? c_szInsRewardBoxEmpty : c_szInsRewardBoxOpen;
    pBox->setTexture(szImage);
    // Each draw hides the stars; a later SetStarsNum decides whether they show.
    pStars->setVisible(false);
}

void CInsAward::SetStarsNum(CCNode* pContainer, bool bShow)
{
    if (!pContainer || !m_pSCTNInstanceScene) {
        CCLog("ERROR : CInsAward::SetStarsNum() param invalid !!!");
        return;
    }
    if (!m_pUIAward) return;
    CUINode* pStars = m_pUIAward->getUINodeByName(c_szTextrue_InsAwardStars);
    CUINode_Text* pNum = dynamic_cast<CUINode_Text*>(m_pUIAward->getUINodeByName(c_szText_StarsNum));
    if (!pStars || !pNum) return;
    const SC_TNInstanceStarBoxAward* pFirstAward = m_vecSCTNInsAward.empty() ? nullptr : m_vecSCTNInsAward.front();
    const bool bVisible = bShow && pFirstAward && !IsClaimable();
    pStars->setVisible(bVisible);
    pNum->setVisible(bVisible);
    if (!bVisible) return;
    // The total is asked for by instance type, not by scene: 12 stars obtained with 15 needed
    // reads 12/15. Two ints of at most 11 characters, the slash and the terminator take 24 bytes,
    // so no pair is cut short.
    char szText[32];
    snprintf(szText, sizeof(szText), "%d/%d", CUserData::shared()->getTotalStarsObtain(m_pSCTNInstanceScene->InstanceType),
             pFirstAward->StarNum);
    // The label is rebuilt only when its text changes, since this runs every frame.
    const char* szShown = pNum->getText();
    if (!szShown || strcmp(szShown, szText) != 0) pNum->setText(szText);
}
