#ifndef __AI_TEST_SUPPORT_H__
#define __AI_TEST_SUPPORT_H__

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modules/AIEngine/KelvoAIEngine.h"

namespace aitest {

typedef std::pair<int, int> Cell;  // (row, column)
typedef std::vector<Cell> Cells;

// A temporary folder, removed with its files.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// One drag option as offsets from the base: start is the first path cell, end the last.
struct Option
{
    Cells path;
};
struct Entry
{
    int code;
    std::vector<Option> options;
};
// A pattern file in the shipped layout (indented, one whitespace node between elements).
std::string patternXml(const std::vector<Entry>& entries);
// The same bytes with every run of whitespace between two tags removed.
std::string stripWhitespaceBetweenTags(const std::string& xml);
std::string readFile(const std::string& path);
std::string shippedPatternPath();

// Each test gets a fresh engine and an application whose resource root holds the pattern
// file it chose.
class AIEngineTest : public ::testing::Test
{
protected:
    AIEngineTest();
    ~AIEngineTest() override;
    void SetUp() override;
    void TearDown() override;

    void useShippedPatterns();
    void usePatterns(const std::string& xml);
    void useNoPatternFile();

    KelvoAI::KelvoAIEngine* engine() { return KelvoAI::KelvoAIEngine::sharedAPearArray(); }
    // Five rows of six board colours ('1'..'6').
    void fill(const std::vector<std::string>& rows);
    // Lines marked and pcombo state reset, as before a collection.
    void prepareRecognition();
    // The drag the engine plans, as (row, column) cells.
    Cells plan(int level, std::vector<int>* indices = nullptr);

    TempDir m_dir;

private:
    void useResourceRoot(const std::string& path);

    struct App;
    std::unique_ptr<App> m_app;
};

// One L of code 100 at the base (2, 2): (2, 2), (2, 3), (3, 2); nothing else makes a shape.
// Rows 1, 3 and 4 stand in lines except (3, 0..2); row 0 is free.
extern const std::vector<std::string> kOneL;

Cells cellsOf(const std::vector<KelvoAI::Position>& positions);
// Seeded boards of 30 random board colours 1..6.
std::vector<std::vector<int>> randomBoards(unsigned seed, int count);
// Every step stays on its cell or moves to one of the eight around it.
bool isContinuous(const Cells& cells);

}  // namespace aitest

#endif
