#ifndef __CC_CACHE_PURGE_H__
#define __CC_CACHE_PURGE_H__

#include <string>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Purges the shared animation, sprite-frame and texture caches, in this order, so each cache
// lets go of what the next one holds before that one goes. Objects still held elsewhere live on.
void ccPurgeSpriteCaches();
// The same, except that the sprite frames of these names stay in the sprite-frame cache, and
// their textures in the texture cache under the same keys: what the screen after a change of
// state shows first, made ahead while the one before it still shows. Names not cached are
// passed over.
void ccPurgeSpriteCaches(const std::vector<std::string>& keptFrames);

// Registers ccPurgeSpriteCaches with the director's cache purge, once per process; every one
// of the three caches calls it when it is first made.
void ccInstallCachePurgeHook();

NS_CC_END

#endif
