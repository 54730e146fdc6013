#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"

#include "DataPool/UserInfo/UserInfo.h"
#include "modules/time/KVTime.h"

namespace {
const long c_nDay = 86400;
}

int CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord || pRecord->m_strCreateTime.empty()) return 0;
    long nCreated = 0;
    // A text that does not convert counts as the epoch itself.
    if (!KelvoHelper::CKVTime::convertTime(pRecord->m_strCreateTime, &nCreated)) nCreated = 0;
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    const long nBoundary = (nCreated / c_nDay) * c_nDay + c_nDay;
    if (nNow < nBoundary) return 0;
    return static_cast<int>((nNow - nBoundary) / c_nDay + 1);
}
