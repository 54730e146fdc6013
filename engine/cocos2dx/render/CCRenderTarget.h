#ifndef __CC_RENDER_TARGET_H__
#define __CC_RENDER_TARGET_H__

#include <vector>
#include "render/CCRenderBackend.h"

NS_CC_BEGIN

// A render target owned by one engine object: made by the current renderer, remade when the
// size changes, and forgotten (not destroyed) when the renderer that made it is gone.
class CCRenderTarget
{
public:
    CCRenderTarget() : m_handle(0), m_serial(0), m_width(0), m_height(0) {}
    ~CCRenderTarget() { release(); }
    CCRenderTarget(const CCRenderTarget&) = delete;
    CCRenderTarget& operator=(const CCRenderTarget&) = delete;

    // Makes sure a target of this size exists; false when the renderer refuses it.
    bool ensure(int width, int height);
    void release();
    // 0 when there is none or it belongs to another renderer.
    CCRenderHandle handle() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The engine's current target (0 = the frame). Drawing into a target pushes it and binds
    // it; popping binds the one underneath again, so targets nest.
    static void push(CCRenderHandle target, int width, int height);
    void push() const { push(handle(), m_width, m_height); }
    static void pop();
    static CCRenderHandle current();
    // The current target's size in pixels; false for the frame, whose size the view knows.
    static bool currentSize(int& width, int& height);
    // Pixels read back from a target, RGBA, made straight: drawing blends into a target as into
    // a premultiplied picture, while textures are straight.
    static void straighten(std::vector<unsigned char>& rgba);

private:
    CCRenderHandle m_handle;
    unsigned int m_serial;
    int m_width, m_height;
};

NS_CC_END

#endif
