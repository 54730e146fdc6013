#ifndef __GUI_RELIEF_TROOPS_TROOPS_H__
#define __GUI_RELIEF_TROOPS_TROOPS_H__

#include <vector>

#include "DataPool/UserData/UserDataStructure.h"
#include "UIWindow/UIWindow.h"

// Window 52: the relief troop, the friend team the player borrowed, with its five slots, its
// equipment, power, daily use and team skill. Shows the first stored friend team.
class CGuiReliefTroopsTroops : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsTroops; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // Reloads the copies of the stored friend teams, in ascending team id order.
    void updateReliefTroops();
    void clearTroopInfo();
    void updateTroopInfo(int nTeam);
    void updateReliefTroopsInfo(int nTeam);

private:
    void onBtnClick_Close();
    void onBtnClick_Add();
    void onBtnClick_Hero();
    void onBtnClick_Troops();
    void showTroopPanels(bool bShown);

    std::vector<SC_TNCardTeam> m_vecTeams;
};

#endif
