#include "sqlite/KVSqliteMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <cstdio>
#include <future>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>
#include <rapidjson/document.h>

#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "modules/json/KVJsonEngine.h"
#include "platform/CCBackgroundWork.h"

namespace KelvoDB {

const char* const ns_KVSqliteMgr::szTblCreaterPrefix = "CREATE TABLE IF NOT EXISTS";
const char* const ns_KVSqliteMgr::szTblPrimaryKeyCfg = "NOT NULL PRIMARY KEY";
const char* const ns_KVSqliteMgr::szTblNameGeterSql = "SELECT TBL_NAME FROM SQLITE_MASTER WHERE TYPE = 'table'";

int ns_KVSqliteMgr::callback_getAllTblNameFromDB(void* pNames, int count, char** values, char** names)
{
    (void)names;
    std::vector<std::string>* list = static_cast<std::vector<std::string>*>(pNames);
    if (!list) return 1;
    for (int i = 0; i < count; ++i) {
        if (values && values[i]) list->push_back(values[i]);
    }
    return 0;
}

namespace {

std::unique_ptr<CKVSqliteMgr> s_sharedSqliteMgr;
#ifdef TARNELS_TEST_HOOKS
std::vector<std::string>* s_pTraceSink = NULL;
#endif

bool isDBType(E_LocalDBType eType)
{
    return eType >= 0 && eType <= LDBT_UserData;
}

// True for the answers of a file that is no database or a damaged one; a busy, locked or
// unreadable file is not damaged and stays where it is.
bool isDamageCode(int rc)
{
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Stores up to this size get SQLite's full integrity check at open (a few milliseconds for the
// user store); larger ones only the quick check, which misses rows that disagree with their index.
const long long c_nFullCheckMaxBytes = 4ll << 20;

long long fileBytes(const std::string& file)
{
    struct stat st;
    return stat(file.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// Empty when the store answers SQLite's integrity check with "ok" (or cannot be checked now,
// another connection holding it), else what is damaged. The full check for a small store, the
// quick one otherwise.
std::string checkProblem(sqlite3* handle, const std::string& file)
{
    sqlite3_stmt* statement = NULL;
    const bool bFull = fileBytes(file) <= c_nFullCheckMaxBytes;
    int rc = sqlite3_prepare_v2(handle, bFull ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", -1,
                                &statement, NULL);
    std::string problem;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            std::string first = text ? reinterpret_cast<const char*>(text) : "";
            if (first != "ok") problem = first.empty() ? "damaged" : first;
        } else if (rc != SQLITE_DONE && isDamageCode(sqlite3_errcode(handle))) {
            problem = sqlite3_errmsg(handle);
        }
    } else if (isDamageCode(sqlite3_errcode(handle))) {
        problem = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(statement);
    return problem;
}

// Moves a damaged store, and its journal or log, aside under a name that says so, next to it; an
// earlier damaged copy is kept. The name, or empty when the file could not be moved.
std::string moveDamagedAside(const std::string& file)
{
    for (int n = 1; n < 100; ++n) {
        std::string aside = file + ".damaged" + (n > 1 ? "." + std::to_string(n) : std::string());
        if (access(aside.c_str(), F_OK) == 0) continue;
        if (std::rename(file.c_str(), aside.c_str()) != 0) return std::string();
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::string side = file + suffix;
            if (access(side.c_str(), F_OK) == 0) std::rename(side.c_str(), (aside + suffix).c_str());
        }
        return aside;
    }
    return std::string();
}

void note(std::vector<std::string>& lines, const char* format, ...) __attribute__((format(printf, 2, 3)));
void note(std::vector<std::string>& lines, const char* format, ...)
{
    char line[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    lines.push_back(line);
}

// Opens the file; null with a log line when SQLite cannot. The stores are only used on the main
// thread, so a connection goes without SQLite's own lock, which it would otherwise take and free
// around every call (two for each cell a read takes). A connection opened ahead on a worker is
// handed over whole and never used there again.
sqlite3* openStore(const std::string& file, std::vector<std::string>& lines)
{
    // The stores hold the player's signing key and records: readable by the owner only. SQLite
    // makes its log and journal with the store's mode, so only the store itself needs creating
    // so; a store of an earlier run is narrowed too.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        fchmod(fd, 0600);
        close(fd);
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) chmod((file + suffix).c_str(), 0600);
    sqlite3* handle = NULL;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, NULL) == SQLITE_OK) return handle;
    note(lines, "CKVSqliteMgr::_getSCSqliteDB: open sqlite DB \"%s\" failed: %s", file.c_str(),
         handle ? sqlite3_errmsg(handle) : "out of memory");
    // The handle exists even when opening failed, and only closing frees it.
    sqlite3_close(handle);
    return NULL;
}

// A write-ahead log synced only at checkpoints: a commit no longer waits for the disk on the
// frame that made it, and a crash of the program still loses nothing committed. A new, empty
// file is switched without syncing, as it has nothing to lose. A store that refuses keeps its
// rollback journal.
void useWriteAheadLog(sqlite3* handle, const std::string& file, std::vector<std::string>& lines)
{
    sqlite3_stmt* statement = NULL;
    bool bEmpty = sqlite3_prepare_v2(handle, "PRAGMA page_count", -1, &statement, NULL) == SQLITE_OK &&
                  sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 0;
    sqlite3_finalize(statement);
    const char* sql = bEmpty ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                             : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    if (sqlite3_exec(handle, sql, NULL, NULL, NULL) != SQLITE_OK)
        note(lines, "CKVSqliteMgr::_getSCSqliteDB: \"%s\" keeps its rollback journal: %s", file.c_str(),
             sqlite3_errmsg(handle));
}

// The log's first commit creates it and syncs its header and its folder: the one commit of a
// run that waits for the disk. Rewriting the header's user version with its own value makes
// that commit here, changing nothing the stores read. A store that refuses is left as it is;
// its first real commit then syncs as before.
void startWriteAheadLog(sqlite3* handle)
{
    sqlite3_stmt* statement = NULL;
    int nVersion = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &statement, NULL) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        nVersion = sqlite3_column_int(statement, 0);
    } else {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_finalize(statement);
    sqlite3_exec(handle, ("PRAGMA user_version=" + std::to_string(nVersion)).c_str(), NULL, NULL, NULL);
}

