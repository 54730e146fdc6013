/*
 * Builds three kinds of layer on top of CCNode. The base layer ties touch registration to the
 * node's life cycle: the enabled flag holds the wish, and a registration is made or dropped on
 * enter, on exit or when the flag changes while running. The colour-and-opacity layer keeps own
 * values beside displayed ones and passes the displayed ones to its children when cascading is on.
 * The filled layer draws its content rectangle with those displayed values.
 */
#include "scene/CCLayer.h"

#include "director/CCDirector.h"
#include "render/CCDrawing.h"
#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

CCLayer::CCLayer()
    : m_bTouchEnabled(false), m_bKeypadEnabled(false), m_nTouchPriority(0), m_eTouchMode(kCCTouchesAllAtOnce)
{
    // Position ignores the anchor, so it places the layer's lower-left corner, while scale and
    // rotation still work about the centre.
    m_obAnchorPoint = ccp(0.5f, 0.5f);
    m_bIgnoreAnchorPointForPosition = true;
}

CCLayer::~CCLayer() {}

bool CCLayer::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    m_bTouchEnabled = false;
    return true;
}

CCLayer* CCLayer::create()
{
    CCLayer* pRet = new CCLayer();
    if (pRet->init()) {
        // The caller gets no reference of its own: the layer must be retained or added to a parent
        // before the pool is drained.
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

void CCLayer::registerWithTouchDispatcher()
{
    CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (!pDispatcher) return;
    // The stored priority counts only in one-by-one mode; the all-at-once branch passes 0.
    if (m_eTouchMode == kCCTouchesAllAtOnce)
        pDispatcher->addStandardDelegate(this, 0);
    else
        pDispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
}

void CCLayer::unregisterWithTouchDispatcher()
{
    CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (pDispatcher) pDispatcher->removeDelegate(this);
}

bool CCLayer::isTouchEnabled() { return m_bTouchEnabled; }

void CCLayer::setTouchEnabled(bool enabled)
{
    // Returning on an unchanged flag keeps a running layer from registering twice. A layer that is
    // not running only stores the flag, and onEnter registers it later.
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (m_bRunning) {
        if (enabled)
            registerWithTouchDispatcher();
        else
            unregisterWithTouchDispatcher();
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode)
{
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        // The dispatcher took the mode at registration, so a running layer must leave and register
        // again for the new one to count. The mode is stored beforehand because registering reads
        // it. Outside a running scene the two calls just flip the flag and back.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchMode() { return m_eTouchMode; }

void CCLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        // Registers again for the same reason as in setTouchMode: the priority is handed over only
        // at registration.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchPriority() { return m_nTouchPriority; }

void CCLayer::onEnter()
{
    // Register before the children enter: the newest registration is asked first among equal
    // priorities, so what the layer holds is asked before the layer.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onExit()
{
    // Taken off the dispatcher before the children exit, in step with onEnter, which registers
    // before they enter.
    if (m_bTouchEnabled) unregisterWithTouchDispatcher();
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() { CCNode::onEnterTransitionDidFinish(); }

// CCLayerRGBA

CCLayerRGBA::CCLayerRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeOpacityEnabled(false),
      _cascadeColorEnabled(false)
{
}

CCLayerRGBA::~CCLayerRGBA() {}

bool CCLayerRGBA::init()
{
    if (!CCLayer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

CCLayerRGBA* CCLayerRGBA::create()
{
    CCLayerRGBA* pRet = new CCLayerRGBA();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

GLubyte CCLayerRGBA::getOpacity() { return _realOpacity; }
GLubyte CCLayerRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCLayerRGBA::setOpacity(GLubyte opacity)
{
    // Without cascading this is the final value and the parent's opacity plays no part. With it,
    // the displayed value is at once worked out again from the parent's.
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentCascadeOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // Works from the layer's own opacity, not from the last displayed one, so repeated updates do
    // not pile up. Own 128 under a parent at 128 gives 64.25, cut to 64.
    _displayedOpacity = (GLubyte)(_realOpacity * parentOpacity / 255.0);
    if (_cascadeOpacityEnabled) ccCascadeOpacityToChildren(m_pChildren, _displayedOpacity);
}

bool CCLayerRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
void CCLayerRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
const ccColor3B& CCLayerRGBA::getColor() { return _realColor; }
const ccColor3B& CCLayerRGBA::getDisplayedColor() { return _displayedColor; }

void CCLayerRGBA::setColor(const ccColor3B& color)
{
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentCascadeColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    _displayedColor = ccMultiplyColor(_realColor, parentColor);
    if (_cascadeColorEnabled) ccCascadeColorToChildren(m_pChildren, _displayedColor);
}

bool CCLayerRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCLayerRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

// CCLayerColor

CCLayerColor::CCLayerColor()
{
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
}

CCLayerColor* CCLayerColor::create()
{
    CCLayerColor* pRet = new CCLayerColor();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height)
{
    CCLayerColor* pLayer = new CCLayerColor();
    if (pLayer->initWithColor(color, width, height)) {
        pLayer->autorelease();
        return pLayer;
    }
    delete pLayer;
    return NULL;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color)
{
    CCLayerColor* pLayer = new CCLayerColor();
    if (pLayer->initWithColor(color)) {
        pLayer->autorelease();
        return pLayer;
    }
    delete pLayer;
    return NULL;
}

bool CCLayerColor::init()
{
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat w, GLfloat h)
{
    // The call names CCLayer on purpose: the virtual init of this class leads back here and would
    // never end. It also sets the window size, which the requested size replaces below.
    if (!CCLayer::init()) return false;
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    // The alpha of the colour becomes the layer's opacity, so later fades through setOpacity
    // replace it.
    _displayedOpacity = _realOpacity = color.a;
    setContentSize(CCSizeMake(w, h));
    return true;
}

bool CCLayerColor::initWithColor(const ccColor4B& color)
{
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

void CCLayerColor::changeWidthAndHeight(GLfloat w, GLfloat h) { setContentSize(CCSizeMake(w, h)); }
// Takes the other side from the current content size, so width and height can be changed one at a
// time.
void CCLayerColor::changeWidth(GLfloat w) { setContentSize(CCSizeMake(w, m_obContentSize.height)); }
void CCLayerColor::changeHeight(GLfloat h) { setContentSize(CCSizeMake(m_obContentSize.width, h)); }

void CCLayerColor::draw()
{
    // Uses the displayed values, so a parent's tint and fade show here. The rectangle starts at
    // (0, 0) because visit has already applied the node's transform.
    ccColor4B c = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    ccDrawSolidRect(CCRectMake(0, 0, m_obContentSize.width, m_obContentSize.height), c, m_tBlendFunc);
}

NS_CC_END
