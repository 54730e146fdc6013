/*
 * Counts work in flight under a mutex and lets a thread sleep until the count is zero. An object
 * owns at most one count: start() takes it, a move hands it on, and finish() or destruction gives
 * it back.
 */
#include "platform/CCBackgroundWork.h"

#include <condition_variable>
#include <mutex>

NS_CC_BEGIN

namespace {
std::mutex s_mutex;
std::condition_variable s_idle;
int s_nInFlight = 0;
}  // namespace

ccBackgroundWork ccBackgroundWork::start()
{
    ccBackgroundWork work;
    work.m_bActive = true;
    std::lock_guard<std::mutex> lock(s_mutex);
    ++s_nInFlight;
    return work;
}

ccBackgroundWork::ccBackgroundWork(ccBackgroundWork&& other) noexcept : m_bActive(other.m_bActive)
{
    other.m_bActive = false;
}

ccBackgroundWork& ccBackgroundWork::operator=(ccBackgroundWork&& other) noexcept
{
    if (this != &other) {
        // Ends the piece held so far; overwriting the flag would leave its count raised for good.
        finish();
        m_bActive = other.m_bActive;
        other.m_bActive = false;
    }
    return *this;
}

ccBackgroundWork::~ccBackgroundWork() { finish(); }

void ccBackgroundWork::finish()
{
    if (!m_bActive) return;
    m_bActive = false;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        --s_nInFlight;
    }
    s_idle.notify_all();
}

int ccBackgroundWork::inFlight()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_nInFlight;
}

bool ccBackgroundWork::waitUntilIdle(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    // The condition is checked before sleeping and after each wake-up, so an idle state returns at
    // once.
    return s_idle.wait_until(lock, deadline, [] { return s_nInFlight == 0; });
}

NS_CC_END
