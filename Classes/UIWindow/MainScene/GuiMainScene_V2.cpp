#include "UIWindow/MainScene/GuiMainScene_V2.h"

#include "Config/DeviceConfig.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/cc_params.h"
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

const char* const c_szBadges[] = {"Textrue_Activity_Flag", "Textrue_SignIn_Flag", "Textrue_Mail_Flag",
                                  "Textrue_Gift_Flag", "Textrue_Lottery_Flag", "Textrue_Everyday_Flag",
                                  "Textrue_Achievement_Flag", "Textrue_Friend_Flag"};

SC_UserInfo* playerRecord()
{
    return CUserInfo::shared()->m_pUserInfo.get();
}

std::string vipDigit(int nDigit)
{
    std::string strFile;
    KelvoHelper::formatChecked(c_szVipDigit, {nDigit}, strFile, c_nLabelBuffer);
    return strFile;
}

}  // namespace

CGuiMainScene_V2::MyAni::~MyAni()
{
    if (m_pSkeleton) m_pSkeleton->removeFromParentAndCleanup(true);
}

CGuiMainScene_V2::CGuiMainScene_V2()
    : m_pHeroAni(new MyAni()), m_pLeftAni(new MyAni()), m_pRightAni(new MyAni())
{
}

CGuiMainScene_V2::~CGuiMainScene_V2()
{
    destroyAni();
}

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
        const SC_UserInfo* pRecord = playerRecord();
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
        m_pUserHeadButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Selected,
                                    callfunc_selector(CGuiMainScene_V2::onSelect_PlayerPhoto));
        m_pUserHeadButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Unselected,
                                    callfunc_selector(CGuiMainScene_V2::onunSelect_PlayerPhoto));
    }
    findUINode("Custom_MainScene");
    findUINode("Custom_FloatPanel");
    m_pUserHead = findUINode<CUINode_Texture>("Textrue_UserHead");
    // The pickups and the hero badge belong to the badges-and-islands part; bound here for it.
    findUINode("Button_GetPower");
    findUINode("Textrue_GetPowerFlag");
    findUINode("Button_GetDiamond");
    findUINode("Textrue_GetDiamondFlag");
    findUINode("Textrue_Hero_Flag");
    CUINode* pAnchorI = findUINode("Custom_I");
    CUINode* pAnchorII = findUINode("Custom_II");
    m_pPromptAnchor = CDeviceConfig::isRatio16x9() ? pAnchorII : pAnchorI;
    m_pLottery = findUINode<CUINode_Texture>("Textrue_Lottery");
    createSummonAnimation();
    initScene();
    initAni();
    return 1;
}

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
    if (m_nSelectedIsland != 1 && m_nSelectedIsland != 2) tapLeftIsland();
}

void CGuiMainScene_V2::update(float)
{
    updateBadgesAndPickups();
}

void CGuiMainScene_V2::onEvent(int nEvent, cc_params*)
{
    const SC_UserInfo* pRecord = playerRecord();
    if (!pRecord) return;
    switch (nEvent) {
        case 1:
            showStamina(pRecord->m_nPhysicalPower, false);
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
        case 4: setVIPLevel(pRecord->m_nVIPLevel); break;
        case 5: setPlayerLv(pRecord->m_nLevel); break;
        case 6: showPlayerInfo(); break;
        case 7:
            if (m_pEverydayFlag) m_pEverydayFlag->setVisible(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
            break;
        case 8:
            if (m_pSignInFlag) m_pSignInFlag->setVisible(CGUIRegisterData::JudgeRegisterToday() == 1);
            break;
        case 9: updateGiftBadge(); break;
        default: break;
    }
}

void CGuiMainScene_V2::showPlayerInfo()
{
    if (const SC_UserInfo* pRecord = playerRecord()) {
        showStamina(pRecord->m_nPhysicalPower, false);
        setNumberLabel(m_pGameCurrency, pRecord->m_nGameCurrency, false);
        setNumberLabel(m_pAntsCurrency, pRecord->m_nAntsCurrency, false);
        setNumberLabel(m_pUserLevel, pRecord->m_nLevel, false);
        if (m_pUserName) m_pUserName->setText(pRecord->m_strUserName.c_str());
        setVIPLevel(pRecord->m_nVIPLevel);
        setPlayerPhoto(pRecord->m_strUserPhoto.c_str());
    }
    updateBadgesAndPickups();
}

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
        if (KelvoHelper::CKVMethod::StrToInt(szShown ? szShown : "") == nValue) return;
    }
    pLabel->setText(nValue);
    if (bPulse) CGuiAction::runScaleAction(pLabel);
}

void CGuiMainScene_V2::showStamina(int nCurrent, bool bPulse)
{
    const SC_UserInfo* pRecord = playerRecord();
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
    if (CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift() >= 0) pushUIWnd(E_UIWND_ServerOpenGiftList);
}

void CGuiMainScene_V2::onBtn_Lottery()
{
    playSoundEffect(SEI_BtnCommon01, false);
    CGuiLotteryEntryData* pLottery = CGuiLotteryEntryData::shared();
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
    const SC_UserInfo* pRecord = playerRecord();
    const int nOpenLevel = CTNConstData::getOpenLevel_Shop();
    if (pRecord && pRecord->m_nLevel < nOpenLevel) {
        const std::string strText =
            CTablePool::shared()->formatStrByKeyword("LevelLimitShop", {nOpenLevel}, c_nLabelBuffer);
        showPrompt(strText);
        return;
    }
    CGUIStoreData* pStore = CGUIStoreData::shared();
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

bool CGuiMainScene_V2::sendFetch(E_PendingKind eKind, const std::string& strBody)
{
    if (strBody.empty()) return false;
    const int nBefore = m_nPendingKind;
    // Set before sending: without a network the reply comes back inside the send.
    m_nPendingKind = eKind;
    if (sendRequest(strBody, httpengine_selector(CGuiMainScene_V2::response))) return true;
    m_nPendingKind = nBefore;
    return false;
}

void CGuiMainScene_V2::response(void* pData)
{
    switch (m_nPendingKind) {
        case ePending_Mail:
            if (CMailData::shared()->parseJsonData(static_cast<const char*>(pData), false) == 1) {
                CTarnelsDelegate::shared()->setMailBadge(false);
            }
            pushUIWnd(E_UIWND_Mail);
            break;
        case ePending_Lottery: {
            CGuiLotteryEntryData* pLottery = CGuiLotteryEntryData::shared();
            const bool bOk = pLottery->parseJsonData(pData) == 1;
            pLottery->m_nRequestStatus = bOk ? 1 : 2;
            if (bOk) pushUIWnd(E_UIWND_LotteryEntry);
            break;
        }
        case ePending_Store: {
            const bool bOk = CShopData::shared()->parseJsonData(pData);
            CGUIStoreData::shared()->m_nRequestStatus = bOk ? 1 : 2;
            if (bOk) pushUIWnd(E_UIWND_Store);
            break;
        }
        case ePending_Friends:
            CGUIFriendData::shared()->parseMultiJsonData(pData);
            pushUIWnd(E_UIWND_Friends);
            break;
        default: return;
    }
    m_nPendingKind = ePending_None;
}
