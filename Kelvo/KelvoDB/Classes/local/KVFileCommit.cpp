/*
 * Replaces and removes store files, either at once on the calling thread or through the queue of a
 * single writer thread. A thread-local pointer to the innermost open scope picks the route: when
 * it is set, a job is counted in the group of each open scope and queued; when it is null, the
 * call waits for queued work on that path and then does the job itself. Both routes end in
 * commitNow or removeNow. One mutex guards the queue, the unfinished counts and the failure
 * messages, which stay there until a logging call collects them.
 */
#include "local/KVFileCommit.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/CCConsole.h"
#include "platform/CCBackgroundWork.h"

namespace KelvoDB {

namespace {

#ifdef TARNELS_TEST_HOOKS
// Read by the writer thread too.
std::atomic<CKVFileCommit::E_Stage> s_eFailAt{CKVFileCommit::Stage_None};
// Sets errno because commitNow reads it after a failed step, so an injected failure is reported
// like a real one.
bool failsAt(CKVFileCommit::E_Stage eStage)
{
    if (s_eFailAt != eStage) return false;
    errno = EIO;
    return true;
}
#define KV_FAILS_AT(stage) failsAt(CKVFileCommit::stage)
#else
#define KV_FAILS_AT(stage) false
#endif

// One write may take fewer bytes than asked, so the loop goes on from there: if 4 of 10 are taken,
// the next call starts at data + 4 with 6 left. On failure errno is left for the caller.
bool writeAll(int fd, const unsigned char* data, unsigned long size)
{
    unsigned long done = 0;
    while (done < size) {
        if (KV_FAILS_AT(Stage_Write)) return false;
        ssize_t n = write(fd, data + done, size - done);
        // A signal that came before anything was written is no failure; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (unsigned long)n;
    }
    // Tested once more so that an empty file, which never enters the loop, can fail at this stage
    // too.
    return !KV_FAILS_AT(Stage_Write);
}

// Removes what killed saves of this target left beside it: "<name>." and six characters of the
// temporary-name alphabet. Saves of one target come from this one program, one at a time, so a
// file of that form is never one another save is still writing.
void removeStaleTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // For "a/b.dat" the folder is "a" and the prefix "b.dat."; for "/b.dat" slash is 0 and the
    // folder stays "/".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) temporary = temporary && isalnum((unsigned char)name[i]);
        struct stat st;
        const std::string full = folder + "/" + name;
        // lstat does not follow links, so a link or folder with a matching name is left alone.
        if (temporary && lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
    }
    closedir(dir);
}

bool commitNow(const std::string& path, const void* data, unsigned long size, std::string* pError);
bool removeNow(const std::string& path, std::string* pError);

// One unit of work for the writer. Unless remove is set, bytes holds the new content, copied in at
// queueing or filled by make just before the write.
struct SC_QueuedCommit
{
    std::string path;
    // Removes the file instead of replacing it.
    bool remove = false;
    std::string bytes;
    // When set, makes the bytes on the writer thread.
    std::function<bool(std::string&)> make;
    // Shared ownership keeps a group alive until the writer has updated it, even after its scope
    // has closed.
    std::vector<std::shared_ptr<CKVCommitGroup>> groups;
    // In flight from its queueing until its file is done, so that frames run back to back give
    // the writer a frame's time, as a paced frame would.
    cocos2d::ccBackgroundWork work;
};

// The one thread that replaces the files of commits made behind, in queue order. Started with
// the first such commit; at the end of the program it finishes the queue before it goes.
class CWriter
{
public:
    // Stopping overrides a hold, and run returns only on an empty queue, so the join waits for
    // every job still queued.
    ~CWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_cvWork.notify_all();
        if (m_thread.joinable()) m_thread.join();
        // Too late for the log: the failures go to the error stream.
        for (const std::string& failure : m_failures) fprintf(stderr, "%s\n", failure.c_str());
    }

