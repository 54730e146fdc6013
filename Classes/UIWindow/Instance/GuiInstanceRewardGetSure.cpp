/*
 * Displays the star award that matches the given instance type, chapter and stage, with a looping
 * Spine animation. onInit fills the widgets from the award table and creates the animation once.
 * The window keeps its own reference to the animation until the destructor takes it off its parent
 * and releases it. Both buttons simply close the window.
 */
#include "UIWindow/Instance/GuiInstanceRewardGetSure.h"

#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

using namespace KelvoUI;

CGuiInstanceRewardGetSure::CGuiInstanceRewardGetSure() = default;

CGuiInstanceRewardGetSure::~CGuiInstanceRewardGetSure()
{
    // The window's own reference keeps the object alive while its parent lets go of it; release
    // then balances the retain in onInit.
    if (!m_pAnimation) return;
    m_pAnimation->removeFromParentAndCleanup(true);
    m_pAnimation->release();
    m_pAnimation = nullptr;
}

int CGuiInstanceRewardGetSure::onRegister()
{
    bindButton("Button_Back", callfunc_selector(CGuiInstanceRewardGetSure::onClickBtn_Back));
    bindButton("Button_Sure", callfunc_selector(CGuiInstanceRewardGetSure::onClickBtn_Back));
    findUINode("Custom_Instance_Award");
    return 1;
}

void CGuiInstanceRewardGetSure::onInit(cc_params* pParams)
{
    int nInstanceType = -1, nTNWorldMapID = -1, nStage = -1;
    if (checkParams(pParams, "iii")) {
        nInstanceType = pParams->get_param(1)->getInt();
        nTNWorldMapID = pParams->get_param(2)->getInt();
        nStage = pParams->get_param(3)->getInt();
    }
    std::vector<SC_TNInstanceStarAward*> vecAward;
    CDefinitionData::shared()->getVecTNInstanceStarAward(nInstanceType, nTNWorldMapID, vecAward);
    for (const SC_TNInstanceStarAward* pAward : vecAward) {
        SC_GoodsInfo goods;
        // Without three integers the ids stay -1 and the lookup runs with those.
        if (!pAward || pAward->AwardStage != nStage || !CGuiHelper::getSCGoodsInfo(pAward->AwardType, pAward->GoodsID, &goods))
            continue;
        setUITexture("Textrue_Instance_Award_Icon", goods.strIcon);
        setUITexture("Textrue_Instance_Award_Frame", goods.strFrame);
        setUIText("Text_Instance_Award_Num", CTablePool::shared()->formatStrByKeyword("GoodsNum", {pAward->Amount}, 128));
        setUIVisible("Textrue_Instance_Award_Fragment", goods.bPiece);
    }

    CUINode* pPlace = findUINode("Custom_Animal");
    // A repeated onInit keeps the running animation instead of adding a second one.
    if (!pPlace || m_pAnimation) return;
    m_pAnimation = spine::SkeletonAnimation::createWithFile("zhuanguang_win.json", "zhuanguang_win.atlas", 1.0f);
    if (!m_pAnimation) {
        cocos2d::CCLog("CGuiInstanceRewardGetSure: zhuanguang_win does not load !!!");
        return;
    }
    // The created object is autoreleased, so this reference keeps m_pAnimation valid even if the
    // place node drops its child.
    m_pAnimation->retain();
    const cocos2d::CCSize size = pPlace->getContentSize();
    m_pAnimation->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    m_pAnimation->setPosition(cocos2d::ccp(size.width / 2, size.height / 2));
    pPlace->addChild(m_pAnimation);
    m_pAnimation->setAnimation(0, "play", true);
}

void CGuiInstanceRewardGetSure::onClickBtn_Back()
{
    cocos2d::CCLog("Button_Back");
    popUIWnd(getUIWndId());
}
