#ifndef __BR_NPK_H__
#define __BR_NPK_H__

// The resource package library: one file of named entities, each optionally compressed with
// zlib and enciphered with TEA or XXTEA under a 128-bit key, behind an enciphered table.
// Every operation returns 1 or a negative code, also left in the last-error variable.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum E_NpkResult
{
    NPK_SUCCESS = 1,
    NPK_ERROR_FILE_NOT_FOUND = -1,
    NPK_ERROR_CANNOT_OPEN = -2,
    NPK_ERROR_WRITE_FAILED = -3,
    NPK_ERROR_READ_FAILED = -4,
    NPK_ERROR_ACCESS_DENIED = -5,
    NPK_ERROR_CREATE_DENIED = -6,
    NPK_ERROR_BAD_SIGNATURE = -9,
    NPK_ERROR_NO_SUCH_ENTITY = -10,
    NPK_ERROR_NO_PATH = -12,
    NPK_ERROR_NAME_TOO_LONG = -20,
    NPK_ERROR_INFLATE_FAILED = -30,
    // Added: an entity whose content size does not fit its stored size (an uncompressed one
    // whose sizes differ, or a compressed one claiming more than its bytes can inflate to).
    NPK_ERROR_SIZE_MISMATCH = -31,
    // Added: an entity flagged 0x10000, for which no decoder exists.
    NPK_ERROR_NO_DECODER = -32,
    NPK_ERROR_NO_KEY = -33,
    NPK_ERROR_NO_ENTITY = -40,
    NPK_ERROR_NO_PACKAGE = -41,
    NPK_ERROR_FILE_EXISTS = -46,
    NPK_ERROR_BAD_DATA_OFFSET = -50,
    NPK_ERROR_FILE_TOO_SHORT = -52,
    NPK_ERROR_OUT_OF_MEMORY = -100,
    NPK_ERROR_DEVICE_FULL = -101,
    NPK_ERROR_OLD_VERSION = -255,
};

enum E_NpkFlag : uint32_t
{
    NPK_FLAG_XXTEA = 0x10,
    NPK_FLAG_TEA = 0x100,
    NPK_FLAG_ZLIB = 0x1000,
    NPK_FLAG_UNDECODABLE = 0x10000,
    // With NPK_FLAG_TEA: TEA over the stored bytes after compression instead of the content.
    NPK_FLAG_TEA_AFTER_COMPRESS = 0x100000,
};

const int kNpkVersionWritten = 27;
const int kNpkOldestVersion = 21;
const size_t kNpkHeaderSize = 24;
const size_t kNpkRecordSize = 28;
const size_t kNpkMaxLookupName = 512;
const int kNpkBuckets = 257;
// Lookup switches from the list to the hash buckets once more entities than this are added.
const uint32_t kNpkListLookupLimit = 256;
// Entities below this size are never compressed.
const uint32_t kNpkCompressMinimum = 256;
// No entity's content is larger; the same ceiling as the engine's inflate.
const uint32_t kNpkMaxContentSize = 256u * 1024u * 1024u;
// zlib cannot inflate more than about 1032 bytes per stored byte; a larger claim is damage.
const uint32_t kNpkMaxInflateRatio = 1032;

// The 128-bit package key as four words in native order.
struct SC_NpkKey
{
    uint32_t k[4];
};

typedef int NPK_HANDLE;

struct SC_NpkPackage;

struct SC_NpkEntity
{
    uint32_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t contentSize = 0;
    uint32_t flags = 0;
    uint32_t modified = 0;
    uint32_t reserved = 0;
    uint16_t nameLength = 0;
    uint16_t padding = 0;
    // The flags to apply at the next save.
    uint32_t requestedFlags = NPK_FLAG_TEA_AFTER_COMPRESS;
    std::string name;
    SC_NpkPackage* package = nullptr;
    // Content of an entity added since the last save; it has no stored bytes yet.
    bool pending = false;
    std::vector<unsigned char> pendingContent;
    // The code of a failed read, kept for the run so a damaged entity is not decoded again.
    int readFailure = 0;
};

struct SC_NpkPackage
{
    char signature[4] = {'B', 'R', 'P', 'K'};
    int32_t version = kNpkVersionWritten;
    uint32_t entityCount = 0;
    uint32_t tableOffset = kNpkHeaderSize;
    int32_t dataOffset = (int32_t)kNpkHeaderSize;
    uint32_t modified = 0;
    // Time written by the next save; negative means the current time.
    int64_t saveTime = -1;
    NPK_HANDLE handle = -1;
    // Size of the file behind the handle; stored bytes must lie within it.
    int64_t fileSize = 0;
    SC_NpkKey key = {{0, 0, 0, 0}};
    // List order is table order; each bucket keeps its entities in the same order.
    std::vector<std::unique_ptr<SC_NpkEntity>> entities;
    std::vector<std::vector<SC_NpkEntity*>> buckets;
    bool useHash = false;

