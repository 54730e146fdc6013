#ifndef __GUI_TEAM_COMBO_MODEL_H__
#define __GUI_TEAM_COMBO_MODEL_H__

#include <map>
#include <memory>
#include <vector>

#include "base/CCObject.h"

struct SC_TeamCombDefinition;

// Which combinations the model lists; only the one kind exists.
typedef int ETeamInstance_TeamComboType;
enum
{
    eTeamInstance_TeamComboType_All = 0,
};

// One combination of the list: its id and its row in the definition store (not owned).
struct TeamCombDefinitionItem
{
    int id = 0;
    const SC_TeamCombDefinition* definition = nullptr;
};

// The team combinations the card-team windows show: every combination, and the ones the heroes
// of one team belong to. Reads the definition store once, when created.
class CGuiTeamComboModel : public cocos2d::CCObject
{
public:
    typedef std::map<int, std::unique_ptr<SC_TeamCombDefinition>> TeamComboMap;

    static CGuiTeamComboModel* shared();
    static void purgeShared();
    ~CGuiTeamComboModel() override;

    void initTeamComboModel(ETeamInstance_TeamComboType eType);
    // Every combination, whatever team is current.
    std::vector<TeamCombDefinitionItem> getAllTeamComboWithCurMembers();
    // Refills the map for these hero numbers: each hero gives its first combination by definition
    // order, and a combination shared by several heroes is kept once. Keyed by combination id.
    const TeamComboMap& GetAllTeamComboOfATeam(std::vector<int> vecHeroNum);

private:
    CGuiTeamComboModel() = default;

    std::vector<const SC_TeamCombDefinition*> m_vecAllDefinition;
    std::vector<TeamCombDefinitionItem> m_vecAllItem;
    std::vector<TeamCombDefinitionItem> m_vecCurItem;
    TeamComboMap m_mapTeamCombo;
    bool m_bInitialised = false;
    static CGuiTeamComboModel* s_pShared;
};

#endif
