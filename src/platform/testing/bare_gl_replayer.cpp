// The bare OpenGL reference for the renderer benchmark.
#include "platform/testing/bare_gl_replayer.h"

#include <SDL2/SDL.h>

#include "platform/gl_vertex_layout.h"
#include "platform/leak_check.h"

namespace plat::testing {
namespace {

using namespace plat::gpu;

// Replays recorded draws straight through OpenGL into an off-screen framebuffer, either one call
// per draw (Frame) or merged into runs (PrepareBatches, then FrameBatched). Start builds the
// program, target and buffers and has to succeed first; textures are then added by id, and draws
// name them by that id. Both ways of drawing go through BeginFrame, which forgets the cached
// state, and Apply, which sets only what differs from the draw before.
const char* kVs = R"(
out vec4 vDiffuse; out float vFog; out vec2 vUv0; out vec2 vUv1;
void main() {
  float w = 1.0 / aPos.w;
  gl_Position = vec4(((aPos.xy + 0.5) / uScreen * 2.0 - 1.0) * w, (2.0 * aPos.z - 1.0) * w, w);
  vDiffuse = aDiffuse; vFog = aSpecular.a; vUv0 = aUv0; vUv1 = aUv1;
})";
const char* kFs = R"(#version 330 core
in vec4 vDiffuse; in float vFog; in vec2 vUv0; in vec2 vUv1;
uniform sampler2D uTex0; uniform sampler2D uTex1;
uniform int uLightMap; uniform float uAlphaRef; uniform int uFog; uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex0, vUv0) * vDiffuse;
  if (uLightMap != 0) { vec4 l = texture(uTex1, vUv1); c.rgb = l.rgb + l.a * c.rgb; }
  if (c.a * 255.0 < uAlphaRef) discard;
  if (uFog != 0) c.rgb = mix(uFogColor, c.rgb, vFog);
  fragColor = c;
})";

