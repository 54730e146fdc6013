/*
 * Missiles come from one shared list that only grows when its last entry is missing or still in
 * flight. Creation by bullet number looks up the names and hands them to creation by names, which
 * either starts the last missile again or appends a new one. The frame update and the finish-all
 * call walk that same list.
 */
#include "Game/PZMissileManager.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/GameMissile.h"

PZMissileManager* PZMissileManager::s_sharedManager = nullptr;

PZMissileManager* PZMissileManager::sharedManager()
{
    if (!s_sharedManager) s_sharedManager = new PZMissileManager();
    return s_sharedManager;
}

void PZMissileManager::purgeSharedManager()
{
    delete s_sharedManager;
    // Clearing the pointer lets the next sharedManager call build a fresh pool.
    s_sharedManager = nullptr;
}

PZMissileManager::PZMissileManager() {}

PZMissileManager::~PZMissileManager()
{
    // Gives back the reference that new created with each missile.
    for (GameMissile* pMissile : m_vecMissiles) pMissile->release();
    m_vecMissiles.clear();
}

GameMissile* PZMissileManager::createMissile(cocos2d::CCNode* pLayer, int nBulletID)
{
    if (const SC_BulletDefinition* pBullet = CDefinitionData::shared()->getSCBulletDefinition(nBulletID)) {
        return createMissile(pLayer, pBullet->BulletFlyingSound, pBullet->BulletHitTargetSound,
                             pBullet->BulletFlyAnimation, pBullet->BulletHitTargetAnimation);
    }
    return createMissile(pLayer, "", "", "darkballgongji", "darkballbeiji");
}

GameMissile* PZMissileManager::createMissile(cocos2d::CCNode* pLayer, const std::string& flyingSound,
                                             const std::string& hitSound, const std::string& flyAnimName,
                                             const std::string& hitAnimName)
{
    // Only the back entry is tested: with A finished and B still flying, a third missile is made
    // and A stays idle.
    if (!m_vecMissiles.empty() && m_vecMissiles.back()->isFinished()) {
        GameMissile* pLast = m_vecMissiles.back();
        pLast->init(pLayer, flyingSound, hitSound, flyAnimName, hitAnimName);
        return pLast;
    }
    GameMissile* pMissile = new GameMissile();
    pMissile->init(pLayer, flyingSound, hitSound, flyAnimName, hitAnimName);
    m_vecMissiles.push_back(pMissile);
    return pMissile;
}

void PZMissileManager::update(float dt)
{
    for (GameMissile* pMissile : m_vecMissiles) pMissile->update(dt);
}

void PZMissileManager::removeAllMissile()
{
    for (GameMissile* pMissile : m_vecMissiles) pMissile->finish();
}
