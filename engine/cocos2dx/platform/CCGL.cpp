/*
 * Carries out a small set of OpenGL texture and state calls on top of the current CCRenderBackend.
 * A texture name leads to a renderer handle: glTexImage2D converts pixels to RGBA8888, creates the
 * renderer's texture and stores its handle under the bound name, and ccGLTextureHandle later turns
 * the name back into that handle. All names, flags and the pending error sit in one process-wide
 * state, while the scissor is kept by the view. Handles count only while the renderer that made
 * them is current. Changes that can affect pictures already drawn are announced through
 * ccDrawContentChanged.
 */
#include "platform/CCGL.h"
#include "platform/CCGLTextureContent.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include "base/CCConsole.h"
#include "platform/CCEGLView.h"
#include "render/CCDrawCache.h"
#include "render/CCRenderBackend.h"

using cocos2d::CCLog;
using cocos2d::CCRenderBackend;
using cocos2d::CCRenderHandle;

namespace {

struct TextureName
{
    // 0 for a name that has no pixels yet.
    CCRenderHandle handle;
    unsigned int serial;  // of the renderer that made the handle
    // Size of the last whole upload or adoption; glTexSubImage2D checks its region against it.
    int width, height;
    bool clear = false;  // every pixel (0, 0, 0, 0) since the last whole upload
};

struct GLState
{
    std::unordered_map<GLuint, TextureName> names;
    // Names whose texture may be clear: a short list asked before the map on every sprite draw.
    std::vector<GLuint> clearNames;
    // Starts at 1 because 0 means that no texture is bound.
    GLuint nextName = 1;
    GLuint bound = 0;
    // 4 is the initial value in GL too.
    GLint unpackAlignment = 4;
    // Stays 0 until the first upload.
    GLint lastUploadAlignment = 0;
    GLenum error = GL_NO_ERROR;
    bool blend = false, depthTest = false, stencilTest = false;
};

GLState& state()
{
    // Built on first use, so a GL call made during static initialization elsewhere still finds a
    // ready state.
    static GLState s;
    return s;
}

// As in GL, the first error stays until glGetError reads it. Later ones do not replace it, but
// each is still logged.
void setError(GLenum error, const char* call, const char* what)
{
    GLState& s = state();
    if (s.error == GL_NO_ERROR) s.error = error;
    CCLog("%s: %s", call, what);
}

// The serial guards against a handle left from an earlier renderer, whose number could mean a
// different texture in the present one. A zero handle is settled without asking for the renderer.
bool isCurrent(const TextureName& t) { return t.handle != 0 && t.serial == CCRenderBackend::current()->serial(); }

// Only the current renderer is asked to destroy a handle; one from an earlier renderer is merely
// forgotten. The name itself stays in the table.
void releaseHandle(TextureName& t)
{
    if (isCurrent(t)) CCRenderBackend::current()->destroyTexture(t.handle);
    t.handle = 0;
}

// Bytes per pixel of a supported (format, type) pair; 0 when the pair is not supported.
int bytesPerPixel(GLenum format, GLenum type)
{
    if (type == GL_UNSIGNED_BYTE) {
        switch (format) {
            case GL_RGBA: return 4;
            case GL_RGB: return 3;
            case GL_LUMINANCE_ALPHA: return 2;
            case GL_ALPHA:
            case GL_LUMINANCE: return 1;
            default: return 0;
        }
    }
    if (type == GL_UNSIGNED_SHORT_5_6_5) return format == GL_RGB ? 2 : 0;
    if (type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1) return format == GL_RGBA ? 2 : 0;
    return 0;
}

// Scales a value of the given bit width to 0..255, rounding to nearest, so that the largest input
// gives exactly 255. For 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132.
inline unsigned char expand(unsigned v, unsigned bits)
{
    unsigned max = (1u << bits) - 1;
    return (unsigned char)((v * 255 + max / 2) / max);
}

// Converts rows of the given layout into straight RGBA8888, top row first. Alpha-only data
// becomes white with that alpha, as the engine's alpha-texture shader draws it: tinted by the
// vertex colour.
void toRGBA(const unsigned char* src, int width, int height, GLenum format, GLenum type, int alignment,
            std::vector<unsigned char>& out)
{
    int bpp = bytesPerPixel(format, type);
    size_t rowBytes = (size_t)width * bpp;
    // Source rows start at multiples of the alignment. Three GL_RGB pixels take 9 bytes, so with
    // alignment 4 the stride is 12 and the last 3 bytes of the row are skipped. Padding after the
    // final row is not read.
    size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    out.resize((size_t)width * height * 4);
    unsigned char* d = out.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = src + stride * y;
        for (int x = 0; x < width; ++x, p += bpp, d += 4) {
            unsigned short v16 = 0;
            // Packed pixels are read low byte first on every machine: bytes 0x00, 0xF8 give
            // 0xF800, pure red in 5-6-5. GL_LUMINANCE_ALPHA also has two bytes per pixel but keeps
            // them as separate channels, hence the type test.
            if (bpp == 2 && type != GL_UNSIGNED_BYTE) v16 = (unsigned short)(p[0] | (p[1] << 8));
            if (type == GL_UNSIGNED_SHORT_5_6_5) {
                d[0] = expand(v16 >> 11, 5);
                d[1] = expand((v16 >> 5) & 0x3f, 6);
                d[2] = expand(v16 & 0x1f, 5);
                d[3] = 255;
            } else if (type == GL_UNSIGNED_SHORT_4_4_4_4) {
                d[0] = expand(v16 >> 12, 4);
                d[1] = expand((v16 >> 8) & 0xf, 4);
                d[2] = expand((v16 >> 4) & 0xf, 4);
                d[3] = expand(v16 & 0xf, 4);
            } else if (type == GL_UNSIGNED_SHORT_5_5_5_1) {
                d[0] = expand(v16 >> 11, 5);
                d[1] = expand((v16 >> 6) & 0x1f, 5);
                d[2] = expand((v16 >> 1) & 0x1f, 5);
                // The single alpha bit means fully opaque or fully transparent.
                d[3] = (v16 & 1) ? 255 : 0;
            } else if (format == GL_RGBA) {
                d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = p[3];
            } else if (format == GL_RGB) {
                d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = 255;
            } else if (format == GL_ALPHA) {
                d[0] = d[1] = d[2] = 255, d[3] = p[0];
            } else if (format == GL_LUMINANCE) {
                d[0] = d[1] = d[2] = p[0], d[3] = 255;
            } else {  // GL_LUMINANCE_ALPHA
                d[0] = d[1] = d[2] = p[0], d[3] = p[1];
            }
        }
    }
}

}  // namespace

