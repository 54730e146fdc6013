#ifndef __FIGHT_AUTO_PLAY_H__
#define __FIGHT_AUTO_PLAY_H__

#include <deque>
#include <set>
#include <vector>

#include "Game/CombatTeam.h"
#include "base/CCObject.h"
#include "base/CCGeometry.h"

class CAttackZQStage;
// Test tooling (the client's --autoplay and the headless fight runs): plays the player's side
// of a fight with touches on the drag button, one cell a frame, through the view's touch entry
// points as a finger would. Scripted drags (cell paths) go first; after them each drag is the
// board AI's, or, where it offers none, the first single swap that forms a line. The result
// window's forward button is tapped after a short pause, which leaves the fight as a player does.
// A zombie-defence level is played the same way on its drag area, a cell every few frames, each
// chosen drag the first swap that makes a line (its board has no AI of its own), leaving out
// blocked cells and cells a touch could not start on in the same turn.
class CFightAutoPlay : public cocos2d::CCObject
{
public:
    CFightAutoPlay() = default;

    // Drags to play, in order, before the chosen ones.
    void setScript(const std::vector<std::vector<int>>& vecPaths);
    // False skips the board AI, so every chosen drag is the first swap that makes a line.
    void setUseBoardAI(bool bUse) { m_bUseBoardAI = bUse; }
    // One step: begins, moves or ends the drag under way, or starts the next one when the fight
    // waits for the player's input.
    void update(float dt) override;
    // The drags played so far.
    int getDragCount() const { return m_nDragCount; }

    // The drag for a board of 30 colours (cell order): the AI engine's path at the level (unless
    // told not to ask it), else the first swap with a right, lower, lower-right or lower-left
    // neighbour that makes a line of three, else the first two cells.
    static std::vector<int> choosePath(const int* pCells, int nAILevel, bool bAskBoardAI = true);
    // The drag for the zombie defence's 7 x 5 board (cell order; 0 for a pearl that cannot move):
    // the first swap with the right or lower neighbour that makes a line of three, else the first
    // two movable neighbours, else 0 to 1.
    static std::vector<int> chooseZombiePath(const std::vector<int>& vecColours);
    // Frames a zombie-defence drag rests on each cell, so each switch is seen before the next.
    static const int kZombieFramesPerCell = 3;

    // A team of the listed hero definitions at the level, in positions 1, 2, ...; a missing
    // definition leaves its position empty (logged).
    static SC_CombatTeam makeTeam(const std::vector<int>& vecHeroIds, int nLevel);
    // Starts the boss stage of the loaded instance data in the order the stage windows use:
    // the team, game state 3 (which builds the screen), the rolled awards, the level, the
    // before-battle record; a monster-wave stage the same way in game state 5. False, with a log
    // line, when the stage is unknown or does not start.
    static bool startStage(int nSceneID, int nInstanceNum, const SC_CombatTeam& team);
    // Starts the gold-coin level of the loaded activity data as the activity window does: game
    // state 4 (which builds the screen), no award gold or experience, instance type 3, the
    // level, the before-battle record. False, with a log line, when the level is unknown.
    static bool startCoinLevel(int nActDiffDefinitionID, int nWhichWeek);

    // Seconds the result window is shown before its forward button is tapped.
    static constexpr float kResultPause = 1.5f;

private:
    static bool startWaveStage(CAttackZQStage* pStage, int nSceneID, int nInstanceNum, const SC_CombatTeam& team);
    void touch(int nPhase, int nCell);
    void updateZombies(float dt);
    void touchZombieBoard(int nPhase, int nCell);
    void touchView(int nPhase, const cocos2d::CCPoint& world);
    // True while a result window is on top (its button tapped once the pause is over).
    bool pressResultForward(float dt);
    void tapAt(const cocos2d::CCPoint& world);

    std::deque<std::vector<int>> m_script;
    std::vector<int> m_vecPath;
    size_t m_nNext = 0;
    int m_nRest = 0;
    int m_nDragCount = 0;
    float m_fResultShown = 0.0f;
    bool m_bUseBoardAI = true;
    // Zombie-defence cells where a touch did not start a drag, in the round they failed.
    std::set<int> m_setUntouchable;
    int m_nUntouchableRound = -1;
};

#endif
