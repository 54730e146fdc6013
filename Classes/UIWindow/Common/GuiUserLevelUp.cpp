/*
 * Shows the values before and after a level-up beside a looping light animation, and gives a guide
 * the chance to start on closing. onInit places the light and then fills the number texts from the
 * user's current level and the definition rows of that level and the one before. User info must
 * therefore already hold the new level when the window opens.
 */
#include "UIWindow/Common/GuiUserLevelUp.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

CGuiUserLevelUp::CGuiUserLevelUp() = default;

CGuiUserLevelUp::~CGuiUserLevelUp()
{
    if (!m_pLightAnimation) return;
    // The window's own retain keeps this pointer valid even if the parent node has gone first; the
    // release after the detach balances it.
    m_pLightAnimation->removeFromParentAndCleanup(true);
    m_pLightAnimation->release();
    m_pLightAnimation = nullptr;
}

int CGuiUserLevelUp::onRegister()
{
    // A layout without a close button is logged and still shows the level-up.
    bindButton("Button_Close", callfunc_selector(CGuiUserLevelUp::onBtnClick_Button_Close));
    return 1;
}

void CGuiUserLevelUp::onInit(cc_params*)
{
    showLight();
    showRows();
}

void CGuiUserLevelUp::showLight()
{
    KelvoUI::CUINode* pPlace = findUINode("Textrue_RotateLight");
    // An existing animation is kept, so a repeated onInit neither adds a second light nor leaks
    // the retained one.
    if (!pPlace || m_pLightAnimation) return;
    m_pLightAnimation = spine::SkeletonAnimation::createWithFile("zhuanguang_win.json", "zhuanguang_win.atlas", 1.0f);
    if (!m_pLightAnimation) {
        cocos2d::CCLog("CGuiUserLevelUp::onInit: zhuanguang_win does not load !!!");
        return;
    }
    m_pLightAnimation->retain();
    const cocos2d::CCSize size = pPlace->getContentSize();
    m_pLightAnimation->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    m_pLightAnimation->setPosition(cocos2d::ccp(size.width / 2, size.height / 2));
    pPlace->addChild(m_pLightAnimation);
    m_pLightAnimation->setAnimation(0, "play", true);
}

void CGuiUserLevelUp::showRows()
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    if (!pUser) return;
    const int nLevel = pUser->m_nLevel;
    const SC_LevelDefinition* pNew = CDefinitionData::shared()->getSCLevelDefinitionByLevel(nLevel);
    const SC_LevelDefinition* pOld = CDefinitionData::shared()->getSCLevelDefinitionByLevel(nLevel - 1);
    // Both rows are needed for the comparison; if either is missing, no text is written and the
    // layout's own texts stay.
    if (!pNew || !pOld) {
        cocos2d::CCLog("CGuiUserLevelUp::onInit: no level rows for %d and %d", nLevel - 1, nLevel);
        return;
    }
    // Each pair is before and after. Stamina is worked backwards, taking the current value to
    // include the reward: 130 now with a reward of 20 shows 110 and 130.
    const int rows[7][2] = {
        {nLevel - 1, nLevel},
        {pUser->m_nPhysicalPower - pNew->PhyPowerReward, pUser->m_nPhysicalPower},
        {pOld->PhysicalPower, pNew->PhysicalPower},
        {pOld->MaxLevel, pNew->MaxLevel},
        {pOld->NumOfTeam, pNew->NumOfTeam},
        {pOld->NumOfFriend, pNew->NumOfFriend},
        {pOld->NumOfHero, pNew->NumOfHero},
    };
    char szName[32];
    for (int nRow = 0; nRow < 7; ++nRow) {
        for (int nSide = 0; nSide < 2; ++nSide) {
            // Widget names count from 1, so rows[2][1], the new PhysicalPower, goes to
            // "Text_3_Num_2".
            std::snprintf(szName, sizeof(szName), "Text_%d_Num_%d", nRow + 1, nSide + 1);
            setUIText(szName, rows[nRow][nSide]);
        }
    }
}

void CGuiUserLevelUp::onBtnClick_Button_Close()
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    CGuideHelper* pGuide = CGuideHelper::shared();
    // The trigger is tried only while no guide is running, and the guide is entered only when it
    // answers 1; the window closes in each case.
    if (pUser && !pGuide->isGuideRunning() && pGuide->tryTriggerGuide(2, pUser->m_nLevel) == 1) pGuide->enterGuide();
    cocos2d::CCLog("user level up window close");
    popUIWnd(getUIWndId());
}
