#ifndef __CHAT_WINDOW_ENV_H__
#define __CHAT_WINDOW_ENV_H__

// The chat windows on the window-test kit: the sample player (user 10001) with one friend,
// Brisa (10002), the shipped "filterWord" sample, the chat store empty, and the chat fixtures
// of the stand-in server's data folder at hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

class CGuiChat;

namespace chattest {

// A fixture of the stand-in server's data folder ("" the default, else a variant's).
std::string serverData(const std::string& strVariant, const std::string& strMethod);
// A text field of a request's parameter as sent ("<none>" when it has none).
std::string paramField(const gameserver::LogEntry& entry, const char* szName);

class ChatWindowTest : public ::testing::Test
{
protected:
    ChatWindowTest();
    ~ChatWindowTest() override;

    // The seven messages of the "chat-messages" fixture in the store, as a fetch leaves them.
    void storeSample();
    // Pushes the chat window and lets the opening slide end.
    CGuiChat* openChat();
    // Frames of 1/60 s, each stepping the chat cool-down as the session timer does.
    void frames(int n);
    void type(CGuiChat* pChat, const std::string& strText);
    // The prompts now shown, joined by "|".
    std::string promptTexts() { return d.promptTexts(); }
    std::vector<gameserver::LogEntry> requestsOf(const std::string& strMethod);

    windowkit::WindowDriver d;
};

}  // namespace chattest

#endif
