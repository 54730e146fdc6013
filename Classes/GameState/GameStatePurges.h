#ifndef __GAME_STATE_PURGES_H__
#define __GAME_STATE_PURGES_H__

// The purges of the singletons the game states tear down, registered by class name with the
// purge registry when the game-state manager is made (modules below the game cannot register
// themselves, and the shell's own singletons register here too). Singletons of features not yet
// built register from their own modules; until then their names are skipped.
namespace ns_GameStatePurges {

void registerPurges();

}  // namespace ns_GameStatePurges

#endif
