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

bool stepUntil(cocos2d::testkit::Harness& harness, const std::function<bool()>& done, const std::string& what,
               double seconds)
{
    if (harness.stepUntil(done, [] { awaitBackgroundWork(); }, seconds)) return true;
    ADD_FAILURE() << "still waiting after " << seconds << " s of frames for: " << what;
    return false;
}

}  // namespace testwait
