// Seeded random boards through the whole planning with the shipped pattern file. Run under
// AddressSanitizer and UndefinedBehaviorSanitizer, so any stray read or write fails the test.

#include <gtest/gtest.h>

#include <vector>

#include "AITestSupport.h"

using aitest::AIEngineTest;
using aitest::Cells;

TEST_F(AIEngineTest, TenThousandRandomBoardsGiveOnBoardContinuousDrags)
{
    useShippedPatterns();
    const std::vector<std::vector<int>> boards = aitest::randomBoards(10000, 10000);
    int planned = 0;
    for (int n = 0; n < 10000; ++n) {
        engine()->KelvoFillPearlePlate(boards[n].data());
        std::vector<int> out;
        const Cells cells = plan(1 + n % 5, &out);
        for (int i : out) ASSERT_TRUE(i >= 0 && i < 30) << "board " << n << " index " << i;
        ASSERT_TRUE(aitest::isContinuous(cells)) << "board " << n;
        planned += out.empty() ? 0 : 1;
    }
    // Many boards plan nothing: their first pcombo is of a code without drags in the file, and
    // it counts as played. The rest must come through.
    EXPECT_GT(planned, 3000);
}
