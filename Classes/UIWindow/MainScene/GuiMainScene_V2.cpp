/*
 * Runs the hub window: its buttons, player figures, badges, pickups and two animated islands.
 * onRegister must come first, since it fills the node pointers and builds the figures that onInit,
 * update and the taps use. Some buttons open a window at once; others go through sendFetch, which
 * notes the pending kind that response later uses to route the reply. update recomputes the badges
 * and steps the animation queues each frame. A tap on an island selects it and plays its figures,
 * and a tap on the island already selected opens its world map.
 */
#include "UIWindow/MainScene/GuiMainScene_V2.h"

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/MainScene/MainSceneRules.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "base_inc/KVFormat.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"

using KelvoUI::CUINode;
using KelvoUI::CUINode_SpriteButton;
using KelvoUI::CUINode_Text;
using KelvoUI::CUINode_Texture;

namespace {

const char* const c_szStoreDisabled = "mainscene_v2_store_disable.png";
const char* const c_szVipDigit = "mainscene_v2_vip%d.png";
// The labels' texts were formatted into buffers of this size.
const std::size_t c_nLabelBuffer = 128;

// Badges hidden at registration, before a first refresh has decided about them. The hero and the
// two pickup flags are not in this list and are hidden one by one in onRegister.
const char* const c_szBadges[] = {"Textrue_Activity_Flag", "Textrue_SignIn_Flag", "Textrue_Mail_Flag",
                                  "Textrue_Gift_Flag", "Textrue_Lottery_Flag", "Textrue_Everyday_Flag",
                                  "Textrue_Achievement_Flag", "Textrue_Friend_Flag"};

// A borrowed pointer that can be null, so callers check it before reading. It is fetched again at
// each use rather than stored in the window.
SC_UserInfo* playerRecordV2()
{
    return CUserInfo::shared()->m_pUserInfo.get();
}

// Builds the picture name of one VIP digit: 7 gives mainscene_v2_vip7.png.
std::string vipDigit(int nDigit)
{
    std::string strFile;
    KelvoHelper::formatChecked(c_szVipDigit, {nDigit}, strFile, c_nLabelBuffer);
    return strFile;
}

}  // namespace

// The queue holds its own reference from create, beside the one its parent node holds. Removing
// the skeleton from the parent gives up the parent's reference, and release then gives up the
// queue's, so release has to come last.
CGuiMainScene_V2::MyAni::~MyAni()
{
    if (m_pSkeleton) {
        m_pSkeleton->removeFromParentAndCleanup(true);
        m_pSkeleton->release();
    }
}

// Starts over with a new skeleton centred in the parent. The old skeleton and the whole queue are
// dropped before the parent is checked, so a null parent or a file that does not load leaves an
// empty queue, on which the other methods do nothing.
void CGuiMainScene_V2::MyAni::create(cocos2d::CCNode* pParent, const char* szJson, const char* szAtlas, float fScale)
{
    if (m_pSkeleton) {
        m_pSkeleton->removeFromParentAndCleanup(true);
        m_pSkeleton->release();
        m_pSkeleton = nullptr;
    }
    m_vecNames.clear();
    m_vecDurations.clear();
    m_vecLoops.clear();
    m_vecPlayCounts.clear();
    m_nCurrent = 0;
    m_fElapsed = 0.0f;
    if (!pParent) return;
    m_pSkeleton = spine::SkeletonAnimation::createWithFile(szJson, szAtlas, fScale);
    if (!m_pSkeleton) {
        cocos2d::CCLog("CGuiMainScene_V2::MyAni::create: %s does not load !!!", szJson);
        return;
    }
    // Held by the queue too: a layout rebuilt under the hub frees its old nodes first.
    m_pSkeleton->retain();
    pParent->addChild(m_pSkeleton);
    const cocos2d::CCSize size = pParent->getContentSize();
    m_pSkeleton->setPosition(size.width / 2, size.height / 2);
}

// Appends one play to four parallel lists that share an index, so they must be filled and cleared
// together. Without a track entry the duration is 0 and the play counts as finished at the next
// advance.
void CGuiMainScene_V2::MyAni::queue(const char* szName, const spine::spTrackEntry* pEntry, bool bLoop)
{
    m_vecNames.push_back(szName);
    m_vecDurations.push_back(pEntry ? pEntry->endTime : 0.0f);
    m_vecLoops.push_back(bLoop);
    m_vecPlayCounts.push_back(0);
}

// Replaces whatever was queued with one animation and restarts the clock. The lists are cleared
// even without a skeleton, which leaves the queue empty and not busy.
void CGuiMainScene_V2::MyAni::setAni(int nTrack, const char* szName, bool bLoop)
{
    m_vecNames.clear();
    m_vecDurations.clear();
    m_vecLoops.clear();
    m_vecPlayCounts.clear();
    m_nCurrent = 0;
    m_fElapsed = 0.0f;
    if (!m_pSkeleton) return;
    m_pSkeleton->stopAllActions();
    queue(szName, m_pSkeleton->setAnimation(nTrack, szName, bLoop), bLoop);
}

// Queues an animation behind those already set, both in the skeleton and in the lists, so that the
// two stay in the same order. Call setAni first to begin a new sequence.
void CGuiMainScene_V2::MyAni::addAni(int nTrack, const char* szName, bool bLoop)
{
    if (!m_pSkeleton) return;
    queue(szName, m_pSkeleton->addAnimation(nTrack, szName, bLoop, 0), bLoop);
}

// Follows the skeleton by its own clock instead of asking it what is playing. At most one entry is
// passed per call and the time left over is dropped, so even a long frame cannot skip a short
// animation before updateAni has seen its name. With durations 0.5 and 1.0, a step of 2.0 seconds
// moves from entry 0 to entry 1 only.
void CGuiMainScene_V2::MyAni::advance(float dt)
{
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_vecNames.size())) return;
    m_fElapsed += dt;
    if (m_fElapsed < m_vecDurations[m_nCurrent]) return;
    ++m_vecPlayCounts[m_nCurrent];
    m_fElapsed = 0.0f;
    // A looping entry stays current and only its play count grows. A finished last entry that does
    // not loop moves the index past the end, where currentName gives an empty string.
    if (!m_vecLoops[m_nCurrent]) ++m_nCurrent;
}

