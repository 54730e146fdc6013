/*
 * Feeds attribute names and values, as text, to UI node records and checks which fields change,
 * which names each kind accepts and what a record writes back out. Records come from the shared
 * data manager, take their attributes through inputData one at a time, and are then read through
 * their public fields or through the text of uitest::dump. Each test keeps a harness alive for its
 * whole body and makes its records after it. Tags come from a counter that outlives a single test,
 * so the test that checks them resets it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UINodeData.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// Gives null for a kind outside the enum, so callers that use the result unchecked must pass a
// valid one; the factory test asks the manager directly for invalid kinds.
CUINodeBaseData* record(E_UINodeType kind) { return CUIDataManager::shared()->createUINodeData(kind); }

// The result tells whether the record's kind knows the name, not whether the value could be read:
// FontSize with "abc" still gives true.
bool input(CUINodeBaseData* data, const char* name, const char* value)
{
    CUINodeAttrInput attr(name, value);
    return data->inputData(attr);
}

// The expected parts are ints compared with the stored bytes, so a part sent as -1 has to be
// expected as 255.
void expectColour(const ccColor3B& c, int r, int g, int b, const std::string& what)
{
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
}

// The cast is unchecked: use it only on a record made as E_UINodeType_Text.
CUINodeData_Text* asText(CUINodeBaseData* d) { return static_cast<CUINodeData_Text*>(d); }

}  // namespace

TEST(UIRecords, ValueFormsAndTheirFaults)
{
    testkit::Harness h;
    struct Case
    {
        const char* name;
        E_UINodeType kind;
        // A vector of pairs and not a map, because order and repeats matter: one row sends Visible
        // twice and expects the second value to win.
        std::vector<std::pair<const char*, const char*>> attributes;
        std::function<void(CUINodeBaseData*)> check;
    };
    // Each row starts from a new record, so a part that its value fails to set must still show the
    // default. "R=1, g=2, b=3" fails at its first letter and leaves 255, 255, 255, while "r=7,
    // g=8" sets two parts and leaves blue at 255. Parts are cut to a byte: 300 becomes 300 - 256 =
    // 44.
    const Case cases[] = {
        {"a rim then a text colour",
         E_UINodeType_Text,
         {{"TextRim", "r=10, g=20, b=30, width=2.0"}, {"TextColor", "r=1, g=2, b=3"}},
         [](CUINodeBaseData* d) {
             expectColour(asText(d)->m_colorRim, 10, 20, 30, "rim");
             EXPECT_FLOAT_EQ(asText(d)->m_fRimWidth, 2.0f);
             expectColour(asText(d)->m_colorText, 1, 2, 3, "text");
             expectColour(asText(d)->m_colorShadow, 255, 255, 255, "shadow untouched");
         }},
        {"components keep their low byte",
         E_UINodeType_Text,
         {{"TextColor", "r=300, g=-1, b=0"}},
         [](CUINodeBaseData* d) { expectColour(asText(d)->m_colorText, 44, 255, 0, "text"); }},
        {"commas without blanks",
         E_UINodeType_Text,
         {{"TextColor", "r=1,g=2,b=3"}},
         [](CUINodeBaseData* d) { expectColour(asText(d)->m_colorText, 1, 2, 3, "text"); }},
        {"a capital R",
         E_UINodeType_Text,
         {{"TextColor", "R=1, g=2, b=3"}},
         [](CUINodeBaseData* d) { expectColour(asText(d)->m_colorText, 255, 255, 255, "text"); }},
        {"a colour ending after green",
         E_UINodeType_Text,
         {{"TextColor", "r=7, g=8"}},
         [](CUINodeBaseData* d) { expectColour(asText(d)->m_colorText, 7, 8, 255, "text"); }},
        {"a shadow without its angle on a text",
         E_UINodeType_Text,
         {{"TextShadow", "r=0, g=0, b=0, width=2"}},
         [](CUINodeBaseData* d) {
             // Parsing keeps what it read before the text ended, so colour and width are stored
             // although the angle is missing.
             expectColour(asText(d)->m_colorShadow, 0, 0, 0, "shadow");
             EXPECT_FLOAT_EQ(asText(d)->m_fShadowWidth, 2.0f);
             // The angle keeps the text record's own default, which differs from the note pad's 0
             // in the next row.
             EXPECT_FLOAT_EQ(asText(d)->m_fShadowAngle, -45.0f);
         }},
        {"a shadow without its angle on a note pad",
         E_UINodeType_NotePad,
         {{"TextShadow", "r=0, g=0, b=0, width=2"}},
         [](CUINodeBaseData* d) {
             CUINodeData_NotePad* n = static_cast<CUINodeData_NotePad*>(d);
             expectColour(n->m_colorShadow, 0, 0, 0, "shadow");
             EXPECT_FLOAT_EQ(n->m_fShadowWidth, 2.0f);
             EXPECT_FLOAT_EQ(n->m_fShadowAngle, 0.0f);
         }},
        {"flags are exactly True",
         E_UINodeType_Texture,
         {{"Visible", "true"}, {"Enable", "1"}, {"FlipX", "True"}, {"FlipY", "TRUE"}},
         [](CUINodeBaseData* d) {
             // A spelling other than the exact "True" is not refused: it is accepted and stores
             // false.
             EXPECT_FALSE(d->m_bVisible);
             EXPECT_FALSE(d->m_bEnable);
             EXPECT_TRUE(static_cast<CUINodeData_Texture*>(d)->m_bFlipX);
             EXPECT_FALSE(static_cast<CUINodeData_Texture*>(d)->m_bFlipY);
         }},
        {"a later value replaces an earlier one",
         E_UINodeType_Texture,
         {{"Visible", "true"}, {"Visible", "True"}},
         [](CUINodeBaseData* d) { EXPECT_TRUE(d->m_bVisible); }},
        {"sizes and positions stop at the first mismatch",
         E_UINodeType_Custom,
         {{"AbsoluteSize", "w:5 h:6"},
          {"AbsoluteSize", "x:50 y:60"},
          {"AbsolutePos", "x:1 y:2"},
          {"AbsolutePos", "x:7"},
          {"RelativePos", "x:0.5 y:0.25"},
          {"RelativeSize", "w:0.1 h:0.2"}},
         [](CUINodeBaseData* d) {
             // "x:50 y:60" does not begin with w, so nothing of it is stored and the 5 and 6 of
             // the earlier value stay.
             EXPECT_EQ(d->m_rectAbsolute.size.width, 5);
             EXPECT_EQ(d->m_rectAbsolute.size.height, 6);
             // "x:7" replaces the x of 1, then ends before y, which keeps the earlier 2.
             EXPECT_EQ(d->m_rectAbsolute.origin.x, 7);
             EXPECT_EQ(d->m_rectAbsolute.origin.y, 2);
             EXPECT_FLOAT_EQ(d->m_rectRelative.origin.x, 0.5f);
             EXPECT_FLOAT_EQ(d->m_rectRelative.size.height, 0.2f);
         }},
        {"undefined, infinite and overflowing sizes, places and widths are taken as 0",
         E_UINodeType_Text,
         {{"AbsoluteSize", "w:nan h:7"},
          {"AbsolutePos", "x:3 y:-inf"},
          {"RelativeSize", "w:1e39 h:0.5"},
          {"TextRim", "r=1, g=2, b=3, width=inf"},
          {"TextShadow", "r=1, g=2, b=3, width=2, angle=nan"}},
         [](CUINodeBaseData* d) {
             // Only the bad component becomes 0; the height of 7 beside it is still read, so one
             // undefined number does not spoil the pair.
             EXPECT_EQ(d->m_rectAbsolute.size.width, 0);
             EXPECT_EQ(d->m_rectAbsolute.size.height, 7);
             EXPECT_EQ(d->m_rectAbsolute.origin.x, 3);
             EXPECT_EQ(d->m_rectAbsolute.origin.y, 0);
             // 1e39 is a finite number in text but exceeds the largest float, about 3.4e38, so it
             // counts as overflowing.
             EXPECT_EQ(d->m_rectRelative.size.width, 0);
             EXPECT_FLOAT_EQ(d->m_rectRelative.size.height, 0.5f);
             EXPECT_EQ(asText(d)->m_fRimWidth, 0.0f);
             EXPECT_EQ(asText(d)->m_fShadowWidth, 2.0f);
             // An angle that is present but undefined stores 0, unlike a missing one, which would
             // leave the default of -45.
             EXPECT_EQ(asText(d)->m_fShadowAngle, 0.0f);
         }},
        {"numbers",
         E_UINodeType_Text,
         {{"FontSize", "abc"}},
         [](CUINodeBaseData* d) { EXPECT_EQ(asText(d)->m_fFontSize, 0.0f); }},
        {"a number with a blank in front and a unit behind",
         E_UINodeType_Text,
         {{"FontSize", " 18px"}},
         [](CUINodeBaseData* d) { EXPECT_EQ(asText(d)->m_fFontSize, 18.0f); }},
        {"hexadecimal, infinity and out-of-range numbers are no decimal numbers",
         E_UINodeType_SliderBar,
         {{"BtnWidth", "0x10"}, {"BtnHeight", "inf"}, {"Progress", "1e999"}},
         [](CUINodeBaseData* d) {
             CUINodeData_SliderBar* s = static_cast<CUINodeData_SliderBar*>(d);
             // Zero and not 16: the hexadecimal form is not understood.
             EXPECT_EQ(s->m_fBtnWidth, 0.0f);
             EXPECT_EQ(s->m_fBtnHeight, 0.0f);
             // 1e999 lies beyond the range of a double as well as a float, and gives 0 rather than
             // infinity or the largest value.
             EXPECT_EQ(s->m_fProgress, 0.0f);
         }},
        {"signed and fractional numbers",
         E_UINodeType_List,
         {{"ItemDist", "-2.5e1"}, {"MatrixItemDist", ".5"}},
         [](CUINodeBaseData* d) {
             // Exact comparison is fine here, since -25 and 0.5 both have exact float forms.
             EXPECT_EQ(static_cast<CUINodeData_List*>(d)->m_fItemDist, -25.0f);
             EXPECT_EQ(static_cast<CUINodeData_List*>(d)->m_fMatrixItemDist, 0.5f);
         }},
        {"a name of another table",
         E_UINodeType_Custom,
         {{"DockType", "Center"}, {"AnchorType", "Center"}},
         [](CUINodeBaseData* d) {
             // Center is a word of the anchor table but not of the dock table. The unknown word
             // stores -1 instead of leaving the default in place, and the attribute still counts
             // as accepted.
             EXPECT_EQ(d->m_eDockType, -1);
             EXPECT_EQ(d->m_eAnchorType, 1);
         }},
        {"layout texts are kept in the multibyte set, a text node's text in UTF-8",
         E_UINodeType_Text,
         {{"Font", "\xE5\xAE\x8B\xE4\xBD\x93"}, {"Text", "\xE4\xBD\xA0\xE5\xA5\xBD"}},
         [](CUINodeBaseData* d) {
             // The same two characters take three bytes each in the UTF-8 input and two bytes each
             // in the stored font name.
             EXPECT_EQ(asText(d)->m_strFont, "\xCB\xCE\xCC\xE5");
             EXPECT_EQ(asText(d)->m_strText, "\xE4\xBD\xA0\xE5\xA5\xBD");
             // and back to UTF-8 when written out
             EXPECT_NE(uitest::dump(d).find("Font=\xE5\xAE\x8B\xE4\xBD\x93;"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUINodeBaseData* d = record(c.kind);
        // All of a row's attributes go in before its check runs, so the check sees only the final
        // state.
        for (auto& attribute : c.attributes) EXPECT_TRUE(input(d, attribute.first, attribute.second)) << attribute.first;
        c.check(d);
    }
}

// Every kind takes the common eight and its own attributes, and ignores every other one
// without changing a field.
TEST(UIRecords, EachKindTakesItsOwnAttributesOnly)
{
    testkit::Harness h;
    const std::set<std::string> common = {"AnchorType",  "DockType",     "Visible",     "Enable",
                                          "AbsolutePos", "AbsoluteSize", "RelativePos", "RelativeSize"};
    // Indexed by the numeric value of the kind, so the rows must follow the order of E_UINodeType,
    // and a new kind needs a row here or own[kind] reads past the end. The empty row at index 6 is
    // a kind that takes the common attributes alone.
    const std::vector<std::set<std::string>> own = {
        {"Image", "FlipX", "FlipY"},
        {"NormalImage", "SelelctImage", "DisableImage"},
        {"Text", "Font", "FontSize", "ReadOnly", "TextDockType", "TextColor", "TextRim", "TextShadow"},
        {"ItemDist", "MatrixItemDist", "ItemDockType", "UIListType", "UIFile", "SideBarFile", "SideBarBaseFile",
         "SideBarWidth"},
        {"SkeletonFile"},
        {"EffectFile"},
        {},
        {"Image"},
        {"Font", "FontSize", "TextColor", "TextRim", "TextShadow", "SideBarFile", "SideBarBaseFile", "SideBarWidth",
         "ItemDockType", "NoteOffset", "PushAlignment", "TextAlignment"},
        {"Font", "FontSize", "NoteOffset", "FloatSpeed"},
        {"CapImage", "BtnImage", "BtnWidth", "BtnHeight", "Progress"},
    };
    for (int kind = 0; kind < E_UINodeType_Count; ++kind) {
        CUINodeBaseData* d = record((E_UINodeType)kind);
        // An assertion that stops the test, because the record is dereferenced right after it.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getUINodeType(), kind);
        std::string before = uitest::dump(d);
        for (int attr = 0; attr < E_UINodeAttr_Count; ++attr) {
            std::string name = getUINodeAttrTypeName_byType(attr);
            bool expected = common.count(name) || own[kind].count(name);
            // One value serves for every attribute: it fits the two positions only, but acceptance
            // depends on the name and not on the value.
            CUINodeAttrInput in(name.c_str(), "x:1 y:2");
            EXPECT_EQ(d->inputData(in), expected) << "kind " << kind << " " << name;
        }
        EXPECT_FALSE(input(d, "NoSuchAttribute", "1")) << kind;
        EXPECT_FALSE(input(d, "", "1")) << kind;
        // Shows that accepted input really reaches the record: AbsolutePos alone moves from 0, 0
        // to 1, 2.
        EXPECT_NE(uitest::dump(d), before) << kind;
    }

    // An ignored attribute leaves the record exactly as it was.
    CUINodeBaseData* button = record(E_UINodeType_SpriteButton);
    CUINodeBaseData* pad = record(E_UINodeType_NotePad);
    // Taken before the refused inputs, as a changed field would show up as a difference between
    // the two dumps.
    std::string buttonBefore = uitest::dump(button), padBefore = uitest::dump(pad);
    EXPECT_FALSE(input(button, "Image", "a.png"));
    EXPECT_FALSE(input(pad, "Text", "hello"));
    EXPECT_FALSE(input(pad, "PushUp", "3"));
    EXPECT_EQ(uitest::dump(button), buttonBefore);
    EXPECT_EQ(uitest::dump(pad), padBefore);
}

TEST(UIRecords, DefaultsWrittenOutInTheirValueForms)
{
    testkit::Harness h;
    // Rim and shadow are written only when wider than 1.
    EXPECT_EQ(uitest::dump(record(E_UINodeType_Text)),
              "AnchorType=LeftBottom; DockType=LeftBottom; Visible=True; Enable=True; "
              "AbsolutePos=x:0.000000 y:0.000000; AbsoluteSize=w:0.000000 h:0.000000; "
              "RelativePos=x:0.000000 y:0.000000; RelativeSize=w:0.000000 h:0.000000; Text=; "
              "Font=Arial Rounded MT Bold; FontSize=24.000000; ReadOnly=True; TextDockType=Center; "
              "TextColor=r=255, g=255, b=255");
    CUINodeBaseData* custom = record(E_UINodeType_Custom);
    // The input succeeds, yet the dock type is now -1, which has no word to write.
    ASSERT_TRUE(input(custom, "DockType", "Center"));
    // A name that is no word of its table is left out.
    EXPECT_EQ(uitest::dump(custom).find("DockType"), std::string::npos);

    // Each push is spoiled in one way only: 42 and -1 come with a good string, and Font is a valid
    // id with a null value. All four must be dropped without adding an entry.
    CUINodeAttrOutput output;
    output.pushValue_asString(42, "x");
    output.pushValue_asString(-1, "x");
    output.pushValue_asString(E_UINodeAttr_Font, nullptr);
    output.pushValue_asStringUtf8(E_UINodeAttr_Font, nullptr);
    EXPECT_TRUE(output.m_vecAttr.empty());
    // A null on either side empties both strings, so a half-filled input cannot arise: "v" and "n"
    // are lost too.
    CUINodeAttrInput nullName(nullptr, "v"), nullValue("n", nullptr);
    EXPECT_TRUE(nullName.m_strName.empty() && nullName.m_strValue.empty());
    EXPECT_TRUE(nullValue.m_strName.empty() && nullValue.m_strValue.empty());
}

TEST(UIRecords, FactoryTagsAndKinds)
{
    testkit::Harness h;
    // Without the reset the first tag would depend on how many records earlier tests in the same
    // process had made.
    CUIDataManager::resetTagCounterForTest();
    CUINodeBaseData* first = record(E_UINodeType_Custom);
    EXPECT_EQ(first->m_nTag, 1);
    // Kinds run from 0 to 10, so 11 is the first value past the end.
    EXPECT_EQ(CUIDataManager::shared()->createUINodeData((E_UINodeType)11), nullptr);
    EXPECT_EQ(CUIDataManager::shared()->createUINodeData((E_UINodeType)-1), nullptr);
    // Failed requests use up a tag as well: the first record took 1, the two refused kinds took 2
    // and 3, so this one gets 4.
    EXPECT_EQ(record(E_UINodeType_SliderBar)->m_nTag, 4);
}