void glGenTextures(GLsizei n, GLuint* textures)
{
    if (n < 0 || (n > 0 && !textures)) {
        setError(GL_INVALID_VALUE, "glGenTextures", "invalid count or array");
        return;
    }
    GLState& s = state();
    for (GLsizei i = 0; i < n; ++i) {
        // The counter is not wound back when names are deleted, so a stale name held somewhere
        // does not come to mean a newly generated texture.
        GLuint name = s.nextName++;
        s.names[name] = TextureName{0, 0, 0, 0};
        textures[i] = name;
    }
}

namespace {
// Unknown names, 0 among them, are skipped. With bMayBeDrawn false the caller vouches that nothing
// already drawn depends on the texture, and no content change is announced. Entries in clearNames
// are left behind for ccGLTextureIsClear to drop.
void deleteTextureNames(GLsizei n, const GLuint* textures, bool bMayBeDrawn)
{
    if (n <= 0 || !textures) return;
    GLState& s = state();
    for (GLsizei i = 0; i < n; ++i) {
        auto it = s.names.find(textures[i]);
        if (it == s.names.end()) continue;
        if (bMayBeDrawn) cocos2d::ccDrawContentChanged();
        releaseHandle(it->second);
        s.names.erase(it);
        // As in GL, deleting the bound texture leaves none bound, so a following upload is refused
        // instead of reaching a dead name.
        if (s.bound == textures[i]) s.bound = 0;
    }
}
}  // namespace

void glDeleteTextures(GLsizei n, const GLuint* textures) { deleteTextureNames(n, textures, true); }

void glBindTexture(GLenum target, GLuint texture)
{
    if (target != GL_TEXTURE_2D) {
        setError(GL_INVALID_ENUM, "glBindTexture", "only GL_TEXTURE_2D is supported");
        return;
    }
    GLState& s = state();
    if (texture != 0 && s.names.find(texture) == s.names.end()) {
        // As in GL, binding an unused name creates it.
        s.names[texture] = TextureName{0, 0, 0, 0};
        // Keeps glGenTextures from handing out this name again: binding 50 while nextName is 3
        // moves the counter to 51.
        if (texture >= s.nextName) s.nextName = texture + 1;
    }
    s.bound = texture;
}

