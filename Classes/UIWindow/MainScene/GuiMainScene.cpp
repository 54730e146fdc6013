/*
 * Runs the hub screen: a town map that is dragged and glides on, buildings that react to a tap,
 * and the player's figures and badges. onRegister finds the nodes and builds the tap rectangles;
 * onInit then sets the scroll limits and fills the figures. A touch selects a building, too much
 * movement drops the selection, and a release that still has it goes to handleSelectedBuilding,
 * which opens a window, shows a prompt or sends a request. request notes the building in
 * m_ePendingBuilding so that the shared callback response can route the reply. update drives the
 * glide and the badges, while onEvent redraws figures from the shared player record.
 */
#include "UIWindow/MainScene/GuiMainScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Config/DeviceConfig.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiSpriteHelper.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/MainScene/MainSceneRules.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base_inc/KVFormat.h"
#include "base_inc/KVMethod.h"
#include "misc_nodes/CCClippingNode.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "touch/CCTouch.h"

using cocos2d::CCPoint;
using cocos2d::CCRect;
using KelvoUI::CUINode;

namespace ns_MainScene {
// Two pictures per building, normal then selected, in the order of c_szBuildingNames. The entry is
// id * 2, plus 1 when selected: Friend at index 3 uses 6 and 7, SignIn at index 15 uses 30 and 31.
const char* const szBuildingImage[32] = {
    "BuildingAchievement_Normal.png",  "BuildingAchievement_Selected.png",
    "BuildingArena_Normal.png",        "BuildingArena_Selected.png",
    "BuildingCardTeam_Normal.png",     "BuildingCardTeam_Selected.png",
    "BuildingFriend_Normal.png",       "BuildingFriend_Selected.png",
    "BuildingGuild_Normal.png",        "BuildingGuild_Selected.png",
    "BuildingHeroCollege_Normal.png",  "BuildingHeroCollege_Selected.png",
    "",                                "",
    "BuildingIronForge_Normal.png",    "BuildingIronForge_Selected.png",
    "BuildingLottery_Normal.png",      "BuildingLottery_Selected.png",
    "BuildingMailBox_Normal.png",      "BuildingMailBox_Selected.png",
    "BuildingRefinery_Normal.png",     "BuildingRefinery_Selected.png",
    "BuildingReliefTroops_Normal.png", "BuildingReliefTroops_Selected.png",
    "BuildingResearchLab_Normal.png",  "BuildingResearchLab_Selected.png",
    "BuildingShop_Normal.png",         "BuildingShop_Selected.png",
    "BuildingStorage_Normal.png",      "BuildingStorage_Selected.png",
    "BuildingSignIn_Normal.png",       "BuildingSignIn_Selected.png",
};
const char* const szClipTemplatePic = "stencile.png";
}  // namespace ns_MainScene

namespace {

// The position is the building id, so the order has to match E_BuildingID and the picture table.
// The names complete the node names that start with Custom_TouchRect and Textrue_Building.
const char* const c_szBuildingNames[CGuiMainScene::eBuilding_Count] = {
    "Achievement", "Arena",    "CardTeam",     "Friend",      "Guild", "HeroCollege", "Instance", "IronForge",
    "Lottery",     "MailBox",  "Refinery",     "ReliefTroops", "ResearchLab", "Shop", "Storage", "SignIn"};
const char* const c_szSkeletons[] = {"Skeleton_Achievement", "Skeleton_Instance",  "Skeleton_Lottery",
                                     "Skeleton_MailBox1",    "Skeleton_MailBox2",  "Skeleton_Refinery1",
                                     "Skeleton_Refinery2"};
// Hidden at registration; updateShow_MainScene_RedNode shows them again once there is something to
// announce.
const char* const c_szHiddenBadges[] = {"Textrue_RedNodeAchievement", "Textrue_RedNodeLottery", "Textrue_RedNodeMailBox",
                                        "Textrue_RedNodeFriend",      "Textrue_RedNodeSignIn",  "Textrue_Seven_Gift_Flag"};
const float c_fGlowScale = 0.6f;
// Texts were formatted into buffers of this size.
const std::size_t c_nTextBuffer = 128;

// May be null, so callers test the result before they read a figure.
SC_UserInfo* playerRecord()
{
    return CUserInfo::shared()->m_pUserInfo.get();
}

float limitedDelta(float fDelta)
{
    // Clamps in both directions: with a maximum of 30, a move of -45 becomes -30 and one of 12
    // stays 12.
    const float fMax = CTarnelsConfig::getMaxSpeedForMovingScene();
    return std::max(-fMax, std::min(fMax, fDelta));
}

// Toward 0 by the step, never past it.
float decelerated(float v, float fStep)
{
    // With a step of 2, a speed of 5 goes to 3, 1 and then 0; without the max it would turn to -1
    // and move the other way.
    if (v > 0) return std::max(0.0f, v - fStep);
    return std::min(0.0f, v + fStep);
}

}  // namespace

