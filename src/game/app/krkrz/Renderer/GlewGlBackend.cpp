/*
 * Hands state, texture, shader, uniform and vertex calls straight to the GL context current on the
 * calling thread. Arguments pass on unchecked, so a caller learns of a failure from getError or
 * the status queries. A shader is created, given its source and compiled, then attached to a
 * program, which must be linked before its uniforms are looked up and set. Binding calls come
 * first, since texture uploads, uniforms and attribute pointers act on whatever is bound or in
 * use.
 */
#include "game/app/krkrz/Renderer/GlewGlBackend.h"

#include <GL/glew.h>

#include <vector>

namespace mirel::app::krkrz {

GlewGlBackend& GlewGlBackend::instance()
{
    // Built on the first call and shared by all callers; the language runs this construction once
    // even when threads race.
    static GlewGlBackend backend;
    return backend;
}

bool GlewGlBackend::contextReady()
{
    // Without a current context GL's dispatch answers null here.
    return glGetString(GL_VERSION) != nullptr && glCreateShader != nullptr && glBlendFuncSeparate != nullptr;
}

std::uint32_t GlewGlBackend::getError()
{
    // Reading an error also clears it, so a check placed after several calls can't tell which one
    // failed.
    return glGetError();
}

void GlewGlBackend::doEnable(std::uint32_t capability)
{
    glEnable(capability);
}

void GlewGlBackend::doDisable(std::uint32_t capability)
{
    glDisable(capability);
}

void GlewGlBackend::doBlendFunc(std::uint32_t source, std::uint32_t destination)
{
    // Sets the same factors for colour and alpha, replacing any split made by doBlendFuncSeparate.
    glBlendFunc(source, destination);
}

void GlewGlBackend::doBlendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor,
                                        std::uint32_t sourceAlpha, std::uint32_t destinationAlpha)
{
    glBlendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
}

void GlewGlBackend::doBlendEquation(std::uint32_t equation)
{
    glBlendEquation(equation);
}

void GlewGlBackend::doDepthFunc(std::uint32_t function)
{
    glDepthFunc(function);
}

void GlewGlBackend::flush()
{
    glFlush();
}

void GlewGlBackend::finish()
{
    glFinish();
}

void GlewGlBackend::pixelStorei(std::uint32_t parameter, std::int32_t value)
{
    glPixelStorei(parameter, value);
}

