/*
 * Runs the window as a chain of timed steps over retained Spine animations. Without guide data,
 * ready starts the prelude, roleInfoShow brings the card 1.72 s later and endEffect drops the
 * prelude 1 s after that; with guide data the cards are filled at once. Next hides the cards,
 * creates the figures and sets the bubble state that update acts on; Confirm posts the event,
 * purges the show data and closes the window. onRegister must run before onInit, since it finds
 * the root that the timed steps run on.
 */
#include "UIWindow/Common/GuiCommonHeroShow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "UIWindow/Common/GuiCommonHeroShowData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using namespace KelvoUI;

namespace ns_GuiHeroShow {
// The index is also the bubble's slot in m_arrBubble, so the table needs kBubbleCount entries.
const SC_PositionRatio arrSC_Position_Ratio[10] = {
    {0.17f, 0.17f}, {0.83f, 0.84f}, {0.90f, 0.15f}, {0.12f, 0.88f}, {0.45f, 0.12f},
    {0.55f, 0.88f}, {0.67f, 0.34f}, {0.17f, 0.52f}, {0.88f, 0.60f}, {0.34f, 0.67f},
};
}  // namespace ns_GuiHeroShow

namespace {

// Suffixes of the layout's node names: role 1 with Custom_GuideRole_%s gives Custom_GuideRole_II.
const char* const kRoleNames[CGuiCommonHeroShow::kRoleCount] = {"I", "II", "III"};
// Seconds from the start of the prelude to the first card.
const float kRoleDelay = 1.72f;
const float kBannerFade = 1.0f;
const float kBubbleInterval = 0.45f;

// Gives up both references: the parent's by detaching, the window's own by release. The pointer
// comes by reference and ends null, so dropping a slot twice does nothing.
void dropHeroShowAnimation(spine::SkeletonAnimation*& pAnim)
{
    if (!pAnim) return;
    pAnim->removeFromParentAndCleanup(true);
    pAnim->release();
    pAnim = nullptr;
}

// One base name gives both files: gethero loads gethero.json and gethero.atlas. The created object
// is autoreleased, so retain keeps it alive for the window's slot; the caller must later pass it
// to dropHeroShowAnimation. Null means it did not load.
spine::SkeletonAnimation* createAnimation(const std::string& strName)
{
    spine::SkeletonAnimation* pAnim =
        spine::SkeletonAnimation::createWithFile((strName + ".json").c_str(), (strName + ".atlas").c_str(), 1.0f);
    if (pAnim) pAnim->retain();
    else CCLog("CGuiCommonHeroShow: the animation %s does not load", strName.c_str());
    return pAnim;
}

}  // namespace

CGuiCommonHeroShow::CGuiCommonHeroShow() = default;

CGuiCommonHeroShow::~CGuiCommonHeroShow()
{
    clear();
}

void CGuiCommonHeroShow::clear()
{
    // Looping by reference lets the drop null the array slots themselves.
    for (spine::SkeletonAnimation*& pAnim : m_arrRoleAnim) dropHeroShowAnimation(pAnim);
    for (spine::SkeletonAnimation*& pAnim : m_arrBubble) dropHeroShowAnimation(pAnim);
    dropHeroShowAnimation(m_pGetHero);
}

// The pattern must hold exactly one %s, which takes the role's suffix. A role outside 0 to 2 gives
// null.
CUINode* CGuiCommonHeroShow::roleNode(const char* szPattern, int nRole)
{
    if (nRole < 0 || nRole >= kRoleCount) return nullptr;
    char szName[64];
    std::snprintf(szName, sizeof(szName), szPattern, kRoleNames[nRole]);
    return getUINodeByName(szName);
}

spine::SkeletonAnimation* CGuiCommonHeroShow::getBubble(int nIndex) const
{
    return nIndex >= 0 && nIndex < kBubbleCount ? m_arrBubble[nIndex] : nullptr;
}

