// Every window of the paid-request table, paid in by a sample player as the sample data ship it
// (the server's user table and tables, the game's own texts), with no figure set by hand: the
// window's price and currency, and what it states it gives, are read from the screen; the player
// taps to pay; the player the server keeps was charged exactly that price and given exactly that,
// the device then holds the same, and the hub shows the server's purse, stamina and name.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatchUp.h"
#include "PaidCases.h"
#include "Players.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/UIWindow.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "sdk/DesktopChannelStore.h"
#include "window_test_env.h"

using namespace windowkit;
using namespace playertrips;

// Named: the folder's files are built as one unit.
namespace shippedsweep {

// What a window shows before the tap that pays: its price, the currency its icon or its words
// name, and what it states the purchase gives, in the words the row compares.
struct Offer
{
    int nPrice = -1;
    bool bCurrencyShown = false;
    Currency eCurrency = Currency::Gold;
    std::string strGives;
    // For a purchase of a chance (the window shows its odds): what the window says when the
    // chance missed, and with it nothing is given.
    std::string strMissed;
};

// What a row learnt from the window that its measures need (the goods of a store offer, the
// pieces a merge spends).
struct Facts
{
    int nGoodsType = 0;
    int nGoodsID = 0;
};

// How what was given shows in a measure of the player: the difference of a number, the value
// afterwards, or the lines that were not there before.
enum class Given
{
    Counted,
    Value,
    Added,
};

struct SweepRow
{
    // The paid-request table's row.
    const char* szName;
    // The sample player who reaches the window: a user id of the sample user table, or kNewAccount.
    const char* szPlayer;
    std::function<Offer(WindowDriver&, Facts&)> shown;
    Given eGiven;
    // The measure of the player the server keeps (its row of the user table) ...
    std::function<std::string(const Facts&, const rapidjson::Value&)> kept;
    // ... and the same measure of what the device holds.
    std::function<std::string(const Facts&)> device;
    // The channel store's money: what the store was asked to take, in place of the purse.
    std::function<int()> chargedOutside = nullptr;
    // What is given is the currency the price is not in (gold bought for diamonds).
    bool bGivesTheOtherCurrency = false;
};

// The operation type the store's refreshes of the day are counted under.
const int kStoreRefreshOperation = 14;

// ---- reading the screen

// The currency a picture or a text names: true when it names one.
bool currencyOfImage(const std::string& strImage, Currency& eCurrency)
{
    if (strImage.find("gold") != std::string::npos) {
        eCurrency = Currency::Gold;
        return true;
    }
    if (strImage.find("diamond") != std::string::npos || strImage.find("gem") != std::string::npos) {
        eCurrency = Currency::Diamonds;
        return true;
    }
    return false;
}

bool currencyOfWords(const std::string& strText, Currency& eCurrency)
{
    const bool bGold = strText.find("金币") != std::string::npos;
    const bool bDiamonds = strText.find("钻石") != std::string::npos;
    if (bGold == bDiamonds) return false;
    eCurrency = bGold ? Currency::Gold : Currency::Diamonds;
    return true;
}

// The whole numbers of a text, in order.
std::vector<int> numbersOf(const std::string& strText)
{
    std::vector<int> numbers;
    for (std::size_t at = strText.find_first_of("0123456789"); at != std::string::npos;) {
        const std::size_t end = strText.find_first_not_of("0123456789", at);
        numbers.push_back(std::atoi(strText.substr(at, end - at).c_str()));
        at = end == std::string::npos ? end : strText.find_first_of("0123456789", end);
    }
    return numbers;
}

// A price shown as a number in a text beside a currency picture.
Offer pricedBy(WindowDriver& d, E_UIWindowId eWindow, const char* szPrice, const char* szIcon)
{
    Offer offer;
    CUIWindow* pWindow = d.held(eWindow);
    offer.nPrice = firstNumber(d.text(pWindow, szPrice));
    offer.bCurrencyShown = d.shown(pWindow, szIcon) && currencyOfImage(d.image(pWindow, szIcon), offer.eCurrency);
    return offer;
}

// A price named in a sentence (a confirmation, a note): its first number and its currency word.
Offer pricedInWords(const std::string& strText)
{
    Offer offer;
    offer.nPrice = firstNumber(strText);
    offer.bCurrencyShown = currencyOfWords(strText, offer.eCurrency);
    return offer;
}

// The game's own texts in place of the kit's keywords, so the windows name their currencies as a
// player reads them.
void useShippedTexts()
{
    std::ifstream in(std::string(TARNELS_SHIPPED_TABLES) + "str.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << "no shipped str table";
    std::string gbk;
    KelvoHelper::CKVMethod::utf8_to_mbcs(text.str(), gbk);
    ASSERT_TRUE(CTableManager::shared()->loadTable(E_TAB_STR, gbk.data(), gbk.size()));
    CTablePool::shared()->init();
}

// ---- the player the server keeps, and the device's

rapidjson::Document keptPlayer(const std::string& strUserId)
{
    rapidjson::Document all;
    all.Parse(gameserver::GameServer::shared().users().c_str());
    rapidjson::Document one;
    one.SetObject();
    if (!all.IsObject() || !all.HasMember("users") || !all["users"].IsArray()) return one;
    for (const rapidjson::Value& user : all["users"].GetArray()) {
        const rapidjson::Value& id = user["TNUserID"];
        const std::string strId = id.IsString() ? id.GetString() : std::to_string(id.GetInt64());
        if (strId == strUserId) one.CopyFrom(user, one.GetAllocator());
    }
    return one;
}

int number(const rapidjson::Value& record, const char* szMember)
{
    if (!record.IsObject() || !record.HasMember(szMember)) return -1;
    const rapidjson::Value& v = record[szMember];
    if (v.IsInt()) return v.GetInt();
    if (v.IsNumber()) return static_cast<int>(v.GetDouble());
    if (v.IsString()) return std::atoi(v.GetString());
    return -1;
}

std::string textOf(const rapidjson::Value& record, const char* szMember)
{
    return record.IsObject() && record.HasMember(szMember) && record[szMember].IsString() ? record[szMember].GetString()
                                                                                         : std::string();
}

const rapidjson::Value& info(const rapidjson::Value& user)
{
    static const rapidjson::Value none;
    return user.IsObject() && user.HasMember("UserInfo") ? user["UserInfo"] : none;
}

// The records of a section of the kept player (none when it has no such section).
std::vector<const rapidjson::Value*> records(const rapidjson::Value& user, const char* szSection)
{
    std::vector<const rapidjson::Value*> out;
    if (!user.IsObject() || !user.HasMember("UserData") || !user["UserData"].HasMember(szSection)) return out;
    for (const rapidjson::Value& record : user["UserData"][szSection].GetArray()) out.push_back(&record);
    return out;
}

const rapidjson::Value& record(const rapidjson::Value& user, const char* szSection, const char* szKeyMember,
                               const std::string& strKey)
{
    static const rapidjson::Value none;
    for (const rapidjson::Value* p : records(user, szSection))
        if (textOf(*p, szKeyMember) == strKey) return *p;
    return none;
}

const SC_UserInfo& devicePlayer()
{
    static const SC_UserInfo none;
    const SC_UserInfo* p = CUserInfo::shared()->m_pUserInfo.get();
    return p ? *p : none;
}

std::string heroName(int nHeroDefinitionID)
{
    const SC_HeroDefinition* p = CDefinitionData::shared()->getSCHeroDefinitionByID(nHeroDefinitionID);
    return p ? p->HeroName : "hero " + std::to_string(nHeroDefinitionID);
}

std::string skillName(int nSkillDefinitionID)
{
    const SC_SkillDefinition* p = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillDefinitionID);
    return p ? p->SkillName : "skill " + std::to_string(nSkillDefinitionID);
}

std::string goodsName(int nGoodsID)
{
    const SC_GoodsDefinition* p = CDefinitionData::shared()->getSCGoodsDefinitionByID(nGoodsID);
    return p ? p->GoodsName : "goods " + std::to_string(nGoodsID);
}

// A name once per unit held, one a line, sorted: a list whose added lines are what was given.
std::string unitLines(std::vector<std::pair<std::string, int>> stacks)
{
    std::vector<std::string> lines;
    for (const auto& stack : stacks)
        for (int i = 0; i < stack.second; ++i) lines.push_back(stack.first);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The lines of after that before did not have (as many times as they were added).
std::string addedLines(const std::string& strBefore, const std::string& strAfter)
{
    std::multiset<std::string> before;
    std::istringstream in(strBefore);
    for (std::string line; std::getline(in, line);) before.insert(line);
    std::string added;
    std::istringstream out(strAfter);
    for (std::string line; std::getline(out, line);) {
        auto it = before.find(line);
        if (it != before.end())
            before.erase(it);
        else
            added += line + "\n";
    }
    return added;
}

std::string given(Given eGiven, const std::string& strBefore, const std::string& strAfter)
{
    switch (eGiven) {
    case Given::Counted: return std::to_string(std::atoi(strAfter.c_str()) - std::atoi(strBefore.c_str()));
    case Given::Value: return strAfter;
    default: return addedLines(strBefore, strAfter);
    }
}

int spent(const rapidjson::Value& before, const rapidjson::Value& after, Currency eCurrency)
{
    const char* szMember = eCurrency == Currency::Diamonds ? "AntsCurrency" : "GameCurrency";
    return number(info(before), szMember) - number(info(after), szMember);
}

// ---- the rows

// A number of the player's profile, on the server and on the device.
SweepRow profileNumber(const char* szName, const char* szPlayer, std::function<Offer(WindowDriver&, Facts&)> shown,
                       const char* szMember, int SC_UserInfo::*pField)
{
    return {szName, szPlayer, std::move(shown), Given::Counted,
            [=](const Facts&, const rapidjson::Value& user) { return std::to_string(number(info(user), szMember)); },
            [=](const Facts&) { return std::to_string(devicePlayer().*pField); }};
}

// A number of one record, on the server and on the device.
template <class Record>
SweepRow recordNumber(const char* szName, const char* szPlayer, std::function<Offer(WindowDriver&, Facts&)> shown,
                      const char* szSection, const char* szKeyMember, const char* szKey, const char* szMember,
                      std::map<std::string, Record*> CUserData::*pMap, int Record::*pField,
                      Given eGiven = Given::Counted)
{
    return {szName, szPlayer, std::move(shown), eGiven,
            [=](const Facts&, const rapidjson::Value& user) {
                return std::to_string(number(record(user, szSection, szKeyMember, szKey), szMember));
            },
            [=](const Facts&) {
                const auto& map = CUserData::shared()->*pMap;
                auto it = map.find(szKey);
                return std::to_string(it == map.end() ? -1 : it->second->*pField);
            }};
}

// The records of a section as names, once per unit held (a record without an amount member is
// one unit), on the server and on the device: what was added is what was given. With a type
// member, the records of the type in Facts::nGoodsType (the pieces a merge spends) are left out.
template <class Record>
SweepRow namedUnits(const char* szName, const char* szPlayer, std::function<Offer(WindowDriver&, Facts&)> shown,
                    const char* szSection, std::map<std::string, Record*> CUserData::*pMap,
                    std::string (*nameOf)(int), const char* szIdMember, int Record::*pId,
                    const char* szAmountMember = nullptr, int Record::*pAmount = nullptr,
                    const char* szTypeMember = nullptr, int Record::*pType = nullptr)
{
    return {szName, szPlayer, std::move(shown), Given::Added,
            [=](const Facts& facts, const rapidjson::Value& user) {
                std::vector<std::pair<std::string, int>> units;
                for (const rapidjson::Value* p : records(user, szSection))
                    if (!szTypeMember || number(*p, szTypeMember) != facts.nGoodsType)
                        units.emplace_back(nameOf(number(*p, szIdMember)),
                                           szAmountMember ? number(*p, szAmountMember) : 1);
                return unitLines(units);
            },
            [=](const Facts& facts) {
                std::vector<std::pair<std::string, int>> units;
                for (const auto& entry : CUserData::shared()->*pMap)
                    if (!pType || entry.second->*pType != facts.nGoodsType)
                        units.emplace_back(nameOf(entry.second->*pId), pAmount ? entry.second->*pAmount : 1);
                return unitLines(units);
            }};
}

std::vector<SweepRow> sweepRows()
{
    std::vector<SweepRow> rows;

    rows.push_back({"rename", "10020",
                    [](WindowDriver& d, Facts&) {
                        Offer offer = pricedInWords(confirmedText(d, E_UIWND_SystemPlayerName, "Button_Confirm"));
                        offer.strGives = d.text(d.held(E_UIWND_SystemPlayerName), "Text_PlayerName");
                        return offer;
                    },
                    Given::Value,
                    [](const Facts&, const rapidjson::Value& user) { return textOf(info(user), "UserName"); },
                    [](const Facts&) { return devicePlayer().m_strUserName; }});
    rows.push_back(profileNumber(
        "gold", "10001",
        [](WindowDriver& d, Facts&) {
            Offer offer = pricedBy(d, E_UIWND_BuyGold, "Text_DiamondNum", "Textrue_Diamond");
            offer.strGives = std::to_string(firstNumber(d.text(d.held(E_UIWND_BuyGold), "Text_GoldNum")));
            return offer;
        },
        "GameCurrency", &SC_UserInfo::m_nGameCurrency));
    rows.back().bGivesTheOtherCurrency = true;
    rows.push_back(profileNumber(
        "stamina", "10001",
        [](WindowDriver& d, Facts&) {
            // "Pay (price) for (stamina) stamina (bought today so far)".
            std::string strNote;
            for (const std::string& s : d.notes(d.held(E_UIWND_BuyPower), "NotePad_Prompt")) strNote += s;
            Offer offer = pricedInWords(strNote);
            const std::vector<int> numbers = numbersOf(strNote);
            offer.strGives = numbers.size() > 1 ? std::to_string(numbers[1]) : "";
            return offer;
        },
        "PhysicalPower", &SC_UserInfo::m_nPhysicalPower));
    rows.push_back({"store buy", "10020",
                    [](WindowDriver& d, Facts& facts) {
                        Offer offer = pricedBy(d, E_UIWND_StoreBuy, "Text_Currency_Amount", "Textrue_Currency_Icon");
                        offer.strGives = std::to_string(firstNumber(d.text(d.held(E_UIWND_StoreBuy), "Text_Buy")));
                        // The offer the window shows (the third of the list).
                        const std::vector<SC_TNShoppingStore*>& list = CShopData::shared()->m_vecTNShoppingStore;
                        if (list.size() > 2) {
                            facts.nGoodsType = list[2]->GoodsType;
                            facts.nGoodsID = list[2]->GoodsID;
                        }
                        return offer;
                    },
                    Given::Counted,
                    [](const Facts& facts, const rapidjson::Value& user) {
                        int n = 0;
                        for (const rapidjson::Value* p : records(user, "TNStorage"))
                            if (number(*p, "GoodsType") == facts.nGoodsType && number(*p, "GoodsID") == facts.nGoodsID)
                                n += number(*p, "Amount");
                        return std::to_string(n);
                    },
                    [](const Facts& facts) {
                        const SC_TNStorage* p = CUserData::shared()->getSCTNStorage(facts.nGoodsType, facts.nGoodsID);
                        return std::to_string(p ? p->Amount : 0);
                    }});
    {
        // One refresh of today's: the day's count the window shows goes one on.
        rows.push_back({"store refresh", "10020",
                        [](WindowDriver& d, Facts&) {
                            Offer offer = pricedBy(d, E_UIWND_StoreRefreshSure, "Text_Diamond_N", "Textrue_Diamond");
                            const std::vector<int> count =
                                numbersOf(d.text(d.held(E_UIWND_StoreRefreshSure), "Text_Have_Refresh_N"));
                            offer.strGives = count.empty() ? "" : "1";
                            return offer;
                        },
                        Given::Counted,
                        [](const Facts&, const rapidjson::Value& user) {
                            int n = 0;
                            for (const rapidjson::Value* p : records(user, "TNUserOperationRec"))
                                if (number(*p, "OperationType") == kStoreRefreshOperation) n += number(*p, "Amount");
                            return std::to_string(n);
                        },
                        [](const Facts&) {
                            return std::to_string(
                                CUserData::shared()->getTNUserOperationRecAmount(kStoreRefreshOperation));
                        }});
    }
    rows.push_back({"team slot", "10020",
                    [](WindowDriver& d, Facts&) {
                        CUIWindow* pWindow = d.held(E_UIWND_TeamInstanceBuyTeam);
                        Offer offer;
                        offer.nPrice = firstNumber(d.text(pWindow, "UIText_Diamond_N"));
                        offer.bCurrencyShown =
                            currencyOfWords(d.text(pWindow, "Text_Diamond_Caption"), offer.eCurrency);
                        // "Open team (n)": the player then has n teams.
                        offer.strGives = std::to_string(firstNumber(d.text(pWindow, "UIText_N_Team")));
                        return offer;
                    },
                    Given::Value,
                    [](const Facts&, const rapidjson::Value& user) {
                        return std::to_string(records(user, "UserCardTeam").size());
                    },
                    [](const Facts&) { return std::to_string(CUserData::shared()->m_mapUserCardTeam.size()); }});
    rows.push_back({"research lab", "10001",
                    [](WindowDriver& d, Facts&) {
                        Offer offer = pricedBy(d, E_UIWND_StudySchool, "Text_Study_BtnPayI", "Textrue_BtnPicI");
                        // The next level's move time.
                        offer.strGives = std::to_string(
                            firstNumber(d.text(d.held(E_UIWND_StudySchool), "Text_EvoLevelTimeNum")));
                        return offer;
                    },
                    Given::Value,
                    [](const Facts&, const rapidjson::Value& user) {
                        return std::to_string(number(info(user), "MoveDuration"));
                    },
                    [](const Facts&) { return std::to_string(devicePlayer().m_nMoveDuration); }});
    rows.push_back({"diamond draw", kNewAccount,
                    [](WindowDriver& d, Facts&) {
                        CUIWindow* pWindow = d.held(E_UIWND_Lottery);
                        const std::string strPrice = d.text(pWindow, "UIText_OneTime_Free_Or_Need_Diamond");
                        Offer offer;
                        const bool bFree = strPrice == CTablePool::shared()->getStrByKeyword("Free");
                        offer.nPrice = bFree ? 0 : firstNumber(strPrice);
                        const char* szIcon = "UIText_OneTime_Free_Or_Need_Diamond_Icon";
                        offer.bCurrencyShown =
                            d.shown(pWindow, szIcon) && currencyOfImage(d.image(pWindow, szIcon), offer.eCurrency);
                        // One draw: one hero.
                        offer.strGives = "1";
                        return offer;
                    },
                    Given::Counted,
                    [](const Facts&, const rapidjson::Value& user) {
                        return std::to_string(records(user, "TNUserHeroCards").size());
                    },
                    [](const Facts&) { return std::to_string(CUserData::shared()->m_mapTNUserHeroCards.size()); }});
    rows.push_back(recordNumber(
        "hero skill level", "10001",
        [](WindowDriver& d, Facts&) {
            Offer offer = pricedInWords(confirmedText(d, E_UIWND_HeroSelected, "Button_SkillUp"));
            offer.strGives = "1";  // a skill level
            return offer;
        },
        "TNUserHeroCards", "TNUserHeroCardsID", "101", "SkillLevel", &CUserData::m_mapTNUserHeroCards,
        &SC_TNUserHeroCards::SkillLevel));
    rows.push_back(recordNumber(
        "equipment level", "10020",
        [](WindowDriver& d, Facts&) {
            Offer offer = pricedBy(d, E_UIWND_TeamEquipmentDetail, "Text_CostNum", "Textrue_CostPic");
            offer.strGives = "1";  // an equipment level
            return offer;
        },
        "TNUserEquipment", "TNUserEquipmentID", "202", "EquipLevel", &CUserData::m_mapTNUserEquipment,
        &SC_TNUserEquipment::EquipLevel));
    rows.push_back(recordNumber(
        "equipment point reset", "10020",
        [](WindowDriver& d, Facts&) {
            Offer offer = pricedBy(d, E_UIWND_TeamEquipmentReset, "Text_CostDes", "Textrue_CostType");
            // The points the item then holds, every one of them free.
            offer.strGives = std::to_string(firstNumber(d.text(d.held(E_UIWND_TeamEquipmentReset), "Text_GainNum")));
            return offer;
        },
        "TNUserEquipment", "TNUserEquipmentID", "201", "TotalCredit", &CUserData::m_mapTNUserEquipment,
        &SC_TNUserEquipment::TotalCredit, Given::Value));
    rows.push_back({"hero skill reset", "10020",
                    [](WindowDriver& d, Facts&) {
                        Offer offer =
                            pricedBy(d, E_UIWND_StorageResetHeroSkillConfirm, "Text_NeedGolden", "Textrue_Gold");
                        // The new skill, at its first level.
                        offer.strGives = d.text(d.held(E_UIWND_StorageResetHeroSkillConfirm), "Text_ReplaceSkill_Desc");
                        return offer;
                    },
                    Given::Value,
                    [](const Facts&, const rapidjson::Value& user) {
                        const rapidjson::Value& hero = record(user, "TNUserHeroCards", "TNUserHeroCardsID", "105");
                        return skillName(number(hero, "SkillDefinitionID")) + " Lv." +
                               std::to_string(number(hero, "SkillLevel"));
                    },
                    [](const Facts&) {
                        const SC_TNUserHeroCards* p = CUserData::shared()->getSCTNUserHeroCards("105");
                        return p ? skillName(p->SkillDefinitionID) + " Lv." + std::to_string(p->SkillLevel) : "";
                    }});
    rows.push_back(recordNumber(
        "hero level", "10001",
        [](WindowDriver& d, Facts&) {
            CUIWindow* pWindow = d.held(E_UIWND_HeroUpgrade);
            Offer offer;
            offer.nPrice = firstNumber(d.text(pWindow, "Text_Cost_GoldNum"));
            offer.bCurrencyShown = currencyOfWords(d.text(pWindow, "Text_Cost_Gold_Label"), offer.eCurrency);
            offer.strGives = std::to_string(firstNumber(d.text(pWindow, "Text_Gain_ExpNum")));
            return offer;
        },
        "TNUserHeroCards", "TNUserHeroCardsID", "106", "TotalExp", &CUserData::m_mapTNUserHeroCards,
        &SC_TNUserHeroCards::TotalExp));
    {
        auto composeOffer = [](WindowDriver& d, Facts& facts, int nPiecesType) {
            Offer offer = pricedBy(d, E_UIWND_StorageCompose, "Text_NeedGolden", "Textrue_Gold");
            offer.strGives = d.text(d.held(E_UIWND_StorageCompose), "Text_Compose_Desc") + "\n";
            facts.nGoodsType = nPiecesType;
            return offer;
        };
        rows.push_back(namedUnits("hero from pieces", "10001",
                                  [=](WindowDriver& d, Facts& facts) { return composeOffer(d, facts, 2); },
                                  "TNUserHeroCards", &CUserData::m_mapTNUserHeroCards, heroName, "HeroDefinitionID",
                                  &SC_TNUserHeroCards::HeroDefinitionID));
        // The goods merged, among the storage's stacks other than pieces of the kind spent.
        rows.push_back(namedUnits("goods from pieces", "10001",
                                  [=](WindowDriver& d, Facts& facts) { return composeOffer(d, facts, 12); },
                                  "TNStorage", &CUserData::m_mapTNStorage, goodsName, "GoodsID", &SC_TNStorage::GoodsID,
                                  "Amount", &SC_TNStorage::Amount, "GoodsType", &SC_TNStorage::GoodsType));
    }
    rows.push_back(namedUnits("skill card replacement", "10020",
                              [](WindowDriver& d, Facts&) {
                                  // The price and the target as the chosen cards show them (the
                                  // row's pay taps the same rows again, which keeps the choice).
                                  chooseSkillCards(d);
                                  Offer offer =
                                      pricedBy(d, E_UIWND_HeroSkillReplace, "Text_CostGold", "Textrue_GoldPic");
                                  offer.strGives =
                                      d.text(d.held(E_UIWND_HeroSkillReplace), "Text_TargetSkillCard") + "\n";
                                  // It takes with the success rate the window shows.
                                  offer.strMissed = CTablePool::shared()->getStrByKeyword("HeroSkillCardReplaceFail");
                                  return offer;
                              },
                              "TNUserSkillCards", &CUserData::m_mapTNUserSkillCards, skillName, "SkillDefinitionID",
                              &SC_TNUserSkillCards::SkillDefinitionID, "Amount", &SC_TNUserSkillCards::Amount));
    {
        SweepRow row = profileNumber(
            "deposit", kNewAccount,
            [](WindowDriver& d, Facts&) {
                // The first product's row: its money price and the diamonds it gives.
                CUIWindow* pWindow = d.held(E_UIWND_BuyDiamond);
                auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_Cost_Category") : nullptr;
                KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(0) : nullptr;
                Offer offer;
                if (!pItem) return offer;
                auto textOfItem = [&](const char* szName) {
                    auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pItem->getUINodeByName(szName));
                    return pText ? std::string(pText->getText()) : std::string();
                };
                offer.nPrice = firstNumber(textOfItem("Text_RMB_Num"));
                offer.bCurrencyShown = true;  // money, which no purse holds
                offer.strGives = std::to_string(firstNumber(textOfItem("Text_CurrencyNum")));
                return offer;
            },
            "AntsCurrency", &SC_UserInfo::m_nAntsCurrency);
        row.chargedOutside = [] {
            const auto& payments = CDesktopChannelStore::shared()->payments();
            return payments.empty() ? -1 : firstNumber(payments.back().strFee);
        };
        rows.push_back(row);
    }
    return rows;
}

const SweepRow* sweepRow(const std::vector<SweepRow>& rows, const std::string& strName)
{
    for (const SweepRow& row : rows)
        if (strName == row.szName) return &row;
    return nullptr;
}

// The server's answers to the method, for a failure's message.
std::string answersTo(WindowDriver& d, const char* szMethod)
{
    std::string text;
    for (const gameserver::LogEntry& e : d.requests())
        if (e.method == szMethod) text += "code " + std::to_string(e.code) + " " + e.errMsg + "\n";
    return text;
}

// Back on the hub, the player reads the server's gold, diamonds, stamina and name.
void expectHubShows(WindowDriver& d, const rapidjson::Value& kept)
{
    d.manager()->clearAllUIWnd();
    d.step(1);
    CUIWindow* pHub = d.push(E_UIWND_MainScene_V2);
    ASSERT_NE(nullptr, pHub);
    EXPECT_TRUE(d.pump());
    d.step(1);
    const rapidjson::Value& profile = info(kept);
    EXPECT_EQ(std::to_string(number(profile, "GameCurrency")), d.text(pHub, "Text_GameCurrencyValue"));
    EXPECT_EQ(std::to_string(number(profile, "AntsCurrency")), d.text(pHub, "Text_AntsCurrencyValue"));
    const std::vector<int> stamina = numbersOf(d.text(pHub, "Text_PhysicalPowerValue"));
    EXPECT_EQ(number(profile, "PhysicalPower"), stamina.empty() ? -1 : stamina[0]);
    EXPECT_EQ(textOf(profile, "UserName"), d.text(pHub, "Text_UserName"));
}

void sweep(const PaidCase& c, const SweepRow& row)
{
    WindowDriver d;
    // The device's day is the server's, as a player's device keeps it.
    d.setClock(static_cast<int64_t>(std::time(nullptr)));
    const std::string strUserId = shippedPlayer(d, row.szPlayer);
    ASSERT_FALSE(strUserId.empty());
    useShippedTexts();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    if (row.chargedOutside) startStore();
    c.open(d);
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow)) << "the window does not open to player " << row.szPlayer << "\n"
                                     << d.promptTexts();

    Facts facts;
    const Offer offer = row.shown(d, facts);
    ASSERT_GE(offer.nPrice, 0) << "the window shows no price\n" << d.promptTexts();
    EXPECT_TRUE(offer.bCurrencyShown) << "the window names no currency";
    const rapidjson::Document before = keptPlayer(strUserId);
    ASSERT_TRUE(before.HasMember("UserInfo"));
    const std::size_t nPrompts = d.prompts().size();
    c.pay(d);
    EXPECT_TRUE(d.pump());
    d.step(2);
    const rapidjson::Document after = keptPlayer(strUserId);
    std::string strSaid;
    for (std::size_t i = nPrompts; i < d.prompts().size(); ++i) strSaid += d.prompts()[i].text + "|";
    const std::string strContext = "said: " + strSaid + "\nserver: " + answersTo(d, c.szMethod);
    EXPECT_EQ(1, c.paid ? c.paid(d) : requestsOf(d, c.szMethod)) << "one purchase\n" << strContext;

    // Charged exactly the price shown, in its currency; the other currency moves only as given.
    if (row.chargedOutside) {
        EXPECT_EQ(offer.nPrice, row.chargedOutside()) << "shown price, price paid to the store\n" << strContext;
        EXPECT_EQ(0, spent(before, after, Currency::Gold)) << strContext;
    } else {
        EXPECT_EQ(offer.nPrice, spent(before, after, offer.eCurrency)) << "shown price, price charged\n" << strContext;
        const Currency eOther = offer.eCurrency == Currency::Gold ? Currency::Diamonds : Currency::Gold;
        if (!row.bGivesTheOtherCurrency) {
            EXPECT_EQ(0, spent(before, after, eOther)) << "charged in the other currency too\n" << strContext;
        }
    }
    // Given exactly what the window stated (nothing where it then says the chance missed), and the
    // device holds what the server keeps.
    const bool bMissed = !offer.strMissed.empty() && strSaid.find(offer.strMissed) != std::string::npos;
    EXPECT_EQ(bMissed ? "" : offer.strGives, given(row.eGiven, row.kept(facts, before), row.kept(facts, after)))
        << "stated, given\n" << strContext;
    EXPECT_EQ(row.kept(facts, after), row.device(facts)) << "kept by the server, held by the device";
    EXPECT_EQ(serverPurse(d), devicePurse());
    expectHubShows(d, after);
}

