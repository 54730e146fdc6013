#ifndef __BR_UI_TEXT_VIEW_H__
#define __BR_UI_TEXT_VIEW_H__

#include <string>

// The desktop stand-in of the native multi-line text view laid over the GL view. It keeps
// what a phone would show (visibility, frame, centre, text, keyboard) and logs each showing.
class BRUITextView
{
public:
    static BRUITextView* sharedInstance();
    // Tests: drops the shared view so the next use starts afresh.
    static void purgeSharedInstance();

    // Values in points. Shows an empty text view at that size centred on (posX, posY) with
    // the keyboard open. The limit count is kept; nothing limits the text by it.
    void showTextWidth(int width, int height, int posX, int posY, int limitCount);
    // Hides the view and closes its keyboard; the text stays.
    void hide();

    // The current text (UTF-8), or null when it is empty.
    const char* GetTextViewText() const;
    // Sets the text from GBK; null empties it.
    void SetTextContent(const char* text);

    bool isShown() const { return m_bShown; }
    bool isKeyboardOpen() const { return m_bKeyboardOpen; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    int centerX() const { return m_nCenterX; }
    int centerY() const { return m_nCenterY; }
    int limitCount() const { return m_nLimitCount; }

private:
    BRUITextView();

    bool m_bShown;
    bool m_bKeyboardOpen;
    int m_nWidth;
    int m_nHeight;
    int m_nCenterX;
    int m_nCenterY;
    int m_nLimitCount;
    std::string m_strText;
};

#endif
