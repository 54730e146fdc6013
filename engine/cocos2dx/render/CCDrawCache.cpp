#include "render/CCDrawCache.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "director/CCDirector.h"
#include "platform/CCEGLView.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

namespace {
unsigned int s_generation = 1;
CCDrawObserver* s_observer = nullptr;

bool sameMatrix(const kmMat4& a, const kmMat4& b) { return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0; }
}  // namespace

namespace {
int s_picturesMadeThisFrame = 0;
// The picture being made, between its begin and end (pictures are never made inside another's making).
CCDrawPicture* s_makingPicture = nullptr;
}  // namespace

bool ccDrawPictureOffset(float& dx, float& dy)
{
    const CCDrawPicture* picture = s_makingPicture;
    if (!picture || !picture->m_bBoxed || picture->m_targetState != CCDrawPicture::kTargetBound ||
        CCRenderTarget::current() != picture->m_target.handle())
        return false;
    dx = (float)picture->m_offset[0];
    dy = (float)picture->m_offset[1];
    return true;
}

bool ccDrawPictureTargetReady()
{
    CCDrawPicture* picture = s_makingPicture;
    if (!picture) return true;
    if (picture->m_targetState == CCDrawPicture::kTargetWaiting) picture->startTarget();
    const bool bToFrame = picture->m_targetState == CCDrawPicture::kMeasuring ||
                          picture->m_targetState == CCDrawPicture::kTargetRefused;
    return !bToFrame || CCRenderTarget::current() != 0;
}

namespace {
bool s_frameSpareKeptSoon = false;
// Pixels of pictures taken (read back and straightened) in this frame. A frame takes at most an
// eighth of the frame's pixels; a bigger picture of a whole target is taken over the frames
// after (straightenTargetPart), a part a frame, and drawn straight until it is whole: a page's
// picture of the frame's size costs no single frame a millisecond.
long long s_pixelsTakenThisFrame = 0;
const int kPictureTakeShare = 8;

long long pixelsLeftToTake(int frameWidth, int frameHeight)
{
    return (long long)frameWidth * frameHeight / kPictureTakeShare - s_pixelsTakenThisFrame;
}
}  // namespace

void ccDrawPicturesNewFrame()
{
    s_picturesMadeThisFrame = 0;
    s_frameSpareKeptSoon = false;
    s_pixelsTakenThisFrame = 0;
}
void ccDrawPictureWillKeepFrameSpare() { s_frameSpareKeptSoon = true; }
bool ccDrawPicturesMadeAtOwnSize(int frameWidth, int frameHeight)
{
    return s_frameSpareKeptSoon || CCRenderBackend::current()->targetWouldBeMade(frameWidth, frameHeight);
}
bool ccDrawPictureMayBeMade() { return s_picturesMadeThisFrame < kMostDrawPicturesPerFrame; }
void ccDrawPictureMade() { ++s_picturesMadeThisFrame; }

unsigned int ccDrawContentGeneration() { return s_generation; }
void ccDrawContentChanged() { ++s_generation; }
bool CCDrawObserver::counts() const { return !firstDrawing || CCRenderTarget::current() == 0; }
void ccSetDrawObserver(CCDrawObserver* observer) { s_observer = observer; }
CCDrawObserver* ccDrawObserver() { return s_observer; }

