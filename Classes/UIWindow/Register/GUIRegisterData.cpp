#include "UIWindow/Register/GUIRegisterData.h"

#include <ctime>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "modules/time/KVTime.h"

int CGUIRegisterData::JudgeRegisterToday()
{
    tm now = {};
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    const std::string strMonth = std::to_string(now.tm_mon + 1);
    const SC_TNUserLoginBonus* pBonus = CUserData::shared()->getSCTNUserLoginBonus(strMonth.c_str());
    if (!pBonus || pBonus->LastPickupTime.empty()) return 1;
    return KelvoHelper::CKVTime::compareTimeRange(pBonus->LastPickupTime, KelvoHelper::CKVTime::E_TimeRange_GameDay) == -1
               ? 1
               : 0;
}
