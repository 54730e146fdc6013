// Opening a window: a 200-widget page built from a cached layout and entering the running
// scene, as a share of the 16.7 ms frame budget, beside the same tree of plain engine nodes
// measured in the same run. Reading a layout for the first time: a 100 KB ".uii" parsed into
// records, beside a bare parse of the same file with the engine's SAX parser.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIDataSerializer.h"
#include "modules/UIWidget/UIDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "platform/CCSAXParser.h"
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

// holders top-level custom widgets, each holding children widgets of the other kinds in turn;
// every widget has its placement and a few attributes of its kind.
std::string makeLayout(int holders, int children)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UIWindow PlatformSize=\"w:960 h:640\">\n";
    int n = 0;
    for (int i = 0; i < holders; ++i) {
        text += "<UINode Type=\"UICustom\" Name=\"Holder" + std::to_string(i) + "\">\n";
        text += property("AbsolutePos", "x:" + std::to_string(i * 40) + " y:20") + property("AbsoluteSize", "w:40 h:600");
        for (int j = 0; j < children; ++j, ++n) {
            const char* kind = ArrSC_UINodeType[n % E_UINodeType_Count].szName;
            text += "  <UINode Type=\"" + std::string(kind) + "\" Name=\"W" + std::to_string(n) + "\">\n";
            text += property("AnchorType", "Center") + property("DockType", "LeftTop") +
                    property("AbsolutePos", "x:20 y:" + std::to_string(j * 12)) + property("AbsoluteSize", "w:36 h:10") +
                    property("RelativePos", "x:0.5 y:0.1") + property("RelativeSize", "w:0.9 h:0.02") +
                    property("Image", "image.png") + property("Font", "Arial") + property("FontSize", "18") +
                    property("TextColor", "r=10, g=20, b=30") + property("Progress", "0.5");
            text += "  </UINode>\n";
        }
        text += "</UINode>\n";
    }
    return text + "</UIWindow>\n";
}

// The same tree as the page, of plain engine nodes.
CCNode* makePlainTree(int holders, int children)
{
    CCNode* root = CCNodeRGBA::create();
    for (int i = 0; i < holders; ++i) {
        CCNodeRGBA* holder = CCNodeRGBA::create();
        holder->setPosition(ccp(i * 40.0f, 20));
        holder->setContentSize(CCSizeMake(40, 600));
        root->addChild(holder, 0, i);
        for (int j = 0; j < children; ++j) {
            CCNodeRGBA* child = CCNodeRGBA::create();
            child->setAnchorPoint(ccp(0.5f, 0.5f));
            child->setPosition(ccp(20, j * 12.0f));
            child->setContentSize(CCSizeMake(36, 10));
            holder->addChild(child, 0, j);
        }
    }
    return root;
}

void BM_OpenWindow200Widgets(benchmark::State& state)
{
    testkit::Harness h;
    testkit::TempDir dir;
    dir.write("Window.uii", makeLayout(20, 9));
    std::string path = dir.file("Window.uii");
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    CUIDataManager::shared()->getUIInterfaceData(path.c_str());

    std::vector<double> plain, page;
    unsigned int widgets = 0;
    for (auto _ : state) {
        plain.push_back(timeMs([&] {
            CCNode* tree = makePlainTree(20, 9);
            scene->addChild(tree);
            tree->removeFromParent();
        }));
        page.push_back(timeMs([&] {
            CUIInterface* p = CUIInterface::createUIInterface(path.c_str(), false);
            scene->addChild(p);
            widgets = p->getUINodeDict()->count();
            p->removeFromParent();
            p->release();
        }));
        h.step(1);
    }
    double pageMs = medianMs(page), plainMs = medianMs(plain);
    state.counters["widgets"] = widgets;
    state.counters["page_budget_share"] = pageMs / kBudgetMs;
    state.counters["plain_nodes_budget_share"] = plainMs / kBudgetMs;
    state.counters["ratio_to_plain_nodes"] = plainMs > 0 ? pageMs / plainMs : 0;
}

class NoOpDelegate : public CCSAXDelegator
{
public:
    void startElement(void*, const char*, const char**) override { ++elements; }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    int elements = 0;
};

void BM_FirstParse100KB(benchmark::State& state)
{
    testkit::Harness h;
    testkit::TempDir dir;
    std::string text = makeLayout(19, 9);
    dir.write("Big.uii", text);
    std::string path = dir.file("Big.uii");

    std::vector<double> bare, layout;
    unsigned int records = 0;
    for (auto _ : state) {
        bare.push_back(timeMs([&] {
            NoOpDelegate delegate;
            CCSAXParser parser;
            parser.init("UTF-8");
            parser.setDelegator(&delegate);
            parser.parse(path.c_str());
        }));
        layout.push_back(timeMs([&] {
            CUIInterfaceData* data = new CUIInterfaceData();
            CUIDataSerializer::shared()->loadUIInterfaceData(data, path.c_str());
            records = data->m_pNodeDataDict->count();
            data->release();
        }));
        h.step(1);
    }
    double layoutMs = medianMs(layout), bareMs = medianMs(bare);
    state.counters["file_kb"] = text.size() / 1024.0;
    state.counters["records"] = records;
    state.counters["parse_budget_share"] = layoutMs / kBudgetMs;
    state.counters["bare_sax_budget_share"] = bareMs / kBudgetMs;
    state.counters["ratio_to_bare_sax"] = bareMs > 0 ? layoutMs / bareMs : 0;
}

}  // namespace

BENCHMARK(BM_OpenWindow200Widgets)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FirstParse100KB)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_MAIN();