// Opens the store at the file, checks it, moves a damaged one aside for a fresh one and turns
// on the write-ahead log; with bStartLog also makes the log's first, syncing commit.
SC_OpenedStore openCheckedStore(const std::string& file, bool bStartLog)
{
    SC_OpenedStore opened;
    std::vector<std::string>& lines = opened.vecLines;
    sqlite3* handle = openStore(file, lines);
    if (!handle) return opened;
    std::string problem = checkProblem(handle, file);
    if (!problem.empty()) {
        // A damaged store would fail every later start the same way: it is kept for inspection
        // and replaced by an empty one, which the owner's tables and the server's sync refill.
        sqlite3_close(handle);
        handle = NULL;
        std::string aside = moveDamagedAside(file);
        if (aside.empty()) {
            note(lines, "CKVSqliteMgr::_getSCSqliteDB: the store \"%s\" is damaged (%s) and cannot be moved aside",
                 file.c_str(), problem.c_str());
            return opened;
        }
        note(lines, "CKVSqliteMgr::_getSCSqliteDB: the store \"%s\" was damaged (%s); kept as \"%s\", starting "
             "it afresh", file.c_str(), problem.c_str(), aside.c_str());
        handle = openStore(file, lines);
        if (!handle) return opened;
    }
    useWriteAheadLog(handle, file, lines);
    if (bStartLog) startWriteAheadLog(handle);
    opened.pHandle = handle;
    return opened;
}

// The table's name when (type, table) is valid and named, else empty.
std::string tableName(E_LocalDBType eType, int nTable)
{
    if (!CKVDBConfig::verifyEnum(eType, nTable)) return std::string();
    return CKVDBConfig::getTblName(eType, nTable);
}

std::string conditionsClause(const std::vector<SC_Condition>& conditions)
{
    std::string clause;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const SC_Condition& c = conditions[i];
        clause += i == 0 ? " WHERE" : " AND";
        clause += " ( " + c.strName + (c.bEqual ? " = " : " != ") + FieldValueStrWithSingleQuote(c.strValue.c_str()) +
                  " )";
    }
    return clause;
}

// One SQL literal: a single-quoted text whose inner quotes are doubled, or a bare number.
bool isLiteral(const std::string& piece)
{
    if (piece.size() >= 2 && piece.front() == '\'' && piece.back() == '\'') {
        for (size_t i = 1; i + 1 < piece.size(); ++i) {
            if (piece[i] != '\'') continue;
            if (i + 2 >= piece.size() || piece[i + 1] != '\'') return false;
            ++i;
        }
        return true;
    }
    return !piece.empty() && piece.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

// Splits a value list at the commas between literals; a comma or a doubled quote inside single
// quotes belongs to its literal. Fails unless every piece is one literal, so nothing but values
// ever reaches a statement through a value list.
bool splitLiterals(const char* values, std::vector<std::string>& pieces)
{
    pieces.clear();
    std::string piece;
    bool quoted = false;
    for (const char* p = values; *p; ++p) {
        if (*p == '\'') quoted = !quoted;
        if (*p == ',' && !quoted) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *p;
        }
    }
    pieces.push_back(piece);
    return std::all_of(pieces.begin(), pieces.end(), isLiteral);
}

