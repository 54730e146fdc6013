/*
 * Looks a step up at index step - 1, so step 1 gives 17 and step 31 gives 62.
 */
#include "UIWindow/Guide/GuideStepWindow.h"

namespace {

const int c_arrUIIdOfStep[31] = {17, 24, 26, 40, 41, 34, 35, 35, 36, 9,  90, 68, 13, 39, 38, 27,
                                 102, 19, 20, 21, 22, 93, 45, 51, 85, 72, 95, 71, 94, 58, 62};

}  // namespace

int getUIIdRelatedWithStep(int nStep)
{
    if (nStep < 1 || nStep > 31) return -1;
    return c_arrUIIdOfStep[nStep - 1];
}
