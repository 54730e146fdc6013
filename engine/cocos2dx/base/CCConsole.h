#ifndef __CC_CONSOLE_H__
#define __CC_CONSOLE_H__

#include <string>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Prints "Cocos2d: " followed by the formatted text; every line is also kept in the capture.
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Shows a message box; without a display it is logged and captured only.
void CCMessageBox(const char* pszMsg, const char* pszTitle);

// Called by CCAssert with the failed condition text and message.
void CCAssertFailed(const char* cond, const char* msg, const char* file, int line);

struct CCMessageBoxRecord
{
    std::string title;
    std::string text;
};

// In-memory capture of log lines, message boxes and failed asserts, read by tests.
class CCConsoleCapture
{
public:
    static std::vector<std::string>& logLines();
    static std::vector<CCMessageBoxRecord>& messageBoxes();
    static std::vector<std::string>& asserts();
    static void clear();
    // Stops printing to stderr; the capture still records.
    static void setQuiet(bool quiet);
    // Recording is on unless switched off; the program switches it off, as nothing there reads
    // the capture and a long session would otherwise keep every line it ever logged.
    static void setCapturing(bool capturing);
    static bool isCapturing();
    static bool isQuiet();
    // Handler for failed asserts in the test build; null restores the default (abort).
    typedef void (*AssertHandler)(const char* cond, const char* msg, const char* file, int line);
    static void setAssertHandler(AssertHandler handler);
    static AssertHandler assertHandler();
    // Called by the window backend to show a real box; null keeps it to the log.
    typedef void (*MessageBoxPresenter)(const char* msg, const char* title);
    static void setMessageBoxPresenter(MessageBoxPresenter presenter);
    static MessageBoxPresenter messageBoxPresenter();
};

NS_CC_END

#define CCAssert(cond, msg)                                                          \
    do {                                                                             \
        if (!(cond)) {                                                               \
            ::cocos2d::CCAssertFailed(#cond, (msg), __FILE__, __LINE__);             \
        }                                                                            \
    } while (0)

#define CCLOG(...) ::cocos2d::CCLog(__VA_ARGS__)
#define CCLOGINFO(...) ::cocos2d::CCLog(__VA_ARGS__)
#define CCLOGERROR(...) ::cocos2d::CCLog(__VA_ARGS__)
#define CCLOGWARN(...) ::cocos2d::CCLog(__VA_ARGS__)

#endif
