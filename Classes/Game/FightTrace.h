#ifndef __FIGHT_TRACE_H__
#define __FIGHT_TRACE_H__

#include <cstdio>
#include <string>
#include <vector>

// Test tooling (the client's --trace): follows the fight's sub-states and writes one JSON line
// per round and one at the fight's end, what a test compares between two seeded runs and what
// a player's bug report would carry.
//
// Round line: {"round", "turns": [{"side": "heroes"|"enemies", "board": 5 rows of 6 colours
// before the drag, "path": the dragged cells, "combos", "damage": the hit points the other
// side lost during the turn}], "hp": {"heroes", "enemies": five each, null for an empty slot}}.
// End line: {"end": "won"|"lost"|"unfinished", "rounds", "stars", "gold", "fetchedGold",
// "fetchedItems", "awards": [{"award", "goodsType", "goodsId", "amount", "random"}], "hp",
// "frames": the frames from the level start}; a loss gives no stars, gold or awards.
class CFightTrace
{
public:
    CFightTrace() = default;
    ~CFightTrace();
    CFightTrace(const CFightTrace&) = delete;
    CFightTrace& operator=(const CFightTrace&) = delete;

    // Creates or empties the file; false with the system's reason.
    bool open(const std::string& strPath, std::string& strError);
    // Follows the shared fight state from now on.
    void attach();
    void detach();
    // Ends a fight still under way with an "unfinished" line, then closes the file. False when
    // any line could not be written.
    bool finish();

    // The lines of the trace so far, without their newlines (test tooling, for tests).
    const std::vector<std::string>& getLines() const { return m_vecLines; }

private:
    struct Turn
    {
        bool bHeroes = true;
        std::vector<int> vecBoard;
        std::vector<int> vecPath;
        int nCombos = 0;
        int nDamage = 0;
        bool bDamageClosed = false;
        std::vector<int> vecOtherHP;  // the other side's hit points when the turn began
    };

    void onSubState(int nSubState);
    void beginTurn(bool bHeroes);
    void endTurnDrag(bool bHeroes);
    void closeDamage();
    void writeRound();
    void writeEnd(const char* szResult);
    void writeLine(const std::string& strLine);

    FILE* m_pFile = nullptr;
    std::string m_strPath;
    bool m_bWriteFailed = false;
    bool m_bAttached = false;
    int m_nLastSubState = -1;
    bool m_bFightOpen = false;
    unsigned int m_nStartFrame = 0;  // a fight started and has not written its end line
    std::vector<Turn> m_vecTurns;
    std::vector<std::string> m_vecLines;
};

#endif
