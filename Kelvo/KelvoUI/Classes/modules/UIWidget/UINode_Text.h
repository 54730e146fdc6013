#ifndef __KELVO_UI_NODE_TEXT_H__
#define __KELVO_UI_NODE_TEXT_H__

#include <map>
#include <string>
#include "modules/UIWidget/UINode.h"
#include "text_input/CCTextFieldTTF.h"
#include "touch/CCTouchDelegateProtocol.h"

namespace KelvoUI {

class CUITextFieldTTF;

// The fonts layouts name by their display names.
enum E_FontName : int
{
    E_FontName_ArialRoundedMT = 0,
    E_FontName_HYE4GJ,
    E_FontName_YouYuan,
    E_FontName_SimHei,
    E_FontName_FZCuQian_M17S,
    E_FontName_DFYuanW7_GBK,
    E_FontName_Count
};

// The named text colours of the toolkit.
enum E_FontColor : int
{
    E_FontColor_White = 0,      // 255 255 255
    E_FontColor_LightYellow,    // 255 255 181
    E_FontColor_PaleYellow,     // 255 255 144
    E_FontColor_Amber,          // 255 192 1
    E_FontColor_Gold,           // 254 203 46
    E_FontColor_Cream,          // 240 232 211
    E_FontColor_Lemon,          // 228 255 0
    E_FontColor_YellowGreen,    // 190 253 0
    E_FontColor_Chartreuse,     // 175 255 1
    E_FontColor_DarkRed,        // 147 11 0
    E_FontColor_Brown,          // 80 61 46
    E_FontColor_Black,          // 0 0 0
    E_FontColor_Count
};

// White for a value that names no colour.
cocos2d::ccColor3B get_ccColor3B_byEnumColor(E_FontColor eColor);

namespace ns_UINode_Text {

// Display names (UTF-8) and the names the platform renderer knows.
extern const char* const c_szCN_ArialRoundedMT;
extern const char* const c_szCN_HYE4GJ;
extern const char* const c_szCN_YouYuan;
extern const char* const c_szCN_SimHei;
extern const char* const c_szCN_FZCuQian_M17S;
extern const char* const c_szCN_DFYuanW7_GBK;
extern const char* const c_szEN_ArialRoundedMT;
extern const char* const c_szEN_HYE4GJ;
extern const char* const c_szEN_YouYuan;
extern const char* const c_szEN_SimHei;
extern const char* const c_szEN_FZCuQian_M17S;
extern const char* const c_szEN_DFYuanW7_GBK;

struct SC_FontName
{
    E_FontName eFontName;
    std::string strSysFontName;
    std::string strMbcsName;  // the display name in GBK, as layout records hold font names
    std::string strUtf8Name;
};

// Built on first use and kept for the process.
const std::map<E_FontName, SC_FontName>& getMapSCFont();

}  // namespace ns_UINode_Text

// The text widget ("UIText"): a label, or with a record that is not read-only an input field
// that takes touches on its rectangle, opens and closes the keyboard and can shift another
// widget out of the keyboard's way while it is open. The field's delegate is set exactly while
// the widget is registered for touches, so it is the sign that the widget is editable.
class CUINode_Text : public CUINode, public cocos2d::CCTextFieldDelegate, public cocos2d::CCTouchDelegate
{
public:
    CUINode_Text();
    virtual ~CUINode_Text();

    void onEnter() override;
    void onExit() override;
    void setOpacity(GLubyte opacity) override;
    const cocos2d::ccColor3B& getColor() override;
    void setColor(const cocos2d::ccColor3B& color) override;
    E_UINodeType getUINodeType() override { return E_UINodeType_Text; }
    void createNode() override;
    void initNode() override;
    void updateUIExclusiveLevel() override;
    bool isCanTouch() override;
    bool registerTouch() override;
    bool unregisterTouch() override;
    void updateUISize() override;
    bool isRespond() override;
    // Opens the keyboard.
    void onActivate() override;

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // Null texts are ignored.
    void setText(const char* szText);
    void setText(int nValue);
    const char* getText();
    // A non-empty placeholder empties the input.
    void setPlaceHolder(const char* szText);
    void setInputMask(bool bMask);
    void setBlinkLabelColor(const cocos2d::ccColor3B& color);
    // The flag has no effect.
    void setInputCountLimit(int nLimit, bool bFlag = false);
    // A text wider than the widget's box is drawn smaller, in one line or wrapped to the box, at
    // the largest size up to the layout's that fits (a player's name of the longest length). A
    // page set up again from its layout draws its texts as laid out.
    void setFitToBox(bool bFit);
    void setReadOnly(bool bReadOnly);
    bool isReadOnly() const { return m_bReadOnly; }
    // Closes the keyboard of an editable widget; a shifted node stays where it is.
    void detachWithIME();
    // The node (not owned) moves by (fShiftX, fShiftY) while the keyboard is open and back to
    // its home position on a touch elsewhere.
    void setObjectAndPos(CUINode* pNode, const cocos2d::CCPoint& ptHome, float fShiftX, float fShiftY);
    CUITextFieldTTF* getTextField() const { return m_pTextField; }

private:
    bool isEditable();
    void adjustTextPosWhenShowIME();
    void restoreTextPosWhenHideIME();

    bool m_bReadOnly;
    CUITextFieldTTF* m_pTextField;  // one reference held from createNode to the destructor
    CUINode* m_pMoveNode;
    cocos2d::CCPoint m_ptMoveNodeHome;
    float m_fShiftX;
    float m_fShiftY;
};

}  // namespace KelvoUI

#endif
