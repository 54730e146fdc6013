#ifndef TARNELS_REPLY_SCENARIOS_H
#define TARNELS_REPLY_SCENARIOS_H

// The windows' reply handlers driven as the player reaches them, shared by the replies fuzz
// target and the reply-unit property test. A scenario opens its windows over the stand-in
// server's sample player 10020 (its profile and records, the definition tables, scenes and mails
// of tools/server/data, the login's remembered account) and makes its request as the player
// would, or as the window's code does; every request the windows send is answered with one reply
// text, through the HTTP engine's whole delivery (inflating, parsing, the waiting window, the
// network message box, the session's reading of any player record or user data in it) into the
// handler the window registered. Frames run until nothing is in flight; then the windows close and
// the device goes back to its state before the scenario.
//
// The device is made once per program and put back after each scenario instead of being built
// again: the feature singletons go, the stores stay where memory (a fingerprint of every record)
// and disk (each database's commit count, the other files' bytes) show that nothing changed, and
// only what changed is put back from the state kept after the device was made; the clock and the
// random numbers start again where they were. A scenario therefore starts from the same state
// whatever ran before it (the corpus test RepliesReset checks this).
//
// A scenario may need the player to hold what the sample player lacks (a remould item, a hero at
// its level cap): reply_scenarios_holdings.json names, per scenario, sections of the user store
// whose records replace the sample's of the same key (a record's first member) or join them;
// they are stored before the scenario as a sync stores them, before any write is made to fail. A
// text "@today" stands for the start of the device's game day (05:00), for records of today.
//
// Capturing the replies of the stand-in server (tests/fuzz/corpus/replies holds them):
//   python3 tools/server/tarnels_server.py --port 0     (prints PORT <n>)
//   TARNELS_FUZZ_CAPTURE=tests/fuzz/corpus/replies TARNELS_SERVER=127.0.0.1:<n> build-fuzz/tests/fuzz/replies_fuzzer -runs=1
// (from the repository's folder) runs every scenario once against that server and writes a file
// "<scenario>" for the first reply of each, "<scenario>.<n>" for later ones. The test build's
// corpus program captures the same way, without clang:
//   TARNELS_FUZZ_CAPTURE=... TARNELS_SERVER=... build-test/tests/fuzz/fuzz_corpus_tests --gtest_filter='RepliesFuzzCorpus.*'
// TARNELS_FUZZ_CAPTURE_ONLY=<name>,<name>... captures those scenarios alone (a fresh server for
// new ones: the scenarios change the player the server keeps, in table order). The server holds
// no scenario's holdings: the successes of those scenarios come from tests/fuzz/make_seeds.py,
// which gives the server's player the same holdings.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace wndtest {
class WindowEnv;
}

namespace replyscenarios {

class ReplyTransport;

// The program's one window environment with the sample player's device, kept for the process.
class Device
{
public:
    Device();
    // Everything the windows and the engine hold goes before the program's statics do.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    wndtest::WindowEnv& env() { return *m_pEnv; }
    // The server's offer of the sample friend, as its reply lists heroes and teams.
    const std::string& heroOffer() const { return m_heroOffer; }
    const std::string& teamOffer() const { return m_teamOffer; }
    // Every post from now on is answered with this reply text (plain JSON; empty: an empty body).
    void answer(const std::string& strReply);
    // The posts since the last answer(): how many, and the method each named (once the HTTP
    // worker has taken every request sent).
    int posts();
    std::vector<std::string> methods();
    // Posts go to the stand-in server TARNELS_SERVER names instead; its answers are kept.
    void useServer();
    std::vector<std::string> takeAnswers();

    // The scenario's holdings (above) stored, memory and disk alike; nothing for a scenario
    // without any.
    void hold(const std::string& strScenario);

