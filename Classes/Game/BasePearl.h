#ifndef __BASE_PEARL_H__
#define __BASE_PEARL_H__

#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
class CCSprite;
class CCTexture2D;
}  // namespace cocos2d
namespace spine {
class SkeletonAnimation;
}
struct stDamageInfo;
class BasePearl;

// Timings (seconds) and looks shared by the pearls of every battle mode; the derived pearls'
// update ends their timed states with them.
extern const float g_bombGenerateTime;
extern const float g_bombExplodeTime;
extern const float g_bombLightTime;
extern const float g_pearlUnderAttackTime;
extern const float g_pearlSwitchTime;
extern const float g_pearlDropTime;
extern const float g_pearlEliminateTime;
extern const int g_PearlOnDragAlpha;
extern const char* const g_PearlPlusTexture;

// One cell of a board. Rows count from the top; the display row counts from the bottom.
struct PearlGrid
{
    int column = 0;
    int row = 0;
    int x = 0;
    int y = 0;
    int displayColumn = 0;
    int displayRow = 0;
    BasePearl* pearl = nullptr;
};

// One pearl on a battle board: a node with a colour sprite and an enhance overlay, a colour, a
// pearl type (0 normal, 2..7 bombs) and a small state machine whose timed states the battle
// modes' pearls end in their update. States: 0 normal, 2 bomb lit, 3 bomb armed, 4 bomb
// exploding, 5 bomb appearing, 6 switching, 7 dropping, 8 eliminating, 9 eliminated.
class BasePearl
{
public:
    BasePearl();
    // The battle modes' pearls are destroyed through this class.
    virtual ~BasePearl();
    BasePearl(const BasePearl&) = delete;
    BasePearl& operator=(const BasePearl&) = delete;

    virtual bool changeColor(int nColor);
    virtual bool isCanEliminate();
    virtual bool isCanSwitch();
    // Moves the pearl node onto the new panel (none when null); forgets the elimination animation.
    virtual void setPanelNode(cocos2d::CCNode* pPanel);
    virtual void updateTexture() {}
    virtual void update(float) {}
    virtual int calRealDamage(stDamageInfo*, int*) { return 0; }
    virtual void onEnhanceFactorChanged();
    virtual void onExitState(int) {}
    virtual void onEnterState(int) {}

    // Through the exit and enter hooks; nothing when the state is the current one.
    void changeState(int nState);
    // Only in state 0: to state 7, from (x, y) to the grid's display cell in 0.3 s.
    void drop(float x, float y);
    // To state 6 (hooks only when entering it), from (x, y) to the grid's pixel position in 0.15 s.
    void pearlSwitch(float x, float y);
    void setColor(int nColor);
    void setPearlType(int nType);
    void invalidateTex() { m_bTexDirty = true; }
    void resetNormal();
    void setEnhanceFactor(float fFactor);
    void setOnDrag(bool bOnDrag);
    void setVisible(bool bVisible);
    void setOpacity(int nOpacity);
    void setSize(int nWidth, int nHeight);
    void setPos(float x, float y);
    void resetPos();
    void setPosByGrid(PearlGrid* pGrid);
    // Links pearl and cell both ways; a null cell only clears the pearl's link.
    void setPearlGrid(PearlGrid* pGrid);
    // Removes every effect from the pearl node, keeping the two sprites.
    void clear();
    bool isBomb() const { return m_nPearlType >= 2 && m_nPearlType <= 7; }
    // Only in state 0 on a normal pearl: to state 5 with the appearance animation; a non-zero
    // type turns the pearl into that bomb.
    bool bombGenerate(int nType);
    bool bombLight();
    // Only in state 3: to state 4.
    bool bombExplode();
    // Only in state 0: a normal pearl vanishes (state 8), a bomb is lit.
    bool eliminate();
    // State 9 without the hooks.
    void setEliminated();
    void playEffect(const char* szName, const cocos2d::CCPoint& point);
    void playEffect(int nEffectId);

    // The index-th texture of the 42-name table (7 per colour), or null outside 0..41.
    cocos2d::CCTexture2D* getPearlTex(int nIndex);
    static const char* getPearlTexName(int nIndex);
    static const char* getPearlTextureName(int nColor);
    static const char* getBombTextureName(int nValue);

    int getColor() const { return m_nColor; }
    int getPearlType() const { return m_nPearlType; }
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    float getEnhanceFactor() const { return m_fEnhanceFactor; }
    bool isOnDrag() const { return m_bOnDrag; }
    bool isTexDirty() const { return m_bTexDirty; }
    void setTexDirty(bool bDirty) { m_bTexDirty = bDirty; }
    int getState() const { return m_nState; }
    float getStateTime() const { return m_fStateTime; }
    void addStateTime(float dt) { m_fStateTime += dt; }
    int getPendingBombType() const { return m_nPendingBombType; }
    void setPendingBombType(int nType) { m_nPendingBombType = nType; }
    PearlGrid* getPearlGrid() const { return m_pGrid; }
    cocos2d::CCNode* getPanelNode() const { return m_pPanelNode; }
    cocos2d::CCNode* getPearlNode() const { return m_pPearlNode; }
    cocos2d::CCSprite* getColorSprite() const { return m_pColorSprite; }
    cocos2d::CCSprite* getPlusSprite() const { return m_pPlusSprite; }
    spine::SkeletonAnimation* getEliminateAnimation() const { return m_pEliminateAnimation; }

protected:
    cocos2d::CCPoint cellCentre() const;
    // Shows the whole texture on the sprite, or empties the sprite when there is none.
    static void showTexture(cocos2d::CCSprite* pSprite, cocos2d::CCTexture2D* pTexture);

    int m_nColor;
    int m_nPearlType;
    int m_nWidth;
    int m_nHeight;
    float m_fEnhanceFactor;
    bool m_bOnDrag;
    bool m_bTexDirty;
    int m_nState;
    float m_fStateTime;
    int m_nPendingBombType;
    PearlGrid* m_pGrid;
    cocos2d::CCNode* m_pPanelNode;
    cocos2d::CCNode* m_pPearlNode;
    cocos2d::CCSprite* m_pColorSprite;
    cocos2d::CCSprite* m_pPlusSprite;
    spine::SkeletonAnimation* m_pEliminateAnimation;
};

// Relation of colour a to colour b: 1 a restrains b, 2 a is restrained by b, 3 neither, 0 when a
// is not 1..5.
int calColorRelation(int a, int b);
// Kind 2: the colour that the colour restrains; kind 1: the colour that restrains it; other
// kinds and colours stay unchanged.
int getRelationColor(int nColor, int nKind);
// One of colours 1..5, a battle draw (CBattleRandom::range), so scripted draws reach it too.
int getRandomPearlWithoutHeartPearl();

#endif
