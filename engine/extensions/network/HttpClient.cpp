/*
 * Carries each request through three stages: send copies it into a job on the main thread, a
 * worker performs the transfer and its optional worker step, and the scheduled dispatch turns the
 * result into a response and calls back. The mutex also guards the counters and the transport
 * pointer, but transfers, worker steps and callbacks run with it unlocked. Threads are started by
 * the sends that need them and then stay until shutdown, which joins them before it empties the
 * queues.
 */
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

// The address a log line may name: a query carries session tokens and signs, so it stays out.
std::string loggedAddress(const std::string& url)
{
    return url.substr(0, url.find_first_of("?#"));
}
}  // namespace

// The queues are shared with the workers under one mutex; requests are retained by the main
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
    // Work arrived or quit, one signal per kind of worker: a send wakes one worker that can take
    // it, not every idle one.
    std::condition_variable wakeInOrder;
    std::condition_variable wakeOutOfOrder;
    std::condition_variable idle;       // a job finished
    std::deque<Job> inOrder;            // one worker, one at a time
    std::deque<Job> outOfOrder;         // any free worker of their own
    std::deque<Job> responses;
    int busy = 0;                       // jobs being performed
    int waitingOutOfOrder = 0;          // out-of-order workers waiting for a job
    bool quit = false;
    std::atomic<bool> abort{false};
    std::unique_ptr<CCHttpTransport> transport;
    std::thread inOrderWorker;
    std::vector<std::thread> outOfOrderWorkers;

    void run(bool ordered)
    {
        std::deque<Job>& queue = ordered ? inOrder : outOfOrder;
        std::condition_variable& wake = ordered ? wakeInOrder : wakeOutOfOrder;
        for (;;) {
            Job job;
            CCHttpTransport* t;
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (!ordered) ++waitingOutOfOrder;
                // The predicate is tested under the mutex before sleeping, so a job queued before
                // this worker got here is taken without a signal.
                wake.wait(lock, [&] { return quit || !queue.empty(); });
                if (!ordered) --waitingOutOfOrder;
                // Quit wins over queued jobs; those left behind are released by shutdown.
                if (quit) return;
                job = std::move(queue.front());
                queue.pop_front();
                // Raised in the same locked step as the pop, so isIdle can't catch a job that is
                // in neither the queue nor the count.
                ++busy;
                // The pointer stays valid through the unlocked transfer, because setTransport
                // waits for busy to reach zero before it swaps.
                t = transport.get();
            }
            t->perform(job.transfer, abort);
            if (job.transfer.workerStep) {
                // The step runs on the worker thread, so it must not count on being on the main
                // thread. A failed, non-200 or aborted transfer skips it and leaves workerResult
                // as it was.
                if (job.transfer.completed && job.transfer.responseCode == 200 && !abort)
                    job.transfer.workerResult = job.transfer.workerStep(job.transfer.responseData);
                job.transfer.workerStep = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                job.work.finish();
                responses.push_back(std::move(job));
                --busy;
            }
            // setTransport, waitForWorker and waitForResponse wait here with different predicates,
            // so all are woken and each checks its own.
            idle.notify_all();
        }
    }

    // The caller must hold the mutex. Undelivered responses don't count here, which is why
    // hasUndelivered looks at them separately.
    bool isIdle() const { return inOrder.empty() && outOfOrder.empty() && busy == 0; }
};

CCHttpClient* CCHttpClient::getInstance()
{
    if (!s_client) {
        // Outlives the client, so one made again after destroyInstance does not add the hook
        // twice.
        static bool hooked = false;
        if (!hooked) {
            CCDirector::addPurgeDirectorHook(purgeWithDirector);
            hooked = true;
        }
        s_client = new CCHttpClient();
        // An interval of 0 makes the scheduler call the delivery every frame.
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCHttpClient::dispatchResponseCallbacks), s_client, 0, false);
    }
    return s_client;
}

void CCHttpClient::destroyInstance()
{
    CCHttpClient* client = s_client;
    if (!client) return;
    // Cleared before the shutdown, so a nested destroyInstance returns at once instead of tearing
    // down the same client again.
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

// Runs a second time from the destructor after destroyInstance; by then there is nothing left to
// join or release.
void CCHttpClient::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // Set under the mutex: otherwise a worker could test the predicate, miss the notify that
        // follows and sleep on, and the join would never return.
        _impl->quit = true;
    }
    // Raised before the interrupt, so a transfer woken by it finds the flag set and leaves its
    // loop.
    _impl->abort = true;
    _impl->wakeInOrder.notify_all();
    _impl->wakeOutOfOrder.notify_all();
    if (_impl->transport) _impl->transport->interrupt();
    if (_impl->inOrderWorker.joinable()) _impl->inOrderWorker.join();
    for (std::thread& worker : _impl->outOfOrderWorkers) {
        if (worker.joinable()) worker.join();
    }
    _impl->outOfOrderWorkers.clear();
    // With the workers joined, no one else can push or pop, so the queues are walked without the
    // lock.
    for (std::deque<Impl::Job>* queue : {&_impl->inOrder, &_impl->outOfOrder, &_impl->responses}) {
        for (Impl::Job& job : *queue) job.request->release();
        queue->clear();
    }
}

