#include "Table/WordFilterManager.h"

#include <map>

#include "Liveness/PurgeRegistry.h"
#include "Table/BloomFilter.h"
#include "Table/Table.h"
#include "Table/TableManager.h"
#include "base/CCConsole.h"

namespace {

CWordFilterManager* s_pWordFilterManager = nullptr;

const unsigned int kWordColumn = 1;

}  // namespace

CWordFilterManager* CWordFilterManager::shared()
{
    if (!s_pWordFilterManager) {
        s_pWordFilterManager = new CWordFilterManager();
        ns_PurgeRegistry::registerPurge("CWordFilterManager", &CWordFilterManager::purgeShared);
        s_pWordFilterManager->wordFilterInit();
    }
    return s_pWordFilterManager;
}

void CWordFilterManager::purgeShared()
{
    delete s_pWordFilterManager;
    s_pWordFilterManager = nullptr;
}

bool CWordFilterManager::hasShared()
{
    return s_pWordFilterManager != nullptr;
}

CWordFilterManager::CWordFilterManager() = default;

CWordFilterManager::~CWordFilterManager() = default;

void CWordFilterManager::wordFilterInit()
{
    m_strIgnored.clear();
    m_setWords.clear();
    m_pFilter.reset();
    const CTable* pTable = CTableManager::shared()->getResTabData(E_TAB_FILTERWORD);
    if (!pTable) {
        cocos2d::CCLog("CWordFilterManager::wordFilterInit: no \"filterWord\" table, nothing is filtered");
        return;
    }
    const std::size_t rows = pTable->getRowCount();
    if (rows > 0) m_strIgnored = pTable->getString(0, kWordColumn);

    bloom_parameters params;
    params.projected_element_count = rows > 0 ? rows : 100;
    params.false_positive_probability = static_cast<double>(1.0f / static_cast<float>(params.projected_element_count));
    params.minimum_size = 1;
    params.maximum_size = 1000000;
    params.minimum_number_of_hashes = 1;
    params.maximum_number_of_hashes = 1000000;
    params.random_seed = 1;
    params.compute_optimal_parameters();
    m_pFilter.reset(new bloom_filter(params));

    for (std::size_t row = 1; row < rows; ++row) {
        std::string word = pTable->getString(static_cast<unsigned int>(row), kWordColumn);
        // An empty word would match everywhere and mask nothing.
        if (word.empty()) continue;
        m_pFilter->insert(word);
        m_setWords.insert(std::move(word));
    }
}

bool CWordFilterManager::checkText(const std::string& input, std::string& found) const
{
    if (input.empty()) {
        found.clear();
        return false;
    }
    if (!m_pFilter) return false;
    std::string stripped;
    stripped.reserve(input.size());
    for (char c : input) {
        if (m_strIgnored.find(c) == std::string::npos) stripped.push_back(c);
    }
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(stripped.data());
    const std::size_t n = stripped.size();
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t len = 1; len <= n - j; ++len) {
            // The filter only rules pieces out; a hit is confirmed against the words themselves,
            // or an innocent text would be refused whenever the filter answers falsely.
            if (m_pFilter->contains(pBytes + j, len) && m_setWords.count(stripped.substr(j, len))) {
                found.assign(stripped, j, len);
                return true;
            }
        }
    }
    return false;
}

std::string CWordFilterManager::replaceText(const std::string& input, const std::string& mask) const
{
    std::map<std::size_t, char> removed;
    std::string work;
    work.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (m_strIgnored.find(input[i]) != std::string::npos) {
            removed.emplace(i, input[i]);
        } else {
            work.push_back(input[i]);
        }
    }

    std::string cover;
    for (const std::string& word : m_setWords) {
        // The search goes on after the last masking, so a word made of mask bytes is not found
        // again inside its own mask, and it stops once the masked count covers the text.
        std::size_t from = 0;
        std::size_t masked = 0;
        while (masked < work.size()) {
            const std::size_t at = work.find(word, from);
            if (at == std::string::npos) break;
            if (masked == 0) {
                cover.clear();
                for (std::size_t i = 0; i < word.size(); ++i) cover += mask;
            }
            work.replace(at, word.size(), cover);
            from = at + cover.size();
            masked += word.size();
        }
    }

    // A mask of another length than one byte changes the text's length; a position beyond the
    // end then goes to the end.
    for (const auto& entry : removed) {
        work.insert(entry.first < work.size() ? entry.first : work.size(), 1, entry.second);
    }
    return work;
}
