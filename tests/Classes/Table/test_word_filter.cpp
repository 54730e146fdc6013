/*
 * Tests the word filter from the bottom up: the sizing of the bloom filter, its hash and its
 * salts, then the search and masking that CWordFilterManager does over a filterWord table. The
 * manager reads its table when it is made and not again, so the fixture purges it, loads the
 * wanted text into the table manager and only then asks for a new one. Expected hits are worked
 * out separately from the exact word set, which cannot give the false positives a bloom filter
 * can.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Liveness/PurgeRegistry.h"
#include "Table/BloomFilter.h"
#include "Table/TableManager.h"
#include "Table/WordFilterManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "shell_resources.h"
#include "table_test_util.h"
#include "testkit/CCTestHarness.h"
#include "word_filter_sample.h"

USING_NS_CC;
using tabletest::gbk;
using wordfiltertest::generatedWords;
using wordfiltertest::tableText;

namespace {

class WordFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        CCConsoleCapture::clear();
        // The quiet setting is static and outlives the fixture, so TearDown has to switch it back.
        CCConsoleCapture::setQuiet(true);
    }
    void TearDown() override
    {
        // The filter manager goes first, as it is the one built from the table manager's data.
        CWordFilterManager::purgeShared();
        CTableManager::purgeShared();
        CCConsoleCapture::setQuiet(false);
    }

    // A fresh manager over a "filterWord" table of exactly this text.
    static CWordFilterManager* filterOf(const std::string& text)
    {
        // Without this purge shared() would return the earlier manager with its old words. A
        // pointer from a previous call must therefore not be used after this one.
        CWordFilterManager::purgeShared();
        // The text is passed with its length and must already be in the table's own format and in
        // GBK.
        CTableManager::shared()->loadTable(E_TAB_FILTERWORD, text.data(), text.size());
        return CWordFilterManager::shared();
    }
    static CWordFilterManager* filterOf(const std::string& ignored, const std::vector<std::string>& words)
    {
        return filterOf(tableText(ignored, words));
    }

    // What checkText must report, found by asking the filter every piece in the stated order.
    static std::string firstPieceInFilter(const CWordFilterManager* pMgr, const std::string& input)
    {
        std::string stripped;
        for (char c : input) {
            if (pMgr->getIgnoredChars().find(c) == std::string::npos) stripped += c;
        }
        for (std::size_t j = 0; j < stripped.size(); ++j) {
            for (std::size_t len = 1; j + len <= stripped.size(); ++len) {
                if (pMgr->getWordSet().count(stripped.substr(j, len))) return stripped.substr(j, len);
            }
        }
        // Empty stands for no hit, which is unambiguous because the set holds no empty word.
        return "";
    }
};

}  // namespace

TEST(BloomParameters, SizesTheTableForTheProjectedCount)
{
    // For n entries, probability p and k hashes the bits needed are -k * n / ln(1 - p^(1/k)). With
    // n = 100 and p = 0.01 that is about 961.7 for 6 hashes, 959.3 for 7 and 968.2 for 8, so 7 is
    // the cheapest choice and 960 the next multiple of 8.
    struct Case
    {
        uint64_t count;
        double probability;
        uint32_t hashes;
        uint64_t bits;
    } cases[] = {
        // m(7) = 959.3, rounded up to a multiple of 8.
        {100, 0.01, 7, 960},
        // One row: probability 1 needs no bits at all, so the minimum of one bit is taken.
        {1, 1.0, 1, 1},
        // A probability of 0 can only be approached: the largest table allowed.
        {100, 0.0, 1, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        bloom_parameters p;
        p.projected_element_count = c.count;
        p.false_positive_probability = c.probability;
        // The size limits are wide enough to leave the first case alone; the second case ends at
        // the lower limit and the third at the upper one.
        p.minimum_size = 1;
        p.maximum_size = 1000000;
        p.maximum_number_of_hashes = 1000000;
        // The seed must be neither 0 nor all ones, or the parameters would be refused.
        p.random_seed = 1;
        ASSERT_TRUE(p.compute_optimal_parameters());
        EXPECT_EQ(c.hashes, p.optimal_parameters.number_of_hashes);
        EXPECT_EQ(c.bits, p.optimal_parameters.table_size);
    }
}

TEST(BloomParameters, InconsistentLimitsAreRefused)
{
    // Each entry spoils default parameters in one respect. The check at the end shows that
    // untouched defaults are accepted, so a refusal can only come from that one change.
    const std::vector<std::pair<const char*, std::function<void(bloom_parameters&)>>> cases = {
        {"minimum size above maximum", [](bloom_parameters& p) { p.minimum_size = 2000; p.maximum_size = 1000; }},
        {"no hashes", [](bloom_parameters& p) { p.minimum_number_of_hashes = 0; }},
        {"minimum hashes above maximum",
         [](bloom_parameters& p) { p.minimum_number_of_hashes = 9; p.maximum_number_of_hashes = 8; }},
        {"no projected count", [](bloom_parameters& p) { p.projected_element_count = 0; }},
        {"negative probability", [](bloom_parameters& p) { p.false_positive_probability = -0.1; }},
        {"infinite probability",
         [](bloom_parameters& p) { p.false_positive_probability = std::numeric_limits<double>::infinity(); }},
        {"seed 0", [](bloom_parameters& p) { p.random_seed = 0; }},
        {"seed of all ones", [](bloom_parameters& p) { p.random_seed = ~0ULL; }},
    };
    for (const auto& c : cases) {
        bloom_parameters p;
        c.second(p);
        // A marker set before the call: a refusal that had still written a result would overwrite
        // it.
        p.optimal_parameters.number_of_hashes = 77;
        EXPECT_FALSE(p.compute_optimal_parameters()) << c.first;
        EXPECT_EQ(77u, p.optimal_parameters.number_of_hashes) << c.first << ": nothing is computed";
    }
    bloom_parameters ok;
    EXPECT_TRUE(ok.compute_optimal_parameters());
}

TEST(BloomHash, MatchesTheReferenceOverEveryTailFromUnalignedBytes)
{
    // Printed by bloom_hash_reference.py, a second implementation written from the description.
    const unsigned char source[17] = {0x9D, 0xE6, 0x2F, 0x78, 0xC1, 0x0A, 0x53, 0x9C, 0xE5,
                                      0x2E, 0x77, 0xC0, 0x09, 0x52, 0x9B, 0xE4, 0x2D};
    // The lengths run from 0 to 17, so every remainder of an eight-byte step occurs, with two
    // whole steps at 16 and 17. Length 0 must hand the salt back unchanged.
    struct Row
    {
        std::size_t length;
        uint32_t salt;
        uint32_t hash;
    } rows[] = {
        {0, 0xAAAAAAAAu, 0xAAAAAAAAu},  {0, 0x0000001Fu, 0x0000001Fu},  {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {1, 0xAAAAAAAAu, 0x3C3C3BB9u},  {1, 0x0000001Fu, 0x0F0F0E85u},  {1, 0xFFFFFFFFu, 0x5A5A5AC5u},
        {2, 0xAAAAAAAAu, 0x0FFE569Du},  {2, 0x0000001Fu, 0xFFFE217Du},  {2, 0xFFFFFFFFu, 0x07FF1162u},
        {3, 0xAAAAAAAAu, 0x50F05ABCu},  {3, 0x0000001Fu, 0xF0F0483Cu},  {3, 0xFFFFFFFFu, 0xF3C36F68u},
        {4, 0xAAAAAAAAu, 0x8785569Du},  {4, 0x0000001Fu, 0x87CF217Du},  {4, 0xFFFFFFFFu, 0x7FD01162u},
        {5, 0xAAAAAAAAu, 0xD57A5B8Eu},  {5, 0x0000001Fu, 0xB77647CEu},  {5, 0xFFFFFFFFu, 0x5A49704Eu},
        {6, 0xAAAAAAAAu, 0x69331F0Eu},  {6, 0x0000001Fu, 0xEF114292u},  {6, 0xFFFFFFFFu, 0x5849FB4Eu},
        {7, 0xAAAAAAAAu, 0x34302965u},  {7, 0x0000001Fu, 0x273344DDu},  {7, 0xFFFFFFFFu, 0x2E383A65u},
        {8, 0xAAAAAAAAu, 0xACC11CE0u},  {8, 0x0000001Fu, 0x0B244176u},  {8, 0xFFFFFFFFu, 0x43830BDDu},
        {9, 0xAAAAAAAAu, 0x79351965u},  {9, 0x0000001Fu, 0xD6C18161u},  {9, 0xFFFFFFFFu, 0x54102271u},
        {10, 0xAAAAAAAAu, 0x5D73C51Du}, {10, 0x0000001Fu, 0xD6BF0267u}, {10, 0xFFFFFFFFu, 0xA607EA99u},
        {11, 0xAAAAAAAAu, 0xF3CE81E4u}, {11, 0x0000001Fu, 0x4BCAF17Cu}, {11, 0xFFFFFFFFu, 0x94F3BC84u},
        {12, 0xAAAAAAAAu, 0x9EC6C51Du}, {12, 0x0000001Fu, 0x16E20267u}, {12, 0xFFFFFFFFu, 0x66B6EA99u},
        {13, 0xAAAAAAAAu, 0xCEA081D6u}, {13, 0x0000001Fu, 0x717CF1D2u}, {13, 0xFFFFFFFFu, 0x516DBC2Eu},
        {14, 0xAAAAAAAAu, 0xD5A79826u}, {14, 0x0000001Fu, 0xC1B5AB4Bu}, {14, 0xFFFFFFFFu, 0x7BB1FBF2u},
        {15, 0xAAAAAAAAu, 0x1E3B270Du}, {15, 0x0000001Fu, 0x718B6A19u}, {15, 0xFFFFFFFFu, 0x49C65855u},
        {16, 0xAAAAAAAAu, 0xEC552B7Du}, {16, 0x0000001Fu, 0x7CFD30ADu}, {16, 0xFFFFFFFFu, 0xCD2765F2u},
        {17, 0xAAAAAAAAu, 0xBCD2C439u}, {17, 0x0000001Fu, 0x1D0E1159u}, {17, 0xFFFFFFFFu, 0x1B3B14C9u},
    };
    for (std::size_t offset : {1u, 3u}) {
        // The bytes start at an odd address, as the pieces checkText asks about do.
        std::vector<unsigned char> buffer(offset + sizeof(source) + 8, 0xEE);
        // The whole source is copied though most rows hash only a prefix of it. A hash that read
        // beyond its length would mix in later source bytes, or the 0xEE filling after byte 17,
        // and miss the expected value.
        std::copy(source, source + sizeof(source), buffer.begin() + offset);
        for (const Row& r : rows) {
            EXPECT_EQ(r.hash, bloom_filter::hash_bytes(buffer.data() + offset, r.length, r.salt))
                << "length " << r.length << " salt " << std::hex << r.salt << " offset " << offset;
        }
    }
}

TEST(BloomHash, PredefinedSaltsAreDistinctNonZeroAndBeginAsAgreed)
{
    const uint32_t first[6] = {0xAAAAAAAA, 0x55555555, 0x33333333, 0xCCCCCCCC, 0x66666666, 0x99999999};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(first[i], bloom_filter::predefined_salts[i]);
    // The set drops repeats, so its size counts distinct salts.
    std::set<uint32_t> seen(bloom_filter::predefined_salts,
                            bloom_filter::predefined_salts + bloom_filter::kPredefinedSaltCount);
    EXPECT_EQ(128u, seen.size());
    EXPECT_EQ(0u, seen.count(0u));
}

TEST(BloomFilterSalts, MoreHashesThanPredefinedSaltsDrawDistinctOnes)
{
    // 7 lies within the predefined salts, 128 uses them up exactly, and 300 needs 172 more to be
    // drawn.
    for (uint32_t hashes : {7u, 128u, 300u}) {
        bloom_parameters p;
        // The computed result is filled in by hand instead of calling compute_optimal_parameters,
        // which forces the number of hashes.
        p.optimal_parameters.number_of_hashes = hashes;
        p.optimal_parameters.table_size = 4096;
        bloom_filter filter(p);
        ASSERT_EQ(hashes, filter.salts().size());
        const std::set<uint32_t> distinct(filter.salts().begin(), filter.salts().end());
        // Two equal salts would set the same bit for a word, so the second would add nothing to
        // the filter.
        EXPECT_EQ(hashes, distinct.size()) << hashes;
        EXPECT_EQ(0u, distinct.count(0u)) << hashes;
        // A filter with nothing inserted has no bit set and must answer no; after the insert a no
        // would be wrong in any bloom filter.
        EXPECT_FALSE(filter.contains("word"));
        filter.insert("word");
        EXPECT_TRUE(filter.contains("word")) << hashes;
    }
}

// The salts come from the filter's own generator: a seeded run's draws from the C library's go on
// as they would without the filter.
TEST(BloomFilterSalts, DrawingSaltsLeavesTheSeededDrawsAsTheyWere)
{
    std::srand(17);
    const int nFirst = std::rand();
    const int nExpected = std::rand();
    // Seeding again replays the same sequence. The filter is built between the first and the
    // second draw, so the second matches only if the filter took no number from the C library and
    // did not reseed it.
    std::srand(17);
    EXPECT_EQ(nFirst, std::rand());
    bloom_parameters p;
    // More than the 128 predefined salts, so the filter really has to draw some.
    p.optimal_parameters.number_of_hashes = 300;
    p.optimal_parameters.table_size = 4096;
    bloom_filter filter(p);
    EXPECT_EQ(nExpected, std::rand());
}

TEST_F(WordFilter, EveryWordOfALargeTableIsFoundAlsoWithIgnoredCharactersBetweenItsBytes)
{
    const std::vector<std::string> words = generatedWords(5000);
    CWordFilterManager* pMgr = filterOf(" *-_.", words);
    ASSERT_NE(nullptr, pMgr->getFilter());
    // The generator gives distinct words, so a smaller set would mean that rows were lost in
    // loading.
    EXPECT_EQ(5000u, pMgr->getWordSet().size());
    int exact = 0;
    for (const std::string& word : words) {
        std::string spread;
        // Puts ignored characters after each byte, a blank and an asterisk at even positions and a
        // hyphen at odd ones: "abc" becomes "a *b-c *". In a GBK word they also fall between the
        // two bytes of a character.
        for (std::size_t i = 0; i < word.size(); ++i) spread += std::string(1, word[i]) + (i % 2 ? "-" : " *");
        for (const std::string& text : {word, "xy " + word, spread}) {
            std::string found = "unchanged";
            ASSERT_TRUE(pMgr->checkText(text, found)) << "missed a word of the table";
            // The hit need not be the word itself, so it is compared with the exact search and not
            // with the word.
            EXPECT_EQ(firstPieceInFilter(pMgr, text), found);
            if (text == word && found == word) ++exact;
        }
    }
    // Anything else is an earlier or shorter word of the table inside this one.
    EXPECT_GT(exact, 4900);
}

TEST_F(WordFilter, CheckTextReportsTheEarliestThenShortestPiece)
{
    std::vector<std::string> words = generatedWords(5000);
    // The short words join 5000 others, so the filter is well filled while the order of the hits
    // is tested.
    for (const char* w : {"abc", "bc", "zq", "zqr"}) words.push_back(w);
    CWordFilterManager* pMgr = filterOf(" ", words);
    struct Case
    {
        const char* text;
        bool hit;
        const char* found;
    } cases[] = {
        {"xabcx", true, "abc"},  // "bc" and "abc" both occur; the earlier start wins
        {"x zqr", true, "zq"},   // at one start the shorter word wins
        {"z q r", true, "zq"},   // blanks between the bytes are ignored
        {"nothing", false, "before"},
        {"", false, ""},         // an empty input empties the found text
    };
    for (const Case& c : cases) {
        // The preset value tells the two kinds of miss apart: text without a word leaves it as it
        // was, while empty text clears it, and both return false.
        std::string found = "before";
        EXPECT_EQ(c.hit, pMgr->checkText(c.text, found)) << c.text;
        EXPECT_EQ(c.found, found) << c.text;
    }
}

TEST_F(WordFilter, ReplaceTextMasksEveryOccurrenceAndKeepsTheLength)
{
    const std::string zhong = gbk("中");
    // Masking works by byte, so this one character must turn into two mask characters.
    ASSERT_EQ(2u, zhong.size());
    struct Case
    {
        const char* name;
        // Ignored characters are left out of the search and put back at their old places: "ya bz"
        // is searched as "yabz", masked to "y**z", and the blank returns to give "y* *z".
        std::string ignored;
        // Words are applied in ascending order, not in table order. For "abc" and "ab" the shorter
        // comes first and leaves "**c", where "abc" no longer occurs.
        std::vector<std::string> words;
        std::string input;
        std::string expected;
    } cases[] = {
        {"ignored blank put back", " ", {"ab"}, "ya bz", "y* *z"},
        {"ascending order", "", {"abc", "ab"}, "abc", "**c"},
        {"two occurrences", "", {"ab"}, "abxab", "**x**"},
        {"absent word", " ", {"qq"}, "ab c", "ab c"},
        {"two-byte character", "", {zhong}, "a" + zhong + "b", "a**b"},
        {"ignored inside and around", "-.", {"hack"}, ".h-a-c-k.", ".*-*-*-*."},
        {"words of the shipped kind", " *-_.", {gbk("外挂"), "cheat"}, gbk("用外 挂cheat"),
         gbk("用") + "** **" + "*****"},
    };
    for (const Case& c : cases) {
        CWordFilterManager* pMgr = filterOf(c.ignored, c.words);
        const std::string out = pMgr->replaceText(c.input, "*");
        EXPECT_EQ(c.expected, out) << c.name;
        // Holds because the mask is one byte long and stands for one byte of the word.
        EXPECT_EQ(c.input.size(), out.size()) << c.name;
    }
}

TEST_F(WordFilter, ATableOfOneRowHasIgnoredCharactersAndNoWords)
{
    CWordFilterManager* pMgr = filterOf(" *", {});
    EXPECT_EQ(" *", pMgr->getIgnoredChars());
    EXPECT_TRUE(pMgr->getWordSet().empty());
    ASSERT_NE(nullptr, pMgr->getFilter());
    // A table of one bit still has its byte.
    EXPECT_EQ(1u, pMgr->getFilter()->size());
    EXPECT_EQ(1u, pMgr->getFilter()->table_bytes());
    // The last text is a two-byte GBK character given as raw bytes.
    for (const char* text : {"a", "any text at all", "\xD6\xD0"}) {
        std::string found = "kept";
        EXPECT_FALSE(pMgr->checkText(text, found)) << text;
        EXPECT_EQ("kept", found);
        EXPECT_EQ(text, pMgr->replaceText(text, "*"));
    }
}

TEST_F(WordFilter, EmptyWordsAndWordsOfMaskBytesFinish)
{
    // An empty word is left out of the filter and the set.
    CWordFilterManager* pMgr = filterOf("Id\tWord\nint\tstring\n0\t-\n1\t\n2\tab\n");
    // Row 0 holds the ignored hyphen and row 1 an empty word, so only "ab" is left.
    EXPECT_EQ(std::set<std::string>{"ab"}, pMgr->getWordSet());
    EXPECT_EQ(1u, pMgr->getFilter()->element_count());
    // Without the hyphen the text is "xabab", masked to "x****"; the hyphen then returns to index
    // 3.
    EXPECT_EQ("x**-**", pMgr->replaceText("xab-ab", "*"));

    struct Case
    {
        std::vector<std::string> words;
        std::string input;
        std::string expected;
    } cases[] = {
        {{"*"}, "a**b*", "a**b*"},
        {{"**"}, "*****", "*****"},
        {{"**", "ab"}, "ab*ab", "*****"},
        // A word longer than half the text: the masked count passes the length.
        {{"aa"}, "aaa", "**a"},
    };
    for (const Case& c : cases) {
        pMgr = filterOf("", c.words);
        // Here a masked stretch can match a word again. The search has to go on behind what it has
        // just masked, or replacing "*" by "*" would never end.
        EXPECT_EQ(c.expected, pMgr->replaceText(c.input, "*")) << c.input;
        std::string found;
        EXPECT_TRUE(pMgr->checkText(c.input, found)) << c.input;
    }
}

TEST_F(WordFilter, MasksOfAnotherLengthKeepTheIgnoredCharacters)
{
    // Such a mask changes the text's length; the ignored characters must still all come back.
    CWordFilterManager* pMgr = filterOf(" ", {"ab"});
    for (const char* mask : {"", "##"}) {
        const std::string out = pMgr->replaceText("x ab y", mask);
        EXPECT_EQ(std::string::npos, out.find("ab")) << mask;
        // The blanks are counted; where they land is left open for such masks.
        EXPECT_EQ(2, std::count(out.begin(), out.end(), ' ')) << mask;
        // The x, the y and the two blanks make 4, and each of the two masked bytes adds one whole
        // mask: 4 for the empty mask, 8 for "##".
        EXPECT_EQ(4 + 2 * std::string(mask).size(), out.size()) << mask;
    }
}

TEST_F(WordFilter, WithoutATableNothingIsFilteredAndNothingIsReloaded)
{
    // The manager is made before a table is loaded, so it has no filter and lets text through
    // unchanged.
    CWordFilterManager* pMgr = CWordFilterManager::shared();
    EXPECT_EQ(nullptr, pMgr->getFilter());
    std::string found = "kept";
    EXPECT_FALSE(pMgr->checkText("cheat", found));
    EXPECT_EQ("kept", found);
    EXPECT_EQ("cheat", pMgr->replaceText("cheat", "*"));
    // A table loaded later is not read by the manager already made.
    const std::string text = tableText("", {"cheat"});
    CTableManager::shared()->loadTable(E_TAB_FILTERWORD, text.data(), text.size());
    EXPECT_FALSE(CWordFilterManager::shared()->checkText("cheat", found));
    // The teardown purges it by name; the next use reads the table again.
    const char* const names[] = {"CWordFilterManager"};
    // Only the filter manager is named, so the table loaded above stays in the table manager for
    // the next shared() to read.
    EXPECT_EQ(1, ns_PurgeRegistry::runTeardown(names, 1));
    EXPECT_TRUE(CWordFilterManager::shared()->checkText("cheat", found));
}

TEST_F(WordFilter, TheShippedTableFiltersItsWordsInGbk)
{
    testkit::Harness h;
    shelltest::Shell app;
    // Reads the shipped table as a plain file.
    shelltest::useResources(app, TARNELS_RESOURCE_DIR, false);
    CTableManager::shared()->init();
    CWordFilterManager* pMgr = CWordFilterManager::shared();
    EXPECT_EQ(" *-_.", pMgr->getIgnoredChars());
    // A loose lower bound, so the shipped list can change without touching this test.
    EXPECT_GT(pMgr->getWordSet().size(), 50u);
    for (const char* utf8 : {"外挂", "作弊", "私服", "cheat"}) {
        std::string found;
        // The word stands between two other characters, so it has to be found inside a text and at
        // a byte offset of 2.
        EXPECT_TRUE(pMgr->checkText(gbk(std::string("来") + utf8 + "吧"), found)) << utf8;
    }
    // The filter alone answered yes for this harmless text: a hit must be a word of the table.
    for (const char* utf8 : {"今天天气不错", "我们一起去打怪升级吧"}) {
        std::string found = "before";
        // Saying yes by chance is normal for a bloom filter, so checkText must confirm a hit
        // against the word set before it touches the found text.
        EXPECT_FALSE(pMgr->checkText(gbk(utf8), found)) << utf8;
        EXPECT_EQ("before", found) << utf8;
    }
    // The chat's road: UTF-8 to GBK, masked, and back.
    std::string utf8;
    // The words are GBK bytes, so the text has to be converted before filtering. Both bytes of a
    // character are masked together, which leaves valid GBK for the way back.
    KelvoHelper::CKVMethod::mbcs_to_utf8(pMgr->replaceText(gbk("别用外-挂"), "*"), utf8);
    EXPECT_EQ("别用**-**", utf8);
}