// The point has to be in the map's own coordinates, the space in which initBuildingData stores the
// rectangles.
bool CGuiMainScene::CBuilding::contains(const CCPoint& point) const
{
    for (const CCRect& rect : m_vecRects) {
        if (rect.containsPoint(point)) return true;
    }
    return false;
}

CGuiMainScene::CGuiMainScene()
{
    freeBuildingData();
}

CGuiMainScene::~CGuiMainScene()
{
    freeBuildingData();
    if (m_pClippedHead) m_pClippedHead->removeFromParentAndCleanup(true);
}

void CGuiMainScene::freeBuildingData()
{
    m_mapBuildings.clear();
}

// Gives null for an id without a touch rectangle. The building stays owned by the map, so the
// pointer is good only until the buildings are freed or built again.
const CGuiMainScene::CBuilding* CGuiMainScene::getBuilding(int nId) const
{
    auto it = m_mapBuildings.find(nId);
    return it == m_mapBuildings.end() ? nullptr : it->second.get();
}

void CGuiMainScene::initBuildingData()
{
    freeBuildingData();
    for (int i = 0; i < eBuilding_Count; ++i) {
        CUINode* pRect = findUINode((std::string("Custom_TouchRect") + c_szBuildingNames[i]).c_str());
        // A building without a rectangle gets no entry and so cannot be tapped; the other ids do
        // not shift, as the key is the enum value.
        if (!pRect) continue;
        std::unique_ptr<CBuilding> pBuilding(new CBuilding(static_cast<E_BuildingID>(i)));
        // boundingBox is given in the coordinates of the node's parent, so it can be used as it is
        // when that parent is the town map.
        CCRect rect = pRect->boundingBox();
        // The rectangles are laid out on the town map; one placed elsewhere is carried over.
        if (m_pMainScene && pRect->getParent() != m_pMainScene && pRect->getParent()) {
            // Goes through world space into the map's space. Only the origin is converted; width
            // and height are kept, so the old parent has to have the same scale as the map.
            const CCPoint origin = m_pMainScene->convertToNodeSpace(pRect->getParent()->convertToWorldSpace(rect.origin));
            rect.origin = origin;
        }
        pBuilding->m_vecRects.push_back(rect);
        m_mapBuildings[i] = std::move(pBuilding);
    }
}

int CGuiMainScene::onRegister()
{
    for (int i = 0; i < eBuilding_Count; ++i) findUINode((std::string("Textrue_Building") + c_szBuildingNames[i]).c_str());
    for (const char* szSkeleton : c_szSkeletons) findUINode(szSkeleton);
    for (const char* szBadge : c_szHiddenBadges) setUIVisible(findUINode(szBadge), false);
    ns_PlayerName::fit(findUINode("Text_UserName"));
    bindButton("Button_AddPhysicalPower", callfunc_selector(CGuiMainScene::buyPhysicalPower));
    bindButton("Button_AddGameCurrency", callfunc_selector(CGuiMainScene::buyGameCurrency));
    bindButton("Button_AddAntsCurrency", callfunc_selector(CGuiMainScene::buyAntsCurrency));
    bindButton("Button_Recharge", callfunc_selector(CGuiMainScene::buyAntsCurrency));
    bindButton("Button_PlayerInfo", callfunc_selector(CGuiMainScene::onClick_PlayerPhoto));
    // The head picture is a separate node that does not shrink with the button, so these two
    // events scale it by hand.
    bindButton("Button_PlayerInfo", KelvoUI::E_SpriteButtonEvent_Selected, callfunc_selector(CGuiMainScene::onSelect_PlayerPhoto));
    bindButton("Button_PlayerInfo", KelvoUI::E_SpriteButtonEvent_Unselected,
               callfunc_selector(CGuiMainScene::onunSelect_PlayerPhoto));
    bindButton("Button_ServerOpenGift", callfunc_selector(CGuiMainScene::enterServer7DayGift));
    bindButton("Button_GetPower", callfunc_selector(CGuiMainScene::getPower));
    bindButton("Button_GetDiamond", callfunc_selector(CGuiMainScene::getDiamond));
    bindButton("Button_Chat", callfunc_selector(CGuiMainScene::onClickBtn_Chat));
    // Has to be set before initBuildingData below, which converts the rectangles into this node's
    // space.
    m_pMainScene = findUINode("Textrue_MainScene");
    m_pPerspectiveView = findUINode("Textrue_PerspectiveView");
    setUIVisible(findUINode("Textrue_GetPowerFlag"), false);
    setUIVisible(findUINode("Textrue_GetDiamondFlag"), false);
    initBuildingData();
    return 1;
}

