// A lottery run as a player meets it, for bench/peak_rss.sh: window 35 opened on the software
// renderer's real pixels at the window's size, a ten-draw (the guide's canned reply, so no
// network) spun and flown to its end, then the window closed. `--floor` runs the same frames
// over the same world without opening the window. Prints the frames run, the worst frame's
// milliseconds after the window's first and the process's peak RSS; with DIAL_SLOW set in the
// environment, each frame over 20 ms too.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "UIWindow/Lottery/GuiLottery.h"
#include "base/CCAutoreleasePool.h"
#include "dial_stage.h"
#include "lottery_replies.h"

int main(int argc, char** argv)
{
    using namespace cocos2d;
    const bool bFloor = argc > 1 && strcmp(argv[1], "--floor") == 0;
    CCPoolManager::sharedPoolManager()->push();
    double worstMs = 0;
    int frames = 0;
    {
        dialbench::DialStage stage(testkit::Harness::kPixels);
        dialbench::loadWorld();
        auto stepTimed = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                stage.h.step(1);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                // The window's first frame builds it: the frames after are what a player feels.
                if (frames > 0) worstMs = std::max(worstMs, ms);
                if (getenv("DIAL_SLOW") && ms > 20) fprintf(stderr, "frame %d: %.1f ms\n", frames, ms);
                ++frames;
            }
        };
        CUIWindowManager* pManager = CUIWindowManager::shared();
        const std::string reply = lotterytest::drawOf(lotterytest::kGoodsTenNoHero);
        if (!bFloor) {
            CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
            pEntry->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
            pEntry->setGuideLottery(reply.c_str());
            pManager->pushUIWnd(E_UIWND_Lottery);
            CGuiLottery* pDial = dynamic_cast<CGuiLottery*>(pManager->FetchUIWnd(E_UIWND_Lottery, false));
            if (!pDial) {
                fprintf(stderr, "dial_ten_draw: the dial window did not open\n");
                return 1;
            }
            stepTimed(60);
            pDial->handle_UISpriteButton_TenTime();
        }
        stepTimed(bFloor ? 660 : 600);
        if (!bFloor) pManager->popUIWnd(E_UIWND_Lottery);
        stepTimed(60);
        CGuiLotteryEntryData::shared()->m_bGuideLottery = false;
    }
    CCPoolManager::sharedPoolManager()->pop();
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("%s: %d frames, worst frame after the first %.1f ms, peak RSS %.1f MB\n", bFloor ? "floor" : "dial", frames,
           worstMs, usage.ru_maxrss / 1024.0);
    return 0;
}