spine::SkeletonAnimation* CGuiCommonHeroShow::getRoleAnimation(int nRole) const
{
    return nRole >= 0 && nRole < kRoleCount ? m_arrRoleAnim[nRole] : nullptr;
}

int CGuiCommonHeroShow::onRegister()
{
    m_pRoot = findUINode("Custom_Root");
    m_pRoleArea = findUINode("Custom_GuideAnimation");
    // Leaves room between background and role area for the prelude, added to the root at -1, and
    // the bubbles, added at 0.
    if (CUINode* pBackground = findUINode("Textrue_BG")) pBackground->setZOrder(-2);
    if (m_pRoleArea) m_pRoleArea->setZOrder(2);
    bindButton("Button_Confirm", callfunc_selector(CGuiCommonHeroShow::onClickBtn_Button_Confirm));
    bindButton("Button_Next", callfunc_selector(CGuiCommonHeroShow::onClick_Button_Next));
    loadHeroInfoPrelude();
    return 1;
}

void CGuiCommonHeroShow::loadHeroInfoPrelude()
{
    // An earlier prelude is dropped first, as overwriting the pointer would leak its retained
    // reference.
    dropHeroShowAnimation(m_pGetHero);
    m_pGetHero = createAnimation("gethero");
    if (!m_pGetHero || !m_pRoot) return;
    m_pRoot->addChild(m_pGetHero, -1);
    if (m_pRoleArea) m_pRoleArea->setZOrder(2);
    m_pGetHero->setOpacity(255);
    m_pGetHero->setAnchorPoint(ccp(0.5f, 0.5f));
    CCSize size = m_pRoot->getContentSize();
    m_pGetHero->setPosition(ccp(0.5f * size.width, 0.59f * size.height));
}

void CGuiCommonHeroShow::onInit(cc_params* pParams)
{
    const SC_ShowData& show = CGuiCommonHeroShowData::shared()->getSC_ShowData();
    // Guide data wins over the parameters, which are then not read, so the event window keeps its
    // -1 and Confirm posts nothing.
    if (show.Type == 2 && !show.vecHeroes.empty()) {
        onInitUIForGuideUIHeroInfo();
        return;
    }
    std::size_t nCount = pParams ? pParams->size() : 0;
    // With no parameters, or more than three, the members keep their values and ready still runs.
    if (nCount >= 1 && nCount <= 3) {
        m_nHero = pParams->get_param(1)->getInt();
        if (nCount >= 2) m_nEventWnd = pParams->get_param(2)->getInt();
        if (nCount >= 3) m_nEventCode = pParams->get_param(3)->getInt();
    }
    ready();
}

void CGuiCommonHeroShow::ready()
{
    // Next stays disabled through the prelude because roleInfoShow hides Confirm: a Next taken
    // earlier would have its Confirm button hidden again.
    if (auto* pNext = findUINode<CUINode_SpriteButton>("Button_Next")) pNext->setEnable(false);
    setUIVisible("Button_Confirm", false);
    setUIVisible(m_pRoleArea, false);
    if (m_pGetHero) m_pGetHero->setAnimation(0, "play", false);
    if (m_pRoot)
        m_pRoot->runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(kRoleDelay), CCCallFunc::create(this, callfunc_selector(CGuiCommonHeroShow::roleInfoShow))));
}

// Reached by the delay that ready sets. This path shows a single hero, so only role 0's container
// is visible.
void CGuiCommonHeroShow::roleInfoShow()
{
    setUIVisible("Button_Confirm", false);
    setUIVisible(m_pRoleArea, true);
    for (int nRole = 0; nRole < kRoleCount; ++nRole) setUIVisible(roleNode("Custom_GuideRole_%s", nRole), nRole == 0);
    m_nRoleCount = 1;
    handleHeroRoleInfoPosByRoleCount(1);
    showHeroInfo(m_nHero, 0);
    if (auto* pNext = findUINode<CUINode_SpriteButton>("Button_Next")) pNext->setEnable(true);
    if (CUINode* pBanner = roleNode("Texture_CardInfo_%s", 0)) {
        pBanner->setOpacity(0);
        pBanner->runAction(CCFadeIn::create(kBannerFade));
    }
    // The delay equals the banner's fade, so the prelude goes when the card is fully in. If Next
    // was pressed meanwhile, the prelude is already null and the drop does nothing.
    if (m_pRoot)
        m_pRoot->runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(kBannerFade), CCCallFunc::create(this, callfunc_selector(CGuiCommonHeroShow::endEffect))));
}

