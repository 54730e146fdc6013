#ifndef __CC_HTTP_TRANSPORT_H__
#define __CC_HTTP_TRANSPORT_H__

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ExtensionMacros.h"

NS_CC_EXT_BEGIN

// One transfer as the worker thread sees it: plain data, no engine objects, so nothing is
// reference-counted off the main thread.
struct CCHttpTransfer
{
    // The largest reply body kept; a longer one fails the transfer rather than filling memory.
    static constexpr size_t kMaxResponseBytes = 32u << 20;

    int requestType = 0;  // CCHttpRequest::HttpRequestType
    std::string url;
    std::vector<char> body;
    int connectTimeout = 0;  // seconds
    int readTimeout = 0;     // seconds, for the whole transfer
    int stallTimeout = 0;    // seconds below the floor rate that fail it; 0: no such bound
    int stallFloor = 1;      // bytes a second the stall bound asks for (1: any byte at all)
    bool freshConnection = false;  // never on a reused connection, so never sent twice

    bool completed = false;  // a full HTTP response came back, whatever its status
    long responseCode = 0;
    std::vector<char> responseData;
    std::string error;
    bool responseTooLarge = false;  // the body passed kMaxResponseBytes; nothing of it is kept

    // The request's worker step and what it made (see CCHttpRequest::setWorkerStep).
    std::function<std::shared_ptr<void>(const std::vector<char>&)> workerStep;
    std::shared_ptr<void> workerResult;
};

// How transfers travel: libcurl for real, a fake in unit tests. perform runs on a worker thread,
// several at once on different workers, and returns early once abort becomes true.
class CCHttpTransport
{
public:
    virtual ~CCHttpTransport() {}
    virtual void perform(CCHttpTransfer& transfer, const std::atomic<bool>& abort) = 0;
    // Called from the main thread after abort was set, to cut a wait short.
    virtual void interrupt() {}
};

NS_CC_EXT_END

#endif
