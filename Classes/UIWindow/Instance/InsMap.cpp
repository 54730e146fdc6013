/*
 * Builds one chapter from the definition store and keeps its scenes and star boxes drawn. Creation
 * loads both maps, keyed by scene id, and draws everything in its locked look; the first
 * RefreshElems then redraws it from the player's progress. Later calls do nothing unless forced,
 * while SetStarsNumOfNextGoal alone moves the star count between boxes. The scenes and boxes put
 * their own layouts into the chapter's scene container, which is why they are freed before the
 * chapter's layout.
 */
#include "UIWindow/Instance/InsMap.h"

#include <memory>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Instance/GuiInstanceDefine.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsScene.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace cocos2d;
using namespace KelvoUI;
using namespace ns_GuiInstance;

CInsMap* CInsMap::create_ins_map(CCNode* pContainer, int nInstanceType, int nTNWorldMapID)
{
    if (!pContainer || (nInstanceType != 1 && nInstanceType != 2) || nTNWorldMapID == -1) {
        CCLog("ERROR : CInsMap::createInsMap() param failed !!!");
        return nullptr;
    }
    // Held by a unique_ptr until the end, so an early return runs the destructor, which frees
    // whatever was loaded by then.
    std::unique_ptr<CInsMap> pMap(new CInsMap());
    pMap->m_pUI = CUIInterface::createUIInterface(c_szUIInsMap, true);
    // The extra reference matches the release in the destructor and keeps the layout alive whether
    // or not it has a parent.
    if (pMap->m_pUI) pMap->m_pUI->retain();
    pMap->m_nInstanceType = nInstanceType;
    pMap->m_nTNWorldMapID = nTNWorldMapID;
    // Both loaders run before either result is tested, so one failed attempt logs the gaps in
    // scenes and awards together.
    const bool bScenes = pMap->LoadBasicInsScene();
    const bool bAwards = pMap->LoadBasicInsAward();
    if (!pMap->m_pUI || !bScenes || !bAwards) {
        CCLog("ERROR : CInsMap::createInsMap() pInsmap->m_pUI or bLoaded failed !!!");
        return nullptr;
    }
    // Added only after every check has passed: a chapter that fails to load leaves the window's
    // container untouched.
    pContainer->addChild(pMap->m_pUI);
    pMap->m_pUI->setPosition(ccp(0, 0));
    pMap->SetMapImage();
    // Must come before DrawElems, or it would take out the buildings and boxes just added.
    if (CCNode* pSceneContainer = pMap->getSceneContainer()) pSceneContainer->removeAllChildrenWithCleanup(true);
    pMap->DrawElems(true);
    // Ownership passes to the caller, who must delete the chapter.
    return pMap.release();
}

CInsMap::~CInsMap()
{
    // Scenes and boxes first take their layouts out of the chapter, then the chapter leaves.
    ClearInsScene();
    ClearInsAward();
    if (m_pUI) {
        m_pUI->removeAllChildrenWithCleanup(true);
        m_pUI->removeFromParentAndCleanup(true);
        m_pUI->release();
        m_pUI = nullptr;
    }
}

bool CInsMap::LoadBasicInsScene()
{
    const std::vector<SC_TNInstanceScene*> vecScene =
        CDefinitionData::shared()->getVecTNInstanceScene(m_nInstanceType, m_nTNWorldMapID);
    for (SC_TNInstanceScene* pScene : vecScene) {
        if (!pScene) continue;
        if (m_mapInsScene.count(pScene->TNInstanceSceneID)) {
            CCLog("ERROR : CInsMap::LoadBasicInsScene() insert pInsScene failed !!!");
            continue;
        }
        m_mapInsScene[pScene->TNInstanceSceneID] = new CInsScene(pScene);
    }
    // A chapter without scenes has nothing to show or to tap: it counts as a gap in the data.
    if (vecScene.empty() || vecScene.size() != m_mapInsScene.size()) {
        CCLog("ERROR : CInsMap::LoadBasicInsScene() InsScene size error !!!");
        return false;
    }
    return true;
}

