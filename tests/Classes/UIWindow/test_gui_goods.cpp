/*
 * Checks how a goods type and id turn into what the goods display shows: name, icon, frame,
 * description and a piece mark. The fixture loads small JSON definitions into the shared
 * definition pool; two table tests then feed type and id pairs to CGuiHelper::getSCGoodsInfo, and
 * the last test goes one level up, through addGoodsNode to the widgets of the award box. The pool
 * is a singleton, so it is filled before a test and purged after it. The expected values lean on
 * the exact ids, star counts and image names in the JSON, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "window_test_env.h"

USING_NS_CC;
using KelvoUI::CUIInterface;

namespace {

// A few definitions of each kind the goods display reads.
class GoodsDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        // Heroes 101 and 102 share hero number 7 but differ in stars, which tells type 1 (by
        // definition id) apart from type 2 (by hero number). Hero 103 has nine stars, for which no
        // frame is expected, and is the only record of number 8.
        CDefinitionData* pDefs = CDefinitionData::shared();
        ASSERT_TRUE(pDefs->parseJson_HeroDefinition(
            R"({"HeroDefinition":[)"
            R"({"HeroDefinitionID":101,"HeroNum":7,"HeroName":"Aria","MinStars":3,"SmallIcon":"hero_101.png","Description":"A bowman"},)"
            R"({"HeroDefinitionID":102,"HeroNum":7,"HeroName":"Young Aria","MinStars":1,"SmallIcon":"hero_102.png","Description":"Still learning"},)"
            R"({"HeroDefinitionID":103,"HeroNum":8,"HeroName":"Odd","MinStars":9,"SmallIcon":"hero_103.png","Description":""}]})"));
        ASSERT_TRUE(pDefs->parseJson_ExpCardDefinition(
            R"({"ExpCardDefinition":[{"ExpCardDefinitionID":5,"ExpCardName":"Tome","SmallIcon":"tome.png","Description":"Experience"}]})"));
        ASSERT_TRUE(pDefs->parseJson_SkillDefinition(
            R"({"SkillDefinition":[{"SkillDefinitionID":9,"SkillName":"Blaze","SkillIcon":"blaze.png","SkillDescription":"Burns"}]})"));
        ASSERT_TRUE(pDefs->parseJson_GoodsDefinition(
            R"({"GoodsDefinition":[{"GoodsID":40,"GoodsName":"Ore","GoodsIcon":"ore.png","GoodsDesc":"Raw ore"}]})"));
        ASSERT_TRUE(pDefs->parseJson_SymbolDefinition(
            R"({"SymbolDefinition":[{"SymbolDefinitionID":3,"SymbolName":"Rune","SymbolIcon":"rune.png","Description":"Old"}]})"));
        // The ids matter as numbers here: type 21 expects the id itself to pick the class frame,
        // so 4 gives littlecard_frame_class4.png and 12 gives an empty name.
        ASSERT_TRUE(pDefs->parseJson_SubGoodsDefinition(
            R"({"SubGoodsDefinition":[{"SubGoodsDefinitionID":4,"SubGoodsName":"Pie","SmallIcon":"pie.png","Description":"Food"},)"
            R"({"SubGoodsDefinitionID":12,"SubGoodsName":"Cake","SmallIcon":"cake.png","Description":"More food"}]})"));
    }
    void TearDown() override { CDefinitionData::purgeShared(); }

    // Built with the fixture, so it exists before SetUp and outlasts TearDown: the pool is purged
    // while the window environment is still up.
    wndtest::WindowEnv env;
};

}  // namespace

TEST_F(GoodsDisplay, EachTypeFromItsSource)
{
    // Type 2 takes a hero number: 7 fits heroes 101 and 102, and the one-star 102 is shown. Types
    // 11 to 16 read the same goods record, and the even ones set the piece mark. Types 6, 7 and 9
    // have fixed names and icons and are given id 0, which no definition has.
    const struct
    {
        int type, id;
        const char *name, *icon, *frame, *desc;
        bool piece;
    } rows[] = {
        {1, 101, "Aria", "hero_101.png", "littlecard_frame_class3.png", "A bowman", false},
        {1, 102, "Young Aria", "hero_102.png", "littlecard_frame_class1.png", "Still learning", false},
        {1, 103, "Odd", "hero_103.png", "", "", false},  // stars without a frame
        {2, 7, "Young Aria", "hero_102.png", "littlecard_frame_class1.png", "Still learning", true},
        {3, 5, "Tome", "tome.png", "littlecard_frame_exp.png", "Experience", false},
        {4, 9, "Blaze", "blaze.png", "littlecard_frame_skill.png", "Burns", false},
        {6, 0, "金币", "register_gold.png", "kept.png", "", false},
        {7, 0, "钻石", "register_diamond.png", "kept.png", "", false},
        {9, 0, "钻石", "register_diamond.png", "kept.png", "", false},
        {11, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", false},
        {12, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", true},
        {13, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", false},
        {14, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", true},
        {15, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", false},
        {16, 40, "Ore", "ore.png", "littlecard_frame_piece.png", "Raw ore", true},
        {18, 3, "Rune", "rune.png", "littlecard_frame_symbol.png", "Old", false},
        {21, 4, "Pie", "pie.png", "littlecard_frame_class4.png", "Food", false},
        {21, 12, "Cake", "cake.png", "", "More food", false},  // no star level 12
        {22, 4, "Pie", "pie.png", "littlecard_frame_goods.png", "Food", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " id " << row.id);
        // The fields start with leftovers to show what gets written: the description is cleared
        // even where there is none to show, bPiece goes back to false, and the frame survives for
        // types 6, 7 and 9 but becomes empty for hero 103.
        SC_GoodsInfo info;
        info.strFrame = "kept.png";
        info.strDesc = "stale";
        info.bPiece = true;
        ASSERT_TRUE(CGuiHelper::getSCGoodsInfo(row.type, row.id, &info));
        EXPECT_EQ(info.nGoodsType, row.type);
        EXPECT_EQ(info.nGoodsID, row.id);
        EXPECT_EQ(info.strName, row.name);
        EXPECT_EQ(info.strIcon, row.icon);
        EXPECT_EQ(info.strFrame, row.frame);
        EXPECT_EQ(info.strDesc, row.desc);
        EXPECT_EQ(info.bPiece, row.piece);
    }
}

TEST_F(GoodsDisplay, TypesWithoutADisplayAndMissingDefinitionsGiveFalse)
{
    // The first nine pairs use types with no display; the others use types that work in the test
    // above, with an id or hero number that no fixture record has.
    const struct
    {
        int type, id;
    } rows[] = {{5, 1},  {8, 1},   {10, 1}, {17, 1}, {19, 1}, {20, 1}, {0, 1},  {23, 1}, {-1, 1},
                {1, 999}, {2, 99}, {3, 6},  {4, 10}, {11, 41}, {18, 4}, {21, 5}, {22, 99}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " id " << row.id);
        SC_GoodsInfo info;
        info.strName = "kept";
        // Type and id are stored even on failure while the name stays as it was, so a caller has
        // to go by the result, not by a filled type.
        EXPECT_FALSE(CGuiHelper::getSCGoodsInfo(row.type, row.id, &info));
        EXPECT_EQ(info.nGoodsType, row.type);
        EXPECT_EQ(info.nGoodsID, row.id);
        EXPECT_EQ(info.strName, "kept");
    }
    EXPECT_FALSE(CGuiHelper::getSCGoodsInfo(1, 101, nullptr));
    // A hero piece needs the one-star record of that hero number.
    SC_GoodsInfo info;
    EXPECT_FALSE(CGuiHelper::getSCGoodsInfo(2, 8, &info));
}

TEST_F(GoodsDisplay, AwardBoxFilledFromTheDefinitions)
{
    CCNode* pParent = CCNode::create();
    env.scene()->addChild(pParent);
    // Type 12 is the piece form of goods 40, so the piece icon must show; the amount text stays
    // hidden.
    CUIInterface* pBox = CGuiHelper::addGoodsNode(pParent, 12, 40);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->getParent(), pParent);
    auto texture = [&](const char* name) {
        return dynamic_cast<KelvoUI::CUINode_Texture*>(pBox->getUINodeByName(name));
    };
    ASSERT_NE(texture("Textrue_Award_Frame"), nullptr);
    EXPECT_EQ(texture("Textrue_Award_Frame")->getImageName(), "littlecard_frame_piece.png");
    EXPECT_EQ(texture("Textrue_Award_Piece")->getImageName(), "pieceicon.png");
    EXPECT_TRUE(texture("Textrue_Award_Piece")->isVisible());
    EXPECT_FALSE(pBox->getUINodeByName("Text_Award_Amount")->isVisible());
    // The widget names only images it found, and "ore.png" is no sample image: the icon is
    // checked on a gold box, whose image exists.
    CUIInterface* pGold = CGuiHelper::addGoodsNode(pParent, 6, 0);
    ASSERT_NE(pGold, nullptr);
    // A second call under the same parent makes a new box instead of refilling the first.
    EXPECT_NE(pGold, pBox);
    EXPECT_EQ(dynamic_cast<KelvoUI::CUINode_Texture*>(pGold->getUINodeByName("Textrue_Award_Icon"))->getImageName(),
              "register_gold.png");
    EXPECT_FALSE(pGold->getUINodeByName("Textrue_Award_Piece")->isVisible());

    // No goods info: the page stays, unfilled, and nothing is handed back.
    unsigned int children = pParent->getChildrenCount();
    EXPECT_EQ(CGuiHelper::addGoodsNode(pParent, 5, 1), nullptr);
    EXPECT_EQ(pParent->getChildrenCount(), children + 1);
    EXPECT_EQ(CGuiHelper::addGoodsNode(nullptr, 6, 0), nullptr);
}