void CGuiMainScene::onInit(cc_params*)
{
    if (m_pMainScene) {
        const float fScale = CDeviceConfig::getUIScale();
        const CCRect area = CDeviceConfig::getUIWinRect();
        const cocos2d::CCSize map = m_pMainScene->getContentSize();
        // A scale of zero or less is replaced by 1, which keeps the divisions below valid.
        const float s = fScale > 0 ? fScale : 1.0f;
        // The lowest position at which the map still reaches the far screen edge. A screen 960
        // wide at scale 2 shows 480 units, so a map 1400 wide gets -920. The min with 0 keeps a
        // map smaller than the screen from getting a positive limit.
        m_lowerLimit = CCPoint(std::min(area.size.width / s - map.width, 0.0f), std::min(area.size.height / s - map.height, 0.0f));
        // Starts in the middle horizontally, at -460 for a limit of -920, and at the lower limit
        // vertically.
        setScenePosition(CCPoint(m_lowerLimit.x * 0.5f, m_lowerLimit.y));
    }
    m_velocity = CCPoint(0, 0);
    for (int i = 0; i < eBuilding_Count; ++i) setBuildingImage(i, false);
    initPlayerInfo();
    // This hub offers the seven gifts from day 1 to day 7.
    const int nDay = CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
    // From day 8 the button disappears; on days 1 to 7 the flag shows while today's gift is not
    // taken. Other values change nothing here, and on day 0 the button leads to the list window
    // instead.
    if (nDay >= 8) {
        setUIVisible(getUINodeByName("Button_ServerOpenGift"), false);
    } else if (nDay >= 1) {
        setUIVisible(getUINodeByName("Textrue_Seven_Gift_Flag"), CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted() == 0);
    }
    for (const char* szSkeleton : c_szSkeletons) {
        CUINode* pNode = getUINodeByName(szSkeleton);
        if (!pNode) continue;
        pNode->setVisible(true);
        pNode->setEnable(true);
        // The town fits the screen: its glows are drawn smaller, inside a building, clear of its name.
        pNode->setScale(c_fGlowScale);
        // A node of another type is still shown and scaled; it just has no action to play.
        if (auto* pSkeleton = dynamic_cast<KelvoUI::CUINode_Skeleton*>(pNode)) {
            pSkeleton->setActionLoop(true);
            pSkeleton->playAction(false);
        }
    }
}

void CGuiMainScene::setLabel(const char* szName, int nValue)
{
    setUIText(getUINodeByName(szName), nValue);
}

void CGuiMainScene::showStamina()
{
    const SC_UserInfo* pRecord = playerRecord();
    if (!pRecord) return;
    std::string strText;
    KelvoHelper::formatChecked("%d/%d", {pRecord->m_nPhysicalPower, pRecord->m_nTotalPhysicalPower}, strText, c_nTextBuffer);
    setUIText(getUINodeByName("Text_PhysicalPowerValue"), strText);
}

// Redraws the figures from the player record. Without a record the texts stay as they are, but the
// badges are still brought up to date.
void CGuiMainScene::initPlayerInfo()
{
    if (const SC_UserInfo* pRecord = playerRecord()) {
        setLabel("Text_UserLevel", pRecord->m_nLevel);
        setUIText(getUINodeByName("Text_UserName"), pRecord->m_strUserName);
        showStamina();
        setLabel("Text_GameCurrencyValue", pRecord->m_nGameCurrency);
        setLabel("Text_AntsCurrencyValue", pRecord->m_nAntsCurrency);
        setLabel("Text_VIPLevel", pRecord->m_nVIPLevel);
        // The current head is passed in and the result takes its place, so m_pClippedHead refers
        // to the head on screen that the photo button scales.
        m_pClippedHead = CGuiSpriteHelper::create_ClippingNode(getUINodeByName("Textrue_UserExpBG"), m_pClippedHead,
                                                               ns_MainScene::szClipTemplatePic,
                                                               pRecord->m_strUserPhoto.c_str());
    }
    updateShow_MainScene_RedNode();
}

void CGuiMainScene::update(float dt)
{
    updateScenePosition(dt);
    updateShow_MainScene_RedNode();
}

