// The HTTP engine's side of a reply. (1) The frame that delivers a 1 MB zlib reply (inflated and
// parsed on the worker; the callback's engine shares that parse), against one plain rapidjson
// parse of the same text, and as a share of the 16.7 ms frame budget. (2) The loopback
// round trip of a small request through CHttpEngine against one blocking libcurl post of the same
// body on a kept-alive connection. Both sides are interleaved in one loop, so they see the same
// machine; the ratio of their medians is the figure. (3) The client's and the engine's own time
// on a transport that answers at once.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <rapidjson/document.h>
#include <memory>
#include <string>
#include <vector>
#include "Network/HttpEngine.h"
#include "UIWindow/TarnelsDelegate.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/gzip/KVGZip.h"
#include "modules/json/KVJsonEngine.h"
#include "network/HttpClient.h"
#include "network/HttpCurlTransport.h"
#include "network/HttpFakeTransport.h"
#include "network/HttpRequest.h"
#include "testkit/CCLocalHttpServer.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
USING_NS_CC_EXT;
using benchutil::medianMs;
using benchutil::timeMs;

namespace {

// A reply owner that parses its reply as every caller does.
class Caller : public CCObject
{
public:
    int replies = 0;
    int bare = 0;
    size_t members = 0;
    void onBareReply(CCHttpClient*, CCHttpResponse*) { ++bare; }
    void onReply(void* pData)
    {
        ++replies;
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(static_cast<const char*>(pData));
        members = pEngine ? KelvoHelper::KVJsonEngine::getArrayCount_json(
                                KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info"), "List")
                          : 0;
    }
};

// About 1 MB of reply text: an envelope whose info holds a list of record-like objects.
std::string bigReply()
{
    std::string text = "{\"code\":1,\"info\":{\"List\":[";
    for (int i = 0; text.size() < 1000000; ++i) {
        if (i) text += ",";
        text += "{\"TNUserHeroCardsID\":\"" + std::to_string(100000 + i) +
                "\",\"HeroDefinitionID\":1001,\"Stars\":4,\"CardLevel\":18,\"TotalExp\":2160,\"HP\":958.5,"
                "\"AttackPower\":282,\"SkillLevel\":2,\"Name\":\"Ember Blade of the North\"}";
    }
    return text + "]},\"errMsg\":\"\"}";
}

void BM_OnResponse1MBZlibReply(benchmark::State& state)
{
    testkit::Harness h;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    h.step(2);
    const std::string text = bigReply();
    std::string zipped;
    KelvoHelper::CKVGZip::gzcompress((unsigned char*)text.data(), text.size(), zipped);
    CCHttpClient* pClient = CCHttpClient::getInstance();
    auto fake = std::make_unique<CCFakeHttpTransport>();
    CCFakeHttpTransport::Reply reply;
    reply.body = zipped;
    fake->setReply("http://bench.invalid/reply", reply);
    pClient->setTransport(std::move(fake));
    Caller* pCaller = new Caller();

    std::vector<double> ours, plain, inflate, engineParse;
    std::vector<char> zippedBytes(zipped.begin(), zipped.end());
    for (auto _ : state) {
        plain.push_back(timeMs([&] {
            rapidjson::Document d;
            d.Parse(text.c_str());
            benchmark::DoNotOptimize(d.IsObject());
        }));
        // Where the time goes: the inflate alone, and one parse through the program's JSON engine.
        inflate.push_back(timeMs([&] {
            std::string out;
            KelvoHelper::CKVGZip::decompress(&zippedBytes, out);
            benchmark::DoNotOptimize(out.size());
        }));
        engineParse.push_back(timeMs([&] {
            CCPoolManager::sharedPoolManager()->push();
            benchmark::DoNotOptimize(KelvoHelper::KVJsonEngine::create(text.c_str()));
            CCPoolManager::sharedPoolManager()->pop();
        }));
        const int before = pCaller->replies;
        CHttpEngine::onRequest("http://bench.invalid/reply", "x", httpengine_selector(Caller::onReply), pCaller, nullptr,
                               false);
        pClient->waitForWorker(10000);
        // The frame that delivers it: onResponse with everything it does, plus the frame's own cost.
        double ms = 0;
        for (int frames = 0; pCaller->replies == before && frames < 10; ++frames) ms += timeMs([&] { h.step(1); });
        ours.push_back(ms);
    }
    state.counters["ours_median_ms"] = medianMs(ours);
    state.counters["rapidjson_parse_median_ms"] = medianMs(plain);
    state.counters["ratio_to_one_parse"] = medianMs(ours) / medianMs(plain);
    state.counters["inflate_median_ms"] = medianMs(inflate);
    state.counters["json_engine_parse_median_ms"] = medianMs(engineParse);
    state.counters["share_of_frame_budget"] = medianMs(ours) / benchutil::kBudgetMs;
    state.counters["reply_bytes"] = (double)text.size();
    state.counters["list_items"] = (double)pCaller->members;
    pCaller->release();
    pClient->setTransport(nullptr);
    CTarnelsDelegate::purgeShared();
}

size_t collect(char* p, size_t s, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(p, s * n);
    return s * n;
}

// The baseline: blocking posts on one easy handle kept across requests, so its connection stays
// open as the client's transport keeps its own (the transfers share the multi handle's cache).
class PlainCurl
{
public:
    PlainCurl(const std::string& url, const std::string& body) : m_handle(curl_easy_init())
    {
        CURL* c = m_handle;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, (long)body.size());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_reply);
    }
    ~PlainCurl() { curl_easy_cleanup(m_handle); }
    PlainCurl(const PlainCurl&) = delete;
    PlainCurl& operator=(const PlainCurl&) = delete;
    size_t post()
    {
        m_reply.clear();
        return curl_easy_perform(m_handle) == CURLE_OK ? m_reply.size() : 0;
    }

private:
    CURL* m_handle;
    std::string m_reply;
};

