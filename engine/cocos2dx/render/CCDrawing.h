#ifndef __CC_DRAWING_H__
#define __CC_DRAWING_H__

#include "render/CCRenderBackend.h"

NS_CC_BEGIN

// Places node-space vertices through projection x modelview and hands them to the current
// backend. Vertices come in points; texture coordinates and colours pass through unchanged.
void ccDrawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                     const unsigned short* indices, int indexCount, const ccBlendFunc& blend);

// A quad in node space (bl, br, tl, tr order of ccV3F_C4B_T2F_Quad's tl/bl/tr/br fields).
void ccDrawQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& quad, const ccBlendFunc& blend);

// Tells the backend that this quad (node space, as for ccDrawQuad) of the texture will be drawn
// later in the frame over what is drawn before it (see CCRenderBackend::coverFrame).
void ccCoverQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& quad);

// Tells the backend that this quad (node space, as for ccCoverQuad) will soon be drawn as a cover
// (see CCRenderBackend::prepareCover).
void ccPrepareCoverQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& quad);

// Tells the backend that this quad (node space, as for ccDrawQuad, blended normally) will soon be
// drawn in the same place frame after frame (see CCRenderBackend::prepareCopy).
void ccPrepareCopyQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& quad);

// A solid rectangle in node space.
void ccDrawSolidRect(const CCRect& rect, const ccColor4B& color, const ccBlendFunc& blend);

NS_CC_END

#endif