// Works out the pickup state and the badges from the shared data. It runs on each update as well
// as after a redraw, and the members it sets are what getPower and its reply handler rely on
// later.
void CGuiMainScene::updateShow_MainScene_RedNode()
{
    m_bCanPickupStamina = false;
    const auto& rows = CDefinitionData::shared()->m_mmStaminaPickupDefinition;
    // The first definition row gives a default such as 12:00-14:00. A window named by the rules
    // further down replaces it; when neither has one, the earlier text stays.
    if (!rows.empty() && rows.begin()->second) {
        m_strNextPickupWindow = rows.begin()->second->StartingTime + "-" + rows.begin()->second->EndingTime;
    }
    int nAmount = 0;
    if (ns_MainSceneRules::canPickupStamina(&nAmount)) {
        m_bCanPickupStamina = true;
        // Written only while a pickup is open, so the amount is still there for the success prompt
        // if the pickup closes before the reply arrives.
        m_nPickupStaminaAmount = nAmount;
    }
    const std::string strWindow = ns_MainSceneRules::nextPickupWindow();
    if (!strWindow.empty()) m_strNextPickupWindow = strWindow;
    m_bCanPickupMonthCard = ns_MainSceneRules::canPickupMonthCard();
    // Touches a node only when its visibility differs, as this runs on each update and mostly
    // nothing has changed.
    auto follow = [this](const char* szName, bool bVisible) {
        CUINode* pNode = getUINodeByName(szName);
        if (pNode && pNode->isVisible() != bVisible) pNode->setVisible(bVisible);
    };
    follow("Textrue_GetPowerFlag", m_bCanPickupStamina);
    follow("Textrue_GetDiamondFlag", m_bCanPickupMonthCard);
    follow("Textrue_RedNodeSignIn", CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    // Without achievement definitions there is nothing to judge, so the badge is left as it is.
    if (!CDefinitionData::shared()->m_mmAchievementDefinition.empty()) {
        follow("Textrue_RedNodeAchievement", ns_MainSceneRules::hasAchievementToCollect());
    }
    CTarnelsDelegate* pDelegate = CTarnelsDelegate::shared();
    follow("Textrue_RedNodeMailBox", pDelegate->getMailBadge());
    follow("Textrue_RedNodeFriend", pDelegate->getFriendsBadge());
    follow("Textrue_RedNodeLottery", LotteryCahedateAcess::shared()->judgeWhetherHaveFreeLottery());
    const CGuiChatData* pChat = CGuiChatData::shared();
    follow("Textrue_ChatRed", pChat->m_bNewMsg);
    // The number is written only when it is above 0; at 0 the label keeps its last text.
    if (pChat->m_nNewMsgCount > 0) setLabel("Text_ChatNum", pChat->m_nNewMsgCount);
}

// The events carry no values: the figures are read from the player record, so a sender has to
// update the record before it posts. Without a record no event has an effect, not even the two
// that only concern badges.
void CGuiMainScene::onEvent(int nEvent, cc_params*)
{
    const SC_UserInfo* pRecord = playerRecord();
    if (!pRecord) return;
    switch (nEvent) {
        case 1: showStamina(); break;
        case 2: setLabel("Text_GameCurrencyValue", pRecord->m_nGameCurrency); break;
        case 3: setLabel("Text_AntsCurrencyValue", pRecord->m_nAntsCurrency); break;
        case 4: setLabel("Text_VIPLevel", pRecord->m_nVIPLevel); break;
        // Unlike cases 2 to 4, this one goes through a method that animates the label when the
        // level has changed.
        case 5: setPlayerLv(pRecord->m_nLevel); break;
        case 6:
            if (m_pClippedHead) m_pClippedHead->removeFromParentAndCleanup(true);
            // Cleared so that initPlayerInfo builds a new head and does not pass on the node that
            // was just removed.
            m_pClippedHead = nullptr;
            initPlayerInfo();
            break;
        case 7:
            setUIVisible(getUINodeByName("Textrue_RedNodeSignIn"), CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
            break;
        case 8:
            setUIVisible(getUINodeByName("Textrue_Seven_Gift_Flag"), CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted() == 0);
            break;
        default: break;
    }
}

void CGuiMainScene::setPlayerLv(int nLevel)
{
    auto* pLabel = getUINodeAs<KelvoUI::CUINode_Text>("Text_UserLevel");
    if (!pLabel) return;
    const char* szShown = pLabel->getText();
    // Compares with the text on screen, so the animation plays only for a change: a label showing
    // 12 ignores a second 12. A label without text is read as an empty string, which keeps null
    // away from StrToInt.
    if (KelvoHelper::CKVMethod::StrToInt(szShown ? szShown : "") == nLevel) return;
    pLabel->setText(nLevel);
    CGuiAction::runScaleAction(pLabel);
}

void CGuiMainScene::setAntsCurrency(int nValue)
{
    auto* pLabel = getUINodeAs<KelvoUI::CUINode_Text>("Text_AntsCurrencyValue");
    if (!pLabel) return;
    const char* szShown = pLabel->getText();
    if (KelvoHelper::CKVMethod::StrToInt(szShown ? szShown : "") == nValue) return;
    pLabel->setText(nValue);
    CGuiAction::runScaleAction(pLabel);
}

void CGuiMainScene::onExit(cc_params* pSaved)
{
    if (!pSaved) return;
    pSaved->clear();
    // Without a map node the start position of onInit is saved, so there are two numbers either
    // way.
    const CCPoint position = m_pMainScene ? m_pMainScene->getPosition() : CCPoint(m_lowerLimit.x * 0.5f, m_lowerLimit.y);
    pSaved->push_back(position.x);
    pSaved->push_back(position.y);
}

void CGuiMainScene::onRestore(cc_params* pSaved)
{
    // onExit stores exactly x and y; any other count is not a saved position and leaves the scene
    // alone.
    if (!pSaved || pSaved->size() != 2) return;
    // Goes through setScenePosition, so a position saved under other limits is clamped to the
    // present ones. This needs the limits from onInit, which would also overwrite the position if
    // it ran afterwards.
    setScenePosition(CCPoint(pSaved->get_param(1)->getFloat(), pSaved->get_param(2)->getFloat()));
    m_velocity = CCPoint(0, 0);
}

// ---- scrolling

void CGuiMainScene::setScenePosition(CCPoint position)
{
    if (!m_pMainScene) return;
    // Start, drag, glide and restore all come through here, so the clamp holds for each of them.
    // With limits of -440 and 0, a request for 30 ends at 0 and one for -500 at -440.
    position.x = std::max(m_lowerLimit.x, std::min(m_upperLimit.x, position.x));
    position.y = std::max(m_lowerLimit.y, std::min(m_upperLimit.y, position.y));
    m_pMainScene->setPosition(position);
    updatePerspective();
}

void CGuiMainScene::updatePerspective()
{
    if (!m_pMainScene || !m_pPerspectiveView) return;
    const float x = m_pMainScene->getPositionX();
    // At least 1, because a map that fits the screen width can have equal limits and the division
    // below would then be by zero.
    const float fRange = std::max(m_upperLimit.x - m_lowerLimit.x, 1.0f);
    // Shifts the layer against the map from +150 at the lower limit to -150 at the upper one. With
    // limits -440 and 0 the layer stands at -290, -220 and -150 for map positions -440, -220 and
    // 0: it travels 140 while the map travels 440, which gives the impression of depth.
    m_pPerspectiveView->setPositionX(x + 150.0f + (x - m_lowerLimit.x) * (-300.0f) / fRange);
}

void CGuiMainScene::updateScenePosition(float dt)
{
    // While a finger is down the map follows the finger alone; the speed is kept for the release.
    if (m_bTouching || !m_pMainScene) return;
    if (m_velocity.x == 0 && m_velocity.y == 0) return;
    const float fStep = dt * CTarnelsConfig::getDecelerateForInertial();
    CCPoint position = m_pMainScene->getPosition();
    // The speed is the distance of one touch move and is added once per update, without dt. Only
    // the slowing down is scaled by time.
    position.x += m_velocity.x;
    position.y += m_velocity.y;
    // Each axis slows down by itself, so a slanted glide ends along the axis that was faster.
    m_velocity.x = decelerated(m_velocity.x, fStep);
    m_velocity.y = decelerated(m_velocity.y, fStep);
    setScenePosition(position);
}

void CGuiMainScene::setBuildingImage(int nId, bool bSelected)
{
    // The id indexes both the name table and the picture table, so anything outside the range has
    // to stop here.
    if (nId < 0 || nId >= eBuilding_Count) return;
    CUINode* pPicture = getUINodeByName((std::string("Textrue_Building") + c_szBuildingNames[nId]).c_str());
    if (!pPicture) return;
    setUITexture(pPicture, ns_MainScene::szBuildingImage[nId * 2 + (bSelected ? 1 : 0)]);
    pPicture->setScale(bSelected ? 1.01f : 1.0f);
}

// The old building gets its normal picture back before the new one is marked, so at most one looks
// selected. Selecting the same building again does nothing.
void CGuiMainScene::selectBuilding(E_BuildingID eId)
{
    if (eId == m_eSelectedBuilding) return;
    setBuildingImage(m_eSelectedBuilding, false);
    m_eSelectedBuilding = eId;
    setBuildingImage(m_eSelectedBuilding, true);
}

bool CGuiMainScene::onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent*)
{
    E_BuildingID eHit = eBuilding_None;
    if (m_pMainScene && pTouch) {
        // Taken in the map's own space, so the hit test holds wherever the map is scrolled to.
        const CCPoint at = m_pMainScene->convertToNodeSpace(pTouch->getLocation());
        for (const auto& entry : m_mapBuildings) {
            if (entry.second->contains(at)) {
                eHit = entry.second->m_eId;
                break;
            }
        }
    }
    selectBuilding(eHit);
    m_movedDistance = cocos2d::CCSize(0, 0);
    // Putting a finger down stops a glide that is still running.
    m_velocity = CCPoint(0, 0);
    m_bTouching = true;
    // Accepted even when no building is hit, since the later moves are needed to drag the map.
    return true;
}

void CGuiMainScene::onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent*)
{
    if (!pTouch || !m_pMainScene || !m_pMainScene->getParent()) return;
    cocos2d::CCNode* pParent = m_pMainScene->getParent();
    // Both points are converted into the parent's space, because that is the space in which the
    // map's position is given.
    const CCPoint now = pParent->convertToNodeSpace(pTouch->getLocation());
    const CCPoint before = pParent->convertToNodeSpace(pTouch->getPreviousLocation());
    const float dx = now.x - before.x;
    const float dy = now.y - before.y;
    // Replaced on each move, so the last one decides the glide. The limit applies to the glide
    // only; the drag below uses the full distance.
    m_velocity = CCPoint(limitedDelta(dx), limitedDelta(dy));
    setScenePosition(CCPoint(m_pMainScene->getPositionX() + dx, m_pMainScene->getPositionY() + dy));
    // The sum keeps its sign: 30 to the right and 30 back add up to 0. What counts is the distance
    // from the start, not the length of the path.
    m_movedDistance.width += dx;
    m_movedDistance.height += dy;
    const float fAllowance = CTarnelsConfig::getAllowanceMovedRangeForTouchSelected();
    // With an allowance of 20, two moves of 12 give 24 and drop the selection. Coming back does
    // not restore it; that takes a new touch.
    if (m_eSelectedBuilding != eBuilding_None &&
        (std::fabs(m_movedDistance.width) > fAllowance || std::fabs(m_movedDistance.height) > fAllowance)) {
        selectBuilding(eBuilding_None);
    }
}

