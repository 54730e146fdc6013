/*
 * Draws a scene's building and the player's marker from stored progress. GetStatus turns that
 * progress into locked, open or passed; SetBuild uses it for the building's picture and label, and
 * SetGuide uses it to add or remove the marker. SetBuild has to run before SetGuide, which reads
 * the building's size. Both layouts are created on first use and reused by later draws, through
 * two helpers that pair creation with release.
 */
#include "UIWindow/Instance/InsScene.h"

#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Instance/GuiInstanceDefine.h"
#include "base/CCConsole.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace cocos2d;
using namespace KelvoUI;
using namespace ns_GuiInstance;

namespace {

// Creates the owned layout on first use and moves it under the container when it is elsewhere.
CUIInterface* attachLayout(CUIInterface*& pLayout, const char* szFile, CCNode* pContainer)
{
    // The pointer is taken by reference, so the new layout lands in the caller's member and the
    // next call finds it there.
    if (!pLayout) pLayout = CUIInterface::createUIInterface(szFile, false);
    if (!pLayout) return nullptr;
    if (pLayout->getParent() != pContainer) {
        // Taken out without cleanup, so its running actions and timers survive the move; the
        // reference held by the scene keeps it alive between the two parents.
        if (pLayout->getParent()) pLayout->removeFromParentAndCleanup(false);
        pContainer->addChild(pLayout);
    }
    return pLayout;
}

void releaseLayout(CUIInterface*& pLayout)
{
    if (!pLayout) return;
    pLayout->removeFromParentAndCleanup(true);
    pLayout->release();
    // Cleared so that a second release does nothing and attachLayout creates a new layout when one
    // is needed again.
    pLayout = nullptr;
}

}  // namespace

CInsScene::CInsScene(const SC_TNInstanceScene* pDefinition) : m_pSCTNInstanceScene(pDefinition), m_rect(CCRectZero) {}

CInsScene::~CInsScene()
{
    releaseLayout(m_pUIGuide);
    releaseLayout(m_pUIBuild);
}

int CInsScene::GetStatus() const
{
    if (!m_pSCTNInstanceScene) return 0;
    const SC_TNInstanceScene& scene = *m_pSCTNInstanceScene;
    CUserData* pUserData = CUserData::shared();
    // Passed is tested before challenged, so a scene that meets both counts as passed. A passed
    // chapter makes each of its scenes passed, whatever the scene's own record says.
    if (pUserData->isChapterPassed(scene.TNWorldMapID, scene.InstanceType) ||
        pUserData->isInstanceScenePassed(scene.TNInstanceSceneID))
        return 2;
    if (pUserData->isInstanceSceneChallenged(scene.TNWorldMapID, scene.InstanceType, scene.TNInstanceSceneID) == 1)
        return 1;
    return 0;
}

bool CInsScene::hasInstanceData() const
{
    return m_pSCTNInstanceScene && CInstanceData::shared()->getSCInstanceItem(m_pSCTNInstanceScene->TNInstanceSceneID);
}

// Needs a definition, which SetBuild checks before calling. Missing stage data, an empty stage
// list or an empty instance id all give 0 stars.
int CInsScene::starsOfFirstStage() const
{
    SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(m_pSCTNInstanceScene->TNInstanceSceneID);
    if (!pItem || pItem->vecCInstanceStage.empty()) return 0;
    const CInstanceStage* pFirst = pItem->vecCInstanceStage.front();
    if (!pFirst || !pFirst->pSCTNInstance || pFirst->pSCTNInstance->TNInstanceID.empty()) return 0;
    return CUserData::shared()->getStarsObtainOfInstance(pFirst->pSCTNInstance->TNInstanceID.c_str());
}

