#ifndef __GAME_ROLE_H__
#define __GAME_ROLE_H__

#include <string>
#include <vector>
#include "Game/GameBaseEntity.h"

namespace cocos2d {
class CCLabelBMFont;
}
namespace spine {
class SkeletonAnimation;
}
namespace KelvoUI {
class CUINode_Texture;
}
struct SC_CombatTeamMember;
class GameSkillAttr;
class GameRoleTeam;
class GameComboInfo;
class GamePearlPanel;
class PZLevelPearlPanelGrid;
class CGameState_Fight;
class CGameState_PlantZombie_Ver2;
class CZombie;
struct stGameEvent;

// The damage flags of one hit, ORed into the caller's word.
enum E_DamageFlag : int
{
    DF_Miss = 0x1,               // no damage: the target is hidden or dodged
    DF_Imprison = 0x2,
    DF_DamageReduce = 0x4,       // the target's damage reduction applied
    DF_DefenceRaise = 0x8,       // the target's defence was raised for this hit
    DF_Freeze = 0x10,            // extra damage applied
    DF_ZombieTeamDelay = 0x20,   // zombies only
    DF_ZombieBewitch = 0x40,     // zombies only
    DF_Critical = 0x80,
    DF_ArmorBreak = 0x100,       // defence ignored
    DF_ElementRestrain = 0x200,  // the attacker's element restrains the target's: double damage
    DF_ElementRestrained = 0x400 // the attacker's element is restrained: half damage
};

// One hit and its modifiers, as the attacker builds it; roles, zombies and pearls take it.
struct stDamageInfo
{
    int nValue;               // base damage before any modifier
    int nColor;               // the attacker's element
    int nArmorBreak;          // non-zero: the hit ignores defence; set by a successful roll
    int nArmorBreakChance;    // percent
    float fMultiplier;        // above 1.0 marks a critical hit
    int nDecapitateChance;    // percent; success removes all the target's hit points
    int nImprisonChance;
    int nFreezeChance;
    int nFreezeExtraPercent;  // of the target's MaxHP, added when the freeze roll succeeds
    int nTeamDelayChance;     // zombies only
    int nBewitchChance;       // zombies only

    stDamageInfo()
        : nValue(0), nColor(0), nArmorBreak(0), nArmorBreakChance(0), fMultiplier(1.0f), nDecapitateChance(0),
          nImprisonChance(0), nFreezeChance(0), nFreezeExtraPercent(0), nTeamDelayChance(0), nBewitchChance(0)
    {
    }
};

// The battle copy of a hero.
struct GameRoleData
{
    std::string HeroName;
    int CardLevel;
    int Stars;
    int HP;                   // real hit points, shown by the HP bar
    int MaxHP;
    float AttackPower;
    int RestoreHP;            // what a heart pearl heals
    float SingleAttackValue;  // this action's damage against one target; -1 none
    float AreaAttackValue;    // this action's damage against every target; -1 none
    int HealValue;
    float DefensePower;
    int Porperty;             // element: 1 water, 2 fire, 3 wood, 4 light, 5 dark
    int SkillDefinitionID;
    int SkillLevel;
    int AnimationDirection;   // the side the skeleton art faces
    int BulletDefinitionID;
    int ShootPointX;
    int ShootPointY;
    int MeleeUnit;            // 2 marks a melee hero
    int ShrinkRatio;
    int UpwardOffset;
    std::string HeroAnimation;

    GameRoleData()
        : CardLevel(0), Stars(0), HP(0), MaxHP(0), AttackPower(0), RestoreHP(0), SingleAttackValue(-1),
          AreaAttackValue(-1), HealValue(0), DefensePower(0), Porperty(0), SkillDefinitionID(0), SkillLevel(0),
          AnimationDirection(2), BulletDefinitionID(0), ShootPointX(0), ShootPointY(0), MeleeUnit(1),
          ShrinkRatio(100), UpwardOffset(0)
    {
    }
};

// The animations setAnim plays; 2 and 3 play nothing.
enum GameRoleAnimType : int
{
    GRAT_Idle = 0,
    GRAT_Attack = 1,
    GRAT_Die = 4,
    GRAT_Win = 5,
};

// The entity states of a role.
enum E_GameRoleState : int
{
    GRS_New = 0,
    GRS_Idle = 1,
    GRS_Shooting = 4,
    GRS_ShotRecovery = 7,
    GRS_Dying = 8,
    GRS_Dead = 9,
    GRS_PerishDash = 10,
    GRS_AfterDash = 11,
    GRS_CastSkill = 12,
    GRS_Throwing = 13,
    GRS_ThrowDone = 14,
};

