#ifndef __GAME_BASE_ENTITY_H__
#define __GAME_BASE_ENTITY_H__

#include <string>
#include "base/CCObject.h"
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class CGameState_GameBase;
class GameMissile;

// The one-shot effects shown on a unit by id; ids outside 1 to 18, and 7, 8, 10, 13 and 17,
// show nothing.
enum E_EntityEffectId : int
{
    EEI_HematophagiaAttack = 1,  // "xixuegongji"
    EEI_HematophagiaHit = 2,     // "xixuebeiji"
    EEI_SelfBoom = 3,            // "selfboom"
    EEI_Dodge = 4,               // "shanbi"
    EEI_DamageReduce = 5,        // "jianshang"
    EEI_DefenceRaise = 6,        // "jianshang"
    EEI_Critical = 11,           // "explode"
    EEI_BrokeShield = 12,        // "brokeshield"
    EEI_Hide = 14,               // "doupeng"
    EEI_Recover = 15,            // "huifu"
    EEI_GoldDrop = 16,           // "gold_drop"
    EEI_Juji = 18,               // "juji"
};

// The base of every battle unit (roles, zombies, missiles): one set of virtual operations the
// battle states, skills and events call without knowing the kind, the entity state machine and
// the one-shot skeleton effects. Almost every operation is neutral until a kind overrides it.
// The base owns nothing: its nodes belong to the battle, and each effect belongs to the scene
// graph and removes itself, so destroying an entity while effects play is safe.
class GameBaseEntity : public cocos2d::CCObject
{
public:
    GameBaseEntity();
    ~GameBaseEntity() override;

    // Per-frame work of a kind goes into the engine object's update(float).
    virtual void udpate(float dt);
    virtual void addHP(int delta);
    virtual void addHPByPercent(int percent);
    // The damage actually taken.
    virtual int receiveDamage(GameBaseEntity* pSource, int nDamage, int nParam1, int nParam2);
    virtual void relife(int percent);
    virtual void kill();
    virtual void addImprisonRound(int nRounds);
    virtual void playCastSkillAnim();
    virtual bool isDied();
    virtual bool isDying();
    virtual bool isValid();
    virtual int getHP();
    virtual int getMaxHP();
    virtual int getHPPercent();
    virtual int getRecoverVal();
    virtual void onMissileEnd(GameMissile* pMissile);
    virtual void onExitState(int nState);
    virtual void onEnterState(int nState);

    void setSceneNode(cocos2d::CCNode* pNode) { m_pSceneNode = pNode; }
    void setEntityNode(cocos2d::CCNode* pNode) { m_pEntityNode = pNode; }
    void setGameState(CGameState_GameBase* pState) { m_pGameState = pState; }
    cocos2d::CCNode* getSceneNode() const { return m_pSceneNode; }
    cocos2d::CCNode* getEntityNode() const { return m_pEntityNode; }
    CGameState_GameBase* getGameState() const { return m_pGameState; }

    // Leaves the current state (onExitState) and enters the new one (onEnterState, with the
    // state already stored); the same state again calls neither. A change made inside
    // onEnterState completes before this one returns. The state time is the kind's business.
    void changeState(int nState);
    int getState() const { return m_nState; }
    float getStateTime() const { return m_fStateTime; }

    int getPosX() const { return m_nPosX; }
    int getPosY() const { return m_nPosY; }
    void setEffectPoint(int x, int y)
    {
        m_nEffectPointX = x;
        m_nEffectPointY = y;
    }
    int getEffectPointX() const { return m_nEffectPointX; }
    int getEffectPointY() const { return m_nEffectPointY; }

    // The skeleton of the table at the effect point, at the effect layer order.
    void playEffect(int nEffectId);
    // name.json/name.atlas playing "play" once at the point, at the effect layer order, removed
    // after 2.0 s. Nothing without an entity node or the files.
    void playEffect(const std::string& name, cocos2d::CCPoint point);
    // The same at the effect point, at the given layer order.
    void playEffect(const std::string& name, int nLayerOrder);

    // The skeleton name of an effect id, or null for an id that shows nothing.
    static const char* getEffectName(int nEffectId);

protected:
    cocos2d::CCNode* m_pSceneNode;   // the effect layer missiles fly on
    cocos2d::CCNode* m_pEntityNode;  // carries the unit's sprites, bars and effects
    CGameState_GameBase* m_pGameState;
    int m_nPosX;
    int m_nPosY;
    int m_nEffectPointX;
    int m_nEffectPointY;
    int m_nBodyLayerOrder;
    int m_nEffectLayerOrder;
    int m_nState;
    float m_fStateTime;

private:
    // Adds a created effect to the entity node, starts "play" and schedules its removal.
    void showEffect(cocos2d::CCNode* pEffect, const cocos2d::CCPoint& point, int nLayerOrder);
};

#endif
