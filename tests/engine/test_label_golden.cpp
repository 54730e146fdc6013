#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "label_nodes/CCLabelTTF.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

// One label in a box on the software renderer, against a stored picture. Fonts and SDL are
// Debian 12's, so only rounding may differ.
TEST(LabelGolden, LabelInABoxMatchesTheStoredPicture)
{
    testkit::Harness h(1, 240, 120, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    scene->addChild(CCLayerColor::create(ccc4(30, 40, 60, 255)));
    CCLabelTTF* label = CCLabelTTF::create("Tarnels \xE9\xBB\x91\xE4\xBD\x93 text in a box", "SimHei", 18,
                                           CCSizeMake(200, 100), kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter);
    ASSERT_TRUE(label);
    label->setColor(ccc3(255, 220, 120));
    label->setPosition(ccp(120, 60));
    scene->addChild(label);
    h.step(2);
    enginetest::expectGolden(enginetest::grab(h), "label_in_box", 8);
}
