#ifndef __BLOOM_FILTER_H__
#define __BLOOM_FILTER_H__

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The limits and wishes of a Bloom filter, and the sizing derived from them.
class bloom_parameters
{
public:
    bloom_parameters() = default;
    virtual ~bloom_parameters() = default;

    // Finds the number of hashes and the table size (a multiple of 8 bits) that meet the projected
    // count at the false-positive probability with the smallest table, clamped to the limits.
    // False, with nothing computed, when the limits contradict each other.
    virtual bool compute_optimal_parameters();

    uint64_t minimum_size = 1;
    uint64_t maximum_size = UINT64_MAX;
    uint32_t minimum_number_of_hashes = 1;
    uint32_t maximum_number_of_hashes = UINT32_MAX;
    uint64_t projected_element_count = 10000;
    double false_positive_probability = 1.0 / 10000;
    uint64_t random_seed = 0xA5A5A5A55A5A5A5AULL;

    struct optimal_parameters_t
    {
        uint32_t number_of_hashes = 0;
        uint64_t table_size = 0;
    } optimal_parameters;
};

// A Bloom filter over byte strings: answers "maybe present" or "certainly absent".
class bloom_filter
{
public:
    static const unsigned int kPredefinedSaltCount = 128;
    // The fixed salts the per-filter salts are made from.
    static const uint32_t predefined_salts[kPredefinedSaltCount];
    // Bit masks of bits 0 to 7.
    static const unsigned char bit_mask[8];

    // Sized by the parameters' optimal values (compute them first); every bit clear.
    explicit bloom_filter(const bloom_parameters& params);
    virtual ~bloom_filter();
    bloom_filter(const bloom_filter&) = delete;
    bloom_filter& operator=(const bloom_filter&) = delete;

    void insert(const unsigned char* pData, std::size_t nLength);
    void insert(const std::string& str) { insert(reinterpret_cast<const unsigned char*>(str.data()), str.size()); }
    // True when every bit the bytes hash to is set; a filter holding nothing answers false.
    virtual bool contains(const unsigned char* pData, std::size_t nLength) const;
    bool contains(const std::string& str) const
    {
        return contains(reinterpret_cast<const unsigned char*>(str.data()), str.size());
    }
    // The table size in bits.
    virtual uint64_t size() const { return table_size_; }

    uint32_t hash_count() const { return salt_count_; }
    uint64_t table_bytes() const { return raw_table_size_; }
    uint32_t element_count() const { return inserted_element_count_; }
    const std::vector<uint32_t>& salts() const { return salt_; }

    // The salted hash of a byte string; words are read little-endian from any alignment.
    static uint32_t hash_bytes(const unsigned char* pBegin, std::size_t nLength, uint32_t hash);

protected:
    virtual void compute_indices(uint32_t hash, uint64_t& bit_index, uint64_t& bit) const;

private:
    void generate_unique_salt();

    std::vector<uint32_t> salt_;
    std::unique_ptr<unsigned char[]> bit_table_;
    uint32_t salt_count_ = 0;
    uint64_t table_size_ = 0;
    uint64_t raw_table_size_ = 0;
    uint64_t projected_element_count_ = 0;
    uint32_t inserted_element_count_ = 0;
    uint64_t random_seed_ = 0;
    double desired_false_positive_probability_ = 0.0;
};

#endif
