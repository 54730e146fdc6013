/*
 * Turns the package library's result codes into short English texts for messages. The strings are
 * literals, so they stay valid for the whole run and the caller must not free or change them. An
 * unlisted code gets a general text, never null, so the result can be printed without a check.
 */
#include "package/npk.h"

const char* npk_error_text(int code)
{
    switch (code) {
    case NPK_SUCCESS: return "success";
    case NPK_ERROR_FILE_NOT_FOUND: return "the file does not exist";
    case NPK_ERROR_CANNOT_OPEN: return "the file cannot be opened";
    case NPK_ERROR_WRITE_FAILED: return "a write failed";
    // One code for both cases: npk_read gives it when the file ends early, checkEntity when a
    // record points past the end.
    case NPK_ERROR_READ_FAILED: return "a read failed or ran past the end of the file";
    case NPK_ERROR_ACCESS_DENIED: return "access denied";
    case NPK_ERROR_CREATE_DENIED: return "the file cannot be created";
    case NPK_ERROR_BAD_SIGNATURE: return "not a resource package (bad signature)";
    case NPK_ERROR_NO_SUCH_ENTITY: return "no such entity";
    case NPK_ERROR_NO_PATH: return "no path given";
    // npk_package_add_entity uses this code for a null or empty name as well as for one that is
    // too long.
    case NPK_ERROR_NAME_TOO_LONG: return "a name is empty or too long";
    case NPK_ERROR_INFLATE_FAILED: return "damaged compressed data";
    case NPK_ERROR_SIZE_MISMATCH: return "an entity's sizes do not fit its stored bytes";
    case NPK_ERROR_NO_DECODER: return "an entity in a format nothing decodes";
    case NPK_ERROR_NO_KEY: return "no key given";
    case NPK_ERROR_NO_ENTITY: return "no entity given";
    case NPK_ERROR_NO_PACKAGE: return "no package given";
    case NPK_ERROR_FILE_EXISTS: return "the file already exists";
    case NPK_ERROR_BAD_DATA_OFFSET: return "an entity lies inside the entity table (damaged table or wrong key)";
    case NPK_ERROR_FILE_TOO_SHORT: return "the file is too short for its header or entity table (damaged or wrong key)";
    case NPK_ERROR_OUT_OF_MEMORY: return "out of memory";
    case NPK_ERROR_DEVICE_FULL: return "the device is full";
    case NPK_ERROR_OLD_VERSION: return "a package version older than this reader knows";
    default: return "unknown error";
    }
}
