#ifndef __ZOMBIE_H__
#define __ZOMBIE_H__

#include <string>
#include <vector>

#include "Game/GameBaseEntity.h"
#include "base/CCTime.h"

namespace KelvoUI {
class CUIInterface;
class CUINode;
class CUINode_Texture;
}  // namespace KelvoUI
namespace spine {
class SkeletonAnimation;
}
class CGameState_PlantZombie_Ver2;
class GameSkillAttr;
struct SC_MonsterDefinition;
class PZLevelPearlPanel;
class PZLevelPearlPanelGrid;
class PZPearl;
struct stDamageInfo;

// The entity states of a zombie.
enum E_ZombieState : int
{
    EZS_Idle = 0,           // "idle"
    EZS_Walk = 1,           // "run"
    EZS_PreAttack = 2,      // "attack", until the hit
    EZS_AttackRecover = 3,  // 1.0 s after a hit
    EZS_Cast = 4,           // "attack2", until the skill's effect
    EZS_CastRecover = 5,    // 1.0 s after a cast
    EZS_Dying = 6,          // "die"
    EZS_Dead = 7,           // off the board at x 2048, free for reuse
    EZS_BombJump = 8,
    EZS_SelfBoom = 9,
    EZS_Win = 10,           // the heroes lost ("win")
};

// A zombie of the zombie-defence battle. It walks in from the right along one line of the
// board, spends its actions of a zombie round on walking one column, biting the cell it stands
// on (the cell's block first, else its pearl) or casting its skill, takes the heroes' hits and
// dies, after which the state keeps it unused for the next creation. Its figure, HP bar and
// touch button hang on the board node; the button's long press asks the state for the
// zombie's card and a tap moves the heroes' focus.
class CZombie : public GameBaseEntity
{
public:
    // The state and board node may be null (then there is no board, no figure and no button).
    CZombie(CGameState_PlantZombie_Ver2* pState, KelvoUI::CUINode* pBoardNode, int nID);
    ~CZombie() override;

    // From the monster definition at the level, standing at (x, y); 1, or 0 without the
    // definition (nothing changes then). The tutorial battle gives the zombie no skill; the
    // bites are not used.
    int init(int nMonsterID, int nLevel, int nBites, int x, int y, bool bTutorial);
    // A zombie made by a zombie skill: the base monster's stats at the level scaled by the
    // percent, with the look (figure, speed, skill) of the look monster; it first acts after
    // the next refill. 1, or 0 when either definition is missing.
    int initSummonZombie(int nMonsterID, int nLevel, int nUnused, int nPercent, int nLookID, int x, int y);

    // Each frame, by entity state.
    void update(float dt) override;
    void addHPByPercent(int nPercent) override;
    // Simulated and real HP lose the damage; returns it.
    int receiveDamage(GameBaseEntity* pSource, int nDamage, int nColor, int nUnused) override;
    void kill() override;
    // The simulated or the real HP is below 1.
    bool isDied() override;
    bool isDying() override;
    int getMaxHP() override { return m_nMaxHP; }
    // HP x 100 / maximum; 100 for a maximum of 0.
    int getHPPercent() override;
    void onExitState(int nState) override;
    void onEnterState(int nState) override;
    // HP += delta within 0..maximum, the bar flashes and the number pops; at 0 the zombie dies.
    // Damage to a zombie without HP, and anything on an unused one, is ignored.
    virtual void addHP(int nDelta, int nFlags);
    // The HP change (0 or less) a hero's hit causes, flags ORed in. Decapitation returns -HP.
    virtual int calRealDamage(stDamageInfo* pInfo, int* pFlags);

    // Puts the figure at (x, y) plus the display offset and works out the cell.
    void setPosition(float x, float y);
    // Starts walking with an action or free step left, else stands.
    void walk();
    // The start of a zombie round: refills the actions and walks when standing.
    void dealWithAction();
    void resetLastGridX() { m_nLastGridX = m_nGridX; }
    void defeatUserHero();
    void synSimInfo() { m_nSimHP = m_nHP; }
    // The tutorial's own values: hit points (also the maximum), attack and defence.
    void setGuideValues(int nHP, int nAttack, int nDefence)
    {
        m_nHP = m_nMaxHP = nHP;
        synSimInfo();
        m_nAttack = nAttack;
        m_nDefence = nDefence;
    }
    // Simulated HP += delta within 0..maximum.
    void addSimHP(int nDelta);
    // Bites the cell: its block, else its pearl (skills at release point 3 may act instead).
    void attack(PZLevelPearlPanelGrid* pCell);

