#include <gtest/gtest.h>

#include <string>

#include "Game/TNMathMethod.h"
#include "Table/Table.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "base/CCConsole.h"

USING_NS_CC;

namespace {

class TablePoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CCConsoleCapture::clear();
        CCConsoleCapture::setQuiet(true);
    }
    void TearDown() override
    {
        CTableManager::purgeShared();
        CCConsoleCapture::setQuiet(false);
    }

    // Loads a "str" table of (keyword, GBK text) rows and builds the pool.
    static void loadStr(const std::string& rows)
    {
        std::string bytes = "id\tkey\ttext\nint\tstring\tstring\n" + rows;
        CTableManager::shared()->loadTable(E_TAB_STR, bytes.data(), bytes.size());
        CTablePool::shared()->init();
    }

    static std::vector<CCMessageBoxRecord>& boxes() { return CCConsoleCapture::messageBoxes(); }
};

}  // namespace

TEST_F(TablePoolTest, KeywordsMapToUtf8Texts)
{
    // "\xD6\xD0\xCE\xC4" is GBK for the two characters U+4E2D U+6587.
    loadStr("1\tChinese\t\xD6\xD0\xCE\xC4\n2\tDup\tfirst\n3\tDup\tsecond\n4\tLines\tA\\nB\\\\nC\n"
            "5\tTab\tA\\tB\n6\tTrail\tend\\\n7\tEmpty\t\n");
    CTablePool* pool = CTablePool::shared();
    struct
    {
        const char* keyword;
        std::string text;
    } cases[] = {
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Dup", "first"},  // the first row of a keyword wins
        {"Lines", "A\nB\\\nC"},
        {"Tab", "A\\tB"},
        {"Trail", "end\\"},
        {"Empty", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, pool->getStrByKeyword(c.keyword)) << c.keyword;
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(6u, pool->getKeywordCount());
}

namespace {
int logLinesWith(const std::string& part)
{
    int n = 0;
    for (const std::string& line : CCConsoleCapture::logLines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}
}  // namespace

// A missing keyword is shown as it stands and logged once, by every lookup, and never opens a box
// (boxes stacked one per missing text on the way to a window).
TEST_F(TablePoolTest, AMissingKeywordShowsItselfAndIsLoggedOnce)
{
    loadStr("1\tKnown\tyes\n");
    CTablePool* pool = CTablePool::shared();
    EXPECT_EQ("", pool->getStrByKeyword(nullptr));
    EXPECT_EQ("", pool->getStrByKeyword(""));
    EXPECT_EQ("Unknown", pool->getStrByKeyword("Unknown"));
    EXPECT_EQ("Unknown", pool->getStrByKeyword("Unknown"));
    EXPECT_EQ("Unknown", pool->getStrByKeywordEx("Unknown", 1));
    EXPECT_EQ("Unknown", pool->formatStrByKeyword("Unknown", {1}));
    EXPECT_EQ("Level%s", pool->getStrByKeywordEx("Level%s"));
    EXPECT_EQ(1, logLinesWith("Table str couldn't find keyword Unknown: the keyword is shown instead"));
    EXPECT_EQ(0, logLinesWith("does not fit"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TablePoolTest, PoolBeforeTheTablesAnswersTheKeyword)
{
    EXPECT_EQ("Anything", CTablePool::shared()->getStrByKeyword("Anything"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(1, logLinesWith("couldn't find keyword Anything"));
}

TEST_F(TablePoolTest, FormattedTexts)
{
    std::string longFormat(300, 'x');
    loadStr("1\tLevel\tLevel %d needed\n2\tLong\t" + longFormat + "%s\n3\tWrites\tabc%n\n4\tPercent\t100%%\n");
    CTablePool* pool = CTablePool::shared();
    EXPECT_EQ("Level 15 needed", pool->getStrByKeywordEx("Level", 15));
    std::string arg(700, 'y');
    std::string whole = pool->getStrByKeywordEx("Long", arg.c_str());
    EXPECT_EQ(1000u, whole.size());
    EXPECT_EQ(longFormat + arg, whole);
    EXPECT_EQ("100%", pool->getStrByKeywordEx("Percent"));
    // A %n in a data file would write through an argument: refused.
    int target = 0;
    EXPECT_EQ("", pool->getStrByKeywordEx("Writes", &target));
    EXPECT_EQ(0, target);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TablePoolTest, TablesByIdentifier)
{
    CTableManager* mgr = CTableManager::shared();
    EXPECT_EQ(nullptr, mgr->getResTabData(E_TAB_AUDIO));
    EXPECT_TRUE(mgr->loadTable(E_TAB_UI, "h\nint\n1\n", 8));
    EXPECT_NE(nullptr, mgr->getResTabData(E_TAB_UI));
    EXPECT_EQ(nullptr, mgr->getResTabData((E_TabFile)4));
    EXPECT_EQ(nullptr, mgr->getResTabData((E_TabFile)-1));
    // A failed table shows its open error and is absent; loading it again replaces the entry.
    EXPECT_FALSE(mgr->loadTable(E_TAB_UI, "", 0));
    EXPECT_EQ(nullptr, mgr->getResTabData(E_TAB_UI));
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Open table ui error!", boxes()[0].text);
    EXPECT_EQ("Failed", boxes()[0].title);
    // Clearing drops the tables and the pool built from them.
    loadStr("1\tK\tv\n");
    mgr->clear();
    EXPECT_EQ(nullptr, mgr->getResTabData(E_TAB_STR));
    EXPECT_EQ(0u, CTablePool::shared()->getKeywordCount());
}

TEST_F(TablePoolTest, MultiplyLabelGoesThroughThePool)
{
    EXPECT_EQ("", CTNMathMethod::getNumXMultiple(3, 2));
    loadStr("1\tMultiply\t%dx%d\n");
    EXPECT_EQ("3x2", CTNMathMethod::getNumXMultiple(3, 2));
    CTableManager::purgeShared();
    EXPECT_EQ("", CTNMathMethod::getNumXMultiple(3, 2));
}
