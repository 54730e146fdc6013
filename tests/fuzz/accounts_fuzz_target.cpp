// libFuzzer target for the table of accounts remembered on the device, read before every save of
// a login: the first byte chooses between the bytes as the whole database file (a damaged store)
// and the bytes as rows of the table, cut at zero bytes into cells of any kind (text, number,
// blob, null) as another program may have left them. The login's save then reads the table and
// stores its account, or answers false; nothing reads outside the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"
#include "sqlite/KVSqliteMgr.h"

namespace {

const size_t kColumns = 6;

// One cell as an SQL literal; its first byte says of which kind.
std::string literal(const std::string& cell)
{
    if (cell.empty()) return "NULL";
    const std::string rest = cell.substr(1);
    switch (cell[0] & 3) {
    case 0: {
        std::string quoted = "'";
        for (char c : rest) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    case 1:
        return std::to_string(strtoll(rest.c_str(), nullptr, 10));
    case 2: {
        static const char kHex[] = "0123456789ABCDEF";
        std::string blob = "X'";
        for (unsigned char c : rest) {
            blob += kHex[c >> 4];
            blob += kHex[c & 15];
        }
        return blob + "'";
    }
    default:
        return std::to_string(strtod(rest.c_str(), nullptr) / 7.0);
    }
}

void insertRows(const std::string& text)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        cells.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    KelvoDB::CKVSqliteMgr* pMgr = KelvoDB::CKVSqliteMgr::shared();
    const std::string table = KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_LocalAccount, KelvoDB::TblLocalAccount_Account);
    for (size_t i = 0; i < cells.size(); i += kColumns) {
        std::string sql = "INSERT OR REPLACE INTO " + table + " VALUES(";
        for (size_t c = 0; c < kColumns; ++c) {
            if (c) sql += ",";
            sql += i + c < cells.size() ? literal(cells[i + c]) : "NULL";
        }
        pMgr->sql_exec(KelvoDB::LDBT_LocalAccount, (sql + ");").c_str(), nullptr, nullptr, nullptr);
    }
}

void removeStore(const std::string& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage()) abort();
    KelvoDB::CKVSqliteMgr::purgeShared();
    const std::string path = KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_LocalAccount);
    if (path.empty()) abort();
    removeStore(path);
    fuzzreach::reached();
    const std::string text = fuzzsupport::text(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        FILE* file = fopen(path.c_str(), "wb");
        if (!file) abort();
        const bool written = text.empty() || fwrite(text.data(), 1, text.size(), file) == text.size();
        if (fclose(file) != 0 || !written) abort();
    } else {
        if (!CLocalAccountSql::createTblIfNotExist(KelvoDB::TblLocalAccount_Account)) abort();
        insertRows(text);
    }
    SC_RecAccount account;
    account.m_strTNUserID = fuzzsupport::userId();
    account.m_strUserNetKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";
    account.m_strLoginTime = "2026-01-01 09:30:00";
    CLocalAccount* pAccounts = CLocalAccount::shared();
    if (pAccounts->saveRecAccount(account)) {
        const auto& accounts = pAccounts->getMapSCRecAccount();
        auto it = accounts.find(account.m_strTNUserID);
        if (it == accounts.end() || it->second.m_strLoginTime != account.m_strLoginTime) abort();
    }
    CLocalAccount::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    removeStore(path);
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
