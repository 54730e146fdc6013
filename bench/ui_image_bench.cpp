// A window refresh: new images, from frames already cached, on 100 image widgets, and new
// progress on 20 bars, as one frame's work and as a share of the 16.7 ms frame budget, beside
// the same changes made straight on 120 plain engine sprites in the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCImage.h"
#include "testkit/CCTestHarness.h"

// Puts both sides of the comparison into one scene, then times them one after the other inside
// each benchmark iteration. The frames go into the shared sprite frame cache first, because
// widgets and sprites are both made from frames named there. The benchmark keeps plain pointers to
// the widgets and sprites, which stay valid because the scene holds them as children. The
// collected timings are reduced to medians and reported as counters.
USING_NS_CC;
using namespace KelvoUI;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kImages = 100;
const int kBars = 20;
// Two frames for each image: image 7 alternates between frames 7 and 107.
const int kFrames = 2 * kImages;

std::string frameName(int i) { return "bench_icon_" + std::to_string(i) + ".png"; }

// A 256 x 256 atlas of 16 x 16 frames, each cached under its own name, plus a 100 x 20 bar.
CCTexture2D* cacheFrames()
{
    std::vector<unsigned char> rgba(256 * 256 * 4, 200);
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, 256, 256);
    CCTexture2D* atlas = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench_atlas.png");
    image->release();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Sixteen frames to a row: frame 199 is column 7, row 12, so it starts at x 112, y 192. That
    // last row ends at y 208, clear of the bar strip that starts at y 224.
    for (int i = 0; i < kFrames; ++i)
        cache->addSpriteFrame(CCSpriteFrame::createWithTexture(atlas, CCRectMake(i % 16 * 16, i / 16 * 16, 16, 16)),
                              frameName(i).c_str());
    cache->addSpriteFrame(CCSpriteFrame::createWithTexture(atlas, CCRectMake(0, 224, 100, 20)), "bench_bar.png");
    return atlas;
}

// The order matters: the data record is filled before initBaseData hands it to the node, and the
// node joins its parent between createNode and initNode. Both factory calls must name the same
// type, since their results are cast without a check.
CUINode_Texture* makeImage(CCNode* parent, const char* file, float x, float y, float w, float h)
{
    CUINodeData_Texture* data =
        static_cast<CUINodeData_Texture*>(CUIDataManager::shared()->createUINodeData(E_UINodeType_Texture));
    data->m_rectAbsolute = CCRectMake(x, y, w, h);
    data->m_strImage = file;
    CUINode_Texture* node = static_cast<CUINode_Texture*>(CUINode::createUINode(E_UINodeType_Texture, true));
    node->initBaseData(data);
    node->createNode();
    parent->addChild(node);
    node->initNode();
    return node;
}

void BM_WindowRefreshImagesAndBars(benchmark::State& state)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    // runWithScene only queues the scene; this frame makes it the running one before anything is
    // added to it.
    h.step(1);
    cacheFrames();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();

    std::vector<CUINode_Texture*> images, bars;
    std::vector<CCSprite*> plainImages, plainBars;
    for (int i = 0; i < kImages; ++i) {
        images.push_back(makeImage(scene, frameName(i).c_str(), i % 10 * 40.0f, i / 10 * 40.0f, 32, 32));
        CCSprite* sprite = CCSprite::createWithSpriteFrame(cache->spriteFrameByName(frameName(i).c_str()));
        scene->addChild(sprite);
        plainImages.push_back(sprite);
    }
    for (int i = 0; i < kBars; ++i) {
        CUINode_Texture* bar = makeImage(scene, "bench_bar.png", 500, i * 25.0f, 200, 20);
        // Odd bars are horizontal and even ones fill from both ends, ten of each, so both progress
        // types weigh equally in the timing.
        bar->setProgressType(i % 2 ? E_ProgressBar_Horizontal : E_ProgressBar_BothEnds);
        bars.push_back(bar);
        CCSprite* sprite = CCSprite::createWithSpriteFrame(cache->spriteFrameByName("bench_bar.png"));
        scene->addChild(sprite);
        plainBars.push_back(sprite);
    }
    // Built ahead so that neither timed block pays for putting the names together.
    std::vector<std::string> names;
    for (int i = 0; i < kFrames; ++i) names.push_back(frameName(i));

    std::vector<double> widgetMs, plainMs;
    // Incremented before use, so the first iteration has offset 100. The widgets start on frames 0
    // to 99, which makes even that first switch a real change.
    int round = 0;
    for (auto _ : state) {
        // Every image switches between its two frames; every bar gets a new value.
        int offset = (++round % 2) * kImages;
        // Climbs from 0.02 in round 1 to 0.98 in round 49, falls to 0 in round 50 and starts
        // again, so no round repeats the value before it.
        float progress = (round % 50) / 50.0f;
        widgetMs.push_back(timeMs([&] {
            for (int i = 0; i < kImages; ++i) images[i]->setTexture(names[offset + i].c_str());
            for (int i = 0; i < kBars; ++i) bars[i]->setProgress(progress);
        }));
        // The frame lookup by name is timed here as well. At progress 0.5 a plain bar shows the
        // left 50 of the strip's 100 units.
        plainMs.push_back(timeMs([&] {
            for (int i = 0; i < kImages; ++i)
                plainImages[i]->setDisplayFrame(cache->spriteFrameByName(names[offset + i].c_str()));
            for (int i = 0; i < kBars; ++i) plainBars[i]->setTextureRect(CCRectMake(0, 224, 100 * progress, 20));
        }));
        // Runs the frame outside both timings, so the figures cover making the changes and not
        // drawing them.
        h.step(1);
    }
    double widget = medianMs(widgetMs), plain = medianMs(plainMs);
    state.counters["refresh_budget_share"] = widget / kBudgetMs;
    state.counters["plain_sprites_budget_share"] = plain / kBudgetMs;
    state.counters["ratio_to_plain_sprites"] = plain > 0 ? widget / plain : 0;
}

}  // namespace

BENCHMARK(BM_WindowRefreshImagesAndBars)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_MAIN();
