#ifndef __GUI_INSTANCE_TEAM_H__
#define __GUI_INSTANCE_TEAM_H__

#include <deque>
#include <memory>
#include <string>

#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

struct SC_CombatTeam;
struct SC_CombatTeamMember;
struct SC_TNCardTeam;
struct SC_TNFriendCard;
struct SC_TNUserHeroCards;

namespace ns_GuiInstanceTeam {
const int c_nSlots = 5;
const int c_nBookMarks = 10;
}  // namespace ns_GuiInstanceTeam

// Window 27, team selection: the player's card team by bookmark, its five member slots (own
// heroes or one friend's relief hero), the combination skill and power of the line-up, and
// Fight, which hands the line-up to the battle state of the stage.
//
// Parameters: (type 1 or 2, world map id, scene id, stage index) for an instance stage,
// (3, ActDiffDefinitionID, WhichWeek, stage kind) for an activity.
class CGuiInstanceTeam : public CUIWindow
{
public:
    CGuiInstanceTeam();
    ~CGuiInstanceTeam() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_InstanceTeam; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    void onClickBtn_Close();
    // Bookmark k (0 to 9) tapped.
    void handleUISpriteButton_BookMark_Array(int k);
    void handle_UISpriteButton_BookMark_Lock_Or_Add();
    void initBookMarkWithTeamBeginIndex(int nBegin);
    void SetAddorLockSymbol(int nTeams);
    void popLockPrompt();
    void onClickBtn_Fight();
    void onClickBtn_Relief_Refresh();
    void handleReliefRefreshResponseData(void* pReply);

    // Bookmark k shows the k-th own card team of the card-team model (in team-number order).
    void changeBookMarkForTeamNumIndex(int k);
    // Takes the hero of slot s out of the line-up; nothing for an invalid or empty slot.
    void unSelectMemberWithStrTNUserHeroCardsID(ETeamInstance_Member eSlot);
    // Puts a hero into the first empty slot: an own hero card or, with bRelief, a friend card;
    // false when every slot is taken, the card is unknown or, for a relief hero, one is in.
    bool selectMember(const std::string& strKey, bool bRelief);
    // True when some slot differs from the stored line-up of the bookmark's card team.
    bool checkTeamModified() const;
    void UpdateTeamMember();

    // The battle hand-off.
    void _HandleFight_ComonOrElite();
    void _HandleFight_Acitvity();
    int _SetCombatTeamDataForNew(SC_CombatTeam* pTeam);
    static int _AssignSCCombatTeamMember(SC_CombatTeamMember& member, const SC_TNFriendCard* pCard);
    static int _AssignSCCombatTeamMember(SC_CombatTeamMember& member, const SC_TNUserHeroCards* pCard);
    SC_TNCardTeam* _GetCardTeamSelected() const;
    std::string _GetUserTeamIDSelected() const;
    static SC_TNUserHeroCards* _GetUserHeroCards(const SC_TNCardTeam* pTeam, int nPosition);
    int _GetUsedFriendFlag() const;
    // The combination skill of a full line-up (0 otherwise), its level (the smallest member
    // skill level) and the summed hero power of the slots whose card and hero are known.
    void _CalculateTeamSkillAndTeamPowerNew(int& nSkill, int& nSkillLevel, int& nPower) const;
    void _SetTeamSkillAndPower();

    const std::string& slotId(int s) const { return m_strSlotIds[s]; }
    bool slotIsRelief(int s) const { return m_bFriendMarkers[s]; }
    int getSelectedTeamIndex() const { return m_nSelectedTeamIndex; }
    // The four opening parameters as read: "type,map,scene,index" or "3,difficulty,week,kind".
    std::string paramsText() const
    {
        return m_nInstanceType == 3 ? "3," + std::to_string(m_nActDiffDefinitionID) + "," + std::to_string(m_nWhichWeek) + "," +
                                          std::to_string(m_nStageType)
                                    : std::to_string(m_nInstanceType) + "," + std::to_string(m_nTNWorldMapID) + "," +
                                          std::to_string(m_nTNInstanceSceneID) + "," + std::to_string(m_nStageIndex);
    }
    bool isReliefMode() const { return m_bReliefMode; }
    int getFilter() const { return m_nFilter; }

    // The hero list: own or relief heroes of element filter 0 (all) to 5, rebuilt on a change.
    void onClickBtn_Filter(int nFilter);
    void onClickBtn_OwnedHero();
    void onClickBtn_ReliefHero();
    void processHeroSelectionList();
    // A list item's selection button; the tag is the item's position in the filtered list.
    void handleUISpriteButton_HeroSelection_HeroSelected(int nTag);

    // Slot pictures: drawn from an own or a friend's card, emptied, or all five redrawn from the
    // selected card team's stored members (the slot ids are left alone).
    void processTNUserHeroCard(int s, const SC_TNUserHeroCards* pCard);
    void processTNUserFriendHeroCard(int s, const SC_TNFriendCard* pCard);
    void resetControlWithTeamInstance_Member(int s);
    void _SetMembersRelated();
    void onClickBtn_Member(int s);

    // The drag button over the slots: a drag from a filled slot to another exchanges the two
    // slots (ids with relief markers); a tap on a filled slot takes its hero out.
    void onBtnDragBegan();
    void onBtnClicked();
    void onBtnDragEnded();
    // The slot 0 to 4 under a point in world (GL) coordinates, else -1.
    int checkStartMember(const cocos2d::CCPoint& ptWorld);
    void swapDataFromMemberBeforeToMemberAfter();

private:
    // Bookmark buttons are numbered from 1, the bookmarks from 0.
    void onBookMark(int nNumber) { handleUISpriteButton_BookMark_Array(nNumber - 1); }
    void enableFight();
    void showSwitches();
    void drawSlot(int s);
    void drawSlotPicture(int s, int nHeroID, int nStars, int nLevel, bool bRelief);
    void markListItem(const std::string& strKey, bool bRelief, bool bSelected);
    // Fills a list item once the list builds it (at once, or when it scrolls into view).
    void fillQueuedHeroItem(void* pData);
    void clearDragWidgets();
    int m_nFilter = 0;
    int m_nDragStart = -1;
    int m_nDragEnd = -1;
    int m_nTapMark = 0;
    bool m_bAddAllowed = false;
    // The heroes of the list's items by position; a queued item is filled from the model's card
    // of its id when built, so it shows the hero's selection at that moment.
    struct SC_QueuedHero
    {
        bool bRelief;
        std::string strID;
        int nTag;
        std::size_t nAt;  // its place in the model's list when queued
    };
    std::deque<SC_QueuedHero> m_queuedHeroes;

    std::unique_ptr<st_TeamInstance_HeroTeam> m_pCardTeamCopy;
    st_TeamInstance_HeroTeam m_workingTeam;
    std::string m_strSlotIds[ns_GuiInstanceTeam::c_nSlots];
    bool m_bFriendMarkers[ns_GuiInstanceTeam::c_nSlots] = {};
    bool m_bReliefMode = false;
    int m_nCurrentBookMark = 0;
    int m_nInstanceType = -1;
    int m_nTNWorldMapID = -1;
    int m_nTNInstanceSceneID = -1;
    int m_nStageIndex = -1;
    std::string m_strTNInstanceID;
    int m_nActDiffDefinitionID = -1;
    int m_nWhichWeek = -1;
    int m_nStageType = -1;
    int m_nSelectedTeamIndex = -1;
    // Set by a hand-off that handed a level to an existing state: the record and the mission
    // begin are only for a battle that started.
    bool m_bBattleStarted = false;
};

#endif
