#ifndef __GAME_SKILL_ATTR_H__
#define __GAME_SKILL_ATTR_H__

class GameRole;
class CZombie;

// One skill of a role or zombie, made from its skill and skill-effect definitions: the numbers
// of its level, its readiness and its cool-down by rounds. The owner calls cal at its release
// point, manualCal when the player taps the hero in the zombie defence, and addRound at every
// round end; the kind (by skill type) and the skill id select the effect. The role attaches it
// (GameRole::addSkill) and owns it.
class GameSkillAttr
{
public:
    GameSkillAttr();
    // Virtual so that an owner deleting a derived kind through this type frees it completely.
    virtual ~GameSkillAttr();

    // The automatic effect; true when it took place.
    virtual bool cal() = 0;
    // The tapped effect of the zombie-defence board.
    virtual bool manualCal();
    // Called when the timed cool-down runs out.
    virtual void onColdReady();

    // An empty skill of the kind for a skill type (ids from 101 are zombie skills); null for
    // a type without a kind.
    static GameSkillAttr* create(int nSkillType, int nSkillID);
    // A skill from the definitions at a level, its release value raised by the bonus percent;
    // null without a definition or kind.
    static GameSkillAttr* createFromDefineData(int nSkillID, int nSkillLevel, float fBonus);

    bool isReady();
    void addRound();
    void update(float dt);
    void setUseColdTime(bool bUse) { m_bUseColdTime = bUse; }
    void setZombie(CZombie* pZombie) { m_pZombie = pZombie; }
    void setIsTeamSkill(bool bTeam) { m_bTeamSkill = bTeam; }
    void setValid(bool bValid);
    void setOwner(GameRole* pOwner) { m_pOwner = pOwner; }

    int getSkillID() const { return m_nSkillID; }
    int getReleasePoint() const { return m_nReleasePoint; }
    int getSuitable() const { return m_nSuitable; }
    int getSkillLevel() const { return m_nSkillLevel; }
    bool isTeamSkill() const { return m_bTeamSkill; }
    int getEffectDataType() const { return m_nEffectDataType; }
    int getEffectData1() const { return m_nEffectData1; }
    int getEffectData2() const { return m_nEffectData2; }
    int getReleaseType() const { return m_nReleaseType; }
    int getReleaseValue() const { return m_nReleaseValue; }
    int getColdRounds() const { return m_nColdRounds; }
    int getColdCounter() const { return m_nColdCounter; }
    bool isUseColdTime() const { return m_bUseColdTime; }
    bool isValid() const { return m_bValid; }
    GameRole* getOwner() const { return m_pOwner; }
    CZombie* getZombie() const { return m_pZombie; }

protected:
    // Owner with a board and the skill ready: the first condition of every role kind's cal.
    bool ownerReady();
    // The owner's board kind, 0 without owner or board.
    int boardKind() const;
    // Suitability 1, or 3 on the fight board.
    bool fightRule() const;
    // Suitability 2, or 3 on the zombie-defence board.
    bool zombieRule() const;
    // Effect data 1 to effect data 2, one draw.
    int rangeDraw() const;
    // A draw modulo 101, 0 to 100, compared with the release value.
    bool chanceAtMost() const;
    bool chanceBelow() const;
    // The cool-down starts again after a use.
    void resetCold();
    void playCastAnim();

    int m_nSkillID;
    int m_nReleasePoint;
    int m_nSuitable;        // 1 fight board only, 2 zombie-defence board only, 3 both
    int m_nSkillLevel;
    bool m_bTeamSkill;
    int m_nEffectDataType;  // 2: effect data 1 to 2 is a range to draw from
    int m_nEffectData1;
    int m_nEffectData2;
    int m_nReleaseType;     // 1 active, 2 passive, else never ready
    int m_nReleaseValue;
    int m_nColdRounds;
    int m_nColdCounter;
    float m_fColdTimeRemain;
    float m_fColdTimeDuration;
    bool m_bUseColdTime;
    GameRole* m_pOwner;
    CZombie* m_pZombie;
    bool m_bValid;
};

// Defence effects on the owner (fight) and timed board defences (zombie defence).
class GameSkillAttr_DefanceUp : public GameSkillAttr
{
public:
    bool cal() override;
    bool manualCal() override;
};

// Attack modifiers of the owner (fight) and special missiles (zombie defence).
class GameSkillAttr_Attack : public GameSkillAttr
{
public:
    bool cal() override;
    bool manualCal() override;
};

// Heals roles (fight) and pearls (zombie defence).
class GameSkillAttr_Heal : public GameSkillAttr
{
public:
    bool cal() override;
    bool manualCal() override;
    virtual void setLevel(int nLevel);

private:
    int healAmount(int nDraw) const;
    void healRole(GameRole* pRole, int nAmount);
};

// Revives a dead role (fight) or dead pearls (zombie defence).
class GameSkillAttr_Relife : public GameSkillAttr
{
public:
    bool cal() override;
    bool manualCal() override;
};

// Changes or enhances pearls of the owner's board.
class GameSkillAttr_Pearl : public GameSkillAttr
{
public:
    explicit GameSkillAttr_Pearl(int nSkillID);
    bool cal() override;
    bool manualCal() override;
    int getEnhanceColor() const { return m_nEnhanceColor; }

private:
    bool changeBoard();
    int m_nEnhanceColor;  // ids 20 to 25: 5, 4, 3, 1, 2, 6; else 0
};

// Bewitches an enemy role (fight).
class GameSkillAttr_Control : public GameSkillAttr
{
public:
    bool cal() override;
};

// Handled by its owner; cal only reports it present.
class GameSkillAttr_Award : public GameSkillAttr
{
public:
    bool cal() override;
};

// A zombie's monster skill, cast through the zombie.
class GameSkillAttr_Zombie : public GameSkillAttr
{
public:
    bool cal() override;
};

#endif
