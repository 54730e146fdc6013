#ifndef __CC_RENDER_BACKEND_H__
#define __CC_RENDER_BACKEND_H__

#include <vector>
#include "base/ccTypes.h"

NS_CC_BEGIN

// 0 names "no texture" and, as a target, the frame itself.
typedef unsigned int CCRenderHandle;

// One vertex in the current target's pixels (origin bottom-left, y up, as in GL), with texture
// coordinates where (0, 0) is the first row of the texture's pixels.
struct CCRenderVertex
{
    float x, y;
    float u, v;
    ccColor4B color;
};

struct CCPixelRect
{
    int x, y, w, h;  // bottom-left origin
};

// Everything the engine asks of a renderer. Textures hold straight (non-premultiplied) RGBA8888.
class CCRenderBackend
{
public:
    CCRenderBackend();
    virtual ~CCRenderBackend() {}

    // Unique per backend object made in this process: handles are only meaningful to the
    // backend that issued them, so holders check this before using or destroying one.
    unsigned int serial() const { return m_serial; }

    // rgba may be null for a cleared texture. Returns 0 when refused (zero or huge sizes).
    virtual CCRenderHandle createTexture(int width, int height, const unsigned char* rgba) = 0;
    virtual void updateTexture(CCRenderHandle texture, int x, int y, int width, int height,
                               const unsigned char* rgba) = 0;
    virtual void destroyTexture(CCRenderHandle texture) = 0;
    // A texture that can also be drawn into, clear when made; 0 when refused.
    virtual CCRenderHandle createTarget(int width, int height) = 0;
    // Whether a target of this size would be made fresh rather than taken from what the renderer
    // keeps: a caller that can draw into a smaller one then does. Renderers without such costs
    // return false.
    virtual bool targetWouldBeMade(int width, int height) const
    {
        (void)width, (void)height;
        return false;
    }
    virtual void setTarget(CCRenderHandle target) = 0;
    virtual void clear(const ccColor4F& color) = 0;
    // A new box replaces the previous one; it does not intersect.
    virtual void setScissor(bool enabled, const CCPixelRect& rect) = 0;
    virtual void drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                               const unsigned short* indices, int indexCount, const ccBlendFunc& blend) = 0;
    // Reads a rectangle of a target (0 = the frame) as RGBA rows, top row first.
    virtual bool readPixels(CCRenderHandle target, const CCPixelRect& rect, std::vector<unsigned char>& out) = 0;
    // A texture of a rectangle of a target (not the frame) with straight alpha, made from the
    // premultiplied colour drawing leaves there as CCRenderTarget::straighten makes it. False when
    // the target's pixels cannot be read (the target is as it was); otherwise `texture` is the
    // texture, or 0 when it could not be made, and the target is spent: it may only be destroyed.
    // A renderer may hand the target's own pixels over rather than copy them.
    virtual bool takeStraight(CCRenderHandle target, const CCPixelRect& rect, CCRenderHandle& texture);
    // A picture of a whole target taken a part at a time, so that a big one costs no single frame
    // all of it: straightens about `pixels` more pixels of the target where they lie (whole rows,
    // at least one), and takeStraight of the whole target later does not read them again. True
    // once every row is straight (or the renderer straightens only in takeStraight). The target
    // must not be drawn into meanwhile; one drawn into again from a clear starts over.
    virtual bool straightenTargetPart(CCRenderHandle target, int pixels)
    {
        (void)target, (void)pixels;
        return true;
    }
    // Says that the quad (four vertices as drawTriangles takes them, in the frame's pixels) of the
    // texture will be drawn into the frame later in this frame, blended over what lies under it
    // with full alpha: draws into the frame before it that lie wholly under its opaque pixels
    // change nothing the player sees and may be skipped. It lasts until that quad is drawn or the
    // frame ends. The caller answers for the quad being drawn as said; a renderer that finds it
    // was not logs once and takes no more covers. Renderers that cannot skip ignore it.
    virtual void coverFrame(CCRenderHandle texture, const CCRenderVertex* quad) { (void)texture, (void)quad; }
    // Makes ready one part of what drawing a screen's big still copies the cheap way takes on
    // its first frames (memory of the frame's size), so that a screen about to open does not pay
    // for it then. Called once a frame while waiting, it does at most one such part per call;
    // false once nothing more is to be made. Renderers without such costs return false.
    virtual bool prepareKeeps() { return false; }
    // A screen opens in this frame: what its big still copies will be kept in on the frames
    // after it is made at the end of this one, so that only a screen's first frame pays for
    // fresh memory. Renderers without such costs ignore it.
    virtual void prepareKeepsAfterFrame() {}
    // Makes ahead what a cover's quad (placed as for coverFrame) takes on the first frame it is
    // drawn as a cover, for a screen about to open with it: what is made waits, undrawn, for a
    // bounded number of frames, and only the newest such quad waits. Renderers without such costs
    // ignore it.
    virtual void prepareCover(CCRenderHandle texture, const CCRenderVertex* quad) { (void)texture, (void)quad; }
    // The same for a still quad (placed as for drawTriangles, blended normally) that a screen
    // about to open draws stretched or turned frame after frame: a few such quads wait, each for
    // a bounded number of frames, besides the cover. Renderers without such costs ignore it.
    virtual void prepareCopy(CCRenderHandle texture, const CCRenderVertex* quad) { (void)texture, (void)quad; }
    // Frame boundaries: the frame's size in pixels, then presentation.
    virtual void beginFrame(int width, int height) = 0;
    virtual void endFrame() = 0;

    // The backend the engine draws with; never null (a null renderer stands in).
    static CCRenderBackend* current();
    static void setCurrent(CCRenderBackend* backend);

