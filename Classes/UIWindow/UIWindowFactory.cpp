#include "UIWindow/UIWindowFactory.h"

#include "Game/GuiGameEgg.h"
#include "Game/GuiGameFight.h"
#include "Game/GuiGamePZ.h"
#include "Game/GuiGameSurrender.h"
#include "UIWindow/Achievement/GuiAchievement.h"
#include "UIWindow/Achievement/GuiAchievementReward.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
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
#include "UIWindow/Common/GuiUIHandlePrompt.h"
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
#include "UIWindow/Hero/GuiHeroUpgrade.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceSuc.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/Instance/GuiInstancePickupAwardTip.h"
#include "UIWindow/Instance/GuiInstanceStage.h"
#include "UIWindow/Instance/GuiInstanceReward.h"
#include "UIWindow/Instance/GuiInstanceRewardGetSure.h"
#include "UIWindow/Login/GuiLogin.h"
#include "UIWindow/Login/GuiLoginInputAccount.h"
#include "UIWindow/Login/GuiLoginPlacard.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntry.h"
#include "UIWindow/Mail/GuiMail.h"
#include "UIWindow/Mail/GuiMailText.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/Register/GuiPlayerRegister.h"
#include "UIWindow/Register/GuiRegister.h"
#include "UIWindow/ServerOpenGift/GuiServerListGift.h"
#include "UIWindow/ServerOpenGift/GuiServerOpenGift.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "UIWindow/Store/GuiStoreRefreshSure.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "UIWindow/StudySchool/GuiStudySchool.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipment.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentDetail.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentReset.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipReplaceConfirm.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"
#include "UIWindow/TeamInstance/GuiALLTeamCombo.h"
#include "UIWindow/Guide/GuiGuideAward.h"
#include "base/CCConsole.h"

CUIWindow* CUIWindowFactory::createUIWnd(E_UIWindowId eId)
{
    CUIWindow* pWindow = nullptr;
    switch (eId) {
#define UIWND_ENTRY(Id, Class, Key) \
    case Id: pWindow = new Class(); break;
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
    default: return nullptr;
    }
    if (!pWindow->base_init()) {
        cocos2d::CCLog("CUIWindowFactory::createUIWnd: window %d has no row or no page", static_cast<int>(eId));
        pWindow->release();
        return nullptr;
    }
    return pWindow;
}
