/*
 * Runs property lists and XML text through the engine's readers and writer, and checks both the
 * trees they give and the way they fail. Most tests write a literal document into a temporary
 * folder, load it through CCDictionary or CCArray, and where the writer is under test save the
 * tree and load it again. Damaged documents go to CCDictMaker as bytes in memory, and the SAX
 * parser reports to a delegator that turns its events into one string to compare. Each test makes
 * its Harness before any engine object, since the log checks read the lines it captures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "platform/CCDictMaker.h"
#include "platform/CCPlistWriter.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using enginetest::sameTree;

namespace {

// Gives "<missing>" when the cast yields null, as for an object of another class, so a wrong type
// shows up as a readable mismatch and not as a null dereference.
std::string text(CCDictionary* d, const char* key)
{
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(key));
    return s ? s->m_sString : "<missing>";
}

// Other tests lean on this text's shape: it has six top-level keys, and its first 200 bytes end
// inside the key hero_01.png with two dicts still open, which makes the truncated case. Keep both
// true when editing it.
const char* kSample =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.invalid/plist.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "  <key>frames</key>\n"
    "  <dict>\n"
    "    <key>hero_01.png</key>\n"
    "    <dict>\n"
    "      <key>frame</key><string>{{2,2},{64,80}}</string>\n"
    "      <key>rotated</key><true/>\n"
    "      <key>trimmed</key><false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "  <key>count</key><integer>-42</integer>\n"
    "  <key>ratio</key><real>0.125</real>\n"
    "  <key>name</key><string>Tom &amp; \xe6\x9d\xb0 &lt;b&gt; <![CDATA[<raw>]]></string>\n"
    "  <key>list</key>\n"
    "  <array>\n"
    "    <string>a</string>\n"
    "    <array><integer>1</integer><dict/></array>\n"
    "    <string>  spaced  </string>\n"
    "    <string></string>\n"
    "  </array>\n"
    "  <key>when</key><date>2026-01-01T00:00:00Z</date>\n"
    "</dict>\n"
    "</plist>\n";

}  // namespace

TEST(CCPlistTest, ReadsWritesAndReadsBackEqual)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("sample.plist", kSample));
    // Lets the bare name below be found; the later loads pass full paths.
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());

    CCDictionary* d = CCDictionary::createWithContentsOfFile("sample.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count(), 6u);
    CCDictionary* frame =
        dynamic_cast<CCDictionary*>(dynamic_cast<CCDictionary*>(d->objectForKey("frames"))->objectForKey("hero_01.png"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(text(frame, "frame"), "{{2,2},{64,80}}");
    // Booleans are held as the strings "1" and "0", the same form a boxed CCBool reads back in.
    EXPECT_EQ(text(frame, "rotated"), "1");
    EXPECT_EQ(text(frame, "trimmed"), "0");
    EXPECT_EQ(d->valueForKey("count")->intValue(), -42);
    EXPECT_FLOAT_EQ(d->valueForKey("ratio")->floatValue(), 0.125f);
    // Entity references, a three-byte UTF-8 character and a CDATA section must join into one
    // string; keeping just the last run of text would leave "<raw>".
    EXPECT_EQ(text(d, "name"), "Tom & \xe6\x9d\xb0 <b> <raw>");
    EXPECT_EQ(text(d, "when"), "2026-01-01T00:00:00Z");
    CCArray* list = dynamic_cast<CCArray*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    // Spaces inside a string belong to it, while the line breaks and indents between elements add
    // no items: the count above is 4.
    EXPECT_EQ(dynamic_cast<CCString*>(list->objectAtIndex(2))->m_sString, "  spaced  ");
    EXPECT_EQ(dynamic_cast<CCString*>(list->objectAtIndex(3))->m_sString, "");
    CCArray* inner = dynamic_cast<CCArray*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(dynamic_cast<CCDictionary*>(inner->objectAtIndex(1))->count(), 0u);

    std::string out = dir.file("out.plist");
    ASSERT_TRUE(d->writeToFile(out.c_str()));
    CCDictionary* back = CCDictionary::createWithContentsOfFile(out.c_str());
    ASSERT_NE(back, nullptr);
    // Compares trees and not bytes, so the writer is free to indent or escape otherwise than the
    // sample does.
    EXPECT_TRUE(sameTree(d, back));

    // The owned form carries one reference for the caller.
    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe(out.c_str());
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    owned->release();
}

TEST(CCPlistTest, WritesBoxedValuesAndTextXmlMustEscape)
{
    testkit::Harness h;
    testkit::TempDir dir;
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCInteger::create(-7), "int");
    d->setObject(CCFloat::create(0.1f), "float");
    d->setObject(CCDouble::create(1.0 / 3.0), "double");
    d->setObject(CCBool::create(true), "yes");
    // An XML reader turns a literal CR LF into a single LF, so this text comes back whole only if
    // the carriage return is written as a character reference.
    d->setObject(CCString::create("a<b>&c\r\nd\t\xe2\x82\xac"), "text");
    CCDictionary* byNumber = CCDictionary::create();
    // The cast picks the overload with a number as key. Plist keys are text, so the entry is
    // looked up as "7" after reading.
    byNumber->setObject(CCString::create("seven"), (intptr_t)7);
    d->setObject(byNumber, "numbers");
    d->setObject(CCArray::create(), "empty");

    std::string out = dir.file("boxed.plist");
    ASSERT_TRUE(d->writeToFile(out.c_str()));
    CCDictionary* back = CCDictionary::createWithContentsOfFile(out.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text(back, "int"), "-7");
    EXPECT_EQ(back->valueForKey("float")->floatValue(), 0.1f);
    // Exact equality needs enough digits in the file: 17 significant ones restore any double and 9
    // any float. With six, 1/3 would come back as 0.333333.
    EXPECT_EQ(back->valueForKey("double")->doubleValue(), 1.0 / 3.0);
    EXPECT_EQ(text(back, "yes"), "1");
    EXPECT_EQ(text(back, "text"), "a<b>&c\r\nd\t\xe2\x82\xac");
    EXPECT_EQ(text(dynamic_cast<CCDictionary*>(back->objectForKey("numbers")), "7"), "seven");
    EXPECT_EQ(dynamic_cast<CCArray*>(back->objectForKey("empty"))->count(), 0u);
}

TEST(CCPlistTest, UnwritableContentFailsAndLeavesTheOldFile)
{
    testkit::Harness h;
    testkit::TempDir dir;
    std::string path = dir.file("keep.plist");
    ASSERT_TRUE(dir.write("keep.plist", kSample));
    // XML 1.0 has no way to hold the control character 7, not even as a reference; C3 opens a
    // two-byte sequence but a space follows it; ED A0 80 would decode to the surrogate D800, which
    // UTF-8 forbids.
    const char* bad[] = {"bell\x07", "broken \xc3 utf-8", "surrogate \xed\xa0\x80"};
    for (const char* value : bad) {
        CCDictionary* d = CCDictionary::create();
        d->setObject(CCString::create(value), "k");
        // Without this, the line logged for an earlier value would satisfy the check for this one.
        CCConsoleCapture::clear();
        EXPECT_FALSE(d->writeToFile(path.c_str())) << value;
        EXPECT_TRUE(h.logContains("ccPlistWrite")) << value;
    }
    CCDictionary* odd = CCDictionary::create();
    // A node has no plist form, so the failure here comes from the value's type and not from its
    // text.
    odd->setObject(CCNode::create(), "node");
    EXPECT_FALSE(odd->writeToFile(path.c_str()));
    EXPECT_FALSE(CCDictionary::create()->writeToFile(dir.file("no/such/folder/x.plist").c_str()));

    // Four failed writes were aimed at this path. Six keys read back mean that none of them
    // emptied or replaced the file.
    CCDictionary* still = CCDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->count(), 6u);
}

TEST(CCPlistTest, DamagedDocumentsFailWithOneLogLine)
{
    testkit::Harness h;
    // The name is also passed to the reader as the document's name, so the log line has to contain
    // it. The bytes are a std::string because one case starts with a zero byte.
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Some cases are not well-formed XML; others are, but break the plist rules, such as an array
    // root, which CCArray would accept. The nested entities would grow to 3,000 characters: a is
    // 10, b is 100, c is 1,000, used three times. The binary case gives its length, 9, since a
    // plain literal would end at its first byte.
    const std::vector<Case> cases = {
        {"truncated", std::string(kSample).substr(0, 200)},
        {"mismatched tags", "<plist><dict><key>a</key><string>b</dict></string></plist>"},
        {"not XML", "just some words"},
        {"binary", std::string("\0\x01\x02\xff\xfe<dict>", 9)},
        {"a value without a key", "<plist><dict><string>b</string></dict></plist>"},
        {"a key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"a key in an array", "<plist><dict><key>a</key><array><key>x</key></array></dict></plist>"},
        {"an empty key", "<plist><dict><key></key><string>b</string></dict></plist>"},
        {"an element inside a value", "<plist><dict><key>a</key><string><dict/></string></dict></plist>"},
        {"an array root", "<plist><array><string>a</string></array></plist>"},
        {"no container", "<plist><string>a</string></plist>"},
        {"two roots", "<plist><dict/><dict/></plist>"},
        {"an undefined entity", "<plist><dict><key>a</key><string>&nope;</string></dict></plist>"},
        {"an external entity",
         "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plist><dict><key>a</key><string>&x;</string>"
         "</dict></plist>"},
        {"nested entity expansion",
         "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><plist><dict><key>a</key><string>&c;&c;&c;</string>"
         "</dict></plist>"},
    };
    for (const Case& c : cases) {
        CCConsoleCapture::clear();
        CCDictMaker maker;
        CCDictionary* d = maker.dictionaryWithDataOfFile(c.bytes.data(), c.bytes.size(), c.what);
        EXPECT_EQ(d, nullptr) << c.what;
        if (d) d->release();
        // Stops here on a wrong count because the next line reads the first entry. Exactly one
        // line means a failure is neither silent nor reported twice.
        ASSERT_EQ(h.logLines().size(), 1u) << c.what;
        EXPECT_NE(h.logLines()[0].find(c.what), std::string::npos) << c.what << ": " << h.logLines()[0];
    }

    // A missing or empty file through the file utilities.
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("empty.plist", ""));
    EXPECT_EQ(CCDictionary::createWithContentsOfFile(dir.file("empty.plist").c_str()), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFile(dir.file("missing.plist").c_str()), nullptr);
    EXPECT_TRUE(h.logContains("missing.plist) failed!"));
}

TEST(CCPlistTest, ArraysReadFromTheFileSystem)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("list.plist", "<plist><array><string>x</string><dict><key>k</key><integer>3</integer>"
                                        "</dict></array></plist>"));
    CCArray* a = CCArray::createWithContentsOfFile(dir.file("list.plist").c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count(), 2u);
    EXPECT_EQ(dynamic_cast<CCDictionary*>(a->objectAtIndex(1))->valueForKey("k")->intValue(), 3);
    EXPECT_EQ(CCArray::createWithContentsOfFile(dir.file("missing.plist").c_str()), nullptr);
    ASSERT_TRUE(dir.write("dict.plist", "<plist><dict/></plist>"));
    // The root must match the class asked for, the mirror of the array root refused for a
    // dictionary above.
    EXPECT_EQ(CCArray::createWithContentsOfFile(dir.file("dict.plist").c_str()), nullptr);
}

namespace {

// Records every event as text.
class PlistTrace : public CCSAXDelegator
{
public:
    // The attributes come as name, value, name, value and a closing null, hence the step of two;
    // the list itself may also be null.
    void startElement(void* ctx, const char* name, const char** atts) override
    {
        contexts.push_back(ctx);
        events += std::string("<") + name;
        for (const char** a = atts; a && *a; a += 2) events += std::string(" ") + a[0] + "=" + a[1];
        events += ">";
    }
    void endElement(void*, const char* name) override { events += std::string("</") + name + ">"; }
    // The length bounds the text, so no terminating zero is assumed. Each call gets its own
    // brackets, which would show text delivered in pieces.
    void textHandler(void*, const char* s, int len) override { events += "[" + std::string(s, (size_t)len) + "]"; }
    std::string events;
    std::vector<void*> contexts;
};

}  // namespace

TEST(CCSAXParserTest, EventsAttributesAndFailures)
{
    testkit::Harness h;
    CCSAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    // The same parser goes on to parse below, so a refused encoding must leave it usable.
    EXPECT_FALSE(parser.init("ISO-8859-1"));
    PlistTrace trace;
    parser.setDelegator(&trace);

    const char* doc = "<UIWindow PlatformSize=\"w:960 h:640\"><UINode Type=\"a&amp;b\" Name='n'/>t</UIWindow>";
    ASSERT_TRUE(parser.parse(doc, (unsigned int)strlen(doc)));
    // An element closed in its own tag still gives both a start and an end event, and values
    // arrive unquoted with their entities decoded.
    EXPECT_EQ(trace.events, "<UIWindow PlatformSize=w:960 h:640><UINode Type=a&b Name=n></UINode>[t]</UIWindow>");
    ASSERT_FALSE(trace.contexts.empty());
    EXPECT_EQ(trace.contexts[0], &parser);

    // Events before the error stand; the parse fails with one line naming the place.
    trace.events.clear();
    CCConsoleCapture::clear();
    const char* broken = "<a>\n<b x='1'>\n</a>";
    EXPECT_FALSE(parser.parse(broken, (unsigned int)strlen(broken)));
    EXPECT_EQ(trace.events.substr(0, 13), "<a>[\n]<b x=1>");
    ASSERT_EQ(h.logLines().size(), 1u);
    EXPECT_NE(h.logLines()[0].find("line 3"), std::string::npos) << h.logLines()[0];

    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("layout.uii", doc));
    ASSERT_TRUE(dir.write("empty.uii", ""));
    trace.events.clear();
    EXPECT_TRUE(parser.parse(dir.file("layout.uii").c_str()));
    EXPECT_NE(trace.events.find("<UINode"), std::string::npos);
    EXPECT_FALSE(parser.parse(dir.file("empty.uii").c_str()));
    EXPECT_FALSE(parser.parse(dir.file("missing.uii").c_str()));
    EXPECT_FALSE(parser.parse((const char*)NULL));
}