std::uint32_t GlewGlBackend::doGenTexture()
{
    // Stays 0, which is never a generated texture name, if GL writes nothing.
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void GlewGlBackend::doDeleteTexture(std::uint32_t texture)
{
    glDeleteTextures(1, &texture);
}

void GlewGlBackend::doActiveTexture(std::uint32_t unit)
{
    // GL expects the enum GL_TEXTURE0 + n here, while a sampler set through doUniform1i takes the
    // bare n.
    glActiveTexture(unit);
}

void GlewGlBackend::doBindTexture(std::uint32_t target, std::uint32_t texture)
{
    glBindTexture(target, texture);
}

void GlewGlBackend::doTexImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels)
{
    // Level 0, no border, four bytes a pixel: 3 by 2 pixels read 24 bytes. Null pixels reserve
    // storage with undefined contents.
    glTexImage2D(target, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlewGlBackend::doTexSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, const void* pixels)
{
    // Overwrites part of level 0, so doTexImage2D must have given the texture storage that covers
    // x + width and y + height.
    glTexSubImage2D(target, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlewGlBackend::doTexParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value)
{
    glTexParameteri(target, parameter, value);
}

std::uint32_t GlewGlBackend::createShader(std::uint32_t type)
{
    return glCreateShader(type);
}

void GlewGlBackend::shaderSource(std::uint32_t shader, std::string_view source)
{
    // The length goes along because a string_view need not end in a null character; GL copies the
    // text during the call.
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
}

void GlewGlBackend::compileShader(std::uint32_t shader)
{
    glCompileShader(shader);
}

std::int32_t GlewGlBackend::getShaderiv(std::uint32_t shader, std::uint32_t parameter)
{
    // A rejected query leaves this 0, which reads as GL_FALSE for a compile status.
    GLint value = 0;
    glGetShaderiv(shader, parameter, &value);
    return value;
}

std::string GlewGlBackend::getShaderInfoLog(std::uint32_t shader, std::int32_t capacity)
{
    // The capacity counts the terminating null, so 1 or less has no room for text.
    if (capacity <= 1) {
        return {};
    }
    std::vector<GLchar> log(static_cast<std::size_t>(capacity), '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, capacity, &length, log.data());
    // GL's length leaves out the null: capacity 6 yields at most 5 characters.
    return std::string(log.data(), static_cast<std::size_t>(length));
}

void GlewGlBackend::deleteShader(std::uint32_t shader)
{
    glDeleteShader(shader);
}

std::uint32_t GlewGlBackend::doCreateProgram()
{
    return glCreateProgram();
}

void GlewGlBackend::attachShader(std::uint32_t program, std::uint32_t shader)
{
    glAttachShader(program, shader);
}

void GlewGlBackend::bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name)
{
    // Takes effect only at the next linkProgram.
    glBindAttribLocation(program, index, name);
}

void GlewGlBackend::linkProgram(std::uint32_t program)
{
    glLinkProgram(program);
}

std::int32_t GlewGlBackend::getProgramiv(std::uint32_t program, std::uint32_t parameter)
{
    GLint value = 0;
    glGetProgramiv(program, parameter, &value);
    return value;
}

void GlewGlBackend::doDeleteProgram(std::uint32_t program)
{
    glDeleteProgram(program);
}

std::int32_t GlewGlBackend::getUniformLocation(std::uint32_t program, const char* name)
{
    // Gives -1 for a name that isn't an active uniform; the uniform setters silently ignore that
    // location.
    return glGetUniformLocation(program, name);
}

void GlewGlBackend::doUseProgram(std::uint32_t program)
{
    glUseProgram(program);
}

void GlewGlBackend::doUniform1i(std::int32_t location, std::int32_t value)
{
    glUniform1i(location, value);
}

void GlewGlBackend::doUniform1f(std::int32_t location, float value)
{
    glUniform1f(location, value);
}

void GlewGlBackend::doUniform2f(std::int32_t location, float x, float y)
{
    glUniform2f(location, x, y);
}

void GlewGlBackend::doUniform4fv(std::int32_t location, const float* values)
{
    glUniform4fv(location, 1, values);
}

void GlewGlBackend::doUniformMatrix3fv(std::int32_t location, const float* values)
{
    // Reads nine floats in column-major order, as GL_FALSE means no transposing; the 4 by 4
    // version reads sixteen.
    glUniformMatrix3fv(location, 1, GL_FALSE, values);
}

void GlewGlBackend::doUniformMatrix4fv(std::int32_t location, const float* values)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

void GlewGlBackend::doBindBuffer(std::uint32_t target, std::uint32_t buffer)
{
    glBindBuffer(target, buffer);
}

void GlewGlBackend::doEnableVertexAttribArray(std::uint32_t index)
{
    glEnableVertexAttribArray(index);
}

void GlewGlBackend::doDisableVertexAttribArray(std::uint32_t index)
{
    glDisableVertexAttribArray(index);
}

void GlewGlBackend::doVertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                                          std::int32_t stride, const void* pointer)
{
    // With a buffer bound to GL_ARRAY_BUFFER the pointer is a byte offset into it, otherwise a
    // client memory address. Normalizing maps an unsigned byte of 255 to 1.0 instead of 255.0.
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
}

void GlewGlBackend::doDrawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count)
{
    glDrawArrays(mode, first, count);
}

} // namespace mirel::app::krkrz
