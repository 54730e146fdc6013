/*
 * Supplies the definition tables and user records that the hero detail and college tests run on.
 * The constructor hands the driver the hero, skill, effect and cost tables as JSON text. A test
 * then calls cards(), which turns each HeroCard into JSON through cardJson() and passes the user
 * sections to the driver as one text. lastPrompt() reads back the newest prompt the driver has
 * recorded.
 */
#include "hero_detail_env.h"

namespace herotest {

// The HeroTest constructor has already run, so the player, level and exp card tables are in place.
// HeroDefinition is given again, now with a skill and a large icon for each hero and with a third
// hero.
HeroDetailTest::HeroDetailTest()
{
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_1.png","LargeIcon":"hero_l_1.png"},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_2.png","LargeIcon":"hero_l_2.png"},
      {"HeroDefinitionID":103,"HeroNum":3,"HeroName":"Cato","Porperty":3,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_3.png","LargeIcon":"hero_l_3.png"}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":4010,"SkillName":"Tide","MaxLevel":5,"SkillIcon":"skill_1.png",
                                           "SkillDescription":"Washes a row"}])");
    std::string strEffects = "[";
    for (int l = 1; l <= 5; ++l)
        strEffects += std::string(l > 1 ? "," : "") + R"({"SkillDefinitionID":4010,"SkillLevel":)" + std::to_string(l) +
                      R"(,"ReleaseFrequency":)" + (l == 1 ? "8" : "12") + "}";
    d.definitions("SkillEffectDefinition", strEffects + "]");
    std::string strCosts = "[";
    // StarNum is the star or skill level to be reached, so the rows start at 2: going to skill
    // level 3 takes the 20 cards of its StarNum 3 row.
    for (int s = 2; s <= 5; ++s)
        strCosts += std::string(s > 2 ? "," : "") + R"({"UpgradationType":1,"StarNum":)" + std::to_string(s) +
                    R"(,"Amount":10,"Cost":5000})";
    strCosts += R"(,{"UpgradationType":2,"StarNum":2,"Amount":7,"Cost":1000},{"UpgradationType":2,"StarNum":3,"Amount":20,"Cost":1500},
                 {"UpgradationType":2,"StarNum":4,"Amount":20,"Cost":2000},{"UpgradationType":2,"StarNum":5,"Amount":30,"Cost":2500}])";
    d.definitions("UpgradationDefinition", strCosts);
}

std::string HeroDetailTest::cardJson(const HeroCard& card)
{
    // A negative total stands for the start of the level at 100 exp a level step: level 5 gives 5
    // * 4 * 100 / 2 = 1000, level 1 gives 0.
    const int nTotal = card.totalExp >= 0 ? card.totalExp : card.level * (card.level - 1) * 100 / 2;
    // The key goes in unescaped, so it must hold no quote or backslash.
    return R"({"TNUserHeroCardsID":")" + card.key + R"(","HeroDefinitionID":)" + std::to_string(card.definition) +
           R"(,"Porperty":)" + std::to_string(card.porperty) + R"(,"Stars":)" + std::to_string(card.stars) +
           R"(,"CardLevel":)" + std::to_string(card.level) + R"(,"TotalExp":)" + std::to_string(nTotal) +
           R"(,"HP":1003,"AttackPower":20,"RestoreHP":10,"DefensePower":30,"HeroPower":260,"SkillDefinitionID":4010,"SkillLevel":)" +
           std::to_string(card.skillLevel) + R"(,"Used":)" + std::to_string(card.used) + "}";
}

void HeroDetailTest::cards(const std::vector<HeroCard>& vecCards, int nPieces, int nSkillCards, const std::string& strStacks)
{
    // The closing bracket comes with the next literal, so an empty vector still gives a valid
    // "[]". strStacks must bring its own brackets.
    std::string strCards = "[";
    for (std::size_t i = 0; i < vecCards.size(); ++i) strCards += (i ? "," : "") + cardJson(vecCards[i]);
    d.userRecords(R"({"TNUserHeroCards":)" + strCards + R"(],"TNUserExpCards":)" + strStacks +
                  R"(,"TNStorage":[{"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":)" + std::to_string(nPieces) +
                  R"(}],"TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":4010,"Amount":)" +
                  std::to_string(nSkillCards) + "}]}");
}

std::string HeroDetailTest::lastPrompt()
{
    std::vector<windowkit::Prompt> prompts = d.prompts();
    return prompts.empty() ? "<none>" : prompts.back().text;
}

}  // namespace herotest
