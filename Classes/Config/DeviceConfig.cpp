/*
 * Fits a design size into the window and caches the result. The window's shape picks the design
 * size, orient turns it to the device orientation, and computeGeometry derives the scale and the
 * centred rectangle that the two getters hand out. The cache is filled once, so a later change of
 * window size shows only after resetCache.
 */
#include "Config/DeviceConfig.h"

#include <algorithm>
#include "platform/CCEGLView.h"

USING_NS_CC;

CDeviceConfig::E_DeviceOrientation CDeviceConfig::m_eDeviceOrientation = CDeviceConfig::DO_LandscapeLeft;
bool CDeviceConfig::m_bDeviceOrientationLocked = false;

namespace {

bool s_bGeometryInited = false;
float s_fUIScale = 1.0f;
CCRect s_uiWinRect;

bool isLandscape(int orientation) { return orientation == 2 || orientation == 3; }
bool isPortrait(int orientation) { return orientation == 0 || orientation == 1; }

}  // namespace

CCSize CDeviceConfig::getDeviceSize(E_DeviceType eType, bool bPortrait)
{
    CCSize size;
    switch (eType) {
    case DT_Tablet:
    case DT_TabletSecond: size = CCSizeMake(768, 1024); break;
    case DT_TabletRetina: size = CCSizeMake(1536, 2048); break;
    case DT_Phone: size = CCSizeMake(320, 480); break;
    case DT_PhoneTall: size = CCSizeMake(640, 1136); break;
    default: size = CCSizeMake(640, 960); break;
    }
    return bPortrait ? size : orient(size);
}

CCSize CDeviceConfig::orient(const CCSize& portrait)
{
    if (!m_bDeviceOrientationLocked && m_eDeviceOrientation < 4) m_bDeviceOrientationLocked = true;
    if (isLandscape(m_eDeviceOrientation)) return CCSize(portrait.height, portrait.width);
    if (isPortrait(m_eDeviceOrientation)) return portrait;
    // An orientation outside the four known values gives a zero size, which computeGeometry
    // refuses to cache.
    return CCSizeZero;
}

CCSize CDeviceConfig::windowSize() { return CCEGLView::sharedOpenGLView()->getFrameSize(); }

bool CDeviceConfig::isRatio16x9()
{
    CCSize win = windowSize();
    int a = 0, b = 0;
    if (isLandscape(m_eDeviceOrientation)) {
        // Whole units are compared, so slight deviations still count as 16:9: 1136 x 640 gives 71
        // and 71 (from 71.1), while 960 x 640 gives 60 and 71 and fails.
        a = (int)(win.width / 16);
        b = (int)(win.height / 9);
    } else if (isPortrait(m_eDeviceOrientation)) {
        a = (int)(win.width / 9);
        b = (int)(win.height / 16);
    }
    return a != 0 && b != 0 && a == b;
}

CCSize CDeviceConfig::getUISize() { return orient(CCSizeMake(640, isRatio16x9() ? 1136 : 960)); }

bool CDeviceConfig::computeGeometry()
{
    if (s_bGeometryInited) return true;
    CCSize win = windowSize();
    CCSize ui = getUISize();
    // A view without a size yet would pin a zero scale for the whole run.
    if (win.width <= 0 || win.height <= 0 || ui.width <= 0 || ui.height <= 0) return false;
    // The smaller ratio keeps the whole design visible. A 1024 x 768 window with the 960 x 640
    // design has ratios 1.067 and 1.2; 1.067 gives a rectangle of 1024 x 682.7, set 42.7 from the
    // top and bottom.
    float scale = std::min(win.width / ui.width, win.height / ui.height);
    float w = ui.width * scale;
    float h = ui.height * scale;
    s_fUIScale = scale;
    s_uiWinRect = CCRectMake((win.width - w) / 2, (win.height - h) / 2, w, h);
    s_bGeometryInited = true;
    return true;
}

float CDeviceConfig::getUIScale() { return computeGeometry() ? s_fUIScale : 1.0f; }

CCRect CDeviceConfig::getUIWinRect() { return computeGeometry() ? s_uiWinRect : CCRectZero; }

void CDeviceConfig::resetCache()
{
    s_bGeometryInited = false;
    s_fUIScale = 1.0f;
    s_uiWinRect = CCRectZero;
}