// Busy means that another entry still waits behind the current one. With drop1 and idle1 queued it
// is true during drop1 (0 < 1) and false once idle1 runs (1 < 1). A single animation is not busy
// even while it plays, and the cast to int keeps an empty queue at 0 < -1, which is false.
bool CGuiMainScene_V2::MyAni::isBusy() const
{
    return m_nCurrent < static_cast<int>(m_vecNames.size()) - 1;
}

std::string CGuiMainScene_V2::MyAni::currentName() const
{
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_vecNames.size())) return std::string();
    return m_vecNames[m_nCurrent];
}

// The three queues exist from the start, still without skeletons, so they can be called even when
// initAni finds no nodes to put figures on.
CGuiMainScene_V2::CGuiMainScene_V2()
    : m_pHeroAni(new MyAni()), m_pLeftAni(new MyAni()), m_pRightAni(new MyAni())
{
}

CGuiMainScene_V2::~CGuiMainScene_V2()
{
    destroyAni();
}

// Frees the skeletons through the queues' destructors. updateAni and playTap use the queues
// without a null check, so neither may run after this.
void CGuiMainScene_V2::destroyAni()
{
    m_pHeroAni.reset();
    m_pLeftAni.reset();
    m_pRightAni.reset();
}

int CGuiMainScene_V2::onRegister()
{
    bindButton("Button_Activity", callfunc_selector(CGuiMainScene_V2::onBtn_Activity));
    bindButton("Button_SignIn", callfunc_selector(CGuiMainScene_V2::onBtn_SignIn));
    bindButton("Button_Mail", callfunc_selector(CGuiMainScene_V2::onBtn_Mail));
    bindButton("Button_Recharge", callfunc_selector(CGuiMainScene_V2::buyAntsCurrency));
    bindButton("Button_Gift", callfunc_selector(CGuiMainScene_V2::onBtn_Gift));
    bindButton("Button_Lottery", callfunc_selector(CGuiMainScene_V2::onBtn_Lottery));
    bindButton("Button_Hero", callfunc_selector(CGuiMainScene_V2::onBtn_Hero));
    bindButton("Button_Everyday", callfunc_selector(CGuiMainScene_V2::onBtn_Everyday));
    if (CUINode_SpriteButton* pStore = findUINode<CUINode_SpriteButton>("Button_Store")) {
        pStore->setEvent(this, KelvoUI::E_SpriteButtonEvent_Activate,
                         callfunc_selector(CGuiMainScene_V2::onBtn_Store));
        // Only at registration: the button keeps the look of the level it opened with.
        const SC_UserInfo* pRecord = playerRecordV2();
        // This only changes the look. The button stays bound, and onBtn_Store checks the level
        // again on each tap and explains the limit.
        if (pRecord && pRecord->m_nLevel < CTNConstData::getOpenLevel_Shop()) {
            pStore->setNormalImage(c_szStoreDisabled);
            pStore->setSelectImage(c_szStoreDisabled);
        }
    }
    bindButton("Button_Package", callfunc_selector(CGuiMainScene_V2::onBtn_Package));
    bindButton("Button_Achievement", callfunc_selector(CGuiMainScene_V2::onBtn_Achievement));
    bindButton("Button_Friend", callfunc_selector(CGuiMainScene_V2::onBtn_Friend));
    for (const char* szBadge : c_szBadges) {
        if (CUINode* pBadge = findUINode(szBadge)) pBadge->setVisible(false);
    }
    m_pEverydayFlag = findUINode<CUINode_Texture>("Textrue_Everyday_Flag");
    m_pSignInFlag = findUINode<CUINode_Texture>("Textrue_SignIn_Flag");
    m_pUserLevel = findUINode<CUINode_Text>("Text_UserLevel");
    m_pUserName = findUINode<CUINode_Text>("Text_UserName");
    ns_PlayerName::fit(m_pUserName);
    m_pPhysicalPower = findUINode<CUINode_Text>("Text_PhysicalPowerValue");
    m_pGameCurrency = findUINode<CUINode_Text>("Text_GameCurrencyValue");
    m_pAntsCurrency = findUINode<CUINode_Text>("Text_AntsCurrencyValue");
    bindButton("Button_AddPhysicalPower", callfunc_selector(CGuiMainScene_V2::buyPhysicalPower));
    bindButton("Button_AddGameCurrency", callfunc_selector(CGuiMainScene_V2::buyGameCurrency));
    bindButton("Button_AddAntsCurrency", callfunc_selector(CGuiMainScene_V2::buyAntsCurrency));
    m_pUserHeadButton = findUINode<CUINode_SpriteButton>("Button_UserHead");
    if (m_pUserHeadButton) {
        m_pUserHeadButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Activate,
                                    callfunc_selector(CGuiMainScene_V2::onClick_PlayerPhoto));
        // Pressing shrinks the photo and letting go restores it. The photo is a node of its own,
        // so the button's events have to scale it.
        m_pUserHeadButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Selected,
                                    callfunc_selector(CGuiMainScene_V2::onSelect_PlayerPhoto));
        m_pUserHeadButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Unselected,
                                    callfunc_selector(CGuiMainScene_V2::onunSelect_PlayerPhoto));
    }
    findUINode("Custom_MainScene");
    findUINode("Custom_FloatPanel");
    m_pUserHead = findUINode<CUINode_Texture>("Textrue_UserHead");
    bindButton("Button_GetPower", callfunc_selector(CGuiMainScene_V2::getPower));
    setUIVisible("Textrue_GetPowerFlag", false);
    bindButton("Button_GetDiamond", callfunc_selector(CGuiMainScene_V2::getDiamond));
    setUIVisible("Textrue_GetDiamondFlag", false);
    setUIVisible("Textrue_Hero_Flag", false);
    CUINode* pAnchorI = findUINode("Custom_I");
    CUINode* pAnchorII = findUINode("Custom_II");
    // The layout carries two anchors for the pickup prompts, and the screen ratio decides which
    // one showPickupPrompt uses.
    m_pPromptAnchor = CDeviceConfig::isRatio16x9() ? pAnchorII : pAnchorI;
    m_pLottery = findUINode<CUINode_Texture>("Textrue_Lottery");
    createSummonAnimation();
    // The scene and the figures are set up here so that they are ready when onInit taps the left
    // island. initAni also sets the phases which that tap reads.
    initScene();
    initAni();
    return 1;
}

