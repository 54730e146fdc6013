#ifndef __BR_PACKAGE_H__
#define __BR_PACKAGE_H__

// Flat interface over up to 20 open resource packages, as the engine's file utilities use it.

#include <cstdint>
#include <memory>

struct SC_NpkPackage;
struct SC_NpkKey;

const int kPackageSlots = 20;
const int kPackagePathMax = 1024;

struct packageInfoStr
{
    int32_t index = -1;
    int32_t keyParameter = -1;
    char path[kPackagePathMax] = {0};
    std::unique_ptr<SC_NpkPackage> package;

    packageInfoStr();
    ~packageInfoStr();
    void clear();
};

// Builds the package key from the key tables; false (and a zero key) for a negative parameter.
bool getPackagekey(int keyParameter, SC_NpkKey& key);

// A slot number 0 to 19, the same one again for the same path and key parameter; -1 on failure.
int packageOpen(const char* path, int keyParameter);
bool packageHaveFile(int slot, const char* name);
// Without a buffer only the size is given, and only when the entity's sizes fit the file; with
// one, the content is read into it (it must hold the content size). A failed read is
// remembered while the package stays open.
bool packageReadFile(int slot, const char* name, unsigned char* buffer, unsigned long* size);
// Saves first only when the package was changed through the library; a failed save keeps the
// package open and answers false.
bool packageClose(int slot);

#endif