bool isValueList(const char* szMethod, const char* values, std::vector<std::string>& pieces)
{
    if (!values || !values[0]) return false;
    if (splitLiterals(values, pieces)) return true;
    // Which piece, never the values themselves: they are the player's data.
    size_t nBad = std::find_if_not(pieces.begin(), pieces.end(), isLiteral) - pieces.begin();
    cocos2d::CCLog("CKVSqliteMgr::%s: not a list of SQL literals (piece %zu of %zu)", szMethod, nBad + 1,
                   pieces.size());
    return false;
}

// The next word of a statement: a keyword or an identifier, bare or in
// backquotes, double quotes or brackets. Literals and punctuation are passed over unread.
bool nextSqlWord(const char*& p, std::string& word, bool& bQuoted)
{
    for (;;) {
        while (*p && isspace((unsigned char)*p)) ++p;
        if (!*p) return false;
        char c = *p;
        if (c == '\'') {
            for (++p; *p; ++p) {
                if (*p == '\'' && p[1] != '\'') break;
                if (*p == '\'') ++p;
            }
            if (*p) ++p;
            continue;
        }
        if (c == '`' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : c;
            const char* start = ++p;
            while (*p && *p != close) ++p;
            word.assign(start, p - start);
            if (*p) ++p;
            bQuoted = true;
            return true;
        }
        if (isalnum((unsigned char)c) || c == '_') {
            const char* start = p;
            while (isalnum((unsigned char)*p) || *p == '_') ++p;
            word.assign(start, p - start);
            bQuoted = false;
            return true;
        }
        ++p;
    }
}

// "VERB TABLE" of a statement for the failure log, which must never show the values it carries.
std::string describeStatement(const char* szSql)
{
    static const char* const c_arrVerbs[] = {"SELECT", "INSERT",  "REPLACE", "UPDATE", "DELETE", "CREATE",
                                             "DROP",   "ALTER",   "BEGIN",   "COMMIT", "END",    "ROLLBACK",
                                             "PRAGMA", "VACUUM",  "WITH",    "SAVEPOINT", "RELEASE"};
    const char* p = szSql;
    while (isspace((unsigned char)*p)) ++p;
    std::string verb;
    std::string word;
    bool bQuoted = false;
    // Only a known verb is named: whatever else starts the text could be a value.
    if (!isalpha((unsigned char)*p) || !nextSqlWord(p, verb, bQuoted)) return "?";
    for (char& ch : verb) ch = (char)toupper((unsigned char)ch);
    if (std::find(std::begin(c_arrVerbs), std::end(c_arrVerbs), verb) == std::end(c_arrVerbs)) return "?";
    auto isKeyword = [&](const char* szKeyword) { return !bQuoted && strcasecmp(word.c_str(), szKeyword) == 0; };
    const bool bUpdate = verb == "UPDATE";
    std::string table;
    bool bTableNext = bUpdate;
    while (nextSqlWord(p, word, bQuoted)) {
        if (bUpdate && isKeyword("OR")) {
            nextSqlWord(p, word, bQuoted);  // the conflict clause of "UPDATE OR ..."
            continue;
        }
        if (bTableNext) {
            if (isKeyword("IF") || isKeyword("NOT") || isKeyword("EXISTS")) continue;
            table = word;
            break;
        }
        if (isKeyword("INTO") || isKeyword("FROM") || isKeyword("TABLE")) bTableNext = true;
    }
    const bool bPlain = !table.empty() && table.size() <= 64 &&
                        std::all_of(table.begin(), table.end(), [](char c) { return isalnum((unsigned char)c) || c == '_'; });
    if (table.empty() && !bTableNext) return verb;
    return verb + " " + (bPlain ? table : "?");
}

// SQLite's message when it names only schema objects; otherwise the error code's own text, since
// a message about the statement's syntax can quote a piece of it.
std::string describeError(sqlite3* pHandle, const char* szMessage)
{
    static const char* const c_arrSchemaOnly[] = {"no such table: ", "UNIQUE constraint failed: ",
                                                  "NOT NULL constraint failed: ", "table "};
    if (szMessage) {
        for (const char* szPrefix : c_arrSchemaOnly) {
            if (strncmp(szMessage, szPrefix, strlen(szPrefix)) == 0) return szMessage;
        }
    }
    return sqlite3_errstr(sqlite3_extended_errcode(pHandle));
}