// Puts a looping animation on the lottery picture. Unlike the island figures it is not retained
// here: the lottery node owns it, so the pointer is good only while that node lives. It needs no
// queue, since it repeats a single animation.
void CGuiMainScene_V2::createSummonAnimation()
{
    if (!m_pLottery) return;
    m_pSummonAni = spine::SkeletonAnimation::createWithFile("zhaohuan.json", "zhaohuan.atlas", 1.0f);
    if (!m_pSummonAni) {
        cocos2d::CCLog("CGuiMainScene_V2::createSummonAnimation: zhaohuan does not load !!!");
        return;
    }
    m_pLottery->addChild(m_pSummonAni);
    const cocos2d::CCSize size = m_pLottery->getContentSize();
    m_pSummonAni->setPosition(size.width / 2, size.height / 2);
    m_pSummonAni->setAnimation(0, "play", true);
}

void CGuiMainScene_V2::onInit(cc_params*)
{
    showPlayerInfo();
    // With no island chosen yet, the left one is tapped on the player's behalf, so the hero lands
    // there as the hub opens. A value of 1 or 2 is kept as it is.
    if (m_nSelectedIsland != 1 && m_nSelectedIsland != 2) onBtn_Ad_Click();
}

void CGuiMainScene_V2::update(float dt)
{
    updateShow_MainScene_RedNode();
    updateAni(dt);
}

void CGuiMainScene_V2::onEvent(int nEvent, cc_params*)
{
    const SC_UserInfo* pRecord = playerRecordV2();
    // Without a player record every event is dropped, including the badge events 7 to 9, which do
    // not read the record.
    if (!pRecord) return;
    switch (nEvent) {
        case 1:
            showStamina(pRecord->m_nPhysicalPower, false);
            // Stamina, gold and diamond changes are passed on to the instance window as its events
            // 0, 1 and 2, one less than the number used here.
            postEvent(E_UIWND_Instance, 0);
            break;
        case 2:
            setNumberLabel(m_pGameCurrency, pRecord->m_nGameCurrency, false);
            postEvent(E_UIWND_Instance, 1);
            break;
        case 3:
            setNumberLabel(m_pAntsCurrency, pRecord->m_nAntsCurrency, false);
            postEvent(E_UIWND_Instance, 2);
            break;
        // Events 4 and 5 refresh a single figure, while 6 redraws all of them. The level pulses
        // when it changes; the figures redrawn by event 6 do not.
        case 4: setVIPLevel(pRecord->m_nVIPLevel); break;
        case 5: setPlayerLv(pRecord->m_nLevel); break;
        case 6: showPlayerInfo(); break;
        case 7:
            if (m_pEverydayFlag) m_pEverydayFlag->setVisible(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
            break;
        case 8:
            if (m_pSignInFlag) m_pSignInFlag->setVisible(CGUIRegisterData::JudgeRegisterToday() == 1);
            break;
        case 9: showServerOpenGiftRedNode(); break;
        default: break;
    }
}

// Writes all figures from the record without a pulse. A caller that wants a changed number to
// pulse has to set that number before calling this. The badges are refreshed even when there is no
// record.
void CGuiMainScene_V2::showPlayerInfo()
{
    if (const SC_UserInfo* pRecord = playerRecordV2()) {
        showStamina(pRecord->m_nPhysicalPower, false);
        setNumberLabel(m_pGameCurrency, pRecord->m_nGameCurrency, false);
        setNumberLabel(m_pAntsCurrency, pRecord->m_nAntsCurrency, false);
        setNumberLabel(m_pUserLevel, pRecord->m_nLevel, false);
        if (m_pUserName) m_pUserName->setText(pRecord->m_strUserName.c_str());
        setVIPLevel(pRecord->m_nVIPLevel);
        setPlayerPhoto(pRecord->m_strUserPhoto.c_str());
    }
    updateShow_MainScene_RedNode();
}

// Below level 1 the whole VIP plate is hidden. Levels 1 to 9 use the first digit alone, and from
// 10 the level is split: 12 shows 12 / 10 = 1 and 12 % 10 = 2. The two pictures cover levels up to
// 99.
void CGuiMainScene_V2::setVIPLevel(int nLevel)
{
    CUINode* pBackground = getUINodeByName("Textrue_VIP_Bg");
    if (pBackground) pBackground->setVisible(true);
    if (nLevel < 1) {
        if (pBackground) pBackground->setVisible(false);
        return;
    }
    CUINode_Texture* pFirst = getUINodeAs<CUINode_Texture>("Textrue_Num1");
    CUINode_Texture* pSecond = getUINodeAs<CUINode_Texture>("Textrue_Num2");
    if (!pFirst || !pSecond) {
        cocos2d::CCLog("CGuiMainScene_V2::setVIPLevel: no VIP digits !!!");
        return;
    }
    pFirst->setVisible(false);
    pSecond->setVisible(false);
    pFirst->setVisible(true);
    if (nLevel >= 10) {
        pFirst->setTexture(vipDigit(nLevel / 10).c_str());
        pSecond->setVisible(true);
        pSecond->setTexture(vipDigit(nLevel % 10).c_str());
    } else {
        pFirst->setTexture(vipDigit(nLevel).c_str());
    }
}

// This and the two currency setters after it pulse their label, but only when the number differs
// from the one shown.
void CGuiMainScene_V2::setPlayerLv(int nLevel)
{
    setNumberLabel(m_pUserLevel, nLevel, true);
}

void CGuiMainScene_V2::setGameCurrency(int nValue)
{
    setNumberLabel(m_pGameCurrency, nValue, true);
}

void CGuiMainScene_V2::setAntsCurrency(int nValue)
{
    setNumberLabel(m_pAntsCurrency, nValue, true);
}

void CGuiMainScene_V2::setPhysicalPower(int nValue)
{
    showStamina(nValue, true);
}

void CGuiMainScene_V2::setPlayerPhoto(const char* szFile)
{
    if (m_pUserHead) m_pUserHead->setTexture(szFile);
}

// With a pulse the label is rewritten only when its number changes; without one it is always set.
void CGuiMainScene_V2::setNumberLabel(CUINode_Text* pLabel, int nValue, bool bPulse)
{
    if (!pLabel) return;
    if (bPulse) {
        const char* szShown = pLabel->getText();
        // The label's own text serves as the memory of the last value, so no separate copy has to
        // be kept in step. A label without text is read as an empty string.
        if (KelvoHelper::CKVMethod::StrToInt(szShown ? szShown : "") == nValue) return;
    }
    pLabel->setText(nValue);
    if (bPulse) CGuiAction::runScaleAction(pLabel);
}

// Shows current and total, such as 35/60. The total comes from the record while the current value
// is the caller's. Unlike setNumberLabel, this rewrites the text every time and pulses whenever
// asked, even if the value is unchanged.
void CGuiMainScene_V2::showStamina(int nCurrent, bool bPulse)
{
    const SC_UserInfo* pRecord = playerRecordV2();
    if (!m_pPhysicalPower || !pRecord) return;
    std::string strText;
    KelvoHelper::formatChecked("%d/%d", {nCurrent, pRecord->m_nTotalPhysicalPower}, strText, c_nLabelBuffer);
    m_pPhysicalPower->setText(strText.c_str());
    if (bPulse) CGuiAction::runScaleAction(m_pPhysicalPower);
}

void CGuiMainScene_V2::onBtn_Activity()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_FavoriteActivity);
}

