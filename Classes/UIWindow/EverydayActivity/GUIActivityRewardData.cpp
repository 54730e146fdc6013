#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"

bool CGUIActivityRewardData::judgeTodayActivityHaveNewReward()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return false;
    for (const SC_DailyActivityDefinition* pDef :
         CDefinitionData::shared()->getSCDailyActivityDefinition(pRecord->m_nLevel)) {
        const SC_TNDailyRewardRec* pRec = CUserData::shared()->getSCTNDailyRewardRec(pDef->ActivityType);
        // A reward picked up today leaves the activity out.
        if (pRec && !pRec->PickupTime.empty()) continue;
        const int nCount = pRec ? pRec->ActivityAmount : 0;
        if (nCount >= pDef->FinishTimes) return true;
    }
    return false;
}
