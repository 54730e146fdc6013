/*
 * Receives the engine's log lines through a sink, writes them to a file and echoes a chosen part
 * to stderr. The file handle and the verbose flag are shared by start, stop and the sink.
 */
#include "ClientLog.h"

#include <cstdio>
#include "base/CCLogSink.h"

namespace ns_ClientLog {

const char* const c_szFileName = "tarnels.log";

namespace {
FILE* s_pFile = nullptr;
bool s_bVerbose = false;

void sink(const std::string& strLine)
{
    if (s_pFile) {
        fputs(strLine.c_str(), s_pFile);
        fputc('\n', s_pFile);
    }
    if (s_bVerbose || !s_pFile || isForConsole(strLine)) fprintf(stderr, "%s\n", strLine.c_str());
}
}  // namespace

bool isForConsole(const std::string& strLine)
{
    // A missing file is the normal answer on a first start; whoever needed it says so.
    if (strLine.find("Get data from file(") != std::string::npos) return false;
    static const char* const c_arrMarks[] = {"ERROR", "Error", "error", "WARNING", "Warning", "warning",
                                             "failed", "Failed", "FAILED", "cannot", "could not", "damaged",
                                             "no sound card"};
    for (const char* szMark : c_arrMarks) {
        if (strLine.find(szMark) != std::string::npos) return true;
    }
    return false;
}

bool start(const std::string& strFolder, bool bVerbose)
{
    // A repeated start closes the earlier file first, and a failed one leaves no sink installed.
    stop();
    s_bVerbose = bVerbose;
    // Joined without a separator, so the folder must end in one.
    const std::string strPath = strFolder + c_szFileName;
    s_pFile = fopen(strPath.c_str(), "w");
    if (!s_pFile) {
        fprintf(stderr, "tarnels: cannot write the log file %s; the console shows every line\n", strPath.c_str());
        return false;
    }
    // Whole lines reach the file even when the program is killed.
    setvbuf(s_pFile, nullptr, _IOLBF, 0);
    cocos2d::CCSetLogSink(&sink);
    return true;
}

void stop()
{
    // Detached before the file is closed, so no line is written to a closed handle.
    cocos2d::CCSetLogSink(nullptr);
    if (s_pFile) fclose(s_pFile);
    s_pFile = nullptr;
}

}  // namespace ns_ClientLog