bool sameColumns(const std::vector<SC_FieldNT>& a, const std::vector<SC_FieldNT>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].bPrimaryKey != b[i].bPrimaryKey || a[i].strName != b[i].strName || a[i].eType != b[i].eType)
            return false;
    }
    return true;
}

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CKVSqliteMgr::traceForTest(std::vector<std::string>* pSink)
{
    s_pTraceSink = pSink;
}
#endif

CKVSqliteMgr* CKVSqliteMgr::shared()
{
    if (!s_sharedSqliteMgr) s_sharedSqliteMgr.reset(new CKVSqliteMgr());
    return s_sharedSqliteMgr.get();
}

void CKVSqliteMgr::purgeShared()
{
    s_sharedSqliteMgr.reset();
}

CKVSqliteMgr::CKVSqliteMgr() {}

CKVSqliteMgr::~CKVSqliteMgr()
{
    _clear_mapSqliteDB();
}

void CKVSqliteMgr::openAhead(E_LocalDBType eType)
{
    if (!isDBType(eType) || m_mapSqliteDB.count(eType) || m_mapOpening.count(eType)) return;
    std::string file = CKVDBConfig::getDBFile(eType);
    if (file.empty()) return;
    try {
        // In flight until opened, so that frames run back to back give the worker a frame's time.
        cocos2d::ccBackgroundWork work = cocos2d::ccBackgroundWork::start();
        std::future<SC_OpenedStore> result = std::async(std::launch::async, [file, work = std::move(work)]() mutable {
            SC_OpenedStore opened = openCheckedStore(file, true);
            work.finish();
            return opened;
        });
        SC_Opening& opening = m_mapOpening[eType];
        opening.strFile = file;
        opening.result = std::move(result);
    } catch (const std::system_error&) {
        // No thread to spare: the first use opens the store itself.
    }
}

SC_OpenedStore CKVSqliteMgr::takeOpening(E_LocalDBType eType, std::string& file)
{
    auto it = m_mapOpening.find(eType);
    if (it == m_mapOpening.end()) return SC_OpenedStore();
    SC_OpenedStore opened = it->second.result.get();
    file = it->second.strFile;
    m_mapOpening.erase(it);
    return opened;
}

void CKVSqliteMgr::dropOpening(E_LocalDBType eType)
{
    std::string file;
    SC_OpenedStore opened = takeOpening(eType, file);
    for (const std::string& line : opened.vecLines) cocos2d::CCLog("%s", line.c_str());
    sqlite3_close(opened.pHandle);
}

SC_SqliteDB* CKVSqliteMgr::_getSCSqliteDB(E_LocalDBType eType)
{
    if (!isDBType(eType)) return NULL;
    auto it = m_mapSqliteDB.find(eType);
    if (it != m_mapSqliteDB.end()) return it->second.get();
    std::string file = CKVDBConfig::getDBFile(eType);
    std::string aheadFile;
    SC_OpenedStore opened = takeOpening(eType, aheadFile);
    if (opened.pHandle && aheadFile != file) {
        // Opened for a layout that has changed since: not this store.
        sqlite3_close(opened.pHandle);
        opened.pHandle = NULL;
    }
    for (const std::string& line : opened.vecLines) cocos2d::CCLog("%s", line.c_str());
    if (!opened.pHandle) {
        if (file.empty()) return NULL;
        opened = openCheckedStore(file, false);
        for (const std::string& line : opened.vecLines) cocos2d::CCLog("%s", line.c_str());
        if (!opened.pHandle) return NULL;
    }
    std::unique_ptr<SC_SqliteDB> db(new SC_SqliteDB(eType, opened.pHandle));
    SC_SqliteDB* result = db.get();
    m_mapSqliteDB[eType] = std::move(db);
    return result;
}

void CKVSqliteMgr::_erase_mapSqliteDB(E_LocalDBType eType)
{
    if (!isDBType(eType)) return;
    dropOpening(eType);
    m_mapSqliteDB.erase(eType);
}

void CKVSqliteMgr::_clear_mapSqliteDB()
{
    while (!m_mapOpening.empty()) dropOpening(m_mapOpening.begin()->first);
    m_mapSqliteDB.clear();
}

void CKVSqliteMgr::forgetTables(E_LocalDBType eType)
{
    auto it = m_mapSqliteDB.find(eType);
    if (it != m_mapSqliteDB.end()) it->second->_map_clear();
}

bool CKVSqliteMgr::closeAllDB()
{
    _clear_mapSqliteDB();
    return true;
}

bool CKVSqliteMgr::sql_exec(E_LocalDBType eType, const char* szSql, int (*callback)(void*, int, char**, char**),
                            void* pArg, char** pErrMsg)
{
    if (!isDBType(eType)) return false;
    if (!szSql || !szSql[0]) {
        cocos2d::CCLog("CKVSqliteMgr::sql_exec: empty SQL for database type %d", (int)eType);
        return false;
    }
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) return false;
#ifdef TARNELS_TEST_HOOKS
    if (s_pTraceSink) s_pTraceSink->push_back(szSql);