    // Starts a cast of the skill with its two numbers; bAction says whether the cast spends
    // the zombie's action. True when the cast started: death skills, 118 and 137 act at once,
    // the others after the wind-up of state 4.
    virtual bool tryCastSkill(int nSkillID, int nData1, int nData2, bool bAction);
    // Whether the skill may be cast now (117 needs a wounded zombie on the board, 118 low HP,
    // 119 a cell the wind can take).
    bool checkSkill(int nSkillID);
    // Skill 107: the jump onto the pearl, which the self-destruct of state 9 then hits.
    void bombJump(PZPearl* pPearl);
    // A bewitched zombie's target: the nearest other living zombie of its line id, or null.
    CZombie* findTargetZombie();

    // The statuses; only whether a value is above 0 matters, they are not counted down.
    void frozen(float fValue);
    void unFrozen();
    void teamDelay(float fValue);
    void unTeamDelay();
    void setImprison(bool bImprison);
    void unImprison();
    void setBewitching(bool bBewitched);
    void unBewitching();
    // One zombie round of smog is over; the last removes it.
    void unShadow();
    // Shows the hit of the bullet definition (animation and sound); nothing for an unknown one.
    void underAttack(int nBulletID);
    bool hasTauntSkill() const;
    void setGunsightAniVisible(bool bVisible);

    // The button's pressed and released events.
    void onBtn_Touch();
    void onBtn_UnTouch();

    int getID() const { return m_nID; }
    void setLineID(int nLine) { m_nLineID = nLine; }
    int getLineID() const { return m_nLineID; }
    void setUnused(bool bUnused) { m_bUnused = bUnused; }
    bool isUnused() const { return m_bUnused; }
    void setIsSummonZombie(bool bSummon) { m_bSummon = bSummon; }
    bool isSummonZombie() const { return m_bSummon; }
    int getSimHP() const { return m_nSimHP; }
    int getRealHP() const { return m_nHP; }
    int getProperty() const { return m_nElement; }
    const std::string& getName() const { return m_strName; }
    const std::string& getIcon() const { return m_strIcon; }
    int getLevel() const { return m_nLevel; }
    int getStar() const { return m_nStar; }
    int getSkillID() const { return m_nSkillID; }
    int getMonsterID() const { return m_nMonsterID; }
    int getAttackDamage() const { return m_nAttack; }
    int getDefence() const { return m_nDefence; }
    float getSpeed() const { return m_fSpeed; }
    float getX() const { return m_fX; }
    float getY() const { return m_fY; }
    int getGridX() const { return m_nGridX; }
    int getGridLine() const { return m_nGridLine; }
    int getLastGridX() const { return m_nLastGridX; }
    int getCurrentCell() const { return m_nCurrentCell; }
    bool isReachedBoard() const { return m_bReachedBoard; }
    int getActionsLeft() const { return m_nActionsLeft; }
    float getTouchHold() const { return m_fTouchHold; }
    // Where the figure's body is drawn, relative to the zombie's position.
    int getDisplayOffsetX() const { return m_nDisplayOffsetX; }
    int getDisplayOffsetY() const { return m_nDisplayOffsetY; }
    // The state spreads the zombies of one line with it.
    void setDisplayOffsetX(int nOffset) { m_nDisplayOffsetX = nOffset; }
    float getAttackPreTime() const { return m_fAttackPreTime; }
    float getSkillReleaseTime() const { return m_fSkillReleaseTime; }
    PZLevelPearlPanelGrid* getAttackCell() const { return m_pAttackCell; }
    const std::vector<GameSkillAttr*>& getSkills() const { return m_vecSkills; }
    spine::SkeletonAnimation* getBodyAnimation() const { return m_pBodyAnim; }
    // The body's own scale (its facing aside): below 1 for art taller than a lane.
    float getFigureScale() const { return m_fFigureScale; }
    spine::SkeletonAnimation* getGunsightAnimation() const { return m_pGunsightAnim; }
    KelvoUI::CUIInterface* getHPBar() const { return m_pHPBar; }
    KelvoUI::CUIInterface* getButton() const { return m_pButton; }
    KelvoUI::CUINode* getBoardNode() const { return m_pBoardNode; }
    PZLevelPearlPanel* getBoard() const { return m_pBoard; }
    CGameState_PlantZombie_Ver2* getZombieState() const { return m_pState; }
    // The statuses the heroes' hits and the zombie skills set; above 0 means in effect.
    float getFrozenValue() const { return m_fFrozenValue; }
    float getTeamDelayValue() const { return m_fTeamDelayValue; }
    float getImprisonValue() const { return m_fImprisonValue; }
    bool isBewitched() const { return m_bBewitched; }
    int getFrozenDamagePercent() const { return m_nFrozenDamagePercent; }
    int getShadowRounds() const { return m_nShadowRounds; }
    spine::SkeletonAnimation* getShadowAnimation() const { return m_pShadowAnim; }
    spine::SkeletonAnimation* getImprisonAnimation() const { return m_pImprisonAnim; }
    spine::SkeletonAnimation* getBewitchAnimation() const { return m_pBewitchAnim; }
    CZombie* getTargetZombie() const { return m_pTargetZombie; }
    PZPearl* getBombTarget() const { return m_pBombTarget; }
    int getCastSkillID() const { return m_nCastSkillID; }
    int getSkillData1() const { return m_nSkillData1; }
    int getSkillData2() const { return m_nSkillData2; }
    bool isDoubleSpeed() const { return m_bDoubleSpeed; }
    int getFreeSteps() const { return m_nFreeSteps; }
    int getActionsPerRound() const { return m_nActionsPerRound; }

protected:
    void doWalk(float t);
    void doPreAttack(float t);
    // The effect of a cast skill id; unknown ids do nothing.
    virtual void doCastSkill(int nSkillID);
    void doBewitchedWalk(float t);
    // The step accounting of a walk: an action per column entered, free steps first.
    void countStep();
    // Skills 111, 113 and 121: the zombie's hit on the pearl; false when the pearl dodged.
    bool strikePearl(PZPearl* pPearl, int nPercent);
    // The heal of skills 101, 117 and 121 on one zombie.
    void gainHP(int nValue);
    void selfBoom();
    void die();
    void flashBlood();
    void initClickBtn();
    void initBlood();
    // Gives each skill of the release point its chance; true when one acted.
    bool castAtReleasePoint(int nReleasePoint);
    // Forgets the figure and status animations and empties the entity node.
    void clearFigure();
    void deleteSkills();
    void setBodyAnimation(const char* szName, bool bLoop);
    void stand();
    void placeButton();
    // The body animation on the entity node; direction 2 mirrors it.
    void loadLook(const std::string& animation, int nDirection);
    void resetWalk(const SC_MonsterDefinition* pLook);

