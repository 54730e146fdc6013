/*
 * Sets the fight board's float constants and maps an element number to its icon file.
 */
#include "Game/FightLevelConfig.h"

const float FightLevelConfig::HalfPearlWidth = 54.0f;
const float FightLevelConfig::HalfPearlHeight = 54.0f;
const float FightLevelConfig::RoleActionTime = 1.0f;

const char* getRolePropertyTexture(int nProperty)
{
    static const char* const s_icons[] = {"watericon.png", "fireicon.png", "woodicon.png", "lighticon.png",
                                          "darkicon.png"};
    // Checked before indexing: 1 takes entry 0, 5 entry 4.
    if (nProperty < 1 || nProperty > 5) return nullptr;
    return s_icons[nProperty - 1];
}
