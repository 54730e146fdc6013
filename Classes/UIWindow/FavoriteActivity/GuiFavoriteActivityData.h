#ifndef __GUI_FAVORITE_ACTIVITY_DATA_H__
#define __GUI_FAVORITE_ACTIVITY_DATA_H__

#include <string>

#include "base/CCObject.h"

// The claim of a finished step of a limited gift event, "gainUserPickupGift", and its reply.
class CGuiFavoriteActivityData : public cocos2d::CCObject
{
public:
    static CGuiFavoriteActivityData* shared();
    static void purgeShared();

    // The signed body {"TNUserID", "UserPickupGiftRecID"}; empties the kept error message.
    std::string getFavoriteActivityPostData(const char* szUserPickupGiftRecID);
    // The reply (a char* text): 1 when applied (purse, pickup records, goods; an element the
    // store's reader refuses is skipped); 0 otherwise, keeping a text "errMsg" as the error.
    int parseServerReturnFavoriteActivityData(void* pReply);
    const std::string& getErrorMsg() const { return m_strErrorMsg; }

private:
    CGuiFavoriteActivityData() = default;

    std::string m_strErrorMsg;
};

#endif
