#ifndef __CHECK_PEARL_PANEL_H__
#define __CHECK_PEARL_PANEL_H__

#include <vector>

class PZLevelPearlPanel;

// Whether the zombie-defence board still offers a useful drag: some cluster of touching
// full-health pearls holds three of one colour and three cells in a straight line.
class CCheckPearlPanel
{
public:
    CCheckPearlPanel();

    // The board to check (not owned); set before every check.
    void setPearlPanel(PZLevelPearlPanel* pPanel) { m_pPanel = pPanel; }
    bool canDragEfficiently();
    // Flood fill from the cell over full-health pearls in state 0, diagonals included.
    void checkPearl(int nCell);
    bool isConjointPearlEffective() const;

private:
    PZLevelPearlPanel* m_pPanel;
    std::vector<int> m_vecVisited;      // 35 flags, shared by all regions of one check
    std::vector<int> m_vecRegion;       // cells of the current region
    std::vector<int> m_vecColorCount;   // colour 1 at index 0
};

#endif