// The battle kinds a role is set up for.
enum E_GameRoleMode : int
{
    GRM_Fight = 1,
    GRM_PlantZombie = 2,
};

// One combatant of a team of five. Decide now, show later: attacks subtract their results from
// the target's simulated HP at once and queue events; when they fire, addHP moves the real HP,
// which the HP bar, the numbers and death follow. Decisions read the simulated HP.
class GameRole : public GameBaseEntity
{
public:
    // The names the skeleton plays, in table order: idle, attack, die, win, hit, jump.
    static const char* const s_animNames[6];

    GameRole();
    ~GameRole() override;

    void update(float dt) override;
    void addHPByPercent(int percent) override;
    void relife(int percent) override;
    void kill() override;
    void addImprisonRound(int nRounds) override;
    void playCastSkillAnim() override;
    bool isDied() override;
    bool isDying() override;
    bool isValid() override;
    int getHP() override;
    int getMaxHP() override;
    int getHPPercent() override;
    int getRecoverVal() override;
    void onExitState(int nState) override;
    void onEnterState(int nState) override;
    using GameBaseEntity::addHP;
    // Moves the real HP and shows the number: kind < 0 damage, > 0 heal, 0 silent.
    virtual void addHP(int delta, int kind, int flags);

    // 1, or 0 for a null member (the role is left untouched). The mode is the battle kind.
    int initRole(const SC_CombatTeamMember* pMember, int nMode);
    // Attaches a skill, or turns it into stored passive values (see the .cpp); null is ignored.
    void addSkill(GameSkillAttr* pSkill);
    // (Re)creates the hero skeleton on the entity node.
    void loadAnimRes();

    void setHPTex(KelvoUI::CUINode_Texture* pTex) { m_pHPTex = pTex; }
    void setHPTexRoot(cocos2d::CCNode* pRoot) { m_pHPTexRoot = pRoot; }
    void setPropertyTex(KelvoUI::CUINode_Texture* pTex) { m_pPropertyTex = pTex; }
    void setGamePearlPanel(GamePearlPanel* pPanel) { m_pPearlPanel = pPanel; }
    void setComboInfo(GameComboInfo* pInfo) { m_pComboInfo = pInfo; }
    void setTeams(GameRoleTeam* pOwnTeam, GameRoleTeam* pTargetTeam)
    {
        m_pOwnTeam = pOwnTeam;
        m_pTargetTeam = pTargetTeam;
    }
    // The home position; only the first call counts.
    void setInitPos(int x, int y);
    // The entity node and position back at home.
    void resetPos();
    // Mirrors the skeleton exactly when the direction differs from the art's.
    void setFaceDir(int nDir);
    void setDamageTextOffset(int x, int y);
    void setValid(int nValid);
    void showHPUI(bool bShow);
    void setAnim(GameRoleAnimType eType, bool bLoop);
    // Forgets the battle window's widgets, removes the figure, overlays and every child of
    // the entity node, and starts the hero data afresh.
    void clear();
    void setSlot(int nSlot) { m_nSlot = nSlot; }
    void setSide(int nSide) { m_nSide = nSide; }
    void setSkeletonScale(float fScale) { m_fSkeletonScale = fScale; }
    // The most the figure may reach above its feet on the screen (its slot's height there); a
    // taller figure is scaled down to it, keeping its proportions. 0 draws figures as they come.
    void setFigureHeight(float fHeight);
    float getFigureScale() const { return m_fFigureScale; }

    int getSlot() const { return m_nSlot; }
    int getSide() const { return m_nSide; }
    int getSimHP() const { return m_nSimHP; }
    int getFaceDir() const { return m_nFaceDir; }
    bool isDiedState();
    const GameRoleData& getRoleData() const { return m_roleData; }
    GameRoleData& getRoleData() { return m_roleData; }
    const std::vector<GameSkillAttr*>& getSkills() const { return m_vecSkills; }
    spine::SkeletonAnimation* getSkeleton() const { return m_pSkeleton; }
    cocos2d::CCLabelBMFont* getDamageLabel() const { return m_pDamageLabel; }
    GameRole* getLastAttacker() const { return m_pLastAttacker; }
    float getShootDelay() const { return m_fShootDelay; }
    const std::string& getReleaseSkillSound() const { return m_strReleaseSkillSound; }

