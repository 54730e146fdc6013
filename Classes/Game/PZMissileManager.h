#ifndef __PZ_MISSILE_MANAGER_H__
#define __PZ_MISSILE_MANAGER_H__

#include <string>
#include <vector>

namespace cocos2d {
class CCNode;
}
class GameMissile;

// The process-wide pool of missiles, used by both battle kinds. It owns every missile, moves
// them all each frame and recycles a finished one only when it is the last in the list;
// nothing is freed before the purge.
class PZMissileManager
{
public:
    static PZMissileManager* sharedManager();
    // Deletes every missile and the pool.
    static void purgeSharedManager();

    // A missile of the bullet definition's names on the layer; a bullet without a definition
    // flies "darkballgongji" silently.
    GameMissile* createMissile(cocos2d::CCNode* pLayer, int nBulletID);
    GameMissile* createMissile(cocos2d::CCNode* pLayer, const std::string& flyingSound, const std::string& hitSound,
                               const std::string& flyAnimName, const std::string& hitAnimName);
    // Every missile in creation order, finished ones included.
    void update(float dt);
    // Finishes every missile; they stay in the list and their empty nodes on their layers.
    void removeAllMissile();

    const std::vector<GameMissile*>& getMissiles() const { return m_vecMissiles; }

private:
    PZMissileManager();
    ~PZMissileManager();
    PZMissileManager(const PZMissileManager&) = delete;
    PZMissileManager& operator=(const PZMissileManager&) = delete;

    static PZMissileManager* s_sharedManager;
    std::vector<GameMissile*> m_vecMissiles;  // owned, one reference each
};

#endif
