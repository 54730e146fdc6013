/*
 * Checks how rows of the "ui" table are matched to the fixed list of windows, and what the
 * database, factory and manager answer when there is no match. The fixture gives each test a fresh
 * environment. Tests that need an altered table split the text of uiRows into rows, change or move
 * one, and pass the result to loadUiTable, which joins it again before the database is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowFactory.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "window_test_env.h"

namespace {

// One "ui" row a window of the list.
const std::size_t kWindows = static_cast<std::size_t>(kUIWindowIdCount);

// getline drops the line break, so it is put back here: joined(lines(text)) returns the same text
// when that text ends with a break, as uiRow output does.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line + "\n");
    return v;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& line : v) s += line;
    return s;
}

class WindowTable : public testing::Test
{
protected:
    CUIWindowDB* db() { return CUIWindowDB::shared(); }
    wndtest::WindowEnv env;
};

}  // namespace

TEST_F(WindowTable, ShippedRowsJoinEveryIdWithTheirFlags)
{
    ASSERT_EQ(kWindows, db()->getRowCount());
    for (const ns_UIWindowDB::SC_UIWndDB& entry : ns_UIWindowDB::sUIWndDB) {
        const S_TableUI* pRow = db()->getUIWndDB(entry.eId);
        ASSERT_NE(nullptr, pRow) << entry.szKey;
        EXPECT_EQ(static_cast<int>(entry.eId), pRow->nId);
        EXPECT_STREQ(entry.szKey, pRow->szKey);
        const int id = entry.eId;
        // Id 18 is here but not in the music list below, so its row needs both flags and an empty
        // music field. Outside this list, one zero flag is enough to pass.
        const bool bCovers = id == 14 || id == 17 || id == 18 || (id >= 37 && id <= 39);
        EXPECT_EQ(bCovers, pRow->nCover != 0 && pRow->nUnload != 0) << id;
        const bool bMusic = id == 14 || id == 17 || (id >= 37 && id <= 39);
        EXPECT_EQ(bMusic, *pRow->szMusic != 0) << id;
    }
    // The shipped file lists its rows out of id order, so the join cannot lean on the order.
    EXPECT_STREQ("Login", db()->getUIWndDB(E_UIWND_Login)->szKey);
}

TEST_F(WindowTable, AnyRowCountButOneAWindowJoinsNothing)
{
    std::vector<std::string> rows = lines(wndtest::uiRows());
    for (std::size_t count : {kWindows - 1, kWindows + 1}) {
        SCOPED_TRACE(count);
        std::vector<std::string> v = rows;
        // The longer table keeps every window's row and adds a second CommonHeroTip row, so having
        // a row for each window is not enough to join.
        if (count < v.size()) v.pop_back(); else v.push_back(wndtest::uiRow(3, "CommonHeroTip"));
        env.loadUiTable(joined(v));
        EXPECT_EQ(0u, db()->getRowCount());
        std::string out = wndtest::stdoutOf([&] {
            env.manager()->pushUIWnd(E_UIWND_DialogConfirm);
            env.manager()->pushUIWnd(E_UIWND_CommonHeroTip);
        });
        // One diagnostic for each of the two pushes, and neither window may reach the stack.
        EXPECT_EQ(2, wndtest::diagnosticCount(out, "HandleCommand_PUSH"));
        EXPECT_TRUE(env.manager()->getUIWndStack().empty());
    }
}

TEST_F(WindowTable, RowsJoinByKeyWhereverTheyStand)
{
    std::vector<std::string> rows = lines(wndtest::uiRows());
    for (std::size_t at : {std::size_t(0), std::size_t(50), kWindows - 1}) {
        SCOPED_TRACE(at);
        std::vector<std::string> v = rows;
        std::string login = v[14];
        v.erase(v.begin() + 14);
        // After the erase kWindows - 1 rows remain, so the last position tried is the end of the
        // vector, which insert accepts.
        v.insert(v.begin() + at, login);
        env.loadUiTable(joined(v));
        EXPECT_EQ(kWindows, db()->getRowCount());
        ASSERT_NE(nullptr, db()->getUIWndDB(E_UIWND_Login));
        EXPECT_STREQ("Login", db()->getUIWndDB(E_UIWND_Login)->szKey);
        EXPECT_STREQ("Login_16_9.uii", db()->getUIWndDB(E_UIWND_Login)->szXmlFile16x9);
    }
}

TEST_F(WindowTable, DuplicateIdsAreLoggedAndStillJoined)
{
    std::vector<std::string> rows = lines(wndtest::uiRows());
    // This replaces a row, so the count stays at kWindows and only the number repeats. The join
    // goes by key, and nId still reads 5 as written in the row.
    rows[20] = wndtest::uiRow(5, "HeroSelected");
    env.loadUiTable(joined(rows));
    EXPECT_TRUE(env.harness().logContains("ID(5) already exist in ui.tab!"));
    EXPECT_EQ(kWindows, db()->getRowCount());
    ASSERT_NE(nullptr, db()->getUIWndDB(E_UIWND_HeroSelected));
    EXPECT_EQ(5, db()->getUIWndDB(E_UIWND_HeroSelected)->nId);
}

TEST_F(WindowTable, UnknownKeyEndsTheJoinAtItsRow)
{
    std::vector<std::string> rows = lines(wndtest::uiRows());
    rows[60] = wndtest::uiRow(60, "NoSuchWindow");
    env.loadUiTable(joined(rows));
    // Rows 0 to 59 join, giving 60. The rows after the unknown key have known ones, yet the last
    // id has no row either: the join stops there instead of skipping.
    EXPECT_EQ(60u, db()->getRowCount());
    EXPECT_NE(nullptr, db()->getUIWndDB(static_cast<E_UIWindowId>(59)));
    EXPECT_EQ(nullptr, db()->getUIWndDB(static_cast<E_UIWindowId>(60)));
    EXPECT_EQ(nullptr, db()->getUIWndDB(static_cast<E_UIWindowId>(kUIWindowIdCount - 1)));
}

TEST_F(WindowTable, IdsOutsideTheTableHaveNoRowAndNoWindow)
{
    for (int nId : {kUIWindowIdCount, -1}) {
        E_UIWindowId eId = static_cast<E_UIWindowId>(nId);
        EXPECT_EQ(nullptr, db()->getUIWndDB(eId));
        EXPECT_EQ(nullptr, CUIWindowFactory::createUIWnd(eId));
        EXPECT_EQ(nullptr, env.manager()->FetchUIWnd(eId, true));
    }
    EXPECT_EQ(nullptr, db()->getXmlFile(nullptr));
}

TEST_F(WindowTable, EveryWindowIsBuiltFromItsGeneratedLayout)
{
    for (const ns_UIWindowDB::SC_UIWndDB& entry : ns_UIWindowDB::sUIWndDB) {
        CUIWindow* pWindow = env.manager()->FetchUIWnd(entry.eId, true);
        ASSERT_NE(nullptr, pWindow) << entry.szKey;
        EXPECT_EQ(entry.eId, pWindow->getUIWndId());
        ASSERT_NE(nullptr, pWindow->getUIInterface());
        EXPECT_EQ(static_cast<int>(entry.eId), pWindow->getUIInterface()->getTag());
        EXPECT_EQ(static_cast<int>(entry.eId), pWindow->getUIInterface()->getUIWndId());
        EXPECT_NE(std::string::npos, pWindow->getUIInterface()->getUIFilePath().find(std::string(entry.szKey) + "_16_9.uii"));
        // Asking again with false must return the window built above, not a second one.
        EXPECT_EQ(pWindow, env.manager()->FetchUIWnd(entry.eId, false));
    }
}

TEST(WindowTableScreens, LayoutFollowsTheScreenShape)
{
    struct Case
    {
        float w, h;
        const char* file;
    };
    for (const Case& c : {Case{1136, 640, "DialogConfirm_16_9.uii"}, Case{960, 640, "DialogConfirm.uii"},
                          Case{1024, 768, "DialogConfirm.uii"}}) {
        SCOPED_TRACE(c.file);
        // Built inside the loop so that its destructor purges the singletons before the next size
        // is set up. Width over height is 1.775 for the wide file, and 1.5 and about 1.33 for the
        // plain one.
        wndtest::WindowEnv env(c.w, c.h);
        const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(E_UIWND_DialogConfirm);
        EXPECT_STREQ(c.file, CUIWindowDB::shared()->getXmlFile(pRow));
    }
}