    // The HP change a hit causes (0 or less), flags ORed into *pFlags.
    int calRealDamage(stDamageInfo* pInfo, int* pFlags);
    // This role's record for a hit of the value, then the target's calRealDamage of it.
    int calRealDamageToRole(GameRole* pTarget, int nValue, int* pFlags);
    // The record this role's hit of the value carries, with the critical roll; the zombie
    // chances only for a zombie target.
    void makeDamageInfo(stDamageInfo* pInfo, int nValue, bool bZombieTarget);
    // Simulated HP += delta, within 0..MaxHP.
    void addSimHP(int delta);
    void die();
    // The hit arrived: 0 for a null attacker, else 1.
    int onUnderAttack(GameRole* pAttacker, int nBulletID);

    GamePearlPanel* getGamePearlPanel() const { return m_pPearlPanel; }
    GameRoleTeam* getOwnTeam() const { return m_pOwnTeam; }
    GameRoleTeam* getTargetTeam() const { return m_pTargetTeam; }
    void setOwnTeam(GameRoleTeam* pTeam) { m_pOwnTeam = pTeam; }
    void setTargetTeam(GameRoleTeam* pTeam) { m_pTargetTeam = pTeam; }
    int getMode() const { return m_nMode; }
    // Deletes every attached skill.
    void removeAllSkills();

    // --- Statuses (GameRoleStatus.cpp) ---------------------------------------------------
    // The status overlays, by their index in the overlay table.
    enum E_EffectAnim : int
    {
        EA_Block1 = 0,
        EA_Block2 = 1,
        EA_Block3 = 2,
        EA_Block5 = 3,
        EA_Block4 = 4,
        EA_DefenceUp = 5,
        EA_Imprison = 6,
        EA_SkillCast = 7,
        EA_Bewitching = 8,
        EA_GlowFront = 9,
        EA_GlowBack = 10,
        EA_Frozen = 11,
    };
    cocos2d::CCNode* getEffectAnim(int nIndex) const
    {
        return nIndex >= 0 && nIndex < kEffectAnimCount ? m_pEffectAnim[nIndex] : nullptr;
    }

    // Frozen for a time (zombie defence): the figure stops; 0 or less ends it.
    void frozen(float fTime);
    void unfrozen();
    bool isFrozen() const { return m_fFrozenTime > 0; }
    // Frozen for rounds: no attack, no skill, the figure stopped and tinted. Ignored when dead.
    void frozenByRound(int nRounds);
    void setBewitchingCount(int nCount);
    void setHide(bool bHide);
    void setPropertyDefance(int nColor, int nPercent);
    void setDefenceUPPercent(int nPercent, int nRounds);
    void setRecoverUPFactor(int nPercent);
    // Kinds 1 to 5 add the rounds to that block shield.
    void addBlockEffect(int nKind, int nRounds);
    void showDefenceUPAnim(bool bShow);
    void showFrozenAnim(bool bShow);
    void showBewitchingAnim(bool bShow);
    void showImprisonAnim(bool bShow);
    // The skill-ready glow in front of and behind the figure.
    void showSkillColdEffect(bool bShow);

    int getImprisonRound() const { return m_nImprisonRound; }
    float getFrozenRound() const { return m_fFrozenRound; }
    float getFrozenTime() const { return m_fFrozenTime; }
    int getBewitchingCount() const { return m_nBewitchingCount; }
    int getHide() const { return m_nHide; }
    int getPropertyDefanceColor() const { return m_nPropertyDefanceColor; }
    int getPropertyDefancePercent() const { return m_nPropertyDefancePercent; }
    int getDefenceUpPercent() const { return m_nDefenceUpPercent; }
    int getDefenceUpRound() const { return m_nDefenceUpRound; }
    int getRecoverUpPercent() const { return m_nRecoverUpPercent; }
    // Block shield 1 to 5; 0 for another kind.
    int getBlockCount(int nKind) const { return nKind >= 1 && nKind <= 5 ? m_nBlockCount[nKind - 1] : 0; }

    // 1 when an active skill is ready.
    int isSkillReady();
    // Cool-down rounds left of the first skill that is not a team skill; -1 without one.
    int getSkillColdRound();
    void setSkillValid(bool bValid);
    // The tapped effect of every ready skill; 1 when one acted.
    int castSkillManual();
    // The tapped effect of every skill, ready or not.
    void castSkillImmediately();

