#ifndef __CC_GL_PROGRAM_H__
#define __CC_GL_PROGRAM_H__

#include <string>
#include "base/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

// The engine's shader names. Drawing here needs no shaders; nodes still carry a program so code
// that picks one by name (and tests that check which one) keeps working.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"

#define kCCUniformAlphaTestValue "CC_AlphaValue"

// A named stand-in for a GL program: it has a name and accepts the calls made on a program.
class CCGLProgram : public CCObject
{
public:
    explicit CCGLProgram(const std::string& name) : m_name(name) {}

    const std::string& getName() const { return m_name; }
    void use() {}
    void setUniformsForBuiltins() {}
    GLint getUniformLocationForName(const char* name) { return name ? 0 : -1; }
    void setUniformLocationWith1f(GLint location, GLfloat f1)
    {
        CC_UNUSED_PARAM(location);
        CC_UNUSED_PARAM(f1);
    }

private:
    std::string m_name;
};

NS_CC_END

#endif
