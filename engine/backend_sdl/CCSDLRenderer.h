#ifndef __CC_SDL_RENDERER_H__
#define __CC_SDL_RENDERER_H__

#include <cstdint>
#include <unordered_map>
#include <vector>
#include <SDL2/SDL_rect.h>
#include "render/CCRenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

NS_CC_BEGIN

// The rendering interface over SDL2's software renderer. The frame is an offscreen target of
// the frame's size, so a window, a headless window and a bare surface draw the same pixels;
// a window shows it at the end of each frame.
//
// Blend functions map onto SDL's modes for straight-alpha textures: (SRC_ALPHA or ONE,
// ONE_MINUS_SRC_ALPHA) blend, (SRC_ALPHA or ONE, ONE) add, (DST_COLOR, ZERO) modulate;
// anything else blends, with one log line per unknown pair.
class CCSDLRenderer : public CCRenderBackend
{
public:
    // The renderer is not owned; it must outlive this object.
    explicit CCSDLRenderer(SDL_Renderer* renderer);
    ~CCSDLRenderer() override;

    CCRenderHandle createTexture(int width, int height, const unsigned char* rgba) override;
    void updateTexture(CCRenderHandle texture, int x, int y, int width, int height,
                       const unsigned char* rgba) override;
    void destroyTexture(CCRenderHandle texture) override;
    CCRenderHandle createTarget(int width, int height) override;
    // True when no spare of just that size is kept.
    bool targetWouldBeMade(int width, int height) const override;
    void setTarget(CCRenderHandle target) override;
    void clear(const ccColor4F& color) override;
    void setScissor(bool enabled, const CCPixelRect& rect) override;
    void drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                       const unsigned short* indices, int indexCount, const ccBlendFunc& blend) override;
    bool readPixels(CCRenderHandle target, const CCPixelRect& rect, std::vector<unsigned char>& out) override;
    // A band of rows at a time, with no copy of the whole; a rectangle that is the whole target
    // is straightened where it lies and the target's texture handed over: a fresh texture of the
    // frame's size costs milliseconds of zeroed pages.
    bool takeStraight(CCRenderHandle target, const CCPixelRect& rect, CCRenderHandle& texture) override;
    bool straightenTargetPart(CCRenderHandle target, int pixels) override;
    void coverFrame(CCRenderHandle texture, const CCRenderVertex* quad) override;
    // One spare target of the frame's size, which kept copies and pictures are drawn through
    // (made with the frame already, unless something holds it).
    bool prepareKeeps() override;
    // At the end of this frame, each big copy stretched in it and not kept yet takes its target
    // (a spare, else a fresh one); its keeping, a frame or more later, draws into that.
    void prepareKeepsAfterFrame() override { m_prepareAfterFrame = true; }
    // The stretched copy of the cover's texels, kept as its first drawing as a cover would keep
    // it, and the cover's opaque inset.
    void prepareCover(CCRenderHandle texture, const CCRenderVertex* quad) override;
    // A stretched or turned copy big enough to be kept, kept now as its drawing would keep it.
    void prepareCopy(CCRenderHandle texture, const CCRenderVertex* quad) override;
    void beginFrame(int width, int height) override;
    void endFrame() override;

    // Called at the end of each frame with the frame texture (the window copies it out).
    typedef void (*Presenter)(SDL_Renderer* renderer, SDL_Texture* frame, void* context);
    void setPresenter(Presenter presenter, void* context);

    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    int frameWidth() const { return m_frameW; }
    int frameHeight() const { return m_frameH; }

    // The SDL drawing calls made, for tests and benchmarks that check which path a draw took.
    struct SDLCall
    {
        enum Kind
        {
            kFillRect,   // SDL_RenderFillRect
            kCopy,       // SDL_RenderCopy
            kCopyEx,     // SDL_RenderCopyEx(F): turned or flipped
            kTriangles,  // SDL_RenderGeometry: SDL's per-pixel triangle rasteriser
            kCpuAdd,     // additive drawing into a target, summed on the CPU
            kClear,      // SDL_RenderClear of the target
            kSummed,     // additive quads into the frame, summed on the CPU and added in one copy;
                         // vertices as for kTriangles
            kTurned,     // a quad blended normally at any angle, drawn on the CPU with the pixels of
                         // SDL's triangles (target read and written back); vertices as for kTriangles
        };
        Kind kind;
        int x0, y0, x1, y1;  // the box the call may touch, in target pixels (top-left origin)
        bool blended;        // false when drawn with SDL_BLENDMODE_NONE
        // Enough to make the same call again with plain SDL (benchmarks measure against it).
        SDL_Texture* target;           // the frame or a render target
        int clip[4];                   // the clip box: x, y, w, h; w 0 when none
        SDL_Texture* texture;
        int blendMode;                 // SDL_BlendMode
        unsigned char r, g, b, a;      // draw colour or texture modulation
        int src[4];                    // kCopy, kCopyEx: x, y, w, h in texels
        float dst[4];                  // kFillRect, kCopy, kCopyEx: x, y, w, h
        double angle;                  // kCopyEx
        int flip;                      // kCopyEx: SDL_RendererFlip
        std::vector<float> vertices;   // kTriangles, kSummed, kTurned: x, y, u, v, r, g, b, a per vertex
    };
    // Appends every call to the list while set; null stops tracing. The list is not owned.
    void setCallTrace(std::vector<SDLCall>* trace) { m_trace = trace; }
    // Off: every draw goes through SDL's triangles as before the fast paths (for comparisons).
    void setFastPaths(bool enabled) { m_fastPaths = enabled; }
    // Off: big blended fills and sums of additive quads go through SDL's own blenders (for
    // comparisons). On, they are blended here once a check on the first of them finds SDL's pixels.
    void setOwnBlends(bool enabled) { m_ownBlendsOn = enabled; }
    // Whether that check was made and passed.
    bool ownBlendsMatch() const { return m_ownBlends == 1; }
    // Whether quads blended normally at any angle are drawn here (SDL's triangle pixels, in one
    // pass), as a check on the first of them found; -1 before it.
    int ownQuadsMatch() const { return m_ownQuads; }
    // Render targets SDL has made so far, and those alive now (the engine's, the spares and the
    // renderer's own), for tests and benchmarks that check targets are reused and freed.
    unsigned int targetsMade() const { return m_targetsMade; }
    size_t liveTargets() const;
    // For tests: every render target asked for, spares too, is refused as if SDL could not make it.
    void setRefuseTargets(bool refuse) { m_refuseTargets = refuse; }

