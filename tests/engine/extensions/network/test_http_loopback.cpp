// The client against a real HTTP server on 127.0.0.1, over libcurl.

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>

#include "HttpTestSupport.h"
#include "testkit/CCLocalHttpServer.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

class HttpLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << "python3 loopback server did not start";
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        h.step(1);
        sink = new ResponseSink();
        client = CCHttpClient::getInstance();
        client->setTimeoutForConnect(5);
        client->setTimeoutForRead(20);
    }

    void TearDown() override { CC_SAFE_RELEASE(sink); }

    testkit::Harness h;
    testkit::LocalHttpServer server;
    ResponseSink* sink = nullptr;
    CCHttpClient* client = nullptr;
};

// A port nobody listens on: bound once to learn a free number, then closed.
int closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr*)&a, sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, (sockaddr*)&a, &len);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

TEST_F(HttpLoopbackTest, BackToBackRequestsAreAnsweredInSendOrderOnePerFrame)
{
    client->send(makeRequest(server.url("/delay?ms=150"), "slow", sink, "first"));
    client->send(makeRequest(server.url("/echo"), "echo", sink, "second"));
    client->send(makeRequest(server.url("/status/200"), "status", sink, "third"));
    deliver(h, *sink, 3);
    const std::vector<ReceivedResponse>& r = sink->received;
    EXPECT_EQ(r[0].tag, "slow");
    EXPECT_EQ(r[0].data, "late");
    EXPECT_EQ(r[1].tag, "echo");
    EXPECT_EQ(r[1].data, "second");
    EXPECT_EQ(r[2].tag, "status");
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_TRUE(r[i].succeed);
        EXPECT_EQ(r[i].code, 200);
        EXPECT_TRUE(r[i].onMainThread);
        if (i) {
            EXPECT_EQ(r[i].frame, r[i - 1].frame + 1);
        }
    }
}

TEST_F(HttpLoopbackTest, ServerErrorsAndRefusedConnectionsAreFailuresWithCodeAndText)
{
    client->send(makeRequest(server.url("/status/500"), "500", sink, "x"));
    client->send(makeRequest(server.url("/status/404"), "404", sink, "", false));
    client->send(makeRequest("http://127.0.0.1:" + std::to_string(closedPort()) + "/", "refused", sink, "x"));
    deliver(h, *sink, 3);
    const std::vector<ReceivedResponse>& r = sink->received;
    EXPECT_FALSE(r[0].succeed);
    EXPECT_EQ(r[0].code, 500);
    EXPECT_EQ(r[0].data, "status 500");
    EXPECT_EQ(r[0].error, "HTTP status 500");
    EXPECT_FALSE(r[1].succeed);
    EXPECT_EQ(r[1].code, 404);
    EXPECT_FALSE(r[2].succeed);
    EXPECT_EQ(r[2].code, 0);
    EXPECT_NE(r[2].error.find("onnect"), std::string::npos) << r[2].error;
}

TEST_F(HttpLoopbackTest, LargeBodiesTravelIntactAndRepliesAreNotDecompressed)
{
    std::string upload(1 << 20, '\0');
    for (size_t i = 0; i < upload.size(); ++i) upload[i] = (char)((i * 131 + 3) & 0xff);
    client->send(makeRequest(server.url("/echo"), "up", sink, upload));
    client->send(makeRequest(server.url("/bytes?n=1048576"), "down", sink, "", false));
    client->send(makeRequest(server.url("/gzip?n=20000"), "gzip", sink, "x"));
    client->send(makeRequest(server.url("/headers"), "headers", sink, "a=1"));
    deliver(h, *sink, 4);
    const std::vector<ReceivedResponse>& r = sink->received;
    EXPECT_TRUE(r[0].data == upload);
    ASSERT_EQ(r[1].data.size(), 1u << 20);
    bool intact = true;
    for (size_t i = 0; i < r[1].data.size(); ++i) intact = intact && (unsigned char)r[1].data[i] == ((i * 31 + 7) & 0xff);
    EXPECT_TRUE(intact);
    // The gzip body arrives as sent: inflating is the caller's business.
    ASSERT_GE(r[2].data.size(), 20000u);
    EXPECT_EQ((unsigned char)r[2].data[0], 0x1f);
    EXPECT_EQ((unsigned char)r[2].data[1], 0x8b);
    EXPECT_EQ(r[3].data.find("Accept-Encoding"), std::string::npos) << r[3].data;
    EXPECT_NE(r[3].data.find("application/x-www-form-urlencoded"), std::string::npos) << r[3].data;
}

