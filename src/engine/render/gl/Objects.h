// Owners of GL objects. They are made and destroyed while the renderer's context is current.
#pragma once

#include <array>
#include <cstring>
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

/// A buffer for one target, whose contents may be sent anew for every draw. Each frame writes into stores of
/// its own, which it keeps, and which are written again only kFramesInFlight frames later, once the GPU is
/// done with them: so the CPU never waits for a draw that still reads a store, and the driver need not find
/// fresh memory for every fill.
class Buffer : Owner {
public:
    /// How many frames the GPU may be drawing, the one being prepared included.
    static constexpr size_t kFramesInFlight = 3;

    explicit Buffer(GLenum target) : target(target) {}
    ~Buffer();

    /// Of the storage that the last fill wrote.
    GLuint Name() const { return name; }
    void Bind() const { glBindBuffer(target, name); }
    /// Binds storage that holds the items.
    template <class T>
    void Fill(std::span<const T> items, GLenum usage = GL_STREAM_DRAW) {
        Fill<T>(
            items.size(),
            [&](std::span<T> into) {
                // As bytes: glm's constructors keep its vectors from counting as trivially copyable.
                std::memcpy(static_cast<void*>(into.data()), static_cast<const void*>(items.data()),
                            items.size_bytes());
            },
            usage);
    }
    /// Binds storage for so many items, which `write` writes straight into it (it must not read them).
    template <class T, class Write>
    void Fill(size_t count, const Write& write, GLenum usage = GL_STREAM_DRAW) {
        void* place = Map(count * sizeof(T), usage);
        if (!place) return;
        write(std::span(static_cast<T*>(place), count));
        glUnmapBuffer(target);
    }

    /// Each frame begins with this (FrameFences does it), so that the stores that the oldest frame filled are
    /// written again.
    static void BeginFrame() { ++frameCount; }

private:
    struct Store {
        GLuint Name = 0;
        size_t Capacity = 0;
    };

    /// Binds the next store, with room for so many bytes, and gives where to write them; none for 0.
    void* Map(size_t size, GLenum usage);

    GLenum target;
    GLuint name = 0;
    /// Those of each of the last frames that filled it, in a ring; a frame takes them in order.
    std::array<std::vector<Store>, kFramesInFlight> stores;
    size_t ringAt = 0;
    size_t usedCount = 0;
    std::uint64_t lastFilledIn = 0;

    static inline std::uint64_t frameCount = 1;
};

/// Marks where each frame ends among the GPU's commands, so that a frame begins only once the GPU is done
/// with the one kFramesInFlight before it, whose buffer stores the new frame writes again.
class FrameFences : Owner {
public:
    FrameFences() = default;
    ~FrameFences();

    /// Waits for the oldest frame, if the GPU is still drawing it.
    void BeginFrame();
    void EndFrame();

private:
    std::array<GLsync, Buffer::kFramesInFlight> fences{};
    size_t ringAt = 0;
};

/// How the numbers of an input of a vertex shader are stored; the shader reads each as a float.
enum class Stored {
    Floats,
    /// Unsigned shorts, read as whole numbers.
    Steps,
    /// Signed shorts that stand for -1 to 1.
    Fractions,
    /// Bytes that stand for 0 to 1, as in a packed colour.
    Color,
};

/// One input of a vertex shader: so many numbers, stored so.
struct Attribute {
    int Count;
    size_t Offset;
    Stored As = Stored::Floats;
};

/// Vertices, their indices, and how a shader reads them.
class Geometry : Owner {
public:
    /// The attributes take the locations from 0 on.
    Geometry(std::initializer_list<Attribute> attributes, size_t stride);
    ~Geometry() { glDeleteVertexArrays(1, &name); }

    void Bind() const { glBindVertexArray(name); }
    /// Further attributes, which advance once an instance.
    void AddInstances(Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride);
    /// Binds it, and fills one of its buffers, which its attributes then read.
    template <class T>
    void Fill(Buffer& buffer, std::span<const T> items, GLenum usage = GL_STREAM_DRAW) {
        Bind();
        buffer.Fill(items, usage);
        PointAt(buffer);
    }
    /// The same, with so many items that `write` writes.
    template <class T, class Write>
    void Fill(Buffer& buffer, size_t count, const Write& write) {
        Bind();
        buffer.Fill<T>(count, write);
        PointAt(buffer);
    }

    Buffer Vertices{GL_ARRAY_BUFFER};
    Buffer Indices{GL_ELEMENT_ARRAY_BUFFER};

private:
    /// Attributes that one buffer holds.
    struct Source {
        const Buffer* Buffer;
        std::vector<Attribute> Attributes;
        size_t Stride;
        GLuint Divisor;
        GLuint FirstLocation;
    };

    void AddAttributes(Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride,
                       GLuint divisor);
    /// Points the attributes that the buffer holds at the storage of its last fill.
    void PointAt(const Buffer& buffer) const;

    std::vector<Source> sources;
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
