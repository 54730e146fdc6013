/*
 * Maps a frame of pixels onto a design resolution in points, and turns platform touches into
 * CCTouch objects placed in those points. Setting a design resolution, or resizing the frame once
 * one is set, leads to updateDesignResolutionSize, which works out the scales and the viewport
 * that the touch, scissor and visible-area methods read. Scissor boxes are kept in pixels and
 * passed on to the current render backend. A touch holds one slot from its begin until its end or
 * cancel, and the delegate, when there is one, gets the touches of a call as one set.
 */
#include "platform/CCEGLView.h"

#include <algorithm>
#include <cstring>
#include "base/CCSet.h"
#include "director/CCDirector.h"
#include "render/CCRenderBackend.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

static CCEGLView* s_pEGLView = NULL;

// Until a design resolution is set, one point is one pixel and the viewport is the whole frame.
CCEGLView::CCEGLView()
    : m_obScreenSize(960, 640),
      m_obDesignResolutionSize(0, 0),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_eResolutionPolicy(kResolutionUnKnown),
      m_bScissorEnabled(false),
      m_pEventPump(NULL),
      m_bEnded(false),
      m_pDelegate(NULL),
      m_pIMEKeyboardHook(NULL),
      m_bIMEKeyboardOpen(false),
      m_nIMEKeyboardType(0)
{
    // A null touch marks a free slot; the id beside it counts only while a touch is there.
    for (int i = 0; i < kMaxTouches; ++i) {
        m_pTouches[i] = NULL;
        m_touchIds[i] = 0;
    }
    strncpy(m_szViewName, "Tarnels", sizeof(m_szViewName) - 1);
    m_szViewName[sizeof(m_szViewName) - 1] = 0;
    m_obViewPortRect = CCRect(0, 0, m_obScreenSize.width, m_obScreenSize.height);
}

CCEGLView::~CCEGLView()
{
    for (int i = 0; i < kMaxTouches; ++i) CC_SAFE_RELEASE(m_pTouches[i]);
    if (s_pEGLView == this) s_pEGLView = NULL;
}

CCEGLView* CCEGLView::sharedOpenGLView()
{
    if (!s_pEGLView) s_pEGLView = new CCEGLView();
    return s_pEGLView;
}

void CCEGLView::purgeSharedOpenGLView()
{
    // Deleting null does nothing, so purging without a view is allowed.
    delete s_pEGLView;
    s_pEGLView = NULL;
}

// Only sets a flag; the caller of pollEvents learns of it from the next answer.
void CCEGLView::end() { m_bEnded = true; }

void CCEGLView::swapBuffers() { CCRenderBackend::current()->endFrame(); }

void CCEGLView::setIMEKeyboardState(bool bOpen)
{
    // Recorded before the hook runs, so a hook that asks isIMEKeyboardOpen gets the new state.
    m_bIMEKeyboardOpen = bOpen;
    if (m_pIMEKeyboardHook) m_pIMEKeyboardHook(bOpen);
}

void CCEGLView::setIMEKeyboardType(int type)
{
    // Default, ASCII-capable, number pad.
    m_nIMEKeyboardType = type == 1 ? 1 : (type == 2 ? 4 : 0);
}

void CCEGLView::setFrameSize(float width, float height)
{
    m_obScreenSize = CCSizeMake(width, height);
    if (m_eResolutionPolicy == kResolutionUnKnown) {
        m_obViewPortRect = CCRect(0, 0, width, height);
    } else {
        updateDesignResolutionSize();
    }
}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A zero side would become a divisor in updateDesignResolutionSize. A refused call leaves the
    // earlier size and policy in force.
    if (width == 0.0f || height == 0.0f || resolutionPolicy == kResolutionUnKnown) {
        CCLog("CCEGLView::setDesignResolutionSize: invalid size or policy ignored");
        return;
    }
    m_obDesignResolutionSize.setSize(width, height);
    m_eResolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

