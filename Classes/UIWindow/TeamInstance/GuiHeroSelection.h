#ifndef __GUI_HERO_SELECTION_H__
#define __GUI_HERO_SELECTION_H__

#include <deque>
#include <memory>
#include <string>

#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

struct SC_TNUserHeroCards;

namespace ns_HeroSelection {
const int c_nSlots = eTeamInstance_Member_Count;
const int c_nFilters = 6;
}  // namespace ns_HeroSelection

// Window 62, team formation: the five heroes of the card team current in the card-team model,
// edited with the own hero list (six element filters), slot taps and drags, and sent as a
// card-team create or change. Opened without parameters.
class CGuiHeroSelection : public CUIWindow
{
public:
    CGuiHeroSelection();
    ~CGuiHeroSelection() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_HeroSelection; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // Slots and totals.
    void processHeroTeam(const st_TeamInstance_HeroTeam* pTeam);
    void resetControlWithTeamInstance_Member(int nSlot);
    void processTNUserHeroCardsID(const std::string& strID, int nSlot);
    void processTNUserHeroCard(const SC_TNUserHeroCards* pCard, int nSlot);
    void UpdateSkillDesForTeamAfterChangeTeamMemberTemp();

    // Choosing and dropping heroes; positions are within the current filter's list.
    void selectMemberWithListIndex(int nIndex);
    void unselectMemberWithListIndex(int nIndex);
    void unSelectMemberWithStrTNUserHeroCardsID(int nSlot);

    // The drag button over the slots.
    void onBtnDragBegan();
    void onBtnClicked();
    void onBtnDragEnded();
    // The slot 0 to 4 under a point in world (GL) coordinates, else -1.
    int checkStartMember(const cocos2d::CCPoint& ptWorld);
    void swapDataFromMemberBeforeToMemberAfter(int nStart, int nEnd);

    bool checkTeamModified() const;
    void processHeroSelectionAgain_List();
    void processHeroSelectionAgain_ListByProperty(int nFilter);

    void handleUISpriteButton_HeroSelection_HeroSelected(int nTag);
    void handleUISpriteButton_HeroSelection_HeroInfo(int nTag);
    void handleUIButton_Filter(int nFilter);
    void handleUISpriteButton_Close();
    void handleUISpriteButton_AllTeamCombo();
    void handleUISpriteButton_UpdateTeamMember();
    void handleResponseDataForUpdateTeam(void* pData);

    const std::string& slotId(int nSlot) const { return m_strSlotIds[nSlot]; }
    int getFilter() const { return m_nFilter; }
    int getTotal(int nElement) const { return m_nTotals[nElement]; }

private:
    void showTotals();
    // The line-up's combination skill, its caption only with a skill to name.
    void showTeamSkillName(const std::string& strName);
    void recountTotals();
    void drawSlot(int nSlot);
    void clearDragWidgets();
    void markListEntry(const std::string& strID, bool bChosen);
    // Fills a list entry once the list builds it (at once, or when it scrolls into view).
    void fillQueuedEntry(void* pData);

    int m_nFilter = 0;
    // The heroes of the list's entries by position; a queued entry is filled from the model's
    // card of its id when built, so it shows the hero's selection at that moment.
    struct SC_QueuedEntry
    {
        std::string strID;
        int nTag;
    };
    std::deque<SC_QueuedEntry> m_queuedEntries;
    std::unique_ptr<st_TeamInstance_HeroTeam> m_pSavedTeam;
    st_TeamInstance_HeroTeam m_sentTeam;
    std::string m_strSlotIds[ns_HeroSelection::c_nSlots];
    int m_nTotals[7] = {};
    int m_nDragStart = -1;
    int m_nDragEnd = -1;
    int m_nTapMark = 0;
    cocos2d::CCPoint m_ptDragHome;
};

#endif
