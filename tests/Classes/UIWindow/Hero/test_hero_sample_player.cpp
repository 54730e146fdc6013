// The hero windows as the stand-in server's sample player meets them: its own cards and the
// sample definition tables, a row of the college and every button of the detail tapped through
// the view. Each tap opens its window, asks for confirmation or says why it cannot.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "ReplySaves.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Hero/GuiHeroSelected.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"

namespace herotest {
namespace {

using windowkit::WindowDriver;

// No window: the tap opens none.
const E_UIWindowId kOpensNone = static_cast<E_UIWindowId>(-1);

// The rows of one sample definition file of the stand-in server.
std::string sampleDefinitionFileRows(const char* szTable)
{
    std::ifstream in(std::string(TARNELS_SERVER_DATA) + "definitions/" + szTable + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (s.find('[') == std::string::npos) return "[]";
    return s.substr(s.find('['), s.rfind(']') - s.find('[') + 1);
}

std::vector<int> sampleOpeningInts(cc_params params)
{
    std::vector<int> values;
    for (std::size_t i = 1; i <= params.size(); ++i) values.push_back(params.get_param(i)->getInt());
    return values;
}

class HeroSamplePlayerTest : public ::testing::Test
{
protected:
    HeroSamplePlayerTest()
    {
        CGUIHeroUpgradeData::purgeShared();
        for (const char* szTable : {"HeroDefinition", "SkillDefinition", "SkillEffectDefinition", "UpgradationDefinition",
                                    "LevelDefinition", "ExpCardDefinition", "TeamCombDefinition", "GoodsDefinition"})
            d.definitions(szTable, sampleDefinitionFileRows(szTable));
        windowkit::sampleUser(d);
    }
    ~HeroSamplePlayerTest() override
    {
        d.manager()->clearAllUIWnd();
        d.step(2);
        CGUIHeroUpgradeData::purgeShared();
    }
    std::string lastPrompt()
    {
        std::vector<windowkit::Prompt> prompts = d.prompts();
        return prompts.empty() ? "<none>" : prompts.back().text;
    }

    WindowDriver d;
};

// The windows show a stored hero power beside others they work out from the stats, and a team's
// stored power beside its heroes: the sample cards must agree with the server's rule for both.
TEST_F(HeroSamplePlayerTest, StoredPowersFollowTheStatsAndTeamsAddTheirHeroes)
{
    CUserData* pUser = CUserData::shared();
    ASSERT_FALSE(pUser->m_mapTNUserHeroCards.empty());
    ASSERT_FALSE(pUser->m_mapUserCardTeam.empty());
    std::map<std::string, int> power;
    for (const auto* pCards : {&pUser->m_mapTNUserHeroCards, &pUser->m_mapTNFriendHeroCards})
        for (const auto& entry : *pCards) {
            const SC_TNUserHeroCards& c = *entry.second;
            EXPECT_EQ(c.HeroPower, CGUIHeroUpgradeData::getPowerNum(c.HP, c.RestoreHP, c.AttackPower, c.DefensePower))
                << entry.first;
            power[entry.first] = c.HeroPower;
        }
    for (const auto* pTeams : {&pUser->m_mapUserCardTeam, &pUser->m_mapFriendCardTeam})
        for (const auto& entry : *pTeams) {
            int nSum = 0;
            for (const SC_TNCardTeamMember& m : entry.second->vecCardTeamMember) nSum += power[m.TNUserHeroCardsID];
            EXPECT_EQ(entry.second->TeamPower, nSum) << entry.first;
        }
}

TEST_F(HeroSamplePlayerTest, EveryButtonOfTheDetailAnswersATap)
{
    CUIWindow* pCollege = d.push<CUIWindow>(E_UIWND_HeroCollege);
    ASSERT_TRUE(pCollege);
    d.step(2);
    // The college's first row is the sample's strongest hero in use: 凯莎, card 101.
    KelvoUI::CUIInterface* pRow = wndtest::item(pCollege, "UIList_list", 0);
    ASSERT_TRUE(pRow);
    KelvoUI::CUINode* pSelect = pRow->getUINodeByName("Button_Select");
    ASSERT_TRUE(pSelect);
    const cocos2d::CCSize size = pSelect->CCNode::getContentSize();
    const cocos2d::CCPoint at = pSelect->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
    d.harness().tap(at.x, at.y);
    d.step(2);
    auto* w = dynamic_cast<CGuiHeroSelected*>(d.held(E_UIWND_HeroSelected));
    ASSERT_TRUE(w && d.isOpen(E_UIWND_HeroSelected));
    EXPECT_EQ(d.text(w, "Text_Card_Name"), "凯莎");
    EXPECT_EQ(d.text(w, "Text_SkillName"), "余烬长枪");
    EXPECT_EQ(d.text(w, "Text_SkillRatio"), "2/2");
    EXPECT_NE(d.text(w, "Text_UpRatio"), "");

    struct Case
    {
        const char* button;
        E_UIWindowId opens;       // kOpensNone: none
        std::vector<int> params;  // of that opening, when it takes integers
        const char* prompt;       // "<none>" when none
        const char* confirm;      // window 84's text, or "<none>"
    };
    const Case cases[] = {
        // Level 18 of the player's cap of 32, with exp cards: the level-up window.
        {"Button_Upgrade", E_UIWND_HeroUpgrade, {}, "<none>", "<none>"},
        // Level 18 of the hero's 40.
        {"Button_Evolution", kOpensNone, {}, "E_Btn_HeroEvoEventLvNotEnough", "<none>"},
        // Two skill cards of two for level 3, below the hero's four stars.
        {"Button_SkillUp", kOpensNone, {}, "<none>", "HeroSkillUpCostConfirm(2000)"},
        // Every sample hero stands in a team.
        {"Button_Resolve", kOpensNone, {}, "HeroUsed", "<none>"},
        {"Button_Show_DetailDes", E_UIWND_CommonTeamComboTip, {1, 2, 3, 5, 6, 3}, "<none>", "<none>"},
        {"Button_DebrisAdd", E_UIWND_GoodSource, {2, 1}, "<none>", "<none>"},
        {"Button_SkillAdd", E_UIWND_GoodSource, {4, 1}, "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < 300 && !d.prompts().empty(); ++i) d.step(1);
        const std::size_t nOpened = c.opens == kOpensNone ? 0 : d.openedWith(c.opens).size();
        d.tap(w, c.button);
        d.step(2);
        EXPECT_EQ(lastPrompt(), c.prompt);
        auto* pConfirm = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
        EXPECT_EQ(pConfirm && d.isOpen(E_UIWND_PromptHandle) ? pConfirm->getContent() : "<none>", c.confirm);
        if (c.opens != kOpensNone) {
            ASSERT_EQ(d.openedWith(c.opens).size(), nOpened + 1);
            if (!c.params.empty()) { EXPECT_EQ(sampleOpeningInts(d.openedWith(c.opens).back()), c.params); }
            d.manager()->popUIWnd(c.opens);
        }
        d.manager()->popUIWnd(E_UIWND_PromptHandle);
        d.step(2);
        ASSERT_TRUE(d.isOpen(E_UIWND_HeroSelected));
    }
    EXPECT_TRUE(d.methods().empty() || d.methods().back() == "getUserDataInfo");
}

}  // namespace
}  // namespace herotest