#endif
    char* ownMessage = NULL;
    char** message = pErrMsg ? pErrMsg : &ownMessage;
    if (sqlite3_exec(db->pHandle, szSql, callback, pArg, message) == SQLITE_OK) return true;
    cocos2d::CCLog("CKVSqliteMgr::sql_exec: [FAILED SQL]:(%s)  [Error MSG]:(%s)", describeStatement(szSql).c_str(),
                   describeError(db->pHandle, *message ? *message : sqlite3_errmsg(db->pHandle)).c_str());
    sqlite3_free(ownMessage);
    return false;
}

bool CKVSqliteMgr::exec_prepared(E_LocalDBType eType, const std::string& sql, const std::vector<std::string>& texts)
{
    if (!isDBType(eType) || sql.empty()) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) return false;
#ifdef TARNELS_TEST_HOOKS
    if (s_pTraceSink) s_pTraceSink->push_back(sql);
#endif
    sqlite3_stmt*& statement = db->mapStatements[sql];
    if (!statement && sqlite3_prepare_v2(db->pHandle, sql.c_str(), (int)sql.size(), &statement, NULL) != SQLITE_OK) {
        cocos2d::CCLog("CKVSqliteMgr::exec_prepared: [FAILED SQL]:(%s)  [Error MSG]:(%s)", sql.c_str(),
                       sqlite3_errmsg(db->pHandle));
        sqlite3_finalize(statement);
        db->mapStatements.erase(sql);
        return false;
    }
    if (sqlite3_bind_parameter_count(statement) != (int)texts.size()) {
        cocos2d::CCLog("CKVSqliteMgr::exec_prepared: %d values for the %d parameters of (%s)", (int)texts.size(),
                       sqlite3_bind_parameter_count(statement), sql.c_str());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; ok && i < texts.size(); ++i)
        ok = sqlite3_bind_text(statement, (int)i + 1, texts[i].data(), (int)texts[i].size(), SQLITE_STATIC) == SQLITE_OK;
    int rc = ok ? sqlite3_step(statement) : SQLITE_MISUSE;
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        cocos2d::CCLog("CKVSqliteMgr::exec_prepared: [FAILED SQL]:(%s)  [Error MSG]:(%s)", sql.c_str(),
                       sqlite3_errmsg(db->pHandle));
    }
    // Reset at once: a kept statement must not hold the table open for the next writer.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

namespace {
// Slots are small numbers a store gives its row statements; anything larger is a mistake.
const int kMaxSlots = 256;
}  // namespace

bool CKVSqliteMgr::hasKeptStatement(E_LocalDBType eType, int nSlot)
{
    if (!isDBType(eType) || nSlot < 0 || nSlot >= kMaxSlots) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    return db && (size_t)nSlot < db->vecSlotStatements.size() && db->vecSlotStatements[nSlot];
}

bool CKVSqliteMgr::keepStatement(E_LocalDBType eType, int nSlot, const std::string& sql)
{
    if (!isDBType(eType) || nSlot < 0 || nSlot >= kMaxSlots || sql.empty()) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) return false;
    sqlite3_stmt* statement = NULL;
    if (sqlite3_prepare_v2(db->pHandle, sql.c_str(), (int)sql.size(), &statement, NULL) != SQLITE_OK || !statement) {
        cocos2d::CCLog("CKVSqliteMgr::keepStatement: [FAILED SQL]:(%s)  [Error MSG]:(%s)", describeStatement(sql.c_str()).c_str(),
                       describeError(db->pHandle, sqlite3_errmsg(db->pHandle)).c_str());
        sqlite3_finalize(statement);
        return false;
    }
    if ((size_t)nSlot >= db->vecSlotStatements.size()) db->vecSlotStatements.resize(nSlot + 1, NULL);
    sqlite3_finalize(db->vecSlotStatements[nSlot]);
    db->vecSlotStatements[nSlot] = statement;
    return true;
}

bool CKVSqliteMgr::exec_kept(E_LocalDBType eType, int nSlot, const SC_BoundValue* values, int nCount)
{
    if (!isDBType(eType) || nSlot < 0 || nCount < 0 || (nCount > 0 && !values)) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle || (size_t)nSlot >= db->vecSlotStatements.size()) return false;
    sqlite3_stmt* statement = db->vecSlotStatements[nSlot];
    if (!statement) return false;
#ifdef TARNELS_TEST_HOOKS
    if (s_pTraceSink) s_pTraceSink->push_back(sqlite3_sql(statement));