std::vector<std::string> rowNames()
{
    std::vector<std::string> names;
    for (const SweepRow& row : sweepRows()) names.push_back(row.szName);
    return names;
}

}  // namespace shippedsweep

class ShippedPlayers : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ShippedPlayers, ThePaidWindowChargesThePriceItShowsAndGivesWhatItStates)
{
    using namespace shippedsweep;
    const std::vector<PaidCase> cases = paidCases();
    const std::vector<SweepRow> rows = sweepRows();
    const SweepRow* pRow = sweepRow(rows, GetParam());
    ASSERT_NE(nullptr, pRow);
    SCOPED_TRACE(std::string(pRow->szName) + ", player " + pRow->szPlayer);
    const PaidCase& c = paidCase(cases, GetParam());
    sweep(c, *pRow);
    if (c.cleanup) c.cleanup();
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

INSTANTIATE_TEST_SUITE_P(EveryPaidWindow, ShippedPlayers, ::testing::ValuesIn(shippedsweep::rowNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The sweep leaves no row of the paid-request table out.
TEST(ShippedPlayers, TheSweepCoversEveryRowOfThePaidRequestTable)
{
    std::vector<std::string> swept = shippedsweep::rowNames();
    std::vector<std::string> expected = paidCaseNames();
    std::sort(swept.begin(), swept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, swept);
}
