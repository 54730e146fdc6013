#ifndef __GUI_INSTANCE_STAGE_H__
#define __GUI_INSTANCE_STAGE_H__

#include <string>
#include <vector>

#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/UIWindow.h"

class CInstanceStage;

// One enemy shown on a stage, with its stats at its level.
struct SEnemyInfo
{
    std::string strIcon;
    int nElement = -1;
    std::string strName;
    int nStars = 0;
    int nLevel = 0;
    int nAttack = 0;
    int nDefense = 0;
    int nLife = 0;
    std::string strSkillName;
    SC_NodePosInUI stTipPos;
};

namespace ns_GuiInstanceStage {
// The pattern formatted with the 1-based slot index; logs when the result is empty.
std::string GetRealNameByID(const char* szPattern, int nIndex);
}  // namespace ns_GuiInstanceStage

// Window 26: the first stage of a scene before the player commits to it: title, description,
// stamina line, stars, possible drops and enemies; Attack opens the team window (27), Mop-up
// sweeps a three-star stage (43). Opened from a goods source with a stage id, a finger points at
// Attack. (instance type, world map id, scene id[, target instance id]).
class CGuiInstanceStage : public CUIWindow
{
public:
    CGuiInstanceStage() = default;
    ~CGuiInstanceStage() override = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_InstanceStage; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Any event without parameters redraws.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onClickBtn_Close();
    void onClickBtn_Attack();
    void onClickBtn_Mopup();
    void onSelectedBtn_Bonus(int nIndex);
    void onUnselectBtn_Bonus(int nIndex);
    void onSelectedBtn_Enemy(int nIndex);
    void onUnselectBtn_Enemy(int nIndex);

    void ResponseInsSceneData(void* pData);

    const std::vector<SEnemyInfo>& getEnemies() const { return m_vecEnemy; }

private:
    CInstanceStage* firstStage() const;
    bool SetStage();
    void SetGeneral(CInstanceStage* pStage);
    void SetStars(CInstanceStage* pStage);
    void SetBonus(CInstanceStage* pStage);
    void SetEnemy(CInstanceStage* pStage);
    void PushEnemyInfo(CInstanceStage* pStage);
    void RequestInsSceneData();
    bool verifySyncFiles();
    bool verifyPhysicalPowerAndDailyNum(CInstanceStage* pStage);
    // The tip window of the drop's goods type and its parameters; 0 for a type without a tip.
    int bonusTip(int nIndex, cc_params* pParams);

    int m_nInstanceType = -1;
    int m_nTNWorldMapID = -1;
    int m_nTNInstanceSceneID = -1;
    std::string m_strTargetInstanceID;
    std::string m_strEnemyTitle;
    std::vector<SEnemyInfo> m_vecEnemy;
    // The tip window a drop press opened, closed by its release.
    int m_nOpenBonusTip = 0;
};

#endif
