/*
 * Reads and writes the content of a single package entity. A read first checks the record against
 * the file, then removes the stored layers in the reverse of the order in which encoding put them
 * on. A write either copies the stored bytes unchanged or reads the content and encodes it afresh,
 * then points the record at its place in the new file. A failed read is remembered on the entity,
 * so later checks and reads give the same error without going back to the file.
 */
#include "package/npk.h"

#include <cstring>
#include <fcntl.h>
#include <new>
#include <zlib.h>

namespace {

// The position bit means nothing without NPK_FLAG_TEA, so both helpers test the two together and
// at most one of them is true.
bool hasTeaAfter(uint32_t flags)
{
    return (flags & NPK_FLAG_TEA) && (flags & NPK_FLAG_TEA_AFTER_COMPRESS);
}

bool hasTeaBefore(uint32_t flags)
{
    return (flags & NPK_FLAG_TEA) && !(flags & NPK_FLAG_TEA_AFTER_COMPRESS);
}

// Content shorter than kNpkCompressMinimum is stored as it is even with the zlib bit set, so the
// bit alone does not mean there is something to inflate. encode uses the same limit.
bool isCompressed(const SC_NpkEntity& entity)
{
    return (entity.flags & NPK_FLAG_ZLIB) && entity.contentSize >= kNpkCompressMinimum;
}

int checkEntity(const SC_NpkEntity* entity)
{
    if (!entity || !entity->package) return npk_error(NPK_ERROR_NO_ENTITY);
    // Pending content lives in memory, so none of the checks on stored bytes apply to it.
    if (entity->pending) return NPK_SUCCESS;
    if (entity->readFailure < 0) return npk_error(entity->readFailure);
    // Nothing decodes this flag; zeros must not pass for content.
    if (entity->flags & NPK_FLAG_UNDECODABLE) return npk_error(NPK_ERROR_NO_DECODER);
    if (isCompressed(*entity)) {
        // Callers allocate the content size before reading, so a damaged table must not ask
        // for more than the stored bytes could ever inflate to.
        if (entity->contentSize > kNpkMaxContentSize ||
            (uint64_t)entity->contentSize > (uint64_t)entity->storedSize * kNpkMaxInflateRatio) {
            return npk_error(NPK_ERROR_SIZE_MISMATCH);
        }
    } else if (entity->storedSize != entity->contentSize) {
        // Stored bytes that are not inflated land in a buffer of the content size.
        return npk_error(NPK_ERROR_SIZE_MISMATCH);
    }
    // Added in 64 bits: offset 0xFFFFFFF0 plus 0x20 stored bytes would wrap to 0x10 in 32 bits and
    // pass.
    if ((int64_t)entity->offset + entity->storedSize > entity->package->fileSize) {
        return npk_error(NPK_ERROR_READ_FAILED);
    }
    return NPK_SUCCESS;
}

// The buffer must hold contentSize bytes. After a failure it may be partly filled.
int readEntity(SC_NpkEntity* entity, unsigned char* buffer)
{
    const int checked = checkEntity(entity);
    if (checked < 0) return checked;
    const SC_NpkPackage& package = *entity->package;
    const uint32_t flags = entity->flags;
    const bool cipherRemains = package.version >= 25;

    if (entity->pending) {
        if (entity->contentSize) memcpy(buffer, entity->pendingContent.data(), entity->contentSize);
        return NPK_SUCCESS;
    }
    const bool compressed = isCompressed(*entity);

    std::vector<unsigned char> staging;
    unsigned char* target = buffer;
    // With the zlib bit the stored bytes need a buffer of their own, as their size may differ from
    // the content's. Without it checkEntity has shown both sizes equal, so they go straight to the
    // caller's buffer.
    if (flags & NPK_FLAG_ZLIB) {
        staging.resize(entity->storedSize);
        target = staging.data();
    }
    const int64_t pos = npk_seek(package.handle, entity->offset, SEEK_SET);
    if (pos < 0) return (int)pos;
    int rc = npk_read(package.handle, target, entity->storedSize);
    if (rc < 0) return rc;

    // encode applies XXTEA last, so it comes off first.
    if (flags & NPK_FLAG_XXTEA) xxtea_decode_buffer(target, entity->storedSize, package.key, cipherRemains);
    if (hasTeaAfter(flags)) tea_decode_buffer(target, entity->storedSize, package.key, cipherRemains);
    if (flags & NPK_FLAG_ZLIB) {
        if (!compressed) {
            if (entity->storedSize) memcpy(buffer, target, entity->storedSize);
        } else {
            uLongf length = entity->contentSize;
            const int z = uncompress(buffer, &length, target, entity->storedSize);
            // A stream that ends early can still return Z_OK, so the length is compared too;
            // otherwise the tail of the buffer would pass for content.
            if (z != Z_OK || length != entity->contentSize) return npk_error(NPK_ERROR_INFLATE_FAILED);
        }
    }
    // This layer was put on the plain content before compression, so it comes off last and covers
    // contentSize bytes. The last argument is false for every version, as in encode.
    if (hasTeaBefore(flags)) tea_decode_buffer(buffer, entity->contentSize, package.key, false);
    return NPK_SUCCESS;
}

// Encodes content with the requested flags in the writer's order; may clear the zlib bit.
std::vector<unsigned char> encode(std::vector<unsigned char> content, uint32_t& flags, const SC_NpkKey& key)
{
    if (hasTeaBefore(flags)) tea_encode_buffer(content.data(), content.size(), key, false);
    if ((flags & NPK_FLAG_ZLIB) && content.size() >= kNpkCompressMinimum) {
        // Leaves room for data that does not shrink: 1000 bytes get 1112. If the output still does
        // not fit, compress fails and the content is stored uncompressed.
        std::vector<unsigned char> packed((unsigned)(content.size() * 1.1 + 12.0));
        uLongf length = packed.size();
        const int z = compress(packed.data(), &length, content.data(), content.size());
        if (z == Z_OK && length < content.size()) {
            packed.resize(length);
            content.swap(packed);
        } else {
            // The caller stores these flags in the record, so a reader will not try to inflate
            // plain bytes.
            flags &= ~(uint32_t)NPK_FLAG_ZLIB;
        }
    }
    if (hasTeaAfter(flags)) tea_encode_buffer(content.data(), content.size(), key, true);
    if (flags & NPK_FLAG_XXTEA) xxtea_encode_buffer(content.data(), content.size(), key, true);
    return content;
}

int writeEntity(SC_NpkEntity* entity, NPK_HANDLE handle, bool reencode)
{
    if (!entity || !entity->package) return npk_error(NPK_ERROR_NO_ENTITY);
    SC_NpkPackage& package = *entity->package;
    const int64_t at = npk_tell(handle);
    if (at < 0) return (int)at;
    // The table holds offsets in 32 bits.
    if (at > 0xFFFFFFFFll) return npk_error(NPK_ERROR_WRITE_FAILED);

    std::vector<unsigned char> stored;
    uint32_t flags = entity->requestedFlags;
    // A raw copy is right only if the bytes on disk already have the wanted flags and the written
    // version's cipher rules.
    if (!entity->pending && flags == entity->flags && !reencode) {
        if ((int64_t)entity->offset + entity->storedSize > package.fileSize) return npk_error(NPK_ERROR_READ_FAILED);
        stored.resize(entity->storedSize);
        const int64_t pos = npk_seek(package.handle, entity->offset, SEEK_SET);
        if (pos < 0) return (int)pos;
        const int rc = npk_read(package.handle, stored.data(), stored.size());
        if (rc < 0) return rc;
    } else {
        std::vector<unsigned char> content(entity->contentSize);
        const int rc = npk_entity_read(entity, content.data());
        if (rc < 0) return rc;
        stored = encode(std::move(content), flags, package.key);
    }
    const int rc = npk_write(handle, stored.data(), stored.size());
    if (rc < 0) return rc;
    // The record moves only once the bytes are written, because the reads above still need the old
    // offset and flags.
    entity->offset = (uint32_t)at;
    entity->storedSize = (uint32_t)stored.size();
    entity->flags = flags;
    entity->requestedFlags = flags;
    return NPK_SUCCESS;
}

}  // namespace

// Looks at the record alone, so damage inside the stored bytes shows only when they are read.
int npk_entity_check(const SC_NpkEntity* entity)
{
    return checkEntity(entity);
}

int npk_entity_read(SC_NpkEntity* entity, unsigned char* buffer)
{
    int rc;
    try {
        rc = readEntity(entity, buffer);
    } catch (const std::bad_alloc&) {
        return npk_error(NPK_ERROR_OUT_OF_MEMORY);
    }
    // Stored bytes do not change while the package is open; a lack of memory may pass.
    if (rc < 0 && entity && entity->package && !entity->pending && rc != NPK_ERROR_OUT_OF_MEMORY) {
        entity->readFailure = rc;
    }
    return rc;
}

int npk_entity_write(SC_NpkEntity* entity, NPK_HANDLE handle, bool reencode)
{
    try {
        return writeEntity(entity, handle, reencode);
    } catch (const std::bad_alloc&) {
        return npk_error(NPK_ERROR_OUT_OF_MEMORY);
    }
}
