/*
 * Checks that the audio, str, ui and filterWord tables come out of the table manager the same
 * whether they are read as plain files or out of the packed data file, and how a start behaves
 * when one is absent. ShippedTables reads the real resources, while TableTree writes a small
 * resource folder, packs it and hands it to the shell. The resources must be chosen before
 * CTableManager::init, which loads through them. Teardown purges the shared manager so that the
 * next case loads its own tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Game/TNMathMethod.h"
#include "Table/Table.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "base_inc/KVMethod.h"
#include "cocos2d.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"
#include "shell_resources.h"
#include "table_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace tabletest;
using shelltest::Shell;
using shelltest::useResources;

namespace {

// gtest appends this to the case name, so the two results must differ and hold only letters,
// digits or underscores.
std::string modeName(const testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; }

// Every keyword the shell's own windows and requests look up.
const char* const kShellKeywords[] = {
    "PlayWithoutNetwork", "WithoutNetwork", "LoginFailed", "AccOrPwdIsEmpty", "ClearUserLocalDataTip",
    "VersionPrompt", "inputUserName", "inputUserPassword", "inputUserPasswordAgain", "UserNameInvalid",
    "PasswordInvalid", "PasswordDiff", "PaymentFailed", "PaymentSucceed_LoadFailed", "PaymentSucceed_LoadSucceed",
    "MonthCard", "DiamondGet", "diamond", "Gold", "Hero", "Piece", "Dot", "Remould", "Gene", "WU", "Multiply",
    "Sync_Tip", "Sync_No_NetWork", "RequireSync_Has_NetWork", "RequireSync_No_NetWork",
};

class ShippedTables : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        useResources(app, TARNELS_RESOURCE_DIR, GetParam());
        // The result is not asserted: the shipped ui table may be absent, which makes init return
        // false while the tables tested here still load.
        CTableManager::shared()->init();
    }
    // TearDown runs before the members are destroyed, so the tables go while the harness and the
    // shell still stand.
    void TearDown() override { CTableManager::purgeShared(); }

    testkit::Harness h;
    Shell app;
};

// A resource folder of our own with the four tables, packed by the real respack, read in the
// mode package() names.
template <class Param>
class TableTree : public testing::TestWithParam<Param>
{
protected:
    // The parameter type differs between the derived fixtures, so each one picks the mode out of
    // its own parameter.
    virtual bool package() const = 0;
    // The four tables, but for the one named (none when null).
    void writeTree(const char* szMissing = nullptr)
    {
        // A failed ASSERT leaves only this function, and only because it returns void; the calling
        // test goes on.
        ASSERT_TRUE(dir.write("ResPath.xml", "<ResPath><RelativePath Name=\"tables\"/></ResPath>"));
        ASSERT_TRUE(dir.write("TexturePListConfig.txt", ""));
        const std::pair<std::string, std::string> tables[] = {
            {"audio", audio}, {"str", str}, {"ui", ui}, {"filterWord", filterWord}};
        for (const auto& table : tables) {
            // The table is skipped before the packing below, so it is absent from the folder and
            // from the package alike.
            if (szMissing && table.first == szMissing) continue;
            ASSERT_TRUE(dir.write("tables/" + table.first + ".tab", table.second));
        }
        // The package is built in file mode too; only the last argument of useResources decides
        // which of the two is read.
        ASSERT_TRUE(respack(dir.path(), dir.file("data.dat")));
        useResources(app, dir.path(), package());
    }
    void TearDown() override { CTableManager::purgeShared(); }

    // The first line names the columns, the second gives their types, and the rows follow.
    const std::string audio = "i\tk\tf\nint\tstring\tstring\n0\tsfxBomb\tb.wav\n1\tsfxRelive\tr.wav\n";
    // This table ends its lines with CR LF, unlike the other three. Row 2 holds a backslash and an
    // n as two characters, not a line break.
    const std::string str = "i\tk\tt\r\nint\tstring\tstring\r\n1\tHello\t" + gbk("你好，世界") + "\r\n2\tTwo\tA\\nB\r\n";
    // The names line has one entry for eight typed columns, and row 0 leaves its fifth cell empty,
    // so the cells after it must not shift.
    const std::string ui = "h\nint\tint\tstring\tstring\tstring\tint\tint\tint\n0\t0\ta.uii\tb.uii\t\t1\t0\t1\n"
                           "1\t1\tc.uii\td.uii\tbgm.wav\t0\t0\t0\n";
    // Row 0 holds the ignored characters, a blank and an asterisk; the words start at row 1.
    const std::string filterWord = "i\tw\nint\tstring\n0\t *\n1\t" + gbk("外挂") + "\n";

    testkit::Harness h;
    Shell app;
    testkit::TempDir dir;
};

// All four tables, in package mode (true) or file mode.
class OwnTables : public TableTree<bool>
{
protected:
    bool package() const override { return GetParam(); }
};

// One table missing (the table's number), in package mode (true) or file mode.
class MissingTable : public TableTree<std::tuple<bool, int>>
{
protected:
    bool package() const override { return std::get<0>(GetParam()); }
    // The parameter carries the table number as a plain int, so it is cast back to the enum here.
    E_TabFile missing() const { return static_cast<E_TabFile>(std::get<1>(GetParam())); }
};

// Builds names such as Package_str. It runs when the cases are registered, before a fixture
// exists, so it relies on getTableName being static.
std::string missingName(const testing::TestParamInfo<std::tuple<bool, int>>& info)
{
    return std::string(std::get<0>(info.param) ? "Package" : "File") + "_" +
           CTableManager::getTableName(static_cast<E_TabFile>(std::get<1>(info.param)));
}

}  // namespace

TEST_P(ShippedTables, StrHoldsTheShellKeywordsAsUtf8)
{
    for (const CCMessageBoxRecord& box : h.messageBoxes()) {
        EXPECT_EQ("Open table ui error!", box.text) << "only the window table may be missing";
    }
    std::vector<std::pair<std::string, std::string>> rows = strSourceRows();
    // Equal counts rule out extra or lost keywords in the pool; the loop then needs to compare in
    // one direction only.
    ASSERT_EQ(rows.size(), CTablePool::shared()->getKeywordCount());
    for (const auto& row : rows)
        EXPECT_EQ(strAsRead(row.second), CTablePool::shared()->getStrByKeyword(row.first.c_str())) << row.first;
    // A box for the ui table may be there already, so the count is taken first and the lookups
    // must not raise it.
    std::size_t boxes = h.messageBoxes().size();
    for (const char* keyword : kShellKeywords) EXPECT_NE("", CTablePool::shared()->getStrByKeyword(keyword)) << keyword;
    EXPECT_EQ(boxes, h.messageBoxes().size());
    // The bytes C3 97 are the multiplication sign in UTF-8. The literal is split because the hex
    // escape would otherwise take the 2 as a further digit.
    EXPECT_EQ("3\xC3\x97" "2", CTNMathMethod::getNumXMultiple(3, 2));

    // A keyword the table lacks: the keyword itself, logged, and no box.
    EXPECT_EQ("NoSuchKeyword", CTablePool::shared()->getStrByKeyword("NoSuchKeyword"));
    EXPECT_EQ(boxes, h.messageBoxes().size());
    EXPECT_TRUE(h.logContains("Table str couldn't find keyword NoSuchKeyword"));
}

TEST_P(ShippedTables, AudioAndFilterWordTables)
{
    const CTable* audio = CTableManager::shared()->getResTabData(E_TAB_AUDIO);
    ASSERT_NE(nullptr, audio);
    // The count is exact, so a sound added to the shipped table means changing it here and in the
    // loop bound.
    ASSERT_EQ(19u, audio->getRowCount());
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    for (unsigned int row = 0; row < 19; ++row) {
        std::string file = audio->getString(row, 2);
        // Column 1 is the key and column 2 the file, which must be the key with .wav added.
        EXPECT_EQ(std::string(audio->getString(row, 1)) + ".wav", file);
        // Effects are opened from disk in both modes.
        EXPECT_TRUE(files->isFileExist(std::string(TARNELS_RESOURCE_DIR) + file)) << file;
    }
    const CTable* words = CTableManager::shared()->getResTabData(E_TAB_FILTERWORD);
    ASSERT_NE(nullptr, words);
    // Rows 0 and 1 are read below, so at least two must exist.
    ASSERT_GE(words->getRowCount(), 2u);
    EXPECT_STREQ(" *-_.", words->getString(0, 1));
    EXPECT_EQ(gbk("外挂"), words->getString(1, 1));
    // A number that belongs to none of the tables gives null.
    EXPECT_EQ(nullptr, CTableManager::shared()->getResTabData((E_TabFile)4));
}

TEST_P(OwnTables, BothModesGiveTheRowsOfThePlainFiles)
{
    writeTree();
    EXPECT_TRUE(CTableManager::shared()->init());
    EXPECT_EQ("", CTableManager::shared()->getFailure());
    EXPECT_TRUE(h.messageBoxes().empty());
    const struct
    {
        E_TabFile id;
        // Refers to the fixture's own strings, which outlive this array.
        const std::string& bytes;
        const char* entity;  // upper-case MD5 of "<name>.ent", worked out apart from the code
    } tables[] = {
        {E_TAB_AUDIO, audio, "1DDB597CC226EB398F82C2FE0B980FA3"},
        {E_TAB_STR, str, "35D96255039F22ADC943DFDDD35FFD53"},
        {E_TAB_UI, ui, "C9096D3B6A08418E49F23C5BBA4472FD"},
        {E_TAB_FILTERWORD, filterWord, "487A8104EADC727FE8328E32066DCD21"},
    };
    for (const auto& t : tables) {
        const CTable* table = CTableManager::shared()->getResTabData(t.id);
        ASSERT_NE(nullptr, table) << t.entity;
        // Both modes are held to the same dump of the source bytes, so they also agree with each
        // other.
        EXPECT_EQ(dumpOf(t.bytes), dump(*table)) << t.entity;
        if (GetParam()) {
            // Opens the packed entry directly by its hashed name, past the table manager, to show
            // that the decrypted bytes equal the source file exactly, length included.
            CKVPackageFileData entity(t.entity, dir.file("data.dat").c_str());
            ASSERT_NE(nullptr, entity.getBuffer()) << t.entity;
            CKVFileTempData plain = CKVResManager::shared()->getDecryptedFileData(
                entity.getBuffer(), (unsigned int)entity.getBufSize(), eEncryptFileT_Table);
            ASSERT_NE(nullptr, plain.getBuffer()) << t.entity;
            EXPECT_EQ(t.bytes, std::string((const char*)plain.getBuffer(), plain.getBufSize()));
        }
    }
    // The table stores this text in GBK; the pool hands it out as UTF-8.
    EXPECT_EQ("\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C",
              CTablePool::shared()->getStrByKeyword("Hello"));
    // The backslash and n of the row come back as one line break.
    EXPECT_EQ("A\nB", CTablePool::shared()->getStrByKeyword("Two"));
}

// A table that does not read shows its open error and the next tables still load; only the
// window table, without which no window can be made, fails the init, naming its file for the one
// message that ends the start.
TEST_P(MissingTable, ShowsItsErrorAndTheRestLoads)
{
    const std::string strName = CTableManager::getTableName(missing());
    const bool bStartGoesOn = missing() != E_TAB_UI;
    writeTree(strName.c_str());
    EXPECT_EQ(bStartGoesOn, CTableManager::shared()->init());
    // Exactly one box: the tables that are present must load without a complaint.
    ASSERT_EQ(1u, h.messageBoxes().size());
    EXPECT_EQ("Open table " + strName + " error!", h.messageBoxes()[0].text);
    EXPECT_EQ("Failed", h.messageBoxes()[0].title);
    EXPECT_TRUE(h.logContains("CTableManager::init: the table " + strName + " ("));
    // The wording depends on the mode. With ui missing in file mode the failure reads "the table
    // ui (ui.tab missing from the resource folder) cannot be read".
    const std::string strFile = package() ? strName + ".ent in the resource package " + dir.file("data.dat")
                                          : strName + ".tab missing from the resource folder";
    EXPECT_EQ(bStartGoesOn ? "" : "the table " + strName + " (" + strFile + ") cannot be read",
              CTableManager::shared()->getFailure());
    for (E_TabFile eTable : {E_TAB_AUDIO, E_TAB_STR, E_TAB_UI, E_TAB_FILTERWORD})
        EXPECT_EQ(eTable != missing(), CTableManager::shared()->getResTabData(eTable) != nullptr) << eTable;
    // With the str table itself missing there is no text to look up.
    if (missing() != E_TAB_STR) { EXPECT_EQ("A\nB", CTablePool::shared()->getStrByKeyword("Two")); }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShippedTables, testing::Values(true, false), modeName);
INSTANTIATE_TEST_SUITE_P(BothModes, OwnTables, testing::Values(true, false), modeName);
// Combine crosses the two modes with the four tables, giving eight cases.
INSTANTIATE_TEST_SUITE_P(EachTable, MissingTable,
                         testing::Combine(testing::Values(true, false),
                                          testing::Values(int(E_TAB_AUDIO), int(E_TAB_STR), int(E_TAB_UI), int(E_TAB_FILTERWORD))),
                         missingName);
