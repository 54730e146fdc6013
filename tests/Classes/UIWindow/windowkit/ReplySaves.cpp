/*
 * Feeds server replies to the client's parsers while chosen writes are refused, then checks that
 * memory and disk still tell the same story. The runner takes a text snapshot of memory, arms a
 * fault, hands the reply over, disarms the fault and compares the new snapshot with the old one
 * and with what the stores hold. State lives in the client's singletons, its SQLite stores and the
 * file-commit hook, so a fault stays armed until a later call clears it. Reading the disk goes
 * through the same singletons and replaces their records, so the memory snapshot has to be taken
 * first. Other helpers prepare the server's data or edit a snapshot into an expected result.
 */
#include "ReplySaves.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <fstream>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "sqlite/KVSqliteMgr.h"
#include "userdata_test_records.h"

using namespace KelvoDB;

namespace windowkit {

namespace {

// Pairs with kEvents by index: trigger i is created for event i. The names are fixed so that a
// later call can drop the triggers without knowing which table they were put on.
const char* const kTriggers[] = {"reply_save_insert", "reply_save_update", "reply_save_delete"};
const char* const kEvents[] = {"INSERT", "UPDATE", "DELETE"};

// Callers hand several statements over as one script, and get back a plain yes or no for the whole
// of it.
bool exec(const std::string& sql, E_LocalDBType eDb = LDBT_UserData)
{
    return CKVSqliteMgr::shared()->sql_exec(eDb, sql.c_str(), nullptr, nullptr, nullptr);
}

// The row callback for namesOf. An SQL NULL arrives as a null cell and is skipped; returning 0
// tells SQLite to go on to the next row, where another value would abort the query.
int collectFirstCell(void* pArg, int nCells, char** ppCells, char**)
{
    if (nCells > 0 && ppCells[0]) static_cast<std::vector<std::string>*>(pArg)->push_back(ppCells[0]);
    return 0;
}

// The names the query's rows give in their first cell.
std::vector<std::string> namesOf(E_LocalDBType eDb, const char* szQuery)
{
    // The names are copied out before the caller acts on them, so triggers are dropped or created
    // after the walk over sqlite_master has ended, not from inside its callback.
    std::vector<std::string> names;
    CKVSqliteMgr::shared()->sql_exec(eDb, szQuery, collectFirstCell, &names, nullptr);
    return names;
}

// One line per mail, with szList telling the two pools apart, such as "live 7 type=1 read=0
// reward=1 delete=0 title=Hi rewards=3:1/20x5,". Null entries are skipped. Rewards keep their own
// order, so a changed reward order shows as a difference.
std::string mailsText(const VecTNUserEmail& mails, const char* szList)
{
    std::vector<std::string> lines;
    for (const auto& pMail : mails) {
        if (!pMail) continue;
        std::string line = std::string(szList) + " " + pMail->TNUserEmailID + " type=" + std::to_string(pMail->EmailType) +
                           " read=" + std::to_string(pMail->ReadFlag) + " reward=" + std::to_string(pMail->RewardFlag) +
                           " delete=" + std::to_string(pMail->DeleteFlag) + " title=" + pMail->Title + " rewards=";
        for (const SC_TNEmailReward& reward : pMail->vecTNEmailReward)
            line += reward.TNEmailRewardID + ":" + std::to_string(reward.GoodsType) + "/" + std::to_string(reward.GoodsID) +
                    "x" + std::to_string(reward.Amount) + ",";
        lines.push_back(line);
    }
    // The flagged list is in the order of deletion, the table's in its own.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The key and the password digest are part of the line, so an account that kept its name but lost
// a credential still compares as different.
std::string accountText(const SC_RecAccount& account)
{
    return account.m_strTNUserID + " key=" + account.m_strUserNetKey + " name=" + account.m_strAccountName +
           " password=" + account.m_strPwdMD5 + " display=" + std::to_string(account.m_nDisplay) +
           " time=" + account.m_strLoginTime;
}

// Accounts come out in key order, which keeps the text stable, but the map key itself is not
// printed. The last line is taken from the login singleton whichever map was passed in.
std::string accountsText(const std::map<std::string, SC_RecAccount>& accounts)
{
    std::string text = "[accounts]\n";
    for (const auto& entry : accounts) text += "account " + accountText(entry.second) + "\n";
    return text + "login account " + accountText(CGuiLoginData::shared()->getAccount()) + "\n";
}

// A std::map is walked in key order, so equal records give equal text however they were inserted.
// Each record is written through the server's JSON form.
template <typename V>
std::string recordsText(const std::map<std::string, V*>& map)
{
    std::string text;
    for (const auto& entry : map) {
        text += entry.first + " => " + userdatatest::serverElementJson(*entry.second) + "\n";
        // The test has to be made at compile time: the body names vecCardTeamMember, which an
        // ordinary if would require of every record type the template is used with.
        if constexpr (std::is_same<V, SC_TNCardTeam>::value) {
            for (const SC_TNCardTeamMember& member : entry.second->vecCardTeamMember)
                text += "  member " + userdatatest::serverElementJson(member) + "\n";
        }
    }
    return text;
}

// Ends with a newline like the other parts, and says "player: none" when no record is held, so a
// lost record compares as different from an empty one.
std::string playerText()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return "player: none\n";
    std::string text = "player:";
// SC_USERINFO_FIELDS calls the first macro for text fields and the second for numbers. A field
// added to that list therefore joins the comparison without a change here.
#define REPLY_SAVES_TEXT(key, field) text += std::string(" ") + key + "=" + pRecord->field;
#define REPLY_SAVES_INT(key, field) text += std::string(" ") + key + "=" + std::to_string(pRecord->field);
    SC_USERINFO_FIELDS(REPLY_SAVES_TEXT, REPLY_SAVES_INT)
#undef REPLY_SAVES_TEXT
#undef REPLY_SAVES_INT
    return text + "\n";
}

}  // namespace

// Replaces what stands between "UserName=" and " UserAccount=". With the name Bran, "player:
// UserName=Aldric UserAccount=aldric" becomes "player: UserName=Bran UserAccount=aldric". A text
// without a player record comes back unchanged.
std::string withPlayerName(const std::string& strText, const std::string& strName)
{
    // The name is the player line's first field, the account its second.
    const std::string strFrom = "player: UserName=";
    // Searched from the end, because the player's line is the last one and an earlier record could
    // contain the same words.
    const std::size_t nFrom = strText.rfind(strFrom);
    const std::size_t nTo = nFrom == std::string::npos ? nFrom : strText.find(" UserAccount=", nFrom);
    if (nTo == std::string::npos) return strText;
    return strText.substr(0, nFrom + strFrom.size()) + strName + strText.substr(nTo);
}

// Keeps the section's head and drops its lines: "[A]\nk => {}\n[B]\n" without A becomes
// "[A]\n[B]\n", which is how memoryText writes an empty section. An unknown section leaves the
// text as it is.
std::string withoutRecords(const std::string& strText, const std::string& strSection)
{
    const std::string strHead = "[" + strSection + "]\n";
    const std::size_t nFrom = strText.find(strHead);
    if (nFrom == std::string::npos) return strText;
    // The section's lines run to the next section's head or the player's line.
    std::size_t nTo = nFrom + strHead.size();
    // nTo stands at the start of a line on each pass, so '[' is tested as a line's first character
    // and brackets inside a record's JSON do not end the section.
    while (nTo < strText.size() && strText[nTo] != '[' && strText.compare(nTo, 7, "player:") != 0) {
        const std::size_t nEnd = strText.find('\n', nTo);
        nTo = nEnd == std::string::npos ? strText.size() : nEnd + 1;
    }
    return strText.substr(0, nFrom + strHead.size()) + strText.substr(nTo);
}

// Compares lines as multisets, so repeats count: a line found twice in the first text and once in
// the second gives one "-" line. Position is not compared, and the output is sorted within each
// side.
std::string lineDiff(const std::string& strA, const std::string& strB)
{
    auto lines = [](const std::string& text) {
        std::multiset<std::string> set;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) set.insert(line);
        return set;
    };
    // set_difference needs sorted input, which the multisets supply by their own order.
    const std::multiset<std::string> a = lines(strA), b = lines(strB);
    std::vector<std::string> onlyA, onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    std::string diff;
    for (const std::string& line : onlyA) diff += "- " + line + "\n";
    for (const std::string& line : onlyB) diff += "+ " + line + "\n";
    return diff;
}


