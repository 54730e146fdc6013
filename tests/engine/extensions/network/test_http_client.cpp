#include <mutex>

#include "HttpTestSupport.h"
#include "network/HttpFakeTransport.h"

USING_NS_CC;
USING_NS_CC_EXT;

int ResponseSink::s_alive = 0;

namespace {

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        h.step(1);
        fake = new CCFakeHttpTransport();
        CCHttpClient::getInstance()->setTransport(std::unique_ptr<CCHttpTransport>(fake));
        CCFakeHttpTransport::Reply ok;
        ok.body = "fine";
        fake->setReply("http://game/ok", ok);
        CCFakeHttpTransport::Reply broken;
        broken.code = 500;
        broken.body = "oops";
        fake->setReply("http://game/broken", broken);
        CCFakeHttpTransport::Reply down;
        down.connected = false;
        down.error = "Could not resolve host";
        fake->setReply("http://game/down", down);
    }

    testkit::Harness h;
    CCFakeHttpTransport* fake = nullptr;
};

}  // namespace

TEST_F(HttpClientTest, ResponsesArriveInSendOrderOnePerFrameOnTheMainThread)
{
    ResponseSink* sink = new ResponseSink();
    CCHttpClient* client = CCHttpClient::getInstance();
    client->send(makeRequest("http://game/ok", "a", sink, "one"));
    client->send(makeRequest("http://game/broken", "b", sink, "two"));
    client->send(makeRequest("http://game/down", "c", sink, "three"));
    client->send(makeRequest("http://game/ok", "d", sink, "", false));
    deliver(h, *sink, 4);

    EXPECT_EQ(fake->seen(), (std::vector<std::string>{"POST http://game/ok one", "POST http://game/broken two",
                                                      "POST http://game/down three", "GET http://game/ok"}));
    const std::vector<ReceivedResponse>& r = sink->received;
    struct Expect { const char* tag; bool succeed; int code; const char* data; const char* error; };
    const Expect table[] = {
        {"a", true, 200, "fine", ""},
        {"b", false, 500, "oops", "HTTP status 500"},
        {"c", false, 0, "", "Could not resolve host"},
        {"d", true, 200, "fine", ""},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(table[i].tag);
        EXPECT_EQ(r[i].tag, table[i].tag);
        EXPECT_EQ(r[i].succeed, table[i].succeed);
        EXPECT_EQ(r[i].code, table[i].code);
        EXPECT_EQ(r[i].data, table[i].data);
        EXPECT_EQ(r[i].error, table[i].error);
        EXPECT_TRUE(r[i].onMainThread);
        if (i) {
            EXPECT_EQ(r[i].frame, r[i - 1].frame + 1);  // one per frame, no gaps
        }
    }
    sink->release();
}

TEST_F(HttpClientTest, TheRequestIsCopiedAtSendAndKeepsItsTargetUntilDelivery)
{
    ResponseSink* sink = new ResponseSink();
    CCHttpRequest* request = makeRequest("http://game/ok", "x", sink, "before");
    CCHttpClient::getInstance()->send(request);
    request->setRequestData("after", 5);
    request->setUrl("http://game/broken");
    // The window that made the request goes away before the reply.
    sink->release();
    h.step(1);  // also drains the autorelease pool holding the request
    EXPECT_EQ(ResponseSink::s_alive, 1);
    sink->retain();  // keep it to read what arrived
    deliver(h, *sink, 1);
    EXPECT_EQ(sink->received[0].tag, "x");
    EXPECT_TRUE(sink->received[0].succeed);
    EXPECT_EQ(fake->seen(), (std::vector<std::string>{"POST http://game/ok before"}));
    sink->release();
    EXPECT_EQ(ResponseSink::s_alive, 0);  // the request let go of it after delivery
}

TEST_F(HttpClientTest, ShutdownWithRequestsQueuedAbortsAndCallsNobody)
{
    ResponseSink* sink = new ResponseSink();
    fake->hold(true);
    CCHttpClient* client = CCHttpClient::getInstance();
    for (const char* tag : {"1", "2", "3"}) client->send(makeRequest("http://game/ok", tag, sink));
    sink->release();
    ASSERT_TRUE(fake->waitStarted(1, 10000));  // one in flight, two queued
    h.step(1);
    CCHttpClient::destroyInstance();
    // Queued requests and the aborted transfer are dropped; their target is released, not called.
    EXPECT_EQ(ResponseSink::s_alive, 0);
    h.step(2);
}

TEST_F(HttpClientTest, TheDirectorsPurgeStopsTheClient)
{
    ResponseSink* sink = new ResponseSink();
    fake->hold(true);
    CCHttpClient::getInstance()->send(makeRequest("http://game/ok", "late", sink));
    sink->release();
    ASSERT_TRUE(fake->waitStarted(1, 10000));
    CCDirector::sharedDirector()->end();
    h.step(1);
    EXPECT_EQ(ResponseSink::s_alive, 0);
}