void CGuiCommonHeroShow::endEffect()
{
    removeGetHero();
    if (auto* pNext = findUINode<CUINode_SpriteButton>("Button_Next")) pNext->setEnable(true);
}

void CGuiCommonHeroShow::removeGetHero()
{
    dropHeroShowAnimation(m_pGetHero);
}

void CGuiCommonHeroShow::onInitUIForGuideUIHeroInfo()
{
    const std::vector<SC_HeroShowInfo>& vecHeroes = CGuiCommonHeroShowData::shared()->getSC_ShowData().vecHeroes;
    // Heroes past the third are left out: five entries give a count of 3.
    int nCount = std::min(static_cast<int>(vecHeroes.size()), static_cast<int>(kRoleCount));
    m_nRoleCount = nCount;
    setUIVisible("Button_Confirm", false);
    setUIVisible(m_pRoleArea, true);
    for (int nRole = 0; nRole < kRoleCount; ++nRole)
        setUIVisible(roleNode("Custom_GuideRole_%s", nRole), nRole < nCount);
    handleHeroRoleInfoPosByRoleCount(nCount);
    for (int nRole = 0; nRole < nCount; ++nRole) showHeroInfo(vecHeroes[nRole].HeroDefinitionID, nRole);
}

void CGuiCommonHeroShow::handleHeroRoleInfoPosByRoleCount(int nCount)
{
    // The row is the hero count less one, the column the role. Two heroes in an area 1000 wide
    // stand at x 350 and 650. The light gets the same point as its role.
    static const float c_arrX[3][3] = {{0.5f, 0, 0}, {0.35f, 0.65f, 0}, {0.1875f, 0.5f, 0.8125f}};
    if (nCount < 1 || nCount > kRoleCount || !m_pRoleArea) return;
    CCSize size = m_pRoleArea->getContentSize();
    for (int nRole = 0; nRole < nCount; ++nRole) {
        CCPoint at = ccp(c_arrX[nCount - 1][nRole] * size.width, 0.55f * size.height);
        if (CUINode* pRole = roleNode("Custom_GuideRole_%s", nRole)) pRole->setPosition(at);
        if (CUINode* pLight = roleNode("Skeleton_Light_%s", nRole)) pLight->setPosition(at);
    }
}

// An unknown hero leaves the role's nodes untouched. Where no frame or property icon is found, the
// node keeps its picture while the rest is still filled.
void CGuiCommonHeroShow::showHeroInfo(int nHero, int nRole)
{
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(nHero);
    if (!pDef) return;
    setUIVisible(roleNode("Custom_Role_Info_%s", nRole), true);
    handleShowHeroStar(pDef->MinStars, nRole);
    setUITexture(roleNode("Texture_CardInfo_%s", nRole), CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(pDef->MinStars));
    if (const char* szFrame = CTNConstData::getCardFrame_LargeHero(static_cast<E_StarLevel>(pDef->MinStars)))
        setUITexture(roleNode("Textrue_Frame_%s", nRole), szFrame);
    setUITexture(roleNode("Textrue_Card_%s", nRole), pDef->LargeIcon);
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pDef->Porperty)))
        setUITexture(roleNode("Textrue_Property_%s", nRole), szIcon);
    setUIText(roleNode("Text_Card_Name_%s", nRole), pDef->HeroName);
    setUIText(roleNode("Text_Card_Level_%s", nRole), "Lv." + std::to_string(pDef->MinLevel));
}

