/*
 * Checks how a list of typed values behaves for its readers: what each index returns, what a value
 * gives when asked for another type, and what survives a copy. A case table runs through readAs,
 * which asserts a type and then takes every accessor's result for comparison. Positions count from
 * 1, so index 0 and an index past the end both return one shared zero value, which readers must
 * leave unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "UIWindow/cc_params.h"

namespace {

// Reads a value the way every window does: assert the expected type, then read that member.
struct Read
{
    cc_objval::E_ObjType type;
    bool b;
    int n;
    float f;
    std::string text;  // "<null>" for an absent text
};

// The assertion has to come first because it can change the value: an invalid one takes on the
// asked type, while a typed one keeps its own.
Read readAs(cc_objval* v, cc_objval::E_ObjType asked)
{
    v->assertTypeOrInvalid(asked);
    const char* sz = v->getString();
    return {v->getType(), v->getBool(), v->getInt(), v->getFloat(), sz ? sz : "<null>"};
}

cc_params threeValues()
{
    cc_params p;
    p.push_back(7);
    p.push_back(2.5f);
    p.push_back("third");
    return p;
}

// pick is a function, not a pointer, because the list it reads from is rebuilt for each case.
struct Case
{
    const char* name;
    std::function<cc_objval*(cc_params&)> pick;
    cc_objval::E_ObjType asked;
    Read expected;
};

}  // namespace

TEST(CcParams, ReadingIdiomOverIndexesAndTypes)
{
    using T = cc_objval;
    // Declared outside the table because consecutive cases share one object and depend on their
    // order: the first request settles the type, the second finds it settled. Asked as int and
    // then as bool, invalidForInt still reads as int -1.
    cc_objval invalidForInt, invalidForBool, invalidForString;
    const Case cases[] = {
        {"index 0 is the zero value", [](cc_params& p) { return p.get_param(0); }, T::E_OBJ_INT,
         {T::E_OBJ_INT, false, 0, 0.0f, "<null>"}},
        {"index 3 is the third value", [](cc_params& p) { return p.get_param(3); }, T::E_OBJ_STRING,
         {T::E_OBJ_STRING, false, 0, 0.0f, "third"}},
        {"index 4 is the zero value", [](cc_params& p) { return p.get_param(4); }, T::E_OBJ_INT,
         {T::E_OBJ_INT, false, 0, 0.0f, "<null>"}},
        {"zero value read as text has no text", [](cc_params& p) { return p.get_param(4); }, T::E_OBJ_STRING,
         {T::E_OBJ_INT, false, 0, 0.0f, "<null>"}},
        {"int read as float gives 0.0, not its bits", [](cc_params& p) { return p.get_param(1); },
         T::E_OBJ_FLOAT, {T::E_OBJ_INT, false, 7, 0.0f, "<null>"}},
        {"float read as int gives 0", [](cc_params& p) { return p.get_param(2); }, T::E_OBJ_INT,
         {T::E_OBJ_FLOAT, false, 0, 2.5f, "<null>"}},
        {"text read as bool gives false", [](cc_params& p) { return p.get_param(3); }, T::E_OBJ_BOOL,
         {T::E_OBJ_STRING, false, 0, 0.0f, "third"}},
        {"invalid asked as int reads -1", [&](cc_params&) { return &invalidForInt; }, T::E_OBJ_INT,
         {T::E_OBJ_INT, false, -1, 0.0f, "<null>"}},
        {"then stays an int", [&](cc_params&) { return &invalidForInt; }, T::E_OBJ_BOOL,
         {T::E_OBJ_INT, false, -1, 0.0f, "<null>"}},
        {"invalid asked first as bool reads false", [&](cc_params&) { return &invalidForBool; }, T::E_OBJ_BOOL,
         {T::E_OBJ_BOOL, false, 0, 0.0f, "<null>"}},
        {"then stays a bool", [&](cc_params&) { return &invalidForBool; }, T::E_OBJ_INT,
         {T::E_OBJ_BOOL, false, 0, 0.0f, "<null>"}},
        {"invalid asked as text has no text", [&](cc_params&) { return &invalidForString; }, T::E_OBJ_STRING,
         {T::E_OBJ_STRING, false, 0, 0.0f, "<null>"}},
    };
    for (const Case& c : cases) {
        cc_params p = threeValues();
        Read r = readAs(c.pick(p), c.asked);
        EXPECT_EQ(c.expected.type, r.type) << c.name;
        EXPECT_EQ(c.expected.b, r.b) << c.name;
        EXPECT_EQ(c.expected.n, r.n) << c.name;
        // Exact float comparison works because 0.0 and 2.5 have exact binary forms.
        EXPECT_EQ(c.expected.f, r.f) << c.name;
        EXPECT_EQ(c.expected.text, r.text) << c.name;
    }
    // No reader above changed the shared zero value.
    cc_objval* zero = cc_params::sharedZeroValue();
    // Indexes 0 and 4 handed out this very object, so a write through either would reach every
    // later reader.
    EXPECT_EQ(cc_objval::E_OBJ_INT, zero->getType());
    EXPECT_EQ(0, zero->getInt());
}

TEST(CcParams, AppendedValuesKeepTypeAndOrder)
{
    cc_params p;
    p.push_back(true);
    p.push_back(-3);
    p.push_back(0.25);  // a double is stored as a float
    p.push_back(std::string("s"));
    // The cast makes this a text argument; the entry is then a string value with null text, not an
    // invalid one.
    p.push_back((const char*)nullptr);
    cc_objval invalid;
    // Never asserted, so it is stored while still invalid.
    p.push_back(invalid);
    ASSERT_EQ(6u, p.size());
    EXPECT_TRUE(p.get_param(1)->getBool());
    EXPECT_EQ(-3, p.get_param(2)->getInt());
    EXPECT_EQ(cc_objval::E_OBJ_FLOAT, p.get_param(3)->getType());
    EXPECT_EQ(0.25f, p.get_param(3)->getFloat());
    EXPECT_STREQ("s", p.get_param(4)->getString());
    EXPECT_EQ(cc_objval::E_OBJ_STRING, p.get_param(5)->getType());
    EXPECT_EQ(nullptr, p.get_param(5)->getString());
    EXPECT_EQ(cc_objval::E_OBJ_INVALID, p.get_param(6)->getType());
}

TEST(CcParams, CopiesAreIndependentOfTheSource)
{
    // A null source gives no list at all, while an empty source gives an empty list.
    EXPECT_EQ(nullptr, cc_params::create(nullptr));
    cc_params empty;
    std::unique_ptr<cc_params> emptyCopy = cc_params::create(&empty);
    ASSERT_NE(nullptr, emptyCopy);
    EXPECT_EQ(0u, emptyCopy->size());

    cc_params src;
    char text[] = "hero";
    src.push_back(text);
    src.push_back(5);
    std::unique_ptr<cc_params> copy = cc_params::create(&src);
    std::strcpy(text, "xxxx");  // the list never points into the caller's memory
    src.clear();
    EXPECT_EQ(0u, src.size());
    ASSERT_EQ(2u, copy->size());
    EXPECT_STREQ("hero", copy->get_param(1)->getString());
    EXPECT_EQ(5, copy->get_param(2)->getInt());

    // Starts with an element so that assignment must replace, not append: position 1 has to read
    // "hero" afterwards.
    cc_params assigned;
    assigned.push_back(1);
    assigned = *copy;
    // The source is destroyed before the read, so shared text would show up here.
    copy.reset();
    EXPECT_STREQ("hero", assigned.get_param(1)->getString());
}

TEST(CcParams, StrDuplicate)
{
    EXPECT_EQ(nullptr, cc_objval::strduplicate(nullptr));
    char* s = cc_objval::strduplicate("abc");
    EXPECT_STREQ("abc", s);
    // The duplicate belongs to the caller and is released with delete[], even when the text is
    // empty.
    delete[] s;
    s = cc_objval::strduplicate("");
    EXPECT_STREQ("", s);
    delete[] s;
}
