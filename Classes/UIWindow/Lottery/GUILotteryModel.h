#ifndef __GUI_LOTTERY_MODEL_H__
#define __GUI_LOTTERY_MODEL_H__

#include <memory>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "DataPool/UserData/UserDataStructure.h"

namespace KelvoHelper {
class KVJsonEngine;
}
class CUserDataReplyWrite;

// The drawn items of one "userLottery" reply, by kind. Ids and names are kept whole (a key cut
// short would save a record under a key the server does not know). Numbers the reply lacks
// are 0, texts it lacks are empty.
struct s_Lottery_TNUserHeroCard_Item
{
    std::string TNUserHeroCardsID;
    int Porperty = 0;
    int HeroDefinitionID = 0;
    int Stars = 0;
    int CardLevel = 0;
    int totalExp = 0;
    int HP = 0;
    int AttackPower = 0;
    int RestoreHP = 0;
    int DefensePower = 0;
    int SkillDefinitionID = 0;
    int SkillLevel = 0;
    int HeroPower = 0;
    int Used = 0;
};

struct s_Lottery_TNStorage_Item
{
    std::string TNStorageID;
    int GoodsType = 0;
    int GoodsID = 0;
    int Amount = 0;     // what the saved record holds
    int NewAmount = 0;  // the number drawn, shown
};

struct s_Lottery_TNUserExpCard_Item
{
    std::string TNUserExpCardsID;
    int ExpCardNum = 0;
    int Amount = 0;
};

struct s_Lottery_TNUserSkillCard_Item
{
    std::string TNUserSkillCardsID;
    int SkillDefinitionID = 0;
    int Amount = 0;
    int NewAmount = 0;
};

struct s_Lottery_TNUserEquipment_Item
{
    std::string TNUserEquipmentID;
    int GoodsID = 0;
    int EquipLevel = 0;
    int UsageFlag = 0;
    std::string strEquipName;
    int TotalCredit = 0;
    int TeamSkillID = 0;
    float HP = 0;
    float Attack = 0;
    float Defense = 0;
    float Restore = 0;
    float Skill = 0;
    int EquipFlag = 0;  // not in the reply: drawn equipment is the player's own
};

struct s_Lottery_TNUserSymbol_Item
{
    std::string TNUserSymbolID;
    int SymbolDefinitionID = 0;
    int Amount = 0;
    int NewAmount = 0;
};

struct s_Lottery_ViewGood_Item
{
    int GoodsID = 0;
    std::string GoodsName;
    int GoodsType = 0;
    int GoodsLevel = 0;
    int StarsLevel = 0;
};

struct s_LotteryRecord_Item
{
    int SurplusTimes = 0;
    int nSeconds = 0;  // "RemainingTime" minus the device time when parsed
};

// One draw's result. Each list holds the reply's object elements in order.
struct s_Lottery
{
    std::vector<s_Lottery_TNUserHeroCard_Item> vecTNUserHeroCard;
    std::vector<s_Lottery_TNStorage_Item> vecTNStorage;
    std::vector<s_Lottery_TNUserExpCard_Item> vecTNUserExpCard;
    std::vector<s_Lottery_TNUserSkillCard_Item> vecTNUserSkillCard;
    std::vector<s_Lottery_TNUserEquipment_Item> vecTNUserEquipment;
    std::vector<s_Lottery_TNUserSymbol_Item> vecTNUserSymbol;
    std::vector<s_Lottery_ViewGood_Item> vecViewGood;
    s_LotteryRecord_Item stGold;
    s_LotteryRecord_Item stDiamond;
    int AntsCurrency = 0;  // diamonds after the draw
    int GameCurrency = 0;  // gold after the draw
};

// The user record of a drawn item, as the store keeps it (drawn hero cards and equipment are the
// player's own).
namespace ns_LotteryRecords {
SC_TNUserHeroCards recordOf(const s_Lottery_TNUserHeroCard_Item& item);
SC_TNStorage recordOf(const s_Lottery_TNStorage_Item& item);
SC_TNUserExpCards recordOf(const s_Lottery_TNUserExpCard_Item& item);
SC_TNUserSkillCards recordOf(const s_Lottery_TNUserSkillCard_Item& item);
SC_TNUserEquipment recordOf(const s_Lottery_TNUserEquipment_Item& item);
SC_TNUserSymbol recordOf(const s_Lottery_TNUserSymbol_Item& item);
}  // namespace ns_LotteryRecords

// Reads "userLottery" replies (the server's, or the guide's canned one) into a draw result.
// Outside the guide it also writes what the reply changed, as one unit (CUserDataReplyWrite):
// the drawn items the dial will lay (in its order, at most its ten slots, the bought exp-card
// stack after the exp cards), the player's currencies, the daily rewards and the achievement
// record. The free-draw cache is written too. A unit that is not kept keeps the last draw and
// answers failure.
class CGUILotteryModel
{
public:
    static CGUILotteryModel* sharedLotteryModel();
    static void purgeSharedLotteryModel();
    ~CGUILotteryModel();

    // 1 for a complete reply; the code of a refused reply (its "errMsg" in strError); -1 for no
    // text, -2 for a text that does not parse, 0 for an object without an integer "code" (the
    // last draw is kept), -3 for a reply missing a section, -4 for a reply whose records and
    // purse could not be kept (memory, disk and the last draw as before). For -1 to -3 strError
    // names what was wrong ("aJsonString is null", "bad json string", "key ViewGoods is not
    // array", ...), and so does the log line "CGUILotteryModel::praseJsonString: <problem>"; for
    // -4 it is the common failure text. A failure after the structure checks began keeps what
    // was read before it.
    int praseJsonString(const char* szJson, std::string& strError);
    // The most gifts one draw lays on the dial.
    static const int kDialSlots = 10;
    // The latest draw result; null before the first parse.
    s_Lottery* getLottery() { return m_pLottery.get(); }
    // The exp-card stack the latest reply bought; null when it bought none.
    SC_TNUserExpCards* getBuyExpCards() { return m_pBuyExpCards.get(); }
    void freeMemoryStruct();

private:
    CGUILotteryModel() = default;
    void processGoods(const rapidjson::Value& goods);
    void processViewGoods(const rapidjson::Value& viewGoods);
    void processLotteryRecord(const rapidjson::Value& record, bool bWrite);
    void processTNUser(const rapidjson::Value& user, CUserDataReplyWrite* pWrite);
    void processTNDailyRewardRec(const rapidjson::Value& rewards, CUserDataReplyWrite& write);
    void processBuyGoods(const rapidjson::Value& buyGoods);
    void processTNAchievementRec(const rapidjson::Value& achievement, CUserDataReplyWrite& write);
    // The drawn items the dial lays, written in the unit.
    void storeDrawnItems(CUserDataReplyWrite& write);

    std::unique_ptr<s_Lottery> m_pLottery;
    // The latest reply's document, kept (retained) until the next parse or the purge.
    KelvoHelper::KVJsonEngine* m_pJsonEngine = nullptr;
    std::unique_ptr<SC_TNUserExpCards> m_pBuyExpCards;

    static CGUILotteryModel* s_pShared;
};

#endif
