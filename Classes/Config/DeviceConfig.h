#ifndef __DEVICE_CONFIG_H__
#define __DEVICE_CONFIG_H__

#include "base/CCGeometry.h"

// Screen constants and the geometry of the user interface: the design size (960 x 640, or
// 1136 x 640 on 16:9 windows), the uniform scale that fits it into the window and the centred
// rectangle it then covers. The window size is the GL view's frame size, so the view must have
// its size before the scale or the rectangle is first asked.
class CDeviceConfig
{
public:
    enum E_DeviceOrientation
    {
        DO_Portrait = 0,
        DO_PortraitUpsideDown = 1,
        DO_LandscapeLeft = 2,
        DO_LandscapeRight = 3,
    };

    // Reference device kinds; getDeviceSize gives their portrait sizes.
    enum E_DeviceType
    {
        DT_Tablet = 0,             // 768 x 1024
        DT_TabletSecond = 1,       // 768 x 1024
        DT_TabletRetina = 2,       // 1536 x 2048
        DT_Phone = 3,              // 320 x 480
        DT_PhoneRetina = 4,        // 640 x 960, also every kind not listed
        DT_PhoneTall = 5,          // 640 x 1136
    };

    static bool isDisplayFPS() { return false; }
    static float getFPS() { return 60.0f; }

    // The kind's size: portrait with bPortrait, else in the device orientation.
    static cocos2d::CCSize getDeviceSize(E_DeviceType eType, bool bPortrait);
    // The design size of the user interface in the device orientation.
    static cocos2d::CCSize getUISize();
    static bool isRatio16x9();
    // Both computed once from the window size and kept for the run. Until the view has a size
    // they answer 1.0 and the zero rectangle without caching them.
    static float getUIScale();
    static cocos2d::CCRect getUIWinRect();

    // Forgets the cached scale and rectangle, for tests that change the window size.
    static void resetCache();

private:
    CDeviceConfig() = delete;
    static cocos2d::CCSize orient(const cocos2d::CCSize& portrait);
    static cocos2d::CCSize windowSize();
    static bool computeGeometry();

    static E_DeviceOrientation m_eDeviceOrientation;
    static bool m_bDeviceOrientationLocked;
};

#endif