    void start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable()) m_thread = std::thread(&CWriter::run, this);
    }

    void push(SC_QueuedCommit&& job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable()) m_thread = std::thread(&CWriter::run, this);
            // Needs job.path, so it comes before the job is moved into the queue. Counting under
            // the same lock means a waiter never meets a queued job that is not counted.
            ++m_unfinishedPaths[job.path];
            job.work = cocos2d::ccBackgroundWork::start();
            m_queue.push_back(std::move(job));
            ++m_nUnfinished;
        }
        m_cvWork.notify_all();
    }

    void awaitAll()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        awaitDone(lock, [this]() { return m_nUnfinished == 0; });
    }

    void awaitPrefix(const std::string& prefix)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The map is sorted, so the paths with this prefix stand together and the first one from
        // lower_bound decides. With prefix "a/b" and paths "a/a" and "a/c" it finds "a/c", which
        // does not match, and the wait ends. A whole path also waits for longer ones, such as
        // "a/b2" for "a/b".
        awaitDone(lock, [this, &prefix]() {
            auto it = m_unfinishedPaths.lower_bound(prefix);
            return it == m_unfinishedPaths.end() || it->first.compare(0, prefix.size(), prefix) != 0;
        });
    }

    void awaitGroup(const CKVCommitGroup& group)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        awaitDone(lock, [&group]() { return group.isDone(); });
    }

    // Some thread is blocked waiting for queued commits, within nMaxMilliseconds.
    bool awaitWaiter(int nMaxMilliseconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cvWaiter.wait_for(lock, std::chrono::milliseconds(nMaxMilliseconds),
                                   [this]() { return m_nWaiting > 0; });
    }

    std::vector<std::string> takeFailures()
    {
        // Swapping empties the list under the lock, so each message is handed out once and the
        // caller logs without holding the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> failures;
        failures.swap(m_failures);
        return failures;
    }

    bool isHeld()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bHold;
    }

    void hold(bool bHold)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bHold = bHold;
        }
        m_cvWork.notify_all();
    }

private:
    // Waits for done(), counted as a waiter meanwhile (what a test that holds the queue waits for).
    template <class Done>
    void awaitDone(std::unique_lock<std::mutex>& lock, Done done)
    {
        // Returns before counting itself, so m_nWaiting covers only threads that really have to
        // wait.
        if (done()) return;
        ++m_nWaiting;
        m_cvWaiter.notify_all();
        // Gives up the mutex while blocked, which lets the writer settle its jobs; done is always
        // tested with it held.
        m_cvDone.wait(lock, done);
        --m_nWaiting;
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cvWork.wait(lock, [this]() { return m_bStop || (!m_queue.empty() && !m_bHold); });
            // An empty queue gets past the wait only when m_bStop is set.
            if (m_queue.empty()) return;  // stopping
            SC_QueuedCommit job = std::move(m_queue.front());
            m_queue.pop_front();
            // The job now belongs to this thread alone, so others can queue and wait during the
            // disk work.
            lock.unlock();
            std::string error;
            bool ok = true;
            // make must not wait for the queue: its own job still counts as unfinished, so that
            // wait would never end.
            if (job.make && !job.make(job.bytes)) {
                ok = false;
                error = "CKVFileCommit::commit: the bytes of " + job.path + " could not be made";
            }
            if (ok)
                ok = job.remove ? removeNow(job.path, &error)
                                : commitNow(job.path, job.bytes.data(), job.bytes.size(), &error);
            lock.lock();
            // commitNow can fail without a message, so a general line stands in for it.
            if (!ok) m_failures.push_back(error.empty() ? "CKVFileCommit::commit: " + job.path + " was not replaced" : error);
            for (const auto& pGroup : job.groups) {
                if (!ok) {
                    // Set before the pending count drops, so whoever sees the group done also sees
                    // the failure.
                    pGroup->m_bFailed = true;
                    if (!pGroup->m_strFailureNote.empty() && !pGroup->m_bNoted) m_failures.push_back(pGroup->m_strFailureNote);
                    pGroup->m_bNoted = true;
                }
                --pGroup->m_nPending;
            }
            auto itPath = m_unfinishedPaths.find(job.path);
            // Erased at 0 because awaitPrefix takes any entry in the map as unfinished work.
            if (itPath != m_unfinishedPaths.end() && --itPath->second == 0) m_unfinishedPaths.erase(itPath);
            --m_nUnfinished;
            // Sent after each job, since the waiters wait for different things: a path, a group or
            // the whole queue.
            m_cvDone.notify_all();
            job.work.finish();
        }
    }

    std::mutex m_mutex;
    // m_cvWork wakes the writer, m_cvDone the threads waiting for jobs, and m_cvWaiter a thread
    // watching for such a waiter.
    std::condition_variable m_cvWork;
    std::condition_variable m_cvDone;
    std::condition_variable m_cvWaiter;
    int m_nWaiting = 0;
    std::deque<SC_QueuedCommit> m_queue;
    std::vector<std::string> m_failures;
    // The paths of the queued commits and of the one being done, each with its count.
    std::map<std::string, int> m_unfinishedPaths;
    // Includes the job in progress, so it can be 1 while m_queue is already empty.
    int m_nUnfinished = 0;
    bool m_bStop = false;
    bool m_bHold = false;
    std::thread m_thread;
};

