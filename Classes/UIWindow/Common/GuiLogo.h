#ifndef __GUI_LOGO_H__
#define __GUI_LOGO_H__

// The start-up image on the window manager's scene: the launch image that fits the window's
// aspect, turned into landscape, filling the window as far as its aspect allows and centred.
class CGuiLogo
{
public:
    static const int kLogoTag = 999999;

    static void createLogo();
    static void removeLogo();
    static const char* getLogoFileName();
    // Adds dt while the logo has been shown for less than the end time; true from then on.
    static bool isLogoRenderTimeEnd(float dt);

    static bool m_bLogoRenderFlag;
    static float m_fRenderTime;
    static float m_fRenderTimeEnd;

private:
    CGuiLogo() = delete;
};

namespace ns_GuiLogo {
extern const char* const szLaunchImage_Tablet;
extern const char* const szLaunchImage_4Inch;
extern const char* const szLaunchImage_3_5Inch;
}  // namespace ns_GuiLogo

#endif
