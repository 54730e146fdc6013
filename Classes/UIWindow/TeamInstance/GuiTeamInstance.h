#ifndef __GUI_TEAM_INSTANCE_H__
#define __GUI_TEAM_INSTANCE_H__

#include <string>

#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "UIWindow/UIWindow.h"

namespace ns_TeamInstance {
const int c_nBookMarks = 10;
const int c_nSlots = eTeamInstance_Member_Count;
// How far right of the tenth bookmark the friend bookmark stands when the row is full.
const float c_fFriendOffset = 75.0f;
}  // namespace ns_TeamInstance

// Window 58, the card teams: a row of bookmarks over the player's teams (and a read-only friend
// team), the chosen team's five members, its combination skill or the combinations its heroes
// belong to, and its team equipment with the unload request. Opened without parameters.
//
// Events: 1 shows the card team at the current bookmark again (after window 62 saved it);
// 8 and 9 redraw the equipment panel (after windows 61 and 63 put one on).
class CGuiTeamInstance : public CUIWindow
{
public:
    CGuiTeamInstance();
    ~CGuiTeamInstance() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_TeamInstance; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    // Bookmarks. bRebuild false keeps the model (and a team made on the client) as it is.
    void initBookMarkWithTeamBeginIndex(int nBegin, bool bRebuild = true);
    void SetAddorLockSymbol(int nTeams);
    void changeBookMarkForTeamNumIndex(int k);
    void highLightBookMarkWtihTeamNum(int nTeamNum);
    void popLockPrompt();

    // The current team's pictures by team flags.
    void processSC_TNCardTeam(ETeamInstance_TeamFlags eFlags);
    void doProcessCustom_TeamCombo_Equipment(const std::string& strEquipmentID, ETeamInstance_TeamFlags eFlags);
    void handleToDecideDisplayTeamSkillOrTeamCombo();
    void processUIList_TeamCombo();

    void handleUISpriteButton_BookMark_Array(int nTag);
    void handle_UISpriteButton_BookMark_Lock_Or_Add();
    void handle_UISpriteButton_BookMark_Friend();
    void handle_UISpriteButton_BookMark_LeftArrow();
    void handle_UISpriteButton_BookMark_RightArrow();
    void handle_UISpriteButton_BookMark_AddNewTeam();
    void handle_UISpriteButton_BookMarkDetail_Item(int nTag);
    void handle_UISpriteButton_TeamCombo_EquipmentChange();
    void handle_UISpriteButton_Add_TeamCombo_Equipment();
    void handle_UISpriteButton_TeamCombo_EquipmentUnload();
    void handle_UISpriteButton_AllTeamCombo();
    void handle_UISpriteButton_Close();
    void handleResponseDataForUnloadEquipment(void* pData);

    int getBookMarkBeginIndex() const { return m_nBookMarkBeginIndex; }
    int getCurBookMarkIndex() const { return m_nCurBookMarkIndex; }
    bool canAddTeam() const { return m_bCanAddTeam; }
    const st_TeamInstance_TeamEquipment& getEquipmentRequest() const { return m_stEquipment; }

private:
    void onBookMark(int nNumber) { handleUISpriteButton_BookMark_Array(nNumber - 1); }
    void onMemberSlot(int nNumber) { handle_UISpriteButton_BookMarkDetail_Item(nNumber - 1); }
    void drawMember(int nSlot, ETeamInstance_TeamFlags eFlags);
    void showTeamPower(const SC_TNCardTeam* pTeam);
    void setBookMarkBackground(const char* szName, bool bSelected);
    // Stores the unload's returned team and the unloaded equipment; false, changing nothing, when
    // a write fails.
    bool applyUnloadReply(const char* szReply);

    int m_nBookMarkBeginIndex = 0;
    int m_nCurBookMarkIndex = 0;
    bool m_bCanAddTeam = false;
    st_TeamInstance_TeamEquipment m_stEquipment;
    // The friend team while it is the model's current team; the model points at it.
    TNCardTeamItem m_friendItem;
};

#endif
