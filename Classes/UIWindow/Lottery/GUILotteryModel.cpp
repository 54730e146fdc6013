#include "UIWindow/Lottery/GUILotteryModel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;

namespace {

int intOf(const rapidjson::Value& object, const char* szName) { return KVJsonEngine::getIntValue_json(object, szName, 0); }

float floatOf(const rapidjson::Value& object, const char* szName)
{
    return KVJsonEngine::getFloatValue_json(object, szName, 0.0f);
}

// A text member as sent, whole; empty when absent.
std::string lotteryTextOf(const rapidjson::Value& object, const char* szName)
{
    return KVJsonEngine::getStringValue_json(object, szName, "");
}

// A member that is an int, a double within the int range (its whole part), or a text holding
// exactly an integer; false for anything else, so an absent or damaged value never stands for 0.
bool numericOf(const rapidjson::Value& object, const char* szName, int* pOut)
{
    if (!object.IsObject() || !object.HasMember(szName)) return false;
    const rapidjson::Value& value = object[szName];
    if (value.IsInt()) {
        *pOut = value.GetInt();
        return true;
    }
    if (value.IsNumber()) {
        // A large unsigned or 64-bit value reads as a double here too, exactly enough to judge.
        const double d = value.GetDouble();
        if (d > (double)INT_MIN - 1.0 && d < (double)INT_MAX + 1.0) {
            *pOut = static_cast<int>(d);
            return true;
        }
        cocos2d::CCLog("CGUILotteryModel: \"%s\" %g does not fit the currency, left unchanged", szName, d);
        return false;
    }
    if (!value.IsString() || value.GetStringLength() == 0) return false;
    errno = 0;
    char* pEnd = nullptr;
    long l = strtol(value.GetString(), &pEnd, 10);
    if (errno || *pEnd || l < INT_MIN || l > INT_MAX) return false;
    *pOut = static_cast<int>(l);
    return true;
}

// Every object element of the member's array read into a list; other elements leave no item.
template <typename Item, typename Read>
void readList(const rapidjson::Value& parent, const char* szName, std::vector<Item>& list, Read read)
{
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

bool isModelGuideDraw() { return CGuiLotteryEntryData::shared()->m_bGuideLottery; }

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
        ns_PurgeRegistry::registerPurge("CGUILotteryModel", &CGUILotteryModel::purgeSharedLotteryModel);
    }
    return s_pShared;
}

void CGUILotteryModel::purgeSharedLotteryModel()
{
    delete s_pShared;
    s_pShared = nullptr;
}

CGUILotteryModel::~CGUILotteryModel()
{
    freeMemoryStruct();
    if (m_pJsonEngine) m_pJsonEngine->release();
}

void CGUILotteryModel::freeMemoryStruct() { m_pLottery.reset(); }

