/*
 * Records the time of each frame, writes it as a tab-separated line and keeps it in memory for a
 * closing summary. Frames refer to their window by index into a list of names in order of first
 * appearance. The order of use is open, addFrame for each frame, then finish, which appends the
 * summary and reports a failure from any earlier write as well.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty()) return 0;
    // For ten values, a share of 0.50 gives rank 5, the element at index 4, and 0.99 gives rank
    // 10, the last one.
    size_t rank = (size_t)std::ceil(share * sorted.size());
    if (rank == 0) rank = 1;
    return sorted[std::min(rank, sorted.size()) - 1];
}

}  // namespace

CFrameStats::~CFrameStats()
{
    if (m_pFile) fclose(m_pFile);
}

bool CFrameStats::open(const std::string& path, std::string* pError)
{
    m_path = path;
    m_pFile = fopen(path.c_str(), "w");
    if (!m_pFile) {
        if (pError) *pError = strerror(errno);
        return false;
    }
    if (fprintf(m_pFile, "# frame\tlogic_ms\tdraw_ms\twait_ms\twindow\n") < 0) m_bWriteFailed = true;
    return true;
}

void CFrameStats::addFrame(unsigned int frame, double logic, double draw, double wait, const char* window)
{
    if (!window || !*window) window = "none";
    size_t index = 0;
    while (index < m_windows.size() && m_windows[index] != window) ++index;
    // When the search finds nothing, index equals the old size, which is the position the new name
    // takes.
    if (index == m_windows.size()) m_windows.push_back(window);
    // Waiting is left out: 0.004 s of logic and 0.006 s of drawing are kept as 10 ms.
    m_frames.push_back(Frame{frame, (logic + draw) * 1000.0, index});
    if (m_pFile && fprintf(m_pFile, "%u\t%.3f\t%.3f\t%.3f\t%s\n", frame, logic * 1000.0, draw * 1000.0, wait * 1000.0,
                           window) < 0)
        m_bWriteFailed = true;
}

std::vector<CFrameStats::Summary> CFrameStats::summarise() const
{
    std::vector<Summary> result;
    // The extra pass past the last window builds the "all" row, so two windows give passes 0, 1
    // and 2. Without frames, one "all" row of zeros remains.
    for (size_t w = 0; w <= m_windows.size(); ++w) {
        const bool all = w == m_windows.size();
        std::vector<double> times;
        Summary s{all ? "all" : m_windows[w], 0, 0, 0, 0, 0};
        for (const Frame& f : m_frames) {
            if (!all && f.window != w) continue;
            times.push_back(f.workMs);
            // With >= the later of two equal frames is reported, and a frame of 0 ms can still set
            // worstFrame.
            if (f.workMs >= s.worst) {
                s.worst = f.workMs;
                s.worstFrame = f.frame;
            }
        }
        std::sort(times.begin(), times.end());
        s.frames = times.size();
        s.p50 = percentile(times, 0.50);
        s.p99 = percentile(times, 0.99);
        result.push_back(s);
    }
    return result;
}

std::string CFrameStats::summaryText() const
{
    std::string text = "# window\tframes\tp50_ms\tp99_ms\tworst_ms\tworst_frame\n";
    for (const Summary& s : summarise()) {
        char line[256];
        snprintf(line, sizeof(line), "# %s\t%zu\t%.2f\t%.2f\t%.2f\t%u\n", s.window.c_str(), s.frames, s.p50, s.p99,
                 s.worst, s.worstFrame);
        text += line;
    }
    return text;
}

bool CFrameStats::finish(std::string* pError)
{
    if (!m_pFile) return true;
    errno = 0;
    if (fputs(summaryText().c_str(), m_pFile) < 0) m_bWriteFailed = true;
    if (fflush(m_pFile) != 0) m_bWriteFailed = true;
    // Saved before fclose, which may overwrite errno with a value of its own.
    int savedErrno = errno;
    if (fclose(m_pFile) != 0) {
        m_bWriteFailed = true;
        if (!savedErrno) savedErrno = errno;
    }
    m_pFile = nullptr;
    if (m_bWriteFailed && pError) *pError = savedErrno ? strerror(savedErrno) : "a write failed";
    return !m_bWriteFailed;
}
