#ifndef __HERO_DETAIL_ENV_H__
#define __HERO_DETAIL_ENV_H__

// The hero detail and college tests: the hero test fixture with hero 101's skill 4010 (levels 1
// to 5, cooldown 8 at level 1 and 12 above), evolution costs of 5000 gold and 10 pieces a star,
// skill-up costs of 1000 gold and 7 cards (20 for level 3), and cards written whole.

#include <string>

#include "hero_test_env.h"

namespace herotest {

// One own hero card as the store holds it.
struct HeroCard
{
    std::string key = "h1";
    int level = 5;
    int stars = 2;
    int skillLevel = 1;
    int used = 1;
    int porperty = 2;
    int totalExp = -1;  // -1: the start of the level
    int definition = 101;
};

class HeroDetailTest : public HeroTest
{
public:
    static std::string cardJson(const HeroCard& card);

protected:
    HeroDetailTest();

    // The cards, hero pieces of hero 1, skill cards of 4010 and exp stacks (a JSON array text);
    // every section is replaced.
    void cards(const std::vector<HeroCard>& vecCards, int nPieces, int nSkillCards, const std::string& strStacks = "[]");
    std::string lastPrompt();
};

}  // namespace herotest

#endif
