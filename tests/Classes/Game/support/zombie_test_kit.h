#ifndef ZOMBIE_TEST_KIT_H
#define ZOMBIE_TEST_KIT_H

// The zombie defence's part of the battle test kit: a zombie-defence state that records what the
// board, its pearls and the zombies report, with its board on a panel node of the scene.

#include <vector>

#include "Game/GameState_PlantZombie_Ver2.h"
#include "battle_test_kit.h"

namespace KelvoUI {
class CUINode;
}
class CZombie;
class PZLevelPearlPanel;
class PZPearl;

namespace battletest {

class RecordingZombieState : public CGameState_PlantZombie_Ver2
{
public:
    void onPearlDied(PZPearl* pPearl) override { deadPearls.push_back(pPearl); }
    void onOneZombieMove(int nGridX, int) override { moves.push_back(nGridX); }
    void oneZombieAppear() override { ++appeared; }
    void onOneZombieDied(CZombie* pZombie, float, float) override { deadZombies.push_back(pZombie); }
    void showPopInfoOfZombie(bool bShow, CZombie* pZombie) override { popInfo.push_back({bShow, pZombie}); }
    bool addGunsightToZombie(CZombie* pZombie) override
    {
        gunsightAdds.push_back(pZombie);
        return true;
    }
    bool removeGunsightFromZombie(CZombie* pZombie) override
    {
        gunsightRemoves.push_back(pZombie);
        return true;
    }

    struct PopInfo
    {
        bool bShow;
        CZombie* pZombie;
    };
    std::vector<PZPearl*> deadPearls;
    std::vector<int> moves;
    int appeared = 0;
    std::vector<CZombie*> deadZombies;
    std::vector<PopInfo> popInfo;
    std::vector<CZombie*> gunsightAdds;
    std::vector<CZombie*> gunsightRemoves;
};

class ZombieBattleTest : public BattleTest
{
protected:
    explicit ZombieBattleTest(cocos2d::testkit::Harness::Drawing eDrawing = cocos2d::testkit::Harness::kRecorded)
        : BattleTest(eDrawing)
    {
    }
    void SetUp() override;
    void TearDown() override;

    PZLevelPearlPanel* board() const;
    // Every pearl of the colour with the maximum and full hit points, defence 0.
    void fillBoard(int nColor, int nMaxHP);
    // Steps frames, updating every pearl as the state's frame does.
    void run(int frames);

    RecordingZombieState* m_pZombieState = nullptr;
    KelvoUI::CUINode* m_pBoardNode = nullptr;  // the board's node on the scene
};

}  // namespace battletest

#endif
