/*
 * Manages render targets at two levels. An owned target is made, remade on a size change and
 * released through the renderer whose serial it carries. A process-wide stack holds the bound
 * targets, and push and pop keep the renderer bound to its top, so each push needs its pop.
 */
#include "render/CCRenderTarget.h"

#include <vector>
#include "base/CCConsole.h"
#include "render/CCDrawCache.h"

NS_CC_BEGIN

namespace {
struct Bound
{
    CCRenderHandle handle;
    int width, height;
};

std::vector<Bound>& targetStack()
{
    static std::vector<Bound> stack;
    return stack;
}
}  // namespace

bool CCRenderTarget::ensure(int width, int height)
{
    // Asks handle(), not m_handle, so a target made by a replaced renderer counts as missing and
    // is made anew.
    if (handle() && width == m_width && height == m_height) return true;
    release();
    CCRenderBackend* backend = CCRenderBackend::current();
    m_handle = backend->createTarget(width, height);
    if (!m_handle) return false;
    m_serial = backend->serial();
    m_width = width;
    m_height = height;
    return true;
}

void CCRenderTarget::release()
{
    // After a renderer change the old number could name something else in the new one, so then it
    // is only forgotten.
    if (handle()) CCRenderBackend::current()->destroyTexture(m_handle);
    m_handle = 0;
    m_width = m_height = 0;
}

CCRenderHandle CCRenderTarget::handle() const
{
    return m_handle && m_serial == CCRenderBackend::current()->serial() ? m_handle : 0;
}

void CCRenderTarget::push(CCRenderHandle target, int width, int height)
{
    // A picture being made binds its own target first, so targets nest as they were pushed.
    ccDrawPictureTargetReady();
    // Whatever is drawn into a target may be a texture some kept picture shows.
    if (target) ccDrawContentChanged();
    targetStack().push_back(Bound{target, width, height});
    CCRenderBackend::current()->setTarget(target);
}

void CCRenderTarget::pop()
{
    std::vector<Bound>& stack = targetStack();
    if (stack.empty()) {
        CCLog("CCRenderTarget::pop: no target to pop");
        return;
    }
    stack.pop_back();
    // An empty stack means the frame itself, which is target 0.
    CCRenderBackend::current()->setTarget(stack.empty() ? 0 : stack.back().handle);
}

CCRenderHandle CCRenderTarget::current()
{
    const std::vector<Bound>& stack = targetStack();
    return stack.empty() ? 0 : stack.back().handle;
}

bool CCRenderTarget::currentSize(int& width, int& height)
{
    const std::vector<Bound>& stack = targetStack();
    if (stack.empty()) return false;
    width = stack.back().width;
    height = stack.back().height;
    return true;
}

void CCRenderTarget::straighten(std::vector<unsigned char>& rgba)
{
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        } else if (a < 255) {
            for (int c = 0; c < 3; ++c) {
                // Divides the alpha back out, with a / 2 added to round to nearest: colour 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. A colour above its alpha would pass
                // 255, hence the clamp.
                unsigned v = (rgba[i + c] * 255u + a / 2) / a;
                rgba[i + c] = (unsigned char)(v > 255 ? 255 : v);
            }
        }
    }
}

NS_CC_END
