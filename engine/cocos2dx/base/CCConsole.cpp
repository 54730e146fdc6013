/*
 * Routes log text, message boxes and failed asserts to an in-memory capture and to replaceable
 * outputs. Message boxes and asserts both pass through CCLog, so they also appear as log lines.
 * The switches, handlers and sink are file-level state shared by these functions, and they take
 * effect from the next call.
 */
#include "base/CCConsole.h"
#include "base/CCLogSink.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

NS_CC_BEGIN

namespace {
// Longer messages are cut by vsnprintf to 16383 characters plus the terminator.
const int kMaxLogLen = 16 * 1024;
bool s_quiet = false;
bool s_capturing = true;
CCConsoleCapture::AssertHandler s_assertHandler = nullptr;
CCConsoleCapture::MessageBoxPresenter s_presenter = nullptr;
CCLogSink s_sink = nullptr;
}

std::vector<std::string>& CCConsoleCapture::logLines()
{
    // Built on first use, so logging works even during another file's static initialisation.
    static std::vector<std::string> lines;
    return lines;
}

std::vector<CCMessageBoxRecord>& CCConsoleCapture::messageBoxes()
{
    static std::vector<CCMessageBoxRecord> boxes;
    return boxes;
}

std::vector<std::string>& CCConsoleCapture::asserts()
{
    static std::vector<std::string> failed;
    return failed;
}

void CCConsoleCapture::clear()
{
    logLines().clear();
    messageBoxes().clear();
    asserts().clear();
}

void CCConsoleCapture::setQuiet(bool quiet) { s_quiet = quiet; }
bool CCConsoleCapture::isQuiet() { return s_quiet; }
void CCConsoleCapture::setCapturing(bool capturing) { s_capturing = capturing; }
bool CCConsoleCapture::isCapturing() { return s_capturing; }
void CCConsoleCapture::setAssertHandler(AssertHandler handler) { s_assertHandler = handler; }
CCConsoleCapture::AssertHandler CCConsoleCapture::assertHandler() { return s_assertHandler; }
void CCConsoleCapture::setMessageBoxPresenter(MessageBoxPresenter presenter) { s_presenter = presenter; }
CCConsoleCapture::MessageBoxPresenter CCConsoleCapture::messageBoxPresenter() { return s_presenter; }
void CCSetLogSink(CCLogSink sink) { s_sink = sink; }

void CCLog(const char* pszFormat, ...)
{
    char buf[kMaxLogLen];
    va_list ap;
    va_start(ap, pszFormat);
    vsnprintf(buf, sizeof(buf), pszFormat, ap);
    va_end(ap);

    std::string line = std::string("Cocos2d: ") + buf;
    // The capture keeps one entry per call, without the trailing newline the call may carry.
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (s_capturing) CCConsoleCapture::logLines().push_back(line);
    // Quiet mode returns before the sink is consulted, so it silences the sink as well as stderr.
    if (s_quiet) return;
    if (s_sink) {
        s_sink(line);
    } else {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

void CCMessageBox(const char* pszMsg, const char* pszTitle)
{
    const char* msg = pszMsg ? pszMsg : "";
    const char* title = pszTitle ? pszTitle : "";
    if (s_capturing) CCConsoleCapture::messageBoxes().push_back({title, msg});
    CCLog("MessageBox [%s]: %s", title, msg);
    // The presenter runs even in quiet mode or with capturing off.
    if (s_presenter) s_presenter(msg, title);
}

void CCAssertFailed(const char* cond, const char* msg, const char* file, int line)
{
    CCLog("Assert failed: %s (%s) at %s:%d", msg ? msg : "", cond, file, line);
    // Recorded regardless of the capturing switch. cond must not be null here, whereas msg may be.
    CCConsoleCapture::asserts().push_back(std::string(msg ? msg : "") + " [" + cond + "]");
#ifdef CC_STRICT_ASSERT
    if (s_assertHandler) {
        // If the handler returns, execution continues after the failed assert, so callers still
        // need their own error path.
        s_assertHandler(cond, msg, file, line);
    } else {
        // Printed directly because CCLog may have been silenced or sent to a sink.
        fprintf(stderr, "Assert failed: %s (%s) at %s:%d\n", msg ? msg : "", cond, file, line);
        abort();
    }
#else
    if (s_assertHandler) s_assertHandler(cond, msg, file, line);
#endif
}

NS_CC_END
