#include "AppDelegate.h"

#include "Config/TarnelsConfig.h"
#include "SamplePage.h"
#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace {

// The sample scene: one whole image and one atlas frame (stored turned in its atlas).
const char* const kBannerImage = "title_banner.png";
const char* const kAtlasFrame = "frame_card.png";

void addSpriteOfFile(CCNode* parent, const char* file, const CCPoint& position)
{
    CCSpriteFrame* frame = CKVResManager::shared()->getSpriteFrameByFile(file);
    CCSprite* sprite = frame ? CCSprite::createWithSpriteFrame(frame) : NULL;
    if (!sprite) {
        CCLog("AppDelegate: cannot show %s", file);
        return;
    }
    sprite->setPosition(position);
    parent->addChild(sprite);
}

}  // namespace

AppDelegate::AppDelegate() {}
AppDelegate::~AppDelegate() {}

bool AppDelegate::applicationDidFinishLaunching()
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    pDirector->setOpenGLView(CCEGLView::sharedOpenGLView());
    pDirector->setDisplayStats(false);
    pDirector->setAnimationInterval(1.0 / 60);

    // Everything else reads files, so the resources are configured first.
    const bool bPackageMode = CTarnelsConfig::isPackageModeEnable();
    CKVResManager* pResManager = CKVResManager::shared();
    pResManager->setWorkingDirectory(true, CTarnelsConfig::getWorkingDirectory());
    pResManager->setResMode(bPackageMode, CTarnelsConfig::getResPathFileName(), CTarnelsConfig::getPackageFileName(),
                            CTarnelsConfig::getPackageKey(), CTarnelsConfig::getTexturePListSet());
    pResManager->init();
    CCLog("AppDelegate: %s mode, %u texture-set frames registered", bPackageMode ? "package" : "file",
          CKVTextureSet::shared()->getFrameCount());

    CCScene* pScene = CCScene::create();
    pScene->addChild(CCLayerColor::create(ccc4(24, 32, 48, 255)));
    CCSize size = pDirector->getWinSize();
    addSpriteOfFile(pScene, kBannerImage, ccp(size.width / 2, size.height * 0.7f));
    addSpriteOfFile(pScene, kAtlasFrame, ccp(size.width / 2, size.height * 0.3f));
    addSamplePage(pScene);
    pDirector->runWithScene(pScene);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    CCDirector::sharedDirector()->startAnimation();
}
