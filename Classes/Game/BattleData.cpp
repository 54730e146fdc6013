#include "Game/BattleData.h"

namespace ns_BattleData {

int calColorRelation(int a, int b)
{
    if (a < 1 || a > 5) return 0;
    // What each colour restrains: water fire, fire wood, wood water, light dark, dark light.
    static const int s_restrains[6] = {0, 2, 3, 1, 5, 4};
    if (s_restrains[a] == b) return 1;
    if (b >= 1 && b <= 3 && s_restrains[b] == a) return 2;
    return 3;
}

}  // namespace ns_BattleData
