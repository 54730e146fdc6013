/*
 * Keeps the state of a single web view in a shared object created on first use; each showing
 * replaces the frame and the page, and hiding drops the page but keeps the frame.
 */
#include "modules/webview/BRWebView.h"

#include <memory>
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"

namespace {
std::unique_ptr<BRWebView> s_sharedWebView;
}

BRWebView::BRWebView()
    : m_bShown(false), m_nWidth(0), m_nHeight(0), m_nCenterX(0), m_nCenterY(0), m_nLoadCount(0)
{
}

BRWebView* BRWebView::sharedInstance()
{
    if (!s_sharedWebView) s_sharedWebView.reset(new BRWebView());
    return s_sharedWebView.get();
}

void BRWebView::purgeSharedInstance() { s_sharedWebView.reset(); }

void BRWebView::showWebViewWidth(int width, int height, int posX, int posY, const char* urlString)
{
    // Leaves before any field changes, so a view already shown keeps its page and load count.
    if (urlString == NULL) return;
    m_bShown = true;
    m_nWidth = width;
    m_nHeight = height;
    m_nCenterX = posX;
    m_nCenterY = posY;
    KelvoHelper::CKVMethod::mbcs_to_utf8(urlString, m_strURL);
    // Counts showings, the same URL again included; hide does not reset it.
    ++m_nLoadCount;
    // A page's query may carry the player's session: only the address up to it is logged.
    const std::string strAddress = m_strURL.substr(0, m_strURL.find_first_of("?#"));
    cocos2d::CCLog("BRWebView: showing %s at %dx%d centred at (%d, %d)", strAddress.c_str(), width, height, posX, posY);
}

void BRWebView::hide()
{
    m_bShown = false;
    m_strURL.clear();
}