// Worded for the trace that names a failing run. The return after the switch answers a value
// outside the enumeration.
const char* faultName(WriteFault eFault)
{
    switch (eFault) {
    case WriteFault::None:
        return "nothing refused";
    case WriteFault::Abort:
        return "rows refused (ABORT)";
    case WriteFault::Rollback:
        return "transaction rolled back by SQLite (ROLLBACK)";
    case WriteFault::Commit:
        return "COMMIT failed";
    case WriteFault::PlayerFile:
        return "player file not written";
    }
    return "?";
}

// Clears the previous fault first and then arms the new one, so faults replace each other and do
// not pile up. A failed assertion leaves this function but not its caller.
void makeWritesFail(WriteFault eFault, E_TblUserData eTbl)
{
    for (const char* szTrigger : kTriggers) exec(std::string("DROP TRIGGER IF EXISTS ") + szTrigger + ";");
    CKVFileCommit::injectFailure(eFault == WriteFault::PlayerFile ? CKVFileCommit::Stage_Write : CKVFileCommit::Stage_None);
    // None and PlayerFile end here, before eTbl is looked at. That is what lets the runner pass
    // kNoRows, which names no table, for a case that changes just the player record.
    if (eFault != WriteFault::Abort && eFault != WriteFault::Rollback && eFault != WriteFault::Commit) return;
    const std::string strTable = CKVDBConfig::getTblName(LDBT_UserData, eTbl);
    if (eFault == WriteFault::Commit) {
        // A row no parent answers, checked only when the transaction commits.
        ASSERT_TRUE(exec("PRAGMA foreign_keys=ON; CREATE TABLE IF NOT EXISTS reply_save_parent(id INTEGER PRIMARY KEY);"
                         "CREATE TABLE IF NOT EXISTS reply_save_child(p INTEGER REFERENCES reply_save_parent(id) "
                         "DEFERRABLE INITIALLY DEFERRED);"));
    }
    // ABORT undoes the current statement and leaves the transaction to the caller. ROLLBACK ends
    // the transaction itself, so a COMMIT or ROLLBACK the caller sends afterwards finds none open.
    const std::string strBody = eFault == WriteFault::Commit ? "INSERT INTO reply_save_child VALUES(1);"
                                : eFault == WriteFault::Abort ? "SELECT RAISE(ABORT, 'refused');"
                                                              : "SELECT RAISE(ROLLBACK, 'refused');";
    // SQLite runs a trigger per affected row, so an UPDATE or DELETE that matches nothing still
    // succeeds. BEFORE stops the row itself; AFTER lets it in and leaves the failure to the
    // commit.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(exec(std::string("CREATE TRIGGER ") + kTriggers[i] + (eFault == WriteFault::Commit ? " AFTER " : " BEFORE ") +
                         kEvents[i] + " ON " + strTable + " BEGIN " + strBody + " END;"))
            << strTable;
    }
}

