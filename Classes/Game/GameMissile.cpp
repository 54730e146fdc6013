/*
 * Moves a reusable projectile over a battle layer through three states: waiting, flying and
 * arrived. init puts the node on the layer with a fresh looping skeleton, fly sets the direction
 * and a countdown, and update then moves the node every frame. The countdown alone ends the
 * flight; the target position is not checked. init must come before each new fly, because it is
 * what clears the finished flag, and a finished missile ignores update.
 */
#include "Game/GameMissile.h"

#include <cmath>

#include "Audio/AudioManager.h"
#include "Game/BattleResource.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const float kMissileSpeed = 1600.0f;
// An arrived missile counts as finished (and may be recycled) after this.
const float kFinishAfterArrival = 2.0f;

}  // namespace

GameMissile::GameMissile()
    : m_pMissileNode(CCNode::create()), m_pFlyAnim(nullptr), m_fSpeed(kMissileSpeed), m_fRemainTime(0),
      m_fArrivedTime(0), m_nFlyState(FS_Waiting), m_bFinished(false)
{
    if (m_pMissileNode) {
        // create returns an autoreleased node; this hold keeps it alive while it is on no layer.
        m_pMissileNode->retain();
        m_pMissileNode->setAnchorPoint(ccp(0.5f, 0.5f));
    }
}

GameMissile::~GameMissile()
{
    removeFlyAnim();
    // A node still on its layer stays there, empty, held by the layer.
    CC_SAFE_RELEASE_NULL(m_pMissileNode);
}

void GameMissile::removeFlyAnim()
{
    // The pointer is null after a removal, so init, update, finish and the destructor can all call
    // this without tracking who came first.
    if (!m_pFlyAnim) return;
    m_pFlyAnim->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(m_pFlyAnim);
}

void GameMissile::init(CCNode* pLayer, const std::string& flyingSound, const std::string& hitSound,
                       const std::string& flyAnimName, const std::string& hitAnimName)
{
    if (!m_pMissileNode) return;
    m_pGameState = nullptr;
    m_nFlyState = FS_Waiting;
    m_bFinished = false;
    m_strFlyingSound = flyingSound;
    m_strHitSound = hitSound;
    m_strFlyAnimName = flyAnimName;
    m_strHitAnimName = hitAnimName;
    m_pSceneNode = pLayer;
    m_pEntityNode = m_pMissileNode;
    // A node can have one parent only, so it leaves the old layer before it joins the new one.
    if (m_pMissileNode->getParent()) m_pMissileNode->removeFromParentAndCleanup(false);
    if (pLayer) pLayer->addChild(m_pMissileNode);
    removeFlyAnim();
    m_pFlyAnim = CBattleResource::createSkeleton(flyAnimName, 1.0f);
    if (m_pFlyAnim) {
        m_pFlyAnim->retain();
        m_pMissileNode->addChild(m_pFlyAnim);
        m_pFlyAnim->setAnimation(0, "play", true);
    }
}

void GameMissile::fly(float x0, float y0, float x1, float y1, float fTime)
{
    // The time should match the distance: 800 pixels at 1600 per second need 0.5 s. A shorter time
    // ends the flight before the target, a longer one carries it past.
    m_fRemainTime = fTime;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float fLength = std::sqrt(dx * dx + dy * dy);
    // Start and end at one point have no direction: the missile waits there until its time
    // runs out, so no NaN reaches the node.
    m_direction = fLength > 0 ? ccp(dx / fLength, dy / fLength) : ccp(0, 0);
    if (m_pMissileNode) {
        float fRotation = 0;
        if (dy != 0 && dx != 0) {
            // The arctangent knows the slope but not left from right, so the mirroring below
            // supplies the side. Rotation runs clockwise, hence the minus: (100, 100) gives -45,
            // and (-100, -100) gives -45 with the picture mirrored.
            fRotation = -std::atan(dy / dx) * 180.0f / (float)M_PI;
        } else if (dy != 0) {
            // Straight up or down: the arctangent's limit.
            fRotation = dy > 0 ? -90.0f : 90.0f;
        }
        m_pMissileNode->setRotation(fRotation);
        m_pMissileNode->setScaleX(dx < 0 ? -1.0f : 1.0f);
        m_pMissileNode->setPosition(ccp(x0, y0));
    }
    m_nFlyState = FS_Flying;
    m_nPosX = (int)x0;
    m_nPosY = (int)y0;
    CAudioManager::shared()->playSoundEffect(m_strFlyingSound.c_str(), false);
}

void GameMissile::update(float dt)
{
    if (m_bFinished) return;
    if (m_nFlyState == FS_Arrived) {
        m_fArrivedTime += dt;
        if (m_fArrivedTime > kFinishAfterArrival) m_bFinished = true;
    } else if (m_nFlyState == FS_Flying) {
        // The countdown goes first, so the missile does not move in the frame in which its time
        // runs out.
        m_fRemainTime -= dt;
        if (m_fRemainTime <= 0) {
            removeFlyAnim();
            m_fArrivedTime = 0;
            m_nFlyState = FS_Arrived;
            return;
        }
        const float x = m_nPosX + m_direction.x * m_fSpeed * dt;
        const float y = m_nPosY + m_direction.y * m_fSpeed * dt;
        if (m_pMissileNode) {
            m_pMissileNode->setPositionX(x);
            m_pMissileNode->setPositionY(y);
        }
        // The next step starts from the truncated position: from 100, a step of 26.6 draws the
        // node at 126.6 and stores 126.
        m_nPosX = (int)x;
        m_nPosY = (int)y;
    }
}

void GameMissile::finish()
{
    m_bFinished = true;
    removeFlyAnim();
}
