#ifndef __CC_NODE_H__
#define __CC_NODE_H__

#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/ccTypes.h"

#include <typeinfo>

NS_CC_BEGIN

struct CCNodeDrawCache;

class CCAction;
class CCActionManager;
class CCGLProgram;
class CCScheduler;
class CCTouch;

enum
{
    kCCNodeTagInvalid = -1,
};

enum
{
    kCCNodeOnEnter,
    kCCNodeOnExit,
    kCCNodeOnEnterTransitionDidFinish,
    kCCNodeOnExitTransitionDidStart,
    kCCNodeOnCleanup
};

// A node of the scene graph. Children are drawn in z-order (negative z before the parent's own
// draw), equal z in the order they were added. A running node's schedules and actions run;
// leaving the running scene pauses them.
class CCNode : public CCObject
{
public:
    CCNode();
    virtual ~CCNode();

    virtual bool init();
    static CCNode* create();

    // Z order, tag and user data
    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int z) { m_nZOrder = z; }
    virtual int getZOrder() { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ)
    {
        m_fVertexZ = vertexZ;
        markDrawDirty();
    }
    virtual float getVertexZ() { return m_fVertexZ; }
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* pUserObject);
    void setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }
    unsigned int getOrderOfArrival() { return m_uOrderOfArrival; }

    // Geometry
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() { return m_fScaleY; }
    virtual void setScale(float scale);
    virtual void setScale(float fScaleX, float fScaleY);
    virtual float getScale();
    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX() { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() { return m_obPosition.y; }
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() { return m_fSkewY; }
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint() { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible)
    {
        if (m_bVisible != visible) markDrawDirty();
        m_bVisible = visible;
    }
    virtual bool isVisible() { return m_bVisible; }
    virtual void setRotation(float fRotation);
    virtual float getRotation();
    virtual void setRotationX(float fRotaionX);
    virtual float getRotationX() { return m_fRotationX; }
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY() { return m_fRotationY; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

    // Children
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    CCNode* getChildByTag(int tag);
    virtual CCArray* getChildren() { return m_pChildren; }
    unsigned int getChildrenCount() const;
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual CCNode* getParent() { return m_pParent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    virtual void sortAllChildren();

    // Life cycle
    virtual bool isRunning() { return m_bRunning; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops all actions and schedules of this node and its children.
    virtual void cleanup();

    // Drawing
    virtual void draw();
    virtual void visit();
    virtual void transform();
    virtual void transformAncestors();
    CCRect boundingBox();

    // Actions
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // Scheduling
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    bool isScheduled(SEL_SCHEDULE selector);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(SEL_SCHEDULE selector);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // Transforms and space conversions
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    // The touch's GL location in this node's space (AR: relative to the anchor point).
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);
    void setAdditionalTransform(const CCAffineTransform& additionalTransform);

    virtual void updateTransform();

    // Drawing from kept pictures. A node that caches its static children draws each run of
    // consecutive children (in draw order) from one picture made in an earlier frame, when
    // every node under them is of a class whose drawn state is tracked (see below) and none is
    // drawn live. Anything that changes what a node under it draws (geometry, visibility,
    // colour, opacity, texture, frame or text, children added, removed or reordered, texture
    // content anywhere) drops the pictures: that frame and the next are drawn straight, and
    // the pictures are made again once a frame has passed without change.
    void setCachesStaticChildren(bool bCaches);
    bool cachesStaticChildren() const;
    // Caching the static children of a node that moves and turns as one piece (a wheel with its
    // labels): as above, but the node's own position and turn (its own transform, and its
    // parents') keep the pictures, which are made with the node unturned and drawn turned and
    // moved as the node is now, one quad each. A change of the node's scale, or of the
    // projection, draws straight until the node keeps its scale for a frame; everything else
    // drops the pictures as above. Unturned, a picture is the drawing itself.
    void setCachesChildrenAsItMoves(bool bCaches);
    bool cachesChildrenAsItMoves() const;
    // Skipping the children that draw nothing: a node that skips them (as every node that
    // caches its static children does) does not visit a child whose subtree, all of tracked
    // classes and none drawn live, drew nothing in the last frame, until a change under the node
    // (as above) shows it again. For a node that moves every frame, whose pictures would never
    // last: the transforms skipped are computed when read, as always.
    void setSkipsEmptyChildren(bool bSkips);
    // A node drawn live (one that moves or changes every frame) is always drawn straight and
    // splits its parent's runs; its changes drop no picture.
    void setDrawnLive(bool bLive);
    bool isDrawnLive() const { return m_bDrawnLive; }
    // Tells the caching ancestors that what this node draws changed. Every setter that changes
    // a node's drawing calls it; a class with drawn state of its own calls it from its setters
    // and registers itself as tracked.
    void markDrawDirty()
    {
        if (s_nDrawCachingNodes) propagateDrawDirty();
    }
    static void registerDrawTrackedClass(const std::type_info& type);
    static bool isDrawTrackedClass(const std::type_info& type);
    // A node drawn by another that is not its parent (a render texture's sprite) tells that one.
    void setDrawOwner(CCNode* pOwner);
    // How many pictures the node draws its children from now (for tests and benchmarks).
    unsigned int drawCachePictureCount() const;

    // The program the node would draw with; drawing does not depend on it here.
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* pShaderProgram);

protected:
    void transformChanged()
    {
        m_bTransformDirty = m_bInverseDirty = true;
        markDrawDirty();
    }
    void childrenChanged();
    // The children and the node's own draw in draw order, with the pictures where the node
    // caches its static children. bAskZOrder reads each child's order through getZOrder.
    void visitChildrenAndDraw(bool bAskZOrder);
    void childrenAlloc();
    void insertChild(CCNode* child, int z);
    void detachChild(CCNode* child, bool doCleanup);
    CCPoint convertToWindowSpace(const CCPoint& nodePoint);

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    int m_nZOrder;
    CCArray* m_pChildren;
    CCNode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    CCObject* m_pUserObject;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bAdditionalTransformDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    unsigned int m_uOrderOfArrival;
    CCGLProgram* m_pShaderProgram;

private:
    void propagateDrawDirty();
    void visitChildrenCached(bool bAskZOrder);
    void visitChildSkippingEmpty(unsigned int nIndex, bool bLearn);
    CCNodeDrawCache* m_pDrawCache;
    CCNode* m_pDrawOwner;  // not counted
    bool m_bDrawnLive;
    static int s_nDrawCachingNodes;
};

// Colour and opacity, optionally cascading to children that take them.
class CCRGBAProtocol
{
public:
    virtual ~CCRGBAProtocol() {}
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor(void) = 0;
    virtual const ccColor3B& getDisplayedColor(void) = 0;
    virtual GLubyte getDisplayedOpacity(void) = 0;
    virtual GLubyte getOpacity(void) = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    virtual void setOpacityModifyRGB(bool bValue) = 0;
    virtual bool isOpacityModifyRGB(void) = 0;
    virtual bool isCascadeColorEnabled(void) = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const ccColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled(void) = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(GLubyte opacity) = 0;
};

// Shared by the RGBA node and layer: what a parent hands down when it cascades (full opacity and
// white otherwise), and passing a displayed value on to the children that take it.
GLubyte ccParentCascadeOpacity(CCNode* parent);
ccColor3B ccParentCascadeColor(CCNode* parent);
void ccCascadeOpacityToChildren(CCArray* children, GLubyte displayedOpacity);
void ccCascadeColorToChildren(CCArray* children, const ccColor3B& displayedColor);
ccColor3B ccMultiplyColor(const ccColor3B& color, const ccColor3B& parentColor);

class CCNodeRGBA : public CCNode, public CCRGBAProtocol
{
public:
    CCNodeRGBA();
    virtual ~CCNodeRGBA();
    virtual bool init();
    static CCNodeRGBA* create();

    virtual GLubyte getOpacity();
    virtual GLubyte getDisplayedOpacity();
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled();
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const ccColor3B& getColor(void);
    virtual const ccColor3B& getDisplayedColor();
    virtual void setColor(const ccColor3B& color);
    virtual void updateDisplayedColor(const ccColor3B& parentColor);
    virtual bool isCascadeColorEnabled();
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool bValue) { CC_UNUSED_PARAM(bValue); }
    virtual bool isOpacityModifyRGB() { return false; }

protected:
    GLubyte _displayedOpacity;
    GLubyte _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;
};

NS_CC_END

#endif
