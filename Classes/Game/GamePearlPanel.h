#ifndef __GAME_PEARL_PANEL_H__
#define __GAME_PEARL_PANEL_H__

namespace cocos2d {
class CCNode;
}
class CGameState_GameBase;

// The board kinds; a role's skills decide by the kind of the board it stands on.
enum E_PearlPanelType : int
{
    EPPT_Fight = 1,        // 6 x 5
    EPPT_PlantZombie = 2,  // 7 x 5
    EPPT_Egg = 3,          // 8 x 5
};

// The base of the three boards: the board kind, the node the pearls are drawn on and the battle
// state that owns the board. The base answers no to every board change; each board overrides
// the ones it supports. Skills reach the board through the role that stands on it.
class GamePearlPanel
{
public:
    explicit GamePearlPanel(int nPanelType);
    virtual ~GamePearlPanel();

    // Every pearl of the first colour turns into the second.
    virtual bool changePearlColor(int nFromColor, int nToColor);
    // Every pearl of the colour gets the enhance factor.
    virtual bool enhancePearl(int nColor, float fFactor);
    virtual bool changePearlProb(int nColor, int nProb);
    virtual bool reduceZombieDamage(int nColor, int nPercent);
    virtual void setPanelNode(cocos2d::CCNode* pNode);

    int getPanelType() const { return m_nPanelType; }
    cocos2d::CCNode* getPanelNode() const { return m_pPanelNode; }
    void setGameState(CGameState_GameBase* pState) { m_pGameState = pState; }
    CGameState_GameBase* getGameState() const { return m_pGameState; }

protected:
    int m_nPanelType;
    cocos2d::CCNode* m_pPanelNode;  // the battle screen's, not owned
    CGameState_GameBase* m_pGameState;
};

#endif