#endif
    if (sqlite3_bind_parameter_count(statement) != nCount) {
        cocos2d::CCLog("CKVSqliteMgr::exec_kept: %d values for the %d parameters of (%s)", nCount,
                       sqlite3_bind_parameter_count(statement), describeStatement(sqlite3_sql(statement)).c_str());
        return false;
    }
    bool ok = true;
    for (int i = 0; ok && i < nCount; ++i) {
        const SC_BoundValue& value = values[i];
        ok = (value.pText ? sqlite3_bind_text(statement, i + 1, value.pText, value.nSize, SQLITE_STATIC)
                          : sqlite3_bind_int64(statement, i + 1, value.nInteger)) == SQLITE_OK;
    }
    int rc = ok ? sqlite3_step(statement) : SQLITE_MISUSE;
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        // The text holds parameters, never values, and is logged whole as exec_prepared does.
        cocos2d::CCLog("CKVSqliteMgr::exec_kept: [FAILED SQL]:(%s)  [Error MSG]:(%s)", sqlite3_sql(statement),
                       sqlite3_errmsg(db->pHandle));
    }
    // Reset at once: a kept statement must not hold the table open for the next writer. The
    // bound texts are the caller's and are not read again.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

int CKVSqliteRow::count() const
{
    return sqlite3_column_count(m_pStatement);
}

const char* CKVSqliteRow::name(int nColumn) const
{
    const char* szName = sqlite3_column_name(m_pStatement, nColumn);
    return szName ? szName : "";
}

const char* CKVSqliteRow::text(int nColumn) const
{
    const unsigned char* szText = sqlite3_column_text(m_pStatement, nColumn);
    return szText ? reinterpret_cast<const char*>(szText) : "";
}

bool CKVSqliteRow::integer(int nColumn, long long& value) const
{
    if (sqlite3_column_type(m_pStatement, nColumn) != SQLITE_INTEGER) return false;
    value = sqlite3_column_int64(m_pStatement, nColumn);
    return true;
}

bool CKVSqliteMgr::query_prepared(E_LocalDBType eType, const std::string& sql, const std::vector<std::string>& texts,
                                  const std::function<bool(const CKVSqliteRow&)>& onRow)
{
    if (!isDBType(eType) || sql.empty()) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) return false;
#ifdef TARNELS_TEST_HOOKS
    if (s_pTraceSink) s_pTraceSink->push_back(sql);
#endif
    sqlite3_stmt*& statement = db->mapStatements[sql];
    if (!statement && sqlite3_prepare_v2(db->pHandle, sql.c_str(), (int)sql.size(), &statement, NULL) != SQLITE_OK) {
        cocos2d::CCLog("CKVSqliteMgr::query_prepared: [FAILED SQL]:(%s)  [Error MSG]:(%s)",
                       describeStatement(sql.c_str()).c_str(), describeError(db->pHandle, sqlite3_errmsg(db->pHandle)).c_str());
        sqlite3_finalize(statement);
        db->mapStatements.erase(sql);
        return false;
    }
    if (sqlite3_bind_parameter_count(statement) != (int)texts.size()) {
        cocos2d::CCLog("CKVSqliteMgr::query_prepared: %d values for the %d parameters of (%s)", (int)texts.size(),
                       sqlite3_bind_parameter_count(statement), describeStatement(sql.c_str()).c_str());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; ok && i < texts.size(); ++i)
        ok = sqlite3_bind_text(statement, (int)i + 1, texts[i].data(), (int)texts[i].size(), SQLITE_STATIC) == SQLITE_OK;
    int rc = ok ? sqlite3_step(statement) : SQLITE_MISUSE;
    bool stopped = false;
    const CKVSqliteRow row(statement);
    while (rc == SQLITE_ROW) {
        if (!onRow(row)) {
            stopped = true;
            break;
        }
        rc = sqlite3_step(statement);
    }
    if (!stopped && rc != SQLITE_DONE) {
        cocos2d::CCLog("CKVSqliteMgr::query_prepared: [FAILED SQL]:(%s)  [Error MSG]:(%s)",
                       describeStatement(sql.c_str()).c_str(), describeError(db->pHandle, sqlite3_errmsg(db->pHandle)).c_str());
    }
    // Reset at once: a kept statement must not hold a read open for the next writer.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return !stopped && rc == SQLITE_DONE;
}

int CKVSqliteMgr::callback_JsonRecord(void* pRecord, int count, char** values, char** names)
{
    SC_JsonRecord* record = static_cast<SC_JsonRecord*>(pRecord);
    if (!record) return 1;
    std::vector<SC_FieldNV> row(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        row[i].strName = names && names[i] ? names[i] : "";
        row[i].strValue = values && values[i] ? values[i] : "";
    }
    record->vecRows.push_back(std::move(row));
    return 0;
}

