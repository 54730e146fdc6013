#ifndef __GUI_TEAM_JSON_DATA_H__
#define __GUI_TEAM_JSON_DATA_H__

#include <string>

#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "base/CCObject.h"

class CUserDataReplyWrite;

// The card-team requests: a team's members ("createCardTeam" for a team the server does not
// know yet, "changeCardTeam" otherwise), the equipment unload ("replaceCardTeamEquipment"), and
// their common reply. Only the last request and its reply are kept.
class CGuiTeamJsonData : public cocos2d::CCObject
{
public:
    static CGuiTeamJsonData* shared();
    static void purgeShared();
    ~CGuiTeamJsonData() override;

    // The signed post body; "" for a null team or record. Only the slots whose chosen hero
    // differs from the saved one are sent (an emptied slot with an empty id).
    std::string getPostData(st_TeamInstance_HeroTeam* pTeam);
    std::string getPostData(st_TeamInstance_TeamEquipment* pEquipment);
    // False for any failure (no JSON, code not 1, no "info", "SelfTeam" missing, empty or
    // unreadable); the code's message is kept in m_strErrMsg. Writes nothing: the caller stores
    // the returned team (CGuiTeamModel) and the reply's achievement record (storeAchievement)
    // in one unit.
    bool parseJsonData(const char* szReply);
    // The last reply's achievement record, if it had one, in the unit.
    void storeAchievement(CUserDataReplyWrite& write);
    // The last reply's card-team part; always this object's own record.
    st_UserCardTeamInfo* getST_UserCardTeam() { return &m_stUserCardTeam; }
    // The equipment record of the last equipment request (not owned); null after a team request.
    st_TeamInstance_TeamEquipment* getTeamEquipment() const { return m_pTeamEquipment; }

    // Reply callback of the team selection window's create or change request: the returned
    // team goes to the card-team model, which stores it and marks its heroes used, with the
    // reply's achievement record in one unit.
    void handleResponseDataForUpdateTeam(void* pData);

    int m_nCode = 0;
    std::string m_strErrMsg;

private:
    CGuiTeamJsonData();

    st_UserCardTeamInfo m_stUserCardTeam;
    st_TeamInstance_TeamEquipment* m_pTeamEquipment = nullptr;
    SC_TNAchievementRec m_achievement;
    bool m_bAchievement = false;
    static CGuiTeamJsonData* s_pShared;
};

// The purchase of one more (empty) team slot.
class CGuiBuyTeamJsonData : public cocos2d::CCObject
{
public:
    static CGuiBuyTeamJsonData* shared();
    static void purgeShared();
    ~CGuiBuyTeamJsonData() override;

    std::string getPostDataBuyTeam();
    // Sets the currencies the reply names (a missing one stays), stores the achievement record
    // and the new team, as one unit; false for any failure, the code's message in m_strErrMsg
    // (the common failure text when the unit was refused or not kept).
    bool parseJsonDataBuyTeam(const char* szReply);

    int m_nCode = 0;
    std::string m_strErrMsg;

private:
    CGuiBuyTeamJsonData() = default;

    static CGuiBuyTeamJsonData* s_pShared;
};

#endif
