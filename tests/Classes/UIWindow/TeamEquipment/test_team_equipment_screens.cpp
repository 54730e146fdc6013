/*
 * Draws four windows or panels into real pixels and checks that the frames are pictures, not blank
 * ones. Each test makes its own driver in pixel mode and loads the player, definition tables and
 * user records before it pushes a window, because the window draws from that data. After some
 * steps the frame goes through the shared picture check. The tests say nothing about texts or
 * values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"

using windowkit::WindowDriver;

namespace {

// Writes the frame (into TARNELS_SCREENSHOT_DIR when set, to look at it) and checks it is a
// picture: lit and of many colours.
void checkPicture(WindowDriver& d, const std::string& strName)
{
    // A failed ASSERT leaves this helper alone, so the colour check is skipped but the calling
    // test goes on to its next window.
    ASSERT_TRUE(d.keepScreenshot(strName + ".png"));
    EXPECT_TRUE(d.looksDrawn()) << strName;
}

TEST(TeamEquipmentScreens, EquipmentListResetAndResearchLabDraw)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":70");
    d.definitions("EquipPropDefinition", R"([{"EquipPropDefinitionID":1,"EquipColor":2,"EquipSmallIcon":"equip_s_1.png"},
                                             {"EquipPropDefinitionID":2,"EquipColor":7,"EquipSmallIcon":"equip_s_2.png"}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"}])");
    d.definitions("TNPriceDefinition", R"([{"UIType":7,"CurrencyType":2,"UnitPrice":50,"PurchaseTimes":0}])");
    d.definitions("ResearchDefinition", R"([
      {"ResearchDefinitionID":1,"ResearchType":1,"Level":1,"Cost":0,"UserLevelRequired":1,"Effect":60},
      {"ResearchDefinitionID":3,"ResearchType":1,"Level":3,"Cost":2000,"UserLevelRequired":10,"Effect":70},
      {"ResearchDefinitionID":4,"ResearchType":1,"Level":4,"Cost":3000,"UserLevelRequired":12,"Effect":75}])");
    d.userRecords(R"({"TNUserEquipment":[
      {"TNUserEquipmentID":"e1","GoodsID":3,"EquipLevel":19,"EquipName":"Ember Blade","TeamSkillID":7,
       "HP":37.5,"Attack":9.5,"Defense":6,"Restore":1.5},
      {"TNUserEquipmentID":"e2","GoodsID":3,"EquipLevel":4,"EquipName":"Warden's Shield","TeamSkillID":0,
       "HP":12.5,"Attack":3.25,"Defense":2,"Restore":0.5}]})");

    ASSERT_NE(nullptr, d.push(E_UIWND_TeamEquipment));
    d.step(2);
    checkPicture(d, "team_equipment");
    d.manager()->popUIWnd(E_UIWND_TeamEquipment);

    // The value 12 is the number of points the window offers to give back.
    ASSERT_NE(nullptr, d.push(E_UIWND_TeamEquipmentReset, {12}));
    d.step(10);
    checkPicture(d, "team_equipment_reset");
    d.manager()->popUIWnd(E_UIWND_TeamEquipmentReset);

    ASSERT_NE(nullptr, d.push(E_UIWND_StudySchool));
    d.step(2);
    checkPicture(d, "study_school");
}

TEST(TeamEquipmentScreens, PiecePanelDraws)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    d.definitions("GoodsDefinition", R"([{"GoodsID":3,"GoodsType":15,"GoodsName":"Bronze Banner","MergerAmount":10}])");
    // Four pieces (type 16) point at goods 3 (type 15), which asks for 10. With no equipment
    // record the window shows the piece panel instead of rows.
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"p1","GoodsType":16,"GoodsID":3,"Amount":4}]})");
    ASSERT_NE(nullptr, d.push(E_UIWND_TeamEquipment));
    d.step(2);
    checkPicture(d, "team_equipment_pieces");
}

}  // namespace