namespace {
// Where the current projection and model view place a vertex in target pixels, summed as the
// drawing sums them: x' = f[0] x + f[2] y + f[4], y' = f[1] x + f[3] y + f[5].
void framePlacement(const kmMat4& projection, const kmMat4& modelview, float f[6])
{
    const float* p = projection.mat;
    const float* mv = modelview.mat;
    auto entry = [p, mv](int col, int row) {
        return p[0 * 4 + row] * mv[col * 4 + 0] + p[1 * 4 + row] * mv[col * 4 + 1] +
               p[2 * 4 + row] * mv[col * 4 + 2] + p[3 * 4 + row] * mv[col * 4 + 3];
    };
    f[0] = entry(0, 0), f[1] = entry(0, 1);
    f[2] = entry(1, 0), f[3] = entry(1, 1);
    f[4] = entry(3, 0), f[5] = entry(3, 1);
}

// The inverse of a placement; false when it has none.
bool inversePlacement(const float placed[6], float out[6])
{
    const float det = placed[0] * placed[3] - placed[2] * placed[1];
    if (det == 0) return false;
    out[0] = placed[3] / det, out[1] = -placed[1] / det, out[2] = -placed[2] / det, out[3] = placed[0] / det;
    out[4] = -(out[0] * placed[4] + out[2] * placed[5]);
    out[5] = -(out[1] * placed[4] + out[3] * placed[5]);
    return true;
}

// The frame placement of a moving picture now: the node's placement now after the one it was
// drawn under undone (`undo`, its inverse). False unless that is a turn and a move (the node
// kept its scale).
bool movedPlacement(const float undo[6], const float now[6], float out[6])
{
    const float i0 = undo[0], i1 = undo[1], i2 = undo[2], i3 = undo[3], i4 = undo[4], i5 = undo[5];
    out[0] = now[0] * i0 + now[2] * i1;
    out[1] = now[1] * i0 + now[3] * i1;
    out[2] = now[0] * i2 + now[2] * i3;
    out[3] = now[1] * i2 + now[3] * i3;
    out[4] = now[0] * i4 + now[2] * i5 + now[4];
    out[5] = now[1] * i4 + now[3] * i5 + now[5];
    const float kSlack = 1e-3f;
    if (std::fabs(out[0] * out[0] + out[1] * out[1] - 1) > kSlack ||
        std::fabs(out[2] * out[2] + out[3] * out[3] - 1) > kSlack ||
        std::fabs(out[0] * out[2] + out[1] * out[3]) > kSlack || out[0] * out[3] - out[2] * out[1] <= 0)
        return false;
    // Unturned, the picture goes where it was drawn, moved by whole pixels when it moved so.
    const float kNone = 1e-5f;
    if (std::fabs(out[0] - 1) < kNone && std::fabs(out[3] - 1) < kNone && std::fabs(out[1]) < kNone &&
        std::fabs(out[2]) < kNone) {
        out[0] = out[3] = 1;
        out[1] = out[2] = 0;
        for (int k = 4; k < 6; ++k) {
            const float whole = std::round(out[k]);
            if (std::fabs(out[k] - whole) < 1e-3f) out[k] = whole;
        }
    }
    return true;
}
}  // namespace

