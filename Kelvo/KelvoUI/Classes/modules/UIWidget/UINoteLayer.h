#ifndef __KELVO_UI_NOTE_LAYER_H__
#define __KELVO_UI_NOTE_LAYER_H__

#include <string>
#include "modules/UIWidget/UIDefine.h"
#include "scene/CCLayer.h"

namespace cocos2d {
class CCSprite;
}

namespace KelvoUI {

// The body of a note pad: rich texts cut into line labels, stacked top to bottom in a container
// that rests by the push alignment. While the column overflows the layer it clips, takes
// touches (swallowing, at -128) and scrolls between fixed limits, without a rubber band.
class CUINoteLayer : public cocos2d::CCLayer
{
public:
    CUINoteLayer();
    virtual ~CUINoteLayer();
    static CUINoteLayer* create(const cocos2d::CCSize& size);

    // The first size given is kept: each added text lays the lines out in it again.
    void setSelfSize(const cocos2d::CCSize& size);
    void setFontName(const char* szFontName);
    void setFontSize(float fSize) { m_fFontSize = fSize; }
    void setNoteOffset(float fOffset);
    void setTextAlignment(E_UITextAlignment eAlignment);
    void setPushAlignment(E_UIPushAlignment eAlignment);
    // These apply to texts added later.
    void setDefaultLineWidth(float fWidth) { m_fDefaultLineWidth = fWidth; }
    void setDefaultTextColor(const cocos2d::ccColor3B& color) { m_colorDefaultText = color; }
    void setDefaultShadowColor(const cocos2d::ccColor3B& color) { m_colorDefaultShadow = color; }
    void setDefaultLineColor(const cocos2d::ccColor3B& color) { m_colorDefaultLine = color; }

    // Cuts the marked-up text into lines of the layer's width and adds them below the others;
    // a plain text is cut as it stands, without markup.
    void addNewNote(const char* szText, bool bPlainText = false);
    void addNote(cocos2d::CCSprite* pLine);
    void updateAllItemPos();
    // Scrolling under way goes on and the touch registration stays.
    void clearAllNotes();
    void updateSideBar();

    virtual void RegisterWithTouchDispatcher();
    virtual void UnregisterWithTouchDispatcher();
    virtual void setOpacity(GLubyte opacity);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void updateSelfPos(float dt);
    void visit() override;

    cocos2d::CCNode* getNoteContainer() const { return m_pNoteContainer; }
    const std::string& getFontName() const { return m_strFontName; }
    float getFontSize() const { return m_fFontSize; }
    float getNoteOffset() const { return m_fNoteOffset; }
    float getContentHeight() const { return m_fContentHeight; }
    E_UIPushAlignment getPushAlignment() const { return m_ePushAlignment; }
    E_UITextAlignment getTextAlignment() const { return m_eTextAlignment; }
    float getDefaultLineWidth() const { return m_fDefaultLineWidth; }
    const cocos2d::ccColor3B& getDefaultTextColor() const { return m_colorDefaultText; }
    bool isScrollable() const { return m_bScrollable; }
    bool isRegistered() const { return m_bRegistered; }
    bool isMoreThanOneLine() const { return m_bMoreThanOneLine; }
    float getMoveSpeed() const { return m_fMoveSpeed; }
    const cocos2d::CCSize& getSelfSize() const { return m_sizeSelf; }
    // Where the container rests with c' placed, and its scroll limits for the content height.
    float getRestY(float fPlacedHeight) const;
    float getHighestY() const;
    float getLowestY() const;

private:
    void placeLine(cocos2d::CCNode* pLine);
    void updateScrollable();
    void tellParentSideBar(float fPosition, float fLength);
    void unscheduleSelfPos();

    cocos2d::CCNode* m_pNoteContainer;
    std::string m_strFontName;
    float m_fFontSize;
    float m_fNoteOffset;
    float m_fContentHeight;
    E_UIPushAlignment m_ePushAlignment;
    E_UITextAlignment m_eTextAlignment;
    float m_fRealLineWidth;
    float m_fDefaultLineWidth;
    cocos2d::ccColor3B m_colorDefaultText;
    cocos2d::ccColor3B m_colorDefaultShadow;
    cocos2d::ccColor3B m_colorDefaultLine;
    float m_fMoveSpeed;
    float m_fMoveDirection;
    bool m_bScrollable;
    bool m_bRegistered;
    bool m_bMoreThanOneLine;
    cocos2d::CCSize m_sizeSelf;
};

}  // namespace KelvoUI

#endif
