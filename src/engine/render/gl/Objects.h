// Owners of GL objects. They are made and destroyed while the renderer's context is current.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "core/Math.h"

namespace vm::gl {

/// The base of what holds a GL name, and so cannot be copied.
struct Owner {
    Owner() { ++liveCount; }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { --liveCount; }

    /// How many owners exist, for finding what is never let go.
    static inline int liveCount = 0;
};

/// A linked pair of shaders. Its uniform block `Frame` reads from binding 0.
class Program : Owner {
public:
    /// Throws with the compiler's log.
    Program(const std::string& vertexSource, const std::string& fragmentSource);
    ~Program() { glDeleteProgram(name); }

    void Use() const { glUseProgram(name); }

private:
    GLuint name;
};

/// A buffer for one target.
class Buffer : Owner {
public:
    explicit Buffer(GLenum target) : target(target) { glGenBuffers(1, &name); }
    ~Buffer() { glDeleteBuffers(1, &name); }

    GLuint Name() const { return name; }
    void Bind() const { glBindBuffer(target, name); }
    /// Binds it and gives it new storage, so that it never waits for draws that read the old.
    template <class T>
    void Fill(std::span<const T> items, GLenum usage = GL_STREAM_DRAW) const {
        Bind();
        glBufferData(target, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), usage);
    }

private:
    GLenum target;
    GLuint name = 0;
};

/// One input of a vertex shader: so many floats, or with a count of 0 a packed colour.
struct Attribute {
    int FloatCount;
    size_t Offset;
};

/// Vertices, their indices, and how a shader reads them.
class Geometry : Owner {
public:
    /// The attributes take the locations from 0 on.
    Geometry(std::initializer_list<Attribute> attributes, size_t stride);
    ~Geometry() { glDeleteVertexArrays(1, &name); }

    void Bind() const { glBindVertexArray(name); }
    /// Further attributes, which advance once an instance.
    void AddInstances(const Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride);

    Buffer Vertices{GL_ARRAY_BUFFER};
    Buffer Indices{GL_ELEMENT_ARRAY_BUFFER};

private:
    void AddAttributes(const Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride,
                       GLuint divisor);

    GLuint nextLocation = 0;
    GLuint name = 0;
};

/// A smoothly filtered colour texture.
class Texture : Owner {
public:
    explicit Texture(glm::ivec2 size);
    ~Texture() { glDeleteTextures(1, &name); }

    GLuint Name() const { return name; }
    void Bind() const { glBindTexture(GL_TEXTURE_2D, name); }

private:
    GLuint name = 0;
};

/// A texture that can be drawn into, with a depth buffer.
class RenderTarget : Owner {
public:
    explicit RenderTarget(glm::ivec2 size);
    ~RenderTarget();

    glm::ivec2 Size() const { return size; }
    const Texture& Picture() const { return picture; }
    void DrawInto() const;

private:
    glm::ivec2 size;
    Texture picture;
    GLuint depth = 0;
    GLuint framebuffer = 0;
};

/// An offset into a bound buffer, in the form that GL takes it.
inline const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace vm::gl