bool CCDrawPicture::begin()
{
    // Pictures are made in the frame's own pixels only (a picture whose making is under way has
    // its target bound by now).
    if (!ccDrawPictureTargetReady() || CCRenderTarget::current() != 0) return false;
    CCDirector* pDirector = CCDirector::sharedDirector();
    CCEGLView* pView = pDirector->getOpenGLView();
    CCSize frame = pView ? pView->getFrameSize() : pDirector->getWinSize();
    const int width = (int)frame.width, height = (int)frame.height;
    if (width <= 0 || height <= 0) return false;
    // The picture made before goes first: a renderer may hand its pixels on to the target this
    // one is drawn into.
    CCRenderBackend* backend = CCRenderBackend::current();
    if (m_texture && m_textureSerial == backend->serial()) backend->destroyTexture(m_texture);
    m_texture = 0;
    m_bMade = false;
    m_bPending = false;
    m_frameWidth = width;
    m_frameHeight = height;
    m_width = width;
    m_height = height;
    m_offset[0] = m_offset[1] = 0;
    m_bBoxed = false;
    kmGLGetMatrix(KM_GL_PROJECTION, &m_projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &m_modelview);
    if (m_bFollows) {
        // Placed as the node is now with its turn taken out about its origin: an unturned node
        // is drawn where it is.
        float f[6];
        framePlacement(m_projection, m_modelview, f);
        float a = f[0], b = f[1], c = f[2], d = f[3];
        float tx = f[4], ty = f[5];
        m_bWholePlaced = b != 0 || c != 0 || a <= 0;
        if (m_bWholePlaced) {
            // Turned, the node's origin goes on a whole pixel: its images land on the target's
            // pixels as they are, and the copy turned samples them as the drawing turned does.
            tx = std::round(tx), ty = std::round(ty);
        }
        if (b != 0 || a <= 0) {
            const float len = std::sqrt(a * a + b * b);
            if (!(len > 0)) return false;
            const float cs = a / len, sn = b / len;
            float c2 = cs * c + sn * d;
            const float d2 = -sn * c + cs * d;
            if (std::fabs(c2) < 1e-4f * std::fabs(d2)) c2 = 0;
            a = len, b = 0, c = c2, d = d2;
        }
        const float placed[6] = {a, b, c, d, tx, ty};
        std::copy(placed, placed + 6, m_placed);
    }
    // The whole drawing goes into the picture; the frame's scissor box applies when it is drawn.
    m_scissor.pause(pView);
    // Measured first (measured()); the target is made and bound at the first drawing after
    // (ccDrawPictureTargetReady).
    m_targetState = kMeasuring;
    s_makingPicture = this;
    m_pPreviousObserver = s_observer;
    startObserving();
    if (m_bFollows) {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPushMatrix();
        kmGLLoadIdentity();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLPushMatrix();
        loadMakingMatrices();
    }
    return true;
}

bool CCDrawPicture::boxOf(const CCDrawObserver& o, bool bFollows, int frameWidth, int frameHeight, int box[4])
{
    if (o.otherBlend || o.scissored || o.draws == 0 || !(o.maxX > o.minX) || !(o.maxY > o.minY)) return false;
    // On whole pixels: within the frame for a still picture, whose drawing the frame's edges
    // cut; whole for a moving one, which keeps all of its drawing.
    box[0] = (int)std::floor(o.minX), box[1] = (int)std::floor(o.minY);
    box[2] = (int)std::ceil(o.maxX), box[3] = (int)std::ceil(o.maxY);
    if (!bFollows) {
        box[0] = std::max(0, box[0]), box[1] = std::max(0, box[1]);
        box[2] = std::min(frameWidth, box[2]), box[3] = std::min(frameHeight, box[3]);
    }
    return true;
}

bool CCDrawPicture::prepareTarget(int width, int height)
{
    if (m_bMade || width <= 0 || height <= 0) return false;
    m_bTargetAhead = m_target.ensure(width, height);
    return m_bTargetAhead;
}

bool CCDrawPicture::measured()
{
    const CCDrawObserver o = m_observer;
    const bool bTargetAhead = m_bTargetAhead;
    m_bTargetAhead = false;
    if (o.otherBlend || o.scissored) return false;
    int box[4];
    if (!boxOf(o, m_bFollows, m_width, m_height, box)) {
        // Nothing drawn: an empty picture, with no target.
        startObserving();
        return false;
    }
    const int x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const long long boxPixels = (long long)(x1 - x0) * (y1 - y0);
    // A target taken ahead for the drawing is drawn into when it is of the box's size.
    const bool bReady =
        bTargetAhead && m_target.handle() && m_target.width() == x1 - x0 && m_target.height() == y1 - y0;
    if (bTargetAhead && !bReady) m_target.release();
    m_bTargetClear = bReady;
    if (x1 > x0 && y1 > y0 && x1 - x0 <= m_width && y1 - y0 <= m_height &&
        (bReady || (2 * boxPixels < (long long)m_width * m_height && !m_target.handle() &&
                    CCRenderBackend::current()->targetWouldBeMade(m_width, m_height)))) {
        m_offset[0] = x0, m_offset[1] = y0;
        m_width = x1 - x0, m_height = y1 - y0;
        m_bBoxed = true;
    }
    m_targetState = kTargetWaiting;
    startObserving();
    return true;
}