// Works like makeWritesFail but finds its tables in each store's schema. Its triggers have names
// of their own, so they are removed by another call of this function and not by makeWritesFail,
// while the file fault is one switch that both functions set.
void makeEveryWriteFail(WriteFault eFault)
{
    CKVFileCommit::injectFailure(eFault == WriteFault::PlayerFile ? CKVFileCommit::Stage_Write : CKVFileCommit::Stage_None);
    const bool bRows = eFault == WriteFault::Abort || eFault == WriteFault::Rollback || eFault == WriteFault::Commit;
    for (E_LocalDBType eDb : {LDBT_UserData, LDBT_MailData, LDBT_LocalAccount}) {
        // The number of triggers depends on how many tables the store had when they were made, so
        // the old ones are looked up by prefix.
        for (const std::string& strTrigger :
             namesOf(eDb, "SELECT name FROM sqlite_master WHERE type='trigger' AND name LIKE 'reply_every_%';"))
            exec("DROP TRIGGER IF EXISTS \"" + strTrigger + "\";", eDb);
        if (!bRows) continue;
        // Done once per store, since a trigger here writes to reply_save_child in its own
        // database.
        if (eFault == WriteFault::Commit) {
            // A row no parent answers, checked only when the transaction commits.
            ASSERT_TRUE(exec("PRAGMA foreign_keys=ON; CREATE TABLE IF NOT EXISTS reply_save_parent(id INTEGER PRIMARY KEY);"
                             "CREATE TABLE IF NOT EXISTS reply_save_child(p INTEGER REFERENCES reply_save_parent(id) "
                             "DEFERRABLE INITIALLY DEFERRED);",
                             eDb));
        }
        const std::string strBody = eFault == WriteFault::Commit ? "INSERT INTO reply_save_child VALUES(1);"
                                    : eFault == WriteFault::Abort ? "SELECT RAISE(ABORT, 'refused');"
                                                                  : "SELECT RAISE(ROLLBACK, 'refused');";
        // SQLite's internal tables accept no triggers, and the reply_save_ helpers must stay
        // writable for the Commit fault to reach its COMMIT.
        const std::vector<std::string> tables = namesOf(eDb,
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'reply_save_%';");
        std::string strSql;
        // Numbering by table keeps the names unique within a store: the first table gets
        // reply_every_0_INSERT, reply_every_0_UPDATE and reply_every_0_DELETE, the second
        // continues with reply_every_1_INSERT.
        for (std::size_t nTable = 0; nTable < tables.size(); ++nTable) {
            for (int i = 0; i < 3; ++i) {
                strSql += std::string("CREATE TRIGGER reply_every_") + std::to_string(nTable) + "_" + kEvents[i] +
                          (eFault == WriteFault::Commit ? " AFTER " : " BEFORE ") + kEvents[i] + " ON \"" +
                          tables[nTable] + "\" BEGIN " + strBody + " END;";
            }
        }
        // A store without tables leaves the script empty, which counts as success.
        ASSERT_TRUE(strSql.empty() || exec(strSql, eDb)) << "triggers of store " << eDb;
    }
}

// The parts come in a fixed order, so two snapshots can be compared as plain strings. Nothing is
// loaded here: the text shows what the singletons hold at this moment.
std::string memoryText(int nExtra)
{
    CUserData* s = CUserData::shared();
    std::string text;
// The schema file expands this once per section it lists, giving a "[JsonKey]" head and the
// records of the map of that name. A section added to the schema is covered with no edit here.
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) text += "[" #JsonKey "]\n" + recordsText(s->m_map##JsonKey);
#include "DataPool/UserData/UserDataSchema.def"
    text += "[TMP_TNInstanceRecord]\n" + recordsText(s->m_mapTMP_TNInstanceRecord);
    text += "[TMP_TNActInstanceRecord]\n" + recordsText(s->m_mapTMP_TNActInstanceRecord);
    // The flags are bits: 1 adds the mails, 2 the accounts and 3 both.
    if (nExtra & kMails) {
        text += "[mails]\n" + mailsText(CMailData::shared()->m_vecTNUserEmail, "live") +
                mailsText(CMailData::shared()->m_vecDeletedTNUserEmail, "flagged");
    }
    if (nExtra & kAccounts) text += accountsText(CLocalAccount::shared()->getMapSCRecAccount());
    // The player's line closes the text; withPlayerName and diskText both search for it from the
    // end.
    return text + playerText();
}

