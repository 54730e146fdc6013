#ifndef __FIGHT_LEVEL_CONFIG_H__
#define __FIGHT_LEVEL_CONFIG_H__

// The icon file of an element (1 water to 5 dark); null for any other value.
const char* getRolePropertyTexture(int nProperty);

#endif