bool SC_JsonRecord::getJsonRecord(std::string& text)
{
    text.clear();
    if (vecRows.empty()) return true;
    // A pool of our own, so that the engine goes when we are done, with or without a frame loop.
    cocos2d::CCPoolManager* pools = cocos2d::CCPoolManager::sharedPoolManager();
    pools->push();
    bool ok = false;
    if (KelvoHelper::KVJsonEngine* engine = KelvoHelper::KVJsonEngine::create()) {
        std::unique_ptr<rapidjson::Value> array = KelvoHelper::KVJsonEngine::createEmptyArray();
        for (const std::vector<SC_FieldNV>& row : vecRows) {
            std::unique_ptr<rapidjson::Value> object = KelvoHelper::KVJsonEngine::createEmptyObject();
            for (const SC_FieldNV& cell : row) engine->addMember(cell.strName.c_str(), cell.strValue.c_str(), *object);
            engine->pushBackInArray(*object, *array);
        }
        text = engine->getJsonNodeString(*array);
        ok = true;
    }
    pools->pop();
    return ok;
}

bool CKVSqliteMgr::getAllTblNameFromDB(std::vector<std::string>* pNames, E_LocalDBType eType)
{
    if (!pNames || !isDBType(eType)) return false;
    pNames->clear();
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) {
        cocos2d::CCLog("CKVSqliteMgr::getAllTblNameFromDB: FAILED : %s", "");
        return false;
    }
    char* message = NULL;
    if (sql_exec(eType, ns_KVSqliteMgr::szTblNameGeterSql, ns_KVSqliteMgr::callback_getAllTblNameFromDB, pNames,
                 &message)) {
        return true;
    }
    cocos2d::CCLog("CKVSqliteMgr::getAllTblNameFromDB: FAILED : %s", message ? message : "");
    sqlite3_free(message);
    return false;
}

bool CKVSqliteMgr::isInTransaction(E_LocalDBType eType)
{
    if (!isDBType(eType)) return false;
    auto it = m_mapSqliteDB.find(eType);
    if (it == m_mapSqliteDB.end() || !it->second->pHandle) return false;
    return sqlite3_get_autocommit(it->second->pHandle) == 0;
}

bool CKVSqliteMgr::hasTblName(E_LocalDBType eType, const std::string& name, bool& bExists)
{
    if (!isDBType(eType)) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db || !db->pHandle) {
        cocos2d::CCLog("CKVSqliteMgr::hasTblName: FAILED : no connection");
        return false;
    }
    // Asked before nearly every table operation: one kept statement looks the name up, where
    // listing every table's name cost a statement parse each time.
    static const std::string sql = "SELECT 1 FROM SQLITE_MASTER WHERE TYPE = 'table' AND TBL_NAME = ?1";
#ifdef TARNELS_TEST_HOOKS
    if (s_pTraceSink) s_pTraceSink->push_back(sql);
#endif
    sqlite3_stmt*& statement = db->mapStatements[sql];
    if (!statement && sqlite3_prepare_v2(db->pHandle, sql.c_str(), (int)sql.size(), &statement, NULL) != SQLITE_OK) {
        cocos2d::CCLog("CKVSqliteMgr::hasTblName: FAILED : %s", sqlite3_errmsg(db->pHandle));
        sqlite3_finalize(statement);
        db->mapStatements.erase(sql);
        return false;
    }
    int rc = sqlite3_bind_text(statement, 1, name.data(), (int)name.size(), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) cocos2d::CCLog("CKVSqliteMgr::hasTblName: FAILED : %s", sqlite3_errmsg(db->pHandle));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (ok) bExists = rc == SQLITE_ROW;
    return ok;
}

bool CKVSqliteMgr::createTbl(E_LocalDBType eType, int nTable, const std::vector<SC_FieldNT>& fields)
{
    std::string name = tableName(eType, nTable);
    if (name.empty() || fields.empty()) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db) return false;
    if (SC_SqliteTbl* registered = db->getSCSqliteTbl(nTable)) return sameColumns(registered->vecFields, fields);

    std::unique_ptr<SC_SqliteTbl> table(new SC_SqliteTbl(eType, nTable, fields));
    if (!table->bValid) return false;
    std::string columns;
    for (const SC_FieldNT& field : table->vecFields) {
        const char* type = FieldTypeStr(field.eType);
        if (!field.bValid || !type) return false;
        if (!columns.empty()) columns += ",";
        columns += "`" + field.strName + "` " + type;
        if (field.bPrimaryKey) columns += std::string(" ") + ns_KVSqliteMgr::szTblPrimaryKeyCfg;
    }
    std::string sql = std::string(ns_KVSqliteMgr::szTblCreaterPrefix) + " `" + name + "` (" + columns + ");";

    bool existed = false;
    if (!hasTblName(eType, name, existed)) return false;
    if (!sql_exec(eType, sql.c_str(), NULL, NULL, NULL)) return false;
    if (db->addTbl(table.get())) {
        table.release();
        return true;
    }
    // Only a table this call made is dropped again; an earlier one keeps its rows.
    if (!existed) sql_exec(eType, ("DROP TABLE " + name).c_str(), NULL, NULL, NULL);
    return false;
}

