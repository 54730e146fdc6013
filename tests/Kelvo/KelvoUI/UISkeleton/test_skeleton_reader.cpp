/*
 * Checks how skeleton XML becomes a stored record, and then how the record's parts answer for a
 * given frame. The file tests write XML into the fixture's folder and load it through the shared
 * cache; they borrow the returned pointers and never release them. The last two tests build parts
 * directly in memory and need neither files nor the fixture. Loads within one test share the
 * cache, so each file there needs its own name unless the test is about getting the same record
 * back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "modules/UISkeleton/KeyFrameData.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "modules/UISkeleton/SkeletonDataSerializer.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"
#include "skeleton_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using skeltest::sdp;

namespace {

class SkeletonReaderTest : public skeltest::SkeletonTest
{
protected:
    CSkeletonKeyFrameData* load(const std::string& file, std::string* key = nullptr)
    {
        // The marker shows whether the cache wrote a key: it survives a load that is turned away
        // for having no key.
        std::string k = "(unchanged)";
        CSkeletonKeyFrameData* data = CSkeletonDataCache::shared()->LoadSkeletonParts(file.c_str(), k);
        if (key) *key = k;
        return data;
    }
};

// The index is a position in the sorted array, not a frame number, and the caller must keep it
// below the count.
CKeyFrameData* keyFrame(CSpriteKeyFrameData* part, unsigned int i)
{
    return static_cast<CKeyFrameData*>(part->m_pKeyFrames->objectAtIndex(i));
}

// This is an opening tag only; the text that follows it must close SkeletonAction.
const char* const kTwelveAt24 = "<SkeletonAction TotalFrame=\"12\" Rate=\"24\">";

}  // namespace

// Each case is one small file and what its record must hold.
TEST_F(SkeletonReaderTest, SmallFilesReadAsTheFormatSays)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::string text;
        // The check runs after the shared assertions on the key and name, so it can count on a
        // non-null record.
        std::function<void(CSkeletonKeyFrameData*)> check;
    };
    const std::vector<Case> cases = {
        {"rate 0 is 1 frame per second", "rate0.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>"
             "<SkeletonAction TotalFrame=\"8\" Rate=\"0\"><NodeData Tag=\"1\"/></SkeletonAction>"),
         [](CSkeletonKeyFrameData* d) {
             EXPECT_EQ(d->m_uFrameCount, 8u);
             EXPECT_EQ(d->m_uFrameRate, 1u);
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(1)->m_uFrameRate, 1u);
             // One tick per frame is 1 / 1; the raised rate also keeps this division away from
             // zero.
             EXPECT_FLOAT_EQ(d->GetSpriteKeyFrameDataByTag(1)->GetTicksPerFrame(), 1.0f);
         }},
        {"a part without NodeData keeps 1 frame at 30", "nodata.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/><NodeName Tag=\"2\" Name=\"lone\"/></SkeletonTree>" +
             std::string(kTwelveAt24) + "<NodeData Tag=\"1\" AnchorX=\"0.5\" AnchorY=\"0.25\"/></SkeletonAction>"),
         [](CSkeletonKeyFrameData* d) {
             CSpriteKeyFrameData* withData = d->GetSpriteKeyFrameDataByTag(1);
             CSpriteKeyFrameData* lone = d->GetSpriteKeyFrameDataByTag(2);
             ASSERT_NE(lone, nullptr);
             // Part 1 takes 12 and 24 from the SkeletonAction around its NodeData. Part 2 exists
             // only through its NodeName, so it never picks these up and has no parent.
             EXPECT_EQ(withData->m_uFrameCount, 12u);
             EXPECT_EQ(withData->m_uFrameRate, 24u);
             EXPECT_TRUE(withData->m_anchorPoint.equals(ccp(0.5f, 0.25f)));
             EXPECT_EQ(lone->m_uFrameCount, 1u);
             EXPECT_EQ(lone->m_uFrameRate, 30u);
             EXPECT_EQ(lone->m_strName, "lone");
             EXPECT_EQ(lone->m_nParentTag, -1);
         }},
        {"without SkeletonAction, or with NodeData before it, the defaults hold", "noaction.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>"
             "<NodeData Tag=\"1\"><FrameData Frame=\"0\" ScaleX=\"1\" ScaleY=\"1\"/></NodeData>"
             "<SkeletonAction TotalFrame=\"40\" Rate=\"10\"/>"),
         [](CSkeletonKeyFrameData* d) {
             EXPECT_EQ(d->m_uFrameCount, 40u);
             // The part copies count and rate when its NodeData is read. Here SkeletonAction comes
             // later, so the skeleton gets 40 while the part stays at 1, though its key frame is
             // still stored.
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(1)->m_uFrameCount, 1u);
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(1)->m_uFrameRate, 30u);
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(1)->m_pKeyFrames->count(), 1u);
         }},
        {"missing floats are 0, colour and opacity are low bytes", "values.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>" + std::string(kTwelveAt24) +
             "<NodeData Tag=\"1\"><FrameData Frame=\"3\" PosX=\"2.5\" Rot=\"45\" Color=\"r=10; g=20\" Opacity=\"300\"/>"
             "<FrameData Frame=\"5\" Color=\"r=300; g=-1; b=7\" Visible=\"0\"/></NodeData></SkeletonAction>"),
         [](CSkeletonKeyFrameData* d) {
             CSpriteKeyFrameData* p = d->GetSpriteKeyFrameDataByTag(1);
             ASSERT_EQ(p->m_pKeyFrames->count(), 2u);
             CKeyFrameData* k = keyFrame(p, 0);
             EXPECT_EQ(k->getFrame(), 3u);
             EXPECT_FLOAT_EQ(k->m_pos.x, 2.5f);
             EXPECT_FLOAT_EQ(k->m_fRotation, 45);
             // An absent scale reads as 0, not 1, which would shrink the part to nothing. Files
             // meant to be seen must write both scales out.
             EXPECT_EQ(k->m_fScaleX, 0.0f);
             EXPECT_EQ(k->m_fScaleY, 0.0f);
             EXPECT_EQ(k->m_color.r, 10);
             EXPECT_EQ(k->m_color.g, 20);
             EXPECT_EQ(k->m_color.b, 0);
             // 300 is 256 + 44, so the low byte is 44; the red of 300 below ends the same way, and
             // a green of -1 becomes 255.
             EXPECT_EQ(k->m_cOpacity, 44);
             EXPECT_TRUE(k->m_bVisible);
             CKeyFrameData* k5 = keyFrame(p, 1);
             EXPECT_EQ(k5->m_color.r, 44);
             EXPECT_EQ(k5->m_color.g, 255);
             EXPECT_EQ(k5->m_color.b, 7);
             // This entry has no Opacity and gets full opacity, unlike the missing floats, which
             // become 0. A missing Visible likewise means visible, as in the first entry.
             EXPECT_EQ(k5->m_cOpacity, 255);
             EXPECT_FALSE(k5->m_bVisible);
         }},
        {"a second FrameData for a frame keeps its floats and the first one's colour", "twice.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>" + std::string(kTwelveAt24) +
             "<NodeData Tag=\"1\"><FrameData Frame=\"4\" PosX=\"9\" ScaleX=\"2\" Color=\"r=1; g=2; b=3\" Opacity=\"7\"/>"
             "<FrameData Frame=\"4\" PosY=\"5\" ScaleY=\"3\"/></NodeData></SkeletonAction>"),
         [](CSkeletonKeyFrameData* d) {
             CSpriteKeyFrameData* p = d->GetSpriteKeyFrameDataByTag(1);
             ASSERT_EQ(p->m_pKeyFrames->count(), 1u);
             CKeyFrameData* k = keyFrame(p, 0);
             // The second entry has no PosX, so the 9 of the first is overwritten with 0, and
             // ScaleX goes from 2 to 0. Colour and opacity are touched only when their attributes
             // are present, so 3 and 7 survive.
             EXPECT_EQ(k->m_pos.x, 0.0f);
             EXPECT_FLOAT_EQ(k->m_pos.y, 5);
             EXPECT_EQ(k->m_fScaleX, 0.0f);
             EXPECT_FLOAT_EQ(k->m_fScaleY, 3);
             EXPECT_EQ(k->m_color.b, 3);
             EXPECT_EQ(k->m_cOpacity, 7);
         }},
        {"key frames sort by number, a negative one last", "order.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>" + std::string(kTwelveAt24) +
             "<NodeData Tag=\"1\"><FrameData Frame=\"8\"/><FrameData Frame=\"-1\"/><FrameData Frame=\"2\"/>"
             "<FrameData Frame=\"5\"/></NodeData></SkeletonAction>"),
         [](CSkeletonKeyFrameData* d) {
             CSpriteKeyFrameData* p = d->GetSpriteKeyFrameDataByTag(1);
             std::vector<unsigned int> frames;
             for (unsigned int i = 0; i < p->m_pKeyFrames->count(); ++i) frames.push_back(keyFrame(p, i)->getFrame());
             // Frame numbers are unsigned: -1 turns into 0xffffffff, the largest value, and so
             // sorts behind 8.
             EXPECT_EQ(frames, (std::vector<unsigned int>{2, 5, 8, 0xffffffffu}));
         }},
        {"the tree: a NodeTier without ParentTag is a child of tag 0", "tree.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"0\" ParentTag=\"-1\"/><NodeTier Tag=\"4\"/>"
             "<NodeTier Tag=\"6\" ParentTag=\"4\"/><NodeTier Tag=\"7\" ParentTag=\"99\"/>"
             "<NodeTier Tag=\"-1\" ParentTag=\"-1\"/></SkeletonTree>"),
         [](CSkeletonKeyFrameData* d) {
             ASSERT_EQ(d->GetSpriteKeyFrameDataNum(), 5u);
             // Tag 4 has no ParentTag, which reads as 0 and not as -1, so it hangs under part 0
             // instead of becoming a root.
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(4)->m_nParentTag, 0);
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(0)->m_vecChildTag, (std::vector<int>{4}));
             EXPECT_EQ(d->GetSpriteKeyFrameDataByTag(4)->m_vecChildTag, (std::vector<int>{6}));
             // Tag -1 draws a fresh tag above the skeleton's others from the shared counter.
             int fresh = d->GetSpriteKeyFrameDataByIndex(4)->m_nTag;
             // The largest tag in the file is 7, so the fresh one is 8. The part is fetched by
             // index because its tag is not known beforehand.
             EXPECT_EQ(fresh, 8);
             EXPECT_EQ(d->m_vecRootTag, (std::vector<int>{0, fresh}));  // 7's parent is unknown
             EXPECT_EQ(d->GetSpriteKeyFrameDataByIndex(5), nullptr);
         }},
        {"a fresh tag after the largest one saturates instead of overflowing", "maxtag.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"2147483647\" ParentTag=\"-1\"/><NodeTier Tag=\"-1\" ParentTag=\"-1\"/>"
             "</SkeletonTree>"),
         [](CSkeletonKeyFrameData* d) {
             ASSERT_EQ(d->GetSpriteKeyFrameDataNum(), 2u);
             // One above 2147483647 does not fit an int, so the fresh tag stays at the maximum and
             // both parts carry the same one. Only the index still tells them apart.
             EXPECT_EQ(d->GetSpriteKeyFrameDataByIndex(1)->m_nTag, 2147483647);
         }},
        {"image changes are filed under the cache key; unknown tags and stray leaves are ignored", "images.sdp",
         sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>"
             "<FrameData Frame=\"0\" Name=\"stray.png\"/>"
             "<SkeletonSkin><KeyFrameAnim Tag=\"1\"><FrameData Frame=\"8\" Name=\"b.png\"/>"
             "<FrameData Frame=\"0\" Name=\"a.png\"/><Other><FrameData Frame=\"3\" Name=\"c.png\"/></Other>"
             "</KeyFrameAnim><KeyFrameAnim Tag=\"5\"><FrameData Frame=\"1\" Name=\"x.png\"/></KeyFrameAnim>"
             "<NodeData Tag=\"1\"><FrameData Frame=\"2\"/></NodeData></SkeletonSkin>"),
         [](CSkeletonKeyFrameData* d) {
             CSpriteKeyFrameData* p = d->GetSpriteKeyFrameDataByTag(1);
             // "Other" is not a container: its FrameData belongs to the KeyFrameAnim.
             CCArray* set = p->GetKeyFrameAnimationArray("images");
             ASSERT_NE(set, nullptr);
             // The three are frames 8, 0 and 3. The stray leaf ahead of the skin and the entry for
             // tag 5 add nothing.
             ASSERT_EQ(set->count(), 3u);
             EXPECT_EQ(p->GetKeyFrameAnimation(set, 0)->GetTextureName(), "a.png");
             EXPECT_EQ(p->GetKeyFrameAnimation(set, 3)->GetTextureName(), "c.png");
             // Frame 9 has no entry of its own, so the one at 8 answers; being last also shows
             // that the entries were sorted, as the file lists 8 first.
             EXPECT_EQ(p->GetKeyFrameAnimation(set, 9)->GetTextureName(), "b.png");
             // A NodeData placed inside SkeletonSkin still reaches part 1 and adds its key frame
             // at 2.
             EXPECT_EQ(p->m_pKeyFrames->count(), 1u);
             // Image changes for tag 5 do not create a part; the count stays at the one NodeTier.
             EXPECT_EQ(d->GetSpriteKeyFrameDataNum(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file, c.text);
        // The counter is shared by the whole process, so without the reset a case's fresh tag
        // could depend on the cases run before it.
        CSkeletonKeyFrameData::resetPartCounterForTest();
        std::string key;
        CSkeletonKeyFrameData* d = load(c.file, &key);
        ASSERT_NE(d, nullptr);
        // Dropping the four characters of ".sdp" gives the expected key: "rate0.sdp" is cached as
        // "rate0".
        EXPECT_EQ(key, std::string(c.file).substr(0, std::string(c.file).size() - 4));
        EXPECT_EQ(d->GetName(), key);
        c.check(d);
    }
    EXPECT_FALSE(h.logContains("Failed"));
}

// The cache key is the name without folder and extension; paths are never compared.
TEST_F(SkeletonReaderTest, OneNameGivesOneCachedRecordWhateverTheFolderOrExtension)
{
    write("xiaoshi.sdp", sdp("<SkeletonAction TotalFrame=\"12\" Rate=\"24\"/>"));
    // The two files share a key but differ in their frame counts, 12 and 99, so the count tells
    // which one was read.
    write("a/b/xiaoshi.sdp", sdp("<SkeletonAction TotalFrame=\"99\" Rate=\"5\"/>"));
    std::string key;
    CSkeletonKeyFrameData* first = load("xiaoshi.sdp", &key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(key, "xiaoshi");
    EXPECT_EQ(first->m_uFrameCount, 12u);
    // The .xml name and the /elsewhere path match no file written here, so a hit can come only
    // from the key.
    for (const char* name : {"a/b/xiaoshi.sdp", "xiaoshi.xml", "xiaoshi", "/elsewhere/xiaoshi.sdp"}) {
        SCOPED_TRACE(name);
        std::string k;
        EXPECT_EQ(load(name, &k), first);
        EXPECT_EQ(k, "xiaoshi");
    }
    EXPECT_EQ(first->m_uFrameCount, 12u);

    // No key: nothing read, the key left alone.
    std::string untouched;
    // Without folder and extension nothing is left of this name, so there is no key to file a
    // record under.
    EXPECT_EQ(load("folder/.sdp", &untouched), nullptr);
    EXPECT_EQ(untouched, "(unchanged)");
    EXPECT_EQ(load("", &untouched), nullptr);
}

// A failed read keeps the record it gave, empty or partly filled, for the rest of the process.
TEST_F(SkeletonReaderTest, FailedReadsKeepWhatWasReadAndAreNotRetried)
{
    // NodeData is still open when the root's end tag arrives, so parsing fails there. The tree and
    // the SkeletonAction attributes have been handled by then, and they stay in the record.
    write("broken.sdp", sdp("<SkeletonTree><NodeTier Tag=\"3\" ParentTag=\"-1\"/></SkeletonTree>"
                            "<SkeletonAction TotalFrame=\"7\" Rate=\"5\"><NodeData Tag=\"3\"></SkeletonParts>"));
    CSkeletonKeyFrameData* broken = load("broken.sdp");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(h.logContains("cocos2d : ReadSkeletonParts: Failed"));
    EXPECT_EQ(broken->m_uFrameCount, 7u);
    EXPECT_EQ(broken->GetSpriteKeyFrameDataNum(), 1u);
    // The root list is filled in although the parse failed, so a partial record can still be
    // walked from its roots.
    EXPECT_EQ(broken->m_vecRootTag, (std::vector<int>{3}));

    CSkeletonKeyFrameData* missing = load("missing.sdp");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetSpriteKeyFrameDataNum(), 0u);
    // The file is now present and valid, yet the load returns the same empty record: the failure
    // took the key "missing".
    write("missing.sdp", sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>"));
    EXPECT_EQ(load("missing.sdp"), missing);
    EXPECT_EQ(missing->GetSpriteKeyFrameDataNum(), 0u);

    // Outside a read the reader ignores every event.
    const char* tier[] = {"Tag", "1", "ParentTag", "-1", nullptr};
    // Attributes come as name and value pairs closed by a null. No load is running here, so there
    // is no record for the new part to go into.
    CSkeletonDataSerializer::shared()->startElement(nullptr, "NodeTier", tier);
    CSkeletonDataSerializer::shared()->endElement(nullptr, "NodeData");
    EXPECT_EQ(missing->GetSpriteKeyFrameDataNum(), 0u);
}

// Interpolation between the frames around a frame number.
TEST(SkeletonKeyFrameTest, LerpFollowsTheTwoKeyFramesAroundTheFrame)
{
    CSpriteKeyFrameData part;
    CKeyFrameData* k10 = part.CreateKeyFrameData(10);
    k10->m_cOpacity = 0;
    k10->m_bVisible = false;
    k10->m_pos = ccp(0, 100);
    k10->m_color = ccc3(0, 100, 255);
    CKeyFrameData* k20 = part.CreateKeyFrameData(20);
    k20->m_cOpacity = 255;
    k20->m_bVisible = true;
    k20->m_pos = ccp(50, 100);
    k20->m_color = ccc3(255, 100, 0);
    // Asking again for an existing frame returns its key frame instead of adding a duplicate.
    EXPECT_EQ(part.CreateKeyFrameData(10), k10);

    // Bytes are interpolated in floating point and truncated: 127.5 is 127 going up or down.
    struct Case
    {
        float frame;
        int opacity;
        bool visible;
        float x;
        int red, blue;
    };
    // Frames before 10 and after 20 hold the nearer key frame. Visibility is not blended: it stays
    // that of frame 10 until 20 is reached. At 19.9 the share is 0.99, so opacity is 252.45 cut to
    // 252, blue is 2.55 cut to 2, and x is 49.5.
    const Case cases[] = {
        {0, 0, false, 0, 0, 255},         {10, 0, false, 0, 0, 255},    {15, 127, false, 25, 127, 127},
        {19.9f, 252, false, 49.5f, 252, 2}, {20, 255, true, 50, 255, 0}, {25, 255, true, 50, 255, 0},
    };
    // 77 matches neither key frame, so the check after each Lerp shows that the target keeps its
    // own frame number.
    CKeyFrameData out(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CKeyFrameData* from = nullptr;
        CKeyFrameData* to = nullptr;
        ASSERT_TRUE(part.GetKeyFrameData(c.frame, &from, &to));
        out.Lerp(*from, *to, c.frame);
        EXPECT_EQ(out.m_cOpacity, c.opacity);
        EXPECT_EQ(out.m_bVisible, c.visible);
        EXPECT_NEAR(out.m_pos.x, c.x, 1e-3);
        EXPECT_EQ(out.m_pos.y, 100.0f);
        EXPECT_EQ(out.m_color.r, c.red);
        EXPECT_EQ(out.m_color.g, 100);
        EXPECT_EQ(out.m_color.b, c.blue);
        EXPECT_EQ(out.getFrame(), 77u);
    }
    CSpriteKeyFrameData empty;
    CKeyFrameData* from = nullptr;
    CKeyFrameData* to = nullptr;
    // With no key frames there is no pair to give, so a caller must test the result before using
    // the pointers.
    EXPECT_FALSE(empty.GetKeyFrameData(3, &from, &to));
}

TEST(SkeletonKeyFrameTest, TheImageInForceIsTheLastAtOrBeforeTheFrame)
{
    CSpriteKeyFrameData part;
    // The set has to be created first; adding an entry does not make one on its own.
    EXPECT_EQ(part.CreateKeyFrameAnimation("set", 0), nullptr);  // no such set yet
    EXPECT_EQ(part.CreateKeyFrameAnimationArray(nullptr), nullptr);
    CCArray* early = part.CreateKeyFrameAnimationArray("early");
    CCArray* late = part.CreateKeyFrameAnimationArray("late");
    CKeyFrameAnimation* e0 = part.CreateKeyFrameAnimation("early", 0);
    CKeyFrameAnimation* e8 = part.CreateKeyFrameAnimation("early", 8);
    CKeyFrameAnimation* l3 = part.CreateKeyFrameAnimation("late", 3);
    CKeyFrameAnimation* l8 = part.CreateKeyFrameAnimation("late", 8);
    EXPECT_EQ(part.CreateKeyFrameAnimation("early", 8), e8);
    for (unsigned int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(part.GetKeyFrameAnimation(early, f), f < 8 ? e0 : e8);
        // The late set starts at 3, so nothing lies at or before frames 0 to 2, and its first
        // entry stands in for them.
        EXPECT_EQ(part.GetKeyFrameAnimation(late, f), f < 8 ? l3 : l8);
    }
    EXPECT_EQ(part.GetKeyFrameAnimation(nullptr, 1), nullptr);
    EXPECT_EQ(part.GetKeyFrameAnimation(CCArray::create(), 1), nullptr);
    EXPECT_FALSE(part.InsertKeyFrame(early, nullptr));
    // Frame 0 is already taken in this set, by this very entry, so inserting it again is refused.
    EXPECT_FALSE(part.InsertKeyFrame(early, e0));
}