void CGuiMainScene::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    const float fAllowance = CTarnelsConfig::getAllowanceMovedRangeForTouchSelected();
    if (m_eSelectedBuilding != eBuilding_None) {
        if (std::fabs(m_movedDistance.width) > fAllowance) {
            selectBuilding(eBuilding_None);
        } else {
            if (std::fabs(m_movedDistance.height) <= fAllowance) {
                // Kept in a local because the next call resets the member. The building is back to
                // its normal picture before a window or prompt opens over it.
                const int nTapped = m_eSelectedBuilding;
                selectBuilding(eBuilding_None);
                // Small movement within the allowance would otherwise let the map glide after a
                // tap.
                m_velocity = CCPoint(0, 0);
                handleSelectedBuilding(nTapped);
            }
            // Serves the case where only the vertical movement was too large; after a tap the
            // selection is already empty and this changes nothing.
            selectBuilding(eBuilding_None);
        }
    }
    m_movedDistance = cocos2d::CCSize(0, 0);
    // From here updateScenePosition may move the map again, with the speed of the last move.
    m_bTouching = false;
}

void CGuiMainScene::onTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    // A cancelled touch never counts as a tap, and unlike a normal release it leaves no glide.
    selectBuilding(eBuilding_None);
    m_movedDistance = cocos2d::CCSize(0, 0);
    m_bTouching = false;
    m_velocity = CCPoint(0, 0);
}