    SC_NpkPackage();
    ~SC_NpkPackage();
    SC_NpkPackage(const SC_NpkPackage&) = delete;
    SC_NpkPackage& operator=(const SC_NpkPackage&) = delete;
};

typedef std::unique_ptr<SC_NpkPackage> NpkPackagePtr;

// Stores the code as the last error and returns it.
int npk_error(int code);
int npk_last_error();
// What a code means, in a few words, for messages beside the number.
const char* npk_error_text(int code);

// Opens a package read-only; null on any failure (the code is in the last error).
NpkPackagePtr npk_package_open(const char* path, const SC_NpkKey* key);
// An empty version-27 package with no file yet, for building a package to save.
NpkPackagePtr npk_package_new(const SC_NpkKey* key);
// Adds an entity from memory at the end of the list; it is encoded with flags at the next save.
SC_NpkEntity* npk_package_add_entity(SC_NpkPackage* package, const char* name, const unsigned char* content,
                                     uint32_t size, uint32_t flags, uint32_t modified);
SC_NpkEntity* npk_package_get_entity(SC_NpkPackage* package, const char* name);
// True when a save would change the file: entities added or requested flags changed.
bool npk_package_is_changed(const SC_NpkPackage* package);
int npk_package_save(SC_NpkPackage* package, const char* path, bool forceOverwrite);
int npk_package_close(NpkPackagePtr package);
// The bucket of a name: a case-folded Adler-32 over its bytes, modulo the bucket count.
int npk_bucket_of(const char* name);

// Content size, or 0 (and -40 as the last error) without an entity.
uint32_t npk_entity_get_size(const SC_NpkEntity* entity);
// 1 when the entity's sizes fit its stored range and the file, so a buffer of its content
// size may be allocated; otherwise the code its read would fail with (a remembered failure too).
int npk_entity_check(const SC_NpkEntity* entity);
// The buffer must hold the content size.
int npk_entity_read(SC_NpkEntity* entity, unsigned char* buffer);
int npk_entity_write(SC_NpkEntity* entity, NPK_HANDLE handle, bool reencode);

// Block ciphers over a buffer in 8-byte blocks; the size mod 8 trailing bytes are XORed with
// a pad when cipherRemains is on and left as they are otherwise. The buffer functions run many
// blocks at once with the widest instruction set the CPU offers, chosen at their first call;
// every path gives the bytes of the one-block functions, which stay the reference.
enum E_NpkCipherPath
{
    NPK_CIPHER_SCALAR = 0,
    NPK_CIPHER_SSE2 = 1,
    NPK_CIPHER_AVX2 = 2,
};
bool npk_cipher_path_supported(E_NpkCipherPath path);
E_NpkCipherPath npk_cipher_best_path();
E_NpkCipherPath npk_cipher_path();
// For tests and benchmarks; false, and nothing changed, for a path this CPU cannot run.
bool npk_cipher_set_path(E_NpkCipherPath path);
void tea_encode(unsigned char* block, const SC_NpkKey& key);
void tea_decode(unsigned char* block, const SC_NpkKey& key);
void xxtea_encode(unsigned char* block, const SC_NpkKey& key);
void xxtea_decode(unsigned char* block, const SC_NpkKey& key);
unsigned char tea_encode_byte(unsigned char c, int p, const SC_NpkKey& key);
unsigned char tea_decode_byte(unsigned char c, int p, const SC_NpkKey& key);
unsigned char xxtea_encode_byte(unsigned char c, int p, const SC_NpkKey& key);
unsigned char xxtea_decode_byte(unsigned char c, int p, const SC_NpkKey& key);
void tea_encode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains);
void tea_decode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains);
void xxtea_encode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains);
void xxtea_decode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains);

// File layer over a descriptor.
int npk_open(NPK_HANDLE* handle, const char* path, bool create, bool exclusive);
int npk_close(NPK_HANDLE handle);
// Returns the new position, or a negative code.
int64_t npk_seek(NPK_HANDLE handle, int64_t offset, int whence);
int64_t npk_tell(NPK_HANDLE handle);
int npk_read(NPK_HANDLE handle, void* buffer, size_t size);
int npk_write(NPK_HANDLE handle, const void* buffer, size_t size);
// Forces written data to the device.
int npk_flush(NPK_HANDLE handle);
int npk_read_encrypt(NPK_HANDLE handle, unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains,
                     bool useXxtea);
int npk_write_encrypt(NPK_HANDLE handle, const unsigned char* buffer, size_t size, const SC_NpkKey& key,
                      bool cipherRemains, bool useXxtea);

#endif
