/*
 * Sends one request at a time through the engine's HTTP client and steps frames until a
 * ResponseSink, held for the client's whole life, has taken the reply.
 */
#include "GameServerClient.h"

#include <vector>

#include "GameServerEnvironment.h"
#include "modules/gzip/KVGZip.h"

int ResponseSink::s_alive = 0;

namespace gameserver {

GameServerClient::GameServerClient(cocos2d::testkit::Harness& harness) : m_harness(harness), m_sink(new ResponseSink())
{
    EXPECT_TRUE(GameServer::shared().running());
    cocos2d::CCDirector::sharedDirector()->runWithScene(cocos2d::CCScene::create());
    m_harness.step(1);
    cocos2d::extension::CCHttpClient::getInstance()->setTimeoutForConnect(5);
    cocos2d::extension::CCHttpClient::getInstance()->setTimeoutForRead(20);
}

GameServerClient::~GameServerClient() { m_sink->release(); }

const ReceivedResponse& GameServerClient::post(const std::string& body)
{
    // Earlier replies stay in the sink, so a new one shows only as growth beyond this count.
    // Without growth the static "no reply" record is returned, so the reference is valid either
    // way.
    size_t before = m_sink->received.size();
    cocos2d::extension::CCHttpClient::getInstance()->send(
        makeRequest(GameServer::shared().endpointUrl(), "request", m_sink, body));
    deliver(m_harness, *m_sink, before + 1);
    static const ReceivedResponse none = {"", false, 0, "", "no reply", 0, true};
    return m_sink->received.size() > before ? m_sink->received.back() : none;
}

std::string GameServerClient::inflate(const std::string& bytes)
{
    // decompress takes a pointer to a vector it may change, hence the copy.
    std::vector<char> in(bytes.begin(), bytes.end());
    std::string text;
    KelvoHelper::CKVGZip::decompress(&in, text);
    return text;
}

}  // namespace gameserver
