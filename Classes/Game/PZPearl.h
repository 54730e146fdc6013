#ifndef __PZ_PEARL_H__
#define __PZ_PEARL_H__

#include "Game/BasePearl.h"

class CGameState_PlantZombie_Ver2;

// What moves between two pearls of the zombie-defence board when the state moves pearl data
// instead of pearls.
struct PZPearlData
{
    int nColor = 0;
    int nHP = 0;
    int nMaxHP = 0;
    int nType = 0;              // always 0: the board has no bombs
    int nDefance = 0;
    int nDefanceDownFactor = 0; // percent of the defence taken away
    int nOnDrag = 0;
    float fEnhanceFactor = 1.0f;
};

// A pearl of the zombie-defence board: a shared pearl with hit points, a defence, a damage
// picture per fifth of its hit points, the rule an incoming zombie hit follows, revival, and
// the wind's states 10 (rising), 11 (falling back) and 12 (blown away). States 1 (dead) and
// 10..12 are this board's own; it never has bombs. The state's update ends the timed states.
class PZPearl : public BasePearl
{
public:
    explicit PZPearl(CGameState_PlantZombie_Ver2* pState = nullptr);
    ~PZPearl() override;

    // State 0 and full hit points.
    bool isCanEliminate() override;
    // State 0 or 6, and full hit points.
    bool isCanSwitch() override;
    // The shared move, then the element animations are removed and forgotten.
    void setPanelNode(cocos2d::CCNode* pPanel) override;
    void update(float dt) override;
    // The hit-point change (0 or less) of a zombie's hit after the battle's protections, the
    // colour relation and the defence; flags ORed in. 0 for no record.
    int calRealDamage(stDamageInfo* pInfo, int* pFlags) override;
    void onExitState(int) override {}
    void onEnterState(int nState) override;
    // Colour of the pearl and of its data; the caller marks the texture.
    virtual void setColor(int nColor);

    // Hit points += delta within 0..maximum, with the floating number. A living pearl reaching
    // 0 dies (the state's death hook); a dead one comes back only when healed to full.
    virtual void addHP(int nDelta, int nFlags);
    virtual void addHPToMax();
    // 1..100: revives at that percent of the maximum (effect 10); anything else does nothing.
    virtual void relife(int nPercent);
    virtual int getHP() const { return m_data.nHP; }
    virtual int getMAXHP() const { return m_data.nMaxHP; }
    // addHP, and the pearl counts as under attack for a second.
    void receiveDamage(int nDelta, int nFlags);
    // Within 0..maximum; below 1 the pearl dies.
    void setHP(int nHP);
    void setMAXHP(int nMaxHP) { m_data.nMaxHP = nMaxHP; }
    bool setType(int nType);
    bool setDefance(int nDefance);
    bool setDefanceDownFactor(int nPercent);
    int getType() const { return m_data.nType; }
    int getDefance() const { return m_data.nDefance; }
    int getDefanceDownFactor() const { return m_data.nDefanceDownFactor; }

    // Null records do nothing.
    void getPearlData(PZPearlData* pData) const;
    void setPearlData(const PZPearlData* pData);

    // Only while the texture is marked: hidden when dead or eliminated, else the colour's
    // picture for the damage level (the dark one at full health when bDim). Both sprites fill
    // the cell.
    using BasePearl::updateTexture;
    void updateTexture(bool bDim);
    bool isBlowUp() const { return m_nState >= 10 && m_nState <= 12; }
    // 0 full .. 4 low, 5 no hit points.
    int getDamageLevel() const { return m_nDamageLevel; }
    float getUnderAttackTime() const { return m_fUnderAttackTime; }
    CGameState_PlantZombie_Ver2* getPZGameState() const { return m_pState; }
    void setPZGameState(CGameState_PlantZombie_Ver2* pState) { m_pState = pState; }

    // The looping shields of the battle's protections, created on first show on the pearl node.
    void showAnimBlockWater(bool bShow);
    void showAnimBlockFire(bool bShow);
    void showAnimBlockWood(bool bShow);
    void showAnimBlockLight(bool bShow);
    void showAnimBlockDark(bool bShow);
    void showAnimBlockDefanceUp(bool bShow);
    // The animation of a slot (0 defence up, 1 fire, 2 water, 3 wood, 4 light, 5 dark), or null.
    cocos2d::CCNode* getAnimBlock(int nSlot) const;

private:
    void calDamageLevel();
    void die();
    void popNumber(int nDelta, int nFlags);
    void showAnimBlock(int nSlot, bool bShow);
    void removeAnimBlocks();

    // Retained: a scene-graph cleanup of the pearl node must not leave them dangling.
    spine::SkeletonAnimation* m_pAnimBlock[6];
    PZPearlData m_data;
    int m_nDamageLevel;
    float m_fUnderAttackTime;
    CGameState_PlantZombie_Ver2* m_pState;
};

#endif
