#ifndef __CC_HTTP_CURL_TRANSPORT_H__
#define __CC_HTTP_CURL_TRANSPORT_H__

#include "HttpTransport.h"

NS_CC_EXT_BEGIN

// Transfers with libcurl: one easy handle per request, no headers of our own, no transparent
// decompression, the read time-out bounding the whole transfer. Transfers run through a multi
// handle so that shutdown can wake the worker at once.
class CCCurlHttpTransport : public CCHttpTransport
{
public:
    CCCurlHttpTransport();
    ~CCCurlHttpTransport() override;
    void perform(CCHttpTransfer& transfer, const std::atomic<bool>& abort) override;
    void interrupt() override;

private:
    void* m_multi;  // CURLM*, driven by the worker; only its wake-up is called from elsewhere
};

NS_CC_EXT_END

#endif
