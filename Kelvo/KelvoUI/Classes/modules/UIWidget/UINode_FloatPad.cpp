/*
 * Wraps a UIFloatLayer, a strip of moving text notes, as a layout widget. createNode makes the
 * layer once and holds a counted reference to it, initNode copies the record's font, offset, speed
 * and line width into it, and the other calls mostly pass straight on to it. The node keeps no
 * copy of the notes, so what freeRes clears has to be added again by its user.
 */
#include "modules/UIWidget/UINode_FloatPad.h"

#include "base/CCConsole.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UINodeData.h"

USING_NS_CC;

namespace KelvoUI {

CUINode_FloatPad::CUINode_FloatPad() : m_pFloatLayer(NULL) {}

CUINode_FloatPad::~CUINode_FloatPad() { CC_SAFE_RELEASE(m_pFloatLayer); }

void CUINode_FloatPad::createNode()
{
    if (m_pFloatLayer) return;
    m_pFloatLayer = UIFloatLayer::create(m_rectAbsolute.size);
    if (!m_pFloatLayer) return;
    // By cocos2d-x convention create returns an autoreleased object; this reference keeps the
    // pointer valid and is the one the destructor gives back.
    m_pFloatLayer->retain();
    setUINode(m_pFloatLayer);
}

void CUINode_FloatPad::initNode()
{
    if (CUINodeData_FloatPad* pData = dynamic_cast<CUINodeData_FloatPad*>(m_pBaseData)) {
        CCAssert(m_pFloatLayer, "m_pFloatLayer");
        if (m_pFloatLayer) {
            m_pFloatLayer->setFontName(pData->m_strFont.c_str());
            m_pFloatLayer->setFontSize(pData->m_fFontSize);
            m_pFloatLayer->setNoteOffset(pData->m_fNoteOffset);
            m_pFloatLayer->setFloatSpeed(pData->m_fFloatSpeed);
            m_pFloatLayer->setDefaultLineWidth(pData->m_fDefaultLineWidth);
        }
    }
    CUINode::initNode();
}

void CUINode_FloatPad::freeRes()
{
    if (m_pFloatLayer) m_pFloatLayer->clearAllNotes();
}

bool CUINode_FloatPad::registerTouch()
{
    if (!CUINode::registerTouch() || !m_pFloatLayer) return false;
    // Through the layer's own flag, so that leaving the stage takes it out of the dispatcher.
    m_pFloatLayer->setTouchEnabled(true);
    m_pFloatLayer->registerWithTouchDispatcher();
    return true;
}

bool CUINode_FloatPad::unregisterTouch()
{
    // The base is unregistered even when there is no layer; the result is true only when the base
    // agreed and a layer exists.
    bool bBase = CUINode::unregisterTouch();
    if (m_pFloatLayer && m_pFloatLayer->isTouchEnabled()) m_pFloatLayer->setTouchEnabled(false);
    return bBase && m_pFloatLayer;
}

void CUINode_FloatPad::updateUISize()
{
    CCAssert(m_pFloatLayer, "m_pFloatLayer");
    if (m_pFloatLayer) m_pFloatLayer->setSelfSize(m_rectAbsolute.size);
}

void CUINode_FloatPad::updateUIExclusiveFlag()
{
    CCAssert(m_pFloatLayer, "m_pFloatLayer");
    if (m_pFloatLayer) m_pFloatLayer->m_nExclusiveLevel = getUIExclusiveLevel();
}

void CUINode_FloatPad::setScriptFunction(const char* szKind, const char* szFunction)
{
    CCAssert(m_pFloatLayer, "m_pFloatLayer");
    if (!m_pFloatLayer || !szKind) return;
    // A null function name becomes an empty one, because building a std::string from null is
    // undefined.
    std::string strFunction = szFunction ? szFunction : "";
    if (std::string(szKind) == "OnLeft")
        m_pFloatLayer->setScriptFunctionOnLeft(strFunction);
    else if (std::string(szKind) == "OnRight")
        m_pFloatLayer->setScriptFunctionOnRight(strFunction);
}

void CUINode_FloatPad::addNewNote(const char* szText, bool bRepeat)
{
    CCAssert(m_pFloatLayer, "m_pFloatLayer");
    if (!m_pFloatLayer) return;
    // Repeat is a setting of the layer, not an argument of the note, so it is set before the note
    // goes in.
    m_pFloatLayer->setRepeat(bRepeat);
    m_pFloatLayer->addNewNote(szText);
}

void CUINode_FloatPad::clearAllNotes()
{
    CCAssert(m_pFloatLayer, "m_pFloatLayer");
    if (m_pFloatLayer) m_pFloatLayer->clearAllNotes();
}

}  // namespace KelvoUI
