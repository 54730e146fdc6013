/*
 * Writes a whole package to a new file in the current format, then switches the open package over
 * to it. Content goes out first, because writing an entity settles the offset, stored size and
 * flags that the table must hold; the enciphered table follows, and the plain header comes last.
 * Unchanged content is still read through the old handle during this, so an existing file is
 * replaced by way of a second file beside it.
 */
#include "package/npk.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// Lowest byte first, as le32 reads it: 0x01020304 is stored as 04 03 02 01.
inline void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

inline void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}

// What a failed save must put back, since writing an entity moves its record to the new file.
struct SavedRecord
{
    uint32_t offset, storedSize, flags, requestedFlags;
};

int writeAll(SC_NpkPackage& package, NPK_HANDLE handle, uint32_t now, uint32_t& dataOffset)
{
    // Content from another version may follow other cipher rules, so it is decoded and encoded
    // again rather than copied under the new version number.
    const bool reencode = package.version != kNpkVersionWritten;
    uint64_t tableLength = 0;
    for (const auto& e : package.entities) tableLength += kNpkRecordSize + e->nameLength;
    // The data offset is kept as a signed 32-bit number. Two names of 10 and 20 bytes make a table
    // of 38 + 48 = 86 bytes.
    if (kNpkHeaderSize + tableLength > 0x7FFFFFFFu) return npk_error(NPK_ERROR_WRITE_FAILED);
    dataOffset = (uint32_t)(kNpkHeaderSize + tableLength);
    // Leaves a gap for the header and table, whose total size is already known though the offsets
    // are not.
    const int64_t pos = npk_seek(handle, dataOffset, SEEK_SET);
    if (pos < 0) return (int)pos;

    for (const auto& e : package.entities) {
        const int rc = npk_entity_write(e.get(), handle, reencode);
        if (rc < 0) return rc;
    }

    std::vector<unsigned char> table;
    table.reserve(tableLength);
    for (const auto& e : package.entities) {
        put32(table, e->offset);
        put32(table, e->storedSize);
        put32(table, e->contentSize);
        put32(table, e->flags);
        put32(table, e->modified);
        put32(table, e->reserved);
        put16(table, e->nameLength);
        put16(table, e->padding);
        table.insert(table.end(), e->name.begin(), e->name.end());
    }
    if (npk_seek(handle, kNpkHeaderSize, SEEK_SET) < 0) return npk_last_error();
    int rc = npk_write_encrypt(handle, table.data(), table.size(), package.key, true, true);
    if (rc < 0) return rc;

    std::vector<unsigned char> header = {'B', 'R', 'P', 'K'};
    put32(header, (uint32_t)kNpkVersionWritten);
    put32(header, (uint32_t)package.entities.size());
    put32(header, (uint32_t)kNpkHeaderSize);
    put32(header, dataOffset);
    put32(header, now);
    if (npk_seek(handle, 0, SEEK_SET) < 0) return npk_last_error();
    // Written last, so a file left by an interrupted save has no signature and will not open as a
    // package.
    rc = npk_write(handle, header.data(), header.size());
    if (rc < 0) return rc;
    // The data must reach the disk before the caller renames the file over the old one.
    return npk_flush(handle);
}

}  // namespace

int npk_package_save(SC_NpkPackage* package, const char* path, bool forceOverwrite)
{
    if (!package) return npk_error(NPK_ERROR_NO_PACKAGE);
    if (!path) return npk_error(NPK_ERROR_NO_PATH);

    NPK_HANDLE handle = -1;
    std::string written = path;
    int rc = npk_open(&handle, path, true, true);
    // The first attempt never touches an existing file. With forceOverwrite the save goes to the
    // path plus an underscore, emptying any file already there.
    if (rc == NPK_ERROR_FILE_EXISTS && forceOverwrite) {
        written += "_";
        rc = npk_open(&handle, written.c_str(), true, false);
    }
    if (rc < 0) return rc;
    const bool viaTemporary = written != path;

    std::vector<SavedRecord> saved;
    uint32_t dataOffset = 0;
    // A negative saveTime means the current time; zero or more is used as given.
    const uint32_t now = (uint32_t)(package->saveTime >= 0 ? package->saveTime : (int64_t)time(nullptr));
    int64_t newSize = -1;
    try {
        saved.reserve(package->entities.size());
        for (const auto& e : package->entities) saved.push_back({e->offset, e->storedSize, e->flags, e->requestedFlags});
        rc = writeAll(*package, handle, now, dataOffset);
        if (rc >= 0) newSize = npk_seek(handle, 0, SEEK_END);
        if (rc >= 0 && newSize < 0) rc = (int)newSize;
    } catch (const std::bad_alloc&) {
        rc = npk_error(NPK_ERROR_OUT_OF_MEMORY);
    }
    if (rc >= 0 && viaTemporary) {
        // Renamed over the path, never removed first: a crash leaves the old or the new file.
        rc = npk_close(handle);
        // Stops the failure path below from closing the same descriptor twice.
        handle = -1;
        if (rc >= 0 && rename(written.c_str(), path) != 0) rc = npk_error(NPK_ERROR_WRITE_FAILED);
        if (rc >= 0) rc = npk_open(&handle, path, false, false);
    }
    if (rc < 0) {
        // The package keeps reading its old file; the half-written one is ours to drop.
        npk_close(handle);
        unlink(written.c_str());
        // Runs over what was saved, not over all entities: if memory ran out while saving, the
        // list is short but no record has changed yet.
        for (size_t i = 0; i < saved.size(); ++i) {
            SC_NpkEntity& e = *package->entities[i];
            e.offset = saved[i].offset;
            e.storedSize = saved[i].storedSize;
            e.flags = saved[i].flags;
            e.requestedFlags = saved[i].requestedFlags;
        }
        // Set again because the npk_close above may have replaced the last error.
        return npk_error(rc);
    }

    // The old file can go only now, when nothing needs its bytes or the old offsets any more.
    npk_close(package->handle);
    package->handle = handle;
    package->fileSize = newSize;
    memcpy(package->signature, "BRPK", 4);
    package->version = kNpkVersionWritten;
    package->entityCount = (uint32_t)package->entities.size();
    package->tableOffset = kNpkHeaderSize;
    package->dataOffset = (int32_t)dataOffset;
    package->modified = now;
    for (const auto& e : package->entities) {
        e->pending = false;
        // Swapping with an empty vector releases the memory, which clear() would keep.
        std::vector<unsigned char>().swap(e->pendingContent);
    }
    return NPK_SUCCESS;
}
