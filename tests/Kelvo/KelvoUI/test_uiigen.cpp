/*
 * Runs the uiigen tool as a separate process and checks the layouts, messages and exit codes it
 * produces. Each Uiigen test writes JSON manifests into a temporary folder or takes one from the
 * test data, runs the tool over them, then reads the result as text or through the engine's own
 * layout loader. The last part builds a sample page from the build's resource folder in two
 * resource modes. Loading through the engine needs a harness, so only the tests that do it create
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "base/CCDictionary.h"
#include "platform/CCApplication.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINodeData.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// The outcome of one tool run. The exit code is -1 when the process could not be started or did
// not end by itself, which keeps both apart from the tool's own 0 and 1.
struct ToolRun
{
    int exitCode;
    std::string output;
};

// uiigen over the arguments, with both output streams.
ToolRun uiigen(const std::string& arguments)
{
    // Warnings and errors go into the same stream as normal output, so a test can look for a
    // message without knowing which stream the tool used.
    std::string command = std::string(TARNELS_PYTHON3) + " " + TARNELS_UIIGEN + " " + arguments + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
    // The pipe has been read to its end by now. Closing it earlier could cut off a tool that is
    // still writing. pclose waits for the process and returns its wait status, not the plain exit
    // code.
    int status = pclose(pipe);
    // The exit code can be taken from the status only after a normal exit; a process ended by a
    // signal is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    // This marker keeps a missing file apart from an empty one, and tests compare against it to
    // show that a layout was not written.
    if (!file) return "<none>";
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
    fclose(file);
    return text;
}

// Every record of a layout, written back out, by name.
std::map<std::string, std::string> dumpByName(CUIInterfaceData* data)
{
    // Keyed by name, so the result does not depend on tags or on the dictionary's order. Two
    // records with one name would collapse into one entry, so names have to be unique in a layout
    // that is dumped this way.
    std::map<std::string, std::string> dumps;
    CCDictionary* dict = data->m_pNodeDataDict;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(dict, e)
    {
        CUINodeBaseData* record = static_cast<CUINodeBaseData*>(e->getObject());
        dumps[record->m_strName] = uitest::dump(record);
    }
    return dumps;
}

}  // namespace

// Every attribute of the vocabulary, in its JSON form, read back from the layout the tool wrote.
TEST(Uiigen, ManifestRoundTrip)
{
    testkit::Harness h;
    testkit::TempDir out;
    ToolRun run = uiigen("--out " + out.path() + " " + TARNELS_UI_TEST_DATA + "/AllAttributes.json");
    // If the tool fails there is no layout to load, so the test stops here and shows the tool's
    // output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The one attribute no kind reads is written all the same, with a warning.
    EXPECT_NE(run.output.find("a UICustom does not read PushUp"), std::string::npos) << run.output;

    // Shared by the widgets that are visible and enabled. Tex has both flags off and spells them
    // out itself.
    const std::string common = "Visible=True; Enable=True; ";
    // The design is 960 by 640, and relative positions are distances from the docked edges. Btn is
    // docked right and top at (840, 576), which gives (960 - 840) / 960 = 0.125 and (640 - 576) /
    // 640 = 0.1. Nested widgets are measured against their parent: Skel at x 432 in a parent 480
    // wide gives 48 / 480 = 0.1, and its width of 64 gives 64 / 480 = 0.133333.
    const std::map<std::string, std::string> expected = {
        {"Tex",
         "AnchorType=Center; DockType=LeftTop; Visible=False; Enable=False; AbsolutePos=x:96.000000 y:576.000000; "
         "AbsoluteSize=w:40.000000 h:20.000000; RelativePos=x:0.100000 y:0.100000; "
         "RelativeSize=w:0.041667 h:0.031250; Image=tex.png; FlipX=True; FlipY=False"},
        {"Btn",
         "AnchorType=LeftBottom; DockType=RightTop; " + common +
             "AbsolutePos=x:840.000000 y:576.000000; AbsoluteSize=w:80.000000 h:40.000000; "
             "RelativePos=x:0.125000 y:0.100000; RelativeSize=w:0.083333 h:0.062500; NormalImage=btn_n.png; "
             "SelelctImage=btn_s.png; DisableImage=btn_d.png"},
        {"Txt",
         "AnchorType=LeftBottom; DockType=RightBottom; " + common +
             "AbsolutePos=x:720.000000 y:32.000000; AbsoluteSize=w:160.000000 h:32.000000; "
             "RelativePos=x:0.250000 y:0.050000; RelativeSize=w:0.166667 h:0.050000; "
             "Text=\xE4\xBD\xA0\xE5\xA5\xBD, Tarnels; Font=\xE5\xAE\x8B\xE4\xBD\x93; FontSize=18.500000; "
             "ReadOnly=False; TextDockType=RightBottom; TextColor=r=1, g=2, b=3; "
             "TextRim=r=10, g=20, b=30, width=2.000000; TextShadow=r=0, g=0, b=0, width=3.000000, angle=30.000000"},
        {"Lst",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:0.000000 y:0.000000; AbsoluteSize=w:480.000000 h:320.000000; "
             "RelativePos=x:0.000000 y:0.000000; RelativeSize=w:0.500000 h:0.500000; ItemDist=4.000000; "
             "MatrixItemDist=6.000000; ItemDockType=Right; UIListType=InRows; UIFile=item.uii; "
             "SideBarFile=bar.png; SideBarBaseFile=bar_base.png; SideBarWidth=12.000000"},
        {"Skel",
         "AnchorType=LeftBottom; DockType=RightTop; " + common +
             "AbsolutePos=x:432.000000 y:288.000000; AbsoluteSize=w:64.000000 h:64.000000; "
             "RelativePos=x:0.100000 y:0.100000; RelativeSize=w:0.133333 h:0.200000; SkeletonFile=hero.sdp"},
        {"Eff",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:0.000000 y:0.000000; AbsoluteSize=w:480.000000 h:320.000000; "
             "RelativePos=x:0.000000 y:0.000000; RelativeSize=w:1.000000 h:1.000000; EffectFile=glow.plist"},
        {"Cus",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:480.000000 y:0.000000; AbsoluteSize=w:240.000000 h:160.000000; "
             "RelativePos=x:0.500000 y:0.000000; RelativeSize=w:0.250000 h:0.250000"},
        {"Act",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:24.000000 y:16.000000; AbsoluteSize=w:48.000000 h:48.000000; "
             "RelativePos=x:0.100000 y:0.100000; RelativeSize=w:0.200000 h:0.300000; Image=act.png"},
        {"Note",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:0.000000 y:80.000000; AbsoluteSize=w:240.000000 h:80.000000; "
             "RelativePos=x:0.000000 y:0.500000; RelativeSize=w:1.000000 h:0.500000; Font=Note; "
             "FontSize=20.000000; TextColor=r=9, g=8, b=7; TextRim=r=1, g=1, b=1, width=1.500000; "
             "TextShadow=r=2, g=2, b=2, width=2.000000, angle=10.000000; SideBarFile=nbar.png; "
             "SideBarBaseFile=nbar_base.png; SideBarWidth=6.000000; ItemDockType=Center; NoteOffset=5.000000; "
             "PushAlignment=Up; TextAlignment=Right"},
        {"Float",
         "AnchorType=LeftBottom; DockType=LeftTop; " + common +
             "AbsolutePos=x:0.000000 y:640.000000; AbsoluteSize=w:960.000000 h:32.000000; "
             "RelativePos=x:0.000000 y:0.000000; RelativeSize=w:1.000000 h:0.050000; Font=Float; "
             "FontSize=16.000000; NoteOffset=2.000000; FloatSpeed=75.000000"},
        {"Slider",
         "AnchorType=LeftBottom; DockType=LeftBottom; " + common +
             "AbsolutePos=x:720.000000 y:480.000000; AbsoluteSize=w:200.000000 h:16.000000; "
             "RelativePos=x:0.750000 y:0.750000; RelativeSize=w:0.208333 h:0.025000; CapImage=cap.png; "
             "BtnImage=knob.png; BtnWidth=30.000000; BtnHeight=32.000000; Progress=0.250000"},
    };
    CUIInterfaceData* wide = CUIDataManager::shared()->getUIInterfaceData(out.file("AllAttributes.uii").c_str());
    EXPECT_EQ(wide->m_sizePlatform.width, 960);
    // Comparing whole maps catches a missing or extra widget as well as a changed value.
    EXPECT_EQ(dumpByName(wide), expected);

    // The file names every attribute of the vocabulary.
    std::string text = readFile(out.file("AllAttributes.uii"));
    // An attribute added to the vocabulary fails here until the test manifest uses it, which keeps
    // the manifest complete.
    for (int attr = 0; attr < E_UINodeAttr_Count; ++attr) {
        std::string property = std::string("<Property Name=\"") + getUINodeAttrTypeName_byType(attr) + "\"";
        EXPECT_NE(text.find(property), std::string::npos) << property;
    }

    // 16:9: right-docked widgets keep their distance from the right edge, fills grow, the rest stay.
    CUIInterfaceData* wider = CUIDataManager::shared()->getUIInterfaceData(out.file("AllAttributes_16_9.uii").c_str());
    EXPECT_EQ(wider->m_sizePlatform.width, 1136);
    std::map<std::string, CUINodeBaseData*> records;
    CCDictionary* dict = wider->m_pNodeDataDict;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(dict, e)
    {
        CUINodeBaseData* record = static_cast<CUINodeBaseData*>(e->getObject());
        records[record->m_strName] = record;
    }
    // Looking up an absent name with operator[] would insert a null pointer, which the lines below
    // would then read through. A layout with too few or too many names therefore ends the test
    // here.
    ASSERT_EQ(records.size(), expected.size());
    // Btn stays 120 from the right edge, as in the narrower design where 960 - 840 = 120, so its x
    // becomes 1016. Txt keeps its 240 in the same way.
    EXPECT_EQ(records["Btn"]->m_rectAbsolute.origin.x, 1136 - 120);
    EXPECT_EQ(records["Txt"]->m_rectAbsolute.origin.x, 1136 - 240);
    EXPECT_EQ(records["Float"]->m_rectAbsolute.size.width, 1136);
    EXPECT_EQ(records["Tex"]->m_rectAbsolute.origin.x, 96);
    EXPECT_EQ(records["Slider"]->m_rectAbsolute.origin.x, 720);
    // Inside a parent of the same size in both designs, nothing moves.
    EXPECT_EQ(records["Skel"]->m_rectAbsolute.origin.x, 432);
    // The same 120 is a smaller share of the wider page, about 0.105634 instead of 0.125. The
    // value has passed through text, so it is compared with a small tolerance.
    EXPECT_NEAR(records["Btn"]->m_rectRelative.origin.x, 120.0f / 1136, 1e-6);
}

TEST(Uiigen, BadManifestsStopTheRunBeforeAnythingIsWritten)
{
    // One faulty manifest and a piece of the message it must cause. The name is for failure output
    // alone.
    struct Case
    {
        const char* name;
        const char* manifest;
        const char* message;
    };
    // The number cases fail at different limits: 1e39 fits a double but is above the largest
    // float, about 3.4e38, while 1e999 is too large even for a double. Messages that begin with a
    // slash and a name also check that the report says which widget is at fault.
    const Case cases[] = {
        {"not JSON", "{\"widgets\": [", "cannot read the manifest"},
        {"unknown kind", R"({"widgets": [{"name": "A", "kind": "UIButton", "rect": [0, 0, 1, 1]}]})",
         "\"kind\" \"UIButton\" is none of"},
        {"unknown attribute",
         R"({"widgets": [{"name": "A", "kind": "UIText", "rect": [0, 0, 1, 1], "attrs": {"SelectImage": "a"}}]})",
         "\"SelectImage\" is no layout attribute"},
        {"placement in attrs",
         R"({"widgets": [{"name": "A", "kind": "UIText", "rect": [0, 0, 1, 1], "attrs": {"AbsolutePos": [1, 2]}}]})",
         "AbsolutePos is written from the widget's rect"},
        {"bad dock", R"({"widgets": [{"name": "A", "kind": "UICustom", "dock": "Center", "rect": [0, 0, 1, 1]}]})",
         "\"dock\" \"Center\" is none of"},
        {"bad enumerated value",
         R"({"widgets": [{"name": "A", "kind": "UIList", "rect": [0, 0, 1, 1], "attrs": {"UIListType": "Grid"}}]})",
         "UIListType: \"Grid\" is none of InColumns, InRows, InMatrix"},
        {"non-ASCII file name",
         "{\"widgets\": [{\"name\": \"A\", \"kind\": \"UITexture\", \"rect\": [0, 0, 1, 1], \"image\": "
         "\"\xE5\x9B\xBE.png\"}]}",
         "file names must be ASCII"},
        {"bad rect", R"({"widgets": [{"name": "A", "kind": "UICustom", "rect": [0, 0, 1]}]})",
         "\"rect\" must be [x, y, w, h]"},
        {"colour out of range",
         R"({"widgets": [{"name": "A", "kind": "UIText", "rect": [0, 0, 1, 1], "attrs": {"TextColor": [300, 0, 0]}}]})",
         "colour components are whole numbers from 0 to 255"},
        {"image on a kind without one",
         R"({"widgets": [{"name": "A", "kind": "UIList", "rect": [0, 0, 1, 1], "image": "a.png"}]})",
         "a UIList has no image"},
        {"nameless widget", R"({"widgets": [{"kind": "UICustom", "rect": [0, 0, 1, 1]}]})",
         "every widget needs a \"name\""},
        {"flag as text",
         R"({"widgets": [{"name": "A", "kind": "UICustom", "rect": [0, 0, 1, 1], "attrs": {"Visible": "True"}}]})",
         "Visible: expected true or false"},
        // Numbers a JSON reader takes but a layout cannot hold; each names its widget.
        {"NaN in a rect", R"({"widgets": [{"name": "Pad", "kind": "UIFloatPad", "rect": [0, 0, NaN, 10]}]})",
         "/Pad: rect width: expected a list of 1 finite numbers within the float range, got [NaN]"},
        {"infinite position", R"({"widgets": [{"name": "B", "kind": "UICustom", "rect": [-Infinity, 0, 1, 1]}]})",
         "/B: rect: expected a list of 2 finite numbers"},
        {"number beyond the float range",
         R"({"widgets": [{"name": "T", "kind": "UIText", "rect": [0, 0, 1, 1], "attrs": {"FontSize": 1e39}}]})",
         "/T: FontSize: expected a finite number within the float range"},
        {"overflowing number",
         R"({"widgets": [{"name": "T", "kind": "UIText", "rect": [0, 0, 1, 1], "attrs": {"FontSize": 1e999}}]})",
         "/T: FontSize: expected a finite number"},
        {"huge whole number", R"({"size": [1000000000000000000000000000000000000000000, 640], "widgets": []})",
         "size: expected a list of 2 finite numbers"},
        {"control character in a text",
         R"({"widgets": [{"name": "T", "kind": "UIText", "rect": [0, 0, 1, 1], "text": "a\u0001b"}]})",
         "/T: Text: control character U+0001"},
        {"control character in a name", R"({"widgets": [{"name": "N\u001b", "kind": "UICustom", "rect": [0, 0, 1, 1]}]})",
         ": name: control character U+001B"},
        {"name and names", R"({"name": "A", "names": ["B"], "widgets": []})", "give either \"name\" or \"names\""},
        {"empty names", R"({"names": [], "widgets": []})", "\"names\" must be a non-empty list"},
        {"path in names", R"({"names": ["ok", "a/b"], "widgets": []})", "must be a plain ASCII file name"},
    };
    // One run over all of them: each is reported on its own line, and nothing is written, not
    // even the good manifest beside them.
    testkit::TempDir in;
    ASSERT_TRUE(in.write("Good.json", R"({"widgets": [{"name": "A", "kind": "UICustom", "rect": [0, 0, 1, 1]}]})"));
    // The index in the file name ties a reported line back to its case, so cases can be added or
    // moved freely.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        ASSERT_TRUE(in.write("Bad" + std::to_string(i) + ".json", cases[i].manifest));
    std::string outDir = in.path() + "out";
    // The tool gets the folder instead of single files and takes the manifests in it, the good one
    // among them.
    ToolRun run = uiigen("--out " + outDir + " " + in.path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // Including the extension and colon keeps Bad1 from matching the line for Bad10.
        std::string file = "Bad" + std::to_string(i) + ".json: ";
        size_t at = run.output.find(file);
        ASSERT_NE(at, std::string::npos) << cases[i].name << "\n" << run.output;
        // The search for the line's end starts at the file name, so the message must stand on that
        // same line and cannot be borrowed from another manifest's report.
        std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        EXPECT_NE(line.find(cases[i].message), std::string::npos) << cases[i].name << ": " << line;
    }
    EXPECT_EQ(run.output.find("Good.json"), std::string::npos) << run.output;
    // One bad manifest in the run is enough to hold back the good one's layout too.
    EXPECT_EQ(readFile(outDir + "/Good.uii"), "<none>");

    // An output folder that cannot be made is one line, not a traceback.
    testkit::TempDir blocked;
    ASSERT_TRUE(blocked.write("Good.json", R"({"widgets": []})"));
    // A plain file stands where the output path needs a folder, so creating file/out beneath it
    // has to fail.
    ASSERT_TRUE(blocked.write("file", "not a folder"));
    run = uiigen("--out " + blocked.path() + "/file/out " + blocked.path() + "/Good.json");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find("Traceback"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("uiigen: " + blocked.path() + "/file/out: Not a directory"), std::string::npos)
        << run.output;

    // Two manifests writing one file.
    testkit::TempDir twice;
    // The name inside the manifest decides the output file, not the manifest's own file name.
    // A.json and B.json would therefore both write Same.uii, one over the other, and the run is
    // refused.
    ASSERT_TRUE(twice.write("A.json", R"({"name": "Same", "widgets": []})"));
    ASSERT_TRUE(twice.write("B.json", R"({"name": "Same", "variants": ["3:2"], "widgets": []})"));
    run = uiigen("--out " + twice.path() + "out " + twice.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Same.uii is also written by"), std::string::npos) << run.output;
}

TEST(Uiigen, OneManifestUnderSeveralNames)
{
    testkit::TempDir in;
    ASSERT_TRUE(in.write("Shared.json", R"({"names": ["Mail", "Chat"], "variants": ["3:2"],
        "widgets": [{"name": "Root", "kind": "UICustom", "rect": [0, 0, "fill", "fill"]}]})"));
    ToolRun run = uiigen("--out " + in.path() + "out --stamp " + in.path() + "stamp " + in.file("Shared.json"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The stamp file lists the layouts written, one to a line and in sorted order, so Chat comes
    // before Mail although the manifest names Mail first. With a single variant asked for, each
    // name gives one file.
    EXPECT_EQ(readFile(in.path() + "stamp"), "Chat.uii\nMail.uii\n");
    EXPECT_EQ(readFile(in.path() + "out/Mail.uii"), readFile(in.path() + "out/Chat.uii"));
    // Two missing files would also compare equal, as both read back as the marker. Finding the
    // widget shows that real layouts were compared.
    EXPECT_NE(readFile(in.path() + "out/Mail.uii").find("Name=\"Root\""), std::string::npos);
}

// A panel kept in its own manifest goes into the widget lists that include it; a broken or
// looping include stops the run.
TEST(Uiigen, IncludedPanelsAreSharedByLayouts)
{
    testkit::TempDir in;
    ASSERT_TRUE(in.write("Panel.json", R"({"size": [100, 50], "widgets": [
        {"name": "Slot1", "kind": "UITexture", "rect": [0, 0, 10, 10]}]})"));
    // The include stands in a children list in place of a widget, and the panel's widgets are put
    // there.
    ASSERT_TRUE(in.write("Page.json", R"({"variants": ["3:2"], "widgets": [
        {"name": "Root", "kind": "UICustom", "rect": [0, 0, 200, 100], "children": [{"include": "Panel.json"}]}]})"));
    // The panel is also passed as a manifest of its own, so it must still give its own layout
    // besides being part of the page.
    ToolRun run = uiigen("--out " + in.path() + "out " + in.file("Page.json") + " " + in.file("Panel.json"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string page = readFile(in.path() + "out/Page.uii");
    EXPECT_NE(page.find("Name=\"Slot1\""), std::string::npos) << page;
    EXPECT_NE(readFile(in.path() + "out/Panel.uii").find("Name=\"Slot1\""), std::string::npos);

    // An include may not climb out of the folder or carry other keys beside it; both give the same
    // message. In the last case Bad.json includes itself, and the depth limit of 4 is what ends
    // the loop.
    struct Case
    {
        const char* szPage;
        const char* szMessage;
    } cases[] = {
        {R"({"widgets": [{"include": "Missing.json"}]})", "cannot read the included Missing.json"},
        {R"({"widgets": [{"include": "../Panel.json"}]})", "an include is"},
        {R"({"widgets": [{"include": "Bad.json", "name": "X"}]})", "an include is"},
        {R"({"widgets": [{"include": "Bad.json"}]})", "includes nested deeper than 4"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same Bad.json, so the manifest that names itself always refers
        // to the text of its own case.
        ASSERT_TRUE(in.write("Bad.json", c.szPage));
        // Output goes to a folder apart from the good run's, so the layouts written above stay
        // untouched.
        ToolRun bad = uiigen("--out " + in.path() + "bad " + in.file("Bad.json"));
        EXPECT_EQ(bad.exitCode, 1) << c.szPage;
        EXPECT_NE(bad.output.find(c.szMessage), std::string::npos) << bad.output;
    }
}

TEST(Uiigen, OneSizeLayoutsAndDuplicateNames)
{
    testkit::Harness h;
    testkit::TempDir in;
    // This manifest gives its own size and asks for no variants, so one layout is expected and no
    // 16:9 one. The two widgets named Icon are there to cause the duplicate warning.
    ASSERT_TRUE(in.write("Item.json", R"({"size": [200, 80], "widgets": [
        {"name": "Row", "kind": "UICustom", "rect": [0, 0, "fill", "fill"], "children": [
            {"name": "Icon", "kind": "UITexture", "dock": "RightTop", "rect": [10, 10, 20, 20]},
            {"name": "Icon", "kind": "UITexture", "rect": [0, 0, 5, 5]}]}]})"));
    ToolRun run = uiigen("--out " + in.path() + "out --stamp " + in.path() + "stamp " + in.file("Item.json"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A repeated name is only a warning: the exit code above is 0 and the layout is still written.
    EXPECT_NE(run.output.find("the name \"Icon\" is used twice"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(in.path() + "stamp"), "Item.uii\n");
    EXPECT_EQ(readFile(in.path() + "out/Item_16_9.uii"), "<none>");
    CUIInterfaceData* data = CUIDataManager::shared()->getUIInterfaceData((in.path() + "out/Item.uii").c_str());
    EXPECT_EQ(data->m_sizePlatform.width, 200);
    // The sizes are asserted before indexing, since reading past the end of a shorter list would
    // be undefined.
    ASSERT_EQ(data->m_vecRootTag.size(), 1u);
    CUINodeBaseData* row = data->getUINodeDataByTag(data->m_vecRootTag[0]);
    // The children are reached by tag and position in the list, because both bear the name Icon
    // and a lookup by name could not tell them apart.
    ASSERT_EQ(row->m_vecChildTag.size(), 2u);
    // Docked right and top at (10, 10) in a parent of 200 by 80, the origin is 200 - 10 = 190 and
    // 80 - 10 = 70. The icon's own size of 20 is not subtracted.
    EXPECT_EQ(data->getUINodeDataByTag(row->m_vecChildTag[0])->m_rectAbsolute.origin.x, 190);
    EXPECT_EQ(data->getUINodeDataByTag(row->m_vecChildTag[0])->m_rectAbsolute.origin.y, 70);
}

// A button's label is sized to the button's height (a word within 12 to 24 points); the close and
// add marks, which fill little of their em, at four fifths of it.
TEST(Uiigen, ButtonLabelsAreSizedToTheirButtons)
{
    testkit::TempDir in;
    // Heights 80 and 20 reach the limits of 24 and 12, while 46 falls between them. For the marks,
    // four fifths of 44 is 35.2, written as 35, which is past the word limit of 24. The letter X
    // is sized as a word and gets 19, unlike the multiplication sign.
    struct Case
    {
        const char* szLabel;
        int nHeight;
        const char* szFontSize;
    } cases[] = {
        {"关闭", 46, "20.000000"}, {"出战", 80, "24.000000"}, {"1", 20, "12.000000"},
        {"×", 44, "35.000000"},   {"+", 44, "35.000000"},   {"X", 44, "19.000000"},
    };
    for (const Case& c : cases) {
        // The manifest is put together from pieces so that the label and the height, the
        // rectangle's last number, vary by case. The same file and its output are overwritten each
        // round.
        ASSERT_TRUE(in.write("Button.json", std::string(R"({"variants": ["3:2"], "widgets": [{"name": "B",
            "kind": "UISpriteButton", "label": ")") + c.szLabel + R"(", "rect": [0, 0, 96, )" +
                                                 std::to_string(c.nHeight) + "]}]}"));
        ToolRun run = uiigen("--out " + in.path() + "out " + in.file("Button.json"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string layout = readFile(in.path() + "out/Button.uii");
        // The tool makes the label a widget of its own, named after the button with _Label added.
        const std::size_t at = layout.find("Name=\"B_Label\"");
        ASSERT_NE(at, std::string::npos) << layout;
        const std::string font = "<Property Name=\"FontSize\" Value=\"" + std::string(c.szFontSize) + "\"/>";
        // The search starts at the label's name, so a font size written earlier in the file cannot
        // satisfy it.
        EXPECT_NE(layout.find(font, at), std::string::npos) << c.szLabel << " on " << c.nHeight << ": " << layout;
    }
}

// The sample page of the start-up scene, from the build's resource folder in either mode.
class SamplePage : public ::testing::TestWithParam<bool>
{
protected:
    // A CCApplication with its pure virtual callbacks filled in, so that an object can be made.
    // The test uses it just to set the resource root.
    struct Shell : CCApplication
    {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // Members are built in this order and destroyed in reverse, so the harness is there before the
    // application and outlives it.
    testkit::Harness h;
    Shell app;
};

TEST_P(SamplePage, EveryKindIsBuiltInBothDesigns)
{
    app.setResourceRootPath(TARNELS_RESOURCE_DIR);
    CKVResManager* manager = CKVResManager::shared();
    manager->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
    // The parameter picks the resource mode: true is the run named Package, false the one named
    // File. Directory and mode are set first because init takes no arguments and works from what
    // the manager already holds.
    manager->setResMode(GetParam(), "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                        "TexturePListConfig.txt");
    manager->init();
    for (const char* file : {"SamplePage.uii", "SamplePage_16_9.uii"}) {
        SCOPED_TRACE(file);
        CUIInterface* page = CUIInterfaceManager::shared()->getUIInterface(file);
        ASSERT_NE(page, nullptr);
        // 23 widgets of the manifest and the start button's label.
        EXPECT_EQ(page->getUINodeDict()->count(), 24u);
        // A set keeps each kind once, so reaching the number of kinds means that none is absent
        // from the page, however often some of them occur.
        std::set<int> kinds;
        CCDictionary* dict = page->getUINodeDict();
        CCDictElement* e = nullptr;
        CCDICT_FOREACH(dict, e) kinds.insert(static_cast<CUINode*>(e->getObject())->getUINodeType());
        EXPECT_EQ(kinds.size(), (size_t)E_UINodeType_Count);
        CUINode* close = page->getUINodeByName("Button_Close");
        ASSERT_NE(close, nullptr);
        // Docked to the top right corner in both designs.
        EXPECT_EQ(page->getUISize().width - close->getAbsoluteRect().origin.x, 60);
        EXPECT_NE(page->getUINodeByName("FloatPad_Notice"), nullptr);
    }
    // A page can come back non-null although something it refers to did not load, so message boxes
    // and the log are checked too, once for both designs.
    EXPECT_TRUE(h.messageBoxes().empty());
    EXPECT_FALSE(h.logContains("is not exist"));
    EXPECT_FALSE(h.logContains("failed"));
}

// The generator gives the two runs readable names in place of index numbers, so a failure shows at
// once which resource mode it belongs to.
INSTANTIATE_TEST_SUITE_P(BothModes, SamplePage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; });