bool CCDrawPicture::startTarget()
{
    // A target made now, or taken ahead and not drawn into since, is clear already.
    const CCRenderHandle held = m_target.handle();
    if (!m_target.ensure(m_width, m_height)) {
        m_targetState = kTargetRefused;
        return false;
    }
    const bool bClear = m_bTargetClear || m_target.handle() != held;
    m_bTargetClear = false;
    // Drawing into the picture's own target changes no texture anything else shows.
    const unsigned int generation = s_generation;
    m_targetState = kTargetBound;
    m_target.push();
    s_generation = generation;
    if (!bClear) CCRenderBackend::current()->clear(ccc4f(0, 0, 0, 0));
    return true;
}

void CCDrawPicture::startObserving()
{
    m_observer = CCDrawObserver();
    m_observer.minX = m_observer.minY = FLT_MAX;
    m_observer.maxX = m_observer.maxY = -FLT_MAX;
    s_observer = &m_observer;
}

void CCDrawPicture::loadMakingMatrices()
{
    // With the projection left out, the model view is the placement in target pixels.
    kmMat4 m;
    kmMat4Identity(&m);
    m.mat[0] = m_placed[0], m.mat[1] = m_placed[1];
    m.mat[4] = m_placed[2], m.mat[5] = m_placed[3];
    m.mat[12] = m_placed[4], m.mat[13] = m_placed[5];
    kmGLLoadMatrix(&m);
}

bool CCDrawPicture::replace()
{
    if (!m_bFollows || m_observer.draws == 0) return false;
    const CCDrawObserver& o = m_observer;
    if (o.minX >= 0 && o.minY >= 0 && o.maxX <= m_width && o.maxY <= m_height) return false;
    // Too large for the target: end() refuses it.
    if (o.maxX - o.minX > m_width || o.maxY - o.minY > m_height) return false;
    // Moved by whole pixels to the target's middle, and drawn again.
    m_placed[4] += std::round((m_width - (o.minX + o.maxX)) / 2);
    m_placed[5] += std::round((m_height - (o.minY + o.maxY)) / 2);
    loadMakingMatrices();
    CCRenderBackend::current()->clear(ccc4f(0, 0, 0, 0));
    startObserving();
    return true;
}

bool CCDrawPicture::end()
{
    if (m_bFollows) {
        kmGLPopMatrix();
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPopMatrix();
        kmGLMatrixMode(KM_GL_MODELVIEW);
    }
    s_observer = m_pPreviousObserver;
    s_makingPicture = nullptr;
    const TargetState targetState = m_targetState;
    m_targetState = kNoTarget;
    if (targetState == kTargetBound) CCRenderTarget::pop();
    m_scissor.resume(CCDirector::sharedDirector()->getOpenGLView());
    m_bMade = false;
    // A boxed drawing that reached past its box (inside the frame) would be cut.
    const bool bPastBox = m_bBoxed && m_observer.draws != 0 &&
                          ((m_observer.minX < 0 && m_offset[0] > 0) || (m_observer.minY < 0 && m_offset[1] > 0) ||
                           (m_observer.maxX > m_width && m_offset[0] + m_width < m_frameWidth) ||
                           (m_observer.maxY > m_height && m_offset[1] + m_height < m_frameHeight));
    if (targetState == kTargetRefused || bPastBox || m_observer.otherBlend || m_observer.scissored) {
        m_target.release();
        return false;
    }
    // A moving picture keeps all of its drawing: one cut by the target's edges is refused.
    if (m_bFollows && m_observer.draws != 0 &&
        (m_observer.minX < 0 || m_observer.minY < 0 || m_observer.maxX > m_width || m_observer.maxY > m_height)) {
        m_target.release();
        return false;
    }
    CCRenderBackend* backend = CCRenderBackend::current();
    if (m_texture && m_textureSerial == backend->serial()) backend->destroyTexture(m_texture);
    m_texture = 0;
    m_bEmpty = m_observer.draws == 0 || m_observer.maxX <= m_observer.minX || m_observer.maxY <= m_observer.minY;
    if (!m_bEmpty) {
        int x0 = std::max(0, (int)std::floor(m_observer.minX));
        int y0 = std::max(0, (int)std::floor(m_observer.minY));
        int x1 = std::min(m_width, (int)std::ceil(m_observer.maxX));
        int y1 = std::min(m_height, (int)std::ceil(m_observer.maxY));
        m_bEmpty = x1 <= x0 || y1 <= y0;
        m_rect = CCPixelRect{x0, y0, x1 - x0, y1 - y0};
    }
    m_generation = ccDrawContentGeneration();
    if (m_bFollows && !inversePlacement(m_placed, m_undo)) {
        m_target.release();
        return false;
    }
    const long long pixels = m_bEmpty ? 0 : (long long)m_rect.w * m_rect.h;
    const long long left = pixelsLeftToTake(m_frameWidth, m_frameHeight);
    if (pixels > left && m_rect.x == 0 && m_rect.y == 0 && m_rect.w == m_width && m_rect.h == m_height &&
        m_target.handle()) {
        // More than this frame may still take, of the whole target: a part now, the rest in
        // the frames after (takeMore); drawn straight until then.
        m_pendingPixels = pixels;
        m_bPending = true;
        if (!takePart(left)) return false;
    } else {
        s_pixelsTakenThisFrame += pixels;
    }
    return takeNow();
}

