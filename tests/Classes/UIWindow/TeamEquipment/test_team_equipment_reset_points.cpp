// The point reset over the stand-in server's sample player and tables: each item chosen in the
// equipment list (95) and reset from its detail window (96) through the reset window (97) ends
// with the points window 97 showed, all of them free, and the price it showed is what was paid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatchUp.h"
#include "DataPool/UserData/UserData.h"
#include "ReplySaves.h"
#include "UIWindow/UIWindowManager.h"
#include "equipment_test_env.h"

using windowkit::WindowDriver;

namespace equiptest {
namespace {

class EquipmentResetPointsTest : public EquipmentTest
{
protected:
    EquipmentResetPointsTest()
    {
        windowkit::sampleUser(d);
        windowkit::serverProfile(d);
        windowkit::sampleDefinitions({"GoodsDefinition", "EquipPropDefinition", "EquipUpgradeDefinition",
                                      "SymbolDefinition", "SkillDefinition", "TNPriceDefinition"});
    }
};

TEST_F(EquipmentResetPointsTest, TheResetWindowShowsThePointsTheItemThenHolds)
{
    // The sample items in key order, as the list shows them.
    const char* const keys[] = {"201", "202", "203"};
    for (int nRow = 0; nRow < 3; ++nRow) {
        SCOPED_TRACE(keys[nRow]);
        CUIWindow* pList = d.push(E_UIWND_TeamEquipment);
        ASSERT_TRUE(pList);
        d.tapRow(pList, "UIList_list", nRow, "Button_Select");
        ASSERT_TRUE(d.stepUntil([&] { return d.isOpen(E_UIWND_TeamEquipmentDetail); }, "the detail window"));
        d.tap(d.held(E_UIWND_TeamEquipmentDetail), "Button_ResetRemainder");
        ASSERT_TRUE(d.stepUntil([&] { return d.isOpen(E_UIWND_TeamEquipmentReset); }, "the reset window"));
        CUIWindow* pReset = d.held(E_UIWND_TeamEquipmentReset);
        const int nShown = std::stoi(d.text(pReset, "Text_GainNum"));
        const int nPrice = std::stoi(d.text(pReset, "Text_CostDes"));
        const std::pair<int, int> purse = windowkit::serverPurse(d);

        d.tap(pReset, "Button_Reset");
        ASSERT_TRUE(d.pump());
        EXPECT_FALSE(d.isOpen(E_UIWND_TeamEquipmentReset));
        EXPECT_EQ(d.promptTexts(), "");
        const SC_TNUserEquipment* pItem = CUserData::shared()->getSCTNUserEquipment(keys[nRow]);
        ASSERT_TRUE(pItem);
        EXPECT_GT(nShown, 0);
        EXPECT_EQ((std::vector<float>{static_cast<float>(pItem->TotalCredit), pItem->HP, pItem->Attack, pItem->Defense,
                                      pItem->Restore, pItem->Skill}),
                  (std::vector<float>{static_cast<float>(nShown), 0, 0, 0, 0, 0}));
        EXPECT_EQ(d.text(d.held(E_UIWND_TeamEquipmentDetail), "Text_EquipRemaider"), std::to_string(nShown));
        // The sample price is in gold.
        EXPECT_EQ(windowkit::serverPurse(d), std::make_pair(purse.first, purse.second - nPrice));
        d.manager()->popUIWnd(E_UIWND_TeamEquipmentDetail);
        d.manager()->popUIWnd(E_UIWND_TeamEquipment);
        d.step(1);
    }
}

}  // namespace
}  // namespace equiptest