// ---- buildings

void CGuiMainScene::levelPrompt(const char* szKeyword, int nLevel)
{
    showPrompt(CTablePool::shared()->formatStrByKeyword(szKeyword, {nLevel}, c_nTextBuffer));
}

void CGuiMainScene::handleSelectedBuilding(int nId)
{
    playSoundEffect(SEI_BtnCommon01, false);
    const SC_UserInfo* pRecord = playerRecord();
    // Without a record the level counts as 0, so buildings with an opening level above 0 answer
    // with the level prompt.
    const int nLevel = pRecord ? pRecord->m_nLevel : 0;
    auto gate = [&](int nOpenLevel, const char* szKeyword, E_UIWindowId eWindow) {
        // The opening level itself is enough: for 10, a player at level 10 gets the window, and
        // one at level 9 a prompt that names 10.
        if (nLevel >= nOpenLevel) {
            pushUIWnd(eWindow);
        } else {
            levelPrompt(szKeyword, nOpenLevel);
        }
    };
    switch (nId) {
        case eBuilding_Achievement: pushUIWnd(E_UIWND_achievement); break;
        case eBuilding_CardTeam: pushUIWnd(E_UIWND_TeamInstance); break;
        case eBuilding_Friend: request(eBuilding_Friend, CGUIFriendData::shared()->getMultiPostData()); break;
        case eBuilding_HeroCollege: pushUIWnd(E_UIWND_HeroCollege); break;
        case eBuilding_Instance: {
            int nMap = CGuiInstanceHelper::getCachedTNWorldMapID(1);
            // -1 stands for no cached map, in which case the window opens on map 1.
            if (nMap == -1) nMap = 1;
            cc_params params;
            params.push_back(1);
            params.push_back(nMap);
            pushUIWnd(E_UIWND_Instance, &params);
            break;
        }
        case eBuilding_IronForge:
            gate(CTNConstData::getOpenLevel_IronForge(), "LevelLimitIronForge", E_UIWND_TeamEquipment);
            break;
        case eBuilding_Lottery: {
            CGuiLotteryEntryData* pLottery = CGuiLotteryEntryData::shared();
            // Reset before the request, because the reply can arrive inside it and a later reset
            // would come after the reply was handled. The status becomes 2 when nothing could be
            // sent.
            pLottery->m_nRequestStatus = 0;
            if (!request(eBuilding_Lottery, pLottery->getPostData())) pLottery->m_nRequestStatus = 2;
            break;
        }
        case eBuilding_MailBox: {
            CMailData* pMail = CMailData::shared();
            pMail->loadDBData(false);
            request(eBuilding_MailBox, pMail->getPostData(false));
            break;
        }
        case eBuilding_Refinery: gate(CTNConstData::getOpenLevel_Refinery(), "LevelLimitRefinery", E_UIWND_HeroResolve); break;
        case eBuilding_ReliefTroops:
            gate(CTNConstData::getOpenLevel_ReliefTroops(), "LevelLimitReliefTroops", E_UIWND_ReliefTroops);
            break;
        case eBuilding_ResearchLab:
            gate(CTNConstData::getOpenLevel_ResearchLab(), "LevelLimitResearchLab", E_UIWND_StudySchool);
            break;
        case eBuilding_Shop: {
            // Not done through gate, since an open shop may need a request first and not just a
            // window.
            if (nLevel < CTNConstData::getOpenLevel_Shop()) {
                levelPrompt("LevelLimitShop", CTNConstData::getOpenLevel_Shop());
                break;
            }
            CGUIStoreData* pStore = CGUIStoreData::shared();
            // On 1 the window opens without a request and the status is set to 1 directly;
            // otherwise it goes back to 0 and the shop data is asked for.
            if (pStore->decideToEnterStore() == 1) {
                pushUIWnd(E_UIWND_Store);
                pStore->m_nRequestStatus = 1;
                break;
            }
            pStore->m_nRequestStatus = 0;
            if (!request(eBuilding_Shop, CShopData::shared()->getPostData())) pStore->m_nRequestStatus = 2;
            break;
        }
        case eBuilding_Storage: pushUIWnd(E_UIWND_Storage); break;
        case eBuilding_SignIn: pushUIWnd(E_UIWND_EverydayActivity); break;
        default: break;  // the arena and the guild only answer with the sound
    }
}

