#include "UIWindow/Common/GuiLogo.h"

#include <algorithm>
#include "Config/DeviceConfig.h"
#include "UIWindow/UIWindowManager.h"
#include "director/CCDirector.h"
#include "scene/CCScene.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

bool CGuiLogo::m_bLogoRenderFlag = false;
float CGuiLogo::m_fRenderTime = 0.0f;
float CGuiLogo::m_fRenderTimeEnd = 2.0f;

namespace ns_GuiLogo {
const char* const szLaunchImage_Tablet = "launch_tablet.png";
const char* const szLaunchImage_4Inch = "launch_4inch.png";
const char* const szLaunchImage_3_5Inch = "launch_3_5inch.png";
}  // namespace ns_GuiLogo

namespace {

// Longer side over shorter side, in hundredths; 0 for a zero side.
int aspectOf(const CCSize& size)
{
    float fLong = std::max(size.width, size.height);
    float fShort = std::min(size.width, size.height);
    if (fShort <= 0.0f) return 0;
    return (int)(fLong / fShort * 100.0f);
}

}  // namespace

const char* CGuiLogo::getLogoFileName()
{
    int nAspect = aspectOf(CCDirector::sharedDirector()->getWinSize());
    if (nAspect == 0) return ns_GuiLogo::szLaunchImage_3_5Inch;
    if (nAspect == aspectOf(CDeviceConfig::getDeviceSize(CDeviceConfig::DT_Tablet, true))) {
        return ns_GuiLogo::szLaunchImage_Tablet;
    }
    if (nAspect == aspectOf(CDeviceConfig::getDeviceSize(CDeviceConfig::DT_PhoneTall, true))) {
        return ns_GuiLogo::szLaunchImage_4Inch;
    }
    return ns_GuiLogo::szLaunchImage_3_5Inch;
}

void CGuiLogo::createLogo()
{
    CCScene* pScene = CUIWindowManager::shared()->getScene();
    if (!pScene) return;
    if (pScene->getChildByTag(kLogoTag)) {
        m_bLogoRenderFlag = true;
        return;
    }
    CCSprite* pSprite = CCSprite::create(getLogoFileName());
    if (!pSprite) return;
    CCSize image = pSprite->getContentSize();
    CCSize rotated(image.height, image.width);
    CCSize window = CCDirector::sharedDirector()->getWinSize();
    float fScale;
    CCPoint position;
    if (rotated.width > 0 && rotated.height > 0) {
        fScale = std::min(window.width / rotated.width, window.height / rotated.height);
        // Turned a quarter clockwise about its lower-left corner, the image hangs below that
        // corner, so the corner sits at the top of the fitted box.
        position = CCPoint((window.width - fScale * rotated.width) / 2,
                           (window.height - fScale * rotated.height) / 2 + fScale * rotated.height);
    } else {
        fScale = CCDirector::sharedDirector()->getContentScaleFactor();
        position = CCPointZero;
    }
    pSprite->setRotation(90);
    pSprite->setAnchorPoint(CCPointZero);
    pSprite->setPosition(position);
    pSprite->setScale(fScale);
    pScene->addChild(pSprite, 0, kLogoTag);
    m_bLogoRenderFlag = true;
}

void CGuiLogo::removeLogo()
{
    CCScene* pScene = CUIWindowManager::shared()->getScene();
    if (pScene && pScene->getChildByTag(kLogoTag)) pScene->removeChildByTag(kLogoTag, true);
    m_bLogoRenderFlag = false;
}

namespace {
// Frame times summed in a float fall a rounding error short: 120 frames of 1/60 s make
// 1.9999999 s, which must count as the 2 s they are.
const float kRenderTimeSlack = 1e-4f;
}  // namespace

bool CGuiLogo::isLogoRenderTimeEnd(float dt)
{
    if (m_fRenderTime < m_fRenderTimeEnd - kRenderTimeSlack) m_fRenderTime += dt;
    return m_fRenderTime >= m_fRenderTimeEnd - kRenderTimeSlack;
}