private:
    unsigned int m_serial;
};

// Draws nothing; hands out handles so textures and targets can be made without pixels.
class CCNullRenderer : public CCRenderBackend
{
public:
    CCNullRenderer();
    CCRenderHandle createTexture(int width, int height, const unsigned char* rgba) override;
    void updateTexture(CCRenderHandle, int, int, int, int, const unsigned char*) override {}
    void destroyTexture(CCRenderHandle) override {}
    CCRenderHandle createTarget(int width, int height) override;
    void setTarget(CCRenderHandle target) override { m_target = target; }
    void clear(const ccColor4F&) override {}
    void setScissor(bool enabled, const CCPixelRect& rect) override;
    void drawTriangles(CCRenderHandle, const CCRenderVertex*, int, const unsigned short*, int,
                       const ccBlendFunc&) override {}
    bool readPixels(CCRenderHandle, const CCPixelRect&, std::vector<unsigned char>&) override { return false; }
    void beginFrame(int, int) override {}
    void endFrame() override {}

protected:
    CCRenderHandle m_nextHandle;
    CCRenderHandle m_target;
    bool m_scissorEnabled;
    CCPixelRect m_scissor;
};

// One recorded draw call: enough to check what was drawn where, without pixels.
struct CCDrawRecord
{
    CCRenderHandle texture;
    CCRenderHandle target;
    ccBlendFunc blend;
    CCRect bounds;       // of the vertices, in target pixels
    CCRect texBounds;    // of the texture coordinates
    CCPoint texAtLowerLeft;  // texture coordinates of the vertex at the bounds' lower-left corner
    ccColor4B color;     // of the first vertex (the tint)
    bool scissor;
    CCPixelRect scissorRect;
    int vertexCount;
};

class CCRecordingRenderer : public CCNullRenderer
{
public:
    void drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                       const unsigned short* indices, int indexCount, const ccBlendFunc& blend) override;
    void beginFrame(int width, int height) override;

    const std::vector<CCDrawRecord>& draws() const { return m_draws; }
    // Keeps the draws of earlier frames too when true (default: each frame starts afresh).
    void setAccumulate(bool accumulate) { m_accumulate = accumulate; }
    void clearRecords() { m_draws.clear(); }

private:
    std::vector<CCDrawRecord> m_draws;
    bool m_accumulate = false;
};

NS_CC_END

#endif
