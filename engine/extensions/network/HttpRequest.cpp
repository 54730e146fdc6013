/*
 * Keeps the references of one exchange: a response retains its request, which retains its callback
 * target, so both last until the response goes.
 */
#include "HttpRequest.h"
#include "HttpResponse.h"

NS_CC_EXT_BEGIN

CCHttpRequest::CCHttpRequest() : _requestType(kHttpUnkown), _pTarget(NULL), _pSelector(NULL) {}

CCHttpRequest::~CCHttpRequest() { CC_SAFE_RELEASE(_pTarget); }

void CCHttpRequest::setRequestData(const char* buffer, unsigned int len)
{
    if (buffer) _requestData.assign(buffer, buffer + len);
    else _requestData.clear();
}

void CCHttpRequest::setResponseCallback(CCObject* pTarget, SEL_HttpResponse pSelector)
{
    // Retained before the old one is released: setting the same target again could otherwise
    // destroy it first.
    CC_SAFE_RETAIN(pTarget);
    CC_SAFE_RELEASE(_pTarget);
    _pTarget = pTarget;
    _pSelector = pSelector;
}

CCHttpResponse::CCHttpResponse(CCHttpRequest* request)
    : _pHttpRequest(request), _succeed(false), _responseCode(0)
{
    CC_SAFE_RETAIN(_pHttpRequest);
}

CCHttpResponse::~CCHttpResponse() { CC_SAFE_RELEASE(_pHttpRequest); }

NS_CC_EXT_END
