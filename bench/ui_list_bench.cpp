// Lists. A scrolling frame: a column of 200 item pages (an image, a label and a button each)
// carried by a flick, drawn with the recording renderer, as a share of the 16.7 ms frame budget,
// beside the same pages moved in a plain engine node that hides the pages outside the list's
// view each frame (the plain way to cull, so it draws no more than the list). Filling a
// 300-item grid with direct adds, each re-laying out the whole grid, beside the same adds to a
// column, and the worst frame of the queued form, which builds one page per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "platform/CCImage.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

std::string property(const char* name, const std::string& value)
{
    return "    <Property Name=\"" + std::string(name) + "\" Value=\"" + value + "\"/>\n";
}

std::string widget(const char* kind, const char* name, const std::string& props, const std::string& body = "")
{
    return "<UINode Type=\"" + std::string(kind) + "\" Name=\"" + name + "\">\n" + props + body + "</UINode>\n";
}

std::string rect(int x, int y, int w, int h)
{
    return property("AbsolutePos", "x:" + std::to_string(x) + " y:" + std::to_string(y)) +
           property("AbsoluteSize", "w:" + std::to_string(w) + " h:" + std::to_string(h));
}

std::string document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UIWindow PlatformSize=\"w:960 h:640\">\n" + body +
           "</UIWindow>\n";
}

// Item layouts of the given size with an image, a label and a button; a page with one list.
struct Fixture
{
    testkit::TempDir dir;
    CCScene* scene = nullptr;

    explicit Fixture(testkit::Harness& h)
    {
        std::vector<unsigned char> rgba(64 * 64 * 4, 180);
        CCImage* image = new CCImage();
        image->initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, 64, 64);
        CCTexture2D* art = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench_list_art.png");
        image->release();
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFrame(CCSpriteFrame::createWithTexture(art, CCRectMake(0, 0, 32, 32)), "bench_icon.png");
        frames->addSpriteFrame(CCSpriteFrame::createWithTexture(art, CCRectMake(0, 32, 48, 20)), "bench_btn.png");
        CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        writeItem("BenchRow.uii", 300, 60);
        writeItem("BenchCell.uii", 100, 60);
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);
    }

    void writeItem(const char* name, int w, int h)
    {
        std::string children = widget("UITexture", "Icon", rect(4, 4, 32, 32) + property("Image", "bench_icon.png")) +
                               widget("UIText", "Label", rect(40, 30, 56, 24) + property("Text", "Item") +
                                                             property("FontSize", "16")) +
                               widget("UISpriteButton", "Button",
                                      rect(40, 4, 48, 20) + property("NormalImage", "bench_btn.png"));
        dir.write(name, document(widget("UICustom", "Item", rect(0, 0, w, h), children)));
    }

    CUINode_List* list(const char* listType, const char* name)
    {
        std::string file = std::string(name) + ".uii";
        dir.write(file, document(widget("UICustom", "Root", rect(0, 0, 960, 640),
                                        widget("UIList", "List",
                                               rect(40, 40, 320, 500) + property("UIListType", listType) +
                                                   property("ItemDist", "4") + property("MatrixItemDist", "4")))));
        CUIInterface* page = CUIInterface::createUIInterface(dir.file(file).c_str(), true);
        scene->addChild(page);
        return static_cast<CUINode_List*>(page->getUINodeByName("List"));
    }
};

const int kScrollItems = 200;
const int kGridItems = 300;

