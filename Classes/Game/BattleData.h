#ifndef __BATTLE_DATA_H__
#define __BATTLE_DATA_H__

class CDefinitionData;
struct SC_BulletDefinition;
struct SC_SkillDefinition;

// What the battle reads of the game data and the board, in one place.
//
// Stand-in: the definition store has no shared instance or lookups yet, so the battle reads
// the store it is given (null: no definitions) through its public tables, and the colour
// relation is computed here. Once the store's lookups and the pearl's calColorRelation exist,
// these bodies forward to them and setDefinitionStore goes.
namespace ns_BattleData {

void setDefinitionStore(CDefinitionData* pStore);
CDefinitionData* getDefinitionStore();

// The first record of the id, or null.
const SC_BulletDefinition* getSCBulletDefinition(int nBulletID);
const SC_SkillDefinition* getSCSkillDefinitionByID(int nSkillID);

// 1 when colour a restrains b, 2 when a is restrained by b, 3 otherwise for a in 1 to 5, 0 for
// any other a.
int calColorRelation(int a, int b);

}  // namespace ns_BattleData

#endif
