/*
 * Loads skeletons, labels and sprites for the battle and measures how much height a figure takes
 * and has. The three create functions share one set of failed names: each refuses an empty or
 * remembered name before touching the loader, and adds the name when the loader gives nothing. The
 * set lasts until forgetMissing() empties it, so a file that appears later stays unused until
 * then.
 */
#include "Game/BattleResource.h"

#include <algorithm>
#include <set>

#include "label_nodes/CCLabelBMFont.h"
#include "scene/CCNode.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

namespace {

std::set<std::string>& missing()
{
    static std::set<std::string> s_missing;
    return s_missing;
}

}  // namespace

spine::SkeletonAnimation* CBattleResource::createSkeleton(const std::string& name, float fScale)
{
    if (name.empty() || missing().count(name)) return nullptr;
    spine::SkeletonAnimation* pSkeleton = spine::SkeletonAnimation::createWithFile(
        (name + ".json").c_str(), (name + ".atlas").c_str(), fScale);
    if (!pSkeleton) missing().insert(name);
    return pSkeleton;
}

float CBattleResource::figureTop(spine::SkeletonAnimation* pSkeleton)
{
    spine::spSkeleton* pPose = pSkeleton ? pSkeleton->getSkeleton() : nullptr;
    if (!pPose) return 0.0f;
    // The setup pose makes the height independent of the animation frame showing; the world
    // transform must follow it, because the corner positions are computed from the bones' world
    // values.
    pPose->setToSetupPose();
    pPose->updateWorldTransform();
    float fTop = 0.0f;
    for (const spine::spSlot& slot : pPose->slots) {
        const spine::spRegionAttachment* pPart = pPose->attachmentOf(slot);
        if (!pPart) continue;
        float corners[8];
        pPose->computeVertices(slot, *pPart, corners);
        // Corners come as x, y pairs, so the odd entries are the heights.
        for (int i = 1; i < 8; i += 2) fTop = std::max(fTop, corners[i]);
    }
    return fTop;
}

float CBattleResource::figureRoom(cocos2d::CCNode* pEntity, cocos2d::CCNode* pFrame)
{
    if (!pEntity || !pFrame) return 0.0f;
    // A frame top at 300 with the entity at 120 leaves 180; an entity above the top leaves 0.
    return std::max(0.0f, pFrame->boundingBox().getMaxY() - pEntity->getPositionY());
}

cocos2d::CCLabelBMFont* CBattleResource::createLabel(const char* szText, const std::string& fontFile)
{
    if (fontFile.empty() || missing().count(fontFile)) return nullptr;
    cocos2d::CCLabelBMFont* pLabel = cocos2d::CCLabelBMFont::create(szText ? szText : "", fontFile.c_str());
    if (!pLabel) missing().insert(fontFile);
    return pLabel;
}

cocos2d::CCSprite* CBattleResource::createSprite(const std::string& file)
{
    if (file.empty() || missing().count(file)) return nullptr;
    cocos2d::CCSprite* pSprite = cocos2d::CCSprite::create(file.c_str());
    if (!pSprite) missing().insert(file);
    return pSprite;
}

void CBattleResource::forgetMissing() { missing().clear(); }