    int m_nID;
    float m_fX;
    float m_fY;
    int m_nGridX;
    int m_nGridLine;
    int m_nLineID;
    bool m_bReachedBoard;
    int m_nCurrentCell;
    bool m_bSummon;
    int m_nMonsterID;
    int m_nMaxHP;
    int m_nHP;
    int m_nAttack;
    float m_fSpeed;
    int m_nElement;
    int m_nDefence;
    int m_nAnimationDirection;
    std::string m_strName;
    int m_nLevel;
    int m_nStar;
    int m_nSkillID;
    std::string m_strAttackSound;
    std::string m_strIcon;
    float m_fAttackPreTime;
    float m_fAttackRecoverTime;
    float m_fSkillReleaseTime;
    float m_fCastRecoverTime;
    PZLevelPearlPanelGrid* m_pAttackCell;
    CZombie* m_pTargetZombie;
    PZPearl* m_pBombTarget;
    bool m_bUnused;
    bool m_bBewitched;
    float m_fFrozenValue;
    int m_nFrozenDamagePercent;
    float m_fTeamDelayValue;
    float m_fImprisonValue;
    float m_fFigureScale = 1.0f;
    int m_nShadowRounds;
    int m_nSkillData1;
    int m_nSkillData2;
    int m_nCastSkillID;
    int m_nActionsLeft;
    int m_nActionsPerRound;
    bool m_bDoubleSpeed;
    int m_nFreeSteps;
    int m_nRoundsToRefill;
    int m_nRefillInterval;
    float m_fTouchHold;  // ms
    cocos2d::cc_timeval m_touchStart;
    int m_nLastGridX;
    int m_nDisplayOffsetX;
    int m_nDisplayOffsetY;
    int m_nSimHP;
    KelvoUI::CUINode* m_pBoardNode;  // the battle screen's, not owned
    PZLevelPearlPanel* m_pBoard;     // the state's
    CGameState_PlantZombie_Ver2* m_pState;
    std::vector<GameSkillAttr*> m_vecSkills;  // owned
    // Retained, so a scene-graph change cannot leave them dangling.
    spine::SkeletonAnimation* m_pBodyAnim;
    spine::SkeletonAnimation* m_pBewitchAnim;
    spine::SkeletonAnimation* m_pImprisonAnim;
    spine::SkeletonAnimation* m_pShadowAnim;
    spine::SkeletonAnimation* m_pGunsightAnim;
    KelvoUI::CUIInterface* m_pHPBar;
    KelvoUI::CUIInterface* m_pButton;
    // The bar's two widgets, looked up once: a layout without them is reported once.
    KelvoUI::CUINode_Texture* m_pBloodTex;
    KelvoUI::CUINode* m_pBloodBack;

private:
    CZombie(const CZombie&) = delete;
    CZombie& operator=(const CZombie&) = delete;
};

#endif
