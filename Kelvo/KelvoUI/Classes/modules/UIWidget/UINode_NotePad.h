#ifndef __KELVO_UI_NODE_NOTEPAD_H__
#define __KELVO_UI_NODE_NOTEPAD_H__

#include <string>
#include <vector>
#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

class CUINoteLayer;
class CUISideBar;
enum E_FontColor : int;

// Widget kind 8: a column of rich-text lines in a fixed rectangle with a side bar, scrolling
// while it overflows. It keeps the texts it was given, so freeing its resources and recreating
// them shows the same lines again.
class CUINode_NotePad : public CUINode
{
public:
    CUINode_NotePad();
    virtual ~CUINode_NotePad();

    E_UINodeType getUINodeType() override { return E_UINodeType_NotePad; }
    bool isRespond() override { return false; }
    void createNode() override;
    void initNode() override;
    void updateUISize() override;
    void updateSideBar(float fPosition, float fLength) override;
    void freeRes() override;
    void recreateRes() override;
    void updateUIExclusiveLevel() override;
    void setOpacity(GLubyte opacity) override;

    void addNewNote(const char* szText);
    // A note shown as the text stands: no colour tags, no written-out "\n". For texts players
    // wrote, which must not be read as markup.
    void addNewPlainNote(const char* szText);
    void clearAllNotes();
    void setTextAlignment(E_UITextAlignment eAlignment);
    void setDefaultTextColor(const cocos2d::ccColor3B& color);
    void setDefaultTextColor(E_FontColor eColor);
    // Whether the texts since the last clearing took two lines or more.
    bool getIsNextLine();

    CUINoteLayer* getNoteLayer() const { return m_pNoteLayer; }
    CUISideBar* getSideBar() const { return m_pSideBar; }
    const std::vector<std::string>& getTexts() const { return m_vecText; }
    float getSideBarWidth() const { return m_fSideBarWidth; }

private:
    CUINoteLayer* m_pNoteLayer;
    CUISideBar* m_pSideBar;
    std::string m_strSideBarImage;
    std::string m_strSideBarBaseImage;
    float m_fSideBarWidth;
    std::vector<std::string> m_vecText;
    std::vector<bool> m_vecPlain;  // per text: added as a plain note
};

}  // namespace KelvoUI

#endif
