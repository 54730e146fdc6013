#ifndef __CC_HTTP_CLIENT_H__
#define __CC_HTTP_CLIENT_H__

#include <memory>
#include "ExtensionMacros.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "base/CCObject.h"

NS_CC_EXT_BEGIN

class CCHttpTransport;

// Sends requests on worker threads and delivers the responses on the main thread, at most one
// per frame and in the order they came back, from a selector scheduled on the director's
// scheduler. In-order requests (the default) go one after another on one worker, so they reach
// the server and come back in the order sent; out-of-order ones each go at once on a worker of
// their own (a few at most), so a request that hangs there holds up no other. The director's
// purge destroys the client.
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
    // Blocks until the workers have finished every request sent so far; false after the time-out.
    bool waitForWorker(int milliseconds);
    // Blocks until at least `count` responses wait for delivery; false after the time-out.
    bool waitForResponse(int milliseconds, size_t count = 1);
    // Some request sent has not been handed to its callback yet (queued, on its way, or its
    // response waiting for a frame to deliver it).
    bool hasUndelivered();
    // Out-of-order requests run on at most this many workers at once.
    static const int kMaxOutOfOrderWorkers = 4;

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
