// HTTP round trip on loopback: a 1 KB POST answered by a 200 KB gzip body, inflated. Our client
// (send, worker transfer, delivery on the next frame, then the inflate the server layer does on
// every reply) against plain libcurl doing the same work the best plain way: one easy handle
// kept across requests, so its connection stays open as our client's does, inflating as it
// receives. The two are interleaved so both see the same machine; the ratio of their medians
// is the figure.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/gzip/KVGZip.h"
#include "network/HttpClient.h"
#include "testkit/CCLocalHttpServer.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

typedef std::chrono::steady_clock Clock;

size_t collect(char* p, size_t s, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(p, s * n);
    return s * n;
}

struct CurlDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// Plain libcurl: one handle for every request, inflating the gzip body as it arrives.
class PlainCurl
{
public:
    PlainCurl(const std::string& url, const std::string& body) : m_handle(curl_easy_init())
    {
        CURL* c = m_handle.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, (long)body.size());
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_reply);
    }
    // The size of the inflated reply; 0 on failure.
    size_t post()
    {
        m_reply.clear();
        return curl_easy_perform(m_handle.get()) == CURLE_OK ? m_reply.size() : 0;
    }

private:
    std::unique_ptr<CURL, CurlDeleter> m_handle;
    std::string m_reply;
};

class Receiver : public CCObject
{
public:
    size_t bytes = 0;
    bool done = false;
    void onResponse(CCHttpClient*, CCHttpResponse* r)
    {
        std::string plain;
        bytes = KelvoHelper::CKVGZip::decompress(r->getResponseData(), plain) ? plain.size() : 0;
        done = true;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HttpRoundTrip1KPost200KGzip(benchmark::State& state)
{
    testkit::Harness h;
    testkit::LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("python3 loopback server did not start");
        return;
    }
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    h.step(2);
    const std::string url = server.url("/gzip?n=200000");
    const std::string body(1024, 'k');
    Receiver* receiver = new Receiver();
    CCHttpClient* client = CCHttpClient::getInstance();
    PlainCurl curl(url, body);
    // Warms the server's gzip cache and opens the baseline's connection, as our client's
    // connection is opened by its first request below.
    const size_t plainBytes = curl.post();

    std::vector<double> ours, plain;
    bool first = true;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        if (curl.post() != plainBytes || plainBytes == 0) state.SkipWithError("the plain request failed");
        plain.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());

        t0 = Clock::now();
        receiver->done = false;
        CCHttpRequest* r = new CCHttpRequest();
        r->setRequestType(CCHttpRequest::kHttpPost);
        r->setUrl(url.c_str());
        r->setRequestData(body.data(), (unsigned int)body.size());
        r->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
        client->send(r);
        r->release();
        for (int frames = 0; !receiver->done && frames < 1000; ++frames) {
            client->waitForWorker(10000);
            h.step(1);
        }
        if (receiver->bytes != plainBytes) state.SkipWithError("our reply differs from the plain one");
        // The first request also opens our client's connection: not part of the figure.
        if (!first) ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        first = false;
    }
    state.counters["ours_median_us"] = median(ours);
    state.counters["curl_median_us"] = median(plain);
    state.counters["ratio_to_curl"] = median(ours) / median(plain);
    state.counters["inflated_reply_bytes"] = (double)receiver->bytes;
    receiver->release();
}

}  // namespace

BENCHMARK(BM_HttpRoundTrip1KPost200KGzip)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