// Take a 1000x500 frame and a 400x250 design, so the raw scales are 2.5 and 2. Exact fit keeps
// both and stretches. No border takes 2.5: a 1000x625 viewport at y -62.5. Show all takes 2: an
// 800x500 viewport at x 100. Fixed height takes 2 and widens the design to 500 points; fixed width
// takes 2.5 and lowers its height to 200.
void CCEGLView::updateDesignResolutionSize()
{
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    if (m_eResolutionPolicy == kResolutionNoBorder) {
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
    } else if (m_eResolutionPolicy == kResolutionShowAll) {
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
    } else if (m_eResolutionPolicy == kResolutionFixedHeight) {
        m_fScaleX = m_fScaleY;
        // Only the free side is rewritten, so a later setFrameSize still fits the side the policy
        // fixes. Rounding up keeps the frame covered: 1001 pixels at scale 2 give 501 points and a
        // 1002 pixel viewport.
        m_obDesignResolutionSize.width = ceilf(m_obScreenSize.width / m_fScaleX);
    } else if (m_eResolutionPolicy == kResolutionFixedWidth) {
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = ceilf(m_obScreenSize.height / m_fScaleY);
    }

    float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                             viewPortW, viewPortH);

    // Comes last, once the scales, the design size and the viewport agree with each other.
    CCDirector::sharedDirector()->updateWinSizeFromView();
}

