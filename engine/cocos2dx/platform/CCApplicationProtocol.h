/*
 * Declares the interface between the platform layer and a program: launch and background
 * callbacks, the frame interval, and queries for language and platform.
 */
#ifndef __CC_APPLICATION_PROTOCOL_H__
#define __CC_APPLICATION_PROTOCOL_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

enum TargetPlatform
{
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
};

enum ccLanguageType
{
    // Values count up from 0, so inserting a language in the middle renumbers those after it.
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic
};

class CCApplicationProtocol
{
public:
    virtual ~CCApplicationProtocol() {}
    // Set up the director and the first scene; false stops the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // CCApplication::dispatchLifeCycle() calls this and the next one only while no life-cycle
    // handler is installed.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

NS_CC_END

#endif
