/*
 * Performs one blocking HTTP transfer on the calling thread, driven through a curl multi handle so
 * that another thread can cut it short. Each thread gets its own pair of handles, kept in a map
 * under a mutex and reused for its later transfers, which lets curl keep connections open between
 * them. The outcome is written into the transfer: completed means curl finished without an error,
 * whatever the HTTP status, and otherwise error tells why.
 */
#include "HttpCurlTransport.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>
#include "HttpRequest.h"

NS_CC_EXT_BEGIN

namespace {
size_t onData(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    CCHttpTransfer* t = static_cast<CCHttpTransfer*>(userdata);
    size_t n = size * nmemb;
    // Comparing with the room left avoids a sum that could overflow; the stored size never passes
    // the limit, so the subtraction can't wrap. With 10 bytes of room, a chunk of 10 is stored and
    // one of 11 is refused whole.
    if (n > CCHttpTransfer::kMaxResponseBytes - t->responseData.size()) {
        // Answering less than was handed over makes libcurl end the transfer with a write error.
        t->responseTooLarge = true;
        return 0;
    }
    t->responseData.insert(t->responseData.end(), ptr, ptr + n);
    return n;
}
}  // namespace

CCCurlHttpTransport::CCCurlHttpTransport()
{
    // Global set-up is not thread-safe: done once, from the main thread that makes the client.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CCCurlHttpTransport::~CCCurlHttpTransport()
{
    // No lock is taken: every perform must have returned before the transport is destroyed.
    for (auto& entry : m_handles) {
        if (entry.second.easy) curl_easy_cleanup((CURL*)entry.second.easy);
        if (entry.second.multi) curl_multi_cleanup((CURLM*)entry.second.multi);
    }
}

CCCurlHttpTransport::Handles CCCurlHttpTransport::handlesOfThisThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Handles& handles = m_handles[std::this_thread::get_id()];
    if (!handles.multi) handles.multi = curl_multi_init();
    if (!handles.easy) handles.easy = curl_easy_init();
    // Returned as a copy, so perform works without the mutex while other threads look up theirs.
    return handles;
}

void CCCurlHttpTransport::interrupt()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_handles) {
        // Makes a poll running on another thread return early. The abort flag must be set
        // beforehand, or the loop in perform just polls again.
        if (entry.second.multi) curl_multi_wakeup((CURLM*)entry.second.multi);
    }
}

void CCCurlHttpTransport::perform(CCHttpTransfer& t, const std::atomic<bool>& abort)
{
    const Handles handles = handlesOfThisThread();
    CURLM* multi = (CURLM*)handles.multi;
    CURL* c = (CURL*)handles.easy;
    if (!c || !multi) {
        t.error = "cannot create a transfer";
        return;
    }
    // Every option back to libcurl's default: the request is made from this transfer alone,
    // whatever the one before set.
    curl_easy_reset(c);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for time-outs, which don't work in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, (long)t.connectTimeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, (long)t.readTimeout);
    if (t.freshConnection) curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    if (t.stallTimeout > 0) {
        // The transfer fails once it stays below the floor, in bytes per second, for stallTimeout
        // seconds. A floor of 0 becomes 1, so a time-out of 20 then ends a transfer that has stood
        // still for 20 seconds.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, (long)(t.stallFloor > 0 ? t.stallFloor : 1));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, (long)t.stallTimeout);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // A declared length over the limit is refused before any of the body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)CCHttpTransfer::kMaxResponseBytes);
    if (t.requestType == CCHttpRequest::kHttpPost) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // Curl keeps this pointer without copying, so the body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, t.body.empty() ? "" : t.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)t.body.size());
    } else if (t.requestType == CCHttpRequest::kHttpGet) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    } else {
        t.error = "unsupported request type";
        return;
    }

    CURLcode rc = CURLE_OK;
    if (curl_multi_add_handle(multi, c) != CURLM_OK) {
        t.error = "cannot start the transfer";
        return;
    }
    int running = 1;
    while (running && !abort) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        // Sleeps until there is socket activity, a wakeup or a second has passed, so an abort
        // without a wakeup is still noticed.
        if (running) curl_multi_poll(multi, NULL, 0, 1000, NULL);
    }
    int pending = 0;
    bool finished = false;
    while (CURLMsg* msg = curl_multi_info_read(multi, &pending)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
            rc = msg->data.result;
            finished = true;
        }
    }
    // The message had to be read first, since removing the handle invalidates it. Left attached,
    // the handle would be refused by the add in the next perform.
    curl_multi_remove_handle(multi, c);
    if (!finished) {
        t.error = abort ? "aborted" : "transfer interrupted";
        return;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.responseCode);
    if (rc == CURLE_FILESIZE_EXCEEDED) t.responseTooLarge = true;
    // Tested before rc, so that the write error caused by onData is reported as an oversized
    // reply. The swap frees the partial body's memory, which a clear would keep.
    if (t.responseTooLarge) {
        std::vector<char>().swap(t.responseData);
        t.error = "reply body over " + std::to_string(CCHttpTransfer::kMaxResponseBytes) + " bytes";
        return;
    }
    if (rc != CURLE_OK) {
        t.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        return;
    }
    t.completed = true;
}

NS_CC_EXT_END
