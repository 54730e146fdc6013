/*
 * Runs a Python HTTP server script as a child process for tests. start() spawns it with pipes on
 * its stdin and stdout and waits for the port it prints; url() then builds loopback addresses with
 * that port, so it is useful only after a successful start. stop() or the destructor ends the
 * child.
 */
#include "testkit/CCLocalHttpServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace cocos2d {
namespace testkit {

LocalHttpServer::LocalHttpServer()
    : m_python(TARNELS_TESTKIT_PYTHON3), m_script(TARNELS_HTTP_TEST_SERVER), m_pid(-1), m_stdin(-1), m_port(0)
{
}

LocalHttpServer::LocalHttpServer(const std::string& python, const std::string& script,
                                 const std::vector<std::string>& args)
    : m_python(python), m_script(script), m_args(args), m_pid(-1), m_stdin(-1), m_port(0)
{
}

LocalHttpServer::~LocalHttpServer() { stop(); }

bool LocalHttpServer::start()
{
    // A second call while a child is held starts nothing new.
    if (m_pid > 0) return true;
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept this write end, it would never see end of input when the parent closes its
    // own.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.push_back((char*)m_python.c_str());
    argv.push_back((char*)m_script.c_str());
    for (const std::string& arg : m_args) argv.push_back((char*)arg.c_str());
    argv.push_back(NULL);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, m_python.c_str(), &actions, NULL, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With out[1] still open here, a child that died early would not show up as end of file below.
    close(in[0]);
    close(out[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        return false;
    }
    m_pid = pid;
    m_stdin = in[1];

    // The first line is "PORT n"; give the interpreter a generous but finite time to start.
    char line[64] = {0};
    // One byte of line stays zero, so strchr and sscanf find a terminator.
    size_t used = 0;
    struct pollfd pfd = {out[0], POLLIN, 0};
    while (used < sizeof(line) - 1 && !strchr(line, '\n') && poll(&pfd, 1, 15000) > 0) {
        ssize_t n = read(out[0], line + used, sizeof(line) - 1 - used);
        if (n <= 0) break;
        used += (size_t)n;
    }
    close(out[0]);
    if (sscanf(line, "PORT %d", &m_port) != 1 || m_port <= 0) {
        stop();
        return false;
    }
    return true;
}

// waitpid blocks until the child has exited and reaps it. The resets make a repeated call do
// nothing and allow a new start().
void LocalHttpServer::stop()
{
    if (m_stdin >= 0) close(m_stdin);
    m_stdin = -1;
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, NULL, 0);
    }
    m_pid = -1;
    m_port = 0;
}

std::string LocalHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace testkit
}  // namespace cocos2d
