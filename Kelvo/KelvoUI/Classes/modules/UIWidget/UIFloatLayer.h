#ifndef __KELVO_UI_FLOAT_LAYER_H__
#define __KELVO_UI_FLOAT_LAYER_H__

#include <cstddef>
#include <string>
#include "scene/CCLayer.h"

namespace cocos2d {
class CCLabelTTF;
}

namespace KelvoUI {

class CUILabelTTF;

// The label a line goes to.
enum EnumLabelTurn
{
    EnumLabelTurn_Second = 0,
    EnumLabelTurn_First = 1,
};

// A clipped marquee strip: a rich-text note floats in from the right edge one line at a time,
// two labels taking turns so that each line follows the previous one. A first line enters with
// a skew wobble; a repeating note starts again after its last line, and a one-line note that
// fits stays. Without repeating, the layer falls idle once the note has scrolled away. The rest
// of the note is kept here and parsed again for each line, so other users of the shared parser
// cannot change it.
class UIFloatLayer : public cocos2d::CCLayer
{
public:
    UIFloatLayer();
    virtual ~UIFloatLayer();
    // Autoreleased, with the engine layer's touch handling on (a standard delegate that takes
    // no touch).
    static UIFloatLayer* create(const cocos2d::CCSize& size);

    void visit() override;

    CC_SYNTHESIZE(float, m_fNoteOffset, NoteOffset);
    CC_SYNTHESIZE(float, m_fFontSize, FontSize);
    CC_SYNTHESIZE(float, m_fRealLineWidth, RealLineWidth);
    CC_SYNTHESIZE(float, m_fDefaultLineWidth, DefaultLineWidth);
    CC_SYNTHESIZE(float, m_fFloatSpeed, FloatSpeed);
    CC_SYNTHESIZE(float, m_fNoteInterval, NoteInterval);
    CC_SYNTHESIZE_PASS_BY_REF(cocos2d::ccColor3B, m_colorDefaultText, DefaultTextColor);
    CC_SYNTHESIZE_PASS_BY_REF(cocos2d::ccColor3B, m_colorDefaultShadow, DefaultShadowColor);
    CC_SYNTHESIZE_PASS_BY_REF(cocos2d::ccColor3B, m_colorDefaultLine, DefaultLineColor);
    CC_SYNTHESIZE(int, m_nCurrentTextColor, CurrentTextColor);
    CC_SYNTHESIZE(int, m_nCurrentShadowColor, CurrentShadowColor);
    CC_SYNTHESIZE(int, m_nCurrentLineColor, CurrentLineColor);
    CC_SYNTHESIZE_PASS_BY_REF(std::string, m_strScriptFunctionOnLeft, ScriptFunctionOnLeft);
    CC_SYNTHESIZE_PASS_BY_REF(std::string, m_strScriptFunctionOnRight, ScriptFunctionOnRight);
    CC_SYNTHESIZE_PASS_BY_REF(std::string, m_strFloatText, FloatText);

public:
    void setSelfSize(const cocos2d::CCSize& size);
    // Replaces the note to come; the first label starts the new note at once.
    void addNewNote(const char* szText);
    // Stops and hides both labels; the note itself stays.
    void clearAllNotes();
    // Measures the characters of a note's first line into the shared parser, which keeps each
    // character's size: the note added on a later frame finds them measured. Shows nothing.
    void measureAhead(const char* szText);
    // Makes the first line of a note ahead, as addNewNote would on this layer, and keeps its
    // picture: a layer like this one (font, size, widths, colours) that adds the same note later
    // shows the kept picture instead of rendering the line on that frame. A kept line is taken
    // once; the oldest go beyond a few, and all go with the director's caches.
    void prepareNoteAhead(const char* szText);
    static size_t keptNoteCount();
    static void dropKeptNotes();
    void setFontName(const char* szFontName);
    const std::string& getFontName() const { return m_strFontName; }
    void setRepeat(bool bRepeat) { m_bRepeat = bRepeat; }
    bool isRepeat() const { return m_bRepeat; }
    const std::string& getNoteText() const { return m_strNoteText; }
    // By turn; null before the first note.
    CUILabelTTF* getLabel(EnumLabelTurn eTurn) const { return m_pLabel[eTurn == EnumLabelTurn_First ? 0 : 1]; }

protected:
    void initLabels();
    // Shows the next line of the note on the label of the turn; false when none is shown.
    bool resetAnoterLabel(EnumLabelTurn eTurn, bool bFirst);
    void addNewLabel(cocos2d::CCLabelTTF* pLabel, cocos2d::CCLabelTTF* pOther, bool bFirst);
    void onRight(cocos2d::CCNode* pNode);
    void onLeft(cocos2d::CCNode* pNode);
    void doLeft(cocos2d::CCNode* pNode);
    void beforeDraw();

private:
    void prepareParser();
    // Cuts the first line of the text into the shared parser with this layer's font and
    // colours, the text starting in the colour given; false when no line is cut.
    bool cutLine(const std::string& strText, int nTextColor);
    // What a line cut from the text takes from this layer, with the text colour it starts in.
    std::string lineKey(const std::string& strText, int nTextColor) const;
    void runScriptFunction(const std::string& strFunction);

    std::string m_strNoteText;
    bool m_bRepeat;
    std::string m_strFontName;
    CUILabelTTF* m_pLabel[2];  // tags 0 and 1
};

}  // namespace KelvoUI

#endif