int CGUILotteryModel::praseJsonString(const char* szJson, std::string& strError)
{
    if (!szJson) {
        strError = "aJsonString is null";
        return -1;
    }
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szJson);
    if (!pEngine) {
        strError = "bad json string";
        return -2;
    }
    // A reply without an integer code (a text "1" included) is no reply: the last draw stays.
    const rapidjson::Value& parsed = pEngine->getRootJson();
    if (parsed.IsObject() && !KVJsonEngine::getSubDictionary_json(parsed, "code").IsInt()) return 0;
    pEngine->retain();
    if (m_pJsonEngine) m_pJsonEngine->release();
    m_pJsonEngine = pEngine;
    m_pLottery.reset(new s_Lottery());
    m_pBuyExpCards.reset();

    const rapidjson::Value& root = pEngine->getRootJson();
    if (!root.IsObject()) {
        strError = "root is not object";
        return -3;
    }
    int nCode = KVJsonEngine::getSubDictionary_json(root, "code").GetInt();
    if (nCode != 1) {
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(root, "errMsg");
        if (errMsg.IsString()) strError = errMsg.GetString();
        return nCode;
    }
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(root, "info");
    if (!info.IsObject()) {
        strError = "key info is not object";
        return -3;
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
    for (const auto& check : checks) {
        if (!check.bGood) {
            strError = check.szError;
            return -3;
        }
    }

    // The guide's canned reply is not the server's state: its draw is shown, nothing is kept.
    const bool bWrite = !isModelGuideDraw();
    processGoods(goods);
    processViewGoods(viewGoods);
    processLotteryRecord(record, bWrite);
    processTNUser(user, bWrite);
    if (bWrite) {
        processTNDailyRewardRec(KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec"));
        processBuyGoods(buyGoods);
        processTNAchievementRec(KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"));
    }
    return 1;
}

void CGUILotteryModel::processGoods(const rapidjson::Value& goods)
{
    s_Lottery& lottery = *m_pLottery;
    readList(goods, "TNUserHeroCards", lottery.vecTNUserHeroCard, [](const rapidjson::Value& v, s_Lottery_TNUserHeroCard_Item& i) {
        i.TNUserHeroCardsID = lotteryTextOf(v, "TNUserHeroCardsID");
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
        i.TNStorageID = lotteryTextOf(v, "TNStorageID");
        i.GoodsType = intOf(v, "GoodsType");
        i.GoodsID = intOf(v, "GoodsID");
        i.Amount = intOf(v, "Amount");
        i.NewAmount = intOf(v, "NewAmount");
    });
    readList(goods, "TNUserExpCards", lottery.vecTNUserExpCard, [](const rapidjson::Value& v, s_Lottery_TNUserExpCard_Item& i) {
        i.TNUserExpCardsID = lotteryTextOf(v, "TNUserExpCardsID");
        i.ExpCardNum = intOf(v, "ExpCardNum");
        i.Amount = intOf(v, "Amount");
    });
    readList(goods, "TNUserSkillCards", lottery.vecTNUserSkillCard,
             [](const rapidjson::Value& v, s_Lottery_TNUserSkillCard_Item& i) {
                 i.TNUserSkillCardsID = lotteryTextOf(v, "TNUserSkillCardsID");
                 i.SkillDefinitionID = intOf(v, "SkillDefinitionID");
                 i.Amount = intOf(v, "Amount");
                 i.NewAmount = intOf(v, "NewAmount");
             });
    readList(goods, "TNUserEquipment", lottery.vecTNUserEquipment,
             [](const rapidjson::Value& v, s_Lottery_TNUserEquipment_Item& i) {
                 i.TNUserEquipmentID = lotteryTextOf(v, "TNUserEquipmentID");
                 i.GoodsID = intOf(v, "GoodsID");
                 i.EquipLevel = intOf(v, "EquipLevel");
                 i.UsageFlag = intOf(v, "UsageFlag");
                 i.strEquipName = lotteryTextOf(v, "strEquipName");
                 i.TotalCredit = intOf(v, "TotalCredit");
                 i.TeamSkillID = intOf(v, "TeamSkillID");
                 i.HP = floatOf(v, "HP");
                 i.Attack = floatOf(v, "Attack");
                 i.Defense = floatOf(v, "Defense");
                 i.Restore = floatOf(v, "Restore");
                 i.Skill = floatOf(v, "Skill");
                 i.EquipFlag = 0;
             });
    readList(goods, "TNUserSymbol", lottery.vecTNUserSymbol, [](const rapidjson::Value& v, s_Lottery_TNUserSymbol_Item& i) {
        i.TNUserSymbolID = lotteryTextOf(v, "TNUserSymbolID");
        i.SymbolDefinitionID = intOf(v, "SymbolDefinitionID");
        i.Amount = intOf(v, "Amount");
        i.NewAmount = intOf(v, "NewAmount");
    });
}

void CGUILotteryModel::processViewGoods(const rapidjson::Value& viewGoods)
{
    std::vector<s_Lottery_ViewGood_Item>& list = m_pLottery->vecViewGood;
    list.clear();
    for (rapidjson::SizeType n = 0; n < viewGoods.Size(); ++n) {
        const rapidjson::Value& v = viewGoods[n];
        if (!v.IsObject()) continue;
        s_Lottery_ViewGood_Item i;
        i.GoodsID = intOf(v, "GoodsID");
        i.GoodsName = lotteryTextOf(v, "GoodsName");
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
    long lNow = nowSeconds();
    m_pLottery->stGold.SurplusTimes = intOf(gold, "SurplusTimes");
    m_pLottery->stGold.nSeconds = static_cast<int>(intOf(gold, "RemainingTime") - lNow);
    m_pLottery->stDiamond.SurplusTimes = intOf(diamond, "SurplusTimes");
    m_pLottery->stDiamond.nSeconds = static_cast<int>(intOf(diamond, "RemainingTime") - lNow);
    if (!bWrite) return;
    LotteryCahedateAcess* pCache = LotteryCahedateAcess::shared();
    pCache->setGoldLotteryData(intOf(gold, "SurplusTimes"), intOf(gold, "TotalFreeTimes"), intOf(gold, "RemainingTime"));
    pCache->setDiamondLotteryData(intOf(diamond, "SurplusTimes"), intOf(diamond, "TotalFreeTimes"),
                                  intOf(diamond, "RemainingTime"));
}

void CGUILotteryModel::processTNUser(const rapidjson::Value& user, bool bWrite)
{
    CUserInfo* pInfo = CUserInfo::shared();
    // What the player has now stands for a value the reply does not carry.
    if (pInfo->m_pUserInfo) {
        m_pLottery->AntsCurrency = pInfo->m_pUserInfo->m_nAntsCurrency;
        m_pLottery->GameCurrency = pInfo->m_pUserInfo->m_nGameCurrency;
    }
    bool bAnts = numericOf(user, "AntsCurrency", &m_pLottery->AntsCurrency);
    bool bGame = numericOf(user, "GameCurrency", &m_pLottery->GameCurrency);
    if (!bWrite || !pInfo->m_pUserInfo || (!bAnts && !bGame)) return;
    // One save of the player record for the reply.
    if (bAnts) pInfo->m_pUserInfo->m_nAntsCurrency = m_pLottery->AntsCurrency;
    if (bGame) pInfo->m_pUserInfo->m_nGameCurrency = m_pLottery->GameCurrency;
    pInfo->saveData_UserInfo();
}

void CGUILotteryModel::processTNDailyRewardRec(const rapidjson::Value& rewards)
{
    if (!rewards.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < rewards.Size(); ++i) {
        SC_TNDailyRewardRec rec;
        if (!CUserDataTbl::parseJsonValue(m_pJsonEngine, rewards[i], &rec)) continue;
        if (CUserData::shared()->updateRecTNDailyRewardRec(&rec) == 1)
            CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    }
}

void CGUILotteryModel::processBuyGoods(const rapidjson::Value& buyGoods)
{
    const rapidjson::Value& cards = KVJsonEngine::getSubDictionary_json(buyGoods, "TNUserExpCards");
    if (!cards.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < cards.Size(); ++i) {
        const rapidjson::Value& v = cards[i];
        if (!v.IsObject()) continue;
        std::unique_ptr<SC_TNUserExpCards> pCard(new SC_TNUserExpCards());
        pCard->TNUserExpCardsID = lotteryTextOf(v, "TNUserExpCardsID");
        pCard->ExpCardNum = intOf(v, "ExpCardNum");
        pCard->Amount = intOf(v, "Amount");
        m_pBuyExpCards = std::move(pCard);
    }
}

void CGUILotteryModel::processTNAchievementRec(const rapidjson::Value& achievement)
{
    if (!achievement.IsObject()) return;
    SC_TNAchievementRec rec;
    rec.TNAchievementRecID = lotteryTextOf(achievement, "TNAchievementRecID");
    rec.AchievementType = intOf(achievement, "AchievementType");
    rec.PickupStage = intOf(achievement, "PickupStage");
    rec.AchievementStage = intOf(achievement, "AchievementStage");
    CUserData::shared()->updateRecTNAchievementRec(&rec);
}
