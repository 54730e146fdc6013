#ifndef __GUI_TEAM_JSON_DATA_H__
#define __GUI_TEAM_JSON_DATA_H__

#include <string>

#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "base/CCObject.h"

// The card-team request class. So far it keeps only the team of the last card-team reply,
// which the team model copies into the current team; its requests and reply parsing come with
// the card-team requests.
class CGuiTeamJsonData : public cocos2d::CCObject
{
public:
    static CGuiTeamJsonData* shared();
    static void purgeShared();
    ~CGuiTeamJsonData() override;

    // The last reply's card-team part; always this object's own record.
    st_UserCardTeamInfo* getST_UserCardTeam() { return &m_stUserCardTeam; }

    int m_nCode = 0;
    std::string m_strErrMsg;

private:
    CGuiTeamJsonData();

    st_UserCardTeamInfo m_stUserCardTeam;
    static CGuiTeamJsonData* s_pShared;
};

#endif
