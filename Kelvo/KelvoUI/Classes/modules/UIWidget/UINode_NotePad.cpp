/*
 * Shows lines of text in a note layer beside a side bar, and remembers each line so that it can be
 * shown again. A note is recorded in two vectors, its text and whether it is plain, and then
 * handed to the layer. freeRes empties the layer but leaves the vectors, and recreateRes plays
 * them back in order; clearAllNotes empties both sides. The two vectors share their index, so they
 * must grow and be cleared together.
 */
#include "modules/UIWidget/UINode_NotePad.h"

#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "modules/UIWidget/UISideBar.h"

USING_NS_CC;

namespace KelvoUI {

// The bar is 6 wide until initNode takes the record's width; updateUISize is what hands the width
// to the bar.
CUINode_NotePad::CUINode_NotePad() : m_pNoteLayer(NULL), m_pSideBar(NULL), m_fSideBarWidth(6.0f) {}

CUINode_NotePad::~CUINode_NotePad()
{
    CC_SAFE_RELEASE(m_pNoteLayer);
    CC_SAFE_RELEASE(m_pSideBar);
}

void CUINode_NotePad::createNode()
{
    if (!m_pNoteLayer) {
        m_pNoteLayer = CUINoteLayer::create(m_rectAbsolute.size);
        m_pNoteLayer->retain();
        setUINode(m_pNoteLayer);
    }
    if (!m_pSideBar) {
        m_pSideBar = CUISideBar::create();
        m_pSideBar->retain();
        setUINode(m_pSideBar);
    }
}

void CUINode_NotePad::initNode()
{
    CUINodeData_NotePad* pData = dynamic_cast<CUINodeData_NotePad*>(m_pBaseData);
    if (pData && m_pNoteLayer) {
        if (!pData->m_strSideBarFile.empty()) m_strSideBarImage = pData->m_strSideBarFile;
        if (!pData->m_strSideBarBaseFile.empty()) m_strSideBarBaseImage = pData->m_strSideBarBaseFile;
        if (m_pSideBar) m_pSideBar->setImages(pData->m_strSideBarFile, pData->m_strSideBarBaseFile, false);
        m_fSideBarWidth = pData->m_fSideBarWidth;
        m_pNoteLayer->setFontName(pData->m_strFont.c_str());
        m_pNoteLayer->setFontSize(pData->m_fFontSize);
        m_pNoteLayer->setNoteOffset(pData->m_fNoteOffset);
        m_pNoteLayer->setPushAlignment((E_UIPushAlignment)pData->m_ePushAlignment);
        m_pNoteLayer->setTextAlignment((E_UITextAlignment)pData->m_eTextAlignment);
        m_pNoteLayer->setDefaultLineWidth(pData->m_fRimWidth);
        m_pNoteLayer->setDefaultTextColor(pData->m_colorText);
    }
    CUINode::initNode();
}

void CUINode_NotePad::updateUISize()
{
    if (m_pSideBar) m_pSideBar->setAllSize(m_fSideBarWidth, m_rectAbsolute.size, true);
    if (m_pNoteLayer) m_pNoteLayer->setSelfSize(m_rectAbsolute.size);
}

void CUINode_NotePad::updateSideBar(float fPosition, float fLength)
{
    if (m_pSideBar) m_pSideBar->updateBar(fPosition, fLength);
}

void CUINode_NotePad::freeRes()
{
    if (m_pNoteLayer) m_pNoteLayer->clearAllNotes();
    if (m_pSideBar) m_pSideBar->clearImages();
}

void CUINode_NotePad::recreateRes()
{
    if (m_pNoteLayer) {
        // After addNewNote("a") and addNewPlainNote("b") the vectors hold {"a", "b"} and {false,
        // true}, so the layer gets ("a", false) and then ("b", true). The loop only adds, so it
        // counts on freeRes having emptied the layer first.
        for (size_t i = 0; i < m_vecText.size(); ++i) m_pNoteLayer->addNewNote(m_vecText[i].c_str(), m_vecPlain[i]);
    }
    if (m_pSideBar) m_pSideBar->setImages(m_strSideBarImage, m_strSideBarBaseImage, true);
}

void CUINode_NotePad::updateUIExclusiveLevel()
{
    if (m_pNoteLayer) m_pNoteLayer->m_nExclusiveLevel = getUIExclusiveLevel();
}

void CUINode_NotePad::setOpacity(GLubyte opacity)
{
    // Reaches the note layer alone; the side bar and the base class aren't told.
    if (m_pNoteLayer) m_pNoteLayer->setOpacity(opacity);
}

void CUINode_NotePad::addNewNote(const char* szText)
{
    // A null text is recorded as an empty string, since a std::string can't be built from null. A
    // note added before createNode is only recorded, and shows once recreateRes runs.
    m_vecText.push_back(szText ? szText : "");
    m_vecPlain.push_back(false);
    if (m_pNoteLayer) m_pNoteLayer->addNewNote(szText);
}

void CUINode_NotePad::addNewPlainNote(const char* szText)
{
    m_vecText.push_back(szText ? szText : "");
    m_vecPlain.push_back(true);
    if (m_pNoteLayer) m_pNoteLayer->addNewNote(szText, true);
}

void CUINode_NotePad::clearAllNotes()
{
    m_vecText.clear();
    m_vecPlain.clear();
    if (m_pNoteLayer) m_pNoteLayer->clearAllNotes();
}

void CUINode_NotePad::setTextAlignment(E_UITextAlignment eAlignment)
{
    // The node keeps no copy of the alignment: set before createNode it is lost, and a later
    // initNode replaces it with the record's. The default text colour behaves the same way.
    if (m_pNoteLayer) m_pNoteLayer->setTextAlignment(eAlignment);
}

void CUINode_NotePad::setDefaultTextColor(const ccColor3B& color)
{
    if (m_pNoteLayer) m_pNoteLayer->setDefaultTextColor(color);
}

void CUINode_NotePad::setDefaultTextColor(E_FontColor eColor) { setDefaultTextColor(get_ccColor3B_byEnumColor(eColor)); }

bool CUINode_NotePad::getIsNextLine() { return m_pNoteLayer && m_pNoteLayer->isMoreThanOneLine(); }

}  // namespace KelvoUI