void CInsScene::SetBuild(CCNode* pContainer, bool bFirst)
{
    if (!pContainer || !m_pSCTNInstanceScene) {
        CCLog("ERROR : CInsScene::SetBuild() param invalid !!!");
        return;
    }
    CUIInterface* pBuild = attachLayout(m_pUIBuild, c_szUIInsBuild, pContainer);
    if (!pBuild) return;
    pBuild->setPosition(ccp((float)m_pSCTNInstanceScene->LocationX, (float)m_pSCTNInstanceScene->LocationY));
    const CCSize size = pBuild->getContentSize();
    // Recorded before the child nodes are checked, so it is current even if the drawing below
    // stops early.
    m_rect = CCRectMake(pBuild->getPositionX(), pBuild->getPositionY(), size.width, size.height);

    CUINode_Texture* pImage = dynamic_cast<CUINode_Texture*>(pBuild->getUINodeByName(c_szTextrue_InsBuild));
    CUINode* pFntHolder = pBuild->getUINodeByName(c_szCustom_InsSceneFnt);
    CUINode_Texture* arrStar[3] = {
        dynamic_cast<CUINode_Texture*>(pBuild->getUINodeByName(c_szTextrue_Star1)),
        dynamic_cast<CUINode_Texture*>(pBuild->getUINodeByName(c_szTextrue_Star2)),
        dynamic_cast<CUINode_Texture*>(pBuild->getUINodeByName(c_szTextrue_Star3)),
    };
    if (!pImage || !pFntHolder || !arrStar[0] || !arrStar[1] || !arrStar[2]) return;

    // Bright needs all three: stage data at hand, not the first draw, and a status of open or
    // passed. The label's font follows the same choice.
    const bool bBright = hasInstanceData() && !bFirst && GetStatus() != 0;
    pImage->setTexture(bBright ? c_szInsSceneBuild_BRT : c_szInsSceneBuild_GRAY);

    // The label is made anew at each draw; without this the old ones would pile up in the holder.
    pFntHolder->removeAllChildrenWithCleanup(true);
    CCLabelBMFont* pLabel = CCLabelBMFont::create(m_pSCTNInstanceScene->IconName.c_str(),
                                                  bBright ? c_szFnt_InsSceneBRT : c_szFnt_InsSceneGRAY);
    if (pLabel) {
        const CCSize holder = pFntHolder->getContentSize();
        pLabel->setPosition(ccp(holder.width / 2, holder.height / 2));
        pLabel->setScale(c_fInsSceneFntScale);
        pFntHolder->addChild(pLabel);
    }

    const int nStars = starsOfFirstStage();
    for (int i = 0; i < 3; ++i) {
        // With 2 stars, 2 >= 1 and 2 >= 2 show the first two and 2 >= 3 hides the third. The stars
        // do not depend on bFirst.
        const bool bReached = nStars >= i + 1;
        if (bReached) arrStar[i]->setTexture(c_szInsStarReach);
        arrStar[i]->setVisible(bReached);
    }
}

void CInsScene::removeGuide()
{
    releaseLayout(m_pUIGuide);
}

void CInsScene::SetGuide(CCNode* pContainer)
{
    if (!pContainer || !m_pSCTNInstanceScene) {
        CCLog("ERROR : CInsScene::SetGuide() param invalid !!!");
        return;
    }
    // The marker is released rather than hidden, so when the player moves on, the next forced
    // redraw takes it off the old scene and creates one on the new.
    if (!hasInstanceData() || GetStatus() != 1) {
        removeGuide();
        return;
    }
    CUIInterface* pGuide = attachLayout(m_pUIGuide, c_szUIInsGuide, pContainer);
    if (!pGuide) return;
    const CCSize build = m_pUIBuild ? m_pUIBuild->getContentSize() : CCSizeZero;
    // Half the building's size is added to its location: at x 200 with a width of 80, the marker
    // stands at 240 plus the offset. Without a building the size is zero and the location alone
    // counts.
    pGuide->setPosition(ccp(build.width / 2 + m_pSCTNInstanceScene->LocationX + c_fGuideOffset,
                            build.height / 2 + m_pSCTNInstanceScene->LocationY + c_fGuideOffset));
    CUINode_Texture* pHead = dynamic_cast<CUINode_Texture*>(pGuide->getUINodeByName(c_szTextrue_UserHead));
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    // Without user info or a photo name, the layout's own head picture stays.
    if (pHead && pInfo && !pInfo->m_strUserPhoto.empty()) pHead->setTexture(pInfo->m_strUserPhoto.c_str());
}