// Loads the stores over the singletons' records and then reuses memoryText, so both texts have the
// same format. Record pointers fetched before the call must not be used after it.
std::string diskText(int nExtra)
{
    CUserData* s = CUserData::shared();
    for (int nSection = 0; nSection < 25; ++nSection) s->loadTable(static_cast<E_TypeOfUserData>(nSection), true);
    if (nExtra & kMails) CMailData::shared()->loadDBData(true);
    // The record is moved aside so that the text can show just what the file gives. If the load
    // fails, the reset makes the text say "player: none" instead of showing a partly read record.
    std::unique_ptr<SC_UserInfo> pMemory = std::move(CUserInfo::shared()->m_pUserInfo);
    if (!CUserInfo::shared()->loadData_UserInfo()) CUserInfo::shared()->m_pUserInfo.reset();
    // Accounts are masked out here, since memoryText would take them from the account pool and not
    // from the table.
    std::string text = memoryText(nExtra & kMails);
    // Memory's record returns when the file gave none, so the test can go on with a player.
    // Otherwise the loaded record stays and the earlier one is destroyed on return.
    if (!CUserInfo::shared()->m_pUserInfo) CUserInfo::shared()->m_pUserInfo = std::move(pMemory);
    if (nExtra & kAccounts) {
        std::map<std::string, SC_RecAccount> stored;
        // Read into a map of its own, so the account pool keeps what it held.
        CLocalAccountSql::loadTable(TblLocalAccount_Account, stored);
        // Before the player's line, where memoryText puts them.
        const size_t nPlayer = text.rfind("player:");
        text.insert(nPlayer == std::string::npos ? text.size() : nPlayer, accountsText(stored));
    }
    return text;
}

