#ifndef __TEAM_FORMATION_ENV_H__
#define __TEAM_FORMATION_ENV_H__

// The card-team windows on the window-test kit: six own heroes of known elements and attack,
// two card teams, three team equipment records and one friend team, with the definitions the
// windows read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace teamtest {

// Card key, hero, element, attack, stars.
struct Card
{
    const char* key;
    int hero;
    int element;
    int attack;
    int stars;
};
// c1 water 100, c2 fire 200, c3 wood 300, c4 light 400, c5 dark 500 (9 stars), c6 fire 600 (-1 stars).
extern const std::vector<Card> kCards;

std::string card(const Card& c, int used);
// A team with members (card, position).
std::string team(const std::string& key, int num, int skill, const std::string& equipment,
                 const std::vector<std::pair<std::string, int>>& members);
std::string equipment(const std::string& key, int level, int usage, int skill);

class TeamFormationTest : public ::testing::Test
{
protected:
    TeamFormationTest();
    ~TeamFormationTest() override;

    // The own records: the six cards, the given teams (default T1 and T2) and e1 to e3.
    void records(const std::string& strTeams = "");
    // Columns of a user table's rows on disk, in key order: cells joined by "|", rows by "\n".
    static std::string query(int nTable, const std::string& strColumns, const std::string& strWhere = "");
    std::string lastParam(const std::string& strMethod);

    windowkit::WindowDriver d;
};

}  // namespace teamtest

#endif