// The worker keeps one libcurl handle for all its transfers: what one transfer set (a GET
// that follows redirects, a fresh connection, a stall bound) must not carry over to the next.
TEST_F(HttpLoopbackTest, AWorkerSendsEveryRequestAsItsFirst)
{
    client->send(makeRequest(server.url("/headers"), "first", sink, "a=1"));
    client->send(makeRequest(server.url("/redirect"), "get", sink, "", false));
    client->send(makeRequest(server.url("/redirect"), "post", sink, "x"));
    CCHttpRequest* fresh = makeRequest(server.url("/peer"), "fresh", sink, "x");
    fresh->setFreshConnection(true);
    fresh->setTimeouts(20, 5);
    client->send(fresh);
    client->send(makeRequest(server.url("/peer"), "kept", sink, "x"));
    client->send(makeRequest(server.url("/peer"), "kept again", sink, "x"));
    client->send(makeRequest(server.url("/headers"), "last", sink, "a=1"));
    deliver(h, *sink, 7);
    const std::vector<ReceivedResponse>& r = sink->received;
    ASSERT_EQ(r.size(), 7u);
    // The GET follows the redirect; the POST after it does not.
    EXPECT_EQ(r[1].code, 200);
    EXPECT_EQ(r[2].code, 302);
    EXPECT_EQ(r[2].data, "moved");
    // The fresh connection is the fresh request's alone: the two after it share one.
    EXPECT_TRUE(r[4].succeed && r[5].succeed);
    EXPECT_EQ(r[4].data, r[5].data);
    EXPECT_EQ(r[6].data, r[0].data);
    EXPECT_NE(r[6].data.find("Content-Length: 3"), std::string::npos) << r[6].data;
}

// A slow reply and an endless one are both cut at the read time-out, not at the server's pace.
TEST_F(HttpLoopbackTest, TheReadTimeoutBoundsSlowAndEndlessReplies)
{
    client->setTimeoutForRead(1);
    auto started = std::chrono::steady_clock::now();
    client->send(makeRequest(server.url("/delay?ms=10000"), "slow", sink, "", false));
    client->send(makeRequest(server.url("/endless"), "endless", sink, "", false));
    deliver(h, *sink, 2);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const ReceivedResponse& r : sink->received) {
        SCOPED_TRACE(r.tag);
        EXPECT_FALSE(r.succeed);
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    }
    // Two transfers of one second each, well short of the server's ten-second delay.
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 8.0);
}

// A reply that trickles in (2 bytes every half second) keeps a transfer alive under a stall bound
// that only asks for any byte at all; with a floor rate it ends at the stall bound, like a reply
// that never comes, while a reply that moves at speed under the same floor is whole.
TEST_F(HttpLoopbackTest, AStallFloorEndsATrickleAtTheStallBound)
{
    CCHttpRequest* trickle = makeRequest(server.url("/trickle?n=2&ms=500"), "trickle", sink, "", false);
    trickle->setTimeouts(20, 2, 64);
    CCHttpRequest* fast = makeRequest(server.url("/bytes?n=1048576"), "fast", sink, "", false);
    fast->setTimeouts(20, 2, 64);
    auto started = std::chrono::steady_clock::now();
    client->send(trickle);
    client->send(fast);
    deliver(h, *sink, 2);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::vector<ReceivedResponse>& r = sink->received;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].tag, "trickle");
    EXPECT_FALSE(r[0].succeed);
    EXPECT_NE(r[0].error.find("too slow"), std::string::npos) << r[0].error;
    EXPECT_LT(seconds, 10.0) << "ended by the whole-transfer bound, not the floor";
    EXPECT_TRUE(r[1].succeed) << r[1].error;
    EXPECT_EQ(r[1].data.size(), 1048576u);
}

TEST_F(HttpLoopbackTest, ShutdownDuringATransferAbortsIt)
{
    ResponseSink* held = new ResponseSink();
    client->send(makeRequest(server.url("/delay?ms=10000"), "slow", held));
    client->send(makeRequest(server.url("/echo"), "queued", held, "x"));
    held->release();
    h.step(1);
    auto started = std::chrono::steady_clock::now();
    CCHttpClient::destroyInstance();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 5.0);  // the worker is woken, not left to finish the ten seconds
    EXPECT_EQ(ResponseSink::s_alive, 1);  // only the fixture's sink remains
}