    // Skill hooks at the release points; the ones with a result answer 1 when a skill acted.
    void onRoundBegin();
    void onRoundEnd();
    void onTeamActionBegin();
    void onTeamActionEnd();
    int castSkillAfterPearlEliminate();
    int castSkillUnderAttack();
    void onPerAttack();
    int onDied();
    // Clears the shields and imprisonment and removes every overlay and the damage label.
    void removeAllEffectAnim();

    // --- Attacks (GameRoleAttack.cpp) ----------------------------------------------------
    // The attack and heal values from the turn's combos; nothing for a dying or dead role or
    // without combo info.
    void updateDamage();
    // This turn's action: 0 without an attack value, else 1.
    int attack();
    // Fight only: decides one hit on the target and queues its flight and arrival; 1 when
    // queued, 0 outside the fight, without a target or at a distance of 0 or less.
    int launchOneMissileToRole(GameRole* pTarget, int nValue, float fDelay);
    // Queues the hit events of one role target at the time; 0 for a null target, else 1.
    int addEventTargetRoleUnderAttack(GameRole* pTarget, float fTime, int nDamage, int nFlags);
    // A random valid, living role of the team other than this one; null when none.
    GameRole* findRandomRoleFromTeam(GameRoleTeam* pTeam);
    // Appends the valid roles of the own team beside this one (dead ones too); 1.
    int findNearRole(std::vector<GameRole*>& vecOut);
    // Appends the single target: a role this one restrains, else a neutral one, else any;
    // 0 for a null team, else 1.
    int findSingleAttackTargetFromTargetTeam(GameRoleTeam* pTeam, std::vector<GameRole*>& vecOut);
    // The attack values and every per-action modifier back to their resting values.
    void clearAttackInfo();
    // Per-action modifiers set by skills; each answers 1.
    int setAttackCount(int nCount);
    int setArmorBreak(int nUnused);
    int setSpurting(int nPercent);
    int setCrisisAttackFactor(float fFactor);
    int setHematophagiaFactor(int nPercent);
    int setGroupFight(bool bGroup);
    int setPerishTogether(bool bPerish, int nPercent);
    // Whether this action may decapitate a target below the HP percent, with the chance.
    int setKillInfo(int nHPPercent, int nChance);
    void attackBack(int nPercent);
    int throwRoadblock(int nRounds);
    // Zombie defence only: one hit on the zombie, decided now and shown on arrival; 1 when
    // queued, 0 without a target or at a distance of 0 or less.
    int launchOneMissileToZombie(CZombie* pTarget, int nValue, float fDelay);
    // The melee hero's jump to the zombie and back, with the hit at the landing.
    int jumpAndAttackZombie(CZombie* pTarget, int nValue);
    // The melee figure's moves, run when the zombie defence's melee events fire.
    void onMeleeAttack(CZombie* pZombie, float fJumpTime);
    void onMeleeJumpBack(float fJumpTime);
    void onMeleeIdleAfterJumpBack();
    int launchCriticalMissile(float fMultiplier);
    int launchMultiMissile(int nCount);
    int launchDecapitateMissile(int nHPPercent, int nChance);
    int launchBreakArmorMissile();
    int launchSpurtingMissile(int nPercent);
    int launchPenetrateMissile(float fRatio, float fGrowth);
    int launchHematophagiaMissile(int nPercent);

    int getAreaAttackCount() const { return m_nAreaAttackCount; }
    int getSingleAttackCount() const { return m_nSingleAttackCount; }
    float getDamageFactor() const { return m_fDamageFactor; }
    int getDecapitateChance() const { return m_nDecapitateChance; }
    int getArmorBreak() const { return m_nArmorBreak; }
    int getSpurtingPercent() const { return m_nSpurtingPercent; }
    int getHematophagiaPercent() const { return m_nHematophagiaPercent; }
    int getGroupFight() const { return m_nGroupFight; }
    int getPerishTogether() const { return m_nPerishTogether; }
    int getPerishTogetherPercent() const { return m_nPerishTogetherPercent; }
    GameRole* getPerishTogetherTarget() const { return m_pPerishTogetherTarget; }
    GameComboInfo* getComboInfo() const { return m_pComboInfo; }

private:
    // Scales the figure to the figure height and mirrors it by the face direction.
    void fitFigure();

