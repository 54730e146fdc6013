#ifndef __GUI_TEAM_MODEL_H__
#define __GUI_TEAM_MODEL_H__

#include <list>
#include <map>
#include <string>
#include <vector>

#include "DataPool/UserData/UserDataStructure.h"
#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "base/CCObject.h"

class CUserDataReplyWrite;

// One entry of the card-team list. The record belongs to the user store or to the model's
// added teams, never to the entry.
struct TNCardTeamItem
{
    TNCardTeamItem() = default;
    TNCardTeamItem(const std::string& strKey, int nTeamNum, SC_TNCardTeam* pTeam)
        : strTNCardTeamID(strKey), nTeamNum(nTeamNum), pSCTNCardTeam(pTeam)
    {
    }

    // Entries order by team number alone.
    bool operator<(const TNCardTeamItem& other) const { return nTeamNum < other.nTeamNum; }
    // True when the search entry names a team number (not -1) equal to this one, or a key (not
    // empty) equal to this one.
    bool matches(const TNCardTeamItem& search) const;

    std::string strTNCardTeamID;
    int nTeamNum = -1;
    SC_TNCardTeam* pSCTNCardTeam = nullptr;
};

// The five member slots of the current team.
class CGuiTeamMemberModel : public cocos2d::CCObject
{
public:
    CGuiTeamMemberModel();
    ~CGuiTeamMemberModel() override;

    // Every slot empty: flag false, Position -1, no hero card.
    void resetCardTeamData();
    // Empties the slots, then each member with Position 1 to 5 fills its slot (the later of two
    // equal positions wins); other positions are skipped. Nothing changes for null.
    void processCardTeam(const SC_TNCardTeam* pTeam);

    bool m_arrPositionStatus[eTeamInstance_Member_Count];
    SC_TNCardTeamMember m_arrMember[eTeamInstance_Member_Count];
};

// The equipment of the current team.
class CGuiTeamEquipmentModel : public cocos2d::CCObject
{
public:
    CGuiTeamEquipmentModel() = default;
    ~CGuiTeamEquipmentModel() override;

    std::string m_strTeamEquipmentID;
};

// The card-team windows' shared view of the player's own teams: the teams by team number, their
// numbers, the current team with its member slots and equipment, the page flags, and the teams
// made on the client and not yet confirmed by the server (owned here). It points into the user
// store, so a window that needs a fresh view purges it and asks again.
class CGuiTeamModel : public cocos2d::CCObject
{
public:
    // Built from the user store on first use.
    static CGuiTeamModel* shared();
    static void purgeShared();
    ~CGuiTeamModel() override;

    // Rebuilds the list, the numbers, the flags (0) and the current team (none) from the store;
    // frees the added teams. The member and equipment models are left as they are.
    void initAllUserCardTeam();
    // Appends one entry per stored team in key order, then sorts them stably by team number.
    void processTNCardTeamArray();

    const std::vector<int>& getCardTeamNumArray() const { return m_vecCardTeamNum; }
    int getCardTeamNumCount() const { return static_cast<int>(m_vecCardTeamNum.size()); }

    // The current team's record; null when no team is current.
    SC_TNCardTeam* getCurCardTeam();
    // The first entry with the number; null for -1 or an absent number.
    TNCardTeamItem* findCardTeamItemForTeamNum(int nTeamNum);
    void setCurCardTeamForTeamNum(int nTeamNum);
    // Null or an entry numbered -1 clears the current team, its slots and its equipment id.
    void setCurTNCardTeamItem(TNCardTeamItem* pItem);

    // False or null for an invalid slot.
    bool getCurMemberPostionStatus(ETeamInstance_Member eMember);
    SC_TNCardTeamMember* getCurCardTeamMember(ETeamInstance_Member eMember);

    ETeamInstance_TeamFlags getCurTeamFlags() const { return m_eCurTeamFlags; }
    void setCurTeamFlags(ETeamInstance_TeamFlags eFlags) { m_eCurTeamFlags = eFlags; }

    // Adds a team made on the client numbered one above the largest number (1 with none) at the
    // end of the list and returns its number; the current team stays.
    int createNewTeam();
    // Marks the hero cards of the current team's members not used; nothing without a current
    // record.
    void seCurCardTeamMemberUnused();
    // Applies a team confirmed by the server to the current record: key, numbers, equipment,
    // the last card-team reply's members and the used marks (the old members' cleared, the new
    // ones' set) as one unit, the caller's reply unit when one is given (which then decides,
    // and puts the record back too when it fails) or one of its own. 0, changing nothing on
    // disk or in memory, without a current record, when the team numbers differ or when a write
    // fails.
    int doUpdateSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam, CUserDataReplyWrite* pWrite = nullptr);
    // doUpdateSC_TNCardTeam with the team saved in the store in the same unit, then the entry
    // points at the store's copy. 0, changing nothing, when any of it fails.
    int doAddNewSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam, CUserDataReplyWrite* pWrite = nullptr);
    // Frees every added team; the caller empties the vector.
    void destroyMembersForAddTNCardTeamArray();
    // Appends the distinct hero numbers of the current team's members to the caller's vector,
    // skipping cards missing from the store and cards whose hero has no definition.
    void getCurrentTeamHeroID(std::vector<int>& vecHeroNum);

    // The store's own teams (not owned); null before the first build.
    std::map<std::string, SC_TNCardTeam*>* m_pMapUserCardTeam = nullptr;
    std::list<TNCardTeamItem> m_listCardTeam;
    std::vector<int> m_vecCardTeamNum;
    ETeamInstance_TeamFlags m_eCurTeamFlags = eTeamInstance_TeamFlags_None;
    TNCardTeamItem* m_pCurCardTeamItem = nullptr;
    CGuiTeamMemberModel m_curMembers;
    CGuiTeamEquipmentModel m_curEquipment;
    std::vector<SC_TNCardTeam*> m_vecAddTNCardTeam;

private:
    int applyConfirmedTeam(const st_TeamInstance_HeroTeam* pTeam, bool bSave, CUserDataReplyWrite* pWrite);
    CGuiTeamModel();

    static CGuiTeamModel* s_pShared;
};

#endif
