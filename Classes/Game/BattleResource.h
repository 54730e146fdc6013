#ifndef __BATTLE_RESOURCE_H__
#define __BATTLE_RESOURCE_H__

#include <string>

namespace cocos2d {
class CCLabelBMFont;
class CCNode;
class CCSprite;
}
namespace spine {
class SkeletonAnimation;
}

// The battle's one road to its skeleton and font files. A file that cannot be loaded is
// reported once by the loader and then remembered, so an effect played every hit or a figure
// set up every round does not read the disk and log again; the part is simply left out.
class CBattleResource
{
public:
    // Autoreleased skeleton from name + ".json" and name + ".atlas", or null.
    static spine::SkeletonAnimation* createSkeleton(const std::string& name, float fScale);
    // Autoreleased bitmap-font label, or null.
    static cocos2d::CCLabelBMFont* createLabel(const char* szText, const std::string& fontFile);
    // Autoreleased sprite of a whole image, or null.
    static cocos2d::CCSprite* createSprite(const std::string& file);
    // How high the figure reaches above its feet (the skeleton's origin) in its setup pose, in
    // the skeleton's own units; 0 for a figure without parts above its feet. Poses the figure.
    static float figureTop(spine::SkeletonAnimation* pSkeleton);
    // The room a figure standing on the entity node has up to the top of its slot's frame (both
    // in the same parent); 0 without either.
    static float figureRoom(cocos2d::CCNode* pEntity, cocos2d::CCNode* pFrame);
    // Tries every remembered name again (a new battle, or tests that add the files).
    static void forgetMissing();

private:
    CBattleResource() = delete;
};

#endif