void CGuiMainScene_V2::onBtn_SignIn()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_Register);
}

void CGuiMainScene_V2::onBtn_Mail()
{
    playSoundEffect(SEI_BtnCommon01, false);
    CMailData* pMail = CMailData::shared();
    pMail->loadDBData(false);
    sendFetch(ePending_Mail, pMail->getPostData(false));
}

void CGuiMainScene_V2::buyAntsCurrency()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyDiamond);
}

void CGuiMainScene_V2::onBtn_Gift()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // A negative day opens nothing; the tap then gives only its sound.
    if (CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift() >= 0) pushUIWnd(E_UIWND_ServerOpenGiftList);
}

void CGuiMainScene_V2::onBtn_Lottery()
{
    playSoundEffect(SEI_BtnCommon01, false);
    CGuiLotteryEntryData* pLottery = CGuiLotteryEntryData::shared();
    // Reset before the send, because a reply can arrive inside it and a later reset would wipe out
    // what that reply had set. Status 2 marks that nothing was sent. No window is opened here; the
    // reply goes through response.
    pLottery->m_nRequestStatus = 0;
    if (!sendFetch(ePending_Lottery, pLottery->getPostData())) pLottery->m_nRequestStatus = 2;
}

void CGuiMainScene_V2::onBtn_Hero()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_HeroCollege);
}

void CGuiMainScene_V2::onBtn_Everyday()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_EverydayActivity);
}

void CGuiMainScene_V2::onBtn_Store()
{
    playSoundEffect(SEI_BtnCommon01, false);
    const SC_UserInfo* pRecord = playerRecordV2();
    const int nOpenLevel = CTNConstData::getOpenLevel_Shop();
    // Without a record the level is not checked and the tap goes on to the store.
    if (pRecord && pRecord->m_nLevel < nOpenLevel) {
        const std::string strText =
            CTablePool::shared()->formatStrByKeyword("LevelLimitShop", {nOpenLevel}, c_nLabelBuffer);
        showPrompt(strText);
        return;
    }
    CGUIStoreData* pStore = CGUIStoreData::shared();
    // A result of 1 opens the store straight away with status 1 and no request. Otherwise the shop
    // is fetched first: the status is 0 while waiting and 2 when the request could not be sent.
    if (pStore->decideToEnterStore() == 1) {
        pushUIWnd(E_UIWND_Store);
        pStore->m_nRequestStatus = 1;
        return;
    }
    pStore->m_nRequestStatus = 0;
    if (!sendFetch(ePending_Store, CShopData::shared()->getPostData())) pStore->m_nRequestStatus = 2;
}

void CGuiMainScene_V2::onBtn_Package()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_Storage);
}

void CGuiMainScene_V2::onBtn_Achievement()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_achievement);
}

void CGuiMainScene_V2::onBtn_Friend()
{
    playSoundEffect(SEI_BtnCommon01, false);
    sendFetch(ePending_Friends, CGUIFriendData::shared()->getMultiPostData());
}

void CGuiMainScene_V2::buyPhysicalPower()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyPower);
}

void CGuiMainScene_V2::buyGameCurrency()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyGold);
}

void CGuiMainScene_V2::onClick_PlayerPhoto()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // The photo may still be shrunk from the press, so its size is restored before the player
    // window covers the hub.
    if (m_pUserHead) m_pUserHead->setScale(1.0f);
    pushUIWnd(E_UIWND_PlayerInfo);
}

void CGuiMainScene_V2::onSelect_PlayerPhoto()
{
    if (m_pUserHead) m_pUserHead->setScale(0.95f);
}

void CGuiMainScene_V2::onunSelect_PlayerPhoto()
{
    if (m_pUserHead) m_pUserHead->setScale(1.0f);
}

// Sends a body and notes which button it was for, since all four fetches share one reply handler.
// Returns false when the body is empty or the send fails, and lottery and store then set their
// status to 2.
bool CGuiMainScene_V2::sendFetch(E_PendingKind eKind, const std::string& strBody)
{
    if (strBody.empty()) return false;
    const int nBefore = m_nPendingKind;
    // Set before sending: without a network the reply comes back inside the send.
    m_nPendingKind = eKind;
    if (sendRequest(strBody, httpengine_selector(CGuiMainScene_V2::response))) return true;
    // Nothing went out, so the earlier kind comes back and the reply to a fetch still under way
    // finds its case in response.
    m_nPendingKind = nBefore;
    return false;
}

