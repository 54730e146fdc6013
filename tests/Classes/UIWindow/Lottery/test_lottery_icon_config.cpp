// The lottery's icon kinds, the goods-type mapping and the card frames, both tables in full.

#include <gtest/gtest.h>

#include <string>

#include "Game/TNConstData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "base/CCConsole.h"

namespace {

// Gives an empty string for a null pointer, since building a std::string from null is undefined.
// Getter answers can then be compared directly with the strings the functions return.
std::string text(const char* sz) { return sz ? sz : ""; }

// Counts the captured console lines that hold the marker text; each comparison adds 1 or 0. The
// total runs from the last clear of the capture, so a caller clears it before counting.
int frameLogLines()
{
    int n = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
        n += line.find("CGuiStore: GetIconFrameNameStr") != std::string::npos;
    return n;
}

}  // namespace

// Feeds each goods type through the mapping and the resulting kind through both image functions.
// The kinds do not follow the order of the goods types: 21 becomes 6 and 22 becomes 5. A type with
// no kind becomes 0, whose image name is empty.
TEST(LotteryIconConfig, GoodsTypesMapToKindsAndKindsToImages)
{
    struct Case
    {
        int nGoodsType;
        int nKind;
        const char* szIcon;
    } cases[] = {
        {1, 1, "Lottery_Icon_Hero.png"},  {2, 2, "Lottery_Icon_Hero_Chips.png"},
        {3, 3, "Lottery_Icon_Exp.png"},   {4, 4, "Lottery_Icon_Skill.png"},
        {21, 6, "Lottery_Icon_GoldDragon.png"}, {22, 5, "Lottery_Icon_Power.png"},
        {5, 0, ""}, {6, 0, ""}, {7, 0, ""}, {9, 0, ""}, {0, 0, ""}, {-1, 0, ""}, {15, 0, ""}, {18, 0, ""},
    };
    for (const Case& c : cases) {
        E_Lottery_BelongingType eKind = EGoodsTypeToLocalELotteryBelongingType(c.nGoodsType);
        EXPECT_EQ(c.nKind, eKind) << c.nGoodsType;
        EXPECT_EQ(c.szIcon, giftTypeToGiftIconName(eKind)) << c.nGoodsType;
        EXPECT_EQ(c.szIcon, giftTypeToDefautGiftIconName(eKind)) << c.nGoodsType;
    }
    // Values just outside the kinds 0 to 6 used above: the functions must answer with an empty
    // name for 7 and for -1.
    EXPECT_EQ("", giftTypeToGiftIconName((E_Lottery_BelongingType)7));
    EXPECT_EQ("", giftTypeToDefautGiftIconName((E_Lottery_BelongingType)-1));
}

TEST(LotteryIconConfig, FramesFollowTheGoodsTypeAndEveryCallLogs)
{
    // A frame table of our own; it also lists star 8, which the getter itself refuses.
    static const SC_TNIntStrX3 kFrames[] = {
        {0, "l0", "s0", "e0"}, {1, "l1", "s1", "e1"}, {2, "l2", "s2", "e2"}, {3, "l3", "s3", "e3"},
        {4, "l4", "s4", "e4"}, {5, "l5", "s5", "e5"}, {6, "l6", "s6", "e6"}, {7, "l7", "s7", "e7"},
        {8, "l8", "s8", "e8"},
    };
    // Installed before the cases are built, because the row for type 21 with star 8 asks the
    // getter while the array is being initialised.
    CTNConstData::testSetTables(nullptr, 0, kFrames, 9, nullptr, 0);
    // Type 1 takes the small frame of its star row, so 7 stars give "s7", while 8 gives nothing
    // although the table has that row. Type 2 gives "s1" even with 5 stars.
    struct Case
    {
        int nGoodsType;
        int nStars;
        std::string strFrame;
    } cases[] = {
        {1, 0, "s0"}, {1, 7, "s7"}, {1, 8, ""}, {1, -1, ""},
        // Type 21 hands any value to the getter and gives what it answers.
        {21, 4, "s4"}, {21, 8, text(CTNConstData::getCardFrame_SmallHero((E_StarLevel)8))}, {21, -3, ""},
        {2, 5, "s1"},
        {3, 0, text(CTNConstData::getCardFrame_Exp())},
        {4, 0, text(CTNConstData::getCardFrame_Skill())},
        {11, 0, text(CTNConstData::getCardFrame_Goods())}, {13, 0, text(CTNConstData::getCardFrame_Goods())},
        {22, 3, text(CTNConstData::getCardFrame_Goods())},
        {12, 0, text(CTNConstData::getCardFrame_Piece())}, {14, 0, text(CTNConstData::getCardFrame_Piece())},
        {16, 0, text(CTNConstData::getCardFrame_Piece())},
        {15, 3, "littlecard_frame_equip.png"}, {18, 3, "littlecard_frame_symbol.png"},
        {5, 1, ""}, {6, 1, ""}, {7, 1, ""}, {9, 1, ""}, {0, 1, ""}, {17, 1, ""},
    };
    // Cleared after the cases are built, so that only the calls made in the loop are counted.
    cocos2d::CCConsoleCapture::clear();
    int nCalls = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.strFrame, GetIconFrameNameStr(c.nGoodsType, c.nStars)) << c.nGoodsType << " " << c.nStars;
        // The total must rise by exactly one per call, so a call that returns an empty frame has
        // to log as well.
        EXPECT_EQ(++nCalls, frameLogLines()) << c.nGoodsType;
    }
    // A null answer would have become "" on both sides of the comparison, so this shows that the
    // exp card row compared a real name.
    EXPECT_FALSE(text(CTNConstData::getCardFrame_Exp()).empty());
    // Drops the test's own table; the checks below depend on the shipped one being back in use.
    CTNConstData::testSetTables(nullptr, 0, nullptr, 0, nullptr, 0);
    // The shipped table: a hero frame for each of the eight stars.
    EXPECT_EQ(text(CTNConstData::getCardFrame_SmallHero(SL_Star3)), GetIconFrameNameStr(1, 3));
    // The equality above would also hold for two empty strings, so the name is checked to be
    // present.
    EXPECT_FALSE(GetIconFrameNameStr(1, 3).empty());
}