// Star nodes are numbered on across the roles, seven to each: role 1 has Textrue_Star_8 to
// Textrue_Star_14, and 3 stars light 8 to 10.
void CGuiCommonHeroShow::handleShowHeroStar(int nStars, int nRole)
{
    setUIVisible(roleNode("Custom_Stars_%s", nRole), true);
    for (int k = 1; k <= kStarsPerRole; ++k) {
        std::string strName = "Textrue_Star_" + std::to_string(nRole * kStarsPerRole + k);
        setUITexture(getUINodeByName(strName.c_str()), nStars >= k ? "star_active.png" : "star_inactive.png");
    }
}

void CGuiCommonHeroShow::onClick_Button_Next()
{
    // The prelude can still be there, either because the banner is still fading or because the
    // guide path never schedules endEffect.
    removeGetHero();
    m_nBubbleState = eBubble_Start;
    setUIVisible("Button_Confirm", true);
    if (auto* pConfirm = findUINode<CUINode_SpriteButton>("Button_Confirm")) pConfirm->setEnable(true);
    setUIVisible("Button_Next", false);
    if (auto* pNext = findUINode<CUINode_SpriteButton>("Button_Next")) pNext->setEnable(false);
    setUIVisible("Textrue_GetHero", false);
    setUIVisible(m_pRoleArea, true);
    // Only the card info is hidden. The Custom_GuideRole containers stay visible because the
    // figures become their children.
    for (int nRole = 0; nRole < kRoleCount; ++nRole) setUIVisible(roleNode("Custom_Role_Info_%s", nRole), false);
    onInitUIForGuideUIHeroAnimation();
}

// Picks its source by the same test as onInit, so the figures match the cards. This relies on the
// show data living until Confirm.
void CGuiCommonHeroShow::onInitUIForGuideUIHeroAnimation()
{
    const SC_ShowData& show = CGuiCommonHeroShowData::shared()->getSC_ShowData();
    if (show.Type == 2 && !show.vecHeroes.empty()) {
        int nCount = std::min(static_cast<int>(show.vecHeroes.size()), static_cast<int>(kRoleCount));
        for (int nRole = 0; nRole < nCount; ++nRole) createRoleAnimation(show.vecHeroes[nRole].HeroDefinitionID, nRole);
        return;
    }
    createRoleAnimation(m_nHero, 0);
}

// nRole indexes m_arrRoleAnim unchecked, so callers must keep it within 0 to 2.
void CGuiCommonHeroShow::createRoleAnimation(int nHero, int nRole)
{
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(nHero);
    if (!pDef) return;
    if (auto* pLight = dynamic_cast<CUINode_Skeleton*>(roleNode("Skeleton_Light_%s", nRole))) {
        pLight->setVisible(true);
        pLight->setScale(2.5f);
        pLight->setActionLoop(true);
        pLight->playAction(false);
    }
    dropHeroShowAnimation(m_arrRoleAnim[nRole]);
    spine::SkeletonAnimation* pAnim = createAnimation(pDef->HeroAnimation);
    if (!pAnim) return;
    m_arrRoleAnim[nRole] = pAnim;
    CUINode* pContainer = roleNode("Custom_GuideRole_%s", nRole);
    if (!pContainer) return;
    CCSize size = pContainer->getContentSize();
    pContainer->addChild(pAnim, 1);
    pAnim->setOpacity(255);
    pAnim->setAnchorPoint(ccp(0.5f, 0.5f));
    pAnim->setPosition(ccp(0.5f * size.width, 0.4f * size.height));
    pAnim->setScale(1.5f);
    // Direction 1 mirrors the figure with a negative x scale. This must follow setScale, which
    // sets both axes and would undo it.
    if (pDef->AnimationDirection == 1) pAnim->setScaleX(-1.5f);
    pAnim->setAnimation(0, "attack", true);
}