// Hands the reply to the shared hub rules according to the pending kind, then clears the kind. A
// reply that comes while nothing is pending is ignored.
void CGuiMainScene_V2::response(void* pData)
{
    using namespace ns_MainSceneRules;
    switch (m_nPendingKind) {
        case ePending_Mail: applyFetchReply(eHubFetch_Mail, pData); break;
        case ePending_Lottery: applyFetchReply(eHubFetch_Lottery, pData); break;
        case ePending_Store: applyFetchReply(eHubFetch_Store, pData); break;
        case ePending_Friends: applyFetchReply(eHubFetch_Friends, pData); break;
        default: return;
    }
    m_nPendingKind = ePending_None;
}

// ---- badges and pickups

void CGuiMainScene_V2::setFlagVisible(const char* szName, bool bVisible)
{
    CUINode* pFlag = getUINodeByName(szName);
    // Changed only when it differs: this runs every frame.
    if (pFlag && pFlag->isVisible() != bVisible) pFlag->setVisible(bVisible);
}

// First works out the pickup state, then shows it, so the two show calls must follow the three
// init calls. The remaining checks are split: mail, friend and lottery badges are set on every
// call, the others only after a network reply has arrived.
void CGuiMainScene_V2::updateShow_MainScene_RedNode()
{
    initGetPowerFlag();
    initNextGetPowerTime();
    initGetDiamondFlag();
    showPowerRedNodeByFlag();
    showDiamondRedNodeByFlag();
    CTarnelsDelegate* pDelegate = CTarnelsDelegate::shared();
    // The arrival mark is cleared once used, so one reply leads to one round of these checks
    // instead of one per frame. Between replies the badges keep their last state, apart from
    // events 7 to 9, which set three of them directly.
    if (pDelegate->getHttpResponseArrived()) {
        updateRedNodeIfNetWorking();
        pDelegate->setHttpResponseArrived(false);
    }
    setFlagVisible("Textrue_Mail_Flag", pDelegate->getMailBadge());
    setFlagVisible("Textrue_Friend_Flag", pDelegate->getFriendsBadge());
    setFlagVisible("Textrue_Lottery_Flag", LotteryCahedateAcess::shared()->judgeWhetherHaveFreeLottery());
}

void CGuiMainScene_V2::updateRedNodeIfNetWorking()
{
    setFlagVisible("Textrue_SignIn_Flag", CGUIRegisterData::JudgeRegisterToday() == 1);
    setFlagVisible("Textrue_Everyday_Flag", CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    showServerOpenGiftRedNode();
    showAchievementRedNode();
    isShowHeroCollegeRedNode();
    isShowActivityRedNode();
}

// Recomputes whether stamina can be picked up. The window text first takes the first row of the
// table as a default, and initNextGetPowerTime then replaces it when the rules name a window.
void CGuiMainScene_V2::initGetPowerFlag()
{
    m_bCanPickupStamina = false;
    const auto& rows = CDefinitionData::shared()->m_mmStaminaPickupDefinition;
    if (!rows.empty() && rows.begin()->second) {
        m_strNextPickupWindow = rows.begin()->second->StartingTime + "-" + rows.begin()->second->EndingTime;
    }
    int nAmount = 0;
    if (ns_MainSceneRules::canPickupStamina(&nAmount)) {
        m_bCanPickupStamina = true;
        // Written only while a pickup is open. The amount therefore outlives the window's end, and
        // a reply that comes later can still name it in its prompt.
        m_nPickupStaminaAmount = nAmount;
    }
}

void CGuiMainScene_V2::initNextGetPowerTime()
{
    // An empty table leaves the text as it was.
    const std::string strWindow = ns_MainSceneRules::nextPickupWindow();
    if (!strWindow.empty()) m_strNextPickupWindow = strWindow;
}

void CGuiMainScene_V2::initGetDiamondFlag()
{
    m_bCanPickupMonthCard = ns_MainSceneRules::canPickupMonthCard();
}

// Shows the stamina flag here and, if the instance window can be fetched, sends it the same state
// as 1 or 0 with event 4. The diamond flag works the same way with event 5.
void CGuiMainScene_V2::showPowerRedNodeByFlag()
{
    if (CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Instance, false)) {
        cc_params params;
        params.push_back(m_bCanPickupStamina ? 1 : 0);
        postEvent(E_UIWND_Instance, 4, &params);
    }
    setFlagVisible("Textrue_GetPowerFlag", m_bCanPickupStamina);
}

void CGuiMainScene_V2::showDiamondRedNodeByFlag()
{
    if (CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Instance, false)) {
        cc_params params;
        params.push_back(m_bCanPickupMonthCard ? 1 : 0);
        postEvent(E_UIWND_Instance, 5, &params);
    }
    setFlagVisible("Textrue_GetDiamondFlag", m_bCanPickupMonthCard);
}

// This hub offers the seven gifts on days 0 to 6 and hides the button from day 7.
void CGuiMainScene_V2::showServerOpenGiftRedNode()
{
    const int nDay = CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
    if (nDay >= 7) {
        // No branch shows the button again once it is hidden. On day 3, for example, the button is
        // left alone and the badge shows while today's gift check returns 0; a negative day
        // changes nothing.
        setUIVisible(getUINodeByName("Button_Gift"), false);
    } else if (nDay >= 0) {
        setFlagVisible("Textrue_Gift_Flag", CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted() == 0);
    }
}

void CGuiMainScene_V2::showAchievementRedNode()
{
    setFlagVisible("Textrue_Achievement_Flag", ns_MainSceneRules::hasAchievementToCollect());
}

void CGuiMainScene_V2::isShowHeroCollegeRedNode()
{
    setFlagVisible("Textrue_Hero_Flag", ns_MainSceneRules::hasHeroCollegeWork());
}

void CGuiMainScene_V2::isShowActivityRedNode()
{
    setFlagVisible("Textrue_Activity_Flag", ns_MainSceneRules::hasLimitedGiftToCollect());
}

void CGuiMainScene_V2::showPickupPrompt(const std::string& strText)
{
    showPrompt(strText, m_pPromptAnchor);
}

