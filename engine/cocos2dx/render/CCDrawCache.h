#ifndef __CC_DRAW_CACHE_H__
#define __CC_DRAW_CACHE_H__

#include <vector>
#include "platform/CCEGLView.h"
#include "render/CCMatrixStack.h"
#include "render/CCRenderTarget.h"

NS_CC_BEGIN

// Counts every change of texture content the engine makes that a picture may show (uploads into
// textures with pixels, deletions of textures something may hold, drawing into a target): a
// picture kept from earlier drawing is good only while the count has not moved.
unsigned int ccDrawContentGeneration();
void ccDrawContentChanged();

// Pictures cost a read back and an upload of their pixels each, and a window may turn on many at
// once: at most this many are made in one frame, the rest drawn straight until a later frame.
const int kMostDrawPicturesPerFrame = 2;
// Called by the director as each frame begins; whether another picture may be made in this one,
// and counting one made.
void ccDrawPicturesNewFrame();
bool ccDrawPictureMayBeMade();
void ccDrawPictureMade();

// Whether pictures made in the next frames will be made in targets of their own drawing's size:
// the renderer keeps no spare of the frame's size, or a drawing seen in this frame will keep it
// as a picture of the whole frame (ccDrawPictureWillKeepFrameSpare).
bool ccDrawPicturesMadeAtOwnSize(int frameWidth, int frameHeight);
void ccDrawPictureWillKeepFrameSpare();

// Called before anything is drawn into the current target or a target is pushed: a picture being
// made gets its target at its first drawing, so one of nothing (hidden gifts, empty labels) costs
// no frame-size target and no clear. False when that target could not be made and the drawing
// would reach the frame: it is then left out, and the picture drawn straight after.
bool ccDrawPictureTargetReady();
// Where a picture being made is drawn into a target of its drawing's size: the offset (target
// pixels = frame pixels - offset) while that target is the current one; false otherwise.
bool ccDrawPictureOffset(float& dx, float& dy);

// Sees every draw that goes through ccDrawTriangles while it is installed: the union of the
// drawn vertices (target pixels) and whether any draw blends other than normally (a picture of
// such draws would not compose the same over what lies under it).
struct CCDrawObserver
{
    float minX, minY, maxX, maxY;
    int draws = 0;
    bool otherBlend = false;
    bool scissored = false;
    // Observing nodes' first drawing into the frame, to know the box of a picture of them made
    // later: draws into a target of their own (a label's decoration, rendered then) are not part
    // of it, and the frame's scissor box (a clipped screen), which a picture's making turns off,
    // does not make it one that cannot be kept.
    bool firstDrawing = false;
    // Whether a draw into the current target counts.
    bool counts() const;
};
void ccSetDrawObserver(CCDrawObserver* observer);
CCDrawObserver* ccDrawObserver();

// One picture of some drawing: made by drawing into a target of the frame's size, kept as a
// texture of the drawn rectangle with straight alpha (as the drawing blends into the target
// premultiplied), and drawn again as one quad while the matrices and the texture content
// generation are those it was made under. A renderer that keeps no pixels draws the target.
class CCDrawPicture
{
public:
    CCDrawPicture() = default;
    ~CCDrawPicture() { release(); }
    CCDrawPicture(const CCDrawPicture&) = delete;
    CCDrawPicture& operator=(const CCDrawPicture&) = delete;

