/*
 * Checks the lookups that turn a star level, bead type or hero attribute into an image file name,
 * and the maps behind them, which load on first use. The fixture puts the shipped tables back
 * around each test, while test hooks swap in other tables and tell whether a map has loaded. The
 * cases go from keys at and just beyond the ends of each range, through what a lookup does to the
 * load flags, to tables that repeat a key and so refuse to load.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Game/TNConstData.h"

namespace {

std::string text(const char* sz) { return sz ? sz : "<none>"; }

// Every test starts from the shipped tables with nothing loaded.
class ConstData : public testing::Test
{
protected:
    // The call must also drop loaded maps: the second test expects all three flags false even
    // after the first has looked everything up.
    void SetUp() override { CTNConstData::testSetTables(nullptr, 0, nullptr, 0, nullptr, 0); }
    // Put back afterwards as well, so that no later test in the process meets the tables the last
    // case installs.
    void TearDown() override { CTNConstData::testSetTables(nullptr, 0, nullptr, 0, nullptr, 0); }
};

}  // namespace

TEST_F(ConstData, LookupsInAndOutOfRange)
{
    // All lookups run while this array is built, before the first comparison. Star levels 0 and 1
    // share the class1 frame, so the number in the file name is not simply the level; 8 and -1 lie
    // just outside 0 to 7. For beads and attributes 0 is already out of range.
    struct
    {
        const char* szWhat;
        const char* szGot;
        const char* szWant;
    } rows[] = {
        {"small hero 0", CTNConstData::getCardFrame_SmallHero(SL_Star0), "littlecard_frame_class1.png"},
        {"small hero 1", CTNConstData::getCardFrame_SmallHero(SL_Star1), "littlecard_frame_class1.png"},
        {"small hero 7", CTNConstData::getCardFrame_SmallHero(SL_Star7), "littlecard_frame_class7.png"},
        {"small hero 8", CTNConstData::getCardFrame_SmallHero((E_StarLevel)8), nullptr},
        {"small hero -1", CTNConstData::getCardFrame_SmallHero((E_StarLevel)-1), nullptr},
        {"large hero 0", CTNConstData::getCardFrame_LargeHero(SL_Star0), "bigcard_frame_class1.png"},
        {"large hero 4", CTNConstData::getCardFrame_LargeHero(SL_Star4), "bigcard_frame_class4.png"},
        {"large hero 8", CTNConstData::getCardFrame_LargeHero((E_StarLevel)8), nullptr},
        {"equipment 3", CTNConstData::getCardFrame_Equip(SL_Star3), "littlecard_frame_equip.png"},
        {"equipment -1", CTNConstData::getCardFrame_Equip((E_StarLevel)-1), nullptr},
        {"food", CTNConstData::getCardFrame_Food(), "littlecard_frame_goods.png"},
        {"goods", CTNConstData::getCardFrame_Goods(), "littlecard_frame_goods.png"},
        {"exp", CTNConstData::getCardFrame_Exp(), "littlecard_frame_exp.png"},
        {"symbol", CTNConstData::getCardFrame_Symbol(), "littlecard_frame_symbol.png"},
        {"piece", CTNConstData::getCardFrame_Piece(), "littlecard_frame_piece.png"},
        {"skill", CTNConstData::getCardFrame_Skill(), "littlecard_frame_skill.png"},
        {"bead 0", CTNConstData::getBeadPropertyIcon((E_BeadType)0), nullptr},
        {"bead 1", CTNConstData::getBeadPropertyIcon(BT_Water), "Porperty1.png"},
        {"bead 6", CTNConstData::getBeadPropertyIcon(BT_Heart), "Porperty6.png"},
        {"bead 7", CTNConstData::getBeadPropertyIcon((E_BeadType)7), nullptr},
        {"attribute 0", CTNConstData::getHeroAttribute((E_HeroAttributeType)0), nullptr},
        {"attribute 1", CTNConstData::getHeroAttribute(HAT_HP), "Hero_HP_Icon.png"},
        {"attribute 4", CTNConstData::getHeroAttribute(HAT_Defence), "Hero_Defence_Icon.png"},
        {"attribute 5", CTNConstData::getHeroAttribute((E_HeroAttributeType)5), nullptr},
    };
    for (const auto& row : rows) EXPECT_EQ(text(row.szGot), text(row.szWant)) << row.szWhat;
    EXPECT_EQ(CTNConstData::getOpenLevel_ResearchLab(), 11);
    EXPECT_EQ(CTNConstData::getOpenLevel_IronForge(), 40);
}

TEST_F(ConstData, OutOfRangeLoadsNothingAndInRangeLoads)
{
    // Bead 9, level -1 and attribute 0 must be turned away before their map is loaded, which is
    // why the flags below stay false.
    EXPECT_EQ(CTNConstData::getBeadPropertyIcon((E_BeadType)9), nullptr);
    EXPECT_EQ(CTNConstData::getCardFrame_LargeHero((E_StarLevel)-1), nullptr);
    EXPECT_EQ(CTNConstData::getHeroAttribute((E_HeroAttributeType)0), nullptr);
    EXPECT_FALSE(CTNConstData::testIsBeadLoaded());
    EXPECT_FALSE(CTNConstData::testIsFrameLoaded());
    EXPECT_FALSE(CTNConstData::testIsAttributeLoaded());
    // One valid bead key loads the bead map alone; the frame map waits for its own first lookup.
    EXPECT_NE(CTNConstData::getBeadPropertyIcon(BT_Fire), nullptr);
    EXPECT_TRUE(CTNConstData::testIsBeadLoaded());
    EXPECT_FALSE(CTNConstData::testIsFrameLoaded());
    // The three card-frame lookups share one map.
    EXPECT_NE(CTNConstData::getCardFrame_Equip(SL_Star2), nullptr);
    EXPECT_TRUE(CTNConstData::testIsFrameLoaded());
}

TEST_F(ConstData, ARepeatedKeyEmptiesTheMapAndIsRetried)
{
    // Key 1 comes back in the third row, after keys 1 and 2 were accepted. The whole map has to
    // go, so key 2, which is not repeated, is expected to give null too.
    static const SC_TNIntStrX1 beads[] = {{1, "a.png"}, {2, "b.png"}, {1, "c.png"}};
    static const SC_TNIntStrX3 frames[] = {{0, "x", "y", "z"}, {0, "x2", "y2", "z2"}};
    // Both rows are identical: a repeated key counts as an error even when the values agree.
    static const SC_TNIntStrX1 attrs[] = {{3, "r.png"}, {3, "r.png"}};
    CTNConstData::testSetTables(beads, 3, frames, 2, attrs, 2);
    // The second round shows that a failed load leaves neither a partial map nor a set flag behind
    // for the next lookup.
    for (int round = 0; round < 2; ++round) {
        for (int key = 1; key <= 6; ++key) EXPECT_EQ(CTNConstData::getBeadPropertyIcon((E_BeadType)key), nullptr);
        EXPECT_EQ(CTNConstData::getCardFrame_SmallHero(SL_Star0), nullptr);
        EXPECT_EQ(CTNConstData::getHeroAttribute(HAT_Restore), nullptr);
        EXPECT_FALSE(CTNConstData::testIsBeadLoaded());
        EXPECT_FALSE(CTNConstData::testIsFrameLoaded());
        EXPECT_FALSE(CTNConstData::testIsAttributeLoaded());
    }
    // The map starts with a stale entry under 9, so empty afterwards means the failed load cleared
    // that as well.
    std::map<int, const SC_TNIntStrX1*> map = {{9, nullptr}};
    EXPECT_FALSE(ns_TNConstData::LoadIntStrConfig(map, beads, 3));
    EXPECT_TRUE(map.empty());
    // A table whose load failed is tried again on the next lookup; an empty table loads.
    static const SC_TNIntStrX1 fixed[] = {{1, "a.png"}, {2, "b.png"}};
    // A table pointer with count 0 is an empty table, while a null pointer selects the shipped
    // one; hence frames give null below but the HP attribute finds its icon.
    CTNConstData::testSetTables(fixed, 2, frames, 0, nullptr, 0);
    EXPECT_EQ(text(CTNConstData::getBeadPropertyIcon(BT_Fire)), "b.png");
    EXPECT_EQ(CTNConstData::getBeadPropertyIcon(BT_Wood), nullptr);
    EXPECT_EQ(CTNConstData::getCardFrame_SmallHero(SL_Star0), nullptr);
    // Loaded although the lookup above gave null: a null name alone does not mean that the load
    // failed.
    EXPECT_TRUE(CTNConstData::testIsFrameLoaded());
    EXPECT_EQ(text(CTNConstData::getHeroAttribute(HAT_HP)), "Hero_HP_Icon.png");
}
