#ifndef __FRAME_STATS_H__
#define __FRAME_STATS_H__

#include <cstdio>
#include <string>
#include <vector>

// The frame profile of a run (--frame-stats): one line per frame with its logic, drawing and
// waiting time and the window on top, then per window the p50, p99 and worst frame of its
// working time (logic and drawing, wall clock: a shared machine's waits for a core count).
class CFrameStats
{
public:
    CFrameStats() = default;
    ~CFrameStats();
    CFrameStats(const CFrameStats&) = delete;
    CFrameStats& operator=(const CFrameStats&) = delete;

    // Opens the file for writing before the run starts; false with the reason in *pError.
    bool open(const std::string& path, std::string* pError);
    bool isOpen() const { return m_pFile != nullptr; }
    // One frame, times in seconds; window is the key of the window on top ("none" without one).
    void addFrame(unsigned int frame, double logic, double draw, double wait, const char* window);
    // Writes the summary and closes the file; false with the reason when a write failed.
    bool finish(std::string* pError);

    struct Summary
    {
        std::string window;
        size_t frames;
        double p50, p99, worst;  // wall-clock milliseconds of logic and drawing
        unsigned int worstFrame;
    };
    // The summary as written at the end of the file: a header and one "# " line per window.
    std::string summaryText() const;
    // Per window in the order each first came on top, then "all".
    std::vector<Summary> summarise() const;

private:
    struct Frame
    {
        unsigned int frame;
        double workMs;
        size_t window;
    };
    FILE* m_pFile = nullptr;
    std::string m_path;
    bool m_bWriteFailed = false;
    std::vector<std::string> m_windows;
    std::vector<Frame> m_frames;
};

#endif
