#ifndef __GUI_LOTTERY_ICON_CONFIG_H__
#define __GUI_LOTTERY_ICON_CONFIG_H__

#include <string>

// The six icon kinds of the lottery dial; 0 stands for no kind.
enum E_Lottery_BelongingType : int
{
    eLottery_BelongingType_None = 0,
    eLottery_BelongingType_Hero = 1,
    eLottery_BelongingType_HeroChips = 2,
    eLottery_BelongingType_Exp = 3,
    eLottery_BelongingType_Skill = 4,
    eLottery_BelongingType_Power = 5,
    eLottery_BelongingType_GoldDragon = 6,
};

// The dial image of a kind; empty for no kind.
std::string giftTypeToGiftIconName(E_Lottery_BelongingType eType);
// The image a drawn gift without an icon of its own shows; the same as the dial image.
std::string giftTypeToDefautGiftIconName(E_Lottery_BelongingType eType);
// Goods types 1 to 4 keep their number, 21 (gold dragon) is 6, 22 (food) is 5, others 0.
E_Lottery_BelongingType EGoodsTypeToLocalELotteryBelongingType(int nGoodsType);
// The card frame around a gift of the goods type and star level; empty for types without one.
std::string GetIconFrameNameStr(int nGoodsType, int nStars);

#endif
