/*
 * Holds one skeleton sprite and the name of the file it was last given. The layout record supplies
 * the first name, setSkeletonWithFile replaces it, and recreateRes loads whichever came last.
 * freeRes leaves the name alone for that reason.
 */
#include "modules/UIWidget/UINode_Skeleton.h"

#include "modules/UISkeleton/SkeletonSprite.h"
#include "modules/UIWidget/UINodeData.h"

namespace KelvoUI {

CUINode_Skeleton::CUINode_Skeleton() : m_pSkeletonSprite(nullptr) {}

CUINode_Skeleton::~CUINode_Skeleton() { CC_SAFE_RELEASE(m_pSkeletonSprite); }

void CUINode_Skeleton::createNode()
{
    if (m_pSkeletonSprite) return;
    m_pSkeletonSprite = new CSkeletonSprite();
    setUINode(m_pSkeletonSprite);
}

void CUINode_Skeleton::initNode()
{
    // Without the sprite even the base class's initNode is skipped, so createNode must come first.
    if (!m_pSkeletonSprite) return;
    if (CUINodeData_Skeleton* pData = dynamic_cast<CUINodeData_Skeleton*>(m_pBaseData)) {
        m_pSkeletonSprite->InitWithSkeletonParts(pData->m_strSkeletonFile.c_str(), nullptr);
        m_strFileName = pData->m_strSkeletonFile;
        updateUISize();
    }
    CUINode::initNode();
}

void CUINode_Skeleton::setSkeletonWithFile(const char* fileName)
{
    // A call before createNode is ignored entirely: the name isn't recorded for a later load
    // either.
    if (!fileName || !m_pSkeletonSprite) return;
    m_pSkeletonSprite->InitWithSkeletonParts(fileName, nullptr);
    m_strFileName = fileName;
}

void CUINode_Skeleton::playAction(bool finishClean)
{
    if (m_pSkeletonSprite) m_pSkeletonSprite->PlayAction(true, finishClean, -1);
}

void CUINode_Skeleton::setActionLoop(bool loop)
{
    if (m_pSkeletonSprite) m_pSkeletonSprite->SetActionLoop(loop);
}

void CUINode_Skeleton::freeRes()
{
    if (m_pSkeletonSprite) m_pSkeletonSprite->InitWithSkeletonParts("", nullptr);
}

void CUINode_Skeleton::recreateRes()
{
    if (m_pSkeletonSprite && !m_strFileName.empty()) m_pSkeletonSprite->InitWithSkeletonParts(m_strFileName.c_str(), nullptr);
}

}  // namespace KelvoUI
