/*
 * Keeps a fixed table of open packages and lets callers address them by slot number instead of by
 * pointer. packageOpen fills a free slot after deriving the key with getPackagekey; the query and
 * read functions then go from slot to package to entity, and packageClose saves if needed and
 * frees the slot. A slot counts as taken while its index is not negative, so a number from
 * packageOpen holds until packageClose releases it.
 */
#include "package/BRPackage.h"

#include <cstdlib>
#include <cstring>

#include "base/CCConsole.h"
#include "package/BRPackageKeys.h"
#include "package/npk.h"

namespace {

packageInfoStr s_slots[kPackageSlots];

packageInfoStr* slotInUse(int slot)
{
    if (slot < 0 || slot >= kPackageSlots || s_slots[slot].index < 0 || !s_slots[slot].package) return nullptr;
    return &s_slots[slot];
}

SC_NpkEntity* findEntity(int slot, const char* name)
{
    packageInfoStr* info = slotInUse(slot);
    if (!info || !name) return nullptr;
    return npk_package_get_entity(info->package.get(), name);
}

}  // namespace

// Defined here, where npk.h completes SC_NpkPackage, because the unique_ptr member needs the full
// type to delete it.
packageInfoStr::packageInfoStr() = default;
packageInfoStr::~packageInfoStr() = default;

void packageInfoStr::clear()
{
    index = -1;
    keyParameter = -1;
    memset(path, 0, sizeof(path));
    package.reset();
}

bool getPackagekey(int keyParameter, SC_NpkKey& key)
{
    memset(&key, 0, sizeof(key));
    if (keyParameter < 0) return false;
    // Parameters that differ by a multiple of the table size give the same key, yet packageOpen
    // compares the full parameter and so gives them separate slots.
    const int position = keyParameter % ns_BRPackageKeys::kTableSize;
    for (int word = 0; word < ns_BRPackageKeys::kTableCount; ++word) {
        char text[ns_BRPackageKeys::kEntrySize + 1] = {0};
        memcpy(text, ns_BRPackageKeys::packageKeyTables[word][position], ns_BRPackageKeys::kEntrySize);
        // Going through int32_t keeps the bits of a negative entry: the text -1 becomes
        // 0xFFFFFFFF.
        key.k[word] = (uint32_t)(int32_t)atoi(text);
    }
    return true;
}

int packageOpen(const char* path, int keyParameter)
{
    // At most 1023 characters pass, which leaves room for the terminator when strcpy fills the
    // path below.
    if (!path || strlen(path) >= (size_t)kPackagePathMax || keyParameter < 0) {
        cocos2d::CCLog("ERROR : packageOpen() no path, a path too long or a negative key parameter !!!");
        return -1;
    }
    for (int i = 0; i < kPackageSlots; ++i) {
        if (s_slots[i].index >= 0 && s_slots[i].keyParameter == keyParameter && strcmp(s_slots[i].path, path) == 0) {
            return i;
        }
    }
    for (int i = 0; i < kPackageSlots; ++i) {
        packageInfoStr& info = s_slots[i];
        if (info.index >= 0) continue;
        SC_NpkKey key;
        getPackagekey(keyParameter, key);
        info.package = npk_package_open(path, &key);
        if (!info.package) {
            cocos2d::CCLog("ERROR : packageOpen() cannot open %s (%d) !!!", path, npk_last_error());
            info.clear();
            return -1;
        }
        // Set after the open succeeded, so a failed attempt leaves the slot free.
        info.index = i;
        info.keyParameter = keyParameter;
        strcpy(info.path, path);
        return i;
    }
    cocos2d::CCLog("ERROR : packageOpen() all %d package slots are in use !!!", kPackageSlots);
    return -1;
}

bool packageHaveFile(int slot, const char* name)
{
    return findEntity(slot, name) != nullptr;
}

bool packageReadFile(int slot, const char* name, unsigned char* buffer, unsigned long* size)
{
    SC_NpkEntity* entity = findEntity(slot, name);
    if (!entity) return false;
    // A failure already logged is answered from memory, without a line per frame.
    const bool failedBefore = entity->readFailure < 0;
    // The size is what callers allocate, so it is only given once the table's sizes are sane.
    const int rc = buffer ? npk_entity_read(entity, buffer) : npk_entity_check(entity);
    if (rc < 0) {
        if (!failedBefore) cocos2d::CCLog("ERROR : packageReadFile() cannot read %s (%d) !!!", name, rc);
        // Running out of memory may pass, so it is not remembered and a later read can try again.
        if (rc != NPK_ERROR_OUT_OF_MEMORY) entity->readFailure = rc;
        return false;
    }
    if (size) *size = npk_entity_get_size(entity);
    return true;
}

bool packageClose(int slot)
{
    packageInfoStr* info = slotInUse(slot);
    if (!info) return false;
    // An unchanged package is left alone, so a read-only install folder works and the shipped
    // file is never rewritten.
    if (npk_package_is_changed(info->package.get())) {
        const int rc = npk_package_save(info->package.get(), info->path, true);
        if (rc < 0) {
            cocos2d::CCLog("ERROR : packageClose() cannot save %s (%d) !!!", info->path, rc);
            return false;
        }
    }
    const int rc = npk_package_close(std::move(info->package));
    if (rc < 0) cocos2d::CCLog("ERROR : packageClose() closing %s failed (%d) !!!", info->path, rc);
    // Cleared last because the log line above still needs the path. The slot is freed even when
    // closing failed, unlike after a failed save, where the slot number stays valid.
    info->clear();
    return rc >= 0;
}
