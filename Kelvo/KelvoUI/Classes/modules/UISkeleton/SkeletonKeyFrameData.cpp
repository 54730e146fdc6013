/*
 * Holds the parts of one skeleton in an array, finds them by tag or index, and derives the tree
 * from the parent tag stored in each. Lookups by tag scan the array, and creation goes through the
 * same lookup, so asking again for a known tag returns the existing part. The root and child lists
 * are not kept up to date by creation; they have to be refreshed after the parent tags are set.
 */
#include "modules/UISkeleton/SkeletonKeyFrameData.h"

#include <climits>
#include "base/CCArray.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"

USING_NS_CC;

namespace KelvoUI {

namespace {
// Shared by every skeleton; gives parts named with tag -1 a tag of their own.
int s_nPartCounter = 0;
}  // namespace

CSkeletonKeyFrameData::CSkeletonKeyFrameData(const std::string& strName)
    : m_strName(strName), m_uFrameCount(1), m_uFrameRate(30), m_pParts(new CCArray())
{
}

CSkeletonKeyFrameData::~CSkeletonKeyFrameData() { m_pParts->release(); }

#ifdef TARNELS_TEST_HOOKS
void CSkeletonKeyFrameData::resetPartCounterForTest(int nValue) { s_nPartCounter = nValue; }
#endif

CSpriteKeyFrameData* CSkeletonKeyFrameData::CreateSpriteKeyFrameData(int nTag, unsigned int uUnused)
{
    CSpriteKeyFrameData* pPart = GetSpriteKeyFrameDataByTag(nTag);
    if (pPart) return pPart;
    // Saturates instead of overflowing on a file that names the largest tag.
    if (s_nPartCounter < INT_MAX) ++s_nPartCounter;
    // The counter is first raised past the highest tag in use. With the counter at 5 after the
    // step above and parts tagged 3 and 9, the 9 lifts it to 10, which becomes the new tag.
    if (nTag == -1) {
        unsigned int uCount = m_pParts->count();
        for (unsigned int i = 0; i < uCount; ++i) {
            int nTaken = static_cast<CSpriteKeyFrameData*>(m_pParts->objectAtIndex(i))->m_nTag;
            if (nTaken >= s_nPartCounter) s_nPartCounter = nTaken < INT_MAX ? nTaken + 1 : INT_MAX;
        }
        nTag = s_nPartCounter;
    }
    pPart = new CSpriteKeyFrameData(uUnused);
    pPart->m_nTag = nTag;
    m_pParts->addObject(pPart);
    // From here the array's reference keeps the part alive.
    pPart->release();
    return pPart;
}

CSpriteKeyFrameData* CSkeletonKeyFrameData::GetSpriteKeyFrameDataByTag(int nTag)
{
    unsigned int uCount = m_pParts->count();
    for (unsigned int i = 0; i < uCount; ++i) {
        CSpriteKeyFrameData* pPart = static_cast<CSpriteKeyFrameData*>(m_pParts->objectAtIndex(i));
        if (pPart->m_nTag == nTag) return pPart;
    }
    return nullptr;
}

unsigned int CSkeletonKeyFrameData::GetSpriteKeyFrameDataNum() const { return m_pParts->count(); }

CSpriteKeyFrameData* CSkeletonKeyFrameData::GetSpriteKeyFrameDataByIndex(unsigned int uIndex)
{
    if (uIndex >= m_pParts->count()) return nullptr;
    return static_cast<CSpriteKeyFrameData*>(m_pParts->objectAtIndex(uIndex));
}

void CSkeletonKeyFrameData::RefreshNodeTierInfo()
{
    m_vecRootTag.clear();
    unsigned int uCount = m_pParts->count();
    // Cleared in a pass of its own, because a child may stand before its parent in the array;
    // clearing in the filling loop would wipe children already added.
    for (unsigned int i = 0; i < uCount; ++i) static_cast<CSpriteKeyFrameData*>(m_pParts->objectAtIndex(i))->m_vecChildTag.clear();
    for (unsigned int i = 0; i < uCount; ++i) {
        CSpriteKeyFrameData* pPart = static_cast<CSpriteKeyFrameData*>(m_pParts->objectAtIndex(i));
        // A part whose parent tag matches no part ends up in neither list.
        if (pPart->m_nParentTag == -1) {
            m_vecRootTag.push_back(pPart->m_nTag);
        } else if (CSpriteKeyFrameData* pParent = GetSpriteKeyFrameDataByTag(pPart->m_nParentTag)) {
            pParent->m_vecChildTag.push_back(pPart->m_nTag);
        }
    }
}

// The rate serves as a divisor for the duration, hence no 0.
void CSkeletonKeyFrameData::SetFrameRate(int nRate) { m_uFrameRate = nRate == 0 ? 1u : (unsigned int)nRate; }

}  // namespace KelvoUI
