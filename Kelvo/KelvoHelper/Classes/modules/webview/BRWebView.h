#ifndef __BR_WEB_VIEW_H__
#define __BR_WEB_VIEW_H__

#include <string>

// The desktop stand-in of the native web view laid over the GL view. It has no page to draw:
// it keeps what a phone would show (visibility, frame, centre, page) and logs each showing.
class BRWebView
{
public:
    // The shared view, made hidden on first use.
    static BRWebView* sharedInstance();
    // Tests: drops the shared view so the next use starts afresh.
    static void purgeSharedInstance();

    // Values in points. Shows the page at that size centred on (posX, posY); a null URL does
    // nothing. The URL is GBK text.
    void showWebViewWidth(int width, int height, int posX, int posY, const char* urlString);
    // Hides the view and empties the page, so an old page never shows on the next showing.
    void hide();

    bool isShown() const { return m_bShown; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    int centerX() const { return m_nCenterX; }
    int centerY() const { return m_nCenterY; }
    // The page loaded now (UTF-8); empty after hide.
    const std::string& url() const { return m_strURL; }
    int loadCount() const { return m_nLoadCount; }

private:
    BRWebView();

    bool m_bShown;
    int m_nWidth;
    int m_nHeight;
    int m_nCenterX;
    int m_nCenterY;
    std::string m_strURL;
    int m_nLoadCount;
};

#endif
