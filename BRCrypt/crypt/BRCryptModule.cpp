/*
 * Keeps algorithm objects in numbered slots and passes buffer calls on to the object in the slot
 * asked for. setCrypt is the one place where a slot is filled: it builds the object, calls init
 * and then setKey, and stores it only if both succeed. The flat functions at the end do the same
 * work on a single shared module, which exists between the first initBrCryptModule and the
 * matching last destroyBrCryptModule; outside that span they report failure.
 */
#include "crypt/BRCryptModule.h"

#include <climits>
#include <random>
#include "base/CCTime.h"
#include "crypt/BRAesCrypt.h"
#include "crypt/BRDesCrypt.h"
#include "crypt/BRMd5Crypt.h"
#include "crypt/BRRc4Crypt.h"
#include "crypt/BRRsaCrypt.h"

BRCryptModule::BRCryptModule() {}

BRCryptModule::~BRCryptModule() {}

std::unique_ptr<BRCrypt> BRCryptModule::createCryptAlgorithm(int algorithm, int compression)
{
    switch (algorithm) {
    case CRYPT_DES: return std::unique_ptr<BRCrypt>(new BRDesCrypt(compression));
    case CRYPT_AES: return std::unique_ptr<BRCrypt>(new BRAesCrypt(compression));
    case CRYPT_RC4: return std::unique_ptr<BRCrypt>(new BRRc4Crypt(compression));
    case CRYPT_RSA: return std::unique_ptr<BRCrypt>(new BRRsaCrypt(compression));
    case CRYPT_MD5: return std::unique_ptr<BRCrypt>(new BRMd5Crypt(compression));
    }
    return nullptr;
}

BRCrypt* BRCryptModule::cryptAt(int slot)
{
    if (slot < 0 || slot >= kSlotCount) return NULL;
    return m_slots[slot].crypt.get();
}

int BRCryptModule::addCrypt(int algorithm, int compression, int keyParameter)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Only the first free slot is tried: if setCrypt fails there, the answer is -1 even when
        // later slots are free.
        if (m_slots[slot].keyParameter == -1) return setCrypt(algorithm, compression, keyParameter, slot) ? slot : -1;
    }
    return -1;
}

bool BRCryptModule::setCrypt(int algorithm, int compression, int keyParameter, int slot)
{
    if (slot < 0 || slot >= kSlotCount || algorithm < CRYPT_DES || algorithm > CRYPT_MD5 || keyParameter < 0) {
        return false;
    }
    cryptInfo& info = m_slots[slot];
    // Compares the parameter as given, not the reduced key number, so two parameters that select
    // the same table entry still rebuild the object.
    if (info.crypt && info.algorithm == algorithm && info.keyParameter == keyParameter) return true;
    // Emptied before the new object is built, and the fields are filled only after init and setKey
    // have both succeeded, so a failure at either leaves the slot free.
    removeCrypt(slot);
    std::unique_ptr<BRCrypt> crypt = createCryptAlgorithm(algorithm, compression);
    if (!crypt || !crypt->init() || !crypt->setKey(keyParameter)) return false;
    info.keyParameter = keyParameter;
    info.algorithm = (cryptAlgorithmEnum)algorithm;
    info.crypt = std::move(crypt);
    return true;
}

bool BRCryptModule::removeCrypt(int slot)
{
    if (slot < 0 || slot >= kSlotCount) return false;
    m_slots[slot].crypt.reset();
    m_slots[slot].keyParameter = -1;
    m_slots[slot].algorithm = CRYPT_NONE;
    return true;
}

bool BRCryptModule::encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength,
                                  int slot)
{
    BRCrypt* crypt = cryptAt(slot);
    return crypt && crypt->encryptBuffer(in, length, out, outLength);
}

bool BRCryptModule::decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength,
                                  int slot)
{
    BRCrypt* crypt = cryptAt(slot);
    return crypt && crypt->decryptBuffer(in, length, out, outLength);
}

unsigned BRCryptModule::getDecryptedBufferSize(const unsigned char* in, unsigned length, int slot)
{
    BRCrypt* crypt = cryptAt(slot);
    return crypt ? crypt->getDecryptedBufferSize(in, length) : 0;
}

namespace {
std::unique_ptr<BRCryptModule> s_module;
int s_references = 0;

// Key parameters for the flat addCrypt. A generator of our own, so the program's rand()
// sequence is never reseeded by a request signature.
int drawKeyParameter()
{
    // Seeded once, on the first draw; later draws continue the same sequence.
    static std::mt19937 generator = [] {
        cocos2d::cc_timeval now;
        cocos2d::CCTime::gettimeofdayCocos2d(&now, NULL);
        std::seed_seq seed{(unsigned)now.tv_sec, (unsigned)now.tv_usec, (unsigned)std::random_device()()};
        return std::mt19937(seed);
    }();
    // The range starts at 0 because setCrypt refuses negative parameters and -1 marks a free slot.
    return std::uniform_int_distribution<int>(0, INT_MAX)(generator);
}
}  // namespace

int initBrCryptModule()
{
    // Counted on every call, but 1 is answered only when the module is created: init, init,
    // destroy, destroy answer 1, 0, 0, 1.
    ++s_references;
    if (s_module) return 0;
    s_module.reset(new BRCryptModule());
    return 1;
}

int destroyBrCryptModule()
{
    // A surplus call stops here, so the count cannot go below 0 and unbalance a later init.
    if (s_references == 0) return 0;
    --s_references;
    if (s_references > 0 || !s_module) return 0;
    s_module.reset();
    return 1;
}

int addCrypt(int algorithm, int compression)
{
    if (!s_module) return -1;
    return s_module->addCrypt(algorithm, compression, drawKeyParameter());
}

int setCrypt(int algorithm, int compression, int keyParameter, int slot)
{
    return s_module && s_module->setCrypt(algorithm, compression, keyParameter, slot) ? 1 : 0;
}

int removeCrypt(int slot) { return s_module && s_module->removeCrypt(slot) ? 1 : 0; }

int encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot)
{
    return s_module && s_module->encryptBuffer(in, length, out, outLength, slot) ? 1 : 0;
}

int getDecryptedBufferSize(const unsigned char* in, unsigned length, unsigned& size, int slot)
{
    if (!s_module) return 0;
    // The result says only that the module exists. A bad slot or damaged framing still answers 1,
    // with size 0, so callers have to test size as well.
    size = s_module->getDecryptedBufferSize(in, length, slot);
    return 1;
}

int decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot)
{
    return s_module && s_module->decryptBuffer(in, length, out, outLength, slot) ? 1 : 0;
}
