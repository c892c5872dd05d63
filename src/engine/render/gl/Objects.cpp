/*
 * Creates, fills and deletes the GL objects behind programs, buffers, vertex arrays, textures and
 * render targets, and paces the CPU against the GPU. One static frame counter, advanced through
 * FrameFences, ties this together: a buffer compares it with the frame of its last fill to choose
 * a store, and the fence wait covers the earlier draws from that store. A fill may land in a
 * different store, so Geometry points its attributes at the buffer again after each one.
 * BeginFrame therefore comes before a frame's fills, and EndFrame after its last draw.
 */
#include "engine/render/gl/Objects.h"

#include <bit>
#include <utility>

#include "core/Error.h"

namespace vm::gl {
namespace {

constexpr int kLogLength = 1024;
/// In nanoseconds. A GPU that takes longer over a frame has lost it, and the next is drawn anyway.
constexpr GLuint64 kLongestFrameWait = 1'000'000'000;

void AttachShader(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lasts for as long as it is attached.

    // Deletion is only pending while the program holds the shader, so its status and log can still
    // be read here.
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled) return;
    char log[kLogLength] = "";
    glGetShaderInfoLog(shader, kLogLength, nullptr, log);
    throw Error("The graphics driver cannot compile an OpenGL ES 3.0 shader: {}", log);
}

/// The type of each number, and whether it stands for a fraction.
std::pair<GLenum, GLboolean> FormatOf(Stored stored) {
    switch (stored) {
        case Stored::Steps: return {GL_UNSIGNED_SHORT, GL_FALSE};
        case Stored::Fractions: return {GL_SHORT, GL_TRUE};
        case Stored::Color: return {GL_UNSIGNED_BYTE, GL_TRUE};
        // Falls out to the float format below. A stored 4096 reaches the shader as 4096.0 under
        // Steps, while a Color byte of 255 reaches it as 1.0.
        case Stored::Floats: break;
    }
    return {GL_FLOAT, GL_FALSE};
}

}  // namespace

Program::Program(const std::string& vertexSource, const std::string& fragmentSource)
    : name(glCreateProgram()) {
    AttachShader(name, GL_VERTEX_SHADER, vertexSource);
    AttachShader(name, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(name);

    GLint isLinked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        char log[kLogLength] = "";
        glGetProgramInfoLog(name, kLogLength, nullptr, log);
        throw Error("The graphics driver cannot link an OpenGL ES 3.0 shader: {}", log);
    }
    // A block's index is known only after linking, and GLSL ES 3.00 cannot state a binding in the
    // shader source, so it is set here.
    glUniformBlockBinding(name, glGetUniformBlockIndex(name, "Frame"), 0);
}

Buffer::~Buffer() {
    for (const std::vector<Store>& frame : stores) {
        for (const Store& store : frame) glDeleteBuffers(1, &store.Name);
    }
}

// The ring moves on only at a buffer's first fill in a new frame. Two fills in one frame thus take
// two stores of the same slot, and a slot comes round again no sooner than three frames later,
// even for a buffer that some frames leave alone.
void* Buffer::Map(size_t size, GLenum usage) {
    if (std::exchange(lastFilledIn, frameCount) != frameCount) {
        ringAt = (ringAt + 1) % kFramesInFlight;
        usedCount = 0;
    }
    std::vector<Store>& frame = stores[ringAt];
    if (usedCount == frame.size()) glGenBuffers(1, &frame.emplace_back().Name);
    Store& store = frame[usedCount++];
    name = store.Name;
    Bind();
    // Room to spare, so that a size that changes from frame to frame seldom needs more.
    if (size > store.Capacity) {
        // Capacity only grows: 5000 bytes reserve 8192, and a later fill of 7000 in this store
        // allocates nothing.
        store.Capacity = std::bit_ceil(size);
        glBufferData(target, static_cast<GLsizeiptr>(store.Capacity), nullptr, usage);
    }
    // GL refuses to map an empty range. The store is still bound and counts as used.
    if (size == 0) return nullptr;
    // No draw reads this store any more, so the write need wait for none.
    void* place =
        glMapBufferRange(target, 0, static_cast<GLsizeiptr>(size),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!place) throw Error("The graphics driver cannot give {} bytes to write", size);
    return place;
}

FrameFences::~FrameFences() {
    // A slot without a fence is null, which glDeleteSync ignores.
    for (GLsync fence : fences) glDeleteSync(fence);
}

void FrameFences::BeginFrame() {
    Buffer::BeginFrame();
    // With three slots, frame 4 returns to slot 1, where frame 1 left its fence. During the first
    // three frames the slot is still null and there is nothing to wait for.
    ringAt = (ringAt + 1) % fences.size();
    GLsync& oldest = fences[ringAt];
    if (!oldest) return;
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestFrameWait);
    glDeleteSync(std::exchange(oldest, nullptr));
}

void FrameFences::EndFrame() {
    fences[ringAt] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

Geometry::Geometry(std::initializer_list<Attribute> attributes, size_t stride) {
    glGenVertexArrays(1, &name);
    AddAttributes(Vertices, attributes, stride, 0);
}

void Geometry::AddInstances(Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride) {
    AddAttributes(buffer, attributes, stride, 1);
}

void Geometry::AddAttributes(Buffer& buffer, std::initializer_list<Attribute> attributes, size_t stride,
                             GLuint divisor) {
    Bind();
    // Locations run on across calls: three vertex attributes take 0 to 2, and six instance
    // attributes added later take 3 to 8. The buffer is kept by address, so it must outlive its
    // use here.
    sources.push_back({&buffer, attributes, stride, divisor, nextLocation});
    for (GLuint location = nextLocation; location < nextLocation + attributes.size(); ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, divisor);
    }
    nextLocation += static_cast<GLuint>(attributes.size());
}

void Geometry::PointAt(const Buffer& buffer) const {
    for (const Source& source : sources) {
        // The index buffer matches no source; the vertex array recorded its binding when the fill
        // bound it.
        if (source.Buffer != &buffer) continue;
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that
        // moment.
        buffer.Bind();
        GLuint location = source.FirstLocation;
        for (const Attribute& attribute : source.Attributes) {
            const auto [type, isNormalized] = FormatOf(attribute.As);
            glVertexAttribPointer(location++, attribute.Count, type, isNormalized,
                                  static_cast<GLsizei>(source.Stride), BufferOffset(attribute.Offset));
        }
    }
}

Texture::Texture(glm::ivec2 size) {
    glGenTextures(1, &name);
    Bind();
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    // GL's default for shrinking is not linear, while its default for enlarging already is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

RenderTarget::RenderTarget(glm::ivec2 size) : size(size), picture(size) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.Name(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
}

void RenderTarget::DrawInto() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport is not part of a framebuffer's state, so it is set to this target's size each
    // time.
    glViewport(0, 0, size.x, size.y);
}

}  // namespace vm::gl
