#include "platform/CCChildProcesses.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

NS_CC_BEGIN

namespace {

std::atomic<int> s_nScopes{0};
std::atomic<pid_t> s_parent{0};

// Runs in the child right after fork, where only async-signal-safe calls may be made.
void armChildDeath()
{
    if (s_nScopes.load() == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died between the fork and the line above: no signal will come then.
    if (getppid() != s_parent.load()) _exit(1);
}

}  // namespace

CCChildrenDieWithUs::CCChildrenDieWithUs()
{
    static std::once_flag s_registered;
    std::call_once(s_registered, []() { pthread_atfork(nullptr, nullptr, armChildDeath); });
    s_parent.store(getpid());
    ++s_nScopes;
}

CCChildrenDieWithUs::~CCChildrenDieWithUs() { --s_nScopes; }

NS_CC_END
