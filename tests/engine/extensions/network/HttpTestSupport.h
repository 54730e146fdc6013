#ifndef __HTTP_TEST_SUPPORT_H__
#define __HTTP_TEST_SUPPORT_H__

// Shared by the HTTP client's tests: a callback target that records what it receives, and a
// helper that runs frames until the responses sent so far have been delivered.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "network/HttpClient.h"
#include "testkit/CCTestHarness.h"

struct ReceivedResponse
{
    std::string tag;
    bool succeed;
    int code;
    std::string data;
    std::string error;
    unsigned int frame;
    bool onMainThread;
};

// Counts its own destruction so tests can see when the last reference went.
class ResponseSink : public cocos2d::CCObject
{
public:
    static int s_alive;
    std::vector<ReceivedResponse> received;
    std::thread::id mainThread = std::this_thread::get_id();

    ResponseSink() { ++s_alive; }
    ~ResponseSink() override { --s_alive; }

    void onResponse(cocos2d::extension::CCHttpClient*, cocos2d::extension::CCHttpResponse* response)
    {
        const std::vector<char>& d = *response->getResponseData();
        received.push_back({response->getHttpRequest()->getTag(), response->isSucceed(), response->getResponseCode(),
                            std::string(d.begin(), d.end()), response->getErrorBuffer(),
                            cocos2d::CCDirector::sharedDirector()->getTotalFrames(),
                            std::this_thread::get_id() == mainThread});
    }
};

inline cocos2d::extension::CCHttpRequest* makeRequest(const std::string& url, const std::string& tag,
                                                       ResponseSink* sink, const std::string& body = "",
                                                       bool post = true)
{
    using cocos2d::extension::CCHttpRequest;
    CCHttpRequest* r = new CCHttpRequest();
    r->autorelease();
    r->setRequestType(post ? CCHttpRequest::kHttpPost : CCHttpRequest::kHttpGet);
    r->setUrl(url.c_str());
    r->setTag(tag.c_str());
    if (!body.empty()) r->setRequestData(body.data(), (unsigned int)body.size());
    r->setResponseCallback(sink, httpresponse_selector(ResponseSink::onResponse));
    return r;
}

// Waits (bounded) for the worker, then runs frames until n responses have arrived or a frame
// limit is reached.
inline void deliver(cocos2d::testkit::Harness& h, ResponseSink& sink, size_t n, int waitMs = 20000)
{
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(waitMs));
    for (int frames = 0; sink.received.size() < n && frames < 30; ++frames) h.step(1);
    ASSERT_EQ(sink.received.size(), n);
}

#endif
