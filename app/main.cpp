// Desktop start-up: parses the run options, sets up the view and runs the application.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {

unsigned int s_framesRun = 0;

void countFrame(unsigned int frame) { s_framesRun = frame; }

void usage()
{
    printf("usage: tarnels [--headless] [--frames N]\n"
           "  --headless   run without a window\n"
           "  --frames N   stop after N frames (default 300)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the null renderer exists so far: every run is headless and bounded.
    bool headless = true;
    unsigned int frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = (unsigned int)strtoul(argv[++i], NULL, 10);
            if (frames == 0) frames = 300;
        } else if (strcmp(argv[i], "--help") == 0) {
            usage();
            return 0;
        } else {
            fprintf(stderr, "tarnels: unknown option %s\n", argv[i]);
            usage();
            return 2;
        }
    }
    AppDelegate app;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setViewName("Tarnels");
    view->setFrameSize(1136, 640);
    app.setFrameLimit(frames);
    app.setFrameObserver(countFrame);
    int rc = app.run();
    printf("tarnels: %s run finished after %u frames (director counted %u)\n", headless ? "headless" : "windowed",
           s_framesRun, CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getTotalFrames() : 0);
    return rc;
}
