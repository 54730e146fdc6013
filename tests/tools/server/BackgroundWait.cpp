/*
 * Steps harness frames until a condition holds, finishing background work ahead of each one;
 * settle is stepUntil with a condition that counts quiet checks in a row.
 */
#include "BackgroundWait.h"

#include <gtest/gtest.h>

#include "network/HttpClient.h"
#include "local/KVFileCommit.h"

namespace testwait {

void awaitBackgroundWork(int nMaxMilliseconds)
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(nMaxMilliseconds);
    KelvoDB::CKVFileCommit::settleQueueUnlessHeld();
}

bool repliesDelivered() { return !cocos2d::extension::CCHttpClient::getInstance()->hasUndelivered(); }

bool stepUntil(cocos2d::testkit::Harness& harness, const std::function<bool()>& done, const std::string& what,
               double seconds)
{
    if (harness.stepUntil(done, [] { awaitBackgroundWork(); }, seconds)) return true;
    ADD_FAILURE() << "still waiting after " << seconds << " s of frames for: " << what;
    return false;
}

bool settle(cocos2d::testkit::Harness& harness, const std::function<bool()>& idle, int nQuietFrames)
{
    int nQuiet = 0;
    auto quiet = [&]() {
        // One busy check starts the count again. With nQuietFrames at 2 the third quiet check in a
        // row ends the wait, as 3 > 2.
        nQuiet = repliesDelivered() && (!idle || idle()) ? nQuiet + 1 : 0;
        return nQuiet > nQuietFrames;
    };
    return stepUntil(harness, quiet, "every reply delivered and nothing more sent");
}

}  // namespace testwait