// The folder macro is joined to the name directly, so it has to end with a separator. A file that
// cannot be read gives an empty string, which shows up when the caller parses it.
std::string serverData(const std::string& strName)
{
    std::ifstream in(std::string(TARNELS_WINDOWKIT_SERVER_DATA) + strName + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void serverProfile(WindowDriver& d)
{
    const std::string strReply = d.send(CUserInfo::shared()->getPostData_UserInfo());
    ASSERT_TRUE(CUserInfo::shared()->handleResponse_UserInfo(strReply.c_str())) << strReply.substr(0, 200);
}

// Looks the table up by name to get its enumerator, and stops at the first unknown name, leaving
// the later tables unloaded. A table that fails to parse is reported and the rest still go in.
void sampleDefinitions(std::initializer_list<const char*> tables)
{
    for (const char* szTable : tables) {
        const auto* pEnd = std::end(ns_DefinitionData::sDefinitionDataFileDB);
        const auto* pEntry = std::find_if(std::begin(ns_DefinitionData::sDefinitionDataFileDB), pEnd,
                                          [&](const auto& entry) { return std::string(entry.szTblName) == szTable; });
        ASSERT_NE(pEnd, pEntry) << "no definition table " << szTable;
        CNetLocalPool pool;
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType(
            pEntry->eTbl, serverData(std::string("definitions/") + szTable).c_str()))
            << szTable;
    }
}

// Edits a copy of users.json and serves it as this driver's fixture. A second call starts from the
// file again, so records given by an earlier call are gone unless repeated.
void serverRecords(WindowDriver& d, const std::string& strSections)
{
    rapidjson::Document users;
    users.Parse(serverData("users").c_str());
    rapidjson::Document sections;
    sections.Parse(strSections.c_str());
    ASSERT_TRUE(users.IsArray() && sections.IsObject()) << strSections;
    for (rapidjson::Value& user : users.GetArray()) {
        if (std::string(user["TNUserID"].GetString()) != kUserId) continue;
        for (auto& section : sections.GetObject()) {
            // The section must already exist in the sample user's data, so a misspelt name fails
            // here instead of adding a section nobody reads.
            ASSERT_TRUE(section.value.IsArray() && user["UserData"].HasMember(section.name)) << strSections;
            rapidjson::Value& records = user["UserData"][section.name];
            for (const rapidjson::Value& record : section.value.GetArray()) {
                // A record's key is its first member, as the store's sections write them.
                ASSERT_TRUE(record.IsObject() && record.MemberCount() > 0) << strSections;
                const rapidjson::Value& key = record.MemberBegin()->name;
                // Removes the first record with the same key value, then the new one goes to the
                // end: {"K":7,"N":2} replaces {"K":7,"N":1}. Erase shifts the elements behind it,
                // so the loop must stop at once.
                for (rapidjson::Value* it = records.Begin(); it != records.End(); ++it) {
                    if (it->HasMember(key) && (*it)[key] == record[key]) {
                        records.Erase(it);
                        break;
                    }
                }
                // Copied with the allocator of users, because the record belongs to another
                // document and PushBack needs memory that lives as long as the array.
                records.PushBack(rapidjson::Value(record, users.GetAllocator()), users.GetAllocator());
            }
        }
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    users.Accept(writer);
    d.serverFixture("users", text.GetString());
}

// strStack is the JSON text of one record, braces included.
void serverStorage(WindowDriver& d, const std::string& strStack)
{
    serverRecords(d, R"({"TNStorage":[)" + strStack + "]}");
}

// Text that does not parse, a missing code, and a code sent as "1" or 1.0 all count as refused,
// because the code must be a JSON integer.
bool acceptedReply(const std::string& strReply)
{
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    return reply.IsObject() && reply.HasMember("code") && reply["code"].IsInt() && reply["code"].GetInt() == 1;
}

void sampleUser(WindowDriver& d)
{
    // The server's users as its data has them: what an earlier case spent is back.
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
    // The player comes from the driver's own sample profile; the records follow from the server's
    // full reply.
    d.player();
    const std::string strReply = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strReply.c_str())) << strReply.substr(0, 200);
}