// The pixel layout comes from format and type alone; internalformat plays no part. An accepted
// call replaces both the size and the pixels of the bound name.
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels)
{
    (void)internalformat;
    GLState& s = state();
    if (target != GL_TEXTURE_2D || bytesPerPixel(format, type) == 0) {
        setError(GL_INVALID_ENUM, "glTexImage2D", "unsupported target, format or type");
        return;
    }
    if (level != 0) return;  // mipmap levels are not kept
    if (width <= 0 || height <= 0 || border != 0) {
        setError(GL_INVALID_VALUE, "glTexImage2D", "refused zero or negative size");
        return;
    }
    auto it = s.names.find(s.bound);
    if (s.bound == 0 || it == s.names.end()) {
        setError(GL_INVALID_OPERATION, "glTexImage2D", "no texture bound");
        return;
    }
    std::vector<unsigned char> rgba;
    // Noted before the renderer answers, so a refused texture counts as well.
    s.lastUploadAlignment = s.unpackAlignment;
    // Null pixels ask the renderer for a texture of this size without initial data.
    if (pixels) toRGBA((const unsigned char*)pixels, width, height, format, type, s.unpackAlignment, rgba);
    CCRenderBackend* backend = CCRenderBackend::current();
    // The new texture is made before the old one is released, so a refusal leaves the name with
    // its former pixels.
    CCRenderHandle handle = backend->createTexture(width, height, pixels ? rgba.data() : NULL);
    if (!handle) {
        setError(GL_INVALID_VALUE, "glTexImage2D", "the renderer refused the texture");
        return;
    }
    // A name's first pixels change nothing drawn before (a name without pixels draws nothing,
    // and a texture is given its pixels as it is made): kept pictures stay.
    if (it->second.handle) cocos2d::ccDrawContentChanged();
    releaseHandle(it->second);
    // Replacing the whole entry also resets clear to false, which is how a texture made without
    // pixels stays.
    it->second = TextureName{handle, backend->serial(), width, height};
    if (pixels) {
        bool clear = true;
        // The scan ends at the first non-zero byte; only a wholly clear image is read to its end.
        for (unsigned char c : rgba) {
            if (c) {
                clear = false;
                break;
            }
        }
        it->second.clear = clear;
        // The search keeps a name from being listed twice, since ccGLTextureIsClear erases one
        // entry at a time.
        if (clear && std::find(s.clearNames.begin(), s.clearNames.end(), s.bound) == s.clearNames.end())
            s.clearNames.push_back(s.bound);
    }
}

void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid* pixels)
{
    GLState& s = state();
    if (target != GL_TEXTURE_2D || bytesPerPixel(format, type) == 0) {
        setError(GL_INVALID_ENUM, "glTexSubImage2D", "unsupported target, format or type");
        return;
    }
    auto it = s.names.find(s.bound);
    // These cases return without setting an error: another mipmap level, no bound texture, no
    // pixels to read, or a texture whose handle is missing or from an earlier renderer.
    if (level != 0 || it == s.names.end() || !isCurrent(it->second) || !pixels) return;
    TextureName& t = it->second;
    // The region must lie wholly inside the texture: at width 64, xoffset 60 allows a width of 4
    // but not 5.
    if (xoffset < 0 || yoffset < 0 || width <= 0 || height <= 0 || xoffset + width > t.width ||
        yoffset + height > t.height) {
        setError(GL_INVALID_VALUE, "glTexSubImage2D", "region outside the texture");
        return;
    }
    std::vector<unsigned char> rgba;
    toRGBA((const unsigned char*)pixels, width, height, format, type, s.unpackAlignment, rgba);
    // Set without looking at the new pixels, so even an all-zero region ends the clear state until
    // the next whole upload.
    t.clear = false;
    cocos2d::ccDrawContentChanged();
    CCRenderBackend::current()->updateTexture(t.handle, xoffset, yoffset, width, height, rgba.data());
}

// Filter and wrap settings are accepted and have no effect.
void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    (void)target;
    (void)pname;
    (void)param;
}

void glPixelStorei(GLenum pname, GLint param)
{
    // Other parameters are ignored without an error. The pack alignment is checked like the unpack
    // one but not stored.
    if (pname != GL_UNPACK_ALIGNMENT && pname != GL_PACK_ALIGNMENT) return;
    if (param != 1 && param != 2 && param != 4 && param != 8) {
        setError(GL_INVALID_VALUE, "glPixelStorei", "alignment must be 1, 2, 4 or 8");
        return;
    }
    if (pname == GL_UNPACK_ALIGNMENT) state().unpackAlignment = param;
}

void glGenerateMipmap(GLenum target) { (void)target; }

// Only the scissor switch reaches the view. The other three flags are just remembered for
// glIsEnabled, and unknown capabilities are ignored without an error.
void glEnable(GLenum cap)
{
    GLState& s = state();
    switch (cap) {
        case GL_SCISSOR_TEST: cocos2d::CCEGLView::sharedOpenGLView()->enableScissor(true); break;
        case GL_BLEND: s.blend = true; break;
        case GL_DEPTH_TEST: s.depthTest = true; break;
        case GL_STENCIL_TEST: s.stencilTest = true; break;
        default: break;
    }
}

