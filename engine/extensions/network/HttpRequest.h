#ifndef __CC_HTTP_REQUEST_H__
#define __CC_HTTP_REQUEST_H__

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ExtensionMacros.h"
#include "base/CCObject.h"

NS_CC_EXT_BEGIN

class CCHttpClient;
class CCHttpResponse;
typedef void (CCObject::*SEL_HttpResponse)(CCHttpClient* client, CCHttpResponse* response);
#define httpresponse_selector(_SELECTOR) (cocos2d::extension::SEL_HttpResponse)(&_SELECTOR)

// One request to send with CCHttpClient. The client copies what it needs at send time, so the
// request may change or go away afterwards. The callback target is retained for as long as the
// request lives, which the client keeps until the response has been delivered.
class CCHttpRequest : public CCObject
{
public:
    enum HttpRequestType
    {
        kHttpGet,
        kHttpPost,
        kHttpUnkown,
    };

    CCHttpRequest();
    virtual ~CCHttpRequest();

    void setRequestType(HttpRequestType type) { _requestType = type; }
    HttpRequestType getRequestType() const { return _requestType; }
    void setUrl(const char* url) { _url = url ? url : ""; }
    const char* getUrl() const { return _url.c_str(); }
    void setRequestData(const char* buffer, unsigned int len);
    char* getRequestData() { return _requestData.empty() ? NULL : &_requestData.front(); }
    unsigned int getRequestDataSize() const { return (unsigned int)_requestData.size(); }
    void setTag(const char* tag) { _tag = tag ? tag : ""; }
    const char* getTag() const { return _tag.c_str(); }

    void setResponseCallback(CCObject* pTarget, SEL_HttpResponse pSelector);
    // Work done on the worker thread with a successful response's body before the response is
    // queued for the main thread; what it returns is the response's getWorkerResult(). It must
    // touch nothing but what it owns: no engine object, no log.
    typedef std::function<std::shared_ptr<void>(const std::vector<char>& body)> WorkerStep;
    void setWorkerStep(WorkerStep step) { _workerStep = std::move(step); }
    const WorkerStep& getWorkerStep() const { return _workerStep; }
    // In order (the default): the transfer starts once the in-order requests sent before it are
    // done, and its response comes after theirs; the server sees them as the program sent them.
    // Out of order: sent at once beside the others, for requests whose order nobody relies on
    // (polls, reports), so one that hangs holds up nothing.
    void setInOrder(bool inOrder) { _inOrder = inOrder; }
    bool isInOrder() const { return _inOrder; }
    // The whole transfer's bound for this request, in seconds, instead of the client's (0: the
    // client's); with a stall bound, a transfer that receives less than floorBytesPerSecond a
    // second over that long fails too (by default: nothing at all), so a reply that trickles in
    // ends like one that never comes.
    void setTimeouts(int wholeSeconds, int stallSeconds, int floorBytesPerSecond = 1)
    {
        _timeoutForRead = wholeSeconds;
        _timeoutForStall = stallSeconds;
        _stallFloor = floorBytesPerSecond > 0 ? floorBytesPerSecond : 1;
    }
    // On a connection of its own: a request the server must not see twice. libcurl sends a
    // request again, unasked, when a kept-alive connection it reused closes before any reply.
    void setFreshConnection(bool fresh) { _freshConnection = fresh; }
    bool isFreshConnection() const { return _freshConnection; }
    int getTimeoutForRead() const { return _timeoutForRead; }
    int getTimeoutForStall() const { return _timeoutForStall; }
    int getStallFloor() const { return _stallFloor; }
    CCObject* getTarget() const { return _pTarget; }
    SEL_HttpResponse getSelector() const { return _pSelector; }

private:
    HttpRequestType _requestType;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    CCObject* _pTarget;
    SEL_HttpResponse _pSelector;
    WorkerStep _workerStep;
    bool _inOrder = true;
    bool _freshConnection = false;
    int _timeoutForRead = 0;
    int _timeoutForStall = 0;
    int _stallFloor = 1;
};

NS_CC_EXT_END

#endif
