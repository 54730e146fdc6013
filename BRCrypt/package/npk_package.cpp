/*
 * Opens packages and keeps their entity table in memory, where entities are added and looked up by
 * name. Opening checks the header, then picks one of two table readers by version; both hand each
 * parsed record to addToPackage, which fills the entity list and the hash buckets together.
 * Content is not read here: a record holds its offset, and the package keeps its file open for
 * later reads. Functions that return a pointer give null on failure and leave the reason in the
 * last error code.
 */
#include "package/npk.h"

#include <cstring>
#include <fcntl.h>
#include <new>

namespace {

// One value for the whole process. Success does not reset it, so it is meaningful only right after
// a call that failed.
int s_lastError = NPK_SUCCESS;

// Windows FILETIME counts 100-nanosecond ticks from 1601; this is the count at the start of 1970.
const uint64_t kFileTimeToUnix = 116444736000000000ull;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters.
inline uint32_t le32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline uint16_t le16(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

// Folds ASCII letters only, whatever the locale; other bytes stay as they are.
inline char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// Fills the record fields from 28 plain bytes in the layout of the package's version.
void parseRecord(SC_NpkEntity& e, const unsigned char* r, int version)
{
    e.offset = le32(r);
    e.storedSize = le32(r + 4);
    e.contentSize = le32(r + 8);
    e.flags = le32(r + 12);
    // Version 21 stores a FILETIME across both words: 116444736010000000 ticks become Unix time 1.
    // Later layouts hold seconds and a separate reserved word.
    if (version == 21) {
        const uint64_t ticks = (uint64_t)le32(r + 16) | ((uint64_t)le32(r + 20) << 32);
        e.modified = (uint32_t)((ticks - kFileTimeToUnix) / 10000000ull);
        e.reserved = 0;
    } else {
        e.modified = le32(r + 16);
        e.reserved = le32(r + 20);
    }
    e.nameLength = le16(r + 24);
    e.padding = le16(r + 26);
    // Equal flags mean no change is wanted, so a freshly opened package does not count as changed.
    e.requestedFlags = e.flags;
}

// The name must be set before this call, as it picks the bucket. Buckets hold plain pointers,
// which stay valid when the entity list grows because each entity has its own allocation.
void addToPackage(SC_NpkPackage& package, std::unique_ptr<SC_NpkEntity> entity)
{
    entity->package = &package;
    package.buckets[npk_bucket_of(entity->name.c_str())].push_back(entity.get());
    package.entities.push_back(std::move(entity));
    package.entityCount = (uint32_t)package.entities.size();
    // The buckets are filled from the first entity on, so lookup can switch to them at any time
    // without a rebuild.
    if (package.entityCount > kNpkListLookupLimit) package.useHash = true;
}

// Versions 24 and later: the whole table is one enciphered block.
int readTableBlock(SC_NpkPackage& package, int64_t fileSize, uint32_t headerCount)
{
    const int v = package.version;
    size_t blockSize;
    // Before version 27 the table runs from its offset to the end of the file: 1000 bytes with the
    // table at 900 give a block of 100.
    if (v < 27) {
        if ((int64_t)package.tableOffset > fileSize) return npk_error(NPK_ERROR_FILE_TOO_SHORT);
        blockSize = (size_t)(fileSize - package.tableOffset);
        const int64_t pos = npk_seek(package.handle, package.tableOffset, SEEK_SET);
        if (pos < 0) return (int)pos;
    } else {
        // The block is read from just after the header, whatever the table offset says.
        const int64_t end = package.dataOffset;
        // Keeps the subtraction below from going negative and the block no larger than the file. A
        // negative data offset fails here too.
        if (fileSize < end || end < (int64_t)package.tableOffset) return npk_error(NPK_ERROR_FILE_TOO_SHORT);
        blockSize = (size_t)(end - package.tableOffset);
    }
    std::vector<unsigned char> block;
    try {
        block.resize(blockSize);
    } catch (const std::bad_alloc&) {
        return npk_error(NPK_ERROR_OUT_OF_MEMORY);
    }
    // Version 25 changes how trailing bytes are handled, and version 26 moves the table from TEA
    // to XXTEA.
    const int rc = npk_read_encrypt(package.handle, block.data(), blockSize, package.key, v >= 25, v >= 26);
    if (rc < 0) return rc;

    size_t at = 0;
    for (uint32_t i = 0; i < headerCount; ++i) {
        // The count comes from the file, so each step checks what is left. at never passes
        // blockSize, so the subtraction cannot wrap: in a block of 100, a record of 28 and a name
        // of 60 leave 12, too few for another record.
        if (blockSize - at < kNpkRecordSize) return npk_error(NPK_ERROR_FILE_TOO_SHORT);
        std::unique_ptr<SC_NpkEntity> e(new SC_NpkEntity());
        parseRecord(*e, block.data() + at, v);
        at += kNpkRecordSize;
        // Before version 27 the content lies ahead of the table, so an offset at or past the table
        // means damage or a wrong key. From 27 on the content follows the table and this test
        // would reject good entities.
        if (v < 27 && e->offset >= package.tableOffset) return npk_error(NPK_ERROR_BAD_DATA_OFFSET);
        if (blockSize - at < e->nameLength) return npk_error(NPK_ERROR_FILE_TOO_SHORT);
        e->name.assign(reinterpret_cast<const char*>(block.data() + at), e->nameLength);
        at += e->nameLength;
        addToPackage(package, std::move(e));
    }
    return NPK_SUCCESS;
}

// Versions 21 to 23: record and name enciphered one by one, trailing bytes plain.
int readTableEntries(SC_NpkPackage& package, uint32_t headerCount)
{
    const int64_t pos = npk_seek(package.handle, package.tableOffset, SEEK_SET);
    if (pos < 0) return (int)pos;
    unsigned char record[kNpkRecordSize];
    for (uint32_t i = 0; i < headerCount; ++i) {
        int rc = npk_read_encrypt(package.handle, record, sizeof(record), package.key, false, false);
        if (rc < 0) return rc;
        std::unique_ptr<SC_NpkEntity> e(new SC_NpkEntity());
        parseRecord(*e, record, package.version);
        if (e->offset >= package.tableOffset) return npk_error(NPK_ERROR_BAD_DATA_OFFSET);
        // The name is a cipher run of its own, separate from the record, and its length is known
        // only once the record is plain.
        std::vector<unsigned char> name(e->nameLength);
        rc = npk_read_encrypt(package.handle, name.data(), name.size(), package.key, false, false);
        if (rc < 0) return rc;
        e->name.assign(name.begin(), name.end());
        addToPackage(package, std::move(e));
    }
    return NPK_SUCCESS;
}

int openInto(SC_NpkPackage& package, const char* path)
{
    int rc = npk_open(&package.handle, path, false, false);
    if (rc < 0) return rc;
    const int64_t fileSize = npk_seek(package.handle, 0, SEEK_END);
    if (fileSize < 0) return (int)fileSize;
    if (npk_seek(package.handle, 0, SEEK_SET) < 0) return npk_last_error();
    // The first 20 bytes are common to all versions; the modification time that follows exists
    // from version 23 on.
    if (fileSize < 20) return npk_error(NPK_ERROR_FILE_TOO_SHORT);
    package.fileSize = fileSize;

    unsigned char header[kNpkHeaderSize];
    rc = npk_read(package.handle, header, 20);
    if (rc < 0) return rc;
    if (memcmp(header, "BRPK", 4) != 0 && memcmp(header, "DUVE", 4) != 0) return npk_error(NPK_ERROR_BAD_SIGNATURE);
    memcpy(package.signature, header, 4);
    package.version = (int32_t)le32(header + 4);
    // The version is signed, so a value with the top bit set is negative and is refused here as
    // well.
    if (package.version < kNpkOldestVersion) return npk_error(NPK_ERROR_OLD_VERSION);
    const uint32_t headerCount = le32(header + 8);
    package.tableOffset = le32(header + 12);
    package.dataOffset = (int32_t)le32(header + 16);
    // This read also leaves the file position just after the header, where readTableBlock starts
    // from version 27 on without a seek.
    if (package.version >= 23) {
        rc = npk_read(package.handle, header + 20, 4);
        if (rc < 0) return rc;
        package.modified = le32(header + 20);
    }
    return package.version >= 24 ? readTableBlock(package, fileSize, headerCount)
                                 : readTableEntries(package, headerCount);
}

}  // namespace

SC_NpkPackage::SC_NpkPackage() : buckets(kNpkBuckets) {}

SC_NpkPackage::~SC_NpkPackage()
{
    npk_close(handle);
}

// Returns the code it stores, so a caller can record and return an error in one statement.
int npk_error(int code)
{
    s_lastError = code;
    return code;
}

int npk_last_error()
{
    return s_lastError;
}

// An Adler-32 style sum over the case-folded name, so names that differ only in ASCII case share a
// bucket. For "a", s1 and s2 both become 98, and 98 * 65536 + 98 = 6422626 is reduced to the
// bucket count. Bytes from 0x80 up are added as negative numbers, unlike in standard Adler-32. The
// folding must agree with the comparison in npk_package_get_entity, or entities could not be
// found.
int npk_bucket_of(const char* name)
{
    uint32_t s1 = 1, s2 = 0;
    for (const char* p = name; *p; ++p) {
        s1 = (s1 + (uint32_t)(int32_t)(signed char)foldCase(*p)) % 65521u;
        s2 = (s2 + s1) % 65521u;
    }
    return (int)((s2 * 65536u + s1) % (uint32_t)kNpkBuckets);
}

NpkPackagePtr npk_package_open(const char* path, const SC_NpkKey* key)
{
    if (!key) {
        npk_error(NPK_ERROR_NO_KEY);
        return nullptr;
    }
    try {
        NpkPackagePtr package(new SC_NpkPackage());
        package->key = *key;
        // On failure the package is destroyed on return, which also closes a file that was already
        // opened.
        if (openInto(*package, path) < 0) return nullptr;
        return package;
    } catch (const std::bad_alloc&) {
        npk_error(NPK_ERROR_OUT_OF_MEMORY);
        return nullptr;
    }
}

NpkPackagePtr npk_package_new(const SC_NpkKey* key)
{
    if (!key) {
        npk_error(NPK_ERROR_NO_KEY);
        return nullptr;
    }
    try {
        NpkPackagePtr package(new SC_NpkPackage());
        package->key = *key;
        return package;
    } catch (const std::bad_alloc&) {
        npk_error(NPK_ERROR_OUT_OF_MEMORY);
        return nullptr;
    }
}

// Copies the content and keeps it in memory until a save. The package owns the returned entity. A
// duplicate name is not refused, and lookup then finds the one added first.
SC_NpkEntity* npk_package_add_entity(SC_NpkPackage* package, const char* name, const unsigned char* content,
                                     uint32_t size, uint32_t flags, uint32_t modified)
{
    if (!package) {
        npk_error(NPK_ERROR_NO_PACKAGE);
        return nullptr;
    }
    const size_t length = name ? strlen(name) : 0;
    // The record stores the name length in 16 bits. A null name counts as empty.
    if (length == 0 || length > 0xFFFF) {
        npk_error(NPK_ERROR_NAME_TOO_LONG);
        return nullptr;
    }
    if (!content && size > 0) {
        npk_error(NPK_ERROR_NO_ENTITY);
        return nullptr;
    }
    try {
        std::unique_ptr<SC_NpkEntity> e(new SC_NpkEntity());
        e->name.assign(name, length);
        e->nameLength = (uint16_t)length;
        e->contentSize = size;
        e->flags = 0;
        e->requestedFlags = flags;
        e->modified = modified;
        e->pending = true;
        if (size) e->pendingContent.assign(content, content + size);
        SC_NpkEntity* added = e.get();
        addToPackage(*package, std::move(e));
        return added;
    } catch (const std::bad_alloc&) {
        npk_error(NPK_ERROR_OUT_OF_MEMORY);
        return nullptr;
    }
}

SC_NpkEntity* npk_package_get_entity(SC_NpkPackage* package, const char* name)
{
    if (!package) {
        npk_error(NPK_ERROR_NO_PACKAGE);
        return nullptr;
    }
    if (!name) {
        npk_error(NPK_ERROR_NO_SUCH_ENTITY);
        return nullptr;
    }
    const size_t length = strlen(name);
    if (length >= kNpkMaxLookupName) {
        npk_error(NPK_ERROR_NAME_TOO_LONG);
        return nullptr;
    }
    std::string wanted(name, length);
    // Only the wanted name is converted; stored names are compared as they are.
    for (char& c : wanted) {
        if (c == '\\') c = '/';
    }
    auto matches = [&wanted](const SC_NpkEntity* e) {
        if (e->name.size() != wanted.size()) return false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (foldCase(e->name[i]) != foldCase(wanted[i])) return false;
        }
        return true;
    };
    if (package->useHash) {
        // Different names can share a bucket, so each candidate is compared in full. Buckets fill
        // in the order of the entity list, so both branches return the same first match.
        for (SC_NpkEntity* e : package->buckets[npk_bucket_of(wanted.c_str())]) {
            if (matches(e)) return e;
        }
    } else {
        for (const auto& e : package->entities) {
            if (matches(e.get())) return e.get();
        }
    }
    npk_error(NPK_ERROR_NO_SUCH_ENTITY);
    return nullptr;
}

// Looks at new content and changed flags; a different modification time alone does not count.
bool npk_package_is_changed(const SC_NpkPackage* package)
{
    if (!package) return false;
    for (const auto& e : package->entities) {
        if (e->pending || e->requestedFlags != e->flags) return true;
    }
    return false;
}

int npk_package_close(NpkPackagePtr package)
{
    if (!package) return npk_error(NPK_ERROR_NO_PACKAGE);
    // The handle is taken out first because the destructor would close it and drop the result. The
    // reset also frees the entities, so pointers to them end here.
    const NPK_HANDLE handle = package->handle;
    package->handle = -1;
    package.reset();
    return npk_close(handle);
}

uint32_t npk_entity_get_size(const SC_NpkEntity* entity)
{
    if (!entity) {
        npk_error(NPK_ERROR_NO_ENTITY);
        return 0;
    }
    return entity->contentSize;
}