// Sends the body for a building and returns whether it was sent; an empty body counts as not sent
// and leaves the pending building alone.
bool CGuiMainScene::request(E_BuildingID eBuilding, const std::string& strBody)
{
    if (strBody.empty()) return false;
    const int nBefore = m_ePendingBuilding;
    // Set before sending: without a network the reply comes back inside the send.
    m_ePendingBuilding = eBuilding;
    if (sendRequest(strBody, httpengine_selector(CGuiMainScene::response))) return true;
    // Nothing was sent, so the earlier building is put back and a reply still on its way to it
    // finds its case in response.
    m_ePendingBuilding = nBefore;
    return false;
}

// Shared by all building requests: the reply is routed by m_ePendingBuilding alone. With no
// matching building pending it is dropped.
void CGuiMainScene::response(void* pData)
{
    using namespace ns_MainSceneRules;
    switch (m_ePendingBuilding) {
        case eBuilding_MailBox: applyFetchReply(eHubFetch_Mail, pData); break;
        case eBuilding_Lottery: applyFetchReply(eHubFetch_Lottery, pData); break;
        case eBuilding_Shop: applyFetchReply(eHubFetch_Store, pData); break;
        case eBuilding_Friend: applyFetchReply(eHubFetch_Friends, pData); break;
        default: return;
    }
    m_ePendingBuilding = eBuilding_None;
}

