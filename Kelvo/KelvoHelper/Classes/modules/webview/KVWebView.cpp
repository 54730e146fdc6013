/*
 * Converts pixel frames to points with the director's content scale factor and passes them on to
 * the shared web view.
 */
#include "modules/webview/KVWebView.h"

#include "director/CCDirector.h"
#include "modules/webview/BRWebView.h"

namespace KelvoHelper {

SC_WebViewFrame webViewFrameFromPixels(int width, int height, int x, int y, float scale)
{
    // Guards the divisions below against zero.
    if (scale == 0.0f) scale = 1.0f;
    SC_WebViewFrame frame;
    // The cast truncates toward zero: at scale 2, 101 pixels become 50 points and -101 become -50.
    frame.width = (int)(width / scale);
    frame.height = (int)(height / scale);
    frame.x = (int)(x / scale);
    frame.y = (int)(y / scale);
    return frame;
}

void CKVWebView::showWebView(int width, int height, int x, int y, const char* url)
{
    SC_WebViewFrame frame = webViewFrameFromPixels(width, height, x, y, screenScale());
    BRWebView::sharedInstance()->showWebViewWidth(frame.width, frame.height, frame.x, frame.y, url);
}

void CKVWebView::hideWebView() { BRWebView::sharedInstance()->hide(); }

float CKVWebView::screenScale() { return cocos2d::CCDirector::sharedDirector()->getContentScaleFactor(); }

}  // namespace KelvoHelper
