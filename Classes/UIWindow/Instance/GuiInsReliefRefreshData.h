#ifndef __GUI_INS_RELIEF_REFRESH_DATA_H__
#define __GUI_INS_RELIEF_REFRESH_DATA_H__

#include <string>

#include "base/CCObject.h"

// The "refreshFriendCards" request of the team selection window: a new whole set of friends'
// heroes the player may borrow. Carries no state but the last reply's refusal text, so a purge
// between request and reply is harmless (the reply handler asks shared() again).
class CGUIInsReliefRefreshData : public cocos2d::CCObject
{
public:
    static CGUIInsReliefRefreshData* shared();
    static void purgeShared();

    // The signed body; empty without a player record.
    std::string getInsReliefRefreshPostData();

    // 1 when a code-1 reply was applied: the hero list model is dropped and the friend cards
    // are replaced by the reply's objects (non-objects skipped) in one transaction. A success
    // without "info" or its "TNFriendCard" array (an "info" that is a list included) leaves no
    // friend card. 0 for anything else, a
    // failed write included, with the previous cards kept on disk and in memory.
    int parseServerReturnInsReliefRefreshData(void* pReply);
    // The "errMsg" text of the last reply parsed when it was a refusal; empty otherwise.
    const std::string& getErrMsg() const { return m_strErrMsg; }

private:
    CGUIInsReliefRefreshData() = default;
    ~CGUIInsReliefRefreshData() override = default;

    std::string m_strErrMsg;

    static CGUIInsReliefRefreshData* s_pShared;
};

#endif
