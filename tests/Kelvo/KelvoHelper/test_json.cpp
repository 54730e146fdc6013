/*
 * Checks KVJsonEngine in both directions: create() parses a text that lenient static getters read,
 * with a default for what does not fit, and the builders assemble values that getJsonNodeString()
 * writes back as compact text. Engines come from create() autoreleased and the fixture's harness
 * drains that pool, so a test releases only what it retained. Tests of refused texts look for a
 * NULL engine and compare the captured log, which they clear first. The last tests cover deep
 * nesting, copied texts and one parsed document shared by several engines until one of them
 * writes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <rapidjson/document.h>

#include "modules/json/KVJsonEngine.h"
#include "testkit/CCTestHarness.h"

using KelvoHelper::KVJsonEngine;
using rapidjson::Value;

namespace {

class JsonTest : public ::testing::Test
{
protected:
    cocos2d::testkit::Harness h;  // drains the autorelease pool the engines go to
};

// The members cover kinds and edges: 2147483648 is one past the largest int, 1e300 is past the
// largest float, and " 3.25x" has a blank before its number and a letter after it.
const char* kSample =
    "{\"int\":7,\"dbl\":7.9,\"neg\":-7.9,\"txt\":\"7abc\",\"abc\":\"abc\",\"t\":true,\"f\":false,"
    "\"big\":2147483648,\"i64\":-3000000000,\"sfalse\":\"false\",\"empty\":\"\",\"zero\":0,"
    "\"zerod\":0.0,\"twelve\":12,\"half\":2.5,\"obj\":{\"k\":1},\"arr\":[\"a\",1,null],\"nul\":null,"
    "\"huge\":1e300,\"num\":\" 3.25x\"}";

TEST_F(JsonTest, LenientGettersTable)
{
    KVJsonEngine* e = KVJsonEngine::create(kSample);
    ASSERT_TRUE(e);
    const Value& root = e->getRootJson();

    // Doubles drop their fraction toward zero, so -7.9 gives -7. Texts give the number they start
    // with, so "7abc" gives 7 and "abc" gives 0. Numbers outside the int range, containers, nulls,
    // missing names and a NULL name give the default, which is -1 throughout so that it cannot be
    // mistaken for a converted 0.
    struct IntCase {
        const char* name;
        int def;
        int expected;
    } ints[] = {
        {"int", -1, 7},       {"dbl", -1, 7},      {"txt", -1, 7},         {"t", -1, 1},
        {"f", -1, 0},         {"neg", -1, -7},     {"abc", -1, 0},         {"big", -1, -1},
        {"i64", -1, -1},      {"obj", -1, -1},     {"arr", -1, -1},        {"nul", -1, -1},
        {"missing", -1, -1},  {NULL, -1, -1},      {"huge", -1, -1},       {"num", -1, 3},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(c.expected, KVJsonEngine::getIntValue_json(root, c.name, c.def)) << (c.name ? c.name : "(null)");
    }

    // In the first seven rows the default is the opposite of the expected answer, so only a real
    // conversion passes. A text counts as true whatever it says, "false" included, and both kinds
    // of zero are false. The last four rows expect the same value as their default.
    struct BoolCase {
        const char* name;
        bool def;
        bool expected;
    } bools[] = {
        {"sfalse", false, true}, {"empty", false, true}, {"zero", true, false}, {"zerod", true, false},
        {"int", false, true},    {"t", false, true},     {"f", true, false},    {"obj", true, true},
        {"nul", true, true},     {"missing", true, true}, {"big", true, true},
    };
    for (const BoolCase& c : bools) {
        EXPECT_EQ(c.expected, KVJsonEngine::getBooleanValue_json(root, c.name, c.def)) << c.name;
    }

    // Ints print plainly and doubles with two decimals, so 2.5 becomes "2.50". 1e300 prints as
    // "inf" because it is past the float range, and 2147483648 gives the default because it does
    // not fit an int. A NULL default is accepted.
    struct StringCase {
        const char* name;
        const char* def;
        const char* expected;
    } strings[] = {
        {"twelve", "d", "12"}, {"half", "d", "2.50"},   {"t", "d", "true"}, {"f", "d", "false"},
        {"txt", "d", "7abc"},  {"obj", "d", "d"},       {"arr", "d", "d"},  {"nul", "d", "d"},
        {"missing", "d", "d"}, {"big", "d", "d"},       {"huge", "d", "inf"}, {"missing", NULL, ""},
    };
    for (const StringCase& c : strings) {
        EXPECT_EQ(c.expected, KVJsonEngine::getStringValue_json(root, c.name, c.def)) << c.name;
    }

    // The default is -2 in each row, a value none of the conversions produce. The text " 3.25x" is
    // read up to its trailing letter.
    struct FloatCase {
        const char* name;
        float expected;
    } floats[] = {{"int", 7.0f}, {"half", 2.5f}, {"t", 1.0f}, {"f", 0.0f}, {"num", 3.25f}, {"obj", -2.0f}, {"nul", -2.0f}};
    for (const FloatCase& c : floats) {
        EXPECT_FLOAT_EQ(c.expected, KVJsonEngine::getFloatValue_json(root, c.name, -2.0f)) << c.name;
    }
}

TEST_F(JsonTest, WrongShapesGiveDefaultsNotAsserts)
{
    KVJsonEngine* e = KVJsonEngine::create(kSample);
    ASSERT_TRUE(e);
    const Value& root = e->getRootJson();
    const Value& arr = KVJsonEngine::getSubDictionary_json(root, "arr");

    // A container that is not an object.
    EXPECT_EQ(5, KVJsonEngine::getIntValue_json(arr, "x", 5));
    EXPECT_STREQ("d", KVJsonEngine::getCharValue_json(arr, "x", "d"));
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_json(arr, "x").IsNull());
    EXPECT_FALSE(KVJsonEngine::checkObjectExist_json(arr, "x"));
    // A member that is not a string or not an array.
    EXPECT_STREQ("d", KVJsonEngine::getCharValue_json(root, "int", "d"));
    EXPECT_EQ(-1, KVJsonEngine::getArrayCount_json(root, "obj", -1));
    EXPECT_STREQ("d", KVJsonEngine::getStringValueFromArray_json(root, "obj", 0, "d"));
    EXPECT_TRUE(KVJsonEngine::getDictionaryFromArray_json(root, "txt", 0).IsNull());
    // Indexes outside the array, and elements that are not strings.
    EXPECT_EQ(3, KVJsonEngine::getArrayCount_json(root, "arr", -1));
    EXPECT_STREQ("a", KVJsonEngine::getStringValueFromArray_json(root, "arr", 0, "d"));
    EXPECT_STREQ("d", KVJsonEngine::getStringValueFromArray_json(root, "arr", 1, "d"));
    EXPECT_STREQ("d", KVJsonEngine::getStringValueFromArray_json(root, "arr", 2, "d"));
    EXPECT_STREQ("d", KVJsonEngine::getStringValueFromArray_json(root, "arr", 3, "d"));
    EXPECT_STREQ("d", KVJsonEngine::getStringValueFromArray_json(root, "arr", -1, "d"));
    // The lookup hands back whatever element is at the index, here the int 1, and a null value
    // past the end. Callers have to check the kind before using it as an object.
    EXPECT_TRUE(KVJsonEngine::getDictionaryFromArray_json(root, "arr", 1).IsInt());
    EXPECT_TRUE(KVJsonEngine::getDictionaryFromArray_json(root, "arr", 9).IsNull());
    // A literal 0 picks the overload that takes an index, which finds elements in an array and
    // gives null on an object. Reaching the overload that takes a name with NULL needs the cast
    // used below.
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_json(arr, 0).IsString());
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_json(arr, 3).IsNull());
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_json(root, 0).IsNull());
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_json(root, (const char*)NULL).IsNull());
    // The writer takes only an object or an array at the top.
    EXPECT_STREQ("", e->getJsonNodeString(KVJsonEngine::getSubDictionary_json(root, "int")));
    EXPECT_STREQ("", e->getJsonNodeString(KVJsonEngine::getNullValue()));
}

TEST_F(JsonTest, MemberExistsEvenWhenNull)
{
    KVJsonEngine* e = KVJsonEngine::create("{\"a\":null,\"b\":{}}");
    ASSERT_TRUE(e);
    const Value& root = e->getRootJson();
    EXPECT_TRUE(KVJsonEngine::checkObjectExist_json(root, "a"));
    EXPECT_FALSE(KVJsonEngine::checkObjectExist_json(root, "c"));
    EXPECT_FALSE(KVJsonEngine::checkObjectExist_json(root, NULL));
    EXPECT_EQ(9, KVJsonEngine::getIntValue_json(root, "a", 9));
    // The one-argument check looks at the value itself: a null counts as absent although its name
    // exists, while an empty object counts as present.
    EXPECT_FALSE(KVJsonEngine::checkObjectExist_json(KVJsonEngine::getSubDictionary_json(root, "a")));
    EXPECT_TRUE(KVJsonEngine::checkObjectExist_json(KVJsonEngine::getSubDictionary_json(root, "b")));
}

TEST_F(JsonTest, BuiltObjectWritesCompactInCallOrder)
{
    KVJsonEngine* e = KVJsonEngine::create();
    std::unique_ptr<Value> obj = KVJsonEngine::createEmptyObject();
    std::unique_ptr<Value> arr = KVJsonEngine::createEmptyArray();
    e->pushBackInArray(1, *arr);
    e->pushBackInArray(2, *arr);
    e->addMember("a", 1, *obj);
    e->addMember("b", "x", *obj);
    // The reference returned is the object that was added to, not the new member, so calls can be
    // chained on it.
    Value& back = e->addMember("c", *arr, *obj);
    EXPECT_EQ(obj.get(), &back);
    EXPECT_TRUE(arr->IsNull());  // moved into the object
    EXPECT_STREQ("{\"a\":1,\"b\":\"x\",\"c\":[1,2]}", e->getJsonNodeString(*obj));

    // Doubles print with six significant digits; nulls inside containers print as null.
    std::unique_ptr<Value> nums = KVJsonEngine::createEmptyArray();
    // StringRef keeps a pointer and copies nothing, which works here because the literal outlives
    // the values.
    Value tenth(0.1), third(1.0 / 3.0), whole(5.0), quoted(rapidjson::StringRef("q\"\n"));
    e->pushBackInArray(tenth, *nums);
    e->pushBackInArray(third, *nums);
    e->pushBackInArray(whole, *nums);
    e->pushBackInArray(quoted, *nums);
    // 5.0 is written as 5, so it would come back from a parse as an integer.
    EXPECT_STREQ("[0.1,0.333333,5,\"q\\\"\\n\"]", e->getJsonNodeString(*nums));

    // 4294967296 keeps all its digits, so integers past 32 bits do not go through the six-digit
    // form, which would give 4.29497e+09. The exponent is written with at least two digits, so e-7
    // comes back as e-07.
    KVJsonEngine* parsed = KVJsonEngine::create(" [1,null,{\"a\":null,\"b\":[null]},-2.5e-7,4294967296] ");
    ASSERT_TRUE(parsed);
    EXPECT_STREQ("[1,null,{\"a\":null,\"b\":[null]},-2.5e-07,4294967296]",
                 parsed->getJsonNodeString(parsed->getRootJson()));
}

TEST_F(JsonTest, BuildersRefuseAndLeaveTheTargetUnchanged)
{
    KVJsonEngine* e = KVJsonEngine::create();
    std::unique_ptr<Value> obj = KVJsonEngine::createEmptyObject();
    std::unique_ptr<Value> arr = KVJsonEngine::createEmptyArray();
    Value nothing;
    Value one(1);
    // A refused call answers with a null value in place of the target, so IsNull() on the result
    // is how a caller notices.
    EXPECT_TRUE(e->addMember(NULL, 1, *obj).IsNull());
    EXPECT_TRUE(e->addMember("a", (const char*)NULL, *obj).IsNull());
    EXPECT_TRUE(e->addMember("a", nothing, *obj).IsNull());
    EXPECT_TRUE(e->addMember("a", 1, *arr).IsNull());
    EXPECT_TRUE(e->pushBackInArray(nothing, *arr).IsNull());
    EXPECT_TRUE(e->pushBackInArray((const char*)NULL, *arr).IsNull());
    EXPECT_TRUE(e->pushBackInArray(one, *obj).IsNull());
    EXPECT_TRUE(e->pushBackInArray(2, *obj).IsNull());
    // Adding an array to itself has to be refused, since values are moved in and the move would
    // empty the very array being added to.
    EXPECT_TRUE(e->pushBackInArray(*arr, *arr).IsNull());
    // A builder that moved the value before checking its target would have left this one null.
    EXPECT_EQ(1, one.GetInt());
    EXPECT_EQ(0u, obj->MemberCount());
    EXPECT_EQ(0u, arr->Size());
    EXPECT_TRUE(KVJsonEngine::getNullValue().IsNull());

    // The modifiable lookup never hands out something a caller could turn non-null for everyone.
    Value& missing = KVJsonEngine::getSubDictionary_jsonForModify(*obj, "none");
    missing.SetInt(3);
    EXPECT_TRUE(KVJsonEngine::getSubDictionary_jsonForModify(*obj, "none").IsNull());
    EXPECT_TRUE(KVJsonEngine::getNullValue().IsNull());
}

TEST_F(JsonTest, ArraysGrowByDoublingFromSixteen)
{
    KVJsonEngine* e = KVJsonEngine::create();
    std::unique_ptr<Value> arr = KVJsonEngine::createEmptyArray();
    EXPECT_EQ(0u, arr->Capacity());
    // Nothing is reserved before the first push. Sixteen ints fill the first block, the text as
    // 17th element doubles it to 32, and the last of the 16 objects is the 33rd element and
    // doubles it to 64.
    for (int i = 0; i < 16; ++i) e->pushBackInArray(i, *arr);
    EXPECT_EQ(16u, arr->Capacity());
    e->pushBackInArray("seventeen", *arr);
    EXPECT_EQ(32u, arr->Capacity());
    for (int i = 0; i < 16; ++i) {
        std::unique_ptr<Value> element = KVJsonEngine::createEmptyObject();
        e->addMember("i", i, *element);
        e->pushBackInArray(*element, *arr);
    }
    EXPECT_EQ(64u, arr->Capacity());
    EXPECT_EQ(33u, arr->Size());
    // The ints take indexes 0 to 15, the text 16 and the objects 17 to 32, so index 32 holds the
    // object numbered 15.
    EXPECT_EQ(15, (*arr)[16 + 16]["i"].GetInt());
    EXPECT_STREQ("seventeen", (*arr)[16].GetString());
}

TEST_F(JsonTest, WriterOutputIsReplacedByTheNextCall)
{
    KVJsonEngine* e = KVJsonEngine::create("{\"k\":[1]}");
    ASSERT_TRUE(e);
    // Copied into a std::string at once, because a kept pointer would not hold this text after the
    // next call. The second result can stay a pointer, as nothing is written after it.
    std::string first = e->getJsonNodeString(e->getRootJson());
    const char* second = e->getJsonNodeString(KVJsonEngine::getSubDictionary_json(e->getRootJson(), "k"));
    EXPECT_EQ("{\"k\":[1]}", first);
    EXPECT_STREQ("[1]", second);
}

TEST_F(JsonTest, ParseErrorsLogAndGiveNull)
{
    // The root has to be an object or an array, so a lone number or text is refused although it is
    // valid JSON by the current standard.
    struct Case {
        const char* text;
        const char* log;
    } cases[] = {
        {"{", "Cocos2d: GetParseError Missing a name for object member."},
        {"", "Cocos2d: GetParseError Text only contains white space(s)"},
        {" \t\r\n", "Cocos2d: GetParseError Text only contains white space(s)"},
        {"7", "Cocos2d: GetParseError Expect either an object or array at root"},
        {"\"text\"", "Cocos2d: GetParseError Expect either an object or array at root"},
        {"{} {}", "Cocos2d: GetParseError Nothing should follow the root object or array."},
        {"[1] x", "Cocos2d: GetParseError Nothing should follow the root object or array."},
        {"[1,]", "Cocos2d: GetParseError Invalid value."},
        {"{\"a\":1 \"b\":2}", "Cocos2d: GetParseError Missing a comma or '}' after an object member."},
    };
    for (const Case& c : cases) {
        // Clearing per case makes the single line counted below belong to this text alone.
        cocos2d::CCConsoleCapture::clear();
        EXPECT_EQ(NULL, KVJsonEngine::create(c.text)) << c.text;
        ASSERT_EQ(1u, h.logLines().size()) << c.text;
        EXPECT_EQ(c.log, h.logLines()[0]);
    }

    cocos2d::CCConsoleCapture::clear();
    // A NULL text is refused silently, unlike a text made of blanks, which logs a line.
    EXPECT_EQ(NULL, KVJsonEngine::create((const char*)NULL));
    EXPECT_TRUE(h.logLines().empty());

    KVJsonEngine* ok = KVJsonEngine::create(" {\"a\":[]} \n");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(h.logLines().empty());
    // The one reference belongs to the autorelease pool, so code that keeps an engine longer has
    // to retain it.
    EXPECT_EQ(1, ok->retainCount());
}

TEST_F(JsonTest, NestingPastTheLimitIsRefusedWithoutRecursingFurther)
{
    // The expected log line below spells out 200, so it has to be edited along with any change to
    // this constant.
    const unsigned kLimit = KVJsonEngine::kMaxNestingDepth;
    struct Case
    {
        unsigned depth;
        bool objects;  // {"a":{"a":...}} rather than [[...]]
        bool ok;
    };
    const Case cases[] = {
        {kLimit, false, true}, {kLimit, true, true}, {kLimit + 1, false, false}, {kLimit + 1, true, false},
        // A reply of this shape overflowed the stack of a recursive reader.
        {2000000, false, false},
    };
    for (const Case& c : cases) {
        std::string text;
        // The innermost object opens without a member, which keeps the text valid: a depth of 2
        // gives {"a":{}}.
        for (unsigned i = 0; i < c.depth; ++i) text += c.objects ? (i + 1 < c.depth ? "{\"a\":" : "{") : "[";
        for (unsigned i = 0; i < c.depth; ++i) text += c.objects ? "}" : "]";
        cocos2d::CCConsoleCapture::clear();
        KVJsonEngine* e = KVJsonEngine::create(text.c_str());
        EXPECT_EQ(c.ok, e != NULL) << c.depth << (c.objects ? " objects" : " arrays");
        if (c.ok) {
            EXPECT_TRUE(h.logLines().empty());
            // The writer walks the whole tree back to the same text.
            if (e) {
                EXPECT_EQ(text, e->getJsonNodeString(e->getRootJson()));
            }
        } else {
            ASSERT_EQ(1u, h.logLines().size());
            EXPECT_EQ("Cocos2d: GetParseError Nesting deeper than 200 levels.", h.logLines()[0]);
        }
    }
}

TEST_F(JsonTest, ParsedTextsAreCopied)
{
    std::string text = "{\"name\":\"kept\",\"list\":[\"x\"]}";
    KVJsonEngine* e = KVJsonEngine::create(text.c_str());
    ASSERT_TRUE(e);
    // Overwrites the characters while keeping the length, so a value that still pointed into the
    // text would now read as #.
    text.assign(text.size(), '#');
    EXPECT_STREQ("kept", KVJsonEngine::getCharValue_json(e->getRootJson(), "name"));
    EXPECT_STREQ("x", KVJsonEngine::getStringValueFromArray_json(e->getRootJson(), "list", 0));
}

// A text parsed once is shared by every engine made from that very text while its scope lives:
// readers see one document, a writer gets a copy of its own, and nothing else is affected.
int sharedListCount(KVJsonEngine* e)
{
    // No default is passed, so a missing List gives the getter's own, which the test below expects
    // to be 0.
    return KVJsonEngine::getArrayCount_json(KVJsonEngine::getSubDictionary_json(e->getRootJson(), "info"), "List");
}

const char* sharedName(KVJsonEngine* e)
{
    return KVJsonEngine::getCharValue_json(KVJsonEngine::getSubDictionary_json(e->getRootJson(), "info"), "Name");
}

TEST_F(JsonTest, AParsedTextIsSharedByItsTextsEnginesAndCopiedForAWriter)
{
    std::string text = "{\"code\":1,\"info\":{\"List\":[1,2],\"Name\":\"ember\"}}";
    // Starts as a non-NULL text to show that a successful parse sets the message to NULL.
    const char* message = "unset";
    std::shared_ptr<KVJsonEngine::ParsedText> parsed = KVJsonEngine::ParsedText::parse(text.c_str(), &message);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(NULL, message);
    KVJsonEngine* kept = nullptr;
    {
        // While this scope lives, create() answers for this very pointer with the shared document.
        // The match goes by the address of the text, not by its content, as the copy below shows.
        KVJsonEngine::SharedParseScope scope(text.c_str(), parsed);
        KVJsonEngine* first = KVJsonEngine::create(text.c_str());
        KVJsonEngine* second = KVJsonEngine::create(text.c_str());
        ASSERT_TRUE(first && second);
        // Comparing addresses rather than contents proves that neither engine parsed or copied
        // anything.
        EXPECT_EQ(&parsed->document(), &first->getRootJson());
        EXPECT_EQ(&parsed->document(), &second->getRootJson());
        // The same characters elsewhere are a text of their own.
        const std::string copy = text;
        KVJsonEngine* other = KVJsonEngine::create(copy.c_str());
        ASSERT_TRUE(other);
        EXPECT_NE(&parsed->document(), &other->getRootJson());
        EXPECT_EQ(2, sharedListCount(other));

        // A writer: read before, then asked for its root to change it.
        const Value& codeBefore = KVJsonEngine::getSubDictionary_json(second->getRootJson(), "code");
        // getRootJsonForModify() is the step that gives second its own copy, and from then on its
        // getRootJson() returns that copy too. A reference taken earlier does not follow the
        // switch and shows none of the changes.
        Value& info = KVJsonEngine::getSubDictionary_jsonForModify(second->getRootJsonForModify(), "info");
        ASSERT_TRUE(info.IsObject());
        info.RemoveMember("List");
        EXPECT_EQ(1, codeBefore.GetInt());
        EXPECT_NE(&parsed->document(), &second->getRootJson());
        EXPECT_EQ(0, sharedListCount(second));
        EXPECT_STREQ("ember", sharedName(second));
        // One reader was made before the write and one after it; both must still find two items in
        // the list.
        for (KVJsonEngine* reader : {first, KVJsonEngine::create(text.c_str())}) {
            ASSERT_TRUE(reader);
            EXPECT_EQ(2, sharedListCount(reader));
        }
        kept = first;
        // Adds a reference beside the pool's own, paired with the release() further down.
        kept->retain();
    }
    // Past the scope the text parses on its own, and an engine kept from it still reads its document.
    KVJsonEngine* after = KVJsonEngine::create(text.c_str());
    ASSERT_TRUE(after);
    EXPECT_NE(&parsed->document(), &after->getRootJson());
    // The scope has ended and the test now gives up its own share, so the engines alone have to
    // keep the document alive.
    parsed.reset();
    EXPECT_STREQ("ember", sharedName(kept));
    kept->release();

    // What does not parse gives no document and create()'s message, without a log line.
    cocos2d::CCConsoleCapture::clear();
    for (const char* bad : {"{", "7", ""}) {
        // Reset each round so that a message left by the previous text cannot satisfy the check.
        message = nullptr;
        EXPECT_FALSE(KVJsonEngine::ParsedText::parse(bad, &message)) << bad;
        EXPECT_TRUE(message) << bad;
    }
    EXPECT_FALSE(KVJsonEngine::ParsedText::parse(nullptr, &message));
    EXPECT_TRUE(h.logLines().empty());
}

}  // namespace