void CCHttpClient::setTransport(std::unique_ptr<CCHttpTransport> transport)
{
    if (!transport) return;
    std::unique_lock<std::mutex> lock(_impl->mutex);
    // Jobs still queued don't hold this up. The mutex is held from the end of the wait through the
    // swap, so the next job taken uses the new transport.
    _impl->idle.wait(lock, [this] { return _impl->busy == 0; });
    _impl->transport = std::move(transport);
}

bool CCHttpClient::waitForWorker(int milliseconds)
{
    std::unique_lock<std::mutex> lock(_impl->mutex);
    return _impl->idle.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _impl->isIdle(); });
}

bool CCHttpClient::hasUndelivered()
{
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return !_impl->isIdle() || !_impl->responses.empty();
}

bool CCHttpClient::waitForResponse(int milliseconds, size_t count)
{
    std::unique_lock<std::mutex> lock(_impl->mutex);
    return _impl->idle.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this, count] { return _impl->responses.size() >= count; });
}

void CCHttpClient::send(CCHttpRequest* request)
{
    if (!request) return;
    if (_impl->quit) {
        CCLog("CCHttpClient::send: the client is shut down, request to %s dropped",
              loggedAddress(request->getUrl()).c_str());
        return;
    }
    request->retain();
    // The job carries its own copy of all the worker needs. The worker never reads the request
    // object, and changes made to it after send don't reach the transfer.
    Impl::Job job;
    job.request = request;
    job.transfer.requestType = request->getRequestType();
    job.transfer.url = request->getUrl();
    if (request->getRequestDataSize()) {
        job.transfer.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    }
    job.transfer.workerStep = request->getWorkerStep();
    job.transfer.connectTimeout = _timeoutForConnect;
    // A request's own time-out counts only when positive: 15 gives 15 seconds, while 0 falls back
    // to the client's value, 60 unless changed.
    job.transfer.readTimeout = request->getTimeoutForRead() > 0 ? request->getTimeoutForRead() : _timeoutForRead;
    job.transfer.stallTimeout = request->getTimeoutForStall();
    job.transfer.stallFloor = request->getStallFloor();
    job.transfer.freshConnection = request->isFreshConnection();
    job.work = ccBackgroundWork::start();
    const bool inOrder = request->isInOrder();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (inOrder) {
            _impl->inOrder.push_back(std::move(job));
            // The thread stays joinable until shutdown, so later sends reuse it. A new one blocks
            // on the mutex held here until the job is in place and the lock is let go.
            if (!_impl->inOrderWorker.joinable()) _impl->inOrderWorker = std::thread(&Impl::run, _impl.get(), true);
        } else {
            // The size tested below includes this job. With one worker waiting and an empty queue
            // it is 1 against 1, and that worker serves it; with another job already queued it is
            // 2 against 1, so a second worker starts.
            _impl->outOfOrder.push_back(std::move(job));
            // A worker more while every one is taken, up to the bound; past it they queue.
            if ((int)_impl->outOfOrder.size() > _impl->waitingOutOfOrder &&
                (int)_impl->outOfOrderWorkers.size() < kMaxOutOfOrderWorkers) {
                _impl->outOfOrderWorkers.emplace_back(&Impl::run, _impl.get(), false);
            }
        }
    }
    // A worker that finds its queue empty waits again, and one busy now looks at the queue before
    // it waits, so one wake per job is enough.
    (inOrder ? _impl->wakeInOrder : _impl->wakeOutOfOrder).notify_one();
}

void CCHttpClient::dispatchResponseCallbacks(float delta)
{
    CC_UNUSED_PARAM(delta);
    Impl::Job job;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (_impl->responses.empty()) return;
        // Taken out under the lock but delivered after it, so the callback can call send, which
        // locks the same mutex.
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
    // A transfer that completed with status 404 has no error text and gets "HTTP status 404"; one
    // that failed on the way keeps the transport's text.
    if (!ok && t.error.empty()) t.error = "HTTP status " + std::to_string(t.responseCode);
    if (t.responseTooLarge) {
        CCLog("CCHttpClient: the reply from %s is over %u bytes; the request failed", loggedAddress(t.url).c_str(),
              (unsigned)CCHttpTransfer::kMaxResponseBytes);
    }
    response->setErrorBuffer(t.error.c_str());
    if (ok) response->setWorkerResult(std::move(t.workerResult));

    // The callback may destroy the client; the scheduler holds it through this call.
    CCObject* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) (target->*selector)(this, response);
    // Both references go only after the callback, so a target that wants to keep the response or
    // the request must retain it there.
    response->release();
    request->release();
}

NS_CC_EXT_END
