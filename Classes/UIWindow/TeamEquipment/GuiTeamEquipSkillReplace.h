#ifndef __GUI_TEAM_EQUIP_SKILL_REPLACE_H__
#define __GUI_TEAM_EQUIP_SKILL_REPLACE_H__

#include <memory>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

struct SC_SkillDefinition;

namespace ns_TeamEquipSkillReplace {
// The item's prompt picture: enough pieces to compose a gene, or not.
extern const char* const szTextureCompound[2];
}  // namespace ns_TeamEquipSkillReplace

// Window 98: every skill a team equipment can carry, each with the player's gene of it; a gene
// is composed from pieces here, its pieces' sources looked up, or it is picked for window 99.
class CGuiTeamEquipSkillReplace : public CUIWindow
{
public:
    // The player's state of a skill's gene.
    enum E_GeneState : int
    {
        GS_Owned = 1,
        GS_CanCompose = 2,
        GS_PiecesShort = 3,
    };
    struct SC_GeneReplaceInfo
    {
        int nSkillID = 0;
        // The gene stack to spend, or the piece stack to compose; empty with neither.
        std::string strStorageKey;
        int nState = GS_PiecesShort;
        int nGoodsID = 0;
    };

    E_UIWindowId getUIWndId() override { return E_UIWND_TeamEquipSkillReplace; }
    int onRegister() override;
    // (current skill id) or nothing for an equipment without a skill.
    void onInit(cc_params* pParams) override;

    void onInitUI(int nSkillID);
    void initList();
    const std::vector<std::unique_ptr<SC_GeneReplaceInfo>>& getGeneList() const { return m_vecGene; }

    // The skill's name, card, frame and description on the named widgets of a window.
    static void showSkill(CUIWindow* pWindow, const SC_SkillDefinition* pSkill);

private:
    void onBtnClick_Button_Close();
    void onBtnClick_SkillSelect(void* pInfo);
    void handlePieceCompoundResponseData(void* pReply);

    int m_nCurSkillID = -1;
    std::vector<std::unique_ptr<SC_GeneReplaceInfo>> m_vecGene;
};

#endif