void CGuiMainScene_V2::getPower()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // Outside the pickup time no request is sent, and the prompt names the next window instead.
    // The flag is the one the last badge refresh worked out.
    if (m_bCanPickupStamina) {
        sendRequest(CGUIBuyPowerData::shared()->getGainDailyPowerPostData(),
                    httpengine_selector(CGuiMainScene_V2::handleGetPowerResponseData));
        return;
    }
    cocos2d::CCLog("bu dao ling qu shi jian!");
    showPickupPrompt(CTablePool::shared()->formatStrByKeyword("nextGetPowerTimePrompt", {m_strNextPickupWindow.c_str()},
                                                              c_nLabelBuffer));
}

void CGuiMainScene_V2::handleGetPowerResponseData(void* pReply)
{
    CGUIBuyPowerData* pData = CGUIBuyPowerData::shared();
    // Only a result of 1 is a success. In any other case the prompt shows the reply's error text
    // and the figures stay as they are.
    if (pData->parseGainPowerJsonData(pReply) != 1) {
        showPickupPrompt(ns_ReplyFailure::text(pData->getErrorMsg()));
        return;
    }
    // The pulse is started here because showPlayerInfo below writes the stamina without one.
    if (const SC_UserInfo* pRecord = playerRecordV2()) showStamina(pRecord->m_nPhysicalPower, true);
    showPickupPrompt(
        CTablePool::shared()->formatStrByKeyword("getDailyPower", {m_nPickupStaminaAmount}, c_nLabelBuffer));
    showPlayerInfo();
}

void CGuiMainScene_V2::getDiamond()
{
    cocos2d::CCLog("getDiamond");
    playSoundEffect(SEI_BtnCommon01, false);
    // The server decides: the badge may be out of date.
    sendRequest(CGuiBuyDiamondData::shared()->getMonthCardDiamondPostData(),
                httpengine_selector(CGuiMainScene_V2::handleGetDiamondResponseData), false);
}

void CGuiMainScene_V2::handleGetDiamondResponseData(void* pReply)
{
    CGuiBuyDiamondData* pData = CGuiBuyDiamondData::shared();
    if (pData->parseMonthCardDiamondData(pReply) != 1) {
        showPickupPrompt(ns_ReplyFailure::text(pData->getErrorMsg()));
        return;
    }
    // This has to run before showPlayerInfo: the label pulses only if its old number differs from
    // the record, and showPlayerInfo would already have written the new one.
    if (const SC_UserInfo* pRecord = playerRecordV2()) setAntsCurrency(pRecord->m_nAntsCurrency);
    showPickupPrompt(pData->pickupSuccessText());
    showPlayerInfo();
}

// ---- islands

namespace {

const char* const c_szLeftIsland = "mainscene_v2_leftIsland.png";
const char* const c_szLeftIslandSelected = "mainscene_v2_leftIsland_selected.png";
const char* const c_szRightIsland = "mainscene_v2_rightIsland.png";
const char* const c_szRightIslandSelected = "mainscene_v2_rightIsland_selected.png";

}  // namespace

// How far left of the island's figure the hero lands, in points.
const float c_fHeroBesideFigure = 64.0f;

// The island figures made by initAni.
const char* const c_arrIslandSkeletons[] = {"scene0007.json", "scene0007.atlas", "scene0044.json",
                                            "scene0044.atlas", "scene0063.json", "scene0063.atlas"};

// The pictures that code swaps into the store button and the islands. The VIP digits are chosen in
// setVIPLevel and are not part of this list.
std::vector<std::string> CGuiMainScene_V2::imagesSetInCode()
{
    return {c_szStoreDisabled, c_szLeftIsland, c_szLeftIslandSelected, c_szRightIsland, c_szRightIslandSelected};
}

// Joins the window's own images with those set in code, giving one list for opening the hub.
std::vector<std::string> CGuiMainScene_V2::imagesOnOpen()
{
    std::vector<std::string> images;
    ns_GuiLogin::addWindowImages(E_UIWND_MainScene_V2, images);
    for (const std::string& image : imagesSetInCode()) ns_GuiLogin::addImage(image, images);
    return images;
}

// The figures' files as a flat list, each skeleton followed by its atlas. initAni reads the same
// array by position: 0 and 1 for the left figure, 2 and 3 for the right, 4 and 5 for the hero. The
// order therefore matters. The lottery animation's files are not included.
std::vector<std::string> CGuiMainScene_V2::skeletonsOnOpen()
{
    return std::vector<std::string>(std::begin(c_arrIslandSkeletons), std::end(c_arrIslandSkeletons));
}

std::vector<std::string> CGuiMainScene_V2::textsOnOpen()
{
    std::vector<std::string> names;
    ns_GuiLogin::addWindowDecoratedTexts(E_UIWND_MainScene_V2, names);
    return names;
}

void CGuiMainScene_V2::keepTextOnOpen(const std::string& name)
{
    ns_GuiLogin::keepWindowText(E_UIWND_MainScene_V2, name);
}

// Binds the island buttons and draws the islands to match the current selection. Only the selected
// island's own button is enabled, and with neither 1 nor 2 selected both are disabled and both
// islands look unselected.
void CGuiMainScene_V2::initScene()
{
    bindButton("Button_Ad_Click", callfunc_selector(CGuiMainScene_V2::onBtn_Ad_Click));
    bindButton("Button_Vs_Click", callfunc_selector(CGuiMainScene_V2::onBtn_Vs_Click));
    bindButton("Button_Adventure", callfunc_selector(CGuiMainScene_V2::onBtn_NormalIns));
    bindButton("Button_Versus", callfunc_selector(CGuiMainScene_V2::onBtn_EliteIns));
    bindButton("Button_InsAct", callfunc_selector(CGuiMainScene_V2::onBtn_InsAct));
    setUITexture(getUINodeByName("Textrue_Adventure"), m_nSelectedIsland == 1 ? c_szLeftIslandSelected : c_szLeftIsland);
    setUITexture(getUINodeByName("Textrue_Versus"), m_nSelectedIsland == 2 ? c_szRightIslandSelected : c_szRightIsland);
    if (CUINode* pAdventure = getUINodeByName("Button_Adventure")) {
        pAdventure->setScale(1.0f);
        pAdventure->setEnable(m_nSelectedIsland == 1);
    }
    if (CUINode* pVersus = getUINodeByName("Button_Versus")) {
        pVersus->setScale(1.0f);
        pVersus->setEnable(m_nSelectedIsland == 2);
    }
    CUINode* pName = getUINodeByName("Textrue_InsAct_Name");
    // The activity name is hidden first and shown only for a record that has reached the opening
    // level, so without a record it stays hidden.
    setUIVisible(pName, false);
    const SC_UserInfo* pRecord = playerRecordV2();
    if (pRecord && pRecord->m_nLevel >= CTNConstData::getOpenLevel_ActInstance()) setUIVisible(pName, true);
}

