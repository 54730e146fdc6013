#ifndef __KELVO_AI_ENGINE_H__
#define __KELVO_AI_ENGINE_H__

#include <memory>
#include <string>
#include <vector>

#include "modules/AIEngine/AIEngineTypes.h"
#include "modules/AIEngine/asFinder.h"

namespace KelvoAI {

class CComboModeFile;
struct SC_AIPattern;
struct SC_ComboModeOption;

// Plans the enemy's drag on the ordinary fight's 6 x 5 board: finds the shapes one drag can
// turn into combos (pcombos), takes their drags from the pattern file and chains them with A*
// joins into one continuous drag. It works on its own copy of the board.
class KelvoAIEngine
{
public:
    // The engine, created on first call (the C generator is seeded then, from the engine clock).
    static KelvoAIEngine* sharedAPearArray();
    // Destroys the engine with its pattern document; the next call makes a new one.
    static void purgeKelvoAIShared();

    ~KelvoAIEngine();
    KelvoAIEngine(const KelvoAIEngine&) = delete;
    KelvoAIEngine& operator=(const KelvoAIEngine&) = delete;

    // 30 board colours, row-major; values outside 1..6 leave their cell as it was. The colour
    // priority goes back to 0.
    void KelvoFillPearlePlate(const int* board);
    // Level 1..5 (else 5); colour priority an engine colour 1..6 (else unchanged).
    void KelvoSetAILevelAndColorPriority(int level, int colour);
    // Plans the drag and appends row x 6 + column of each of its cells; the number appended.
    int KelvoOutPutAllMovePathToFormCombo(std::vector<int>& out);

    // Recognition. Marks the cells of lines of three (of one engine colour, or any for 0).
    void KelvoSetInComboSymbolPearleArrays(int colour);
    void InitializePearlArraysForGetPCombo();
    // True when a pattern of the set was recognised at the cell; it is then the current pcombo.
    bool KelvoGetAPointComboType(int row, int column);
    bool KelvoGetAPointComboTypeNotNormal(int row, int column);
    void TraversalAllArrayToGetAllPcombo();
    void TraversalAllArrayToGetAllPcomboNotNormal();
    void SetMovePathForAllPcomboToMove();
    void KelvoSetStartAndMovePathByJudgeAndGetFromPcomboFile(const std::string& code, bool strict, int pcombo,
                                                            int baseRow, int baseColumn);
    // Applies the first acceptable option: its start is on the board and not in a line (and,
    // when strict, not used), and its end and path cells are on the board.
    void KelvoSetStartAndMovePathByStartPosIncomboOrcomboType(const std::vector<SC_ComboModeOption>& options,
                                                             bool strict, int pcombo, int baseRow, int baseColumn);

    // Planning.
    void KelvoMoveToFormAllComboAndOutPutPath(int, int, bool noRescan);
    void KelvoMoveToGetACombo(const NodeComboType& pcombo);
    int KelvoFoundNearestAndMostSuitedComboStart(const Position& cell);
    void KelvoFindSuitablePathFromStartComboEndPosToGoalComboStartPosByAStar(const Position& from, const Position& to,
                                                                            int& mode);
    bool KelvoDestroyAPComboAllPearlsWhichIn(const Position& cell, int& index);

    // Read access for the fight's tools and the tests.
    const Pearlelement& getPearl(int row, int column) const;
    Pearlelement& getPearlForModify(int row, int column);
    const NodeComboType& getCurrentPcombo() const { return m_currentPcombo; }
    const std::vector<NodeComboType>& getPcombos() const { return m_vecPcombos; }
    std::vector<NodeComboType>& getPcombosForModify() { return m_vecPcombos; }
    const std::vector<Position>& getOutputPath() const { return m_vecOutputPath; }
    const std::vector<Position>& getJoinPath() const { return m_vecJoinPath; }
    int getColorPriority() const { return m_nColorPriority; }
    int getAILevel() const { return m_nAILevel; }
    int getCombosDone() const { return m_nCombosDone; }

private:
    KelvoAIEngine();

    bool recognise(int row, int column, bool normal);
    bool matchShape(const SC_AIPattern& pattern, int shape, int row, int column) const;
    void recordPcombo(const SC_AIPattern& pattern, int shape);
    void collectPcombos(bool normal);
    void rescan();
    bool loadPatternDocument();
    bool markLines(int colour);
    int comboTarget() const;
    int chainBack(int choice) const;
    void playDrag(const std::vector<Position>& path, int heldColour);

    Pearlelement m_arrPearls[ns_AIEngine::ci_Cells];
    NodeComboType m_currentPcombo;
    std::vector<Position> m_vecOutputPath;
    std::vector<Position> m_vecJoinPath;
    std::vector<NodeComboType> m_vecPcombos;
    int m_nColorPriority = 0;
    int m_nAILevel = AILevel_5;
    int m_nCombosDone = 0;
    std::unique_ptr<CComboModeFile> m_pComboMode;
    bool m_bComboModeFailureLogged = false;
    asFinder m_finder;
    int m_arrWalkable[ns_AIEngine::ci_Cells];
};

}  // namespace KelvoAI

#endif
