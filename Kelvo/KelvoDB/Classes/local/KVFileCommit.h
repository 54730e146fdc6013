#ifndef __KV_FILE_COMMIT_H__
#define __KV_FILE_COMMIT_H__

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace KelvoDB {

class CKVCommitGroup;

// Replaces a local store file as a whole: the bytes go to a temporary file in the same folder,
// which is written, flushed to disk and closed before it is renamed over the target. Any
// failure answers false with one log line and leaves the previous file as it was.
//
// While a CKVCommitBehind lives on the calling thread, commit() copies the bytes to the queue
// of one writer thread and answers true at once; the writer replaces the files in queue order
// and the scope's group tells when they are done and whether all were kept. Every commit made
// outside such a scope, and every read of a store file, first waits for the queued commits of
// the same file, so nothing sees or overwrites a file older than one already queued; the program
// waits for the queue before it ends (awaitQueued, and at the latest when the statics go).
class CKVFileCommit
{
public:
    static bool commit(const std::string& path, const void* data, unsigned long size);
    // The same with bytes fnMake makes (false: none, the commit fails): on the writer thread
    // when queued, here otherwise.
    static bool commit(const std::string& path, std::function<bool(std::string& bytes)> fnMake);
    // A CKVCommitBehind scope is open on this thread.
    static bool isBehind();
    // Starts the writer thread ahead of the first commit behind, which otherwise starts it.
    static void startWriter();
    // Waits until the queued commits are done and logs the failures not yet logged, one line
    // each as commit would. Main thread.
    static void awaitQueued();
    // Logs the failures of queued commits done so far, without waiting. Main thread, once a
    // frame.
    static void logQueuedFailures();
    // Waits until the queued commits of the paths that start with the prefix (all with an empty
    // one) are done, logging nothing; any thread but the writer.
    static void waitForQueue(const std::string& strPathPrefix = std::string());
    // The same without logging, for work off the main thread: a failure's message, as commit
    // would log it, goes to *pError.
    static bool commit(const std::string& path, const void* data, unsigned long size, std::string* pError);
    // Removes a store file, in queue order with its commits: behind a CKVCommitBehind scope the
    // writer thread removes it (a removal can wait on the disk) and this answers true at once;
    // otherwise the file's queued commits land first and it is removed here. A file that cannot
    // be removed, missing ones included, is a failure logged as commit's are.
    static bool remove(const std::string& path);

#ifdef TARNELS_TEST_HOOKS
    // The writer thread holds each queued commit until released (false: runs them at once).
    static void holdQueue(bool bHold);
    static bool isQueueHeld();
    // Blocks until another thread waits for queued commits (a read or save behind the held
    // queue), for at most nMaxMilliseconds; false when none did. A test's helper thread lets the
    // queue go on this rather than after a fixed time.
    static bool awaitQueueWaiter(int nMaxMilliseconds = 30000);
    // What a paced frame leaves the writer: its queue done, unless the test holds it.
    static void settleQueueUnlessHeld();
    enum E_Stage
    {
        Stage_None,
        Stage_Write,
        Stage_Flush,
        Stage_Rename,
    };
    // The next commits fail at this stage, as the system call would, until reset to Stage_None.
    static void injectFailure(E_Stage eStage);
#endif
};

// The commits queued inside one CKVCommitBehind scope.
class CKVCommitGroup
{
public:
    // All the group's commits are done (true for a group without any).
    bool isDone() const { return m_nPending.load() == 0; }
    // Waits for the group's commits; true when every one of them replaced its file. The
    // failures are logged (see CKVFileCommit::awaitQueued). Main thread.
    bool wait();
    int commitCount() const { return m_nQueued; }

    // Kept by the queueing thread and the writer.
    int m_nQueued = 0;
    std::string m_strFailureNote;
    bool m_bNoted = false;
    std::atomic<int> m_nPending{0};
    std::atomic<bool> m_bFailed{false};
};

// Sends the commits made on this thread while it lives to the writer thread (see CKVFileCommit).
// Scopes nest; a commit belongs to the group of every scope open around it. A failure note is
// logged once, after the failed commits' own lines, when any commit of the group fails: the line
// a caller would have logged on the false it no longer gets.
class CKVCommitBehind
{
public:
    explicit CKVCommitBehind(const std::string& strFailureNote = std::string());
    ~CKVCommitBehind();
    CKVCommitBehind(const CKVCommitBehind&) = delete;
    CKVCommitBehind& operator=(const CKVCommitBehind&) = delete;
    const std::shared_ptr<CKVCommitGroup>& group() const { return m_pGroup; }
    CKVCommitBehind* outer() const { return m_pOuter; }

private:
    std::shared_ptr<CKVCommitGroup> m_pGroup;
    CKVCommitBehind* m_pOuter;
};

// Inside a CKVCommitBehind scope, commits made on this thread while it lives happen at once
// again (after the queued commits of the same file), for a save whose answer the caller needs
// before it goes on.
class CKVCommitNow
{
public:
    CKVCommitNow();
    ~CKVCommitNow();
    CKVCommitNow(const CKVCommitNow&) = delete;
    CKVCommitNow& operator=(const CKVCommitNow&) = delete;

private:
    CKVCommitBehind* m_pSuspended;
};

}  // namespace KelvoDB

#endif
