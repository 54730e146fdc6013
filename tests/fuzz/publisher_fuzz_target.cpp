// libFuzzer target for the publisher service's answers (login check and order): any text ends in
// exactly one login result for the listener, and nesting past the JSON limit is refused.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/IResultListener.h"

namespace {

class CAnswerCounter : public IResultListener
{
public:
    int nResults = 0;
    void onLoginSuccess(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) override
    {
        ++nResults;
    }
    void onLoginFail() override { ++nResults; }
};

class CAnsweredPlatform : public BasePlatformSDK
{
public:
    using BasePlatformSDK::onLoginAnswer;
    using BasePlatformSDK::onPayAnswer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    std::shared_ptr<CAnsweredPlatform> pPlatform = std::make_shared<CAnsweredPlatform>();
    std::shared_ptr<CAnswerCounter> pListener = std::make_shared<CAnswerCounter>();
    pPlatform->listener = pListener;
    pPlatform->onLoginAnswer(true, text);
    if (pListener->nResults != 1) abort();
    pPlatform->onPayAnswer(true, text);
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
