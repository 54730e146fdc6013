#ifndef __AUDIO_DEFINE_H__
#define __AUDIO_DEFINE_H__

#include <map>

// The sound effects the program plays by id; each id names a keyword of the "audio" table,
// which gives the file. Fixed to int, so any number a caller passes is a value the checks can refuse.
enum E_SoundEffectId : int
{
    SEI_Bomb = 0,
    SEI_BonusTime = 1,
    SEI_BtnCommon01 = 2,
    SEI_BtnCommon02 = 3,
    SEI_BtnInstance = 4,
    SEI_Combo4 = 5,
    SEI_Combo7 = 6,
    SEI_Combo10 = 7,
    SEI_Combo13 = 8,
    SEI_GoodsDrop = 9,
    SEI_MonsterAttack = 10,
    SEI_MonsterBoom = 11,
    SEI_MonsterComing = 12,
    SEI_PearlChange = 13,
    SEI_PearlDrop = 14,
    SEI_PearlEliminate = 15,
    SEI_PearlHeal = 16,
    SEI_PearSwap = 17,
    SEI_Relive = 18,
};

namespace ns_AudioDefine {

struct SC_SoundEffectConfig
{
    E_SoundEffectId eId;
    const char* szKeyword;
};

extern const SC_SoundEffectConfig ArrSC_SoundEffectConfig[19];

// The keyword of an id, or null for an id above 18.
const char* getSoundEffectKeyword(E_SoundEffectId eId);

// Fills the map with the pairs in order; a repeated id empties it and fails.
bool LoadSoundEffectConfig(std::map<E_SoundEffectId, const char*>& map, const SC_SoundEffectConfig* pairs,
                           unsigned int count);

}  // namespace ns_AudioDefine

#endif
