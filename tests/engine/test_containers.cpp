/*
 * Pins down the behaviour of the basic cocos2d-x types that other code leans on: dictionary order
 * and key kinds, reference counts through retain and the autorelease pool, rectangle edges, affine
 * transforms and string conversions. Tests that create pooled objects build a harness first.
 * Objects from create stay valid without a retain as long as no frame is stepped, since the end of
 * a frame drains the pool.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

std::vector<std::string> keysInOrder(CCDictionary* dict)
{
    std::vector<std::string> keys;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(dict, el) { keys.push_back(el->getStrKey()); }
    return keys;
}

struct DictCase
{
    const char* name;
    // Setting the same key twice with 's' hands over the very same object, while 'R' always brings
    // a new one. The order rule depends on that difference: the former keeps its place, the latter
    // moves the key to the end.
    std::vector<std::pair<char, std::string>> ops;  // 's' set, 'r' remove, 'R' replace with new object
    std::vector<std::string> expected;
};

}  // namespace

TEST(CCDictionaryTest, IteratesInInsertionOrder)
{
    testkit::Harness h;
    const DictCase cases[] = {
        {"plain", {{'s', "zeta"}, {'s', "alpha"}, {'s', "mid"}}, {"zeta", "alpha", "mid"}},
        {"remove middle", {{'s', "a"}, {'s', "b"}, {'s', "c"}, {'r', "b"}}, {"a", "c"}},
        {"replace moves to end", {{'s', "a"}, {'s', "b"}, {'s', "c"}, {'R', "a"}}, {"b", "c", "a"}},
        {"same object keeps place", {{'s', "a"}, {'s', "b"}, {'s', "a"}}, {"a", "b"}},
        {"re-add after remove", {{'s', "a"}, {'s', "b"}, {'r', "a"}, {'s', "a"}}, {"b", "a"}},
    };
    for (const DictCase& c : cases) {
        CCDictionary* dict = CCDictionary::create();
        std::map<std::string, CCString*> first;
        for (const auto& op : c.ops) {
            if (op.first == 's') {
                if (!first.count(op.second)) first[op.second] = CCString::create(op.second);
                dict->setObject(first[op.second], op.second);
            } else if (op.first == 'R') {
                dict->setObject(CCString::create(op.second + "2"), op.second);
            } else {
                dict->removeObjectForKey(op.second);
            }
        }
        EXPECT_EQ(keysInOrder(dict), c.expected) << c.name;
        EXPECT_EQ(dict->count(), c.expected.size()) << c.name;
    }
}

TEST(CCDictionaryTest, IntKeysAndRemovalDuringIteration)
{
    testkit::Harness h;
    CCDictionary* dict = CCDictionary::create();
    for (int k : {7, 3, 9, 1}) dict->setObject(CCInteger::create(k * 10), (intptr_t)k);
    std::vector<int> seen;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(dict, el)
    {
        seen.push_back((int)el->getIntKey());
        // Removes the element the walk is standing on. The walk must still go on to 9 and 1, and
        // el must not be read again in this round.
        if (el->getIntKey() == 3) dict->removeObjectForElememt(el);
    }
    EXPECT_EQ(seen, (std::vector<int>{7, 3, 9, 1}));
    EXPECT_EQ(dict->count(), 3u);
    EXPECT_EQ(((CCInteger*)dict->objectForKey((intptr_t)9))->getValue(), 90);
    EXPECT_EQ(dict->objectForKey((intptr_t)3), nullptr);
    // A missing key reads as an empty string, never null.
    CCDictionary* strDict = CCDictionary::create();
    EXPECT_STREQ(strDict->valueForKey("nothing")->getCString(), "");
}

TEST(CCDictionaryTest, MixingKeyKindsIsRefusedNotFatal)
{
    testkit::Harness h;
    // Must be on before the mixed key is set, so that the failed assert is recorded for the check
    // below. The first key fixes the kind, and the integer key is then turned away, leaving the
    // count at 1.
    h.captureAsserts(true);
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("x"), "name");
    dict->setObject(CCString::create("y"), (intptr_t)5);
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_FALSE(h.failedAsserts().empty());
}

TEST(CCObjectTest, RetainCountThroughCreateRetainAndPoolDrain)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);

    CCNode* node = CCNode::create();
    EXPECT_EQ(node->retainCount(), 1u);  // the pool's reference
    node->retain();
    EXPECT_EQ(node->retainCount(), 2u);
    h.step(1);                           // end of frame: the pool lets go
    EXPECT_EQ(node->retainCount(), 1u);
    node->retain();
    node->autorelease();                 // between frames: lives until the end of the next one
    // Autorelease only schedules a release, so the count is still 2 until the next step ends.
    EXPECT_EQ(node->retainCount(), 2u);
    h.step(1);
    EXPECT_EQ(node->retainCount(), 1u);
    node->release();
}

TEST(CCObjectTest, ArrayRetainsItsElements)
{
    testkit::Harness h;
    CCArray* arr = CCArray::create();
    CCString* s = CCString::create("x");
    arr->addObject(s);
    arr->addObject(s);
    // One reference from the pool plus one for each time it was added. Removing it then takes out
    // a single occurrence, not both.
    EXPECT_EQ(s->retainCount(), 3u);
    arr->removeObject(s);
    EXPECT_EQ(s->retainCount(), 2u);
    EXPECT_EQ(arr->count(), 1u);
    arr->insertObject(CCString::create("first"), 0);
    EXPECT_STREQ(((CCString*)arr->objectAtIndex(0))->getCString(), "first");
    CCArray* copy = (CCArray*)arr->copy();
    EXPECT_EQ(copy->count(), 2u);
    // Index 1 is where s sits in the original, after the insertion at the front.
    EXPECT_NE(copy->objectAtIndex(1), s);  // a deep copy
    copy->release();
}

TEST(CCObjectTest, ReleaseBelowZeroIsCaughtInTheTestBuild)
{
    testkit::Harness h;
    h.captureAsserts(true);
    // An object the program owns on the stack never reaches zero by release, so a count that is
    // already zero stands for an over-release.
    struct Probe : public CCObject
    {
        void forceZero() { m_uReference = 0; }
    } probe;
    probe.forceZero();
    probe.release();
    ASSERT_EQ(h.failedAsserts().size(), 1u);
    EXPECT_NE(h.failedAsserts()[0].find("reference count"), std::string::npos);
}

TEST(CCGeometryTest, RectanglesIncludeTheirEdges)
{
    // Origin (10, 20) and size 30 by 40 put the far corner at (40, 60). Touching that corner
    // counts as an intersection, while starting at x = 41 leaves a gap.
    CCRect r(10, 20, 30, 40);
    struct
    {
        CCPoint p;
        bool inside;
    } cases[] = {
        {ccp(10, 20), true}, {ccp(40, 60), true}, {ccp(40, 20), true}, {ccp(25, 40), true},
        {ccp(9.99f, 20), false}, {ccp(40.01f, 60), false}, {ccp(25, 60.01f), false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect(CCRect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(CCRect(41, 60, 5, 5)));
}

TEST(CCGeometryTest, AffineTransformsComposeAndInvert)
{
    // The translation is added to an already scaled transform, so a point is moved first and
    // scaled second: (1 + 5) * 2 = 12 and (1 + 7) * 3 = 24. The other order would give 7 and 10.
    CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformScale(CCAffineTransformIdentity, 2, 3), 5, 7);
    CCPoint p = CCPointApplyAffineTransform(ccp(1, 1), t);
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 24);
    CCPoint back = CCPointApplyAffineTransform(p, CCAffineTransformInvert(t));
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(CCStringTest, NumericAndBooleanReads)
{
    testkit::Harness h;
    // Numbers are read from the leading part and cut toward zero, so "-3.5" gives -3. The boolean
    // follows the text instead: "abc" reads as 0 but is true, and only the empty string, "0" and
    // "false" are false among these cases.
    struct
    {
        const char* text;
        int i;
        float f;
        bool b;
    } cases[] = {
        {"", 0, 0.f, false}, {"0", 0, 0.f, false}, {"false", 0, 0.f, false}, {"12", 12, 12.f, true},
        {"-3.5", -3, -3.5f, true}, {"abc", 0, 0.f, true},
    };
    for (const auto& c : cases) {
        CCString* s = CCString::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_FLOAT_EQ(s->floatValue(), c.f) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    EXPECT_STREQ(CCString::createWithFormat("%d-%s", 7, "x")->getCString(), "7-x");
}