bool CCDrawPicture::takePart(long long pixels)
{
    if (pixels <= 0) return false;
    const long long part = std::min(pixels, m_pendingPixels);
    s_pixelsTakenThisFrame += part;
    m_pendingPixels -= part;
    if (!CCRenderBackend::current()->straightenTargetPart(m_target.handle(), (int)part)) return false;
    m_bPending = false;
    return true;
}

bool CCDrawPicture::takeMore(const kmMat4& projection, const kmMat4& modelview)
{
    if (!m_bPending) return m_bMade;
    // Only while it stands for the drawing still, as usable() asks of a made picture.
    float now[6], moved[6];
    framePlacement(projection, modelview, now);
    if (m_generation != ccDrawContentGeneration() || CCRenderTarget::current() != 0 || !m_target.handle() ||
        !sameMatrix(projection, m_projection) ||
        (m_bFollows ? !movedPlacement(m_undo, now, moved) : !sameMatrix(modelview, m_modelview))) {
        release();
        return false;
    }
    if (!takePart(pixelsLeftToTake(m_frameWidth, m_frameHeight))) return false;
    return takeNow();
}

bool CCDrawPicture::takeNow()
{
    CCRenderBackend* backend = CCRenderBackend::current();
    if (!m_bEmpty) {
        const bool bTaken = backend->takeStraight(m_target.handle(), m_rect, m_texture);
        // Drawn from now on in the frame's pixels.
        m_rect.x += m_offset[0];
        m_rect.y += m_offset[1];
        if (bTaken) {
            if (!m_texture) {
                m_target.release();
                return false;
            }
            m_textureSerial = backend->serial();
            // The target is needed no more: the copy stands in for it.
            m_target.release();
        }
    } else {
        // Nothing drawn: nothing to keep, and a frame-size target held for it would stay as long
        // as the picture does.
        m_target.release();
    }
    if (m_bFollows) {
        // Drawn next where the node is now.
        kmMat4 modelview;
        kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
        float now[6];
        framePlacement(m_projection, modelview, now);
        if (!movedPlacement(m_undo, now, m_now)) return false;
    }
    m_bMade = true;
    return true;
}

bool CCDrawPicture::usable() const
{
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    return usable(projection, modelview);
}

