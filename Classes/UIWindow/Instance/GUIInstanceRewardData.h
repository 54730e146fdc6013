#ifndef __GUI_INSTANCE_REWARD_DATA_H__
#define __GUI_INSTANCE_REWARD_DATA_H__

#include <string>

#include "base/CCObject.h"

// The chapter star reward request: "userGainInstanceStarAward" and the storing of the goods,
// currencies and pickup record its reply carries. Holds no data.
class CGUIInstanceRewardData : public cocos2d::CCObject
{
public:
    static CGUIInstanceRewardData* shared();
    static void purgeShared();
    ~CGUIInstanceRewardData() override;

    std::string getInstanceRewardPostData(int nTNWorldMapID, int nInstanceType, int nAwardStage);
    // True for an accepted reply whose records were stored (in one write), or that carried no
    // "info" (nothing stored).
    bool parseServerReturnInstanceRewardData(const char* szReply);
    // The last reply was accepted (the server gave the reward) but its records could not be
    // stored.
    bool wasNotKept() const { return m_bNotKept; }

private:
    CGUIInstanceRewardData() = default;
    bool m_bNotKept = false;
    static CGUIInstanceRewardData* s_pShared;
};

#endif