void BM_ScrollingListFrame(benchmark::State& state)
{
    testkit::Harness h;
    Fixture f(h);
    CUINode_List* list = f.list("InColumns", "ScrollPage");
    for (int i = 0; i < kScrollItems; ++i) list->addListItemWithUIFile("BenchRow.uii");
    // The same pages, moved in a plain node that shows only those crossing the list's view.
    CCNode* plain = CCNode::create();
    f.scene->addChild(plain);
    std::vector<CCNode*> plainPages;
    for (int i = 0; i < kScrollItems; ++i) {
        CUIInterface* page = CUIInterface::createUIInterface(f.dir.file("BenchRow.uii").c_str(), true);
        page->setPosition(ccp(40, 540 - 64.0f * (i + 1)));
        plain->addChild(page);
        plainPages.push_back(page);
    }
    const float viewBottom = 40, viewTop = 540, pageHeight = 60;
    auto cullPlain = [&] {
        const float offset = plain->getPositionY();
        for (CCNode* page : plainPages) {
            const float y = page->getPositionY() + offset;
            page->setVisible(y + pageHeight > viewBottom && y < viewTop);
        }
    };
    h.step(2);
    CUIListLayer* layer = list->getListLayer();

    // Hiding the page, not the widget, keeps the list's touch registration.
    CCNode* listPage = list->getParent()->getParent();
    std::vector<double> listMs, plainMs;
    float direction = 1;
    int moving = 0;
    int listDraws = 0, plainDraws = 0;
    for (auto _ : state) {
        if (!layer->isScheduled(schedule_selector(CUIListLayer::updateSelfPos))) {
            // A flick, turning back at either end.
            if (layer->getPositionY() >= layer->getMaxY()) direction = -1;
            if (layer->getPositionY() <= layer->getMinY()) direction = 1;
            h.touchBegan(200, 300);
            h.touchMoved(200, 300 + direction * 30);
            h.touchEnded(200, 300 + direction * 30);
        }
        float before = layer->getPositionY();
        listPage->setVisible(true);
        plain->setVisible(false);
        listMs.push_back(timeMs([&] { h.step(1); }));
        if (layer->getPositionY() != before) ++moving;
        listDraws = (int)h.drawList().size();
        plain->setPositionY(plain->getPositionY() + layer->getPositionY() - before);
        listPage->setVisible(false);
        plain->setVisible(true);
        plainMs.push_back(timeMs([&] {
            cullPlain();
            h.step(1);
        }));
        plainDraws = (int)h.drawList().size();
    }
    double listFrame = medianMs(listMs), plainFrame = medianMs(plainMs);
    state.counters["items"] = kScrollItems;
    state.counters["moving_frames"] = moving;
    state.counters["list_draw_calls"] = listDraws;
    state.counters["plain_draw_calls"] = plainDraws;
    state.counters["list_frame_budget_share"] = listFrame / kBudgetMs;
    state.counters["plain_node_frame_budget_share"] = plainFrame / kBudgetMs;
    state.counters["ratio_to_plain_node"] = plainFrame > 0 ? listFrame / plainFrame : 0;
    CUIInterfaceManager::purgeShared();
}

class Filler : public CCObject
{
public:
    void built(void*) { ++count; }
    int count = 0;
};

void BM_FillGrid300(benchmark::State& state)
{
    testkit::Harness h;
    Fixture f(h);
    CUINode_List* grid = f.list("InMatrix", "GridPage");
    CUINode_List* column = f.list("InColumns", "ColumnPage");
    Filler filler;
    int record = 0;

    std::vector<double> gridMs, columnMs, worstQueued;
    for (auto _ : state) {
        // Pages come from the pool after the first round, as when a window refills its list.
        grid->removeAllItems();
        column->removeAllItems();
        h.step(1);
        gridMs.push_back(timeMs([&] {
            for (int i = 0; i < kGridItems; ++i) grid->addListItemWithUIFile("BenchCell.uii");
        }));
        columnMs.push_back(timeMs([&] {
            for (int i = 0; i < kGridItems; ++i) column->addListItemWithUIFile("BenchCell.uii");
        }));
        // The queued form: the adds and the first frame, then one page per frame.
        grid->removeAllItems();
        column->setVisible(false);
        h.step(1);
        double worst = timeMs([&] {
            for (int i = 0; i < kGridItems; ++i)
                grid->addListItemWithUIFile_ToQueue("BenchCell.uii", &filler, callfuncP_selector(Filler::built), &record);
            h.step(1);
        });
        while (grid->getListLayer()->getQueueLength() > 0) worst = std::max(worst, timeMs([&] { h.step(1); }));
        worstQueued.push_back(worst);
        column->setVisible(true);
    }
    double gridTotal = medianMs(gridMs), columnTotal = medianMs(columnMs), queued = medianMs(worstQueued);
    state.counters["items"] = kGridItems;
    state.counters["grid_direct_fill_budget_share"] = gridTotal / kBudgetMs;
    state.counters["column_direct_fill_budget_share"] = columnTotal / kBudgetMs;
    state.counters["ratio_grid_to_column"] = columnTotal > 0 ? gridTotal / columnTotal : 0;
    state.counters["queued_worst_frame_budget_share"] = queued / kBudgetMs;
    CUIInterfaceManager::purgeShared();
}

}  // namespace

BENCHMARK(BM_ScrollingListFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FillGrid300)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
