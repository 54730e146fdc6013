#include "HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include "HttpCurlTransport.h"
#include "HttpTransport.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "platform/CCBackgroundWork.h"

NS_CC_EXT_BEGIN

namespace {
CCHttpClient* s_client = NULL;

void purgeWithDirector() { CCHttpClient::destroyInstance(); }
}  // namespace

// The queues are shared with the worker under one mutex; requests are retained by the main
// thread at send and released there after delivery or at shutdown.
struct CCHttpClient::Impl
{
    struct Job
    {
        CCHttpRequest* request;
        CCHttpTransfer transfer;
        // From send until the response is queued for the main thread.
        ccBackgroundWork work;
    };

    std::mutex mutex;
    std::condition_variable wake;  // work arrived or quit
    std::condition_variable idle;  // a job finished
    std::deque<Job> requests;
    std::deque<Job> responses;
    bool busy = false;
    bool quit = false;
    std::atomic<bool> abort{false};
    std::unique_ptr<CCHttpTransport> transport;
    std::thread worker;

    void run()
    {
        for (;;) {
            Job job;
            CCHttpTransport* t;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !requests.empty(); });
                if (quit) return;
                job = std::move(requests.front());
                requests.pop_front();
                busy = true;
                t = transport.get();
            }
            t->perform(job.transfer, abort);
            if (job.transfer.workerStep) {
                if (job.transfer.completed && job.transfer.responseCode == 200 && !abort)
                    job.transfer.workerResult = job.transfer.workerStep(job.transfer.responseData);
                job.transfer.workerStep = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                job.work.finish();
                responses.push_back(std::move(job));
                busy = false;
            }
            idle.notify_all();
        }
    }

    bool isIdle() const { return requests.empty() && !busy; }
};

CCHttpClient* CCHttpClient::getInstance()
{
    if (!s_client) {
        static bool hooked = false;
        if (!hooked) {
            CCDirector::addPurgeDirectorHook(purgeWithDirector);
            hooked = true;
        }
        s_client = new CCHttpClient();
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCHttpClient::dispatchResponseCallbacks), s_client, 0, false);
    }
    return s_client;
}

void CCHttpClient::destroyInstance()
{
    CCHttpClient* client = s_client;
    if (!client) return;
    s_client = NULL;
    client->shutdown();
    if (CCDirector::hasSharedDirector()) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCHttpClient::dispatchResponseCallbacks), client);
    }
    client->release();
}

CCHttpClient::CCHttpClient() : _impl(new Impl()), _timeoutForConnect(30), _timeoutForRead(60)
{
    _impl->transport.reset(new CCCurlHttpTransport());
}

CCHttpClient::~CCHttpClient() { shutdown(); }

void CCHttpClient::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->quit = true;
    }
    _impl->abort = true;
    _impl->wake.notify_all();
    if (_impl->transport) _impl->transport->interrupt();
    if (_impl->worker.joinable()) _impl->worker.join();
    for (Impl::Job& job : _impl->requests) job.request->release();
    for (Impl::Job& job : _impl->responses) job.request->release();
    _impl->requests.clear();
    _impl->responses.clear();
}

void CCHttpClient::setTransport(std::unique_ptr<CCHttpTransport> transport)
{
    if (!transport) return;
    std::unique_lock<std::mutex> lock(_impl->mutex);
    _impl->idle.wait(lock, [this] { return !_impl->busy; });
    _impl->transport = std::move(transport);
}

bool CCHttpClient::waitForWorker(int milliseconds)
{
    std::unique_lock<std::mutex> lock(_impl->mutex);
    return _impl->idle.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _impl->isIdle(); });
}

void CCHttpClient::send(CCHttpRequest* request)
{
    if (!request) return;
    if (_impl->quit) {
        CCLog("CCHttpClient::send: the client is shut down, request to %s dropped", request->getUrl());
        return;
    }
    request->retain();
    Impl::Job job;
    job.request = request;
    job.transfer.requestType = request->getRequestType();
    job.transfer.url = request->getUrl();
    if (request->getRequestDataSize()) {
        job.transfer.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    }
    job.transfer.workerStep = request->getWorkerStep();
    job.transfer.connectTimeout = _timeoutForConnect;
    job.transfer.readTimeout = _timeoutForRead;
    job.work = ccBackgroundWork::start();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->requests.push_back(std::move(job));
        if (!_impl->worker.joinable()) _impl->worker = std::thread(&Impl::run, _impl.get());
    }
    _impl->wake.notify_one();
}

void CCHttpClient::dispatchResponseCallbacks(float delta)
{
    CC_UNUSED_PARAM(delta);
    Impl::Job job;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (_impl->responses.empty()) return;
        job = std::move(_impl->responses.front());
        _impl->responses.pop_front();
    }
    CCHttpRequest* request = job.request;
    CCHttpTransfer& t = job.transfer;
    CCHttpResponse* response = new CCHttpResponse(request);
    bool ok = t.completed && t.responseCode == 200;
    response->setSucceed(ok);
    response->setResponseCode((int)t.responseCode);
    response->getResponseData()->swap(t.responseData);
    if (!ok && t.error.empty()) t.error = "HTTP status " + std::to_string(t.responseCode);
    if (t.responseTooLarge) {
        CCLog("CCHttpClient: the reply from %s is over %u bytes; the request failed", t.url.c_str(),
              (unsigned)CCHttpTransfer::kMaxResponseBytes);
    }
    response->setErrorBuffer(t.error.c_str());
    if (ok) response->setWorkerResult(std::move(t.workerResult));

    // The callback may destroy the client; the scheduler holds it through this call.
    CCObject* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) (target->*selector)(this, response);
    response->release();
    request->release();
}

NS_CC_EXT_END
