#ifndef __GAME_SKILL_ATTR_H__
#define __GAME_SKILL_ATTR_H__

class GameRole;
class CZombie;

// One skill of a role or zombie, made from its skill and skill-effect definitions. The role
// attaches it (GameRole::addSkill) and owns it.
//
// Stand-in: the fields, accessors and signatures are final; the kinds, the making from the
// definitions, readiness and cool-down are built with the skill effects. Until then
// create/createFromDefineData make no skill and no skill is ever ready.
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

#endif
