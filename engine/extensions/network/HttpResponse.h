#ifndef __CC_HTTP_RESPONSE_H__
#define __CC_HTTP_RESPONSE_H__

#include <memory>
#include <string>
#include <vector>
#include "ExtensionMacros.h"
#include "base/CCObject.h"

NS_CC_EXT_BEGIN

class CCHttpRequest;

// The outcome of one request, handed to its callback on the main thread. Success means a
// completed transfer with status 200; otherwise the code is the HTTP status (0 when none came
// back) and the error buffer says why.
class CCHttpResponse : public CCObject
{
public:
    explicit CCHttpResponse(CCHttpRequest* request);
    virtual ~CCHttpResponse();

    CCHttpRequest* getHttpRequest() { return _pHttpRequest; }
    bool isSucceed() const { return _succeed; }
    std::vector<char>* getResponseData() { return &_responseData; }
    int getResponseCode() const { return _responseCode; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseData(std::vector<char>* data) { if (data) _responseData = *data; }
    void setResponseCode(int value) { _responseCode = value; }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }
    // What the request's worker step made of the body; null without one or for a failure.
    const std::shared_ptr<void>& getWorkerResult() const { return _workerResult; }
    void setWorkerResult(std::shared_ptr<void> result) { _workerResult = std::move(result); }

private:
    CCHttpRequest* _pHttpRequest;
    bool _succeed;
    std::vector<char> _responseData;
    int _responseCode;
    std::string _errorBuffer;
    std::shared_ptr<void> _workerResult;
};

NS_CC_EXT_END

#endif
