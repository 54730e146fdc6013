#ifndef __CC_HTTP_CURL_TRANSPORT_H__
#define __CC_HTTP_CURL_TRANSPORT_H__

#include <map>
#include <mutex>
#include <thread>
#include "HttpTransport.h"

NS_CC_EXT_BEGIN

// Transfers with libcurl: one easy handle per worker, reset for each request (its buffers are
// not made again each time), no headers of our own, no transparent decompression, the read time-out bounding the whole transfer. Transfers run through a multi
// handle of the worker's own, which keeps its connections alive between its requests and lets
// shutdown wake it at once.
class CCCurlHttpTransport : public CCHttpTransport
{
public:
    CCCurlHttpTransport();
    ~CCCurlHttpTransport() override;
    void perform(CCHttpTransfer& transfer, const std::atomic<bool>& abort) override;
    void interrupt() override;

private:
    struct Handles
    {
        void* multi = nullptr;  // CURLM*
        void* easy = nullptr;   // CURL*, reset for each transfer
    };
    // The calling worker's handles, made at its first transfer.
    Handles handlesOfThisThread();

    std::mutex m_mutex;
    // By worker; each is driven by its worker only, and only woken from elsewhere.
    std::map<std::thread::id, Handles> m_handles;
};

NS_CC_EXT_END

#endif
