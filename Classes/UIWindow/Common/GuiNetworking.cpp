/*
 * Fills the waiting overlay with looping skeleton animations and an optional text. onRegister
 * finds the panel and the text, then onInit picks the plain or the prompt form by its parameter.
 * Each form passes the result of loadAnima to a setter, which takes a reference of its own; the
 * destructor gives these references back.
 */
#include "UIWindow/Common/GuiNetworking.h"

#include <string>
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Text.h"
#include "spine/SkeletonAnimation.h"

using cocos2d::CCNode;
using spine::SkeletonAnimation;

namespace {
// A widget's size is its layout rectangle; other nodes have their content size.
cocos2d::CCSize sizeOf(CCNode* pNode)
{
    // pNode must not be null; both callers check it first.
    KelvoUI::CUINode* pWidget = dynamic_cast<KelvoUI::CUINode*>(pNode);
    return pWidget ? pWidget->getContentSize() : pNode->getContentSize();
}

// Gives back the reference taken by a setter. That reference keeps the animation alive while it is
// detached from its parent, so release comes last.
void dropAnima(SkeletonAnimation* pAnima)
{
    if (!pAnima) return;
    pAnima->removeFromParentAndCleanup(true);
    pAnima->release();
}
}  // namespace

CGuiNetworking::CGuiNetworking()
    : m_pBasePanel(nullptr), m_pTextTip(nullptr), m_pAnimaLoading(nullptr), m_pAnima0042(nullptr)
{
}

CGuiNetworking::~CGuiNetworking()
{
    dropAnima(m_pAnimaLoading);
    dropAnima(m_pAnima0042);
}

int CGuiNetworking::onRegister()
{
    m_pBasePanel = getUINodeByName("Custom_BasePanel");
    m_pTextTip = getUINodeAs<KelvoUI::CUINode_Text>("Text_Tip");
    return 1;
}

void CGuiNetworking::onInit(cc_params* pParams)
{
    const char* szTip = nullptr;
    // Parameters count from 1. A null or empty text falls through to the plain form.
    if (pParams && pParams->size() == 1) szTip = pParams->get_param(1)->getString();
    if (szTip && *szTip) {
        onInitUIByPrompt(szTip);
    } else {
        onInitUI();
    }
}

void CGuiNetworking::onInitUI()
{
    if (m_pTextTip) m_pTextTip->setText("");
    // The last three numbers are scale, x and y: on a 400 x 300 panel "loading" stands at (200,
    // 60) in half size and "animation0042" at (200, 90) in full size.
    setFirstAnima(loadAnima(m_pAnimaLoading, "loading", m_pBasePanel, 0.5f, 0.5f, 0.2f));
    setSecondAnima(loadAnima(m_pAnima0042, "animation0042", m_pBasePanel, 1.0f, 0.5f, 0.3f));
    if (m_pAnimaLoading) m_pAnimaLoading->setAnimation(0, "play", true);
    // Here "loading" is an animation inside the animation0042 skeleton, not the skeleton file of
    // that name.
    if (m_pAnima0042) m_pAnima0042->setAnimation(0, "loading", true);
}

void CGuiNetworking::onInitUIByPrompt(const char* szTip)
{
    if (m_pTextTip) {
        if (szTip && *szTip) {
            m_pTextTip->setText(szTip);
            CCNode* pParent = m_pTextTip->getParent();
            // In a parent 600 high the text stands at 138; with the panel as parent that is below
            // the animation's 180.
            if (pParent) m_pTextTip->setPositionY(0.23f * sizeOf(pParent).height);
        } else {
            m_pTextTip->setText("");
        }
    }
    setSecondAnima(loadAnima(m_pAnima0042, "animation0042", m_pBasePanel, 1.0f, 0.5f, 0.3f));
    if (m_pAnima0042) m_pAnima0042->setAnimation(0, "loading", true);
}

// The old animation is only detached here; its reference is dropped by the setter that receives
// the result. The new one is autoreleased, so a caller that keeps it must retain it.
SkeletonAnimation* CGuiNetworking::loadAnima(SkeletonAnimation* pExisting, const char* szName, CCNode* pParent,
                                             float fScale, float fX, float fY)
{
    if (pExisting) pExisting->removeFromParentAndCleanup(true);
    std::string strName = szName ? szName : "";
    SkeletonAnimation* pAnima =
        SkeletonAnimation::createWithFile((strName + ".json").c_str(), (strName + ".atlas").c_str(), 1.0f);
    if (!pAnima || !pParent) return nullptr;
    pParent->addChild(pAnima, 1);
    pAnima->setOpacity(255);
    pAnima->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    cocos2d::CCSize size = sizeOf(pParent);
    pAnima->setPosition(fX * size.width, fY * size.height);
    pAnima->setScale(fScale);
    pAnima->timeScale = 1.0f;
    return pAnima;
}

void CGuiNetworking::setFirstAnima(SkeletonAnimation* pAnima)
{
    // Retaining before dropping keeps the object alive even if it is the one already held. A null
    // simply empties the slot.
    if (pAnima) pAnima->retain();
    dropAnima(m_pAnimaLoading);
    m_pAnimaLoading = pAnima;
}

void CGuiNetworking::setSecondAnima(SkeletonAnimation* pAnima)
{
    if (pAnima) pAnima->retain();
    dropAnima(m_pAnima0042);
    m_pAnima0042 = pAnima;
}
