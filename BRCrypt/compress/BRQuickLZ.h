#ifndef __BR_QUICKLZ_H__
#define __BR_QUICKLZ_H__

#include <cstddef>

// QuickLZ level 1 in its public block format: a flag byte (01SSLLHC: 0x40 always set, no
// streaming, level 1, long-header bit, compressed bit), the compressed and the plain size in
// 1 byte each (inputs below 216 bytes) or 4 little-endian bytes each, then 32-bit control
// words whose bits, lowest first, tell literals (0) from matches (1). A match names the
// 12-bit hash slot of the earlier position it copies from, so the decoder keeps the same
// hash table as the coder.
namespace brqlz {

// Inputs of this size or more are refused, as QuickLZ does.
const size_t kMaxInput = 0xFFFFFE70u;

// Room a block may need beyond the input's own size.
const size_t kOverhead = 400;

// Writes one block into dst and returns its length; 0 for an empty or too large input or
// when the block does not fit in room.
size_t compress(const unsigned char* src, size_t size, unsigned char* dst, size_t room);

// Reads a block header; false when the input is too short for it.
bool readHeader(const unsigned char* src, size_t length, size_t& headerSize, size_t& compressedSize,
                size_t& plainSize);

// Decodes one block; false for a damaged block, a block that is not level 1, or a plain size
// above room. Never reads past length nor writes past room.
bool decompress(const unsigned char* src, size_t length, unsigned char* dst, size_t room, size_t& plainSize);

}  // namespace brqlz

#endif