CCSize CCEGLView::getVisibleSize() const
{
    if (m_eResolutionPolicy == kResolutionUnKnown) return m_obScreenSize;
    // The design may spill over the frame here, so just the part on screen counts: 1000 / 2.5 by
    // 500 / 2.5 is 400x200 points of a 400x250 design.
    if (m_eResolutionPolicy == kResolutionNoBorder)
        return CCSizeMake(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    return m_obDesignResolutionSize;
}

CCPoint CCEGLView::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // Half of what is cut off on each axis: with those numbers (0, (250 - 200) / 2), that is
        // (0, 25).
        return CCPointMake((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                           (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPointZero;
}

void CCEGLView::setViewPortInPoints(float x, float y, float w, float h)
{
    m_obViewPortRect = CCRect(x * m_fScaleX + m_obViewPortRect.origin.x, y * m_fScaleY + m_obViewPortRect.origin.y,
                              w * m_fScaleX, h * m_fScaleY);
}

void CCEGLView::setScissorInPoints(float x, float y, float w, float h)
{
    CCPixelRect r;
    r.x = (int)(x * m_fScaleX + m_obViewPortRect.origin.x);
    r.y = (int)(y * m_fScaleY + m_obViewPortRect.origin.y);
    r.w = (int)(w * m_fScaleX);
    r.h = (int)(h * m_fScaleY);
    // Kept even while the scissor is off, so that enableScissor can send this box later.
    m_obScissorPixels = CCRect((float)r.x, (float)r.y, (float)r.w, (float)r.h);
    CCRenderBackend::current()->setScissor(m_bScissorEnabled, r);
}

void CCEGLView::setScissorInPixels(int x, int y, int w, int h)
{
    CCPixelRect r = {x, y, w, h};
    m_obScissorPixels = CCRect((float)x, (float)y, (float)w, (float)h);
    CCRenderBackend::current()->setScissor(m_bScissorEnabled, r);
}

void CCEGLView::enableScissor(bool enabled)
{
    m_bScissorEnabled = enabled;
    CCPixelRect r = {(int)m_obScissorPixels.origin.x, (int)m_obScissorPixels.origin.y,
                     (int)m_obScissorPixels.size.width, (int)m_obScissorPixels.size.height};
    CCRenderBackend::current()->setScissor(enabled, r);
}

bool CCEGLView::isScissorEnabled() { return m_bScissorEnabled; }

CCRect CCEGLView::getScissorRect()
{
    // Undoes setScissorInPoints except for the truncation: 5 points at scale 1.5 are stored as 7
    // pixels and come back as about 4.67.
    float x = (m_obScissorPixels.origin.x - m_obViewPortRect.origin.x) / m_fScaleX;
    float y = (m_obScissorPixels.origin.y - m_obViewPortRect.origin.y) / m_fScaleY;
    float w = m_obScissorPixels.size.width / m_fScaleX;
    float h = m_obScissorPixels.size.height / m_fScaleY;
    return CCRectMake(x, y, w, h);
}

void CCEGLView::setViewName(const char* pszViewName)
{
    if (!pszViewName) return;
    // A name longer than the buffer is cut; strncpy writes no terminator then, so the last byte is
    // set by hand.
    strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
    m_szViewName[sizeof(m_szViewName) - 1] = 0;
}

bool CCEGLView::pollEvents()
{
    // One false from the pump ends the view for good, as nothing here clears the flag.
    if (m_pEventPump && !m_pEventPump()) m_bEnded = true;
    return !m_bEnded;
}

void CCEGLView::setRenderBackend(CCRenderBackend* backend) { CCRenderBackend::setCurrent(backend); }
CCRenderBackend* CCEGLView::getRenderBackend() { return CCRenderBackend::current(); }

int CCEGLView::touchSlot(int id) const
{
    for (int i = 0; i < kMaxTouches; ++i) {
        // The pointer is tested too, because a freed slot keeps its old id.
        if (m_pTouches[i] && m_touchIds[i] == id) return i;
    }
    return -1;
}

void CCEGLView::handleTouchesBegin(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    for (int i = 0; i < num; ++i) {
        if (touchSlot(ids[i]) >= 0) continue;  // already down
        int slot = -1;
        for (int s = 0; s < kMaxTouches && slot < 0; ++s) {
            if (!m_pTouches[s]) slot = s;
        }
        if (slot < 0) {
            CCLog("CCEGLView::handleTouchesBegin: more than %d touches; touch %d ignored", kMaxTouches, ids[i]);
            continue;
        }
        // The slot owns this reference until endOrCancelTouches or the destructor releases it.
        CCTouch* pTouch = new CCTouch();
        // Frame pixels to points: with the viewport at x 100 and scale 2, pixel 300 is point 100.
        pTouch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                             (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        m_pTouches[slot] = pTouch;
        m_touchIds[slot] = ids[i];
        set.addObject(pTouch);
    }
    // The slots are filled even without a delegate, so later moves and ends still find their
    // touch.
    if (set.count() == 0 || !m_pDelegate) return;
    CCEvent event;
    m_pDelegate->touchesBegan(&set, &event);
}

void CCEGLView::handleTouchesMove(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    for (int i = 0; i < num; ++i) {
        int slot = touchSlot(ids[i]);
        if (slot < 0) continue;  // a touch that never began here
        // Updates the object that the begin call delivered, so a receiver can recognise a touch by
        // its pointer.
        m_pTouches[slot]->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                                       (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set.addObject(m_pTouches[slot]);
    }
    if (set.count() == 0 || !m_pDelegate) return;
    CCEvent event;
    m_pDelegate->touchesMoved(&set, &event);
}

void CCEGLView::endOrCancelTouches(int num, int ids[], float xs[], float ys[], bool bCancel)
{
    CCSet set;
    for (int i = 0; i < num; ++i) {
        int slot = touchSlot(ids[i]);
        if (slot < 0) continue;
        CCTouch* pTouch = m_pTouches[slot];
        pTouch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                             (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set.addObject(pTouch);  // the set keeps the touch alive through the dispatch
        pTouch->release();
        // Freed before the dispatch: a begin made from inside a handler can take the slot, and an
        // id listed twice is handled once.
        m_pTouches[slot] = NULL;
    }
    if (set.count() == 0 || !m_pDelegate) return;
    CCEvent event;
    if (bCancel)
        m_pDelegate->touchesCancelled(&set, &event);
    else
        m_pDelegate->touchesEnded(&set, &event);
}

void CCEGLView::handleTouchesEnd(int num, int ids[], float xs[], float ys[])
{
    endOrCancelTouches(num, ids, xs, ys, false);
}

void CCEGLView::handleTouchesCancel(int num, int ids[], float xs[], float ys[])
{
    endOrCancelTouches(num, ids, xs, ys, true);
}

void CCScissorPause::pause(CCEGLView* pView)
{
    // Pair each pause with one resume: a second pause in between finds the scissor off and forgets
    // the first.
    m_bWasOn = pView && pView->isScissorEnabled();
    if (!m_bWasOn) return;
    m_box = pView->getScissorInPixels();
    pView->enableScissor(false);
}

void CCScissorPause::resume(CCEGLView* pView)
{
    if (m_bWasOn && pView) {
        // The box goes back before the scissor is turned on, so a box set in between is never
        // applied.
        pView->setScissorInPixels((int)m_box.origin.x, (int)m_box.origin.y, (int)m_box.size.width,
                                  (int)m_box.size.height);
        pView->enableScissor(true);
    }
    m_bWasOn = false;
}

NS_CC_END