// A request sent out of order goes at once beside the others: one that hangs holds up neither the
// in-order requests nor other out-of-order ones, and what comes back first is delivered first.
// In-order requests still reach the server one after another, as sent.
TEST_F(HttpClientTest, AHungOutOfOrderRequestHoldsUpNoOther)
{
    CCFakeHttpTransport::Reply ok;
    ok.body = "time";
    fake->setReply("http://game/time", ok);
    fake->holdUrl("http://game/time", true);
    ResponseSink* sink = new ResponseSink();
    CCHttpClient* client = CCHttpClient::getInstance();
    CCHttpRequest* hung = makeRequest("http://game/time", "hung", sink);
    hung->setInOrder(false);
    client->send(hung);
    ASSERT_TRUE(fake->waitStarted(1, 10000));
    CCHttpRequest* other = makeRequest("http://game/time", "other", sink);
    other->setInOrder(false);
    client->send(other);
    fake->holdUrl("http://game/ok", true);
    client->send(makeRequest("http://game/ok", "first", sink, "1"));
    client->send(makeRequest("http://game/ok", "second", sink, "2"));
    ASSERT_TRUE(fake->waitStarted(3, 10000));
    // The second in-order request waits for the first, however many workers are free.
    h.step(1);
    EXPECT_EQ(3u, fake->seen().size());
    fake->holdUrl("http://game/ok", false);
    // Both answered before a frame delivers: one a frame, in consecutive frames.
    ASSERT_TRUE(client->waitForResponse(cocos2d::testkit::Harness::kWaitSeconds * 1000, 2));
    for (int frames = 0; sink->received.size() < 2 && frames < 2; ++frames) h.step(1);
    ASSERT_EQ(2u, sink->received.size());
    EXPECT_EQ("first", sink->received[0].tag);
    EXPECT_EQ("second", sink->received[1].tag);
    EXPECT_EQ(sink->received[0].frame + 1, sink->received[1].frame);
    // The two out-of-order requests start in either order beside the first in-order one.
    std::vector<std::string> inOrder;
    for (const std::string& line : fake->seen()) {
        if (line.rfind("POST http://game/ok", 0) == 0) inOrder.push_back(line);
    }
    EXPECT_EQ(4u, fake->seen().size());
    EXPECT_EQ((std::vector<std::string>{"POST http://game/ok 1", "POST http://game/ok 2"}), inOrder);

    // Released, both out-of-order requests come back too.
    fake->holdUrl("http://game/time", false);
    deliver(h, *sink, 4);
    EXPECT_EQ("time", sink->received[2].data);
    EXPECT_EQ("time", sink->received[3].data);
    sink->release();
}

// Each transfer carries its bounds: the client's connect and whole-transfer times, or the
// request's own whole bound and stall bound.
TEST_F(HttpClientTest, TransfersCarryTheClientsBoundsOrTheRequestsOwn)
{
    struct Seen : CCFakeHttpTransport
    {
        std::mutex mutex;
        std::vector<std::vector<int>> bounds;
        void perform(CCHttpTransfer& t, const std::atomic<bool>& abort) override
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                bounds.push_back({t.connectTimeout, t.readTimeout, t.stallTimeout});
            }
            CCFakeHttpTransport::perform(t, abort);
        }
    };
    Seen* seen = new Seen();
    CCHttpClient* client = CCHttpClient::getInstance();
    client->setTransport(std::unique_ptr<CCHttpTransport>(seen));
    client->setTimeoutForConnect(7);
    client->setTimeoutForRead(25);
    ResponseSink* sink = new ResponseSink();
    client->send(makeRequest("http://game/ok", "plain", sink));
    CCHttpRequest* big = makeRequest("http://game/ok", "big", sink);
    big->setTimeouts(3000, 30);
    client->send(big);
    deliver(h, *sink, 2);
    EXPECT_EQ(seen->bounds, (std::vector<std::vector<int>>{{7, 25, 0}, {7, 3000, 30}}));
    sink->release();
}

// In-order and out-of-order workers wait for their own kind of work: with every worker already
// started and idle, each send must still reach a worker of its kind, however many come at once.
TEST_F(HttpClientTest, EverySendReachesAWorkerWhenAllAreIdle)
{
    ResponseSink* sink = new ResponseSink();
    CCHttpClient* client = CCHttpClient::getInstance();
    auto outOfOrder = [&](const std::string& tag) {
        CCHttpRequest* r = makeRequest("http://game/ok", tag, sink, tag);
        r->setInOrder(false);
        client->send(r);
    };
    // Start the in-order worker and every out-of-order one, then let them all go idle.
    fake->holdUrl("http://game/ok", true);
    client->send(makeRequest("http://game/ok", "start", sink, "start"));
    for (int i = 0; i < CCHttpClient::kMaxOutOfOrderWorkers; ++i) outOfOrder("start" + std::to_string(i));
    ASSERT_TRUE(fake->waitStarted(1 + CCHttpClient::kMaxOutOfOrderWorkers, 10000));
    fake->holdUrl("http://game/ok", false);
    size_t expected = 1 + CCHttpClient::kMaxOutOfOrderWorkers;
    deliver(h, *sink, expected);

    struct Round
    {
        int inOrder;
        int outOfOrder;
    };
    const Round rounds[] = {{1, 0}, {0, 1}, {2, 0}, {0, 2 * CCHttpClient::kMaxOutOfOrderWorkers}, {3, 6}, {1, 1}};
    int n = 0;
    for (const Round& round : rounds) {
        SCOPED_TRACE(std::to_string(round.inOrder) + " in order, " + std::to_string(round.outOfOrder) + " not");
        const size_t first = sink->received.size();
        std::vector<std::string> sentInOrder;
        for (int i = 0; i < round.outOfOrder; ++i) outOfOrder("o" + std::to_string(n++));
        for (int i = 0; i < round.inOrder; ++i) {
            sentInOrder.push_back("i" + std::to_string(n++));
            client->send(makeRequest("http://game/ok", sentInOrder.back(), sink, sentInOrder.back()));
        }
        expected += round.inOrder + round.outOfOrder;
        deliver(h, *sink, expected, 5000);
        std::vector<std::string> inOrderSeen;
        for (size_t i = first; i < sink->received.size(); ++i) {
            if (sink->received[i].tag[0] == 'i') inOrderSeen.push_back(sink->received[i].tag);
        }
        EXPECT_EQ(sentInOrder, inOrderSeen);
    }
    sink->release();
}