    // Frames until nothing the windows sent is in flight (each answered at once), then a few more
    // for the queued window commands; false when the cap is reached first.
    bool pump(int nMaxFrames = 120);
    // The windows closed and the device as it was before the scenario: every feature singleton
    // gone, the catch-up state cleared, the scenes and activities, the shop list and the login
    // account read again, the clock and the random numbers back; the stored files, the player,
    // records, mails and remembered accounts put back where they changed (see above).
    void restore();
    // How the last restore() put the stores back: nothing had changed, they were put back in
    // place, or (a new store file) the whole storage was copied back and read again.
    enum Reset
    {
        kUnchanged,
        kInPlace,
        kRebuilt,
    };
    Reset lastReset() const { return m_eLastReset; }
    // The device's state as text: every record, the player, the mails, the remembered accounts,
    // the catch-up state and the stored files (each database's rows, the other files' bytes).
    // Equal before two scenarios, they start from the same state.
    std::string stateText();

private:
    // The stores kept from one scenario to the next, in the order they are read.
    enum Store
    {
        kAccounts,  // the remembered accounts
        kPlayer,    // the player record and the signed-in account
        kUser,      // the user records
        kMails,
        kStores,
    };
    // A database of the storage, put back through a connection of this device's own: SQLite's
    // commit count of the file tells whether the program's own connection wrote to it.
    struct Database
    {
        std::string strFile;
        int eStore = -1;               // the store that reads it; -1: none of the kept ones
        sqlite3* pLive = nullptr;      // the file
        sqlite3* pKept = nullptr;      // its rows as the device was made, in memory
        long long nVersion = 0;        // PRAGMA data_version of pLive after the last restore
        long long nSchema = 0;         // PRAGMA schema_version likewise
    };

    // Every window closed, with the replies still on their way delivered to nobody.
    void closeWindows();
    // The HTTP client made anew over a transport that keeps this one's reply and server.
    void renewHttpClient();
    // The user data of the scenario's holdings (empty for a scenario without any).
    std::string holdingsText(const std::string& strScenario);
    void readUser();
    void signIn();
    void loadDefinitions();
    // What a login leaves on the device: the player file, the user records, the scenes and
    // activities, the mails the server keeps for the sample mailbox and the remembered account.
    void storeUser();
    // The login window's account of the sample player, as its login leaves it.
    void loginAccount();
    // The kept stores gone, with the file queue and every connection closed.
    void settle();
    // The player, records, mails and remembered accounts read from the storage, as a login does.
    void reload();
    void reloadStore(int eStore);
    // The scenes and activities and the shop list read again, the login account set, the clock
    // and the random numbers back: what every scenario starts from whatever it changed.
    void resetEachRun();
    // The files and databases below the storage root as they are now become the state that
    // restore() compares with; the first call also keeps the databases' rows.
    void keepStorage();
    void closeDatabases();
    // Every kept file and database written over the storage, made where it is missing.
    void writeKeptStorage();
    // What the scenario changed on disk put back, with a bit per store whose file changed;
    // false when it cannot be put back in place (a file that was not there or is gone, a
    // database busy or changed in its tables).
    bool restoreStorage(unsigned& nChanged);
    bool isDatabaseFile(const std::string& strPath) const;
    // One kept store as memory holds it, every field of every record (see stateText).
    std::string storeText(int eStore);
    // The requests under way and the catch-up mark.
    std::string catchUpText();

    std::string m_root;
    std::string m_snapshot;
    std::string m_key;
    std::string m_profile;
    std::string m_records;
    std::string m_heroOffer;
    std::string m_teamOffer;
    std::unique_ptr<wndtest::WindowEnv> m_pEnv;
    ReplyTransport* m_pTransport = nullptr;  // owned by the HTTP client
    std::string m_strStorageRoot;
    std::string m_strPlayerFolder;
    std::vector<std::string> m_databaseFiles;  // every store type's file, there or not
    std::vector<Database> m_databases;
    // Every other file and folder below the storage root as the device was made, with what
    // stat() said of it when it last read so: a file whose inode, size and times are unchanged
    // is not read again.
    struct KeptFile
    {
        bool bFolder = false;
        std::string strBytes;
        std::string strStat;
    };
    std::map<std::string, KeptFile> m_files;
    std::string m_storeTexts[kStores];  // as the device was made
    std::string m_strCatchUp;
    std::map<std::string, std::string> m_holdings;  // per scenario, the user data hold() stores
    int64_t m_nClock = 0;
    Reset m_eLastReset = kUnchanged;
};

// Made at the first use and kept until the program ends.
Device& device();

struct Scenario
{
    const char* szName;
    // Opens the windows and makes the request (or the tap that makes it).
    std::function<void()> send;
};

const std::vector<Scenario>& scenarios();
// The scenario of that name; a name no scenario has picks one by its bytes.
const Scenario& pick(const std::string& strName);
// The scenario's holdings stored, the scenario sent, its replies pumped, the device restored;
// false when it never settled.
bool run(const Scenario& scenario);
// Every scenario (those TARNELS_FUZZ_CAPTURE_ONLY names, when set) once against the stand-in
// server named by TARNELS_SERVER; its first answer to each becomes the file "<scenario>" in the
// folder, later ones "<scenario>.<n>".
void capture(const std::string& folder);

// The device cannot be set up: what failed and the program's last log lines, then a stop.
void require(bool bOk, const char* szWhat);

}  // namespace replyscenarios

#endif