CWriter& writer()
{
    static CWriter s_writer;
    return s_writer;
}

// Null means commits happen at once. Being per thread, a scope never diverts the commits of
// another thread.
thread_local CKVCommitBehind* t_pBehind = nullptr;

// The counts rise before the push, because the writer may finish the job at once and lower them.
// Inside two nested scopes the job joins both groups and adds 1 to each.
void queueBehind(SC_QueuedCommit&& job)
{
    for (CKVCommitBehind* pScope = t_pBehind; pScope; pScope = pScope->outer()) {
        ++pScope->group()->m_nQueued;
        ++pScope->group()->m_nPending;
        job.groups.push_back(pScope->group());
    }
    writer().push(std::move(job));
}

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CKVFileCommit::injectFailure(E_Stage eStage)
{
    s_eFailAt = eStage;
}

void CKVFileCommit::holdQueue(bool bHold)
{
    writer().hold(bHold);
}

bool CKVFileCommit::isQueueHeld()
{
    return writer().isHeld();
}

bool CKVFileCommit::awaitQueueWaiter(int nMaxMilliseconds)
{
    return writer().awaitWaiter(nMaxMilliseconds);
}

void CKVFileCommit::settleQueueUnlessHeld()
{
    if (!isQueueHeld()) waitForQueue();
}
#endif

// Scopes are linked through m_pOuter, so they must close on the thread that opened them, in
// reverse order.
CKVCommitBehind::CKVCommitBehind(const std::string& strFailureNote)
    : m_pGroup(std::make_shared<CKVCommitGroup>()), m_pOuter(t_pBehind)
{
    m_pGroup->m_strFailureNote = strFailureNote;
    t_pBehind = this;
}

// Does not wait for the queued jobs; a caller that kept the group can still do so.
CKVCommitBehind::~CKVCommitBehind()
{
    t_pBehind = m_pOuter;
}

// Hides the whole chain, so a scope opened meanwhile has no outer one.
CKVCommitNow::CKVCommitNow() : m_pSuspended(t_pBehind)
{
    t_pBehind = nullptr;
}

CKVCommitNow::~CKVCommitNow()
{
    t_pBehind = m_pSuspended;
}

bool CKVCommitGroup::wait()
{
    writer().awaitGroup(*this);
    CKVFileCommit::logQueuedFailures();
    return !m_bFailed.load();
}

void CKVFileCommit::startWriter()
{
    writer().start();
}

void CKVFileCommit::awaitQueued()
{
    writer().awaitAll();
    logQueuedFailures();
}

void CKVFileCommit::waitForQueue(const std::string& strPathPrefix)
{
    if (strPathPrefix.empty())
        writer().awaitAll();
    else
        writer().awaitPrefix(strPathPrefix);
}

void CKVFileCommit::logQueuedFailures()
{
    for (const std::string& failure : writer().takeFailures()) cocos2d::CCLog("%s", failure.c_str());
}

