/*
 * Binds one team combination to list rows through CGuiTeamComboItem and CGuiAllTeamComboItem and
 * reads the result back from the widgets by name. The fixture loads heroes, skills, the
 * combination and the player's records and then opens the equipment window, whose list gets a new
 * row for a test to fill. After binding, the tests step some frames, so that an unretained binder
 * is gone, and then press the row's button. What counts in the end is the parameter list the tip
 * window opens with, because the row has to keep that data without its binder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipment.h"
#include "UIWindow/TeamInstance/GuiAllTeamComboItem.h"
#include "UIWindow/TeamInstance/GuiTeamComboItem.h"
#include "equipment_test_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;
using windowkit::WindowDriver;

namespace equiptest {
namespace {

// Members: hero 1 (owned at star 4 with skill 1), hero 2 (1 chip of 40), hero 9 (no star-1
// definition), hero 4 (needs no chips), hero 1 again with a skill the player's card lacks.
class ComboRowTest : public EquipmentTest
{
protected:
    ComboRowTest()
    {
        // Hero 9 has a row for five stars but none for one star, which makes slot 3 the slot
        // without a definition. The player's card below names 1004, an id without a row in this
        // table, and slot 1 must still count as owned.
        d.definitions("HeroDefinition", R"([
          {"HeroDefinitionID":1001,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,"SmallIcon":"hero_s_1.png","MergerAmount":40},
          {"HeroDefinitionID":1101,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":1,"SmallIcon":"hero_s_2.png","MergerAmount":40},
          {"HeroDefinitionID":1905,"HeroNum":9,"HeroName":"Late","Porperty":3,"MinStars":5,"SmallIcon":"hero_s_3.png","MergerAmount":40},
          {"HeroDefinitionID":1301,"HeroNum":4,"HeroName":"Dara","Porperty":4,"MinStars":1,"SmallIcon":"hero_s_4.png","MergerAmount":0}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":3,"SkillName":"Pearl Shift","SkillIcon":"skill_3.png",
                                               "SkillDescription":"Shifts a row"}])");
        // Slots 1 to 5 hold heroes 1, 2, 9, 4, 1 and the combination's skill is 3. The tip checks
        // expect these six numbers in this order, so a change here has to be made there too.
        d.definitions("TeamCombDefinition", R"([{"TeamCombDefinitionID":1,"TeamCombName":"Fire and Tide","SkillDefinitionID":3,
          "TeamMember1":1,"Member1Skill":1,"TeamMember2":2,"Member2Skill":2,"TeamMember3":9,"Member3Skill":0,
          "TeamMember4":4,"Member4Skill":4,"TeamMember5":1,"Member5Skill":5}])");
        // The storage entry with goods type 2 and goods id 2 is the one chip of hero 2, which the
        // chip count test shows as "1/40". No other hero has chips.
        d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":1004,"SkillDefinitionID":1,"Stars":4}],
                          "TNStorage":[{"TNStorageID":"c2","GoodsType":2,"GoodsID":2,"Amount":1}]})");
        m_pWindow = d.push<CGuiTeamEquipment>(E_UIWND_TeamEquipment);
    }
    const SC_TeamCombDefinition* combination() { return CDefinitionData::shared()->getSCTeamCombDefinitionAll().at(0); }
    // A new row of the item layout at the end of the window's list.
    CUIInterface* addRow(const char* szFile)
    {
        // A result of zero or less from adding the item counts as a failure and gives null, as
        // does a missing list. The tests therefore assert the row before they use it. The new item
        // is taken from the end, at count minus one.
        auto* pList = dynamic_cast<CUINode_List*>(m_pWindow->getUINodeByName("UIList_list"));
        if (!pList || pList->addListItemWithUIFile(szFile) <= 0) return nullptr;
        return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
    }
    static std::string text(CUIInterface* pRow, const std::string& strName)
    {
        auto* pText = dynamic_cast<CUINode_Text*>(pRow->getUINodeByName(strName.c_str()));
        // EXPECT_TRUE notes a missing node but does not leave the function, so the return line
        // still has to test for null. The name is printed because many nodes go through this
        // helper.
        EXPECT_TRUE(pText) << strName;
        return pText && pText->getText() ? pText->getText() : "";
    }
    static CUINode_Texture* image(CUIInterface* pRow, const std::string& strName)
    {
        auto* pImage = dynamic_cast<CUINode_Texture*>(pRow->getUINodeByName(strName.c_str()));
        EXPECT_TRUE(pImage) << strName;
        return pImage;
    }
    // Puts the slot number into a node name. The patterns must keep the layout's own spelling,
    // which differs between nodes ("UITexture" for frame and icon, "UITextrue" for the mask),
    // since the nodes are found by that name.
    static std::string member(const char* szPattern, int nMember)
    {
        char name[96];
        std::snprintf(name, sizeof(name), szPattern, nMember);
        return name;
    }
    static void tapCombination(CUIInterface* pRow)
    {
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("UIButton_TeamComboItem"));
        // A failed ASSERT leaves this helper but not the test that called it. The test then fails
        // at its check of the tip's parameters as well.
        ASSERT_TRUE(pButton && pButton->getMenuItem());
        pButton->getMenuItem()->activate();
    }
    std::vector<int> tipParams()
    {
        // Joins the parameters of every opening of the tip into one flat list, oldest first.
        // get_param counts from 1, hence the loop from 1 up to and including the size. Two
        // openings with six numbers give twelve entries.
        std::vector<int> out;
        for (cc_params& params : d.openedWith(E_UIWND_CommonTeamComboTip))
            for (std::size_t i = 1; i <= params.size(); ++i) out.push_back(params.get_param(i)->getInt());
        return out;
    }

    CGuiTeamEquipment* m_pWindow = nullptr;
};

// Slot 5 is hero 1 again, but it asks for skill 5 while the player's card has skill 1, so it is
// masked although slot 1 with the same hero is not.
TEST_F(ComboRowTest, TeamComboRowShowsMembersOwnershipAndTheSkill)
{
    CUIInterface* pRow = addRow("TeamComboItem.uii");
    ASSERT_TRUE(pRow);
    // Read before the binder runs: slot 3 has no definition, and its name must still be this
    // layout text afterwards.
    const std::string strLayoutName = text(pRow, "UIText_TeamComboItem_Member3_Name");
    {
        // The block ends the pointer's life together with its use. The binder is not retained, so
        // it must not be touched after the frames below.
        CGuiTeamComboItem* pBinder = CGuiTeamComboItem::create();
        pBinder->processTNUserHeroDefinitionForTeamCombDefinition(combination(), pRow);
    }
    d.step(2);  // the binder's autorelease pool drains
    EXPECT_EQ(text(pRow, "UIText_TeamComboItem_Name"), "Fire and Tide");
    EXPECT_EQ(text(pRow, "UIText_TeamComboItem_SkillDescription"), "Shifts a row");
    struct Member
    {
        int n;
        const char* name;
        const char* icon;
        int star;
        bool mask;
    };
    // Slot 2 has a chip but no card and slot 4 needs no chips at all, and both are masked: chips
    // do not make a hero owned. Slot 3 expects the frame for star 0 and no mask; its empty name
    // and icon are not compared.
    for (const Member& m : {Member{1, "Aria", "hero_s_1.png", 1, false}, Member{2, "Brann", "hero_s_2.png", 1, true},
                            Member{3, "", "", 0, false}, Member{4, "Dara", "hero_s_4.png", 1, true},
                            Member{5, "Aria", "hero_s_1.png", 1, true}}) {
        SCOPED_TRACE(m.n);
        EXPECT_EQ(image(pRow, member("UITexture_TeamComboItem_Member%d_Frame", m.n))->getImageName(),
                  CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(m.star)));
        CUINode_Texture* pIcon = image(pRow, member("UITexture_TeamComboItem_Member%d_Icon", m.n));
        if (m.n == 3) {
            // No sprite at all and a sprite without a texture both count as an empty icon.
            EXPECT_EQ(pIcon->getSprite() ? pIcon->getSprite()->getTexture() : nullptr, nullptr);
            EXPECT_EQ(text(pRow, "UIText_TeamComboItem_Member3_Name"), strLayoutName);
        } else {
            EXPECT_EQ(pIcon->getImageName(), m.icon);
            EXPECT_EQ(text(pRow, member("UIText_TeamComboItem_Member%d_Name", m.n)), m.name);
        }
        EXPECT_EQ(image(pRow, member("UITextrue_TeamComboItem_Member%d_MASK", m.n))->isVisible(), m.mask);
    }

    // The binder is gone; the button still opens the tip with the members and the skill.
    tapCombination(pRow);
    d.step(1);
    // The five hero numbers in slot order, then skill 3. Hero 9 is passed on although it has no
    // definition, and the members' own skills (1, 2, 0, 4, 5) are not part of the list.
    EXPECT_EQ(tipParams(), (std::vector<int>{1, 2, 9, 4, 1, 3}));
}

TEST_F(ComboRowTest, AllCombinationsRowCountsTheChips)
{
    CUIInterface* pRow = addRow("AllTeamComboItem.uii");
    ASSERT_TRUE(pRow);
    CUINode_Texture* pBar3 = image(pRow, "UITextrue_TeamComboItem_Member3_Fragment_Progress");
    // Half full is a value that no other slot expects, so a binder that wrote 0 or 1 to the bar of
    // the undefined member would be noticed.
    pBar3->setProgress(0.5f);
    {
        CGuiAllTeamComboItem* pBinder = CGuiAllTeamComboItem::create();
        pBinder->processTNUserHeroDefinitionForTeamCombDefinition(combination(), pRow);
        // A slot out of range changes nothing.
        pBinder->setTeamComboItem_Member_Fragment_Num(7, nullptr);
        // The two calls try a slot above the range and one below it, both with a null row. They
        // come before the checks, so a stray write to a real slot would show in the table below.
        pBinder->setTeamComboItem_Member_Fragment_Bar_Progress(-1, nullptr);
    }
    d.step(2);
    EXPECT_EQ(text(pRow, "UIText_TeamComboItem_Name"), "Fire and Tide");
    // This layout puts the skill's name into the description text, where the other row shows
    // "Shifts a row".
    EXPECT_EQ(text(pRow, "UIText_TeamComboItem_SkillDescription"), "Pearl Shift");
    EXPECT_EQ(image(pRow, "UITextrue_Skill_Icon")->getImageName(), "skill_3.png");
    struct Member
    {
        int n;
        const char* chips;
        float progress;
        const char* property;
        bool mask;
    };
    // Slot 4 needs 0 chips, so a plain ratio would divide 0 by 0; the bar is expected full
    // instead. Slot 1 shows "0/40" and an empty bar although the hero is owned, because chips and
    // cards are counted apart.
    for (const Member& m : {Member{1, "0/40", 0.0f, "Porperty2.png", false}, Member{2, "1/40", 1.0f, "Porperty1.png", true},
                            Member{3, "", 0.5f, "", false}, Member{4, "0/0", 1.0f, "Porperty4.png", true},
                            Member{5, "0/40", 0.0f, "Porperty2.png", true}}) {
        SCOPED_TRACE(m.n);
        EXPECT_EQ(text(pRow, member("UIText_TeamComboItem_Member%d_Fragment_Num", m.n)), m.chips);
        EXPECT_FLOAT_EQ(image(pRow, member("UITextrue_TeamComboItem_Member%d_Fragment_Progress", m.n))->getProgress(), m.progress);
        // Without a definition slot 3 has no property to show, so its property image and the chip
        // background are left out.
        if (m.n != 3) {
            EXPECT_EQ(image(pRow, member("UITextrue_TeamComboItem_Member%d_Property", m.n))->getImageName(), m.property);
            EXPECT_FALSE(image(pRow, member("UITextrue_TeamComboItem_Member%d_Fragment_Num_BG", m.n))->isVisible());
        }
        EXPECT_EQ(image(pRow, member("UITextrue_TeamComboItem_Member%d_MASK", m.n))->isVisible(), m.mask);
    }
    tapCombination(pRow);
    d.step(1);
    EXPECT_EQ(tipParams(), (std::vector<int>{1, 2, 9, 4, 1, 3}));
}

TEST_F(ComboRowTest, RowsOutliveTheirBinderUntilTheListDropsThem)
{
    // One binder fills several rows and is released; each row's button keeps working.
    CUIInterface* pFirst = addRow("TeamComboItem.uii");
    CUIInterface* pSecond = addRow("AllTeamComboItem.uii");
    ASSERT_TRUE(pFirst && pSecond);
    CGuiTeamComboItem* pBinder = CGuiTeamComboItem::create();
    // The binder is used again after further rows are added, so the test holds its own reference,
    // which the release below gives back before the buttons are pressed.
    pBinder->retain();
    pBinder->processTNUserHeroDefinitionForTeamCombDefinition(combination(), pFirst);
    CUIInterface* pThird = addRow("TeamComboItem.uii");
    pBinder->processTNUserHeroDefinitionForTeamCombDefinition(combination(), pThird);
    // Binding a null combination to a filled row must leave the row's data alone: the press on
    // this row further down still has to deliver all six numbers.
    pBinder->processTNUserHeroDefinitionForTeamCombDefinition(nullptr, pThird);
    pBinder->release();
    d.step(2);
    tapCombination(pFirst);
    d.step(1);
    // The first tip is closed before the next press, so that the press on the third row opens a
    // tip of its own.
    d.manager()->popUIWnd(E_UIWND_CommonTeamComboTip);
    d.step(1);
    tapCombination(pThird);
    d.step(1);
    // Two tips with six numbers each. A press that found its row's data gone would leave fewer.
    EXPECT_EQ(tipParams().size(), 12u);
    auto* pList = dynamic_cast<CUINode_List*>(m_pWindow->getUINodeByName("UIList_list"));
    // The rows are destroyed here, after their binder. The row pointers above are dead from this
    // point, and the two frames let delayed releases run inside the test.
    pList->removeAllItems();
    d.step(2);
}

}  // namespace
}  // namespace equiptest