// Sends one small request through the bare client and steps frames until its reply is delivered.
void bareClientRoundTrip(testkit::Harness& h, CCHttpClient* pClient, Caller* pCaller, const std::string& url,
                         const std::string& body)
{
    const int before = pCaller->bare;
    CCHttpRequest* r = new CCHttpRequest();
    r->setRequestType(CCHttpRequest::kHttpPost);
    r->setUrl(url.c_str());
    r->setRequestData(body.data(), (unsigned int)body.size());
    r->setResponseCallback(pCaller, httpresponse_selector(Caller::onBareReply));
    pClient->send(r);
    r->release();
    for (int frames = 0; pCaller->bare == before && frames < 1000; ++frames) {
        pClient->waitForWorker(10000);
        h.step(1);
    }
}

// The same through CHttpEngine, as the game's requests go: worker inflate and check, delivery,
// the caller's parse.
void engineRoundTrip(testkit::Harness& h, CCHttpClient* pClient, Caller* pCaller, const std::string& url,
                     const std::string& body)
{
    const int before = pCaller->replies;
    CHttpEngine::onRequest(url, body, httpengine_selector(Caller::onReply), pCaller, nullptr, false);
    for (int frames = 0; pCaller->replies == before && frames < 1000; ++frames) {
        pClient->waitForWorker(10000);
        h.step(1);
    }
}

// The echo path answers the posted bytes: a small zlib JSON reply, as the game server's.
std::string smallReplyBody()
{
    std::string body;
    const std::string json = "{\"code\":1,\"info\":{\"Friends\":true,\"Email\":false},\"errMsg\":\"\"}";
    KelvoHelper::CKVGZip::gzcompress((unsigned char*)json.data(), json.size(), body);
    return body;
}

