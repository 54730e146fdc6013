/*
 * Reads the server's reply to a lottery draw, holds it as the latest draw for the windows to show,
 * and saves what was drawn to the player's tables. praseJsonString drives the rest: it checks the
 * shape of the reply, fills m_pLottery through the process methods, then queues rows and currency
 * on one CUserDataReplyWrite, whose finish settles them together. When finish refuses, the draw
 * before this one is put back. During the guide the draw is only shown and nothing is saved. The
 * recordOf functions at the end turn a drawn item into the row its table takes.
 */
#include "UIWindow/Lottery/GUILotteryModel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;

namespace {

// An absent member reads as 0, so a caller that must tell a missing value from a real 0 needs
// numericOf instead.
int intOf(const rapidjson::Value& object, const char* szName) { return KVJsonEngine::getIntValue_json(object, szName, 0); }

float floatOf(const rapidjson::Value& object, const char* szName)
{
    return KVJsonEngine::getFloatValue_json(object, szName, 0.0f);
}

// A text member as sent, whole; empty when absent.
std::string textOf(const rapidjson::Value& object, const char* szName)
{
    return KVJsonEngine::getStringValue_json(object, szName, "");
}

// A member that is an int, a double within the int range (its whole part), or a text holding
// exactly an integer; false for anything else, so an absent or damaged value never stands for 0.
bool numericOf(const rapidjson::Value& object, const char* szName, int* pOut)
{
    // pOut is written only on success. processTNUser relies on this: it fills the target with a
    // fallback first and lets a failed read leave it there.
    if (!object.IsObject() || !object.HasMember(szName)) return false;
    const rapidjson::Value& value = object[szName];
    if (value.IsInt()) {
        *pOut = value.GetInt();
        return true;
    }
    if (value.IsNumber()) {
        // A large unsigned or 64-bit value reads as a double here too, exactly enough to judge.
        const double d = value.GetDouble();
        // The bounds lie one outside the int range and are exclusive, so every double whose whole
        // part fits gets through: 2147483647.5 becomes 2147483647, while 2147483648.0 is refused.
        // The test has to come before the cast, because casting a double that does not fit an int
        // is undefined. NaN fails both comparisons.
        if (d > (double)INT_MIN - 1.0 && d < (double)INT_MAX + 1.0) {
            *pOut = static_cast<int>(d);
            return true;
        }
        cocos2d::CCLog("CGUILotteryModel: \"%s\" %g does not fit the currency, left unchanged", szName, d);
        return false;
    }
    if (!value.IsString() || value.GetStringLength() == 0) return false;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // otherwise refuse a good number.
    errno = 0;
    char* pEnd = nullptr;
    long l = strtol(value.GetString(), &pEnd, 10);
    // Each test catches a different case: errno a number too big for long, *pEnd characters left
    // over as in "12x" or "3.5", and the two bounds a number that fits a 64-bit long but not an
    // int.
    if (errno || *pEnd || l < INT_MIN || l > INT_MAX) return false;
    *pOut = static_cast<int>(l);
    return true;
}

// Every object element of the member's array read into a list; other elements leave no item.
template <typename Item, typename Read>
void readList(const rapidjson::Value& parent, const char* szName, std::vector<Item>& list, Read read)
{
    // Cleared before the array check, so a kind the reply does not carry ends as an empty list.
    list.clear();
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(parent, szName);
    if (!array.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        if (!array[i].IsObject()) continue;
        Item item;
        read(array[i], item);
        list.push_back(item);
    }
}

// praseJsonString asks this once per reply and passes the answer on, so one reply is handled the
// same way throughout.
bool isGuideDraw() { return CGuiLotteryEntryData::shared()->m_bGuideLottery; }

long nowSeconds()
{
    long lNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&lNow);
    return lNow;
}

}  // namespace

CGUILotteryModel* CGUILotteryModel::s_pShared = nullptr;

CGUILotteryModel* CGUILotteryModel::sharedLotteryModel()
{
    if (!s_pShared) {
        s_pShared = new CGUILotteryModel();
        // Registered with each creation, so a model made again after a purge is registered again
        // too.
        ns_PurgeRegistry::registerPurge("CGUILotteryModel", &CGUILotteryModel::purgeSharedLotteryModel);
    }
    return s_pShared;
}

void CGUILotteryModel::purgeSharedLotteryModel()
{
    delete s_pShared;
    // Set to null so that the next sharedLotteryModel builds a new model instead of handing out
    // the deleted one.
    s_pShared = nullptr;
}

