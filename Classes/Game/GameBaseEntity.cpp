/*
 * Provides the neutral default behaviour of battle units, their state changes and their one-shot
 * skeleton effects. Derived kinds override the operations they support, and changeState drives
 * them through the exit and enter hooks. The playEffect overloads differ in how they choose the
 * name, point and layer, but all end in showEffect, which needs an entity node to have been set.
 * An effect then runs and removes itself through the scene graph.
 */
#include "Game/GameBaseEntity.h"

#include "Game/BattleResource.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

// One-shot effects remove themselves this long after they start, finished or not.
const float kEffectLifetime = 2.0f;

}  // namespace

GameBaseEntity::GameBaseEntity()
    : m_pSceneNode(nullptr), m_pEntityNode(nullptr), m_pGameState(nullptr), m_nPosX(0), m_nPosY(0),
      m_nEffectPointX(0), m_nEffectPointY(0), m_nBodyLayerOrder(4), m_nEffectLayerOrder(7), m_nState(0),
      m_fStateTime(0)
{
}

GameBaseEntity::~GameBaseEntity() {}

void GameBaseEntity::udpate(float) {}
void GameBaseEntity::addHP(int) {}
void GameBaseEntity::addHPByPercent(int) {}
int GameBaseEntity::receiveDamage(GameBaseEntity*, int, int, int) { return 0; }
void GameBaseEntity::relife(int) {}
void GameBaseEntity::kill() {}
void GameBaseEntity::addImprisonRound(int) {}
void GameBaseEntity::playCastSkillAnim() {}
bool GameBaseEntity::isDied() { return false; }
bool GameBaseEntity::isDying() { return false; }
bool GameBaseEntity::isValid() { return true; }
int GameBaseEntity::getHP() { return 0; }
int GameBaseEntity::getMaxHP() { return 0; }
int GameBaseEntity::getHPPercent() { return 0; }
int GameBaseEntity::getRecoverVal() { return 0; }
void GameBaseEntity::onMissileEnd(GameMissile*) {}
void GameBaseEntity::onExitState(int) {}
void GameBaseEntity::onEnterState(int) {}

void GameBaseEntity::changeState(int nState)
{
    if (nState == m_nState) return;
    onExitState(m_nState);
    // The exit hook still sees the old state and the enter hook already sees the new one. That
    // order lets an enter hook change state again: if entering 3 switches to 4, the entity ends in
    // 4 and is not set back to 3.
    m_nState = nState;
    onEnterState(nState);
}

const char* GameBaseEntity::getEffectName(int nEffectId)
{
    // The id is the index, so unused ids keep a null entry to hold later names in place. Adding an
    // id means extending the array and the range check below together.
    static const char* const s_names[19] = {
        nullptr,       "xixuegongji", "xixuebeiji", "selfboom", "shanbi",  "jianshang", "jianshang",
        nullptr,       nullptr,       "flamespread1", nullptr,  "explode", "brokeshield", nullptr,
        "doupeng",     "huifu",       "gold_drop",  nullptr,    "juji",
    };
    if (nEffectId < 1 || nEffectId > 18) return nullptr;
    return s_names[nEffectId];
}

void GameBaseEntity::playEffect(int nEffectId)
{
    const char* szName = getEffectName(nEffectId);
    if (!szName) return;
    // Passing a CCPoint selects the overload that takes a position; an integer there would be
    // taken as a layer order.
    playEffect(szName, ccp((float)m_nEffectPointX, (float)m_nEffectPointY));
}

void GameBaseEntity::playEffect(const std::string& name, CCPoint point)
{
    spine::SkeletonAnimation* pEffect = CBattleResource::createSkeleton(name, 1.0f);
    if (!pEffect || !m_pEntityNode) return;
    showEffect(pEffect, point, m_nEffectLayerOrder);
}

void GameBaseEntity::playEffect(const std::string& name, int nLayerOrder)
{
    if (!m_pEntityNode) return;
    spine::SkeletonAnimation* pEffect = CBattleResource::createSkeleton(name, 1.0f);
    if (!pEffect) return;
    showEffect(pEffect, ccp((float)m_nEffectPointX, (float)m_nEffectPointY), nLayerOrder);
}

void GameBaseEntity::showEffect(CCNode* pEffect, const CCPoint& point, int nLayerOrder)
{
    // The cast is unchecked and valid because both callers pass a node made by createSkeleton.
    spine::SkeletonAnimation* pSkeleton = static_cast<spine::SkeletonAnimation*>(pEffect);
    m_pEntityNode->addChild(pSkeleton, nLayerOrder);
    pSkeleton->setPosition(point);
    pSkeleton->setAnimation(0, "play", false);
    // The delay counts from the start and ignores the animation's length, so a 3 second animation
    // is cut at 2. The closing NULL ends the variable argument list; without it, create would read
    // past its arguments.
    pSkeleton->runAction(CCSequence::create(CCDelayTime::create(kEffectLifetime), CCRemoveSelf::create(true), NULL));
}
