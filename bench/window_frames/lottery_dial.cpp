// The lottery dial (window 35): its opening and the frames while its pictures settle.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_LotteryDial, 35);