CGUILotteryModel::~CGUILotteryModel()
{
    freeMemoryStruct();
    // Gives back the reference praseJsonString took with retain. The engine is reference counted,
    // so it is released here and not deleted.
    if (m_pJsonEngine) m_pJsonEngine->release();
}

// Drops the draw alone; the bought exp cards and the JSON engine stay with the model.
void CGUILotteryModel::freeMemoryStruct() { m_pLottery.reset(); }

namespace {

// A reply the model cannot use: the error text names what is wrong with it, and so does the log.
int unusableReply(int nResult, const char* szProblem, std::string& strError)
{
    cocos2d::CCLog("CGUILotteryModel::praseJsonString: %s", szProblem);
    strError = szProblem;
    return nResult;
}

}  // namespace

// Returns 1 when the draw was taken in, 0 when the reply has no integer code, -1 for null, -2 for
// text that does not parse, -3 for a reply of the wrong shape and -4 when the save was refused.
// Any other code from the server is returned as it came. The -3 cases are told apart only by
// strError.
int CGUILotteryModel::praseJsonString(const char* szJson, std::string& strError)
{
    if (!szJson) return unusableReply(-1, "aJsonString is null", strError);
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szJson);
    if (!pEngine) return unusableReply(-2, "bad json string", strError);
    // A reply without an integer code (a text "1" included) is no reply: the last draw stays.
    const rapidjson::Value& parsed = pEngine->getRootJson();
    if (parsed.IsObject() && !KVJsonEngine::getSubDictionary_json(parsed, "code").IsInt()) return 0;
    // The model takes its own reference because the engine is used beyond this block:
    // processTNDailyRewardRec parses with m_pJsonEngine. The next accepted reply or the destructor
    // releases it.
    pEngine->retain();
    if (m_pJsonEngine) m_pJsonEngine->release();
    m_pJsonEngine = pEngine;
    // The last draw and its bought stack are set aside for the refused save at the end, which puts
    // them back. Every other return below lets them go, so after a failure code or a malformed
    // reply m_pLottery is a fresh draw with empty lists, not the previous one. The move also
    // leaves m_pBuyExpCards null, so an old stack is not saved again when this reply brings none.
    std::unique_ptr<s_Lottery> pLastDraw = std::move(m_pLottery);
    std::unique_ptr<SC_TNUserExpCards> pLastBought = std::move(m_pBuyExpCards);
    m_pLottery.reset(new s_Lottery());

    const rapidjson::Value& root = pEngine->getRootJson();
    // A root that is an array or a plain value passes the code check above, which looks only at
    // objects, and is turned away here.
    if (!root.IsObject()) return unusableReply(-3, "root is not object", strError);
    // GetInt needs an int value; an object whose code is anything else has already returned 0
    // above.
    int nCode = KVJsonEngine::getSubDictionary_json(root, "code").GetInt();
    if (nCode != 1) {
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(root, "errMsg");
        // Without a text errMsg, strError keeps whatever the caller had in it.
        if (errMsg.IsString()) strError = errMsg.GetString();
        return nCode;
    }
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(root, "info");
    if (!info.IsObject()) {
        // A draw is nothing without what it drew: the dial shows none.
        ns_ReplyFailure::withoutInfo("CGUILotteryModel::praseJsonString");
        return unusableReply(-3, "key info is not object", strError);
    }
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    const rapidjson::Value& viewGoods = KVJsonEngine::getSubDictionary_json(info, "ViewGoods");
    const rapidjson::Value& record = KVJsonEngine::getSubDictionary_json(info, "LotteryRecord");
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    const rapidjson::Value& buyGoods = KVJsonEngine::getSubDictionary_json(info, "BuyGoods");
    struct
    {
        bool bGood;
        const char* szError;
    } const checks[] = {
        {goods.IsObject(), "key Goods is not object"},
        {viewGoods.IsArray(), "key ViewGoods is not array"},
        {record.IsObject(), "key LotteryRecord is not object"},
        {user.IsObject(), "key TNUser is not object"},
        {buyGoods.IsObject(), "key BuyGoods is not object"},
    };
    // All five parts are checked before the first one is read, so a malformed reply changes
    // neither the free-draw cache nor the tables. The first failure in the order above is the one
    // reported: with both Goods and TNUser wrong, the text names Goods.
    for (const auto& check : checks) {
        if (check.bGood) continue;
        // The server made the draw the device cannot take in: the catch-up reads it.
        CReplyCatchUp::replyNotKept("CGUILotteryModel::praseJsonString");
        return unusableReply(-3, check.szError, strError);
    }

    // The guide's canned reply is not the server's state: its draw is shown, nothing is kept.
    const bool bWrite = !isGuideDraw();
    processGoods(goods);
    processViewGoods(viewGoods);
    processLotteryRecord(record, bWrite);
    if (!bWrite) {
        // The null write makes processTNUser fill in only the draw's own currency figures.
        // BuyGoods is not read on this path, so m_pBuyExpCards stays null.
        processTNUser(user, nullptr);
        return 1;
    }
    // Must come before storeDrawnItems, which saves the stack read here.
    processBuyGoods(buyGoods);
    // The first six tables take the drawn items, one for each kind, and the last two the daily
    // reward and achievement records. Everything queued from here on depends on the one finish
    // below.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserHeroCards, KelvoDB::TblUserData_TNStorage,
                               KelvoDB::TblUserData_TNUserExpCards, KelvoDB::TblUserData_TNUserSkillCards,
                               KelvoDB::TblUserData_TNUserEquipment, KelvoDB::TblUserData_TNUserSymbol,
                               KelvoDB::TblUserData_TNDailyRewardRec, KelvoDB::TblUserData_TNAchievementRec},
                              "CGUILotteryModel::praseJsonString");
    storeDrawnItems(write);
    processTNUser(user, &write);
    processTNDailyRewardRec(KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec"), write);
    processTNAchievementRec(KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"), write);
    if (write.finish()) return 1;
    // Nothing of the draw was kept: the one before it is the last draw again. The free-draw
    // cache keeps what the server counted, as the server has made the draw.
    m_pLottery = std::move(pLastDraw);
    // Goes back together with the draw, so the bought stack and the draw it came with stay a pair.
    m_pBuyExpCards = std::move(pLastBought);
    strError = ns_ReplyFailure::text();
    return -4;
}

// Fills one list for each kind of goods. The key names, Porperty included, have to match the reply
// letter for letter: a misspelt key raises no error and just reads as 0 or empty text.
void CGUILotteryModel::processGoods(const rapidjson::Value& goods)
{
    s_Lottery& lottery = *m_pLottery;
    readList(goods, "TNUserHeroCards", lottery.vecTNUserHeroCard, [](const rapidjson::Value& v, s_Lottery_TNUserHeroCard_Item& i) {
        i.TNUserHeroCardsID = textOf(v, "TNUserHeroCardsID");
        i.Porperty = intOf(v, "Porperty");
        i.HeroDefinitionID = intOf(v, "HeroDefinitionID");
        i.Stars = intOf(v, "Stars");
        i.CardLevel = intOf(v, "CardLevel");
        i.totalExp = intOf(v, "totalExp");
        i.HP = intOf(v, "HP");
        i.AttackPower = intOf(v, "AttackPower");
        i.RestoreHP = intOf(v, "RestoreHP");
        i.DefensePower = intOf(v, "DefensePower");
        i.SkillDefinitionID = intOf(v, "SkillDefinitionID");
        i.SkillLevel = intOf(v, "SkillLevel");
        i.HeroPower = intOf(v, "HeroPower");
        i.Used = intOf(v, "Used");
    });
    readList(goods, "TNStorage", lottery.vecTNStorage, [](const rapidjson::Value& v, s_Lottery_TNStorage_Item& i) {
        i.TNStorageID = textOf(v, "TNStorageID");
        i.GoodsType = intOf(v, "GoodsType");
        i.GoodsID = intOf(v, "GoodsID");
        i.Amount = intOf(v, "Amount");
        i.NewAmount = intOf(v, "NewAmount");
    });
    readList(goods, "TNUserExpCards", lottery.vecTNUserExpCard, [](const rapidjson::Value& v, s_Lottery_TNUserExpCard_Item& i) {
        i.TNUserExpCardsID = textOf(v, "TNUserExpCardsID");
        i.ExpCardNum = intOf(v, "ExpCardNum");
        i.Amount = intOf(v, "Amount");
    });
    readList(goods, "TNUserSkillCards", lottery.vecTNUserSkillCard,
             [](const rapidjson::Value& v, s_Lottery_TNUserSkillCard_Item& i) {
                 i.TNUserSkillCardsID = textOf(v, "TNUserSkillCardsID");
                 i.SkillDefinitionID = intOf(v, "SkillDefinitionID");
                 i.Amount = intOf(v, "Amount");
                 i.NewAmount = intOf(v, "NewAmount");
             });
    readList(goods, "TNUserEquipment", lottery.vecTNUserEquipment,
             [](const rapidjson::Value& v, s_Lottery_TNUserEquipment_Item& i) {
                 i.TNUserEquipmentID = textOf(v, "TNUserEquipmentID");
                 i.GoodsID = intOf(v, "GoodsID");
                 i.EquipLevel = intOf(v, "EquipLevel");
                 i.UsageFlag = intOf(v, "UsageFlag");
                 i.strEquipName = textOf(v, "strEquipName");
                 i.TotalCredit = intOf(v, "TotalCredit");
                 i.TeamSkillID = intOf(v, "TeamSkillID");
                 i.HP = floatOf(v, "HP");
                 i.Attack = floatOf(v, "Attack");
                 i.Defense = floatOf(v, "Defense");
                 i.Restore = floatOf(v, "Restore");
                 i.Skill = floatOf(v, "Skill");
                 // Not taken from the reply: a drawn piece starts at 0, and recordOf writes 0 to
                 // the row as well.
                 i.EquipFlag = 0;
             });
    readList(goods, "TNUserSymbol", lottery.vecTNUserSymbol, [](const rapidjson::Value& v, s_Lottery_TNUserSymbol_Item& i) {
        i.TNUserSymbolID = textOf(v, "TNUserSymbolID");
        i.SymbolDefinitionID = intOf(v, "SymbolDefinitionID");
        i.Amount = intOf(v, "Amount");
        i.NewAmount = intOf(v, "NewAmount");
    });
}

// The value is the array itself rather than an object holding one, so readList, which looks its
// array up by name, does not fit. Size needs an array, which praseJsonString has checked.
void CGUILotteryModel::processViewGoods(const rapidjson::Value& viewGoods)
{
    std::vector<s_Lottery_ViewGood_Item>& list = m_pLottery->vecViewGood;
    list.clear();
    for (rapidjson::SizeType n = 0; n < viewGoods.Size(); ++n) {
        const rapidjson::Value& v = viewGoods[n];
        if (!v.IsObject()) continue;
        s_Lottery_ViewGood_Item i;
        i.GoodsID = intOf(v, "GoodsID");
        i.GoodsName = textOf(v, "GoodsName");
        i.GoodsType = intOf(v, "GoodsType");
        i.GoodsLevel = intOf(v, "GoodsLevel");
        i.StarsLevel = intOf(v, "StarsLevel");
        list.push_back(i);
    }
}

void CGUILotteryModel::processLotteryRecord(const rapidjson::Value& record, bool bWrite)
{
    const rapidjson::Value& gold = KVJsonEngine::getSubDictionary_json(record, "Gold");
    const rapidjson::Value& diamond = KVJsonEngine::getSubDictionary_json(record, "Diamond");
    // Both kinds or neither: a half record would leave the two kinds' free draws out of step.
    if (!gold.IsObject() || !diamond.IsObject()) return;
    // Read once, so both kinds are counted from the same moment.
    long lNow = nowSeconds();
    m_pLottery->stGold.SurplusTimes = intOf(gold, "SurplusTimes");
    // RemainingTime is handled as a point in time, and the draw keeps the distance to it: 1000600
    // at a clock of 1000000 gives 600 seconds. A moment already past gives a negative number.
    m_pLottery->stGold.nSeconds = static_cast<int>(intOf(gold, "RemainingTime") - lNow);
    m_pLottery->stDiamond.SurplusTimes = intOf(diamond, "SurplusTimes");
    m_pLottery->stDiamond.nSeconds = static_cast<int>(intOf(diamond, "RemainingTime") - lNow);
    if (!bWrite) return;
    LotteryCahedateAcess* pCache = LotteryCahedateAcess::shared();
    // The cache gets RemainingTime as sent, not the seconds left that the draw holds.
    pCache->setGoldLotteryData(intOf(gold, "SurplusTimes"), intOf(gold, "TotalFreeTimes"), intOf(gold, "RemainingTime"));
    pCache->setDiamondLotteryData(intOf(diamond, "SurplusTimes"), intOf(diamond, "TotalFreeTimes"),
                                  intOf(diamond, "RemainingTime"));
}

// Sets the currency figures of the draw and, when given a write, queues them for the player too.
// For example, a player with 500 AntsCurrency and a reply whose value is "abc" leaves the draw at
// 500 and queues nothing for that currency.
void CGUILotteryModel::processTNUser(const rapidjson::Value& user, CUserDataReplyWrite* pWrite)
{
    CUserInfo* pInfo = CUserInfo::shared();
    // What the player has now stands for a value the reply does not carry.
    if (pInfo->m_pUserInfo) {
        m_pLottery->AntsCurrency = pInfo->m_pUserInfo->m_nAntsCurrency;
        m_pLottery->GameCurrency = pInfo->m_pUserInfo->m_nGameCurrency;
    }
    bool bAnts = numericOf(user, "AntsCurrency", &m_pLottery->AntsCurrency);
    bool bGame = numericOf(user, "GameCurrency", &m_pLottery->GameCurrency);
    // Without a loaded player there is no purse to update, so the figures stay with the draw.
    if (!pWrite || !pInfo->m_pUserInfo) return;
    // Saved with the draw's rows; a purse below nothing refuses the reply.
    if (bAnts) pWrite->playerValue("AntsCurrency", m_pLottery->AntsCurrency, &CUserInfo::setAntsCurrency);
    // Each currency is queued only if the reply carried a usable value, so the fallback copied
    // above is never written back as if the server had sent it.
    if (bGame) pWrite->playerValue("GameCurrency", m_pLottery->GameCurrency, &CUserInfo::setGameCurrency);
}

void CGUILotteryModel::processTNDailyRewardRec(const rapidjson::Value& rewards, CUserDataReplyWrite& write)
{
    if (!rewards.IsArray()) return;
    int nSaved = 0;
    for (rapidjson::SizeType i = 0; i < rewards.Size(); ++i) {
        SC_TNDailyRewardRec rec;
        // An element that does not parse is skipped, and the rest are still saved.
        if (!CUserDataTbl::parseJsonValue(m_pJsonEngine, rewards[i], &rec)) continue;
        if (ns_RewardRecords::saveRecord(write, rec) && !rec.TNDailyRewardRecID.empty()) ++nSaved;
    }
    // The events wait for the write to succeed, so the window is not told of records that were
    // refused. One is posted for each counted record: three saved records with an id give three
    // events. The count is captured by value because this method's local is gone once it returns.
    write.onSuccess([nSaved] {
        for (int i = 0; i < nSaved; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    });
}

// Keeps a single stack: each object element replaces the one before it, so of two the second
// stays. Without an array m_pBuyExpCards remains null and storeDrawnItems saves no bought stack.
void CGUILotteryModel::processBuyGoods(const rapidjson::Value& buyGoods)
{
    const rapidjson::Value& cards = KVJsonEngine::getSubDictionary_json(buyGoods, "TNUserExpCards");
    if (!cards.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < cards.Size(); ++i) {
        const rapidjson::Value& v = cards[i];
        if (!v.IsObject()) continue;
        std::unique_ptr<SC_TNUserExpCards> pCard(new SC_TNUserExpCards());
        pCard->TNUserExpCardsID = textOf(v, "TNUserExpCardsID");
        pCard->ExpCardNum = intOf(v, "ExpCardNum");
        pCard->Amount = intOf(v, "Amount");
        m_pBuyExpCards = std::move(pCard);
    }
}

// Joins the same write as the drawn items, so this record is kept or dropped with them.
void CGUILotteryModel::processTNAchievementRec(const rapidjson::Value& achievement, CUserDataReplyWrite& write)
{
    ns_RewardRecords::saveOne<SC_TNAchievementRec>(write, achievement, ns_RewardRecords::readAchievementRec);
}

void CGUILotteryModel::storeDrawnItems(CUserDataReplyWrite& write)
{
    // The dial's order, each list in turn, with no more than its slots: what it lays is what is
    // kept. The bought stack comes after the exp cards, when the dial gets that far.
    const s_Lottery& lottery = *m_pLottery;
    int nLaid = 0;
    // Saves one list slot by slot and returns false once an item finds no slot left. An empty
    // list, or one that ends exactly on the last slot, returns true, so the step after it still
    // runs.
    auto lay = [&](const auto& list) {
        for (const auto& item : list) {
            if (nLaid >= kDialSlots) return false;
            // The item type of the list picks the recordOf overload, and with it the type of row
            // saved.
            auto record = ns_LotteryRecords::recordOf(item);
            ns_RewardRecords::saveRecord(write, record);
            // The slot counts whatever saveRecord answered, since the dial lays the item either
            // way.
            ++nLaid;
        }
        return true;
    };
    // The || stops at the first list that runs out of slots. With 10 slots, 4 heroes and 7 storage
    // goods, the sixth storage item takes the last slot, the seventh returns false, and the exp
    // cards, the bought stack and all later kinds are left out.
    if (!lay(lottery.vecTNUserHeroCard) || !lay(lottery.vecTNStorage) || !lay(lottery.vecTNUserExpCard)) return;
    if (m_pBuyExpCards) {
        // A copy is handed over, so the stack the model holds stays as it was read. It takes no
        // slot: nLaid does not change.
        SC_TNUserExpCards bought = *m_pBuyExpCards;
        ns_RewardRecords::saveRecord(write, bought);
    }
    if (!lay(lottery.vecTNUserSkillCard) || !lay(lottery.vecTNUserEquipment)) return;
    // The last kind, so nothing depends on whether it ran out of slots.
    lay(lottery.vecTNUserSymbol);
}

namespace ns_LotteryRecords {

// The row keeps the id sent by the server. The names differ in one place: the item's totalExp goes
// to TotalExp.
SC_TNUserHeroCards recordOf(const s_Lottery_TNUserHeroCard_Item& item)
{
    SC_TNUserHeroCards card;
    card.TNUserHeroCardsID = item.TNUserHeroCardsID;
    card.Porperty = item.Porperty;
    card.HeroDefinitionID = item.HeroDefinitionID;
    card.Stars = item.Stars;
    card.CardLevel = item.CardLevel;
    card.TotalExp = item.totalExp;
    card.HP = item.HP;
    card.AttackPower = item.AttackPower;
    card.RestoreHP = item.RestoreHP;
    card.DefensePower = item.DefensePower;
    card.SkillDefinitionID = item.SkillDefinitionID;
    card.SkillLevel = item.SkillLevel;
    card.HeroPower = item.HeroPower;
    card.Used = item.Used;
    return card;
}

// Only Amount goes into the row; NewAmount stays with the drawn item. The skill card and symbol
// versions below do the same.
SC_TNStorage recordOf(const s_Lottery_TNStorage_Item& item)
{
    SC_TNStorage storage;
    storage.TNStorageID = item.TNStorageID;
    storage.GoodsType = item.GoodsType;
    storage.GoodsID = item.GoodsID;
    storage.Amount = item.Amount;
    return storage;
}

SC_TNUserExpCards recordOf(const s_Lottery_TNUserExpCard_Item& item)
{
    SC_TNUserExpCards card;
    card.TNUserExpCardsID = item.TNUserExpCardsID;
    card.ExpCardNum = item.ExpCardNum;
    card.Amount = item.Amount;
    return card;
}

SC_TNUserSkillCards recordOf(const s_Lottery_TNUserSkillCard_Item& item)
{
    SC_TNUserSkillCards card;
    card.TNUserSkillCardsID = item.TNUserSkillCardsID;
    card.SkillDefinitionID = item.SkillDefinitionID;
    card.Amount = item.Amount;
    return card;
}

// The item's strEquipName becomes EquipName, and the five stats from HP to Skill are carried over
// from the floats that processGoods read.
SC_TNUserEquipment recordOf(const s_Lottery_TNUserEquipment_Item& item)
{
    SC_TNUserEquipment equipment;
    equipment.TNUserEquipmentID = item.TNUserEquipmentID;
    equipment.GoodsID = item.GoodsID;
    equipment.EquipLevel = item.EquipLevel;
    equipment.UsageFlag = item.UsageFlag;
    equipment.EquipName = item.strEquipName;
    equipment.TotalCredit = item.TotalCredit;
    equipment.TeamSkillID = item.TeamSkillID;
    equipment.HP = item.HP;
    equipment.Attack = item.Attack;
    equipment.Defense = item.Defense;
    equipment.Restore = item.Restore;
    equipment.Skill = item.Skill;
    equipment.EquipFlag = 0;
    return equipment;
}

SC_TNUserSymbol recordOf(const s_Lottery_TNUserSymbol_Item& item)
{
    SC_TNUserSymbol symbol;
    symbol.TNUserSymbolID = item.TNUserSymbolID;
    symbol.SymbolDefinitionID = item.SymbolDefinitionID;
    symbol.Amount = item.Amount;
    return symbol;
}

}  // namespace ns_LotteryRecords
