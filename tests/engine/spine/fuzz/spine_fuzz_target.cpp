// libFuzzer target for the atlas and skeleton readers and for posing what they accept. The input
// is "atlas text \x01 skeleton JSON"; without the separator it is JSON for a built-in atlas.

#include <cstddef>
#include <cstdint>
#include <string>
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

// Takes one input through both readers and, if both accept it, through posing. Rejected input also
// returns 0, since a clean refusal is a normal result; the fuzzer looks for crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    // The process runs many inputs, so captured lines are dropped at the start of each.
    cocos2d::CCConsoleCapture::clear();
    std::string input((const char*)data, size);
    // The first separator splits the input; later ones stay in the JSON.
    size_t cut = input.find('\x01');
    std::string atlasText = cut == std::string::npos
                                ? std::string("p.png\nsize: 64, 64\na\n  xy: 0, 0\n  size: 8, 8\n"
                                              "b\n  rotate: true\n  xy: 8, 0\n  size: 8, 4\n")
                                : input.substr(0, cut);
    std::string json = cut == std::string::npos ? input : input.substr(cut + 1);
    std::string error;
    fuzzreach::reached();
    auto atlas = spine::spAtlas::parse(atlasText.data(), atlasText.size(), &error);
    if (!atlas) return 0;
    atlas->setPageSize(0, 32, 32);
    auto skeletonData = spine::spSkeletonJson::readSkeletonData(json.data(), json.size(), *atlas, 1, &error);
    if (!skeletonData) return 0;
    spine::spSkeleton skeleton(skeletonData);
    spine::spAnimationState state;
    float vertices[8];
    for (const auto& animation : skeletonData->animations) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, -0.5f);
        // Five steps of 0.37 s carry the tracks through 1.85 s, enough to pass the end of short
        // animations and loop them.
        for (int i = 0; i < 5; ++i) {
            state.update(0.37f);
            // Reset first, then apply, then compute world transforms, since the vertices below are
            // built from the transformed bones.
            skeleton.setToSetupPose();
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        // A slot may show nothing, hence the null check.
        for (const auto& slot : skeleton.slots)
            if (const spine::spRegionAttachment* a = skeleton.attachmentOf(slot)) skeleton.computeVertices(slot, *a, vertices);
    }
    return 0;
}
