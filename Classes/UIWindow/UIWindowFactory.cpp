/*
 * Builds the window object for an id by expanding the window list into one switch case per entry,
 * then binds its page through base_init before handing it out. A window that cannot be bound is
 * released here, so callers get either a usable window or null. With the test hooks compiled in, a
 * set of ids is asked first, and an id found there gets a CGuiStandIn instead of its listed class.
 * Nothing is cached here: each call makes a new object, and keeping one per id is left to the
 * caller.
 */
#include "UIWindow/UIWindowFactory.h"

#include "Game/GuiGameEgg.h"
#include "Game/GuiGameFight.h"
#include "Game/GuiGamePZ.h"
#include "Game/GuiGameSurrender.h"
#include "UIWindow/Achievement/GuiAchievement.h"
#include "UIWindow/Achievement/GuiAchievementReward.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamond.h"
#include "UIWindow/BuyDiamond/GuiVIPDescribe.h"
#include "UIWindow/BuyDiamond/GuiVipDesShwo.h"
#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/BuyPower/GuiBuyPower.h"
#include "UIWindow/Common/GuiCommonExpTip.h"
#include "UIWindow/Common/GuiCommonGeneTip.h"
#include "UIWindow/Common/GuiCommonHeroShow.h"
#include "UIWindow/Common/GuiCommonHeroTip.h"
#include "UIWindow/Common/GuiCommonMonsterTip.h"
#include "UIWindow/Common/GuiCommonNormalTip.h"
#include "UIWindow/Common/GuiCommonPieceTip.h"
#include "UIWindow/Common/GuiCommonRemouldTip.h"
#include "UIWindow/Common/GuiCommonSkillTip.h"
#include "UIWindow/Common/GuiCommonTeamComboTip.h"
#include "UIWindow/Common/GuiCommonWordTip.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Common/GuiGoodSource.h"
#include "UIWindow/Common/GuiNetworking.h"
#include "UIWindow/Common/GuiPrivilegeUseUp.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Common/GuiUserLevelUp.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivity.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivity.h"
#include "UIWindow/Friend/GuiFriend.h"
#include "UIWindow/Friend/GuiFriendAdd.h"
#include "UIWindow/Friend/GuiFriendHandle.h"
#include "UIWindow/Friend/GuiFriendRequest.h"
#include "UIWindow/Hero/GuiHeroCollege.h"
#include "UIWindow/Hero/GuiHeroReturnExp.h"
#include "UIWindow/Hero/GuiHeroSelected.h"
#include "UIWindow/Hero/GuiHeroSkillDes.h"
#include "UIWindow/Hero/GuiHeroUpgrade.h"
#include "UIWindow/HeroResolve/GuiHeroResolve.h"
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"
#include "UIWindow/HeroResolve/GuiHeroResolveSuc.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceSuc.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/Instance/GuiInstancePickupAwardTip.h"
#include "UIWindow/Instance/GuiInstanceStage.h"
#include "UIWindow/Instance/GuiInstanceReward.h"
#include "UIWindow/Instance/GuiInstanceRewardGetSure.h"
#include "UIWindow/Instance/GuiInstance_ActIns.h"
#include "UIWindow/Instance/GuiInsActAtkBoss.h"
#include "UIWindow/Instance/GuiInsActAtkCoin.h"
#include "UIWindow/Instance/GuiInsActAtkTM.h"
#include "UIWindow/Login/GuiLogin.h"
#include "UIWindow/Login/GuiLoginInputAccount.h"
#include "UIWindow/Login/GuiLoginPlacard.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntry.h"
#include "UIWindow/Lottery/GuiLotteryReward.h"
#include "UIWindow/Mail/GuiMail.h"
#include "UIWindow/Mail/GuiMailText.h"
#include "UIWindow/MainScene/GuiMainScene.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/PlayerInfo/GuiPlayerCard.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/PlayerInfo/GuiPlayerName.h"
#include "UIWindow/Register/GuiPlayerRegister.h"
#include "UIWindow/Register/GuiRegister.h"
#include "UIWindow/ReliefTroops/GuiReliefTroops.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDelete.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDeleteSure.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsTroops.h"
#include "UIWindow/ServerOpenGift/GuiServerListGift.h"
#include "UIWindow/ServerOpenGift/GuiServerOpenGift.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "UIWindow/Store/GuiStoreRefreshSure.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "UIWindow/Storage/GuiStorageChooseHero.h"
#include "UIWindow/Storage/GuiStorageCompose.h"
#include "UIWindow/Storage/GuiStorageGoodsUse.h"
#include "UIWindow/Storage/GuiStorageResetHeroSkill.h"
#include "UIWindow/Storage/GuiStorageResetHeroSkillConfirm.h"
#include "UIWindow/StudySchool/GuiStudySchool.h"
#include "UIWindow/SyncResult/GuiSyncResult.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipment.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentDetail.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentReset.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipReplaceConfirm.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"
#include "UIWindow/TeamInstance/GuiALLTeamCombo.h"
#include "UIWindow/Guide/GuiGuideAward.h"
#include "UIWindow/TeamInstance/GuiBuyTeam.h"
#include "UIWindow/TeamInstance/GuiHeroSelection.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceEquipSelection.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceReplaceEquipSure.h"
#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatPrivatelyFriend.h"
#include "UIWindow/chat/GuiChatPrivatelyUnFriend.h"
#include "base/CCConsole.h"

#ifdef TARNELS_TEST_HOOKS
namespace {
// The set lives inside the function so that it is built on first use and does not depend on the
// order in which static objects are initialised. Both hooks and createUIWnd share this one set.
std::set<E_UIWindowId>& standInIdsForTests()
{
    static std::set<E_UIWindowId> ids;
    return ids;
}
}  // namespace

void CUIWindowFactory::setStandInIdsForTests(const std::set<E_UIWindowId>& ids) { standInIdsForTests() = ids; }
bool CUIWindowFactory::isStandInForTests(E_UIWindowId eId) { return standInIdsForTests().count(eId) != 0; }
#endif

// The steps are choosing the class, constructing, then base_init. The window manager stores the
// result in its cache and relies on null meaning that nothing was left behind to free.
CUIWindow* CUIWindowFactory::createUIWnd(E_UIWindowId eId)
{
    CUIWindow* pWindow = nullptr;
#ifdef TARNELS_TEST_HOOKS
    if (standInIdsForTests().count(eId)) pWindow = new CGuiStandIn(eId);
#endif
    if (!pWindow) switch (eId) {
// Each list entry becomes a case, so its class needs a header included above, a default
// constructor and CUIWindow as a base. An id listed twice would not compile, as a switch cannot
// hold two equal cases. Adding a window therefore takes a list entry and an include here, with no
// change to the switch.
#define UIWND_ENTRY(Id, Class, Key) \
    case Id: pWindow = new Class(); break;
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
    // An id without a list entry leaves here, before pWindow is used below.
    default: return nullptr;
    }
    // Binding is a separate step after construction because a constructor has no return value with
    // which to report a missing row or page.
    if (!pWindow->base_init()) {
        cocos2d::CCLog("CUIWindowFactory::createUIWnd: window %d has no row or no page", static_cast<int>(eId));
        // The new object's only reference is held here, so this release frees it. Returning
        // without it would leak one window per failed attempt, and the manager does try again on
        // later calls.
        pWindow->release();
        return nullptr;
    }
    return pWindow;
}
