#ifndef TARNELS_PAID_REQUESTS_PAID_CASES_H
#define TARNELS_PAID_REQUESTS_PAID_CASES_H

// The paid-request table's rows (every window that spends the player's currency, and how a player
// reaches and pays in it) and the small readers of what such a window shows, shared by the
// folder's tables.

#include <functional>
#include <string>
#include <vector>

#include "Players.h"

namespace KelvoUI {
class CUINode;
}

namespace playertrips {

struct PaidCase
{
    const char* szName;
    // The server method that charges.
    const char* szMethod;
    // The window of the paid control, and the control.
    E_UIWindowId eWindow;
    const char* szControl;
    // The player, the definitions and what the window needs, before it first opens.
    std::function<void(windowkit::WindowDriver&)> setup;
    // Opens the window (again) as the player would reach it.
    std::function<void(windowkit::WindowDriver&)> open;
    // What the player presses to pay, on the open window.
    std::function<void(windowkit::WindowDriver&)> pay;
    // The window closes on a failed reply as on any reply; the others stay open.
    bool bCloses = false;
    // Whether the paid control is offered, when it is no widget of the window's own page.
    std::function<bool(windowkit::WindowDriver&)> offered = nullptr;
    // What the case set up beyond the driver, undone.
    std::function<void()> cleanup = nullptr;
    // The paid requests made, when they are not the method's requests.
    std::function<int(windowkit::WindowDriver&)> paid = nullptr;
    // The purchase sells what the window offers (a store offer): once the catch-up has ended the
    // window knows it, and the control is not offered again.
    bool bSellsOut = false;
};

// The table (test_paid_once.cpp), and one of its rows by name.
std::vector<PaidCase> paidCases();
const PaidCase& paidCase(const std::vector<PaidCase>& cases, const std::string& strName);

enum class Currency
{
    Diamonds,
    Gold,
};

// The buy button of the diamond window's first product.
KelvoUI::CUINode* firstProductButton(windowkit::WindowDriver& d);
// The channel store's purchase and the publisher's order, as the desktop stand-ins answer them;
// and both gone again.
void startStore();
void stopStore();

// The first whole number of a text, -1 without one.
int firstNumber(const std::string& strText);
// A widget's number, -1 while the window does not offer its paid control.
std::function<int(windowkit::WindowDriver&)> shownNumber(E_UIWindowId eWindow, const char* szControl,
                                                         const char* szText);
// The text the confirmation (window 84) shows when the control is tapped; the confirmation is
// then cancelled. Empty when none opens.
std::string confirmedText(windowkit::WindowDriver& d, E_UIWindowId eWindow, const char* szControl);
// The number that text shows, -1 when none opens.
std::function<int(windowkit::WindowDriver&)> confirmedNumber(E_UIWindowId eWindow, const char* szControl);

}  // namespace playertrips

#endif