// Builds the two island figures and the hero and puts them in their starting phases. The left
// figure is in phase 1 while it stands and 4 once it has fallen. The right one is in phase 6 while
// it waits alone and 9 when the hero is with it. Each create comes before its setAni, because an
// animation set without a skeleton is not queued.
void CGuiMainScene_V2::initAni()
{
    CUINode* pLeft = getUINodeByName("Textrue_Adventure_Ani");
    CUINode* pRight = getUINodeByName("Textrue_Versus_Ani");
    if (!pLeft || !pRight) return;
    m_nLeftPhase = 1;
    m_nRightPhase = 6;
    m_pLeftAni->create(pLeft, c_arrIslandSkeletons[0], c_arrIslandSkeletons[1], 1.0f);
    // A negative horizontal scale mirrors the figure, so it faces the other way from how it was
    // drawn.
    if (m_pLeftAni->m_pSkeleton) m_pLeftAni->m_pSkeleton->setScaleX(-1.0f);
    m_pLeftAni->setAni(0, "idle", true);
    m_pRightAni->create(pRight, c_arrIslandSkeletons[2], c_arrIslandSkeletons[3], 1.0f);
    if (m_pRightAni->m_pSkeleton) m_pRightAni->m_pSkeleton->setScaleX(-1.0f);
    m_pRightAni->setAni(0, "idle1", true);
    // The hero hangs on the left island's node even when he is on the right one. No code moves him
    // between islands; his jump and drop animations carry him across. He stays hidden until the
    // first tap.
    m_pHeroAni->create(pLeft, c_arrIslandSkeletons[4], c_arrIslandSkeletons[5], 1.0f);
    if (m_pHeroAni->m_pSkeleton) {
        m_pHeroAni->m_pSkeleton->setVisible(false);
        // The island's figure falls where it stands: the hero lands a figure's width to its left,
        // not on top of it.
        m_pHeroAni->m_pSkeleton->setPositionX(pLeft->getContentSize().width / 2 - c_fHeroBesideFigure);
    }
    m_bWaitDrop1 = false;
    m_bWaitDrop2 = false;
}

// Marks one island as chosen and the other as not. Any value other than 1 is treated as the right
// island.
void CGuiMainScene_V2::selectIsland(int nIsland)
{
    m_nSelectedIsland = nIsland;
    const bool bLeft = nIsland == 1;
    setUITexture(getUINodeByName("Textrue_Adventure"), bLeft ? c_szLeftIslandSelected : c_szLeftIsland);
    setUITexture(getUINodeByName("Textrue_Versus"), bLeft ? c_szRightIsland : c_szRightIslandSelected);
    CUINode* pChosen = getUINodeByName(bLeft ? "Button_Adventure" : "Button_Versus");
    CUINode* pOther = getUINodeByName(bLeft ? "Button_Versus" : "Button_Adventure");
    if (pChosen) {
        pChosen->setEnable(true);
        // The button swells to 1.5 times its size in 0.1 seconds and returns to normal in 0.05.
        // The list of actions has to end with NULL.
        pChosen->runAction(cocos2d::CCSequence::create(cocos2d::CCScaleTo::create(0.1f, 1.5f),
                                                       cocos2d::CCScaleTo::create(0.05f, 1.0f), NULL));
    }
    if (pOther) {
        pOther->setEnable(false);
        // The other button may still be in the middle of its swelling from a tap just before.
        // Stopping that alone would leave it at an odd size, so the scale is set back as well.
        pOther->stopAllActions();
        pOther->setScale(1.0f);
    }
}

// The first tap selects the left island and plays its figures; a tap when it is already selected
// opens its map. onBtn_Vs_Click does the same for the right island.
void CGuiMainScene_V2::onBtn_Ad_Click()
{
    playSoundEffect(SEI_BtnCommon01, false);
    if (m_nSelectedIsland == 1) {
        onBtn_NormalIns();
        return;
    }
    selectIsland(1);
    playTap(1);
}

void CGuiMainScene_V2::onBtn_Vs_Click()
{
    playSoundEffect(SEI_BtnCommon01, false);
    if (m_nSelectedIsland == 2) {
        onBtn_EliteIns();
        return;
    }
    selectIsland(2);
    playTap(2);
}

