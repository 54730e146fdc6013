#ifndef __GUI_TEAM_EQUIPMENT_DETAIL_H__
#define __GUI_TEAM_EQUIPMENT_DETAIL_H__

#include <string>

#include "UIWindow/UIWindow.h"
#include "base/ccTypes.h"

struct SC_TNUserEquipment;

// Window 96: one team equipment of the player, with its upgrade, its attribute points and its
// skill, and the gene that would give it the skill of the card team that uses it.
class CGuiTeamEquipmentDetail : public CUIWindow
{
public:
    // What the gene button does.
    enum E_GeneAction : int
    {
        GA_None = 0,
        GA_ShowSource = 1,
        GA_Compose = 2,
        GA_Equip = 3,
    };

    E_UIWindowId getUIWndId() override { return E_UIWND_TeamEquipmentDetail; }
    int onRegister() override;
    // (equipment key)
    void onInit(cc_params* pParams) override;
    // 1: refresh from the stored key.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onInitUI(std::string strKey);

    int getResetGain() const { return m_nResetGain; }
    int getGeneAction() const { return m_nGeneAction; }
    int getSkillID() const { return m_nSkillID; }
    const std::string& getGeneStorageKey() const { return m_strGeneStorageKey; }
    const std::string& getPieceStorageKey() const { return m_strPieceStorageKey; }

protected:
    // The level, symbols and upgrade cost as the server's records now have them.
    void onPaidHoldEnded() override { onInitUI(m_strKey); }

private:
    void resetMagicStoneGainPiont(int nEquipLevel, int nGoodsID);
    void initSymbol(int nLevel);
    void initAttribute(const SC_TNUserEquipment* pEquip);
    void initSkillAttribute(const SC_TNUserEquipment* pEquip);
    void showSkillLine(const SC_TNUserEquipment* pEquip, int nSkillLimit);
    void showGeneBlock(const SC_TNUserEquipment* pEquip, int nTeamSkillID);
    void showPanels(bool bI, bool bII, bool bIII);

    void onBtnClick_Button_Close();
    void onBtnClick_Button_EquipUpgrade();
    void onBtnClick_Button_Symbol(int nNumber);
    void onBtnClick_Button_ResetRemainder();
    void onBtnClick_Button_AttackAdd();
    void onBtnClick_Button_DefenceAdd();
    void onBtnClick_Button_HPAdd();
    void onBtnClick_Button_RestoreAdd();
    void onBtnClick_Button_ItemIAddSkill();
    void onBtnClick_Button_ItemIIReplaceSkill();
    void onBtnClick_Button_ItemIIAdd();
    void onBtnClick_Button_ItemIII();
    // The checks of an attribute's add button, then its point request.
    void addPoint(const char* szButton, bool bAtLimit, int nPointType);

    void handleEquipUpgradeResponseData(void* pReply);
    void handleEquipPointResponseData(void* pReply);
    void handlePieceCompoundResponseData(void* pReply);
    void handleReplaceSkillResponseData(void* pReply);
    // A refused reply's message; false then.
    bool replyAccepted(int nParsed);
    void updateHubGold();
    void prompt(const char* szKeyword);

    std::string m_strKey;
    bool m_bNoPoints = true;
    bool m_bAttackLimit = false;
    bool m_bDefenceLimit = false;
    bool m_bHPLimit = false;
    bool m_bRestoreLimit = false;
    bool m_bSkillLimit = false;
    int m_nResetGain = 0;
    int m_nUpgradeCost = 0;
    bool m_bSymbolsSufficient = true;
    int m_nShortSlot = 0;
    int m_nGeneAction = GA_None;
    int m_nSkillID = -1;
    std::string m_strGeneStorageKey;
    // The pieces a compose merges into a gene: the stack of the same goods as the gene.
    std::string m_strPieceStorageKey;
    int m_arrSymbolID[6] = {-1, -1, -1, -1, -1, -1};
    // The layout's colours, given back by each refresh before it marks a shortage.
    cocos2d::ccColor3B m_costColour = cocos2d::ccc3(255, 255, 255);
    cocos2d::ccColor3B m_arrSymbolColour[6];
};

#endif
