/*
 * Compares two readers of plist text: the quick ccScanPlainXml, which may refuse a document, and
 * the full CCSAXParser. Trace turns the events of either into one string, so whatever the scanner
 * accepts can be checked against the parser. The first tests do this with documents the scanner
 * must read, ones it must refuse, and a sweep of small edits to one plist. The later tests go up a
 * level to CCDictMaker and feed it each document twice, once as it is and once changed so that the
 * scanner refuses it, expecting equal containers, keys and log lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "platform/CCDictMaker.h"
#include "platform/CCPlainXmlScanner.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using enginetest::sameTree;

namespace {

// Every event as text. Adjacent text pieces are joined: the two readers may cut text in other
// places, and every delegate gathers it.
class Trace : public CCSAXDelegator
{
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        events += std::string("<") + name;
        // The attributes come as name, value, name, value and end with a null pointer; the array
        // pointer itself may also be null.
        for (const char** a = atts; a && *a; a += 2) events += std::string(" ") + a[0] + "=\"" + a[1] + "\"";
        events += ">";
        // Ends the current run of text, so text after this tag opens a bracket of its own.
        inText = false;
    }
    void endElement(void*, const char* name) override
    {
        events += std::string("</") + name + ">";
        inText = false;
    }
    void textHandler(void*, const char* s, int len) override
    {
        // An empty piece leaves no mark. Otherwise a reader that reports one would differ from a
        // reader that reports nothing.
        if (len == 0) return;
        if (!inText) events += "[";
        // Takes off the closing bracket of the previous piece so the run can go on: "ab" gives
        // "[ab]", then "cd" makes it "[abcd]".
        if (inText) events.pop_back();
        // The text is taken by its length and need not end in a zero byte.
        events += std::string(s, (size_t)len) + "]";
        inText = true;
    }
    std::string events;
    bool inText = false;
};

// The outcome of one reading. The events are whatever arrived, so after a failure they may cover
// only part of the document.
struct Reading
{
    bool ok;
    std::string events;
};

// Runs the scanner alone. Data and size are passed together, so a zero byte inside the document
// does not end it early.
Reading scanned(const std::string& doc)
{
    Trace trace;
    bool ok = ccScanPlainXml(doc.data(), doc.size(), &trace, NULL);
    return {ok, trace.events};
}

Reading parsed(const std::string& doc)
{
    Trace trace;
    CCSAXParser parser;
    parser.setDelegator(&trace);
    bool ok = parser.parse(doc.data(), (unsigned int)doc.size());
    // Drops what this parse wrote to the captured console, so that it does not show up in a log
    // read later.
    CCConsoleCapture::clear();
    return {ok, trace.events};
}

// A document the scanner reads must be one the full parser reads, with the same events.
// Answers whether the scanner read it.
bool expectSameEventsWhenScanned(const std::string& doc, const std::string& label)
{
    Reading fast = scanned(doc);
    // A refusal is no failure here, and the events of a refused scan are not compared. Callers
    // that need the document read must check the answer.
    if (!fast.ok) return false;
    Reading full = parsed(doc);
    // Not fatal, so the events are compared and reported as well when the parser refuses the
    // document.
    EXPECT_TRUE(full.ok) << label << ": the scanner read what the parser refuses:\n" << doc;
    EXPECT_EQ(fast.events, full.events) << label << ":\n" << doc;
    return true;
}

// Builds depth arrays inside one another in a plist element, so nested(2) has three elements open
// at its deepest point. The tests want 150 read and 200 refused, which places the scanner's depth
// limit between them without fixing it exactly.
std::string nested(int depth)
{
    std::string doc = "<plist>";
    for (int i = 0; i < depth; ++i) doc += "<array>";
    for (int i = 0; i < depth; ++i) doc += "</array>";
    return doc + "</plist>";
}

// A small but complete atlas, shared by several tests. Its root dictionary has two keys, frames
// and metadata, which the last test counts. One frame name mixes a two-byte UTF-8 character with a
// reference, so that copied and decoded text meet in one key.
const char* kAtlas =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.invalid/plist.dtd\">\n"
    "<!-- made by a packer -->\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "  <key>frames</key>\n"
    "  <dict>\n"
    "    <key>hero_01.png</key>\n"
    "    <dict>\n"
    "      <key>frame</key><string>{{2,2},{64,80}}</string>\n"
    "      <key>rotated</key><true/>\n"
    "      <key>trimmed</key><false />\n"
    "    </dict>\n"
    "    <key>caf\xc3\xa9 &amp; tea.png</key><dict><key>x</key><integer>-3</integer></dict>\n"
    "  </dict>\n"
    "  <key>metadata</key>\n"
    "  <dict><key>format</key><integer>2</integer><key>size</key><string>{256,128}</string></dict>\n"
    "</dict>\n"
    "</plist>\n";

}  // namespace

TEST(CCPlainXmlScanner, ReadsPlainDocumentsWithTheParsersEvents)
{
    testkit::Harness h;
    // Besides equal events, the scanner has to accept each of these. A document that it may leave
    // to the parser does not belong in this list.
    const std::vector<std::string> docs = {
        kAtlas,
        "<plist><dict><key>a</key><string>b</string></dict></plist>",
        "\n  <plist><dict/></plist>\n\n",
        "<?xml version='1.0'?><plist><array><real>0.5</real><date>2026-01-01T00:00:00Z</date></array></plist>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!DOCTYPE plist SYSTEM \"plist.dtd\"><plist/>",
        "<!DOCTYPE plist><plist version='1.0' x=\"a > b \xe2\x82\xac\"><dict></dict ></plist>",
        // References, CDATA, comments and line ends inside text.
        "<plist><dict><key>k</key><string>&lt;&gt;&amp;&apos;&quot; &#65;&#x42;&#xe9;&#x1F600; "
        "<![CDATA[<raw> & ]]]]><!-- gone -->tail</string></dict></plist>",
        "<plist><dict><key>lines</key><string>a\r\nb\rc\n\td</string></dict></plist>\r\n",
        "<plist><dict><key>k</key><string>]] ] ]>x</string><key>e</key><string></string></dict></plist>",
        "<plist><dict><key>k</key><string>&#13;&#10;</string></dict></plist><!-- after --> ",
        "<plist><data>\n  QUJD\n  REVG\n</data></plist>",
        nested(150),
    };
    for (size_t i = 0; i < docs.size(); ++i) {
        // The helper reports differing events itself; the check here adds the failure for a
        // document the scanner refused.
        EXPECT_TRUE(expectSameEventsWhenScanned(docs[i], "doc " + std::to_string(i))) << "not read: " << docs[i];
    }
    // The atlas, as a delegate sees it.
    EXPECT_NE(scanned(kAtlas).events.find("<key>[caf\xc3\xa9 & tea.png]</key>"), std::string::npos);
}

// A refusal is no verdict on the document. Some of these are not well-formed, while others, such
// as a byte-order mark or a namespace prefix, are good XML that the scanner leaves to the parser.
TEST(CCPlainXmlScanner, LeavesEverythingElseToTheParser)
{
    testkit::Harness h;
    struct Case
    {
        const char* what;
        std::string doc;
    };
    // The last two are well-formed and are refused for their size alone: 200 nested arrays, and a
    // string of 9 << 20 = 9437184 letters.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"blank", " \n "},
        {"truncated", std::string(kAtlas).substr(0, 300)},
        {"a declared entity", "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>"},
        {"an undefined entity", "<plist><string>&nope;</string></plist>"},
        {"a bare ampersand", "<plist><string>a & b</string></plist>"},
        {"a reference to no character", "<plist><string>&#0;</string></plist>"},
        {"a reference to a surrogate", "<plist><string>&#xD800;</string></plist>"},
        {"a capital X reference", "<plist><string>&#X41;</string></plist>"},
        {"a huge reference", "<plist><string>&#99999999999;</string></plist>"},
        {"a processing instruction", "<?pi data?><plist/>"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist/>"},
        {"a standalone declaration", "<?xml version=\"1.0\" standalone=\"yes\"?><plist/>"},
        {"version 1.1", "<?xml version=\"1.1\"?><plist/>"},
        {"blanks before the declaration", " <?xml version=\"1.0\"?><plist/>"},
        {"a byte-order mark", "\xef\xbb\xbf<plist/>"},
        {"mismatched tags", "<plist><dict></plist></dict>"},
        {"an end tag longer than its start", "<plist><dict></dicts></plist>"},
        {"]]> in text", "<plist><string>a]]>b</string></plist>"},
        {"-- in a comment", "<plist><!-- a -- b --></plist>"},
        {"a comment ending in ---", "<plist><!-- a ---></plist>"},
        {"an unterminated comment", "<plist><!-- a </plist>"},
        {"an overlong UTF-8 sequence", "<plist><string>\xc0\x80</string></plist>"},
        {"a UTF-8 surrogate", "<plist><string>\xed\xa0\x80</string></plist>"},
        {"a byte beyond UTF-8", "<plist><string>\xf5\x80\x80\x80</string></plist>"},
        {"a cut UTF-8 sequence", "<plist><string>\xe2\x82</string></plist>"},
        {"U+FFFE", "<plist><string>\xef\xbf\xbe</string></plist>"},
        {"a control character", "<plist><string>\x01</string></plist>"},
        {"a zero byte", std::string("<plist><string>\0</string></plist>", 32)},
        {"a carriage return in CDATA", "<plist><string><![CDATA[a\rb]]></string></plist>"},
        {"a repeated attribute", "<plist a=\"1\" a=\"2\"/>"},
        {"< in an attribute", "<plist a=\"<\"/>"},
        {"a reference in an attribute", "<plist a=\"&amp;\"/>"},
        {"a tab in an attribute", "<plist a=\"x\ty\"/>"},
        {"attributes without a blank between", "<plist a=\"1\"b=\"2\"/>"},
        {"an attribute without a value", "<plist a/>"},
        {"an unquoted attribute", "<plist a=1/>"},
        {"text after the root", "<plist/>x"},
        {"two roots", "<plist/><plist/>"},
        {"a namespace prefix", "<x:plist xmlns:x=\"urn:x\"/>"},
        {"a non-ASCII name", "<pl\xc3\xafst/>"},
        {"CDATA outside the root", "<![CDATA[x]]><plist/>"},
        {"a DOCTYPE after the root", "<plist/><!DOCTYPE plist>"},
        {"two DOCTYPEs", "<!DOCTYPE plist><!DOCTYPE plist><plist/>"},
        {"a fragment in the system literal", "<!DOCTYPE plist SYSTEM \"a.dtd#x\"><plist/>"},
        {"a bad public identifier", "<!DOCTYPE plist PUBLIC \"a{b}\" \"a.dtd\"><plist/>"},
        {"a deep document", nested(200)},
        {"a very large document", "<plist><string>" + std::string(9u << 20, 'a') + "</string></plist>"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(scanned(c.doc).ok) << c.what;
    }
    // Where the parser reads one of them, it still gives its own events: nothing is lost.
    Reading full = parsed("<?pi data?><plist><string>a&#X41;</string></plist>");
    // The refusal comes from the capital X, since XML takes only a small x in a hexadecimal
    // reference. The next line shows that the processing instruction by itself is accepted.
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(parsed("<?pi data?><plist/>").ok);
}

// Near-misses of a plist: each byte deleted, replaced by a character that matters to XML, or
// followed by one. Whatever the scanner reads, the parser reads alike.
TEST(CCPlainXmlScanner, EveryNearMissOfAPlistIsReadAlikeOrLeftToTheParser)
{
    testkit::Harness h;
    // Many variants are malformed, and the parser's messages about them would flood the output. It
    // is switched back after the loop, which is why the loop is left by break and not by return.
    CCConsoleCapture::setQuiet(true);
    const std::string base =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//X//EN\" \"p.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>a&amp;b</key><string>x&#65;y<![CDATA[<c>]]>\xc3\xa9</string>"
        "<!-- n --><key>t</key><true/></dict></plist>\n";
    // The zero byte is built by count, because a plain "\0" literal would give an empty string.
    // The bytes c3 and 80 are half of a UTF-8 sequence each, a lead byte and a continuation byte,
    // and so break the encoding when they stand alone.
    const std::vector<std::string> marks = {"<", ">", "&", "/", "]", "-", "!", "?", "\"", "'", "=", " ",
                                            "\r", "\t", "\x01", std::string(1, '\0'), "\xc3", "\x80", "x", ":"};
    int read = 0, variants = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        // With 20 marks each position gives 1 + 2 x 20 = 41 documents. For position 0 and the mark
        // ">" they start "?xml" (deleted), ">?xml" (replaced) and "><?xml" (inserted).
        std::vector<std::string> docs = {base.substr(0, i) + base.substr(i + 1)};
        for (const std::string& m : marks) {
            docs.push_back(base.substr(0, i) + m + base.substr(i + 1));
            // The mark goes in before byte i, so nothing is added after the last byte.
            docs.push_back(base.substr(0, i) + m + base.substr(i));
        }
        for (const std::string& doc : docs) {
            ++variants;
            if (expectSameEventsWhenScanned(doc, "variant at " + std::to_string(i))) ++read;
        }
        // Checked once per position, so the remaining variants of the failing position still run
        // and may report too.
        if (HasFailure()) break;  // one report is enough to see the fault
    }
    CCConsoleCapture::setQuiet(false);
    // The sweep means something only if many variants are read on the fast path.
    EXPECT_GT(read, variants / 10);
    // If the scanner accepted every variant, the sweep would say nothing about what it refuses.
    EXPECT_LT(read, variants);
}

namespace {

// The same document for the full parser only: a processing instruction in front of the root,
// which the parser passes over without an event and the scanner leaves to it.
std::string forTheFullParser(const std::string& doc)
{
    // An XML declaration is allowed only at the very start, so the instruction goes right after
    // it: for "<?xml version='1.0'?><plist/>" at offset 21. Without a declaration the offset is 0.
    // A document that opens with "<?xml" must also contain "?>", since the result of find is not
    // checked.
    size_t declarationEnd = doc.compare(0, 5, "<?xml") == 0 ? doc.find("?>") + 2 : 0;
    return doc.substr(0, declarationEnd) + "<?full-parser only?>" + doc.substr(declarationEnd);
}

// A document with the label that names it in failure messages.
struct Shape
{
    const char* what;
    std::string doc;
};

std::string plist(const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; }

// Plist shapes as they come, and broken ones, for both readers and both ways of reading.
const std::vector<Shape>& shapes()
{
    // Built on the first call and kept, so the returned reference stays valid. Tests pick rows 3
    // and 4 by index, counted from 0: the key set twice and the frames given twice at the root.
    // New rows belong after those two, or the indexes must change with them.
    static const std::vector<Shape> table = {
        {"an atlas", kAtlas},
        {"an empty dict", plist("<dict/>")},
        {"every value kind",
         plist("<dict><key>s</key><string> x </string><key>i</key><integer>7</integer><key>r</key><real>1.5</real>"
               "<key>t</key><true/><key>f</key><false/><key>d</key><date>2026</date><key>b</key><data>QQ==</data>"
               "<key>a</key><array><string/><dict/><array/></array></dict>")},
        {"a key set twice moves to the end",
         plist("<dict><key>frames</key><dict><key>a</key><string>1</string><key>b</key><string>2</string>"
               "<key>a</key><string>3</string><key>c</key><dict/><key>b</key><dict/></dict></dict>")},
        {"frames twice at the root",
         plist("<dict><key>frames</key><dict><key>old</key><string/></dict><key>x</key><string/>"
               "<key>frames</key><dict><key>new1</key><string/><key>new2</key><string/></dict></dict>")},
        {"frames replaced by a string",
         plist("<dict><key>frames</key><dict><key>a</key><string/></dict><key>frames</key><string>s</string>"
               "</dict>")},
        {"frames replaced by a dict after a string",
         plist("<dict><key>frames</key><string>s</string><key>frames</key><dict><key>z</key><true/></dict></dict>")},
        {"frames as an array", plist("<dict><key>frames</key><array><string>a</string></array></dict>")},
        {"frames only deeper down",
         plist("<dict><key>meta</key><dict><key>frames</key><dict><key>deep</key><string/></dict></dict></dict>")},
        {"a frame named frames",
         plist("<dict><key>frames</key><dict><key>frames</key><dict><key>inner</key><string/></dict>"
               "<key>after</key><string/></dict></dict>")},
        {"no frames", plist("<dict><key>duration</key><real>1</real></dict>")},
        {"names with references and text in pieces",
         plist("<dict><key>fr<!-- c -->ames</key><dict><key>a&amp;b&#x2F;c.png</key><string/>"
               "<key><![CDATA[<d>.png]]></key><string/></dict></dict>")},
        {"unknown elements pass", plist("<dict><key>frames</key><dict><note>n</note><key>a</key><string/></dict></dict>")},
        {"an array root", plist("<array><string>a</string></array>")},
        {"no container", plist("<string>a</string>")},
        {"two roots", plist("<dict/><dict/>")},
        {"a value without a key", plist("<dict><key>frames</key><dict><string>b</string></dict></dict>")},
        {"a key without a value", plist("<dict><key>frames</key><dict><key>a</key></dict></dict>")},
        {"a key in an array", plist("<dict><key>a</key><array><key>x</key></array></dict>")},
        {"an empty key", plist("<dict><key></key><string>b</string></dict>")},
        {"an element inside a value", plist("<dict><key>a</key><string><dict/></string></dict>")},
        {"broken after the frames",
         plist("<dict><key>frames</key><dict><key>a</key><string/></dict><key>x</key></dict>")},
        {"not well-formed", "<plist><dict><key>frames</key><dict><key>a</key><string/></dict></plist>"},
    };
    return table;
}

// Lists the keys in the dictionary's own order, which the comparisons rely on. A null dictionary
// gives an empty list, the same as an empty one.
std::vector<std::string> keysOf(CCDictionary* dict)
{
    std::vector<std::string> keys;
    for (CCDictElement* e = dict ? dict->firstElement() : NULL; e; e = e->nextElement()) keys.push_back(e->getStrKey());
    return keys;
}

}  // namespace

TEST(CCDictMakerFastPath, ScannedAndParsedDocumentsGiveTheSameContainersAndFailures)
{
    testkit::Harness h;
    for (const Shape& shape : shapes()) {
        const std::string full = forTheFullParser(shape.doc);
        // Fatal, because if the scanner read this form too, the fast path would only be compared
        // with itself.
        ASSERT_FALSE(scanned(full).ok) << shape.what;
        // One maker serves the four readings of a shape, so state left behind by a failed reading
        // would show up in the next.
        CCDictMaker maker;
        // Asking for both root types also covers the mismatch, such as a document with a
        // dictionary at its root read as an array.
        for (bool asDict : {true, false}) {
            CCConsoleCapture::clear();
            // The casts give both branches one type. Both forms of the document get the same name
            // "p", so the name cannot make their logs differ.
            CCObject* fast = asDict ? (CCObject*)maker.dictionaryWithDataOfFile(shape.doc.data(), shape.doc.size(), "p")
                                    : (CCObject*)maker.arrayWithDataOfFile(shape.doc.data(), shape.doc.size(), "p");
            // Copied before the capture is cleared for the second reading.
            const std::vector<std::string> fastLog = h.logLines();
            CCConsoleCapture::clear();
            CCObject* slow = asDict ? (CCObject*)maker.dictionaryWithDataOfFile(full.data(), full.size(), "p")
                                    : (CCObject*)maker.arrayWithDataOfFile(full.data(), full.size(), "p");
            const std::vector<std::string> slowLog = h.logLines();
            // Both readings must succeed or both must fail; the trees are compared only when there
            // are two of them.
            EXPECT_EQ(fast != NULL, slow != NULL) << shape.what;
            if (fast && slow) {
                EXPECT_TRUE(sameTree(fast, slow)) << shape.what;
            }
            // A structural failure is the same line; a document that is not well-formed has the
            // parser's line either way.
            EXPECT_EQ(fastLog, slowLog) << shape.what;
            // The caller owns a returned container and has to release it.
            if (fast) fast->release();
            if (slow) slow->release();
        }
    }
    // The well-formed shapes really took the fast path.
    EXPECT_TRUE(scanned(kAtlas).ok);
    EXPECT_TRUE(scanned(shapes()[3].doc).ok);
}

TEST(CCDictMakerFastPath, RootDictionaryKeysAreTheKeysOfTheDictionaryRead)
{
    testkit::Harness h;
    for (const Shape& shape : shapes()) {
        // Both forms of the document are tried, so the keys are checked on the scanner's path and
        // on the parser's.
        for (const std::string& doc : {shape.doc, forTheFullParser(shape.doc)}) {
            CCDictMaker maker;
            CCConsoleCapture::clear();
            CCDictionary* dict = maker.dictionaryWithDataOfFile(doc.data(), doc.size(), "set.plist");
            const std::vector<std::string> dictLog = h.logLines();
            CCConsoleCapture::clear();
            // Starts with a stale entry to show that the call replaces the list instead of adding
            // to it. This holds for failures as well: with no dictionary read, the expected list
            // is empty.
            std::vector<std::string> keys = {"left over"};
            bool ok = maker.rootDictionaryKeysWithDataOfFile(doc.data(), doc.size(), "set.plist", "frames", keys);
            // Reading only the keys must accept and refuse the same documents as building the
            // whole dictionary, even when the fault comes after the frames.
            EXPECT_EQ(ok, dict != NULL) << shape.what;
            EXPECT_EQ(h.logLines(), dictLog) << shape.what;
            // The cast gives NULL when frames is missing, a string or an array, and then no keys
            // are expected.
            CCDictionary* frames = dict ? dynamic_cast<CCDictionary*>(dict->objectForKey("frames")) : NULL;
            EXPECT_EQ(keys, keysOf(frames)) << shape.what;
            if (dict) dict->release();
        }
    }
    // What the shapes stand for.
    CCDictMaker maker;
    std::vector<std::string> keys;
    const std::string& moved = shapes()[3].doc;
    ASSERT_TRUE(maker.rootDictionaryKeysWithDataOfFile(moved.data(), moved.size(), "m", "frames", keys));
    // Setting a key again moves it to the end: a, b becomes b, a with the second a, then b, a, c,
    // and the second b leaves a, c, b.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "c", "b"}));
    const std::string& twice = shapes()[4].doc;
    ASSERT_TRUE(maker.rootDictionaryKeysWithDataOfFile(twice.data(), twice.size(), "t", "frames", keys));
    // The later frames dictionary replaces the earlier one, so "old" is gone, and so are the keys
    // left in the list by the call before.
    EXPECT_EQ(keys, (std::vector<std::string>{"new1", "new2"}));
    // The maker still builds containers afterwards.
    CCDictionary* again = maker.dictionaryWithDataOfFile(kAtlas, strlen(kAtlas));
    ASSERT_NE(again, nullptr);
    // The two keys directly under the root, frames and metadata; nested entries do not count.
    EXPECT_EQ(again->count(), 2u);
    again->release();
}
