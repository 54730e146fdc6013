/*
 * Turns a sound effect id into its keyword, using a constant table that is copied into a map on
 * the first lookup.
 */
#include "Audio/AudioDefine.h"

namespace ns_AudioDefine {

// An id may appear here once: a second row with the same id makes the whole load fail, and then no
// id finds a keyword.
const SC_SoundEffectConfig ArrSC_SoundEffectConfig[19] = {
    {SEI_Bomb, "sfxBomb"},
    {SEI_BonusTime, "sfxBonusTime"},
    {SEI_BtnCommon01, "sfxBtnCommon01"},
    {SEI_BtnCommon02, "sfxBtnCommon02"},
    {SEI_BtnInstance, "sfxBtnInstance"},
    {SEI_Combo4, "sfxCombo4"},
    {SEI_Combo7, "sfxCombo7"},
    {SEI_Combo10, "sfxCombo10"},
    {SEI_Combo13, "sfxCombo13"},
    {SEI_GoodsDrop, "sfxGoodsDrop"},
    {SEI_MonsterAttack, "sfxMonsterAttack"},
    {SEI_MonsterBoom, "sfxMonsterBoom"},
    {SEI_MonsterComing, "sfxMonsterComing"},
    {SEI_PearlChange, "sfxPearlChange"},
    {SEI_PearlDrop, "sfxPearlDrop"},
    {SEI_PearlEliminate, "sfxPearlEliminate"},
    {SEI_PearlHeal, "sfxPearlHeal"},
    {SEI_PearSwap, "sfxPearSwap"},
    {SEI_Relive, "sfxRelive"},
};

bool LoadSoundEffectConfig(std::map<E_SoundEffectId, const char*>& map, const SC_SoundEffectConfig* pairs,
                           unsigned int count)
{
    map.clear();
    for (unsigned int i = 0; i < count; ++i) {
        if (!map.emplace(pairs[i].eId, pairs[i].szKeyword).second) {
            map.clear();
            return false;
        }
    }
    return true;
}

const char* getSoundEffectKeyword(E_SoundEffectId eId)
{
    static std::map<E_SoundEffectId, const char*> s_map;
    static bool s_bLoaded = false;
    // Ids outside 0 to 18, such as -1 or 19, are refused before the map is loaded or searched.
    if ((int)eId < 0 || (int)eId > SEI_Relive) return nullptr;
    if (!s_bLoaded) {
        // The flag keeps the loader's answer, so a failed load is tried again on the next lookup
        // and a good one is not repeated.
        s_bLoaded = LoadSoundEffectConfig(s_map, ArrSC_SoundEffectConfig,
                                          sizeof(ArrSC_SoundEffectConfig) / sizeof(ArrSC_SoundEffectConfig[0]));
    }
    auto it = s_map.find(eId);
    return it == s_map.end() ? nullptr : it->second;
}

}  // namespace ns_AudioDefine