void glDisable(GLenum cap)
{
    GLState& s = state();
    switch (cap) {
        case GL_SCISSOR_TEST: cocos2d::CCEGLView::sharedOpenGLView()->enableScissor(false); break;
        case GL_BLEND: s.blend = false; break;
        case GL_DEPTH_TEST: s.depthTest = false; break;
        case GL_STENCIL_TEST: s.stencilTest = false; break;
        default: break;
    }
}

GLboolean glIsEnabled(GLenum cap)
{
    GLState& s = state();
    switch (cap) {
        case GL_SCISSOR_TEST: return cocos2d::CCEGLView::sharedOpenGLView()->isScissorEnabled() ? GL_TRUE : GL_FALSE;
        case GL_BLEND: return s.blend;
        case GL_DEPTH_TEST: return s.depthTest;
        case GL_STENCIL_TEST: return s.stencilTest;
        default: return GL_FALSE;
    }
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0) {
        setError(GL_INVALID_VALUE, "glScissor", "negative size");
        return;
    }
    // The view holds the only copy of the box, which glGetIntegerv reads back from there.
    cocos2d::CCEGLView::sharedOpenGLView()->setScissorInPixels(x, y, width, height);
}

void glGetIntegerv(GLenum pname, GLint* params)
{
    if (!params) return;
    // Writes four values, so the caller's array needs room for all of them; the casts drop any
    // fraction.
    if (pname == GL_SCISSOR_BOX) {
        const cocos2d::CCRect& box = cocos2d::CCEGLView::sharedOpenGLView()->getScissorInPixels();
        params[0] = (GLint)box.origin.x;
        params[1] = (GLint)box.origin.y;
        params[2] = (GLint)box.size.width;
        params[3] = (GLint)box.size.height;
    } else if (pname == GL_UNPACK_ALIGNMENT) {
        params[0] = state().unpackAlignment;
    } else {
        setError(GL_INVALID_ENUM, "glGetIntegerv", "unsupported parameter");
    }
}

// Accepted without effect: the factors are neither stored nor passed to the renderer.
void glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    (void)sfactor;
    (void)dfactor;
}

GLenum glGetError()
{
    GLState& s = state();
    GLenum e = s.error;
    // Reading clears the error, so the next failure can be recorded.
    s.error = GL_NO_ERROR;
    return e;
}

namespace cocos2d {

void ccGLBindTexture2D(GLuint textureId) { glBindTexture(GL_TEXTURE_2D, textureId); }
void ccGLDeleteTexture(GLuint textureId) { glDeleteTextures(1, &textureId); }
void ccGLDeleteUnheldTexture(GLuint textureId) { deleteTextureNames(1, &textureId, false); }
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); }

// Gives 0 for name 0, an unknown name, one without pixels, and one whose renderer has been
// replaced.
unsigned int ccGLTextureHandle(GLuint textureId)
{
    if (textureId == 0) return 0;
    GLState& s = state();
    auto it = s.names.find(textureId);
    if (it == s.names.end() || !isCurrent(it->second)) return 0;
    return it->second.handle;
}

bool ccGLTextureIsClear(GLuint textureId)
{
    if (textureId == 0) return false;
    GLState& s = state();
    // The list is only a hint, and the entry in the map decides. Most textures should be settled
    // by this search alone, without the map lookup.
    auto listed = std::find(s.clearNames.begin(), s.clearNames.end(), textureId);
    if (listed == s.clearNames.end()) return false;
    auto it = s.names.find(textureId);
    if (it != s.names.end() && isCurrent(it->second) && it->second.clear) return true;
    s.clearNames.erase(listed);  // replaced, changed or deleted since
    return false;
}

// Puts a handle the current renderer already made under a new name. The name then owns it:
// deleting or re-uploading the name destroys the handle. Its pixels are not examined, so it does
// not count as clear.
GLuint ccGLAdoptTexture(unsigned int handle, int width, int height)
{
    if (!handle) return 0;
    GLState& s = state();
    GLuint name = s.nextName++;
    cocos2d::ccDrawContentChanged();
    s.names[name] = TextureName{handle, CCRenderBackend::current()->serial(), width, height};
    return name;
}

// Counts names, including those that have no pixels yet.
unsigned int ccGLTextureCount() { return (unsigned int)state().names.size(); }

GLint ccGLLastUploadAlignment() { return state().lastUploadAlignment; }

}  // namespace cocos2d