// ---- buttons

void CGuiMainScene::buyPhysicalPower()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyPower);
}

void CGuiMainScene::buyGameCurrency()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyGold);
}

void CGuiMainScene::buyAntsCurrency()
{
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_BuyDiamond);
}

void CGuiMainScene::onClick_PlayerPhoto()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // The head may still be at the 0.95 of the pressed state, so it is set back before the window
    // covers it.
    if (m_pClippedHead) m_pClippedHead->setScale(1.0f);
    pushUIWnd(E_UIWND_PlayerInfo);
}

void CGuiMainScene::onSelect_PlayerPhoto()
{
    if (m_pClippedHead) m_pClippedHead->setScale(0.95f);
}

void CGuiMainScene::onunSelect_PlayerPhoto()
{
    if (m_pClippedHead) m_pClippedHead->setScale(1.0f);
}

void CGuiMainScene::enterServer7DayGift()
{
    const int nDay = CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
    // Day 0 opens the list window before the check of today's gift, so that check never blocks it.
    if (nDay == 0) {
        pushUIWnd(E_UIWND_ServerOpenGiftList);
    } else if (CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted() != 0) {
        showPrompt(CTablePool::shared()->formatStrByKeyword("TodayGeted", {}, c_nTextBuffer));
    } else {
        pushUIWnd(E_UIWND_ServerOpenGift);
    }
}

void CGuiMainScene::onClickBtn_Chat()
{
    cocos2d::CCLog("onClickBtn_Chat");
    playSoundEffect(SEI_BtnCommon01, false);
    pushUIWnd(E_UIWND_Chat);
}

void CGuiMainScene::getPower()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // Uses the flag from the last badge refresh, the same one that shows the flag picture, so
    // button and picture agree.
    if (m_bCanPickupStamina) {
        sendRequest(CGUIBuyPowerData::shared()->getGainDailyPowerPostData(),
                    httpengine_selector(CGuiMainScene::handleGetPowerResponseData));
        return;
    }
    cocos2d::CCLog("bu dao ling qu shi jian!");
    // The prompt is placed at one of two layout nodes, depending on the screen ratio.
    CUINode* pAnchor = getUINodeByName(CDeviceConfig::isRatio16x9() ? "Custom_II" : "Custom_I");
    showPrompt(CTablePool::shared()->formatStrByKeyword("nextGetPowerTimePrompt", {m_strNextPickupWindow.c_str()},
                                                        c_nTextBuffer),
               pAnchor);
}

void CGuiMainScene::handleGetPowerResponseData(void* pReply)
{
    CGUIBuyPowerData* pData = CGUIBuyPowerData::shared();
    // Any result but 1 shows the failure text and leaves the figures as they are.
    if (pData->parseGainPowerJsonData(pReply) != 1) {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), getUINodeByName("Custom_MainScene"));
        return;
    }
    showStamina();
    CGuiAction::runScaleAction(getUINodeByName("Text_PhysicalPowerValue"));
    CUINode* pAnchor = getUINodeByName(CDeviceConfig::isRatio16x9() ? "Custom_II" : "Custom_I");
    showPrompt(CTablePool::shared()->formatStrByKeyword("getDailyPower", {m_nPickupStaminaAmount}, c_nTextBuffer), pAnchor);
    // Redraws the remaining figures and refreshes the badges at once, without waiting for the next
    // update.
    initPlayerInfo();
}

void CGuiMainScene::getDiamond()
{
    cocos2d::CCLog("getDiamond");
    playSoundEffect(SEI_BtnCommon01, false);
    // Sent whether or not m_bCanPickupMonthCard is set; what the player is told depends on how the
    // reply parses.
    sendRequest(CGuiBuyDiamondData::shared()->getMonthCardDiamondPostData(),
                httpengine_selector(CGuiMainScene::handleGetDiamondResponseData), false);
}

void CGuiMainScene::handleGetDiamondResponseData(void* pReply)
{
    CGuiBuyDiamondData* pData = CGuiBuyDiamondData::shared();
    CUINode* pAnchor = getUINodeByName(CDeviceConfig::isRatio16x9() ? "Custom_II" : "Custom_I");
    if (pData->parseMonthCardDiamondData(pReply) != 1) {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), pAnchor);
        return;
    }
    // Has to come before initPlayerInfo, which writes the same label: setAntsCurrency compares the
    // shown number with the new one, and after the redraw they would be equal and the animation
    // would not play.
    if (const SC_UserInfo* pRecord = playerRecord()) setAntsCurrency(pRecord->m_nAntsCurrency);
    showPrompt(pData->pickupSuccessText(), pAnchor);
    initPlayerInfo();
}