private:
    struct Texture
    {
        SDL_Texture* tex;
        int w, h;
        bool target;
        bool opaque;   // every pixel's alpha is 255, found when uploaded
        bool clear;    // every pixel's alpha is 0
        bool uniform;  // every pixel is texel
        unsigned char texel[4];  // straight RGBA
        std::vector<uint32_t> argb;  // its pixels read back for summing, empty until needed
        // Straight RGBA of each row when every row is of one colour (a vertical gradient) and
        // the texture is not of one colour; empty otherwise.
        std::vector<unsigned char> rows = {};
    };
    struct FastDraw;
    struct Stretched;

    bool bindTarget(CCRenderHandle target);
    // A quad's four corners as drawTriangles places them into the frame, and the fast draw it
    // plans for them blended normally; false when it plans none or is off the scale.
    bool planPrepared(const Texture& info, const CCRenderVertex* quad, FastDraw& fd);
    // What a kept copy of the draw is looked up by (Stretched without its texture and frames),
    // and for a turned copy the box of the target it keeps; false when it would not be kept.
    bool stretchKey(CCRenderHandle handle, const Texture& info, const FastDraw& fd, Stretched& key,
                    SDL_Rect& at);
    // Whether two kept copies are of the same draw (their keys match).
    static bool sameCopy(const Stretched& a, const Stretched& b);
    bool readTexels(SDL_Texture* tex, const SDL_Rect* region, int w, int h, std::vector<uint32_t>& pixels);
    // Updates what is known of a texture's pixels after an upload of a part (or the whole).
    static void describePixels(Texture& t, const unsigned char* rgba, size_t pixels, bool whole);
    // The same for straight pixels in the renderer's own format (kPixelFormat words).
    static void describeWords(Texture& t, const uint32_t* argb, size_t pixels, bool whole);
    // Draws a screen-aligned quad whose texture is turned by 90 degrees (an atlas frame stored
    // rotated) as an exact turned copy; false when the quad is not one.
    bool drawTurnedQuad(SDL_Texture* tex, const SDL_Vertex* v, int vertexCount, int count);
    // Additive drawing into a render target, summed on the CPU so the target's alpha rises as
    // in GL (SDL's additive mode keeps it, and a target is shown by its alpha).
    void addIntoTarget(SDL_Texture* tex, bool solid, SDL_Vertex* v, int vertexCount, const std::vector<int>& idx,
                       bool alphaWeighted);
    // Such draws into one target in a row are summed on the CPU and added to it in one read and
    // one copy when anything else is drawn, the target is drawn from, cleared or read, or the
    // frame begins or ends; dropAdds forgets the sum.
    void flushAdds();
    void dropAdds();
    // The scratch target and its copy of at least w x h pixels; false when SDL cannot make them.
    bool ensureScratch(int w, int h);
    // The cheapest SDL call that gives the picture of two triangles (six indices) forming one
    // quad; false when the quad has to go through the triangles.
    bool planQuad(const Texture* texture, int mode, const SDL_Vertex* v, const int* tri, FastDraw& out) const;
    void drawFast(SDL_Texture* tex, int mode, const FastDraw& fd, CCRenderHandle handle = 0,
                  const Texture* info = NULL);
    // A filled box of one colour, around a pending cover where it hides part of it.
    void fillBox(const SDL_Rect& box, const SDL_Color& color, bool opaque, int mode);
    // The stretch of a texture whose rows are each of one colour: one filled band per run of the
    // box's rows that SDL's nearest-texel stretch takes from texel rows of one colour.
    void fillBands(const Texture& info, int mode, const FastDraw& fd);
    // The texture's region already stretched to the quad's size when the same stretched copy was
    // drawn on the frame before too (a backdrop that does not change), or null: SDL's stretching
    // blitters cost several times a plain copy. A turned copy (kCopyEx) is kept as the pixels it
    // left in the box `at` of the target, to be copied there (from its first frame when it covers
    // most of the target); SDL turns and stretches a fresh copy of the texture on every such call.
    // `from` gets the box of the kept texture to copy from.
    SDL_Texture* stretched(CCRenderHandle handle, const Texture& info, const FastDraw& fd, SDL_Rect* at = NULL,
                           SDL_Rect* from = NULL);
    struct Stretched;
    // Draws the copy the entry keeps into a texture of its own; null when SDL fails.
    SDL_Texture* keep(Stretched& s, const Texture& info, const FastDraw& fd, const SDL_Rect* at);
    // Makes the kept pixels of a turned copy in one pass over the box `at`, as SDL's turned copy
    // leaves them on clear pixels; false (nothing made) where SDL's placement is not the one
    // known here, which then draws it.
    bool keepTurned(Stretched& s, const Texture& info, const FastDraw& fd, const SDL_Rect& at);
    void dropStretched(CCRenderHandle handle);
    // Lets go of an entry's textures (its kept copy and the target taken for it) as spares.
    void spareStretched(Stretched& s);
    // The targets prepareKeepsAfterFrame asked for, taken now.
    void takeReadyTargets();
    // Whether one more copy of this size may be kept (small ones and big ones are counted
    // apart), and kept in this frame (big ones: at most mostBig a frame).
    bool roomToKeep(int w, int h) const;
    bool mayKeep(int w, int h, int mostBig) const;
    // Render targets for kept copies come from the spare ones let go before when one is big
    // enough and not much bigger, else fresh: a fresh target of the frame's size costs several
    // milliseconds of zeroed pages, more than the copy drawn into it. Spares beyond twice the
    // frame's pixels are destroyed, the oldest first.
    // `exact`: only a spare of just that size (the engine's targets are drawn by their size).
    SDL_Texture* takeTarget(int w, int h, bool exact = false);
    // A fresh target, or null with one log line for the renderer's life.
    SDL_Texture* makeTarget(int w, int h);
    void spareTarget(SDL_Texture* tex);
    bool insideClip(const SDL_Rect& box) const;
    // SDL_RenderFillRect with the draw colour and blend mode set. A big blended fill of the
    // target, like a big sum of additive quads, is read back, blended here and written again,
    // with SDL's pixels: SDL's blenders work a pixel at a time, several times slower.
    void fillRect(const SDL_Rect& box);
    bool blendFill(const SDL_Rect& box);
    // The part of the box a draw into the current target reaches, within the target and its clip
    // box (empty: nothing to draw), and the target; false when it is drawn by SDL: the target is
    // not a texture of ours, the part is small, or blending here does not give SDL's pixels.
    bool reachedArea(const SDL_Rect& box, SDL_Texture*& target, SDL_Rect& area);
    // Reads the area of the target back a band of rows at a time, lets `change(pixels, first row
    // of the band within the area, rows)` change them and writes them again; the rows done, all
    // of them unless SDL failed a read or a write (the rest are then untouched).
    template <class Change>
    int rewriteArea(SDL_Texture* target, const SDL_Rect& area, Change change);
    // Whether blending here gives SDL's pixels, checked once on a small target of its own.
    bool ownBlendsMatchSDL();
    // SDL's triangles, as many per call as SDL keeps the blend for.
    void drawTriangleRun(SDL_Texture* tex, int mode, const SDL_Vertex* v, int vertexCount, const int* idx,
                         int count);
    // Adds the two triangles (six indices) of a quad of one colour into the frame's sum of
    // additive quads; false when the quad has to be drawn otherwise.
    bool sumQuad(Texture& texture, const SDL_Vertex* v, const int* tri);
    void sumTriangle(const Texture& texture, const SDL_Vertex* a, const SDL_Vertex* b, const SDL_Vertex* c);
    // Whether the two triangles (six indices) of a quad of one colour blended normally can be
    // drawn here with SDL's triangle pixels; reads the texture's texels back once for it.
    bool ownQuadFits(Texture& texture, int mode, const SDL_Vertex* v, const int* tri);
    // Blends them into the current target from the texels (tw x th) as SDL's triangles would, in
    // one read and one write of their box; false, with the target untouched, where SDL's
    // arithmetic is not followed here (then SDL draws them).
    bool blendOwnQuad(const uint32_t* texels, int tw, int th, const SDL_Vertex* v, const int* tri);
    // Whether blendOwnQuad gives SDL's pixels, checked once on a small target of its own.
    bool ownQuadsMatchSDL();
    // Adds the sum into the frame in one copy and empties it.
    void flushSum(SDL_Texture* source);
    // Makes the sum cover the box (frame pixels, x0 y0 x1 y1) as well, keeping what the draw under
    // way has summed; false when the box holds no pixel of the frame.
    bool growSum(int x0, int y0, int x1, int y1);
    // The index into m_sum of a frame pixel inside m_sumArea.
    size_t sumAt(int x, int y) const
    {
        return (size_t)(y - m_sumArea[1]) * m_sumArea[2] + (size_t)(x - m_sumArea[0]);
    }
    // The record of a call just made while tracing, or null.
    SDLCall* trace(SDLCall::Kind kind, float x0, float y0, float x1, float y1, bool blended = true);
    // One log line per kind of bad draw, not one per frame.
    void warnOnce(unsigned int kind, const char* what);
    void applyClip();
    // How many texels in from each side of a region of a texture every texel is opaque, read
    // back once per region; -1 when no such inset exists.
    int opaqueInset(CCRenderHandle handle, const Texture& info, const SDL_Rect& region);
    // The texture a cover may show: a known one with content, not a target.
    const Texture* coverTexture(CCRenderHandle texture) const;
    // A cover quad's box in the frame (x0, y0, x1, y1, top-left origin), the region of texels
    // it shows and whether they lie turned; false when the quad is not a screen-aligned box of
    // whole opacity.
    bool coverBox(const Texture& info, const CCRenderVertex* quad, float box[4], SDL_Rect& region,
                  bool& turned) const;
    // Whether a draw into the frame with this box goes under the pending cover, which it ends
    // when it is the cover's own quad.
    bool underCover(CCRenderHandle texture, int mode, float minX, float minY, float maxX, float maxY);
    // A copy of src (null: the whole texture; a fill with the draw colour when tex is null) of
    // the box's size into the box, made of the parts of the box outside the pending cover; false
    // when it has to be drawn whole. The cover's own copy also draws its hidden part, without
    // blending: the texels there are opaque.
    bool copyAroundCover(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& box, bool blended);
    int currentHeight() const;
    int currentWidth() const;

    SDL_Renderer* m_renderer;
    std::unordered_map<CCRenderHandle, Texture> m_textures;
    // Targets straightened where they lie a part at a time (straightenTargetPart): the rows done
    // from the top, what is known of them, and whether SDL failed on the way (the target's
    // pixels are then neither all straight nor all as drawn, and give no picture).
    struct Straightening
    {
        int rows;
        Texture info;
        bool failed;
    };
    std::unordered_map<CCRenderHandle, Straightening> m_straightening;
    // Reads rows [row, endRow) of the rectangle of the bound target (rows counted from its top,
    // `top` its top row in the target), straightens them and writes them into tex, describing
    // them into info; in place (tex the target itself) only what changed is written back. `row`
    // ends past the last row done; false when SDL failed to read (readFailed) or write.
    bool straightenRows(const CCPixelRect& rect, int top, SDL_Texture* tex, bool inPlace, int& row, int endRow,
                        Texture& info, bool& readFailed);
    CCRenderHandle m_nextHandle;
    SDL_Texture* m_frame;
    SDL_Texture* m_white;  // untextured draws go through it: SDL blends only textured triangles fully
    SDL_Texture* m_scratch;      // target for additive draws into targets
    SDL_Texture* m_scratchCopy;  // their result on its way back
    int m_scratchW, m_scratchH;
    int m_frameW, m_frameH;
    CCRenderHandle m_target;
    bool m_scissorEnabled;
    CCPixelRect m_scissor;
    Presenter m_presenter;
    void* m_presenterContext;
    std::vector<unsigned long long> m_warnedBlends;
    unsigned int m_warnedBadDraws;
    bool m_fastPaths;
    std::vector<SDLCall>* m_trace;
    struct Stretched
    {
        CCRenderHandle handle;
        int src[4];
        int w, h;
        // A turned copy: where it was drawn, its turn and flip (its pixels depend on the place).
        float dst[4];
        double angle;
        int flip;
        SDL_Texture* tex;  // null until drawn on two frames running
        SDL_Texture* ready;  // a target taken ahead for tex (prepareKeepsAfterFrame), or null
        SDL_Rect from;     // the box of tex that is copied: all of it, or a backdrop's box in the
                           // whole target it was drawn into
        unsigned int lastFrame;
        bool opaque;       // every pixel of the box is opaque: copied without blending
        bool prepared;     // made ahead for a cover and not drawn since: outlives the frames
                           // it is not drawn in, for a while
        CCRenderHandle into;  // the target drawn into (0: the frame): a copy drawn into the frame
                              // and then into a picture's target is not drawn twice in one place
    };
    std::vector<Stretched> m_stretched;
    unsigned int m_frameNumber;
    // Additive quads turned at any angle cost SDL's per-pixel triangle blitter several times a
    // copy; added up here (saturating, so in any order) they reach the frame in one copy.
    // The box of the frame the draw under way sums into (x, y, w, h), opaque black where nothing
    // was added; m_sum is as big as the largest such box so far (a particle system's), not the frame.
    std::vector<uint32_t> m_sum;
    int m_sumArea[4];
    SDL_Texture* m_sumTexture;
    int m_sumBox[4];              // x0, y0, x1, y1 of what was added; empty when x1 <= x0
    std::vector<float> m_sumTrace;
    std::vector<SDL_Texture*> m_spareTargets;  // oldest first
    int m_keptThisFrame;
    int m_keptSmallThisFrame;
    // The additive sum waiting for m_addTarget (0: none): RGBA per pixel of the target's size,
    // zero outside m_addBox (x0, y0, x1, y1).
    CCRenderHandle m_addTarget;
    int m_addW;
    int m_addBox[4];
    std::vector<unsigned char> m_addSum;
    std::vector<unsigned char> m_addRead;
    // A quad declared to be drawn opaque later in this frame: `hidden` is the box its opaque
    // pixels cover (top-left origin, x0 y0 x1 y1), `quad` the box of the quad itself.
    struct Cover
    {
        bool pending;
        CCRenderHandle handle;
        float quad[4];
        int hidden[4];
        int skipped;  // draws left out under it so far
        bool drawing;  // its own quad is being drawn
    };
    Cover m_cover;
    bool m_coversRefused;  // a cover was not drawn as declared
    struct OpaqueInset
    {
        CCRenderHandle handle;
        int region[4];
        int inset;
    };
    std::vector<OpaqueInset> m_insets;
    bool m_ownBlendsOn;
    int m_ownBlends;  // -1 until checked, then 1 when blending here matches SDL, 0 when not
    std::vector<uint32_t> m_areaPixels;
    int m_ownQuads;  // -1 until checked, then 1 when quads blended here match SDL's triangles, 0 when not
    std::vector<uint32_t> m_quadPixels, m_quadTexels;
    unsigned int m_targetsMade;
    bool m_refuseTargets;
    bool m_prepareAfterFrame;
};

NS_CC_END

#endif
