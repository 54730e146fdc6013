#ifndef __KV_WEB_VIEW_H__
#define __KV_WEB_VIEW_H__

namespace KelvoHelper {

// A frame of the native views, in whole points.
struct SC_WebViewFrame
{
    int width;
    int height;
    int x;
    int y;
};

// Pixels to whole points: each value divided by the screen scale and truncated; a scale of 0
// counts as 1.
SC_WebViewFrame webViewFrameFromPixels(int width, int height, int x, int y, float scale);

// The game's road to the native web view (the login window's notice page).
class CKVWebView
{
public:
    // Size and centre in pixels of the screen; the page is loaded from the GBK URL.
    static void showWebView(int width, int height, int x, int y, const char* url);
    // Hides the view and empties its page.
    static void hideWebView();
    // The main screen's scale: the content scale factor on the desktop.
    static float screenScale();
};

}  // namespace KelvoHelper

#endif
