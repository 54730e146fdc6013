/*
 * Declares layers that can take touches, carry a tint and opacity, or fill themselves with one
 * colour, each class adding to the one before. Touch settings may be changed at any time: while
 * the layer runs they act at once, otherwise they wait for onEnter. Tint and opacity are kept as
 * an own and a displayed value, and only the displayed one takes in the parent.
 */
#ifndef __CC_LAYER_H__
#define __CC_LAYER_H__

#include "scene/CCNode.h"
#include "touch/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

enum ccTouchesMode
{
    // Registers as a standard delegate, for which the layer's touch priority is not used.
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
};

// A full-screen node that can take touches. While touch is enabled it registers with the
// director's touch dispatcher on enter and unregisters on exit: by default as a standard
// delegate at priority 0, in one-by-one mode as a swallowing targeted delegate at its touch
// priority.
class CCLayer : public CCNode, public CCTouchDelegate
{
public:
    CCLayer();
    virtual ~CCLayer();
    virtual bool init();
    static CCLayer* create();

    virtual void onEnter();
    virtual void onExit();
    virtual void onEnterTransitionDidFinish();

    // Overridden by layers that register themselves differently.
    virtual void registerWithTouchDispatcher();
    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value) { m_bKeypadEnabled = value; }

protected:
    void unregisterWithTouchDispatcher();

    // A wish, not the state of registration: true on a layer outside a running scene means that
    // onEnter will register it.
    bool m_bTouchEnabled;
    bool m_bKeypadEnabled;
    int m_nTouchPriority;
    ccTouchesMode m_eTouchMode;
};

// Adds tint and opacity to a layer. Both cascade switches are off at first, and changing one only
// stores it: displayed values follow at the next set or update call.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol
{
public:
    CCLayerRGBA();
    virtual ~CCLayerRGBA();
    virtual bool init();
    static CCLayerRGBA* create();

    virtual GLubyte getOpacity();
    virtual GLubyte getDisplayedOpacity();
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled();
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const ccColor3B& getColor();
    virtual const ccColor3B& getDisplayedColor();
    virtual void setColor(const ccColor3B& color);
    virtual void updateDisplayedColor(const ccColor3B& parentColor);
    virtual bool isCascadeColorEnabled();
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    // The request is dropped: opacity is kept apart from the colour, and isOpacityModifyRGB
    // answers false.
    virtual void setOpacityModifyRGB(bool bValue) { CC_UNUSED_PARAM(bValue); }
    virtual bool isOpacityModifyRGB() { return false; }

protected:
    // Real is what the setter was given and the getters return; displayed is real scaled by what
    // the parent passes down.
    GLubyte _displayedOpacity, _realOpacity;
    ccColor3B _displayedColor, _realColor;
    bool _cascadeOpacityEnabled, _cascadeColorEnabled;
};

// A layer filled with one colour.
class CCLayerColor : public CCLayerRGBA
{
public:
    CCLayerColor();
    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color);
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);
    virtual bool init();
    virtual bool initWithColor(const ccColor4B& color);
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);

    virtual void draw();
    void changeWidth(GLfloat w);
    void changeHeight(GLfloat h);
    void changeWidthAndHeight(GLfloat w, GLfloat h);

    const ccBlendFunc& getBlendFunc() { return m_tBlendFunc; }
    // Call this after init: both initWithColor forms put back the default source-alpha blend.
    void setBlendFunc(const ccBlendFunc& blend) { m_tBlendFunc = blend; }

protected:
    ccBlendFunc m_tBlendFunc;
};

NS_CC_END

#endif
