// Children forked while a message box is asked for die with the client; other forks are left
// alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CCChildProcesses.h"

USING_NS_CC;

namespace {

bool readWhole(int fd, void* out, size_t size)
{
    char* p = static_cast<char*>(out);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= (size_t)n;
    }
    return true;
}

// The death signal a child forked now gets (0: none).
int deathSignalOfAFork()
{
    int report[2];
    if (pipe(report) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        int signal = 0;
        prctl(PR_GET_PDEATHSIG, &signal);
        _exit(write(report[1], &signal, sizeof signal) == (ssize_t)sizeof signal ? 0 : 1);
    }
    close(report[1]);
    int signal = -1;
    readWhole(report[0], &signal, sizeof signal);
    close(report[0]);
    waitpid(child, nullptr, 0);
    return signal;
}

// A "client" that forks a box child inside a scope and is then killed: how the orphaned child
// ended (the signal that ended it, 0 when it exited). A reaper of the test's own adopts the
// orphan; a child left alive would end by its alarm, so the case stays bounded if the fault is
// back.
int signalThatEndedTheOrphan()
{
    int fate[2];
    if (pipe(fate) != 0) return -1;
    pid_t reaper = fork();
    if (reaper == 0) {
        close(fate[0]);
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        int ready[2];
        if (pipe(ready) != 0) _exit(2);
        pid_t client = fork();
        if (client == 0) {
            pid_t box;
            {
                CCChildrenDieWithUs scope;
                box = fork();
            }
            if (box == 0) {
                alarm(20);
                char c = 1;
                if (write(ready[1], &c, 1) != 1) _exit(3);
                for (;;) pause();
            }
            char c = 0;
            if (read(ready[0], &c, 1) != 1) _exit(3);
            raise(SIGKILL);
            _exit(4);
        }
        close(ready[0]);
        close(ready[1]);
        waitpid(client, nullptr, 0);
        int status = 0;
        int ended = -1;
        // The only child left is the orphan, adopted by this reaper.
        if (waitpid(-1, &status, 0) > 0) ended = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        _exit(write(fate[1], &ended, sizeof ended) == (ssize_t)sizeof ended ? 0 : 1);
    }
    close(fate[1]);
    int ended = -1;
    readWhole(fate[0], &ended, sizeof ended);
    close(fate[0]);
    waitpid(reaper, nullptr, 0);
    return ended;
}

}  // namespace

TEST(ChildProcesses, AForkInsideAScopeDiesWithItsParentAndOneOutsideIsLeftAlone)
{
    EXPECT_EQ(0, deathSignalOfAFork());
    {
        CCChildrenDieWithUs outer;
        EXPECT_EQ(SIGKILL, deathSignalOfAFork());
        {
            CCChildrenDieWithUs inner;
            EXPECT_EQ(SIGKILL, deathSignalOfAFork());
        }
        EXPECT_EQ(SIGKILL, deathSignalOfAFork());
    }
    EXPECT_EQ(0, deathSignalOfAFork());
}

TEST(ChildProcesses, AKilledClientTakesItsBoxChildWithIt)
{
    EXPECT_EQ(SIGKILL, signalThatEndedTheOrphan());
}