bool CKVFileCommit::commit(const std::string& path, const void* data, unsigned long size)
{
    if (t_pBehind) {
        // Checked before queueing, as the caller gets no false later. Null data is allowed only
        // with size 0, which makes an empty file.
        if (path.empty() || (!data && size)) return false;
        SC_QueuedCommit job;
        job.path = path;
        if (size) job.bytes.assign(static_cast<const char*>(data), size);
        queueBehind(std::move(job));
        return true;
    }
    // Never replaced afterwards by an older commit of it still queued.
    waitForQueue(path);
    logQueuedFailures();
    std::string error;
    const bool ok = commitNow(path, data, size, &error);
    if (!error.empty()) cocos2d::CCLog("%s", error.c_str());
    return ok;
}

bool CKVFileCommit::commit(const std::string& path, std::function<bool(std::string& bytes)> fnMake)
{
    if (path.empty() || !fnMake) return false;
    if (t_pBehind) {
        SC_QueuedCommit job;
        job.path = path;
        job.make = std::move(fnMake);
        queueBehind(std::move(job));
        return true;
    }
    std::string bytes;
    // The called overload waits for older queued commits of this path before it writes.
    return fnMake(bytes) && commit(path, bytes.data(), bytes.size());
}

bool CKVFileCommit::remove(const std::string& path)
{
    if (path.empty()) return false;
    if (t_pBehind) {
        SC_QueuedCommit job;
        job.path = path;
        job.remove = true;
        queueBehind(std::move(job));
        return true;
    }
    // Not brought back afterwards by a commit of it still queued.
    waitForQueue(path);
    logQueuedFailures();
    std::string error;
    const bool ok = removeNow(path, &error);
    if (!error.empty()) cocos2d::CCLog("%s", error.c_str());
    return ok;
}

bool CKVFileCommit::isBehind()
{
    return t_pBehind != nullptr;
}

// Runs at once even inside a scope, since t_pBehind is not consulted.
bool CKVFileCommit::commit(const std::string& path, const void* data, unsigned long size, std::string* pError)
{
    waitForQueue(path);
    return commitNow(path, data, size, pError);
}

namespace {

bool removeNow(const std::string& path, std::string* pError)
{
    if (unlink(path.c_str()) == 0) return true;
    if (pError) *pError = "CKVFileCommit::remove: " + path + " could not be removed: " + strerror(errno);
    return false;
}

// The target changes only at the rename, so any earlier failure leaves just the temporary file to
// clean up.
bool commitNow(const std::string& path, const void* data, unsigned long size, std::string* pError)
{
    if (path.empty() || (!data && size)) return false;
    removeStaleTemporaries(path);
    // mkostemp writes the chosen name into its argument, so it needs a writable copy.
    std::vector<char> temp(path.begin(), path.end());
    static const char kSuffix[] = ".XXXXXX";
    // sizeof counts the closing zero byte too: 8 bytes for the 7 characters.
    temp.insert(temp.end(), kSuffix, kSuffix + sizeof kSuffix);
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (pError) *pError = "CKVFileCommit::commit: cannot create a file beside " + path + ": " + strerror(errno);
        return false;
    }
    const char* failed = NULL;
    int error = 0;
    // The flush must precede the rename, or a power loss could leave the new name on a file whose
    // bytes never reached the disk.
    if (!writeAll(fd, (const unsigned char*)data, size)) {
        failed = "write";
    } else if (KV_FAILS_AT(Stage_Flush) || fsync(fd) != 0) {
        failed = "flush";
    }
    // Saved now because close and unlink may change errno.
    if (failed) error = errno;
    // Closes after a failure too, but keeps the first cause as the one reported.
    if (close(fd) != 0 && !failed) {
        failed = "close";
        error = errno;
    }
    if (!failed && (KV_FAILS_AT(Stage_Rename) || rename(temp.data(), path.c_str()) != 0)) {
        failed = "rename";
        error = errno;
    }
    if (failed) {
        if (pError) *pError = std::string("CKVFileCommit::commit: ") + failed + " of " + path + " failed: " + strerror(error);
        unlink(temp.data());
        return false;
    }
    return true;
}

}  // namespace

}  // namespace KelvoDB
