#ifndef __GAME_MISSILE_H__
#define __GAME_MISSILE_H__

#include <string>
#include "Game/GameBaseEntity.h"

namespace spine {
class SkeletonAnimation;
}

// A projectile: a looping skeleton flying in a straight line at 1600 pixels per second, kept
// in whole pixels from frame to frame. It applies no damage: the target's under-attack event,
// queued by the shooter for the arrival time, shows the hit.
class GameMissile : public GameBaseEntity
{
public:
    enum E_FlyState
    {
        FS_Waiting = 0,
        FS_Flying = 1,
        FS_Arrived = 2,
    };

    GameMissile();
    ~GameMissile() override;

    // Ready for a new flight on the layer with the bullet's four names.
    void init(cocos2d::CCNode* pLayer, const std::string& flyingSound, const std::string& hitSound,
              const std::string& flyAnimName, const std::string& hitAnimName);
    // From (x0, y0) to (x1, y1) in layer pixels, in the given seconds.
    void fly(float x0, float y0, float x1, float y1, float fTime);
    void update(float dt) override;

    // Marks the missile finished and takes its fly animation away (the pool's purge).
    void finish();

    bool isFinished() const { return m_bFinished; }
    int getFlyState() const { return m_nFlyState; }
    cocos2d::CCNode* getMissileNode() const { return m_pMissileNode; }
    spine::SkeletonAnimation* getFlyAnim() const { return m_pFlyAnim; }
    const cocos2d::CCPoint& getDirection() const { return m_direction; }
    float getSpeed() const { return m_fSpeed; }
    float getRemainTime() const { return m_fRemainTime; }
    const std::string& getFlyingSound() const { return m_strFlyingSound; }
    const std::string& getHitSound() const { return m_strHitSound; }
    const std::string& getFlyAnimName() const { return m_strFlyAnimName; }
    const std::string& getHitAnimName() const { return m_strHitAnimName; }

private:
    void removeFlyAnim();

    cocos2d::CCNode* m_pMissileNode;       // retained
    spine::SkeletonAnimation* m_pFlyAnim;  // a child of the missile node, retained
    std::string m_strFlyingSound;
    std::string m_strHitSound;
    std::string m_strFlyAnimName;
    std::string m_strHitAnimName;
    cocos2d::CCPoint m_direction;
    float m_fSpeed;
    float m_fRemainTime;
    float m_fArrivedTime;
    int m_nFlyState;
    bool m_bFinished;
};

#endif
