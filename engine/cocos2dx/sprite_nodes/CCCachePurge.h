#ifndef __CC_CACHE_PURGE_H__
#define __CC_CACHE_PURGE_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Purges the shared animation, sprite-frame and texture caches, in this order, so each cache
// lets go of what the next one holds before that one goes. Objects still held elsewhere live on.
void ccPurgeSpriteCaches();

// Registers ccPurgeSpriteCaches with the director's cache purge, once per process; every one
// of the three caches calls it when it is first made.
void ccInstallCachePurgeHook();

NS_CC_END

#endif
