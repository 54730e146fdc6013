#include "HttpRequest.h"

#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace cocos2d::extension;

HttpRequest* HttpRequest::create()
{
    HttpRequest* pRequest = new HttpRequest();
    pRequest->autorelease();
    return pRequest;
}

void HttpRequest::start(const std::string& strUrl)
{
    // The query carries the session token and its sign: only the address up to it is logged.
    CCLog("HttpRequest::start %s", strUrl.substr(0, strUrl.find('?')).c_str());
    m_strBuffer.clear();
    CCHttpRequest* pRequest = new CCHttpRequest();
    pRequest->setUrl(strUrl.c_str());
    pRequest->setRequestType(CCHttpRequest::kHttpGet);
    pRequest->setResponseCallback(this, (SEL_HttpResponse)&HttpRequest::onResponse);
    // The publisher's queries are no part of the game server's order.
    pRequest->setInOrder(false);
    CCHttpClient::getInstance()->send(pRequest);
    pRequest->release();
}

void HttpRequest::onResponse(CCHttpClient*, CCHttpResponse* pResponse)
{
    // A transfer that completed has a status line; the status itself is the caller's business.
    bool bCompleted = pResponse && pResponse->getResponseCode() > 0;
    Handler handler = std::move(m_handler);
    m_handler = nullptr;
    if (bCompleted) {
        CCLog("Request success");
        std::vector<char>* pData = pResponse->getResponseData();
        m_strBuffer.assign(pData->begin(), pData->end());
        if (handler) handler(true, m_strBuffer);
    } else {
        CCLog("Request failed!");
        if (handler) handler(false, std::string());
    }
}
