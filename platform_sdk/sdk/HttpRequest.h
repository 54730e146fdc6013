#ifndef __TARNELS_SDK_HTTP_REQUEST_H__
#define __TARNELS_SDK_HTTP_REQUEST_H__

#include <functional>
#include <string>
#include "base/CCObject.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

// One GET through the engine's HTTP client. The handler is called once on the main thread:
// (true, body) when the transfer completed, whatever its HTTP status; (false, "") when it did
// not. The engine's request holds this object until then.
class HttpRequest : public cocos2d::CCObject
{
public:
    typedef std::function<void(bool bSuccess, const std::string& data)> Handler;

    static HttpRequest* create();

    void start(const std::string& strUrl);
    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

private:
    HttpRequest() = default;
    void onResponse(cocos2d::extension::CCHttpClient* pClient, cocos2d::extension::CCHttpResponse* pResponse);

    std::string m_strBuffer;
    Handler m_handler;
};

#endif