void CGuiCommonHeroShow::update(float dt)
{
    if (m_nBubbleState == eBubble_Start) {
        // The first update after Next fills five positions at once. m_nBubbleIndex does not move,
        // so the timed bubbles then start from slot 0 and replace these as they reach them.
        for (int nIndex : {0, 2, 8, 3, 9}) createBubbleAnimation(nIndex);
        m_nBubbleState = eBubble_Bubbling;
    } else if (m_nBubbleState == eBubble_Bubbling) {
        m_fBubbleTimer += dt;
        if (m_fBubbleTimer > kBubbleInterval) {
            // Wraps after slot 9, so the positions are used in turn.
            if (m_nBubbleIndex >= kBubbleCount) m_nBubbleIndex = 0;
            createBubbleAnimation(m_nBubbleIndex);
            // Reset to zero rather than reduced by the interval: a frame of 2 s yields one bubble,
            // not four.
            m_fBubbleTimer = 0;
            ++m_nBubbleIndex;
        }
    }
}

void CGuiCommonHeroShow::createBubbleAnimation(int nIndex)
{
    if (nIndex < 0 || nIndex >= kBubbleCount) return;
    // Dropping the slot's former bubble keeps at most ten alive.
    dropHeroShowAnimation(m_arrBubble[nIndex]);
    spine::SkeletonAnimation* pBubble = createAnimation("circle");
    if (!pBubble) return;
    m_arrBubble[nIndex] = pBubble;
    pBubble->setTag(++m_nBubblesMade);
    if (!m_pRoot) return;
    m_pRoot->addChild(pBubble, 0);
    pBubble->setOpacity(255);
    pBubble->setAnchorPoint(ccp(0.5f, 0.5f));
    CCSize size = m_pRoot->getContentSize();
    const ns_GuiHeroShow::SC_PositionRatio& ratio = ns_GuiHeroShow::arrSC_Position_Ratio[nIndex];
    pBubble->setPosition(ccp(ratio.x * size.width, ratio.y * size.height));
    // Draws give 0.0 to 2.9 and are clamped to 0.9 to 2.5, so 0.4 becomes 0.9 and 2.8 becomes 2.5.
    float fScale = static_cast<float>(std::rand() % 30) / 10.0f;
    pBubble->setScale(std::max(0.9f, std::min(2.5f, fScale)));
    // Draws give 0.0 to 0.9, and those under 0.6 are raised to it: 0.3 plays at 0.6, 0.8 stays.
    float fSpeed = static_cast<float>(std::rand() % 10) / 10.0f;
    pBubble->timeScale = std::max(0.6f, std::min(2.0f, fSpeed));
    pBubble->setAnimation(0, "play", false);
}

void CGuiCommonHeroShow::onClickBtn_Button_Confirm()
{
    for (int nRole = 0; nRole < kRoleCount; ++nRole) {
        if (CUINode* pLight = roleNode("Skeleton_Light_%s", nRole)) pLight->stopAllActions();
    }
    // -1 means the opener named no window to notify.
    if (m_nEventWnd != -1) postEvent(static_cast<E_UIWindowId>(m_nEventWnd), m_nEventCode);
    // Purged so that the next opening does not find the guide's heroes again and take the guide
    // path.
    CGuiCommonHeroShowData::purgeShared();
    // Idle stops update from making more bubbles.
    m_nBubbleState = eBubble_Idle;
    CUserInfo* pUserInfo = CUserInfo::shared();
    CGuideHelper* pGuide = CGuideHelper::shared();
    // The tests run left to right, so the trigger is tried only after a compose, with user info
    // present and no guide running.
    if (m_nEventWnd == E_UIWND_StorageCompose && pUserInfo->m_pUserInfo && !pGuide->isGuideRunning() &&
        pGuide->tryTriggerGuide(4, pUserInfo->m_pUserInfo->m_nLevel) == 1)
        pGuide->enterGuide();
    popUIWnd(getUIWndId());
}
