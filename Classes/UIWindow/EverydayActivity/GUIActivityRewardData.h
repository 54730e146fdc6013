#ifndef __GUI_ACTIVITY_REWARD_DATA_H__
#define __GUI_ACTIVITY_REWARD_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

struct SC_DailyActivityDefinition;
struct SC_TNDailyRewardRec;

// One of today's daily activities: its definition and today's progress record of its type
// (null without one). Neither is owned; both live until their stores change.
struct DailyActivityItem
{
    const SC_DailyActivityDefinition* pDefinition = nullptr;
    const SC_TNDailyRewardRec* pRecord = nullptr;
};

// The daily activities' data side: today's list (claimable first, then pending), the hub's
// badge, the "gainDailyActivityReward" request and its reply.
class CGUIActivityRewardData : public cocos2d::CCObject
{
public:
    static CGUIActivityRewardData* shared();
    static void purgeShared();
    ~CGUIActivityRewardData() override;

    // Rebuilds the lists from the player's level, the definitions and today's records; an
    // activity picked up today is in none of them.
    void InitiDailyActivityDefinitionDisplayList();
    // Rebuilds the lists; true when some activity of them has reached its target.
    static bool judgeTodayActivityHaveNewReward();

    void setCurrentItem(int nDailyActivityDefinitionID) { m_nCurrentItem = nDailyActivityDefinitionID; }
    int getCurrentItem() const { return m_nCurrentItem; }

    // The signed "gainDailyActivityReward" body {"TNUserID", "ActivityType"}.
    std::string getPostActivityRewardData(int nActivityType);
    // The claim reply: 1 when applied (code 1), 0 otherwise, logged; changes nothing on failure.
    int parseServerReturnActivityRewardData(const char* szReply);

    const std::vector<DailyActivityItem>& getDisplayList() const { return m_vecDisplay; }
    const std::vector<DailyActivityItem>& getClaimableList() const { return m_vecClaimable; }
    const std::vector<DailyActivityItem>& getPendingList() const { return m_vecPending; }
    const std::string& getErrMsg() const { return m_strErrMsg; }
    int getLevelUpgradeFlag() const { return m_nLevelUpgradeFlag; }
    void setLevelUpgradeFlag(int nFlag) { m_nLevelUpgradeFlag = nFlag; }

    // Today's count of the item: its record's amount, 0 without a record.
    static int countOf(const DailyActivityItem& item);
    static bool isFinished(const DailyActivityItem& item);

private:
    CGUIActivityRewardData() = default;

    std::vector<DailyActivityItem> m_vecDisplay;
    std::vector<DailyActivityItem> m_vecClaimable;
    std::vector<DailyActivityItem> m_vecPending;
    int m_nCurrentItem = -1;
    std::string m_strErrMsg;
    int m_nLevelUpgradeFlag = 0;
};

#endif
