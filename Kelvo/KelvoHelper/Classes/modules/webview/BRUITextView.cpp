/*
 * Keeps the state of a single text view in a shared object that is created on first use and lives
 * until it is purged. Showing resets the text, so content has to be set after the view is shown.
 */
#include "modules/webview/BRUITextView.h"

#include <memory>
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"

namespace {
std::unique_ptr<BRUITextView> s_sharedTextView;
}

BRUITextView::BRUITextView()
    : m_bShown(false), m_bKeyboardOpen(false), m_nWidth(0), m_nHeight(0), m_nCenterX(0), m_nCenterY(0),
      m_nLimitCount(0)
{
}

BRUITextView* BRUITextView::sharedInstance()
{
    if (!s_sharedTextView) s_sharedTextView.reset(new BRUITextView());
    return s_sharedTextView.get();
}

// Pointers obtained from sharedInstance earlier are invalid after this.
void BRUITextView::purgeSharedInstance() { s_sharedTextView.reset(); }

void BRUITextView::showTextWidth(int width, int height, int posX, int posY, int limitCount)
{
    m_bShown = true;
    m_nWidth = width;
    m_nHeight = height;
    m_nCenterX = posX;
    m_nCenterY = posY;
    m_strText.clear();
    m_bKeyboardOpen = true;
    m_nLimitCount = limitCount;
    cocos2d::CCLog("BRUITextView: showing a text view of %dx%d centred at (%d, %d)", width, height, posX, posY);
}

void BRUITextView::hide()
{
    m_bShown = false;
    m_bKeyboardOpen = false;
}

const char* BRUITextView::GetTextViewText() const
{
    // The pointer belongs to m_strText and holds only until the text is next changed or the view
    // is purged.
    return m_strText.empty() ? NULL : m_strText.c_str();
}

void BRUITextView::SetTextContent(const char* text)
{
    if (text == NULL) {
        m_strText.clear();
        return;
    }
    KelvoHelper::CKVMethod::mbcs_to_utf8(text, m_strText);
}
