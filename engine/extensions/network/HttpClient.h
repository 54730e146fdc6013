#ifndef __CC_HTTP_CLIENT_H__
#define __CC_HTTP_CLIENT_H__

#include <memory>
#include "ExtensionMacros.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "base/CCObject.h"

NS_CC_EXT_BEGIN

class CCHttpTransport;

// Sends requests one after another on a single worker thread and delivers the responses on the
// main thread, at most one per frame and in the order sent, from a selector scheduled on the
// director's scheduler. The director's purge destroys the client.
class CCHttpClient : public CCObject
{
public:
    static CCHttpClient* getInstance();
    // Stops the worker (aborting the transfer under way), drops queued requests and undelivered
    // responses without calling back, and destroys the client.
    static void destroyInstance();

    void send(CCHttpRequest* request);

    // Seconds; they apply to requests sent afterwards.
    void setTimeoutForConnect(int value) { _timeoutForConnect = value; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int value) { _timeoutForRead = value; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // Replaces how requests travel (libcurl by default). Waits for the transfer under way.
    void setTransport(std::unique_ptr<CCHttpTransport> transport);
    // Blocks until the worker has finished every request sent so far; false after the time-out.
    bool waitForWorker(int milliseconds);

    // The scheduled delivery: hands at most one response to its callback.
    void dispatchResponseCallbacks(float delta);

private:
    CCHttpClient();
    virtual ~CCHttpClient();
    void shutdown();

    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _timeoutForConnect;
    int _timeoutForRead;
};

NS_CC_EXT_END

#endif
