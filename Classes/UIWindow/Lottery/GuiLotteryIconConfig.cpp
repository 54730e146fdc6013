/*
 * Maps lottery goods to the names of the images and card frames shown for them.
 * EGoodsTypeToLocalELotteryBelongingType narrows a goods type to one of the dial's kinds, and
 * giftTypeToGiftIconName turns a kind into an image name, while GetIconFrameNameStr works from the
 * goods type directly. A value without a match gives an empty name or the none kind.
 */
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"

#include "Game/TNConstData.h"
#include "base/CCConsole.h"

namespace {

// Building a std::string from a null pointer is undefined, so a getter that returns null ends up
// as an empty name here.
std::string iconTextOf(const char* sz) { return sz ? std::string(sz) : std::string(); }

}  // namespace

std::string giftTypeToGiftIconName(E_Lottery_BelongingType eType)
{
    switch (eType) {
    case eLottery_BelongingType_Hero:
        return "Lottery_Icon_Hero.png";
    case eLottery_BelongingType_HeroChips:
        return "Lottery_Icon_Hero_Chips.png";
    case eLottery_BelongingType_Exp:
        return "Lottery_Icon_Exp.png";
    case eLottery_BelongingType_Skill:
        return "Lottery_Icon_Skill.png";
    case eLottery_BelongingType_Power:
        return "Lottery_Icon_Power.png";
    case eLottery_BelongingType_GoldDragon:
        return "Lottery_Icon_GoldDragon.png";
    default:
        return std::string();
    }
}

std::string giftTypeToDefautGiftIconName(E_Lottery_BelongingType eType) { return giftTypeToGiftIconName(eType); }

E_Lottery_BelongingType EGoodsTypeToLocalELotteryBelongingType(int nGoodsType)
{
    switch (nGoodsType) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The cast relies on the enum giving its first four kinds the goods type's own number:
        // type 3 becomes Exp. Renumbering the enum would break this.
        return static_cast<E_Lottery_BelongingType>(nGoodsType);
    case 21:
        return eLottery_BelongingType_GoldDragon;
    case 22:
        return eLottery_BelongingType_Power;
    default:
        return eLottery_BelongingType_None;
    }
}

std::string GetIconFrameNameStr(int nGoodsType, int nStars)
{
    cocos2d::CCLog("CGuiStore: GetIconFrameNameStr");
    switch (nGoodsType) {
    case 1:
        // The range is tested before the cast, so a hero with stars outside SL_Star0 to SL_Star7
        // gets no frame and the getter is not asked.
        if (nStars < SL_Star0 || nStars > SL_Star7) return std::string();
        return iconTextOf(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(nStars)));
    case 21:
        // Sub-goods carry their definition id as stars; the getter decides what it has.
        return iconTextOf(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(nStars)));
    case 2:
        // nStars is ignored here: type 2 with 5 stars still gets the SL_Star1 frame.
        return iconTextOf(CTNConstData::getCardFrame_SmallHero(SL_Star1));
    case 3:
        return iconTextOf(CTNConstData::getCardFrame_Exp());
    case 4:
        return iconTextOf(CTNConstData::getCardFrame_Skill());
    case 11:
    case 13:
    case 22:
        return iconTextOf(CTNConstData::getCardFrame_Goods());
    case 12:
    case 14:
    case 16:
        return iconTextOf(CTNConstData::getCardFrame_Piece());
    case 15:
        return "littlecard_frame_equip.png";
    case 18:
        return "littlecard_frame_symbol.png";
    default:
        return std::string();
    }
}
