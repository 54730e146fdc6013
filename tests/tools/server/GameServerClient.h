#ifndef __GAME_SERVER_CLIENT_H__
#define __GAME_SERVER_CLIENT_H__

#include <string>

#include "HttpTestSupport.h"

namespace gameserver {

// Posts request bodies through the engine's HTTP client to the endpoint the client's
// configuration names (the current test's session) and runs frames until each reply is back.
class GameServerClient
{
public:
    // Runs a scene on the harness's director, which delivers the replies.
    explicit GameServerClient(cocos2d::testkit::Harness& harness);
    ~GameServerClient();
    GameServerClient(const GameServerClient&) = delete;
    GameServerClient& operator=(const GameServerClient&) = delete;

    const ReceivedResponse& post(const std::string& body);
    // Reply bytes inflated (zlib or gzip); empty when they do not inflate.
    static std::string inflate(const std::string& bytes);

private:
    cocos2d::testkit::Harness& m_harness;
    ResponseSink* m_sink;
};

}  // namespace gameserver

#endif
