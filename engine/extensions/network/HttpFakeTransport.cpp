/*
 * Answers transfers from a scripted table and records each one, so a test decides what its worker
 * threads meet. One mutex guards the replies, the holds and the record, and one condition variable
 * serves both directions: a starting transfer wakes waitStarted, and a changed hold wakes the
 * waiting transfers.
 */
#include "HttpFakeTransport.h"

#include <chrono>
#include "HttpRequest.h"

NS_CC_EXT_BEGIN

void CCFakeHttpTransport::setReply(const std::string& url, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[url] = reply;
}

void CCFakeHttpTransport::hold(bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
    }
    m_changed.notify_all();
}

void CCFakeHttpTransport::holdUrl(const std::string& url, bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (held)
            m_heldUrls.insert(url);
        else
            m_heldUrls.erase(url);
    }
    m_changed.notify_all();
}

bool CCFakeHttpTransport::waitStarted(int n, int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is tested before the first wait, so transfers that started earlier count too.
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return (int)m_seen.size() >= n; });
}

std::vector<std::string> CCFakeHttpTransport::seen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

void CCFakeHttpTransport::perform(CCHttpTransfer& t, const std::atomic<bool>& abort)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (t.requestType == CCHttpRequest::kHttpPost) {
        m_seen.push_back("POST " + t.url + " " + std::string(t.body.begin(), t.body.end()));
    } else {
        m_seen.push_back("GET " + t.url);
    }
    // Announced before the hold is looked at, so waitStarted also counts a transfer that is still
    // held.
    m_changed.notify_all();
    // The abort flag has no condition variable of its own: poll it while held.
    while ((m_held || m_heldUrls.count(t.url)) && !abort) m_changed.wait_for(lock, std::chrono::milliseconds(5));
    // Abort wins over a scripted reply: the transfer ends with completed still false.
    if (abort) {
        t.error = "aborted";
        return;
    }
    auto it = m_replies.find(t.url);
    if (it == m_replies.end() || !it->second.connected) {
        t.error = it == m_replies.end() ? "Connection refused" : it->second.error;
        return;
    }
    t.completed = true;
    t.responseCode = it->second.code;
    t.responseData.assign(it->second.body.begin(), it->second.body.end());
}

NS_CC_EXT_END