    // The fight state this role fights in, or null in any other battle.
    CGameState_Fight* fightState() const;
    void perishTogether(GameRoleTeam* pAttacked);
    // The zombie-defence waves of the action, the delay carried on; true when one launched.
    bool attackZombies(float& fDelay);
    CGameState_PlantZombie_Ver2* zombieState() const;
    // The arrival events of a zombie hit, its flags and its splash.
    void queueZombieHit(CZombie* pTarget, stDamageInfo& info, int nValue, int nHit, int nFlags, float fTime);
    // The thrown roadblock's flight to its cell and its landing.
    void flyRoadblock();
    void landRoadblock();
    // Every valid, living role of the team other than this one, in slot order.
    void collectAreaTargets(GameRoleTeam* pTeam, std::vector<GameRole*>& vecOut);
    void queueEvent(stGameEvent& event);
    void refreshHPBar();
    void refreshDamageLabel(float dt);
    void setEffectAnim(int nIndex, cocos2d::CCNode* pNode);
    // Creates a missing overlay from the skeleton on the entity node; an existing one stays.
    void showOverlay(int nIndex, const char* szName, int nZOrder, float x, float y, bool bLoop);
    void removeOverlay(int nIndex);
    void setFigureTimeScale(float fScale);
    // Runs every skill of the release point that the hook admits; true when one acted.
    bool castSkillsAt(int nReleasePoint);
    void refreshSkillGlow();

    cocos2d::CCLabelBMFont* m_pDamageLabel;  // retained while shown
    KelvoUI::CUINode_Texture* m_pHPTex;      // the battle window's, not owned
    cocos2d::CCNode* m_pHPTexRoot;           // the battle window's, not owned
    KelvoUI::CUINode_Texture* m_pPropertyTex;  // the element icon, the battle window's
    spine::SkeletonAnimation* m_pSkeleton;   // retained
    spine::SkeletonAnimation* m_pMeleeSkeleton;
    bool m_bMelee;
    GameRole* m_pPerishTogetherTarget;
    std::vector<GameSkillAttr*> m_vecSkills;  // owned
    int m_nValid;
    int m_nAreaAttackCount;
    int m_nSingleAttackCount;
    int m_nBewitchingCount;
    float m_fFrozenTime;
    float m_fFrozenRound;
    int m_nShownDamage;
    int m_nRecoverUpPercent;
    int m_nHematophagiaPercent;
    int m_nGroupFight;
    int m_nPerishTogether;
    int m_nPerishTogetherPercent;
    int m_nFaceDir;
    int m_nSlot;
    int m_nSide;
    float m_fSkeletonScale;
    float m_fFigureHeight = 0.0f;
    float m_fFigureTop = 0.0f;  // of the current figure, measured once when it is made
    float m_fFigureScale = 1.0f;
    int m_nBlockCount[5];
    int m_nImprisonRound;
    int m_nDefenceUpRound;
    int m_nSimHP;
    // Status overlays, retained: block 1, 2, 3, 5, 4, defence-up, imprison, skill cast,
    // bewitching, glow front, glow back, frozen.
    enum
    {
        kEffectAnimCount = 12,
        kEffectAnimSkillCast = 7,
    };
    cocos2d::CCNode* m_pEffectAnim[kEffectAnimCount];
    float m_fDamageFactor;
    int m_nDecapitateChance;
    int m_nArmorBreak;
    int m_nSpurtingPercent;
    int m_nPropertyDefanceColor;
    int m_nPropertyDefancePercent;
    int m_nHide;
    int m_nDodgePercent;
    int m_nImprisonChance;
    int m_nTeamDelayChance;
    int m_nFreezeChance;
    int m_nBewitchChance;
    int m_nFreezeExtraPercent;
    int m_nDefenceUpPercent;
    int m_nDamageReduceChance;
    int m_nDamageReduceMin;
    int m_nDamageReduceMax;
    int m_nDefenceRaiseChance;
    int m_nDefenceRaiseMin;
    int m_nDefenceRaiseMax;
    int m_nCriticalChance;
    int m_nCriticalMin;
    int m_nCriticalMax;
    int m_nArmorBreakChance;
    PZLevelPearlPanelGrid* m_pRoadblockGrid;
    int m_nDamageTextOffsetX;
    int m_nDamageTextOffsetY;
    int m_nInitPosX;
    int m_nInitPosY;
    bool m_bInitPosSet;
    float m_fShootDelay;  // seconds from the start of an attack to the launch
    GameRoleData m_roleData;
    GameRoleTeam* m_pOwnTeam;
    GameRoleTeam* m_pTargetTeam;
    GameRole* m_pLastAttacker;
    GameComboInfo* m_pComboInfo;
    GamePearlPanel* m_pPearlPanel;
    std::string m_strReleaseSkillSound;
    int m_nMode;  // the battle kind initRole was given; 0 before
};

#endif
