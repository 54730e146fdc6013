#ifndef __RELIEF_TROOP_HERO_DATA_H__
#define __RELIEF_TROOP_HERO_DATA_H__

#include <vector>

#include "UIWindow/ReliefTroops/ReliefTroopData.h"
#include "base/CCObject.h"

// The player's relief heroes, rebuilt from the stored friend cards by the relief heroes window;
// the other relief windows read the list and change the rows' selection in place, by index.
class ReliefTroop_HeroData : public cocos2d::CCObject
{
public:
    static ReliefTroop_HeroData* shared();
    // Gone at log-out with the other per-player singletons, so that the next player's windows
    // never count the last player's relief heroes.
    static void purgeShared();
    ~ReliefTroop_HeroData() override;

    // Rebuilds the list from the friend cards in ascending card id order, every row unselected.
    bool getHeroData();
    std::vector<ReliefTroopHeroData>& getReliefTroopHeroData() { return m_vecHeroes; }

private:
    ReliefTroop_HeroData() = default;
    std::vector<ReliefTroopHeroData> m_vecHeroes;
};

#endif