    // The box in target pixels a picture of the observed drawing would be made in (x0, y0, x1,
    // y1): the drawing's on whole pixels, within the frame for a still picture; false when the
    // drawing drew nothing or could not be kept.
    static bool boxOf(const CCDrawObserver& o, bool bFollows, int frameWidth, int frameHeight, int box[4]);
    // Takes now the target a later make() draws into when its drawing is measured to cover a box
    // of this size (boxOf), so that the frame the picture is made in touches no fresh memory; a
    // drawing measured otherwise lets it go. False when the renderer refuses the target.
    bool prepareTarget(int width, int height);
    // Draws what `draw` draws into the picture. False when it cannot be kept (inside another
    // target, other blends, scissoring inside); the drawing then reached no pixel of the frame
    // and the caller draws it again straight.
    template <class Draw>
    bool make(Draw draw)
    {
        if (!begin()) return false;
        // Drawn first for its box alone, reaching no pixel: a drawing much smaller than the
        // frame gets a target of its own size where one of the frame's size would be made
        // fresh (that costs milliseconds of zeroed pages), and one that cannot be kept is
        // refused at once.
        draw();
        if (!measured()) return end();
        draw();
        // A moving picture drawn off its target is drawn once more, placed to fit it.
        if (replace()) draw();
        return end();
    }
    // A picture that follows the node it is made under as that node moves and turns: made with
    // the node's turn taken out, and drawn as one quad placed as the node is now, while the node
    // keeps its scale (the turned copy then stands for the drawing turned). Unturned and moved
    // by whole pixels it is the drawing itself.
    void setFollowsMoves(bool bFollows) { m_bFollows = bFollows; }
    // A picture of a whole target bigger than a frame may take (an eighth of the frame's
    // pixels, shared by the pictures made in it) is not made by make(), which answers false:
    // it is taken a part a frame while pending, and takeMore, called once a frame under the
    // current matrices, answers true once it is made. Until then the caller draws straight; it
    // is dropped (no longer pending) once the drawing changes, as a made one would be.
    bool pending() const { return m_bPending; }
    bool takeMore(const kmMat4& projection, const kmMat4& modelview);
    // Whether the picture may stand in for the drawing under the current matrices.
    bool usable() const;
    // The same under these matrices (the current ones).
    bool usable(const kmMat4& projection, const kmMat4& modelview) const;
    // Draws the picture (nothing when the drawing drew nothing).
    void draw() const;
    void release();
    bool made() const { return m_bMade; }

private:
    bool begin();
    // Places the target by the box the drawing was measured to cover; false when there is
    // nothing more to draw (nothing drawn, or it cannot be kept).
    bool measured();
    // Makes and binds the target for the drawing under way; false when it cannot be made.
    bool startTarget();
    friend bool ccDrawPictureTargetReady();
    friend bool ccDrawPictureOffset(float& dx, float& dy);
    bool replace();
    bool end();
    // Straightens up to `pixels` more of a pending picture's target; true once all of it is.
    bool takePart(long long pixels);
    // Takes the picture from its target (the rest of it, when taken in parts).
    bool takeNow();
    void loadMakingMatrices();
    void startObserving();

    // Moving pictures: where the drawing was placed in the target (frame placement affine
    // a, b, c, d, tx, ty: x' = a x + c y + tx, y' = b x + d y + ty), and where it goes now.
    bool m_bFollows = false;
    bool m_bWholePlaced = false;
    float m_placed[6] = {1, 0, 0, 1, 0, 0};
    float m_undo[6] = {1, 0, 0, 1, 0, 0};
    mutable float m_now[6] = {1, 0, 0, 1, 0, 0};

    CCRenderTarget m_target;
    CCRenderHandle m_texture = 0;  // the straight copy; 0 when the renderer has no pixels
    unsigned int m_textureSerial = 0;
    int m_width = 0, m_height = 0;
    CCPixelRect m_rect = {0, 0, 0, 0};  // what the drawing covered, in frame pixels
    kmMat4 m_projection, m_modelview;
    unsigned int m_generation = 0;
    bool m_bMade = false;
    bool m_bEmpty = false;
    // Kept between begin and end.
    enum TargetState { kNoTarget, kMeasuring, kTargetWaiting, kTargetBound, kTargetRefused };
    TargetState m_targetState = kNoTarget;
    // Where the target lies in the drawing's pixels (its bottom-left corner), and whether it is
    // smaller than the frame.
    int m_offset[2] = {0, 0};
    bool m_bBoxed = false;
    // m_target was taken ahead by prepareTarget and not drawn into yet; it is to be drawn
    // into now (still clear, as made).
    bool m_bTargetAhead = false;
    bool m_bTargetClear = false;
    // Taken a part a frame (pending()); the pixels still to take.
    bool m_bPending = false;
    long long m_pendingPixels = 0;
    int m_frameWidth = 0, m_frameHeight = 0;
    CCDrawObserver m_observer;
    CCDrawObserver* m_pPreviousObserver = nullptr;
    CCScissorPause m_scissor;  // the frame's scissor box, off while the picture is made
};

NS_CC_END

#endif
