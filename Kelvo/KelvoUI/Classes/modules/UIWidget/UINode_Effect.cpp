/*
 * Loads one particle system from a file into the widget and can drop and rebuild it. Loading goes
 * through setEffectByFile and removal of a loaded system through dropEffect, so m_pEffect is
 * either null or holds the reference made by new.
 */
#include "modules/UIWidget/UINode_Effect.h"

#include "modules/UIWidget/UINodeData.h"
#include "particle_nodes/CCParticleSystemQuad.h"

USING_NS_CC;

namespace KelvoUI {

CUINode_Effect::CUINode_Effect() : m_pEffect(nullptr) {}

CUINode_Effect::~CUINode_Effect()
{
    if (m_pEffect) m_pEffect->autorelease();
}

void CUINode_Effect::initNode()
{
    if (CUINodeData_Effect* pData = dynamic_cast<CUINodeData_Effect*>(m_pBaseData)) {
        setEffectByFile(pData->m_strEffectFile.c_str());
        updateUISize();
    }
    CUINode::initNode();
}

void CUINode_Effect::dropEffect()
{
    if (!m_pEffect) return;
    removeChild(m_pEffect, true);
    // autorelease keeps the system alive until the pool is drained, after the pointer is cleared.
    m_pEffect->autorelease();
    m_pEffect = nullptr;
}

void CUINode_Effect::setEffectByFile(const char* file)
{
    if (!file || m_strEffectFile == file) return;
    dropEffect();
    CCParticleSystem* pEffect = new CCParticleSystemQuad();
    m_pEffect = pEffect;
    setUINode(pEffect);
    if (!pEffect->initWithFile(file)) {
        removeChild(pEffect, true);
        pEffect->release();
        m_pEffect = nullptr;
        return;
    }
    pEffect->setAnchorPoint(ccp(0, 0));
    pEffect->setPosition(ccp(0, 0));
    pEffect->stopSystem();
    m_strEffectFile = file;
}

void CUINode_Effect::freeRes() { dropEffect(); }

void CUINode_Effect::recreateRes()
{
    if (m_strEffectFile.empty()) return;
    std::string strFile = m_strEffectFile;
    // setEffectByFile returns early for the current name, so the name is cleared first; the copy
    // keeps the text for the call.
    m_strEffectFile.clear();
    setEffectByFile(strFile.c_str());
}

}  // namespace KelvoUI
