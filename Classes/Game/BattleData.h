#ifndef __BATTLE_DATA_H__
#define __BATTLE_DATA_H__

// What the battle reads of the pearl board.
//
// Stand-in: the pearl's calColorRelation does not exist yet; once it does, the battle calls it
// and this file goes.
namespace ns_BattleData {

// 1 when colour a restrains b, 2 when a is restrained by b, 3 otherwise for a in 1 to 5, 0 for
// any other a.
int calColorRelation(int a, int b);

}  // namespace ns_BattleData

#endif
