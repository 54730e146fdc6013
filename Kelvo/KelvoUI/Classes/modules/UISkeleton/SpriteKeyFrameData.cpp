/*
 * Keeps one part's key frames in sorted arrays and finds entries in them by frame number. The
 * lookups that bracket a frame or pick the entry in force rely on ascending, distinct frame
 * numbers, so new entries go in through InsertKeyFrame. Image changes live in a dictionary with
 * one array per set name, and a set has to be made before entries can be created in it.
 */
#include "modules/UISkeleton/SpriteKeyFrameData.h"

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "modules/UISkeleton/KeyFrameData.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// Time lines are short: a linear scan suits them.
template <class T>
T* findByFrame(CCArray* pArray, unsigned int uFrame)
{
    // A null array counts as empty, so the search then just answers null.
    unsigned int uCount = pArray ? pArray->count() : 0;
    for (unsigned int i = 0; i < uCount; ++i) {
        T* pEntry = static_cast<T*>(pArray->objectAtIndex(i));
        if (pEntry->getFrame() == uFrame) return pEntry;
    }
    return nullptr;
}

}  // namespace

// Both containers are made with new, so the part holds a reference to each until its destructor
// releases it. The argument is ignored. Tags start at -1, which stands for no tag.
CSpriteKeyFrameData::CSpriteKeyFrameData(unsigned int)
    : m_nTag(-1),
      m_nParentTag(-1),
      m_uFrameCount(1),
      m_uFrameRate(30),
      m_anchorPoint(CCPointZero),
      m_pKeyFrames(new CCArray()),
      m_pFrameAnimations(new CCDictionary())
{
}

CSpriteKeyFrameData::~CSpriteKeyFrameData()
{
    m_pKeyFrames->release();
    m_pFrameAnimations->release();
}

CKeyFrameData* CSpriteKeyFrameData::CreateKeyFrameData(unsigned int uFrame)
{
    CKeyFrameData* pFrame = findByFrame<CKeyFrameData>(m_pKeyFrames, uFrame);
    if (pFrame) return pFrame;
    pFrame = new CKeyFrameData(uFrame);
    InsertKeyFrame(m_pKeyFrames, pFrame);
    // The array has retained the entry, so giving up the creation reference leaves the array as
    // its owner. The returned pointer is borrowed.
    pFrame->release();
    return pFrame;
}

bool CSpriteKeyFrameData::InsertKeyFrame(CCArray* pArray, CKeyFrameBase* pFrame)
{
    if (!pArray || !pFrame) return false;
    unsigned int uCount = pArray->count();
    // Scans from the back for the last earlier entry and inserts right after it. With frames 0, 3,
    // 8 and a new 5, entry 8 is passed, 3 is smaller at i = 2, and the result is 0, 3, 5, 8.
    for (unsigned int i = uCount; i > 0; --i) {
        CKeyFrameBase* pEntry = static_cast<CKeyFrameBase*>(pArray->objectAtIndex(i - 1));
        if (pEntry->getFrame() == pFrame->getFrame()) return false;
        if (pEntry->getFrame() < pFrame->getFrame()) {
            pArray->insertObject(pFrame, i);
            return true;
        }
    }
    // Reached when the array is empty or all its entries are later than the new one.
    pArray->insertObject(pFrame, 0);
    return true;
}

bool CSpriteKeyFrameData::GetKeyFrameData(float fFrame, CKeyFrameData** ppFrom, CKeyFrameData** ppTo)
{
    unsigned int uCount = m_pKeyFrames->count();
    if (uCount == 0 || !ppFrom || !ppTo) return false;
    CKeyFrameData* pFirst = static_cast<CKeyFrameData*>(m_pKeyFrames->objectAtIndex(0));
    CKeyFrameData* pLast = static_cast<CKeyFrameData*>(m_pKeyFrames->objectAtIndex(uCount - 1));
    // A single key frame is settled by the two end checks, so the loop below has at least two to
    // pair up.
    if (fFrame <= (float)pFirst->getFrame()) {
        *ppFrom = *ppTo = pFirst;
        return true;
    }
    if (fFrame >= (float)pLast->getFrame()) {
        *ppFrom = *ppTo = pLast;
        return true;
    }
    for (unsigned int i = 0; i + 1 < uCount; ++i) {
        CKeyFrameData* pFrom = static_cast<CKeyFrameData*>(m_pKeyFrames->objectAtIndex(i));
        CKeyFrameData* pTo = static_cast<CKeyFrameData*>(m_pKeyFrames->objectAtIndex(i + 1));
        // Both ends are inclusive and the first match wins: with frames 0, 10, 20, asking for 10
        // gives the pair 0 and 10, not 10 and 20.
        if ((float)pFrom->getFrame() <= fFrame && fFrame <= (float)pTo->getFrame()) {
            *ppFrom = pFrom;
            *ppTo = pTo;
            return true;
        }
    }
    return false;  // not reached for a sorted time line
}

CKeyFrameAnimation* CSpriteKeyFrameData::CreateKeyFrameAnimation(const char* szSetName, unsigned int uFrame)
{
    CCArray* pSet = GetKeyFrameAnimationArray(szSetName);
    if (!pSet) return nullptr;
    CKeyFrameAnimation* pEntry = findByFrame<CKeyFrameAnimation>(pSet, uFrame);
    if (pEntry) return pEntry;
    pEntry = new CKeyFrameAnimation(uFrame);
    InsertKeyFrame(pSet, pEntry);
    pEntry->release();
    return pEntry;
}

CCArray* CSpriteKeyFrameData::GetKeyFrameAnimationArray(const char* szSetName)
{
    if (!szSetName) return nullptr;
    return static_cast<CCArray*>(m_pFrameAnimations->objectForKey(std::string(szSetName)));
}

CCArray* CSpriteKeyFrameData::CreateKeyFrameAnimationArray(const char* szSetName)
{
    if (!szSetName) return nullptr;
    CCArray* pSet = GetKeyFrameAnimationArray(szSetName);
    if (pSet) return pSet;
    // The array is autoreleased; the dictionary's reference keeps it alive after this call.
    pSet = CCArray::create();
    m_pFrameAnimations->setObject(pSet, std::string(szSetName));
    return pSet;
}

CKeyFrameAnimation* CSpriteKeyFrameData::GetKeyFrameAnimation(CCArray* pSet, unsigned int uFrame)
{
    unsigned int uCount = pSet ? pSet->count() : 0;
    if (uCount == 0) return nullptr;
    // Starting from the first entry covers frames before it. With entries at 5 and 12, frames 3
    // and 11 give the entry at 5, and frame 12 gives the one at 12.
    CKeyFrameAnimation* pInForce = static_cast<CKeyFrameAnimation*>(pSet->objectAtIndex(0));
    for (unsigned int i = 1; i < uCount; ++i) {
        CKeyFrameAnimation* pEntry = static_cast<CKeyFrameAnimation*>(pSet->objectAtIndex(i));
        if (pEntry->getFrame() > uFrame) break;
        pInForce = pEntry;
    }
    return pInForce;
}

void CSpriteKeyFrameData::SetFrameRate(int nRate) { m_uFrameRate = nRate == 0 ? 1u : (unsigned int)nRate; }

// The rate is a public field that can be set without SetFrameRate, hence the second check for 0.
// The default 30 gives about 0.033.
float CSpriteKeyFrameData::GetTicksPerFrame() const { return m_uFrameRate != 0 ? 1.0f / (float)m_uFrameRate : 1.0f; }

}  // namespace KelvoUI
