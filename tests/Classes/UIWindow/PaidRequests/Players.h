#ifndef TARNELS_PAID_REQUESTS_PLAYERS_H
#define TARNELS_PAID_REQUESTS_PLAYERS_H

// The player the tests of this folder play, and the small ways a player reaches and confirms
// what the windows offer.

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace playertrips {

// The wealthy player's figures a case changes on the server.
struct PlayerFigures
{
    int nDiamonds = 2400;
    int nGold = 240000;
    // The research lab's move duration; below 0 the sample player's.
    int nMoveDuration = -1;
    // Amounts of the player's records: the section, its key member, the key and the amount
    // ({"TNStorage", "TNStorageID", "1502", 60}: the pieces of hero 7).
    struct Amount
    {
        std::string strSection, strKeyMember, strKey;
        int nAmount;
        // The member set, when it is not the record's amount (a hero card's "CardLevel").
        std::string strMember = "Amount";
    };
    std::vector<Amount> amounts;
    // Hero cards taken out of every team and out of use: the server resolves no hero in a team.
    std::vector<std::string> freedHeroes;
};

// The sample player 10001 raised to level 40, VIP 2, 2,400 diamonds and 240,000 gold on the
// server (or the figures given), with symbols for an equipment level and a remould item; the
// server's definition tables on both sides (price rows appended to its own, a JSON array); and
// the device as a login leaves it: the profile and the records read from the server.
void wealthyPlayer(windowkit::WindowDriver& d, const std::string& strExtraPrices = "",
                   const PlayerFigures& figures = PlayerFigures());

// The server's definition tables on the device (strPriceTable, when given, in place of the
// shipped price table), then the profile and the records read from the server, as a login
// leaves the device.
void readAsLoginDoes(windowkit::WindowDriver& d, const std::string& strPriceTable = "");

// A new account, as a device the server has not seen gets one at its first login.
extern const char* const kNewAccount;
// A player as the sample data ship it, signed in and read as the login does: a sample player of
// the server's user table by its id, or kNewAccount. Its user id; empty (and a failure) when it
// could not sign in.
std::string shippedPlayer(windowkit::WindowDriver& d, const std::string& strWho);

// A tap where the screen shows the widget, when the window is open.
void tapIfOpen(windowkit::WindowDriver& d, E_UIWindowId eId, const char* szName);
// A tap where the screen shows a row's widget of a window's list.
void tapRow(windowkit::WindowDriver& d, E_UIWindowId eId, const char* szList, int nRow, const char* szName);
// The skill card replacement (window 86) with the first own card and a target of another skill
// chosen, as a player taps their rows.
void chooseSkillCards(windowkit::WindowDriver& d);
// The two-button confirmation (window 84), confirmed when it is open.
void confirmPrompt(windowkit::WindowDriver& d);
// A window's one text argument (a hero card or an equipment key).
cc_params textParams(const char* szKey);
// An item of the equipment list chosen, as its row does: the detail window opens on it.
void openEquipment(windowkit::WindowDriver& d, const char* szKey);
// The rename window opened from the player's info, as a player does, with a name typed in; and
// its confirm tapped and confirmed.
void openRename(windowkit::WindowDriver& d);
void confirmRename(windowkit::WindowDriver& d);
// The level-up window opened from hero 106's detail, one card of the smallest experience placed
// from its list.
void openHeroUpgrade(windowkit::WindowDriver& d);
// The compose window (47) on a storage record, as the storage window's row at nRow opens it.
void openCompose(windowkit::WindowDriver& d, int nRow, const char* szKey, int nGoodsType, int nGoodsID);
// The store's list as the server sends it, then the buy window on its third offer (3,000 gold).
void openStoreOffer(windowkit::WindowDriver& d);
// The lottery's singletons, gone.
void purgeLottery();
// The wealthy player with the lottery fresh and no free draw left: a draw costs 280 diamonds.
void drawsOnlyForDiamonds(windowkit::WindowDriver& d);
// The requests of the method this test sent.
int requestsOf(windowkit::WindowDriver& d, const char* szMethod);

// The names of the rows of the paid-request table (test_paid_once.cpp), so the folder's other
// tables can show they leave none out.
std::vector<std::string> paidCaseNames();

}  // namespace playertrips

#endif