bool CKVSqliteMgr::isTblExist(E_LocalDBType eType, int nTable, const std::vector<SC_FieldNT>& fields)
{
    std::string name = tableName(eType, nTable);
    if (name.empty()) return false;
    bool exists = false;
    if (!hasTblName(eType, name, exists)) {
        cocos2d::CCLog("CKVSqliteMgr::isTblExist: FAILED sql_exc getAllTblNameFromDB !!!");
        return false;
    }
    if (!exists) return false;
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    if (!db) return false;
    if (db->getSCSqliteTbl(nTable)) return true;
    std::unique_ptr<SC_SqliteTbl> table(new SC_SqliteTbl(eType, nTable, fields));
    if (!table->bValid || !db->addTbl(table.get())) return false;
    table.release();
    return true;
}

std::string CKVSqliteMgr::getInsertSql(E_LocalDBType eType, int nTable, const char* values)
{
    std::string name = tableName(eType, nTable);
    std::vector<std::string> literals;
    if (name.empty() || !isValueList("getInsertSql", values, literals)) return std::string();
    return "INSERT INTO " + name + " VALUES(" + values + ");";
}

std::string CKVSqliteMgr::getDeleteSql(E_LocalDBType eType, int nTable, std::vector<SC_Condition>& conditions)
{
    std::string name = tableName(eType, nTable);
    if (name.empty()) return std::string();
    return "DELETE FROM " + name + conditionsClause(conditions) + ";";
}

std::string CKVSqliteMgr::getSelectSql(E_LocalDBType eType, int nTable)
{
    std::string name = tableName(eType, nTable);
    if (name.empty()) return std::string();
    return "SELECT * FROM " + name + ";";
}

std::string CKVSqliteMgr::getSelectSql(E_LocalDBType eType, int nTable, std::vector<SC_Condition>& conditions)
{
    std::string name = tableName(eType, nTable);
    if (name.empty()) return std::string();
    return "SELECT * FROM " + name + conditionsClause(conditions) + ";";
}

bool CKVSqliteMgr::hasRowWithValue(E_LocalDBType eType, int nTable, const char* szColumn, const std::string& value)
{
    if (!szColumn) return false;
    std::vector<SC_Condition> conditions;
    conditions.emplace_back(szColumn, value.c_str(), true);
    std::string sql = getSelectSql(eType, nTable, conditions);
    if (sql.empty()) return false;
    SC_JsonRecord rows;
    if (!sql_exec(eType, sql.c_str(), callback_JsonRecord, &rows, NULL)) return false;
    return !rows.vecRows.empty();
}

std::string CKVSqliteMgr::getUpdateSql(E_LocalDBType eType, int nTable, const char* values)
{
    std::vector<std::string> literals;
    if (!isValueList("getUpdateSql", values, literals)) return std::string();
    return getUpdateSql(eType, nTable, literals);
}

std::string CKVSqliteMgr::getUpdateSql(E_LocalDBType eType, int nTable, const std::vector<std::string>& literals)
{
    std::string name = tableName(eType, nTable);
    if (name.empty() || literals.empty()) return std::string();
    SC_SqliteDB* db = _getSCSqliteDB(eType);
    SC_SqliteTbl* table = db ? db->getSCSqliteTbl(nTable) : NULL;
    if (!table || table->vecFields.size() != literals.size()) return std::string();
    std::string assignments;
    std::string key;
    for (size_t i = 0; i < literals.size(); ++i) {
        const SC_FieldNT& field = table->vecFields[i];
        if (field.strName.empty() || !isLiteral(literals[i])) return std::string();
        std::string assignment = field.strName + " = " + literals[i];
        if (field.bPrimaryKey) {
            key = assignment;
        } else {
            if (!assignments.empty()) assignments += ", ";
            assignments += assignment;
        }
    }
    if (assignments.empty() || key.empty()) return std::string();
    return "UPDATE " + name + " SET " + assignments + " WHERE " + key + ";";
}

}  // namespace KelvoDB