// The figures' play for a tap on an island (1 left, 2 right), all on track 0.
void CGuiMainScene_V2::playTap(int nIsland)
{
    MyAni& hero = *m_pHeroAni;
    MyAni& left = *m_pLeftAni;
    MyAni& right = *m_pRightAni;
    auto showHero = [&hero] {
        if (hero.m_pSkeleton) hero.m_pSkeleton->setVisible(true);
    };
    // Busy if any of the three still has an animation waiting, for instance while the hero is
    // dropping and his idle is queued behind it.
    if (hero.isBusy() || left.isBusy() || right.isBusy()) {
        // A move still under way: the hero lands on the tapped island at once.
        m_bWaitDrop1 = false;
        // Both waits end here because the drop and the figure's reaction start together below. One
        // left over would make updateAni start that reaction a second time.
        m_bWaitDrop2 = false;
        showHero();
        if (nIsland == 1) {
            left.setAni(0, "die1", false);
            right.setAni(0, "idle1", true);
            hero.setAni(0, "drop1", false);
            hero.addAni(0, "idle1", true);
            m_nLeftPhase = 4;
            m_nRightPhase = 6;
        } else {
            left.setAni(0, "idle", true);
            right.setAni(0, "attack1", false);
            right.addAni(0, "idle2", true);
            hero.setAni(0, "drop2", false);
            hero.addAni(0, "idle2", true);
            m_nLeftPhase = 1;
            m_nRightPhase = 9;
        }
        return;
    }
    // The two phases together tell where the hero is: 1 and 6 before his first landing, 4 and 6 on
    // the left, 1 and 9 on the right. They are set to the end state as soon as a move starts,
    // while the animations are still on their way. Landing left and then tapping right goes from 1
    // and 6 to 4 and 6, then to 1 and 9.
    const int nLeft = m_nLeftPhase;
    const int nRight = m_nRightPhase;
    if (nIsland == 1) {
        if (nLeft == 1 && nRight == 6) {
            showHero();
            hero.setAni(0, "drop1", false);
            hero.addAni(0, "idle1", true);
            left.setAni(0, "die1", false);
            m_nLeftPhase = 4;
        } else if (nLeft == 1 && nRight == 9) {
            // The hero crosses from the right island: he jumps off, drops on the left and then
            // idles. The left figure must not fall before he arrives, so only the wait is set here
            // and updateAni starts die1 when drop1 begins.
            hero.setAni(0, "jump2", false);
            hero.addAni(0, "drop1", false);
            hero.addAni(0, "idle1", true);
            m_bWaitDrop1 = true;
            right.setAni(0, "jump", false);
            right.addAni(0, "idle1", true);
            m_nLeftPhase = 4;
            m_nRightPhase = 6;
        } else if (nLeft == 1) {
            m_nLeftPhase = 4;
        } else if (nLeft == 4 && nRight == 6) {
            hero.setAni(0, "attack", false);
            hero.addAni(0, "idle1", true);
            left.setAni(0, "relive", false);
            left.addAni(0, "die2", false);
        }
        return;
    }
    if (nLeft == 1 && nRight == 6) {
        showHero();
        hero.setAni(0, "drop2", false);
        hero.addAni(0, "idle2", true);
        right.setAni(0, "attack1", false);
        right.addAni(0, "idle2", true);
        m_nRightPhase = 9;
    } else if (nLeft == 4 && nRight == 6) {
        // The crossing the other way: the left figure gets up at once, while the right figure's
        // attack1 waits until updateAni sees the hero's drop2.
        hero.setAni(0, "jump1", false);
        hero.addAni(0, "drop2", false);
        hero.addAni(0, "idle2", true);
        m_bWaitDrop2 = true;
        left.setAni(0, "jump", false);
        left.addAni(0, "idle", true);
        m_nLeftPhase = 1;
        m_nRightPhase = 9;
    } else if (nRight == 6) {
        m_nRightPhase = 9;
    } else if (nLeft == 1 && nRight == 9) {
        hero.setAni(0, "relive", false);
        hero.addAni(0, "idle2", true);
        right.setAni(0, "attack2", false);
        right.addAni(0, "idle2", true);
    }
}

// The hero is stepped first, so a figure reacts in the same frame in which his drop becomes
// current. Clearing the wait makes the reaction start once and not again in each frame of the
// drop.
void CGuiMainScene_V2::updateAni(float dt)
{
    m_pHeroAni->advance(dt);
    const std::string strHero = m_pHeroAni->currentName();
    if (m_bWaitDrop1 && strHero == "drop1") {
        m_pLeftAni->setAni(0, "die1", false);
        m_bWaitDrop1 = false;
    }
    if (m_bWaitDrop2 && strHero == "drop2") {
        m_pRightAni->setAni(0, "attack1", false);
        m_pRightAni->addAni(0, "idle2", true);
        m_bWaitDrop2 = false;
    }
    m_pLeftAni->advance(dt);
    m_pRightAni->advance(dt);
}

void CGuiMainScene_V2::openWorldMap(int nInstanceType)
{
    playSoundEffect(SEI_BtnCommon01, false);
    int nMap = CGuiInstanceHelper::getCachedTNWorldMapID(nInstanceType);
    // No map is cached for this type, so the first one is opened.
    if (nMap == -1) nMap = 1;
    cc_params params;
    // The instance window receives the type first and the map second, so keep this order.
    params.push_back(nInstanceType);
    params.push_back(nMap);
    pushUIWnd(E_UIWND_Instance, &params);
}

// Opens the map only if the left island is selected; otherwise the tap counts as a selection. The
// two handlers call each other under opposite conditions, so they cannot go round in a circle.
// onBtn_EliteIns mirrors this for the right island with type 2.
void CGuiMainScene_V2::onBtn_NormalIns()
{
    if (m_nSelectedIsland != 1) {
        onBtn_Ad_Click();
        return;
    }
    openWorldMap(1);
}

void CGuiMainScene_V2::onBtn_EliteIns()
{
    if (m_nSelectedIsland != 2) {
        onBtn_Vs_Click();
        return;
    }
    openWorldMap(2);
}

void CGuiMainScene_V2::onBtn_InsAct()
{
    playSoundEffect(SEI_BtnCommon01, false);
    const int nOpenLevel = CTNConstData::getOpenLevel_ActInstance();
    const SC_UserInfo* pRecord = playerRecordV2();
    // Here a missing record counts as too low a level, unlike in onBtn_Store, where it lets the
    // tap through.
    if (!pRecord || pRecord->m_nLevel < nOpenLevel) {
        showPrompt(CTablePool::shared()->formatStrByKeyword("ActInsLimitByLevel", {nOpenLevel}, c_nLabelBuffer));
        return;
    }
    CInstanceData* pData = CInstanceData::shared();
    // Activity data that can be loaded locally opens the list without a request.
    if (pData->loadLocalActInsData()) {
        pushUIWnd(E_UIWND_Instance_ActIns);
        return;
    }
    const std::string strBody = pData->getActInsPostData();
    // With no body to send, the tap ends here and no window opens.
    if (strBody.empty()) return;
    // The reply goes to the activity data, which outlives the hub; the list opens with what is
    // there and is redrawn by the activity windows after a battle.
    if (CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CInstanceData::onActInsReply), pData, nullptr,
                               true)) {
        pushUIWnd(E_UIWND_Instance_ActIns);
    }
}
