#ifndef ZOMBIE_TEST_KIT_H
#define ZOMBIE_TEST_KIT_H

// The zombie defence's part of the battle test kit: a zombie-defence state that records what the
// board, its pearls and the zombies report, with its board on a panel node of the scene.

#include <string>
#include <vector>

#include "Game/GameState_PlantZombie_Ver2.h"
#include "battle_test_kit.h"

namespace KelvoUI {
class CUIInterface;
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

// The zombie defence as it is, with a public constructor.
class PlainZombieState : public CGameState_PlantZombie_Ver2
{
public:
    PlainZombieState() = default;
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

// A zombie-defence state of its own (not the shared one) bound to the layout of window 39 on
// the running scene, so its zombie pool creates real zombies; no level is loaded and its frame
// is not run unless a test does so.
class ZombiePoolTest : public BattleTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    PZLevelPearlPanel* board() const;
    // A zombie of the pool walking line 2 .. (any line) from x, its last column where it stands.
    CZombie* spawn(int nMonster, int x, int nLine, int nLevel = 1);
    // Adds a monster row: one of the sample look (figure "monster0001") with the skill, speed,
    // hit points, attack and element.
    void addMonster(int nID, int nSkill, int nSpeed = 60, int nHP = 1000, int nAttack = 100, int nType = 1,
                    int nReleaseTime = 12);
    // Every pearl of the colour with the maximum and full hit points, defence 0.
    void fillBoard(int nColor, int nMaxHP);
    // Frames as the state's zombie rounds run them: every zombie in use, then the pearls, then
    // the engine.
    void frames(int n);

    class PlainZombieState* m_pState = nullptr;
    KelvoUI::CUIInterface* m_pUI = nullptr;
    std::string m_extraMonsters;
};

}  // namespace battletest

#endif