bool CInsMap::LoadBasicInsAward()
{
    const std::vector<SC_TNInstanceScene*> vecScene =
        CDefinitionData::shared()->getVecTNInstanceScene(m_nInstanceType, m_nTNWorldMapID);
    size_t nCreated = 0;
    for (SC_TNInstanceScene* pScene : vecScene) {
        if (!pScene) continue;
        const std::vector<SC_TNInstanceStarBoxAward*> vecAward =
            CDefinitionData::shared()->getVecTNInstanceStarBoxAward(pScene->TNInstanceSceneID);
        if (vecAward.empty()) continue;
        // Counted before the duplicate test, so a repeated scene id makes the count exceed the
        // map's size and fails the load. Scenes without awards are not counted: a chapter with no
        // boxes at all compares 0 with 0 and loads.
        ++nCreated;
        std::unique_ptr<CInsAward> pAward(new CInsAward(pScene, vecAward));
        if (m_mapInsAward.count(pScene->TNInstanceSceneID)) {
            CCLog("ERROR : CInsMap::LoadBasicInsAward() insert pInsAward failed !!!");
            continue;
        }
        m_mapInsAward[pScene->TNInstanceSceneID] = pAward.release();
    }
    if (nCreated != m_mapInsAward.size()) {
        CCLog("ERROR : CInsMap::LoadBasicInsAward() InsAward size error !!!");
        return false;
    }
    return true;
}

void CInsMap::SetMapImage()
{
    if (m_nInstanceType == -1 || m_nTNWorldMapID == -1 || !m_pUI) {
        CCLog("ERROR : CInsMap::SetMapImage() condition invalid !!!");
        return;
    }
    CUINode_Texture* pImage = dynamic_cast<CUINode_Texture*>(m_pUI->getUINodeByName(c_szTextrue_InsMap));
    if (!pImage) return;
    pImage->setVisible(true);
    const SC_TNWorldMap* pWorldMap = CDefinitionData::shared()->getSCTNWorldMap(m_nTNWorldMapID);
    // Without a definition or an icon name, the image keeps the texture it already has.
    if (pWorldMap && !pWorldMap->SceneIcon.empty()) pImage->setTexture(pWorldMap->SceneIcon.c_str());
}

CCNode* CInsMap::getSceneContainer() const
{
    return m_pUI ? m_pUI->getUINodeByName(c_szCustom_InsSceneContainer) : nullptr;
}

void CInsMap::DrawElems(bool bFirst)
{
    CCNode* pContainer = getSceneContainer();
    for (auto& entry : m_mapInsScene) {
        if (!m_pUI || !entry.second || !pContainer) {
            CCLog("ERROR : CInsMap::SetBuildingAndStars param invalid !!!");
            continue;
        }
        // The building goes first because SetGuide centres the marker on the size of the
        // building's layout.
        entry.second->SetBuild(pContainer, bFirst);
        entry.second->SetGuide(pContainer);
    }
    for (auto& entry : m_mapInsAward) {
        if (!m_pUI || !entry.second || !pContainer) {
            CCLog("ERROR : CInsMap::SetAwardBox param invalid !!!");
            continue;
        }
        entry.second->SetBoxImage(pContainer, bFirst);
        // Starts with the count hidden on every box; SetStarsNumOfNextGoal picks the one that
        // shows it.
        entry.second->SetStarsNum(pContainer, false);
    }
}

void CInsMap::RefreshElems(bool bForce)
{
    // Creation draws without setting the flag, so the first call always gets past this test.
    if (m_bRefreshed && !bForce) return;
    DrawElems(false);
    m_bRefreshed = true;
}

void CInsMap::SetStarsNumOfNextGoal(bool& bFound)
{
    CCNode* pContainer = getSceneContainer();
    for (auto& entry : m_mapInsAward) {
        CInsAward* pAward = entry.second;
        if (!pAward || !pContainer) continue;
        // With boxes for scenes 3, 5 and 7, of which only 3 is claimable, and bFound false on
        // entry, 3 is hidden, 5 shows its count and sets bFound, and 7 is hidden. Hidden boxes are
        // still visited, so a count shown by an earlier pass goes away.
        const bool bShow = !bFound && !pAward->IsClaimable();
        if (bShow) bFound = true;
        pAward->SetStarsNum(pContainer, bShow);
    }
}

float CInsMap::getPositionX() const
{
    return m_pUI ? m_pUI->getPositionX() : 0.0f;
}

float CInsMap::getWidth() const
{
    return m_pUI ? m_pUI->getContentSize().width : 0.0f;
}

void CInsMap::setPositionX(float x)
{
    if (m_pUI) m_pUI->setPositionX(x);
}

void CInsMap::moveByX(float dx)
{
    if (m_pUI) m_pUI->setPositionX(m_pUI->getPositionX() + dx);
}

// Each scene's destructor takes its layouts out of the scene container, so this has to run while
// the chapter's layout still exists.
void CInsMap::ClearInsScene()
{
    for (auto& entry : m_mapInsScene) delete entry.second;
    m_mapInsScene.clear();
}

void CInsMap::ClearInsAward()
{
    for (auto& entry : m_mapInsAward) delete entry.second;
    m_mapInsAward.clear();
}
