#ifndef __CC_HTTP_FAKE_TRANSPORT_H__
#define __CC_HTTP_FAKE_TRANSPORT_H__

#include <condition_variable>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <vector>
#include "HttpTransport.h"

NS_CC_EXT_BEGIN

// Answers transfers from a table by URL, for unit tests of the client and its callers. It can
// hold transfers (they wait until released or aborted) to keep requests queued behind one.
class CCFakeHttpTransport : public CCHttpTransport
{
public:
    struct Reply
    {
        bool connected = true;  // false: a transport failure with the error text
        long code = 200;
        std::string body;
        std::string error;
    };

    // A URL without a reply fails as a refused connection.
    void setReply(const std::string& url, const Reply& reply);
    void hold(bool held);
    // Holds the transfers to one URL only (the others go on).
    void holdUrl(const std::string& url, bool held);
    // Waits until at least n transfers have started; false after the time-out.
    bool waitStarted(int n, int milliseconds);
    // "GET url" or "POST url body" per transfer, in the order performed.
    std::vector<std::string> seen();

    void perform(CCHttpTransfer& transfer, const std::atomic<bool>& abort) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Reply> m_replies;
    std::vector<std::string> m_seen;
    bool m_held = false;
    std::set<std::string> m_heldUrls;
};

NS_CC_EXT_END

#endif
