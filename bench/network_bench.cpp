// HTTP round trip on loopback: a 1 KB POST answered by a 200 KB gzip body. Our client (send,
// worker transfer, delivery on the next frame) against one plain blocking libcurl call, the two
// interleaved so both see the same machine; the ratio of their medians is the figure.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cocos2d.h"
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

size_t plainCurlPost(const std::string& url, const std::string& body)
{
    std::string reply;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, (long)body.size());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(c);
    curl_easy_cleanup(c);
    return reply.size();
}

class Receiver : public CCObject
{
public:
    size_t bytes = 0;
    bool done = false;
    void onResponse(CCHttpClient*, CCHttpResponse* r)
    {
        bytes = r->getResponseData()->size();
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
    plainCurlPost(url, body);  // warms the server's gzip cache

    std::vector<double> ours, plain;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(plainCurlPost(url, body));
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
        ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["ours_median_us"] = median(ours);
    state.counters["curl_median_us"] = median(plain);
    state.counters["ratio_to_curl"] = median(ours) / median(plain);
    state.counters["reply_bytes"] = (double)receiver->bytes;
    receiver->release();
}

}  // namespace

BENCHMARK(BM_HttpRoundTrip1KPost200KGzip)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