bool CCDrawPicture::usable(const kmMat4& projection, const kmMat4& modelview) const
{
    if (!m_bMade || m_generation != ccDrawContentGeneration() || CCRenderTarget::current() != 0) return false;
    CCRenderBackend* backend = CCRenderBackend::current();
    if (!m_bEmpty && !(m_texture ? m_textureSerial == backend->serial() : m_target.handle() != 0)) return false;
    if (!sameMatrix(projection, m_projection)) return false;
    if (m_bFollows) {
        float now[6];
        framePlacement(projection, modelview, now);
        if (!movedPlacement(m_undo, now, m_now)) return false;
        // A picture made unturned at a fraction of a pixel is made again once the node turns,
        // and one made turned once the node stands unturned at a fraction: where the node
        // turns, its origin is on a whole pixel; where it does not, the picture is the drawing.
        const bool bTurnedNow = now[1] != 0 || now[2] != 0 || now[0] <= 0;
        if (bTurnedNow == m_bWholePlaced) return true;
        const float* t = bTurnedNow ? m_placed + 4 : now + 4;
        return t[0] == std::round(t[0]) && t[1] == std::round(t[1]);
    }
    return sameMatrix(modelview, m_modelview);
}

void CCDrawPicture::draw() const
{
    if (m_bEmpty) return;
    const ccColor4B white = {255, 255, 255, 255};
    const float x0 = (float)m_rect.x, y0 = (float)m_rect.y;
    const float x1 = x0 + m_rect.w, y1 = y0 + m_rect.h;
    CCRenderVertex v[4];
    if (m_texture) {
        // The copy's first row is the rectangle's top row.
        v[0] = {x0, y0, 0, 1, white};
        v[1] = {x1, y0, 1, 1, white};
        v[2] = {x0, y1, 0, 0, white};
        v[3] = {x1, y1, 1, 0, white};
    } else {
        const float w = (float)m_width, h = (float)m_height;
        const float tx0 = x0 - m_offset[0], tx1 = x1 - m_offset[0];
        const float ty0 = y0 - m_offset[1], ty1 = y1 - m_offset[1];
        v[0] = {x0, y0, tx0 / w, 1 - ty0 / h, white};
        v[1] = {x1, y0, tx1 / w, 1 - ty0 / h, white};
        v[2] = {x0, y1, tx0 / w, 1 - ty1 / h, white};
        v[3] = {x1, y1, tx1 / w, 1 - ty1 / h, white};
    }
    if (m_bFollows) {
        // Placed as usable() found the node now.
        const float* g = m_now;
        for (CCRenderVertex& p : v) {
            const float x = p.x, y = p.y;
            p.x = g[0] * x + g[2] * y + g[4];
            p.y = g[1] * x + g[3] * y + g[5];
        }
    }
    static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
    const ccBlendFunc blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    const bool bReaches = ccDrawPictureTargetReady();
    float dx = 0, dy = 0;
    if (ccDrawPictureOffset(dx, dy)) {
        for (CCRenderVertex& p : v) p.x -= dx, p.y -= dy;
    }
    CCDrawObserver* pObserver = s_observer;
    if (pObserver && pObserver->counts()) {
        // A picture drawn inside the making of another counts as its own drawing.
        ++pObserver->draws;
        for (const CCRenderVertex& p : v) {
            pObserver->minX = std::min(pObserver->minX, p.x), pObserver->maxX = std::max(pObserver->maxX, p.x);
            pObserver->minY = std::min(pObserver->minY, p.y), pObserver->maxY = std::max(pObserver->maxY, p.y);
        }
    }
    if (bReaches)
        CCRenderBackend::current()->drawTriangles(m_texture ? m_texture : m_target.handle(), v, 4, kIndices, 6, blend);
}

void CCDrawPicture::release()
{
    CCRenderBackend* backend = CCRenderBackend::current();
    if (m_texture && m_textureSerial == backend->serial()) backend->destroyTexture(m_texture);
    m_texture = 0;
    m_target.release();
    m_bTargetAhead = false;
    m_bTargetClear = false;
    m_bPending = false;
    m_bMade = false;
}

NS_CC_END
