#include "Game/BattleData.h"

#include "DataPool/DefinitionData/DefinitionData.h"

namespace ns_BattleData {

namespace {
CDefinitionData* s_pStore = nullptr;

template <typename K, typename R>
const R* firstOf(const std::multimap<K, R*>& mm, const K& key)
{
    auto it = mm.find(key);
    return it == mm.end() ? nullptr : it->second;
}
}  // namespace

void setDefinitionStore(CDefinitionData* pStore) { s_pStore = pStore; }

CDefinitionData* getDefinitionStore() { return s_pStore; }

const SC_BulletDefinition* getSCBulletDefinition(int nBulletID)
{
    return s_pStore ? firstOf(s_pStore->m_mmBulletDefinition, nBulletID) : nullptr;
}

const SC_SkillDefinition* getSCSkillDefinitionByID(int nSkillID)
{
    return s_pStore ? firstOf(s_pStore->m_mmSkillDefinition, nSkillID) : nullptr;
}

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
