// Window 23: one skill at one level, its pop-in and the mask that swallows touches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIWindow/Hero/GuiHeroSkillDes.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINoteLayer.h"

using windowkit::WindowDriver;

namespace {

// Skill 7 has effect rows for levels 1 and 2, skill 8 has a definition but no effect row, and
// there is no skill 9. The cases below depend on each of these gaps, so a row added here can
// change what they test.
class SkillDes : public ::testing::Test
{
protected:
    SkillDes()
    {
        d.definitions("SkillDefinition", R"([
          {"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png","SkillDescription":"Shields."},
          {"SkillDefinitionID":8,"SkillName":"Ember","SkillIcon":"skill_2.png","SkillDescription":"Burns."}])");
        d.definitions("SkillEffectDefinition", R"([
          {"SkillDefinitionID":7,"SkillLevel":1,"SkillDescription":"Shields the team for one turn."},
          {"SkillDefinitionID":7,"SkillLevel":2,"SkillDescription":"Shields the team for two turns."}])");
    }
    WindowDriver d;
};

TEST_F(SkillDes, TheLevelsEffectFillsTheNotePadAndTheDialogPopsIn)
{
    // An empty notes list does not settle whether the dialog pops in, so bPops is listed apart:
    // skill 7 at level 5 has no row for that level and still pops, while skill 8, with no effect
    // row at all, opens at full size.
    struct Case
    {
        int nSkill, nLevel;
        const char* name;
        std::vector<std::string> notes;
        bool bPops;
    } cases[] = {
        {7, 2, "Stone Wall", {"Shields the team for two turns."}, true},
        {7, 5, "Stone Wall", {}, true},  // no row for the level: the pad as laid out
        {8, 1, "Ember", {}, false},      // a skill without any effect row
        {9, 1, "", {}, false},           // no such skill
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSkill) + "/" + std::to_string(c.nLevel));
        CUIWindow* w = d.push(E_UIWND_HeroSkillDes, {c.nSkill, c.nLevel});
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w, "Text_Card_Name"), c.name);
        // An unknown skill gives an empty name, and its icon is left unchecked.
        if (c.name[0]) {
            EXPECT_EQ(d.image(w, "Textrue_Card_Icon"), c.nSkill == 7 ? "skill_7.png" : "skill_2.png");
        }
        EXPECT_EQ(d.notes(w, "NotePad_Card_Desc"), c.notes);
        if (!c.notes.empty()) {
            auto* pPad = w->getUINodeAs<KelvoUI::CUINode_NotePad>("NotePad_Card_Desc");
            ASSERT_TRUE(pPad && pPad->getNoteLayer());
            const cocos2d::ccColor3B colour = pPad->getNoteLayer()->getDefaultTextColor();
            EXPECT_EQ(colour.r, 255);
            EXPECT_EQ(colour.g, 255);
            EXPECT_EQ(colour.b, 144);
        }
        // Seven samples hold the start and six steps of growth: sample 3 is 3/6 = 0.5 and sample 6
        // is 6/6 = 1. A frame stepped between the push and this call would shift them.
        const std::vector<float> trace = d.scaleTrace(w, "Custom_Wnd_Container", 7);
        if (c.bPops) {
            // The action's first step is at no time: 0, then a sixth a frame.
            EXPECT_FLOAT_EQ(trace[0], 0.0f);
            EXPECT_FLOAT_EQ(trace[3], 0.5f);
            EXPECT_FLOAT_EQ(trace[6], 1.0f) << "full size after 6 frames (0.1 s)";
        } else {
            EXPECT_EQ(trace, std::vector<float>(7, 1.0f));
        }
        // Closed before the next case, so that each trace starts from a newly opened window.
        d.manager()->popUIWnd(E_UIWND_HeroSkillDes);
        d.step(1);
    }
}

TEST_F(SkillDes, OnlyTheCloseButtonClosesIt)
{
    CUIWindow* w = d.push(E_UIWND_HeroSkillDes, {7, 1});
    ASSERT_TRUE(w);
    // Eight frames outlast the six-frame pop-in, so the buttons are fired with the window at full
    // size.
    d.step(8);
    // The mask answers the tap with one "swallow" line in the log and must leave the window open.
    d.fire(w, "Button_Mask");
    d.step(1);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSkillDes));
    EXPECT_EQ(d.logLines("swallow"), 1);
    d.fire(w, "Button_Wnd_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillDes));
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 0);
}

}  // namespace
