#ifndef __LOTTERY_REPLIES_H__
#define __LOTTERY_REPLIES_H__

// "userLottery" replies for the lottery tests, built from sections so a case can drop or
// replace one. The ten-draw mixes all six item kinds; its times are around lotterytest::kNow.

#include <initializer_list>
#include <string>

namespace lotterytest {

const char* const kGoodsTen = R"("Goods":{
 "TNUserHeroCards":[
  {"TNUserHeroCardsID":"hc-ten-1","Porperty":2,"HeroDefinitionID":101,"Stars":3,"CardLevel":1,"totalExp":0,"HP":900,
   "AttackPower":120,"RestoreHP":40,"DefensePower":60,"SkillDefinitionID":501,"SkillLevel":1,"HeroPower":1500,"Used":0},
  {"TNUserHeroCardsID":"hc-ten-2","Porperty":1,"HeroDefinitionID":102,"Stars":2,"CardLevel":1,"totalExp":5,"HP":700,
   "AttackPower":90,"RestoreHP":30,"DefensePower":50,"SkillDefinitionID":502,"SkillLevel":1,"HeroPower":1100,"Used":0}],
 "TNStorage":[
  {"TNStorageID":"st-ten-1","GoodsType":12,"GoodsID":5001,"Amount":7,"NewAmount":2},
  {"TNStorageID":"st-ten-2","GoodsType":21,"GoodsID":4,"Amount":3,"NewAmount":1}],
 "TNUserExpCards":[
  {"TNUserExpCardsID":"ex-ten-1","ExpCardNum":1,"Amount":4},
  {"TNUserExpCardsID":"ex-ten-2","ExpCardNum":2,"Amount":1}],
 "TNUserSkillCards":[{"TNUserSkillCardsID":"sk-ten-1","SkillDefinitionID":501,"Amount":2,"NewAmount":1}],
 "TNUserEquipment":[{"TNUserEquipmentID":"eq-ten-1","GoodsID":7001,"EquipLevel":3,"UsageFlag":0,
  "strEquipName":"Ember Blade","TotalCredit":10,"TeamSkillID":0,"HP":1.5,"Attack":12.25,"Defense":3,"Restore":0,"Skill":0}],
 "TNUserSymbol":[
  {"TNUserSymbolID":"sy-ten-1","SymbolDefinitionID":301,"Amount":5,"NewAmount":1},
  {"TNUserSymbolID":"sy-ten-2","SymbolDefinitionID":302,"Amount":1,"NewAmount":1}]})";

const char* const kGoodsOneHero = R"("Goods":{"TNUserHeroCards":[
  {"TNUserHeroCardsID":"hc-one","Porperty":3,"HeroDefinitionID":101,"Stars":4,"CardLevel":2,"totalExp":10,"HP":1000,
   "AttackPower":130,"RestoreHP":45,"DefensePower":70,"SkillDefinitionID":501,"SkillLevel":2,"HeroPower":1700,"Used":0}]})";

const char* const kGoodsEmpty = R"("Goods":{})";
// Two exp cards and a skill card, in the dial's order.
const char* const kGoodsExpExpSkill = R"("Goods":{
 "TNUserExpCards":[{"TNUserExpCardsID":"ex-a","ExpCardNum":1,"Amount":2},{"TNUserExpCardsID":"ex-b","ExpCardNum":2,"Amount":1}],
 "TNUserSkillCards":[{"TNUserSkillCardsID":"sk-a","SkillDefinitionID":501,"Amount":1,"NewAmount":1}]})";
// A hero card followed by three exp cards.
const char* const kGoodsHeroThreeExp = R"("Goods":{"TNUserHeroCards":[
  {"TNUserHeroCardsID":"hc-pause","Porperty":3,"HeroDefinitionID":101,"Stars":4,"CardLevel":2,"totalExp":10,"HP":1000,
   "AttackPower":130,"RestoreHP":45,"DefensePower":70,"SkillDefinitionID":501,"SkillLevel":2,"HeroPower":1700,"Used":0}],
 "TNUserExpCards":[{"TNUserExpCardsID":"ex-1","ExpCardNum":1,"Amount":1},{"TNUserExpCardsID":"ex-2","ExpCardNum":2,"Amount":1},
  {"TNUserExpCardsID":"ex-3","ExpCardNum":1,"Amount":2}]})";
// Ten gifts without a hero card: pieces and sub-goods, exp cards, a skill, equipment, symbols.
const char* const kGoodsTenNoHero = R"("Goods":{
 "TNStorage":[
  {"TNStorageID":"st-n-1","GoodsType":12,"GoodsID":5001,"Amount":7,"NewAmount":2},
  {"TNStorageID":"st-n-2","GoodsType":21,"GoodsID":4,"Amount":3,"NewAmount":1}],
 "TNUserExpCards":[{"TNUserExpCardsID":"ex-n-1","ExpCardNum":1,"Amount":4},{"TNUserExpCardsID":"ex-n-2","ExpCardNum":2,"Amount":1},
  {"TNUserExpCardsID":"ex-n-3","ExpCardNum":1,"Amount":5}],
 "TNUserSkillCards":[{"TNUserSkillCardsID":"sk-n-1","SkillDefinitionID":501,"Amount":2,"NewAmount":1}],
 "TNUserEquipment":[{"TNUserEquipmentID":"eq-n-1","GoodsID":7001,"EquipLevel":3,"UsageFlag":0,
  "strEquipName":"Ember Blade","TotalCredit":10,"TeamSkillID":0,"HP":1.5,"Attack":12.25,"Defense":3,"Restore":0,"Skill":0}],
 "TNUserSymbol":[
  {"TNUserSymbolID":"sy-n-1","SymbolDefinitionID":301,"Amount":5,"NewAmount":1},
  {"TNUserSymbolID":"sy-n-2","SymbolDefinitionID":301,"Amount":6,"NewAmount":1},
  {"TNUserSymbolID":"sy-n-3","SymbolDefinitionID":301,"Amount":7,"NewAmount":1}]})";
const char* const kViewGoods = R"("ViewGoods":[{"GoodsID":5001,"GoodsName":"Gem","GoodsType":12,"GoodsLevel":1,"StarsLevel":2},7])";
// Gold: no free draw left, the next in two hours; diamond: one left, the period ends in a day.
const char* const kRecord = R"("LotteryRecord":{
 "Gold":{"SurplusTimes":0,"TotalFreeTimes":5,"RemainingTime":1717221600},
 "Diamond":{"SurplusTimes":1,"TotalFreeTimes":1,"RemainingTime":1717300800}})";
const char* const kUser = R"("TNUser":{"AntsCurrency":10,"GameCurrency":6000})";
const char* const kBuy = R"("BuyGoods":{})";

// {"code":1,"errMsg":"","info":{ the sections joined by commas }}.
inline std::string drawReply(std::initializer_list<std::string> sections)
{
    std::string info;
    for (const std::string& s : sections) info += (info.empty() ? "" : ",") + s;
    return "{\"code\":1,\"errMsg\":\"\",\"info\":{" + info + "}}";
}

inline std::string tenDraw() { return drawReply({kGoodsTen, kViewGoods, kRecord, kUser, kBuy}); }
// A whole reply around one goods section.
inline std::string drawOf(const char* szGoods) { return drawReply({szGoods, kViewGoods, kRecord, kUser, kBuy}); }

}  // namespace lotterytest

#endif
