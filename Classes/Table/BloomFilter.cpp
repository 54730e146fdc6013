/*
 * Answers whether a text may be in a set, using a table of bits instead of the texts.
 * compute_optimal_parameters must run before the filter is built, as the constructor takes its
 * hash count and table size from the result. Each salt starts one hash, and each hash picks one
 * bit: insert sets those bits and contains looks for them. A missing bit proves the text was never
 * inserted, while a full set may come from other texts.
 */
#include "Table/BloomFilter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <unordered_set>

// Bit 0 is the lowest of its byte: index 13 lies in byte 1 as bit 5, mask 0x20.
const unsigned char bloom_filter::bit_mask[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

namespace {

// Little-endian words from any alignment: the pieces hashed start at every byte of a text.
inline uint32_t read32(const unsigned char* p)
{
    unsigned char b[4];
    std::memcpy(b, p, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline uint32_t read16(const unsigned char* p)
{
    unsigned char b[2];
    std::memcpy(b, p, 2);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}

// Even and odd steps mix differently, so the tail's pieces alternate; the loop over whole eight
// bytes in hash_bytes joins both forms in one expression.
inline uint32_t mixStep(uint32_t h, uint32_t w, unsigned int nStep)
{
    if (nStep % 2 == 0) return h ^ ~((h << 11) + (w ^ (h >> 5)));
    return h ^ (h << 7) ^ (w * (h >> 3));
}

}  // namespace

bool bloom_parameters::compute_optimal_parameters()
{
    const double p = false_positive_probability;
    // Written as !(p >= 0.0) so that NaN is refused too. On false the earlier optimal_parameters
    // stay as they were.
    if (minimum_size > maximum_size || minimum_number_of_hashes == 0 ||
        minimum_number_of_hashes > maximum_number_of_hashes || projected_element_count == 0 || !(p >= 0.0) ||
        std::isinf(p) || random_seed == 0 || random_seed == std::numeric_limits<uint64_t>::max()) {
        return false;
    }
    const double n = static_cast<double>(projected_element_count);
    double bestM = std::numeric_limits<double>::infinity();
    double bestK = 0;
    // Tries each hash count k for the smallest table m. For 100 elements at 0.01 the best is k = 7
    // with m about 959.3, cut to 959 and rounded up to 960, a whole number of bytes.
    for (double k = 1.0; k < 1000.0; k += 1.0) {
        const double m = (-k * n) / std::log(1.0 - std::pow(p, 1.0 / k));
        // A probability of 0 or above 1 gives no finite size: no k can meet it.
        if (!(m >= 0.0) || std::isinf(m)) continue;
        if (m < bestM) {
            bestM = m;
            bestK = k;
        }
    }
    // These stand when no k gave a usable size, as for a probability of 0: the largest table and
    // the fewest hashes.
    uint64_t tableSize = maximum_size;
    uint32_t hashes = minimum_number_of_hashes;
    if (bestK > 0) {
        hashes = static_cast<uint32_t>(bestK);
        if (bestM < static_cast<double>(maximum_size)) {
            tableSize = static_cast<uint64_t>(bestM);
            if (tableSize % 8 != 0) tableSize += 8 - tableSize % 8;
        }
    }
    if (hashes < minimum_number_of_hashes) hashes = minimum_number_of_hashes;
    if (hashes > maximum_number_of_hashes) hashes = maximum_number_of_hashes;
    // Applied after the rounding, so a limit that is not a multiple of 8 can still give a table
    // ending inside a byte.
    if (tableSize < minimum_size) tableSize = minimum_size;
    if (tableSize > maximum_size) tableSize = maximum_size;
    optimal_parameters.number_of_hashes = hashes;
    optimal_parameters.table_size = tableSize;
    return true;
}

bloom_filter::bloom_filter(const bloom_parameters& params)
    : salt_count_(params.optimal_parameters.number_of_hashes),
      table_size_(params.optimal_parameters.table_size),
      projected_element_count_(params.projected_element_count),
      random_seed_(params.random_seed * 0xA5A5A5A5ULL + 1),
      desired_false_positive_probability_(params.false_positive_probability)
{
    // Parameters never computed would give no hash (every text "present") or a modulus of 0.
    if (salt_count_ == 0) salt_count_ = 1;
    if (table_size_ == 0) table_size_ = 1;
    generate_unique_salt();
    // Every bit index, the last of a table that is not a whole number of bytes included, has its byte.
    raw_table_size_ = table_size_ / 8 + (table_size_ % 8 != 0 ? 1 : 0);
    bit_table_.reset(new unsigned char[raw_table_size_]);
    std::memset(bit_table_.get(), 0, raw_table_size_);
}

bloom_filter::~bloom_filter()
{
    if (bit_table_) std::memset(bit_table_.get(), 0, raw_table_size_);
}

void bloom_filter::generate_unique_salt()
{
    salt_.clear();
    if (salt_count_ <= kPredefinedSaltCount) {
        salt_.assign(predefined_salts, predefined_salts + salt_count_);
        for (std::size_t i = 0; i < salt_.size(); ++i) {
            // Works in place, so near the end the partner is an already changed salt: with five
            // salts, the third is multiplied by the new first one. Another loop order would give
            // other salts and other bits.
            salt_[i] = salt_[i] * salt_[(i + 3) % salt_.size()] + static_cast<uint32_t>(random_seed_);
        }
        return;
    }
    salt_.assign(predefined_salts, predefined_salts + kPredefinedSaltCount);
    std::unordered_set<uint32_t> seen(salt_.begin(), salt_.end());
    // A generator of the filter's own: reseeding the C library's would change the draws of a
    // seeded run (battles draw from it).
    std::minstd_rand draws(static_cast<std::minstd_rand::result_type>(random_seed_));
    while (salt_.size() < salt_count_) {
        // Unsigned product: two draws multiplied as ints would overflow.
        const uint32_t candidate = static_cast<uint32_t>(draws()) * static_cast<uint32_t>(draws());
        // A repeated salt would only pick the same bit again, so it is drawn anew.
        if (candidate == 0 || !seen.insert(candidate).second) continue;
        salt_.push_back(candidate);
    }
}

uint32_t bloom_filter::hash_bytes(const unsigned char* pBegin, std::size_t nLength, uint32_t hash)
{
    const unsigned char* p = pBegin;
    std::size_t rest = nLength;
    while (rest >= 8) {
        const uint32_t a = read32(p);
        const uint32_t b = read32(p + 4);
        hash ^= (hash << 7) ^ (a * (hash >> 3)) ^ ~((hash << 11) + (b ^ (hash >> 5)));
        p += 8;
        rest -= 8;
    }
    // Counts the tail's pieces: 15 bytes take one round of eight, then four at step 0, two at step
    // 1, and the last byte adds step 2. No bytes at all return the salt itself.
    unsigned int step = 0;
    if (rest >= 4) {
        hash = mixStep(hash, read32(p), step++);
        p += 4;
        rest -= 4;
    }
    if (rest >= 2) {
        hash = mixStep(hash, read16(p), step++);
        p += 2;
        rest -= 2;
    }
    if (rest == 1) hash += (uint32_t(*p) ^ (hash * 0xA5A5A5A5u)) + step;
    return hash;
}

void bloom_filter::compute_indices(uint32_t hash, uint64_t& bit_index, uint64_t& bit) const
{
    // The remainder keeps the index below table_size_, which the constructor never leaves at 0.
    // Hash 100 in a table of 64 gives index 36: byte 4, bit 4.
    bit_index = hash % table_size_;
    bit = bit_index % 8;
}

void bloom_filter::insert(const unsigned char* pData, std::size_t nLength)
{
    uint64_t bitIndex = 0;
    uint64_t bit = 0;
    for (uint32_t salt : salt_) {
        compute_indices(hash_bytes(pData, nLength, salt), bitIndex, bit);
        bit_table_[bitIndex / 8] |= bit_mask[bit];
    }
    // Counts calls, not different texts: inserting one twice adds two.
    ++inserted_element_count_;
}

bool bloom_filter::contains(const unsigned char* pData, std::size_t nLength) const
{
    // An empty filter has no bit set, so the hashing is spared.
    if (inserted_element_count_ == 0) return false;
    uint64_t bitIndex = 0;
    uint64_t bit = 0;
    for (uint32_t salt : salt_) {
        compute_indices(hash_bytes(pData, nLength, salt), bitIndex, bit);
        if ((bit_table_[bitIndex / 8] & bit_mask[bit]) != bit_mask[bit]) return false;
    }
    return true;
}
