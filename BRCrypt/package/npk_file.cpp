/*
 * Wraps POSIX file descriptors for the package code, with reads and writes that move the whole
 * buffer or fail, and variants that decipher or encipher on the way. Failures go through
 * npk_error, so they are both returned and kept for npk_last_error. Reads and writes start at the
 * descriptor's current position and advance it, so the order of seeks matters.
 */
#include "package/npk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must run straight after the failed call, before another call can change it.
int ioError(int fallback)
{
    if (errno == EACCES || errno == EPERM) return npk_error(NPK_ERROR_ACCESS_DENIED);
    if (errno == ENOSPC || errno == EDQUOT) return npk_error(NPK_ERROR_DEVICE_FULL);
    return npk_error(fallback);
}

}  // namespace

int npk_open(NPK_HANDLE* handle, const char* path, bool create, bool exclusive)
{
    if (!handle) return npk_error(NPK_ERROR_CANNOT_OPEN);
    *handle = -1;
    if (!path) return npk_error(NPK_ERROR_NO_PATH);
    int fd;
    if (!create) {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return npk_error(errno == ENOENT ? NPK_ERROR_FILE_NOT_FOUND : NPK_ERROR_CANNOT_OPEN);
    } else {
        // An exclusive create fails if the file exists; otherwise an existing file is emptied.
        // Mode 0600 gives access to the owner alone.
        const int mode = O_RDWR | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
        fd = ::open(path, mode, 0600);
        if (fd < 0) {
            if (errno == EEXIST) return npk_error(NPK_ERROR_FILE_EXISTS);
            if (errno == EACCES || errno == EPERM) return npk_error(NPK_ERROR_CREATE_DENIED);
            return npk_error(NPK_ERROR_CANNOT_OPEN);
        }
    }
    *handle = fd;
    return NPK_SUCCESS;
}

int npk_close(NPK_HANDLE handle)
{
    // Lets a handle that was never opened, or was given up by setting it to -1, be closed without
    // effect.
    if (handle < 0) return NPK_SUCCESS;
    return ::close(handle) == 0 ? NPK_SUCCESS : ioError(NPK_ERROR_WRITE_FAILED);
}

int64_t npk_seek(NPK_HANDLE handle, int64_t offset, int whence)
{
    const off_t pos = ::lseek(handle, (off_t)offset, whence);
    return pos < 0 ? ioError(NPK_ERROR_READ_FAILED) : (int64_t)pos;
}

int64_t npk_tell(NPK_HANDLE handle)
{
    return npk_seek(handle, 0, SEEK_CUR);
}

int npk_read(NPK_HANDLE handle, void* buffer, size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(buffer);
    // One call may return fewer bytes than asked for, so the loop goes on from where it stopped.
    while (size > 0) {
        const ssize_t got = ::read(handle, p, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ioError(NPK_ERROR_READ_FAILED);
        // End of file before the buffer is full. read does not set errno here, so ioError would
        // judge by a stale value.
        if (got == 0) return npk_error(NPK_ERROR_READ_FAILED);
        p += got;
        size -= (size_t)got;
    }
    return NPK_SUCCESS;
}

int npk_write(NPK_HANDLE handle, const void* buffer, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t put = ::write(handle, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return ioError(NPK_ERROR_WRITE_FAILED);
        p += put;
        size -= (size_t)put;
    }
    return NPK_SUCCESS;
}

int npk_flush(NPK_HANDLE handle)
{
    return ::fsync(handle) == 0 ? NPK_SUCCESS : ioError(NPK_ERROR_WRITE_FAILED);
}

int npk_read_encrypt(NPK_HANDLE handle, unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains,
                     bool useXxtea)
{
    const int rc = npk_read(handle, buffer, size);
    if (rc < 0) return rc;
    if (useXxtea) {
        xxtea_decode_buffer(buffer, size, key, cipherRemains);
    } else {
        tea_decode_buffer(buffer, size, key, cipherRemains);
    }
    return NPK_SUCCESS;
}

int npk_write_encrypt(NPK_HANDLE handle, const unsigned char* buffer, size_t size, const SC_NpkKey& key,
                      bool cipherRemains, bool useXxtea)
{
    // The cipher works in place and the caller's buffer is const, so a copy is enciphered. The
    // allocation can throw std::bad_alloc, which npk_package_save catches.
    std::vector<unsigned char> copy(buffer, buffer + size);
    if (useXxtea) {
        xxtea_encode_buffer(copy.data(), size, key, cipherRemains);
    } else {
        tea_encode_buffer(copy.data(), size, key, cipherRemains);
    }
    return npk_write(handle, copy.data(), size);
}
