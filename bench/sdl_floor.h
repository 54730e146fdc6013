/*
 * Replays a recorded list of draw calls against an SDL renderer, in recorded order. Each call
 * first sets its target and clip box, then its kind selects a clear, a fill, a texture copy or a
 * vertex batch. Vertex batches are scanned in groups of six: groups that form a quad become
 * rotated copies at once, while the rest gather in a list submitted after the scan. Colour and
 * alpha modulation are texture state, so the copy and vertex branches put them back to 255 when
 * done.
 */
#ifndef TARNELS_BENCH_SDL_FLOOR_H
#define TARNELS_BENCH_SDL_FLOOR_H

// The plain-SDL floor of a frame drawn by the SDL software renderer: the fills and copies the
// renderer asked SDL for (its call trace), made again directly on the same textures, clip boxes
// and targets, with every quad it left to SDL's triangles, summed or blended itself drawn as one
// turned copy instead.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "backend_sdl/CCSDLRenderer.h"

namespace benchutil {

typedef cocos2d::CCSDLRenderer::SDLCall SDLCall;

// The floor: one frame's SDL calls, made directly.
inline void drawFloor(SDL_Renderer* sdl, const std::vector<SDLCall>& calls)
{
    std::vector<SDL_Vertex> vertices;
    SDL_Texture* target = NULL;
    bool first = true;
    for (const SDLCall& c : calls) {
        // NULL means the default target, so comparing targets alone would skip the switch when the
        // first call draws there, and a target bound earlier would stay in use. The first flag
        // forces that switch.
        if (first || c.target != target) {
            SDL_SetRenderTarget(sdl, c.target);
            target = c.target;
            first = false;
        }
        SDL_Rect clip = {c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
        // A recorded width of zero or less stands for no clipping, and passing NULL turns SDL's
        // clip off, so the previous call's box does not carry over.
        SDL_RenderSetClipRect(sdl, clip.w > 0 ? &clip : NULL);
        SDL_BlendMode mode = (SDL_BlendMode)c.blendMode;
        switch (c.kind) {
            case SDLCall::kClear:
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderClear(sdl);
                break;
            case SDLCall::kFillRect: {
                // Fills and plain copies take whole pixels, the cast dropping any fraction (12.7
                // becomes 12). Rotated copies keep their float positions.
                SDL_Rect box = {(int)c.dst[0], (int)c.dst[1], (int)c.dst[2], (int)c.dst[3]};
                SDL_SetRenderDrawBlendMode(sdl, mode);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(sdl, &box);
                break;
            }
            case SDLCall::kCopy:
            case SDLCall::kCopyEx: {
                SDL_Rect src = {c.src[0], c.src[1], c.src[2], c.src[3]};
                SDL_SetTextureBlendMode(c.texture, mode);
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                if (c.kind == SDLCall::kCopy) {
                    SDL_Rect dst = {(int)c.dst[0], (int)c.dst[1], (int)c.dst[2], (int)c.dst[3]};
                    SDL_RenderCopy(sdl, c.texture, &src, &dst);
                } else {
                    SDL_FRect dst = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
                    SDL_RenderCopyExF(sdl, c.texture, &src, &dst, c.angle, NULL, (SDL_RendererFlip)c.flip);
                }
                // SDL may queue draws, so the flush carries out this copy before the modulation is
                // reset.
                SDL_RenderFlush(sdl);
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                break;
            }
            case SDLCall::kTriangles:
            case SDLCall::kSummed:
            case SDLCall::kTurned: {
                // Quads (two triangles: bottom-left, bottom-right, top-left, then top-left,
                // bottom-right, top-right, as sprites and particles give them) of one colour are
                // drawn the plain SDL way, as one turned copy each; anything else as triangles.
                SDL_SetTextureBlendMode(c.texture, mode);
                int tw = 1, th = 1;
                SDL_QueryTexture(c.texture, NULL, NULL, &tw, &th);
                // A vertex is eight floats: x, y, u, v, then r, g, b, a.
                size_t n = c.vertices.size() / 8;
                vertices.clear();
                for (size_t q = 0; q < n; q += 6) {
                    const float* bl = &c.vertices[q * 8];
                    const float* br = bl + 8;
                    const float* tl = bl + 16;
                    const float* tr = bl + 40;
                    // The length test comes first, so a short last group is never compared past
                    // its end. The two corners shared by the triangles must match byte for byte.
                    bool quad = q + 6 <= n && memcmp(bl + 16, bl + 24, 8 * sizeof(float)) == 0 &&
                                memcmp(bl + 8, bl + 32, 8 * sizeof(float)) == 0 &&
                                memcmp(bl + 4, tr + 4, 4 * sizeof(float)) == 0 && memcmp(bl + 4, tl + 4, 4 * sizeof(float)) == 0;
                    if (!quad) {
                        // With nine vertices, the second group starts at 6 and adds just 6, 7 and
                        // 8.
                        for (size_t i = q; i < std::min(n, q + 6); ++i) {
                            const float* f = &c.vertices[i * 8];
                            SDL_Vertex v;
                            v.position = {f[0], f[1]};
                            v.tex_coord = {f[2], f[3]};
                            v.color = {(Uint8)f[4], (Uint8)f[5], (Uint8)f[6], (Uint8)f[7]};
                            vertices.push_back(v);
                        }
                        continue;
                    }
                    // Sizes come from edge lengths, so rotation does not change them. With bl
                    // (50,10), br (50,20), tl (70,10) and tr (70,20), w is 10, h is 20, the centre
                    // is (60,15) and the angle is 90. The unrotated box is then (55,5,10,20),
                    // which SDL turns about its centre.
                    float w = std::hypot(br[0] - bl[0], br[1] - bl[1]), h = std::hypot(tl[0] - bl[0], tl[1] - bl[1]);
                    float cx = (bl[0] + tr[0]) / 2, cy = (bl[1] + tr[1]) / 2;
                    double angle = std::atan2(br[1] - bl[1], br[0] - bl[0]) * 180.0 / 3.14159265358979;
                    // Texture coordinates are fractions of the texture's size: on a 512-pixel
                    // width, u from 0.125 to 0.234375 gives x 64 and width 56.
                    SDL_Rect src = {(int)(std::min(bl[2], tr[2]) * tw), (int)(std::min(bl[3], tr[3]) * th),
                                    (int)(std::fabs(tr[2] - bl[2]) * tw), (int)(std::fabs(tr[3] - bl[3]) * th)};
                    SDL_FRect dst = {cx - w / 2, cy - h / 2, w, h};
                    SDL_SetTextureColorMod(c.texture, (Uint8)bl[4], (Uint8)bl[5], (Uint8)bl[6]);
                    SDL_SetTextureAlphaMod(c.texture, (Uint8)bl[7]);
                    SDL_RenderCopyExF(sdl, c.texture, &src, &dst, angle, NULL, SDL_FLIP_NONE);
                    SDL_RenderFlush(sdl);
                }
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                // The list is empty when the whole batch was quads. Without indices, SDL takes the
                // vertices in order, three to a triangle.
                if (!vertices.empty())
                    SDL_RenderGeometry(sdl, c.texture, vertices.data(), (int)vertices.size(), NULL, 0);
                break;
            }
            case SDLCall::kCpuAdd: break;  // not in these scenes
        }
    }
    // Carries out whatever is still queued, so a caller timing this function also counts that
    // work.
    SDL_RenderFlush(sdl);
}

}  // namespace benchutil

#endif
