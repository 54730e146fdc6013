#ifndef TARNELS_WINDOWKIT_REPLY_SAVES_H
#define TARNELS_WINDOWKIT_REPLY_SAVES_H

// Reply parsers with writes that fail: a table of cases, each run with every write of one table
// refused by a trigger (RAISE(ABORT)), with SQLite giving up the whole transaction (a trigger's
// RAISE(ROLLBACK)), with a COMMIT that fails (a deferred foreign key the table's writes break),
// with the player file failing when the reply changes the player record, and with nothing
// refused. A refused case must leave the store and the player record in memory as
// before and as on disk, answer failure, show the player a message, post no event and leave the
// catch-up mark for the next login; the case with nothing refused must store the reply, memory
// equal to disk, and leave no mark.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "WindowDriver.h"
#include "base_inc/KVDBDefine.h"

namespace windowkit {

enum class WriteFault
{
    None,
    Abort,       // every write of the table is refused, the transaction stays open
    Rollback,    // the first write of the table makes SQLite roll the whole transaction back
    Commit,      // the writes of the table go in, but the COMMIT fails (a deferred constraint)
    PlayerFile,  // the player record's file cannot be written
};
const char* faultName(WriteFault eFault);

// Every write of the table fails from now on (Abort, Rollback), or every COMMIT after one
// (Commit), or every save of a data file (PlayerFile); None clears all of it.
void makeWritesFail(WriteFault eFault, KelvoDB::E_TblUserData eTbl);
// The same for every table of the user store, the mail store and the remembered accounts at once.
void makeEveryWriteFail(WriteFault eFault);

// What the texts below cover besides the user store and the player record.
enum StoreText
{
    kUserStore = 0,
    kMails = 1,     // the mail pool's live and flagged mails
    kAccounts = 2,  // the remembered accounts and the login window's account
};
// Every record of the user store (its local maps too) and every field of the player record, as
// text; with nExtra (StoreText flags) the mails and the accounts too.
std::string memoryText(int nExtra = kUserStore);
// The same as the databases and the player file hold them (the login window's account is held in
// memory only, and given as memory holds it). Memory is read back from them, so the windows must
// be done with the records they fetched.
std::string diskText(int nExtra = kUserStore);

// The user records and player of the stand-in server's sample user 10001 (its users.json entry),
// as a login leaves them: the full sync and the profile, both through the client's own readers.
// The server starts again from its own data, so what an earlier case spent there is back.
void sampleUser(WindowDriver& d);
// A fixture file of the stand-in server (tools/server/data/<name>.json) as text.
std::string serverData(const std::string& strName);
// The profile the stand-in server keeps for the sample user, read through the client's reader as
// a login reads it.
void serverProfile(WindowDriver& d);
// The named definition tables of the stand-in server's sample (its definitions/<name>.json), as
// the login's download leaves them on the device.
void sampleDefinitions(std::initializer_list<const char*> tables);
// The text of memoryText with the player's name set, or with a section of the user store (its
// "JsonKey", such as "TNFriendCard") emptied: what a success writes, to compare with.
std::string withPlayerName(const std::string& strText, const std::string& strName);
std::string withoutRecords(const std::string& strText, const std::string& strSection);
// The stand-in server's sample user 10001 holds these records too (a JSON object of user-store
// sections, each an array of records replacing those of the same key, the first member): its
// users are the sample's with them, afresh. serverStorage gives it one storage stack.
void serverRecords(WindowDriver& d, const std::string& strSections);
void serverStorage(WindowDriver& d, const std::string& strStack);
// The lines only one of the two texts has, marked "-" (first) and "+" (second).
std::string lineDiff(const std::string& strA, const std::string& strB);
// The reply text is a JSON object whose "code" is 1.
bool acceptedReply(const std::string& strReply);

// The "table" of a reply that writes no rows, only the player record.
const KelvoDB::E_TblUserData kNoRows = static_cast<KelvoDB::E_TblUserData>(-1);

struct ReplySaveCase
{
    const char* szName;
    // The table whose writes fail: one the reply writes before others (kNoRows for none).
    KelvoDB::E_TblUserData eRefused;
    // The reply changes the player record: its file is made to fail too.
    bool bPlayerRecord;
    // Records, player and the open windows the reply lands in.
    std::function<void(WindowDriver&)> setup;
    // Hands the reply over; the parser's answer, success or not.
    std::function<bool(WindowDriver&)> deliver;
    // Window checks after the reply (bStored: the case with nothing refused).
    std::function<void(WindowDriver&, bool bStored)> check;
    // Events a refused reply may still post (the window's own, not a success's).
    std::vector<std::pair<E_UIWindowId, int>> failureEvents = {};
    // The reply reaches a window, which shows the player a message when it is refused (false:
    // the case hands the reply to the data class alone).
    bool bWindow = true;
    // A reply not kept leaves the device behind the server (false: the request only reads, or its
    // records stay and are sent again, as the battle syncs' are).
    bool bCatchUp = true;
};

// Runs every case with each fault, each time with a fresh driver.
void runReplySaveTable(const std::vector<ReplySaveCase>& cases);

}  // namespace windowkit

#endif
