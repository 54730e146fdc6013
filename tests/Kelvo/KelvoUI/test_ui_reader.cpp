/*
 * Checks how layout files become CUIInterfaceData records. Most tests write a text, fetch its data
 * by path through the shared CUIDataManager, and inspect the node records, which refer to their
 * children by tag, as the layout does to its roots. Counting file utilities show how often a path
 * was really read. Two tests go on to build a page from the same file, to show that whatever the
 * reader leaves out does not upset the widgets built from the records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIDataSerializer.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINodeData.h"
#include "base/CCDictionary.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using uitest::layout;
using uitest::node;

namespace {

class UIReader : public ::testing::Test
{
protected:
    void SetUp() override { uitest::installCountingFileUtils(); }

    CUIInterfaceData* load(const std::string& name, const std::string& text)
    {
        EXPECT_TRUE(dir.write(name, text));
        // Data is kept per path, so a test has to use a new name for each text; a second text
        // under a used name would not be read.
        return CUIDataManager::shared()->getUIInterfaceData(dir.file(name).c_str());
    }
    CUINodeBaseData* byName(CUIInterfaceData* data, const std::string& name)
    {
        CCDictionary* dict = data->m_pNodeDataDict;
        CCDictElement* e = nullptr;
        CCDICT_FOREACH(dict, e)
        {
            CUINodeBaseData* d = static_cast<CUINodeBaseData*>(e->getObject());
            // Returns the first record with the name, or null if there is none, which is also how
            // a test proves that a node was left out.
            if (d->m_strName == name) return d;
        }
        return nullptr;
    }

    testkit::Harness h;
    testkit::TempDir dir;
};

}  // namespace

TEST_F(UIReader, OneReadPerPathTextAndTagsInDocumentOrder)
{
    // Read in document order the nodes are A, C, D, B: a child gets its tag before the next
    // sibling of its parent does.
    std::string text = layout(node("UICustom", "A", {"AbsoluteSize=w:10 h:20"},
                                   node("UITexture", "C", {"Image=c.png"}) + node("UIText", "D", {})) +
                              node("UICustom", "B", {}));
    CUIInterfaceData* first = load("win.uii", text);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CUIDataManager::shared()->getUIInterfaceData(dir.file("win.uii").c_str()), first);
    // Two requests, one read: the second was answered from the kept data.
    EXPECT_EQ(uitest::fileReads(dir.file("win.uii")), 1);
    EXPECT_EQ(first->m_strName, dir.file("win.uii"));
    EXPECT_EQ(first->m_sizePlatform.width, 960);
    EXPECT_EQ(first->m_sizePlatform.height, 640);

    CUINodeBaseData *a = byName(first, "A"), *b = byName(first, "B"), *c = byName(first, "C"), *d = byName(first, "D");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(first->m_vecRootTag, (std::vector<int>{a->m_nTag, b->m_nTag}));
    EXPECT_EQ(a->m_vecChildTag, (std::vector<int>{c->m_nTag, d->m_nTag}));
    EXPECT_TRUE(a->m_nTag < c->m_nTag && c->m_nTag < d->m_nTag && d->m_nTag < b->m_nTag);
    EXPECT_EQ(a->m_rectAbsolute.size.height, 20);
    EXPECT_EQ(static_cast<CUINodeData_Texture*>(c)->m_strImage, "c.png");
    EXPECT_EQ(d->getUINodeType(), E_UINodeType_Text);

    // The same file under another path text is another layout, read again, with later tags.
    std::string other = dir.path() + "./win.uii";
    CUIInterfaceData* second = CUIDataManager::shared()->getUIInterfaceData(other.c_str());
    ASSERT_NE(second, first);
    EXPECT_EQ(uitest::fileReads(other), 1);
    ASSERT_EQ(second->m_vecRootTag.size(), 2u);
    // B has the highest tag of the first layout, so being greater than B's means greater than each
    // tag there. Tags go on counting across layouts instead of starting over.
    EXPECT_GT(second->m_vecRootTag.front(), b->m_nTag);
    // A tag of the other layout is no record of this one.
    EXPECT_EQ(first->getUINodeDataByTag(second->m_vecRootTag.front()), nullptr);
    EXPECT_EQ(first->getUINodeDataByTag(-1), nullptr);
}

TEST_F(UIReader, PropertiesApplyToTheInnermostOpenNode)
{
    // Both P and K are still open when K's position is read, and it goes to K. Once K closes,
    // Enable goes to P, and so does the Visible inside Other. The first Visible and the last
    // AbsoluteSize stand outside any node.
    CUIInterfaceData* data = load(
        "props.uii",
        "<UIWindow PlatformSize=\"w:100 h:50\"><Property Name=\"Visible\" Value=\"False\"/>"
        "<UINode Type=\"UICustom\" Name=\"P\"><Property Name=\"AbsolutePos\" Value=\"x:1 y:2\"/>"
        "<UINode Type=\"UICustom\" Name=\"K\"><Property Name=\"AbsolutePos\" Value=\"x:5 y:6\"/></UINode>"
        "<Property Name=\"Enable\" Value=\"False\"/><Other><Property Name=\"Visible\" Value=\"False\"/></Other>"
        "</UINode><Property Name=\"AbsoluteSize\" Value=\"w:9 h:9\"/></UIWindow>");
    CUINodeBaseData *p = byName(data, "P"), *k = byName(data, "K");
    ASSERT_TRUE(p && k);
    // After the closed child: the parent. Inside an unknown element: still the parent.
    EXPECT_FALSE(p->m_bEnable);
    EXPECT_FALSE(p->m_bVisible);
    EXPECT_TRUE(k->m_bEnable);
    // K stays visible, so the property standing before the first node is not saved up for nodes
    // opened later.
    EXPECT_TRUE(k->m_bVisible);
    EXPECT_EQ(k->m_rectAbsolute.origin.x, 5);
    EXPECT_EQ(p->m_rectAbsolute.origin.x, 1);
    // Outside every node: ignored.
    EXPECT_EQ(p->m_rectAbsolute.size.width, 0);
    EXPECT_EQ(data->m_sizePlatform.width, 100);
}

TEST_F(UIReader, EmptyMissingAndBrokenFiles)
{
    // No design size.
    CUIInterfaceData* sizeless = load("sizeless.uii", "<UIWindow><UINode Type=\"UICustom\" Name=\"A\"/></UIWindow>");
    EXPECT_EQ(sizeless->m_sizePlatform.width, 0);
    EXPECT_EQ(sizeless->m_sizePlatform.height, 0);
    // A missing design size does not stop the nodes from being read.
    EXPECT_EQ(sizeless->m_vecRootTag.size(), 1u);

    // No path.
    EXPECT_EQ(CUIDataManager::shared()->getUIInterfaceData(""), nullptr);
    EXPECT_EQ(CUIDataManager::shared()->getUIInterfaceData(nullptr), nullptr);
    // An empty path is turned down before any file access.
    EXPECT_EQ(uitest::fileReads(""), 0);
    EXPECT_FALSE(CUIDataSerializer::shared()->loadUIInterfaceData(nullptr, "x.uii"));

    // A missing file: an empty layout, kept, and not read again.
    std::string missing = dir.file("missing.uii");
    CUIInterfaceData* empty = CUIDataManager::shared()->getUIInterfaceData(missing.c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->m_vecRootTag.empty());
    EXPECT_EQ(empty->m_pNodeDataDict->count(), 0u);
    EXPECT_EQ(CUIDataManager::shared()->getUIInterfaceData(missing.c_str()), empty);
    // Two requests and one read: a failed read is remembered like a successful one.
    EXPECT_EQ(uitest::fileReads(missing), 1);

    // A document broken half way keeps what came before the fault.
    CUIInterfaceData* broken =
        load("broken.uii", "<UIWindow PlatformSize=\"w:10 h:10\"><UINode Type=\"UICustom\" Name=\"A\">"
                           "<Property Name=\"Visible\" Value=\"False\"/></UINode><UINode Type=\"UICustom\" Name=\"B\"");
    // A is complete and counts. B's start tag is cut off before its closing bracket, so B never
    // becomes a node.
    ASSERT_EQ(broken->m_vecRootTag.size(), 1u);
    EXPECT_FALSE(byName(broken, "A")->m_bVisible);
    EXPECT_TRUE(h.logContains("broken.uii"));
}

// A node of no known kind is logged and left out with everything inside it; the rest of the
// layout is built, and no page ever meets a missing record.
TEST_F(UIReader, UnknownKindsAreLeftOutWithTheirSubtree)
{
    // Makes the exact tags below predictable, whatever layouts were loaded before.
    CUIDataManager::resetTagCounterForTest();
    std::string text = layout(
        node("UICustom", "A", {},
             node("UIButton", "Odd", {"Visible=False"},
                  node("UICustom", "Inner", {}, node("UITexture", "Deeper", {}))) +
                 node("UITexture", "C", {})) +
        node("UIText", "B", {"Text=b"}));
    CUIInterfaceData* data = load("odd.uii", text);
    EXPECT_TRUE(h.logContains("\"Odd\" of unknown type \"UIButton\""));
    // Only the outermost unknown node is reported; the known kinds inside it go without a line of
    // their own.
    EXPECT_FALSE(h.logContains("Inner"));
    EXPECT_EQ(data->m_pNodeDataDict->count(), 3u);
    CUINodeBaseData *a = byName(data, "A"), *b = byName(data, "B"), *c = byName(data, "C");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(byName(data, "Inner"), nullptr);
    EXPECT_EQ(a->m_vecChildTag, std::vector<int>{c->m_nTag});
    EXPECT_EQ(data->m_vecRootTag, (std::vector<int>{a->m_nTag, b->m_nTag}));
    // The unknown node used up a tag, its contents none.
    EXPECT_EQ(a->m_nTag, 1);
    EXPECT_EQ(c->m_nTag, 3);
    EXPECT_EQ(b->m_nTag, 4);

    CUIInterface* page = CUIInterface::createUIInterface(dir.file("odd.uii").c_str(), true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getUINodeDict()->count(), 3u);
    EXPECT_NE(page->getUINodeByName("C"), nullptr);
    // C still finds its parent although the sibling before it was dropped.
    EXPECT_EQ(page->getUINodeByName("C")->getParentTag(), page->getUINodeByName("A")->getTag());
}

TEST_F(UIReader, DeepNestingStopsAtTheParserLimitAndStillBuilds)
{
    std::string open, close;
    // The closing tags are all alike, so appending both strings in one loop still gives a properly
    // nested text.
    for (int i = 0; i < 2000; ++i) {
        open += "<UINode Type=\"UICustom\" Name=\"N" + std::to_string(i) + "\">";
        close += "</UINode>";
    }
    CUIInterfaceData* data = load("deep.uii", layout(open + close));
    unsigned int records = data->m_pNodeDataDict->count();
    // The exact depth is the parser's affair and is not fixed here; the test only asks that some
    // nodes are kept and that the limit is reached before 2000.
    EXPECT_GT(records, 0u);
    EXPECT_LT(records, 2000u);
    CUIInterface* page = CUIInterface::createUIInterface(dir.file("deep.uii").c_str(), true);
    ASSERT_NE(page, nullptr);
    // One widget for each record: the page is built down to the last node read, and the cut leaves
    // no child without its record.
    EXPECT_EQ(page->getUINodeDict()->count(), records);
}
