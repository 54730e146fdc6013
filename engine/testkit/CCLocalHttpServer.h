#ifndef __CC_LOCAL_HTTP_SERVER_H__
#define __CC_LOCAL_HTTP_SERVER_H__

#include <string>
#include <vector>

namespace cocos2d {
namespace testkit {

// The small Python HTTP server of the tests on 127.0.0.1 at a free port (see
// http_test_server.py for its paths). It stops with this object, or by itself when the test
// process dies.
class LocalHttpServer
{
public:
    LocalHttpServer();
    // Another Python server script with its arguments: it must print "PORT n" as its first line
    // and stop when its standard input closes.
    LocalHttpServer(const std::string& python, const std::string& script, const std::vector<std::string>& args);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Starts the server and waits (bounded) for its port; false when it did not come up.
    bool start();
    void stop();
    int port() const { return m_port; }
    std::string url(const std::string& path) const;

private:
    std::string m_python;
    std::string m_script;
    std::vector<std::string> m_args;
    int m_pid;
    int m_stdin;
    int m_port;
};

}  // namespace testkit
}  // namespace cocos2d

#endif
