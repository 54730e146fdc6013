#ifndef __GUI_ACHIEVEMENT_DATA_H__
#define __GUI_ACHIEVEMENT_DATA_H__

#include <string>

#include "base/CCObject.h"

struct SC_AchievRewardDefinition;

// The achievement reward request "gainAchievementReward" and its reply, with the state the
// achievement windows and the newbie guide read: the reward being taken and how its request
// ended (0 pending, 1 taken, 2 failed or not sent).
class CGuiAchievementData : public cocos2d::CCObject
{
public:
    static CGuiAchievementData* shared();
    static void purgeShared();
    ~CGuiAchievementData() override;

    // The signed body {"TNUserID", "TNAchievementRecID"}; empties the kept error text.
    std::string getAchievementDataPostData(const char* szRecordKey);
    // The reply (a char* text): 1 when applied (purse, the raised record, the reward's goods);
    // 0 otherwise, keeping a text "errMsg" of a code other than 0 and 1 as the error text.
    int parseAchievementDataData(void* pReply);

    // The reward row being requested, kept by its id so that a table read again cannot leave it
    // dangling; null when none is set or the row is gone.
    SC_AchievRewardDefinition* getCurReward() const;
    void setCurReward(const SC_AchievRewardDefinition* pReward);
    int getRewardState() const { return m_nRewardState; }
    void setRewardState(int nState) { m_nRewardState = nState; }
    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    const std::string& getLastRecordKey() const { return m_strLastRecordKey; }

private:
    CGuiAchievementData() = default;

    std::string m_strErrorMsg;
    std::string m_strLastRecordKey;
    int m_nCurRewardID = -1;
    bool m_bHasCurReward = false;
    int m_nRewardState = 0;
};

#endif