// The driver is made inside the loop, after the trace, so no state is carried from one fault to
// the next and a failure during its teardown still names the case.
void runReplySaveTable(const std::vector<ReplySaveCase>& cases)
{
    for (const ReplySaveCase& c : cases) {
        // A case with a table and a player record runs five times; one with kNoRows and a player
        // record runs twice, with None and PlayerFile.
        std::vector<WriteFault> faults = {WriteFault::None};
        if (c.eRefused != kNoRows)
            faults.insert(faults.end(), {WriteFault::Abort, WriteFault::Rollback, WriteFault::Commit});
        if (c.bPlayerRecord) faults.push_back(WriteFault::PlayerFile);
        for (WriteFault eFault : faults) {
            SCOPED_TRACE(std::string(c.szName) + ", " + faultName(eFault));
            WindowDriver d;
            c.setup(d);
            // Lets the frame work of the setup finish before the snapshot, so that it is not taken
            // for the reply's doing.
            d.step(1);
            const std::string strBefore = memoryText();
            const std::size_t nEvents = d.eventsDelivered().size();
            const std::size_t nPrompts = d.prompts().size();
            makeWritesFail(eFault, c.eRefused);
            const bool bAccepted = c.deliver(d);
            d.step(2);
            // Disarmed after two frames, so writes the windows make in answer to the reply meet
            // the fault too, while the checks below run on stores that accept writes.
            makeWritesFail(WriteFault::None, c.eRefused);
            const bool bStored = eFault == WriteFault::None;
            EXPECT_EQ(bStored, bAccepted) << "the parser's answer";
            // What the server did and the device could not keep is read from the server again.
            EXPECT_EQ(!bStored && c.bCatchUp, CReplyCatchUp::isBehind()) << "the catch-up mark";
            // Runs before the second snapshot, so whatever the check changes is compared as well.
            if (c.check) c.check(d, bStored);
            const std::string strAfter = memoryText();
            if (bStored) {
                // Without this, a reply that was silently ignored would pass the comparison of
                // memory and disk.
                EXPECT_NE(strBefore, strAfter) << "the reply changed nothing";
            } else {
                // The strings are compared as a bool so that a failure prints the differing lines
                // and not two complete dumps.
                EXPECT_TRUE(strBefore == strAfter) << "memory changed:\n" << lineDiff(strBefore, strAfter);
                std::vector<std::pair<E_UIWindowId, int>> events(d.eventsDelivered().begin() + nEvents,
                                                                 d.eventsDelivered().end());
                // Removes each copy of an allowed window and event pair; what is left was posted
                // although the reply was refused.
                for (const auto& allowed : c.failureEvents)
                    events.erase(std::remove(events.begin(), events.end(), allowed), events.end());
                EXPECT_TRUE(events.empty()) << "an event was posted: window " << (events.empty() ? 0 : events[0].first)
                                            << " event " << (events.empty() ? 0 : events[0].second);
                int nKind = 0;
                std::string strBox;
                if (c.bWindow) {
                    EXPECT_TRUE(d.prompts().size() > nPrompts || d.messageBox(&nKind, &strBox)) << "no message shown";
                }
                for (std::size_t i = nPrompts; i < d.prompts().size(); ++i)
                    EXPECT_FALSE(d.prompts()[i].text.empty()) << "an empty prompt";
            }
            // diskText replaces the records that open windows may still point to, so they are
            // closed and given a frame to go first.
            d.manager()->clearAllUIWnd();
            d.step(1);
            const std::string strDisk = diskText();
            EXPECT_TRUE(strAfter == strDisk) << "memory (-) and disk (+) differ:\n" << lineDiff(strAfter, strDisk);
        }
    }
}

}  // namespace windowkit