// The headline is ours over plain libcurl. Where the rest goes, each a median of the same
// interleaved rounds: our transport driven on this thread (libcurl as the worker uses it), the
// bare client (adds the worker hand-off and the frame's delivery), then the engine's own work.
// The argument: out-of-order workers left idle beside the in-order one, as the session's
// background polls leave them in a running game.
void BM_RoundTripSmallRequest(benchmark::State& state)
{
    testkit::Harness h;
    testkit::LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("python3 loopback server did not start");
        return;
    }
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    h.step(2);
    const std::string url = server.url("/echo");
    const std::string body = smallReplyBody();
    Caller* pCaller = new Caller();
    CCHttpClient* pClient = CCHttpClient::getInstance();
    CCCurlHttpTransport transport;
    const std::atomic<bool> noAbort{false};
    auto transportAlone = [&] {
        CCHttpTransfer t;
        t.requestType = CCHttpRequest::kHttpPost;
        t.url = url;
        t.body.assign(body.begin(), body.end());
        t.connectTimeout = pClient->getTimeoutForConnect();
        t.readTimeout = pClient->getTimeoutForRead();
        transport.perform(t, noAbort);
        if (!t.completed || t.responseData.size() != body.size()) state.SkipWithError("the transport failed");
    };
    // Every connection is opened before the loop: the figure is a request on a kept-alive one.
    PlainCurl plainCurl(url, body);
    plainCurl.post();
    // The engine's first request also sets the client's time-outs the transport alone uses.
    engineRoundTrip(h, pClient, pCaller, url, body);
    transportAlone();
    const int idleWorkers = (int)state.range(0);
    for (int i = 0; i < idleWorkers; ++i) {
        CCHttpRequest* r = new CCHttpRequest();
        r->setRequestType(CCHttpRequest::kHttpPost);
        r->setUrl(url.c_str());
        r->setRequestData(body.data(), (unsigned int)body.size());
        r->setInOrder(false);
        r->setResponseCallback(pCaller, httpresponse_selector(Caller::onBareReply));
        pClient->send(r);
        r->release();
    }
    for (int frames = 0; pCaller->bare < idleWorkers && frames < 1000; ++frames) {
        pClient->waitForWorker(10000);
        h.step(1);
    }
    pCaller->bare = 0;

    std::vector<double> ours, plain, alone, bare;
    // Each round starts with the next side: the one after another side's request finds the
    // caches that request left, and no side should always be that one.
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            switch ((round + i) % 4) {
                case 0: plain.push_back(timeMs([&] { benchmark::DoNotOptimize(plainCurl.post()); })); break;
                case 1: alone.push_back(timeMs(transportAlone)); break;
                case 2: bare.push_back(timeMs([&] { bareClientRoundTrip(h, pClient, pCaller, url, body); })); break;
                default: ours.push_back(timeMs([&] { engineRoundTrip(h, pClient, pCaller, url, body); })); break;
            }
        }
        ++round;
    }
    if (pCaller->bare != (int)state.iterations() || pCaller->replies != (int)state.iterations() + 1)
        state.SkipWithError("replies missing");
    state.counters["ours_median_ms"] = medianMs(ours);
    state.counters["curl_median_ms"] = medianMs(plain);
    state.counters["ratio_to_curl"] = medianMs(ours) / medianMs(plain);
    state.counters["transport_over_curl_us"] = 1000 * (medianMs(alone) - medianMs(plain));
    state.counters["client_over_transport_us"] = 1000 * (medianMs(bare) - medianMs(alone));
    state.counters["engine_over_client_us"] = 1000 * (medianMs(ours) - medianMs(bare));
    pCaller->release();
    CTarnelsDelegate::purgeShared();
}

// The same two round trips on a transport that answers at once: the client's and the engine's
// own time with no network to hide it (allocations, the hand-off, the parses), in microseconds.
void BM_RoundTripNoNetwork(benchmark::State& state)
{
    testkit::Harness h;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    h.step(2);
    const std::string url = "http://bench.invalid/echo";
    const std::string body = smallReplyBody();
    CCHttpClient* pClient = CCHttpClient::getInstance();
    auto fake = std::make_unique<CCFakeHttpTransport>();
    CCFakeHttpTransport::Reply reply;
    reply.body = body;
    fake->setReply(url, reply);
    pClient->setTransport(std::move(fake));
    Caller* pCaller = new Caller();
    engineRoundTrip(h, pClient, pCaller, url, body);
    std::vector<double> ours, bare;
    for (auto _ : state) {
        bare.push_back(timeMs([&] { bareClientRoundTrip(h, pClient, pCaller, url, body); }));
        ours.push_back(timeMs([&] { engineRoundTrip(h, pClient, pCaller, url, body); }));
    }
    if (pCaller->replies != (int)state.iterations() + 1) state.SkipWithError("replies missing");
    state.counters["client_us"] = 1000 * medianMs(bare);
    state.counters["engine_us"] = 1000 * medianMs(ours);
    pCaller->release();
    pClient->setTransport(nullptr);
    CTarnelsDelegate::purgeShared();
}

}  // namespace

BENCHMARK(BM_OnResponse1MBZlibReply)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_RoundTripSmallRequest)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_RoundTripNoNetwork)->Unit(benchmark::kMillisecond)->Iterations(500)->Repetitions(3);
BENCHMARK_MAIN();