// Borrows the window, which must outlive this object because the destructor makes the context
// current on it.
class Replayer final : public BareGlReplayer {
 public:
  Replayer(SDL_Window* w, int width, int height) : window_(w), width_(width), height_(height) {}
  ~Replayer() override {
    if (!ctx_) return;
    // GL deletes act on the current context, so ours must be current before the texture names are
    // released.
    SDL_GL_MakeCurrent(window_, ctx_);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white_);
    SDL_GL_DeleteContext(ctx_);
  }

  bool Start() {
    ctx_ = SDL_GL_CreateContext(window_);
    if (!ctx_) return false;
    SDL_GL_MakeCurrent(window_, ctx_);
    KeepGlDriversForLeakCheck();
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    // The three strings are compiled as one source; the version directive has to come first.
    const char* vsParts[3] = {"#version 330 core\n", kGlVertexInputs, kVs};
    glShaderSource(vs, 3, vsParts, nullptr);
    glShaderSource(fs, 1, &kFs, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    prog_ = glCreateProgram();
    glAttachShader(prog_, vs);
    glAttachShader(prog_, fs);
    glLinkProgram(prog_);
    GLint ok = 0;
    glGetProgramiv(prog_, GL_LINK_STATUS, &ok);
    // A shader that failed to compile also fails the link, so this one check covers both shaders.
    if (!ok) return false;
    // glUniform calls write to the program in use, so this precedes them.
    glUseProgram(prog_);
    glUniform2f(glGetUniformLocation(prog_, "uScreen"), float(width_), float(height_));
    glUniform1i(glGetUniformLocation(prog_, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(prog_, "uTex1"), 1);
    uLightMap_ = glGetUniformLocation(prog_, "uLightMap");
    uAlphaRef_ = glGetUniformLocation(prog_, "uAlphaRef");
    uFog_ = glGetUniformLocation(prog_, "uFog");
    uFogColor_ = glGetUniformLocation(prog_, "uFogColor");
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glViewport(0, 0, width_, height_);
    glGenBuffers(1, &vbo_);
    // Apply picks vao_[1] for kFvfTl2 draws and vao_[0] for the others.
    MakeVertexLayouts(vbo_, vao_, nullptr);
    glGenBuffers(1, &ebo_);
    // Bound in place of a texture id that was not added; sampling white leaves the diffuse colour
    // unchanged. A 1x1 texture is complete with its single level, so it needs no filter settings.
    uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    // The mask also applies to glClear, so neither clears nor draws touch the target's alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    return true;
  }

  void AddTexture(uint64_t id, int w, int h, const uint32_t* argb) override {
    SDL_GL_MakeCurrent(window_, ctx_);
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The packed type reads each pixel as a 0xAARRGGBB word whatever the machine's byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, so the level range ends there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    textures_[id] = t;
  }

  // The three 16-bit formats are uploaded in their own layout; a surface in another format is
  // unpacked to 32-bit ARGB and handed to the other overload.
  void AddTexture(const Surface& surface) override {
    const PixelFormat& f = surface.Format();
    GLint internal = GL_RGBA8;
    GLenum layout = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
    if (f == Format1555()) {
      internal = GL_RGB5_A1;
      type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
    } else if (f == Format4444()) {
      internal = GL_RGBA4;
      type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
    } else if (f == Format565()) {
      internal = GL_RGB565;
      layout = GL_RGB;
      type = GL_UNSIGNED_SHORT_5_6_5;
    }
    int w = surface.Width(), h = surface.Height(), bpp = surface.BytesPerPixel();
    Surface& s = const_cast<Surface&>(surface);
    if (internal == GL_RGBA8) {
      std::vector<uint32_t> argb(size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          argb[size_t(y) * w + x] = UnpackArgb(
              f, ReadPixelValue(s.Pixels().data() + size_t(y) * s.Pitch() + size_t(x) * bpp, bpp));
      return AddTexture(surface.Id(), w, h, argb.data());
    }
    SDL_GL_MakeCurrent(window_, ctx_);
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows of 16-bit pixels may end on a 2-byte boundary: under the default alignment of 4, a
    // 6-byte row would be read as 8 bytes. The row length counts pixels, so a pitch of 256 bytes
    // becomes 128.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s.Pitch() / bpp);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, layout, type, s.Pixels().data());
    // Back to the defaults, which the tightly packed 32-bit uploads rely on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    textures_[surface.Id()] = t;
  }

  void Frame(const std::vector<GpuDraw>& draws) override {
    BeginFrame();
    for (const GpuDraw& d : draws) {
      Apply(d);
      // Follows Apply, which binds vbo_ on the frame's first draw; each upload replaces the
      // buffer, so drawing starts at vertex 0.
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size()), d.vertices.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(d.primitive == kPrimTriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0,
                   GLsizei(d.vertexCount));
    }
    // Waits until the GPU is done, so a timed frame includes the rendering and not just the
    // queuing of commands.
    glFinish();
  }

  // Merges only neighbouring draws with equal state and textures, so the drawing order, and with
  // it blending, is kept: states A, B, A give three runs. The runs keep pointers into `draws`,
  // which must stay alive and unmoved while FrameBatched is used.
  void PrepareBatches(const std::vector<GpuDraw>& draws) override {
    runs_.clear();
    for (const GpuDraw& d : draws) {
      if (runs_.empty() || Key(*runs_.back().first) != Key(d) ||
          d.texture[0] != runs_.back().first->texture[0] ||
          d.texture[1] != runs_.back().first->texture[1])
        runs_.push_back(Run{&d, {}, {}});
      Run& run = runs_.back();
      // Vertices already in the run, at 40 or 32 bytes each; the stride cannot change within a run
      // because Key tells the two layouts apart. 128 bytes of the smaller kind give a base of 4.
      uint32_t base = uint32_t(run.vertices.size() / (d.fvf == kFvfTl2 ? 40 : 32));
      run.vertices.insert(run.vertices.end(), d.vertices.begin(), d.vertices.end());
      uint32_t n = d.indexCount ? d.indexCount : d.vertexCount;
      auto at = [&](uint32_t i) { return base + (d.indexCount ? d.indices[i] : i); };
      bool strip = d.primitive == kPrimTriangleStrip;
      // Strips become separate triangles so that they can share a run with lists. Odd strip
      // triangles swap their first two corners to keep the winding: four vertices at base 4 give
      // 4,5,6 and 6,5,7. Fewer than three indices add nothing.
      for (uint32_t k = 0; k + 2 < n; k += strip ? 1 : 3) {
        bool odd = strip && (k & 1);
        run.indices.insert(run.indices.end(),
                           {at(odd ? k + 1 : k), at(odd ? k : k + 1), at(k + 2)});
      }
    }
  }

  void FrameBatched() override {
    BeginFrame();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (const Run& run : runs_) {
      Apply(*run.first);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(run.vertices.size()), run.vertices.data(),
                   GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(run.indices.size() * 4), run.indices.data(),
                   GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, GLsizei(run.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glFinish();
  }

  size_t BatchCount() const override { return runs_.size(); }

 private:
  struct Run {
    const GpuDraw* first;  // whose states the run draws with
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;
  };

  // One key per state group: blending, depth, alpha test, fog, light map.
  static int Key(const GpuDraw& d) {
    // Bits 1-4 and 5-8 hold the blend factors, which must stay below 16 to keep the fields apart.
    // Blending on with factors 5 and 6 gives 1 + 10 + 192 = 203. The alpha reference counts as 0
    // while its test is off, matching what Apply sends to the shader. State that Apply sets under
    // this key must be part of it, or a change would be missed.
    const uint32_t* r = d.state.render;
    return (r[27] ? 1 : 0) | (r[19] << 1) | (r[20] << 5) | (r[7] ? 512 : 0) | (r[14] ? 1024 : 0) |
           (r[28] ? 2048 : 0) | (d.fvf == kFvfTl2 ? 4096 : 0) | int((r[15] ? r[24] : 0) << 13);
  }

  void BeginFrame() {
    SDL_GL_MakeCurrent(window_, ctx_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glUseProgram(prog_);
    // glClear obeys the depth mask, and the previous frame's last draw may have turned depth
    // writes off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    // Values meant to match no real draw, so the first Apply sets everything again; AddTexture may
    // have changed the bindings in between.
    bound_[0] = bound_[1] = ~0ull;
    last_ = -1;
    layout_ = -1;
  }

  // The draw's states and textures, set where they differ from the last draw's.
  void Apply(const GpuDraw& d) {
    const uint32_t* r = d.state.render;
    int key = Key(d);
    if (key != last_) {
      if (r[27]) {
        glEnable(GL_BLEND);
        glBlendFunc(r[19] == 2 ? GL_ONE : GL_SRC_ALPHA, r[20] == 2   ? GL_ONE
                                                        : r[20] == 5 ? GL_SRC_ALPHA
                                                                     : GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      if (r[7])
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      glDepthMask(r[14] ? GL_TRUE : GL_FALSE);
      // A reference of 0 switches the alpha test off, as no alpha is below it.
      glUniform1f(uAlphaRef_, r[15] ? float(r[24]) : 0.f);
      glUniform1i(uFog_, r[28] ? 1 : 0);
      glUniform1i(uLightMap_, d.fvf == kFvfTl2 ? 1 : 0);
      last_ = key;
    }
    for (int s = 0; s < 2; ++s)
      if (d.texture[s] != bound_[s]) {
        auto it = textures_.find(d.texture[s]);
        glActiveTexture(GL_TEXTURE0 + s);
        glBindTexture(GL_TEXTURE_2D, it == textures_.end() ? white_ : it->second);
        // Remembers the id asked for even when white was bound, so a repeated unknown id is not
        // looked up again.
        bound_[s] = d.texture[s];
      }
    int layout = d.fvf == kFvfTl2 ? 1 : 0;
    if (layout != layout_) {
      glBindVertexArray(vao_[layout]);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
      // The element buffer binding belongs to the vertex array object, so it is made again after
      // each switch.
      if (ebo_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
      layout_ = layout;
    }
  }

  SDL_Window* window_;
  SDL_GLContext ctx_ = nullptr;
  int width_, height_;
  GLuint prog_ = 0, fbo_ = 0, color_ = 0, depth_ = 0, vbo_ = 0, ebo_ = 0, vao_[2] = {}, white_ = 0;
  GLint uLightMap_ = -1, uAlphaRef_ = -1, uFog_ = -1, uFogColor_ = -1;
  uint64_t bound_[2] = {};
  int last_ = -1, layout_ = -1;
  std::vector<Run> runs_;
  std::map<uint64_t, GLuint> textures_;
};

}  // namespace

// A bare SDL + OpenGL program's start: video, a hidden window, a 3.3 core context and one cleared
// frame presented. The reference for the client's start-up benchmark.
bool BareGlFirstFrame(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // SDL uses these attributes when it creates the window and context, so they are set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  // Also makes the new context current, which the GL calls below depend on.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  bool ok = context != nullptr;
  if (ok) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return ok;
}

// `window` must be an SDL_Window created for OpenGL. Null when the context or the shader program
// cannot be made; the half-started replayer is destroyed then.
std::unique_ptr<BareGlReplayer> BareGlReplayer::Create(void* window, int width, int height) {
  auto r = std::make_unique<Replayer>(static_cast<SDL_Window*>(window), width, height);
  if (!r->Start()) return nullptr;
  return r;
}

}  // namespace plat::testing
