#ifndef __GUI_HERO_SKILL_REPLACE_DATA_H__
#define __GUI_HERO_SKILL_REPLACE_DATA_H__

#include <string>

#include "base/CCObject.h"

// One entry of the skill replacement window's own card list: its list position and the key of
// the skill-card stack it shows.
struct SC_PlayerSkillCardInfo
{
    int nIndex = -1;
    std::string strTNUserSkillCardsID;
};

// The skill card replacement exchange: the "skillReplacement" request, the storing of its reply,
// the day's limit and remaining count, the skill the last replacement gave and whether it
// succeeded.
class CGuiHeroSkillReplaceData : public cocos2d::CCObject
{
public:
    static CGuiHeroSkillReplaceData* shared();
    static void purgeShared();
    ~CGuiHeroSkillReplaceData() override;

    // The signed body giving up one card of the stack for the target skill. Clears the error
    // message, so a refusal without one shows no older text.
    std::string getHeroSkillReplacePostData(const std::string& strTNUserSkillCardsID, int nSkillDefinitionID);
    // 1 when the server accepted the request and its records are stored (in one write), else 0.
    // An accepted reply without "info" gives 1 with nothing stored and the outcome unknown.
    int parseHeroResolveJsonData(const char* szReply);

    std::string m_strErrorMsg;
    int m_nGainSkillDefinitionID = -1;
    int m_nDailyLimit = -1;
    int m_nRemaining = -1;
    bool m_bSuccess = false;
    // The last accepted reply said whether the replacement succeeded.
    bool m_bOutcomeKnown = true;

private:
    CGuiHeroSkillReplaceData() = default;
    static CGuiHeroSkillReplaceData* s_pShared;
};

#endif
