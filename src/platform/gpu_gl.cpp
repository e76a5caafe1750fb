// OpenGL 3.3 core backend of the drawing device: one shader program emulates the fixed-function
// pipeline (two texture stages, alpha test, colour key, vertex fog); the render target is a
// framebuffer object whose rows run top-down like the screen's, so read-back needs no flip.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gl_vertex_layout.h"
#include "platform/gpu.h"
#include "platform/leak_check.h"

namespace plat::gpu {
namespace {

const char* kVertexShader = R"(
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv0;
out vec2 vUv1;
void main() {
  // Pre-transformed vertex: pixel coordinates with pixel centres on integers, depth 0..1 and
  // the reciprocal of w, so that interpolation stays perspective-correct.
  float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
  vec2 ndc = (aPos.xy + vec2(0.5)) / uScreen * 2.0 - vec2(1.0);
  gl_Position = vec4(ndc * w, (2.0 * aPos.z - 1.0) * w, w);
  vDiffuse = aDiffuse;
  vSpecular = aSpecular;
  vUv0 = aUv0;
  vUv1 = aUv1;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUv0;
in vec2 vUv1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform ivec4 uStage0;   // colour op, colour arg 1, colour arg 2, alpha op
uniform ivec4 uStage0b;  // alpha arg 1, alpha arg 2, has texture, colour-keyed
uniform ivec4 uStage1;
uniform ivec4 uStage1b;
uniform ivec4 uMisc;     // alpha test on, alpha func, fog on, stage 1 texcoord index
uniform float uAlphaRef;
uniform vec3 uFogColor;
out vec4 fragColor;

vec4 Arg(int a, vec4 tex, vec4 cur, vec4 dif) {
  int sel = a & 15;
  vec4 v = sel == 0 ? dif : sel == 1 ? cur : sel == 2 ? tex : vec4(1.0);
  if ((a & 16) != 0) v = vec4(1.0) - v;
  if ((a & 32) != 0) v = vec4(v.a);
  return v;
}

vec4 Op(int op, vec4 a1, vec4 a2, vec4 tex, vec4 dif, vec4 cur) {
  if (op == 2) return a1;
  if (op == 3) return a2;
  if (op == 4) return a1 * a2;
  if (op == 5) return a1 * a2 * 2.0;
  if (op == 6) return a1 * a2 * 4.0;
  if (op == 7) return a1 + a2;
  if (op == 8) return a1 + a2 - vec4(0.5);
  if (op == 12) return mix(a2, a1, dif.a);
  if (op == 13) return mix(a2, a1, tex.a);
  if (op == 18) return vec4(a1.rgb + a1.a * a2.rgb, a1.a);
  return a1;
}

bool Stage(ivec4 s, ivec4 sb, vec4 tex, vec4 dif, inout vec4 cur) {
  if (s.x == 1) return false;
  if (sb.w != 0) {  // colour-keyed texture: alpha marks key texels only
    if (sb.w == 1 && tex.a < 0.5) discard;
    tex.a = 1.0;
  }
  vec4 c = Op(s.x, Arg(s.y, tex, cur, dif), Arg(s.z, tex, cur, dif), tex, dif, cur);
  float a = cur.a;
  if (s.w != 1) a = Op(s.w, Arg(sb.x, tex, cur, dif), Arg(sb.y, tex, cur, dif), tex, dif, cur).a;
  cur = clamp(vec4(c.rgb, a), 0.0, 1.0);
  return true;
}

void main() {
  vec4 dif = vDiffuse;
  vec4 cur = dif;
  vec4 t0 = uStage0b.z != 0 ? texture(uTex0, vUv0) : vec4(1.0);
  // Stage 0 without a texture reads opaque white (untextured faces show their diffuse colour);
  // a later stage without a texture ends the chain like a disabled one.
  if (Stage(uStage0, uStage0b, t0, dif, cur) && uStage1b.z != 0) {
    vec2 uv1 = uMisc.w == 0 ? vUv0 : vUv1;
    Stage(uStage1, uStage1b, texture(uTex1, uv1), dif, cur);
  }
  if (uMisc.x != 0) {
    float a = floor(cur.a * 255.0 + 0.5);
    int f = uMisc.y;
    bool pass = f == 8 || (f == 2 && a < uAlphaRef) || (f == 3 && a == uAlphaRef) ||
                (f == 4 && a <= uAlphaRef) || (f == 5 && a > uAlphaRef) ||
                (f == 6 && a != uAlphaRef) || (f == 7 && a >= uAlphaRef);
    if (!pass) discard;
  }
  if (uMisc.z != 0) cur.rgb = mix(uFogColor, cur.rgb, vSpecular.a);
  fragColor = cur;
}
)";

// A pixel in any format to 8888, low bits filled by repeating the high ones.
uint32_t ExpandArgb(const PixelFormat& f, uint32_t v) {
  auto one = [&](uint32_t mask, uint32_t none) -> uint32_t {
    if (!mask) return none;
    int shift = __builtin_ctz(mask), n = __builtin_popcount(mask);
    uint32_t c = (v & mask) >> shift;
    if (n >= 8) return (c >> (n - 8)) & 0xFF;
    uint32_t out = 0;
    for (int bit = 8 - n; bit > -n; bit -= n) out |= bit >= 0 ? c << bit : c >> -bit;
    return out & 0xFF;
  };
  return one(f.a, 0xFF) << 24 | one(f.r, 0) << 16 | one(f.g, 0) << 8 | one(f.b, 0);
}

GLuint Compile(GLenum kind, const char* text) {
  GLuint s = glCreateShader(kind);
  const char* parts[3] = {"#version 330 core\n", kGlVertexInputs, text};
  if (kind == GL_VERTEX_SHADER)
    glShaderSource(s, 3, parts, nullptr);
  else
    glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    fprintf(stderr, "gpu: shader compile failed: %s\n", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLenum BlendFactor(uint32_t f) {
  switch (f) {
    case kBlendZero:
      return GL_ZERO;
    case kBlendOne:
      return GL_ONE;
    case kBlendSrcColor:
      return GL_SRC_COLOR;
    case kBlendInvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
      return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
      return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
      return GL_DST_COLOR;
    case kBlendInvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

GLenum CompareFunc(uint32_t f) {
  switch (f) {
    case kCmpNever:
      return GL_NEVER;
    case kCmpLess:
      return GL_LESS;
    case kCmpEqual:
      return GL_EQUAL;
    case kCmpLessEqual:
      return GL_LEQUAL;
    case kCmpGreater:
      return GL_GREATER;
    case kCmpNotEqual:
      return GL_NOTEQUAL;
    case kCmpGreaterEqual:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

GLint AddressMode(uint32_t a) {
  switch (a) {
    case kAddressMirror:
      return GL_MIRRORED_REPEAT;
    case kAddressClamp:
      return GL_CLAMP_TO_EDGE;
    case kAddressBorder:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// What the fragment program and the fixed GL state need for one draw; compared with the last
// one applied so unchanged states cost nothing.
struct Applied {
  GLint stage[2][8];
  GLint misc[4];
  float alphaRef;
  float fogColor[3];
  GLuint textures[2];
  uint32_t sampler[2][6];
  bool blend;
  GLenum src, dst;
  bool depthTest, depthWrite;
  GLenum depthFunc;
  uint32_t cull;
  bool operator==(const Applied&) const = default;
};

class GlDevice final : public DeviceCore {
 public:
  GlDevice(SDL_Window* window, const DeviceConfig& config) : DeviceCore(config), window_(window) {}

  bool Start() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    ctx_ = SDL_GL_CreateContext(window_);
    if (!ctx_) {
      fprintf(stderr, "gpu: no OpenGL 3.3 context: %s\n", SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window_, ctx_);
    KeepGlDriversForLeakCheck();
    glThread_ = std::this_thread::get_id();
    SDL_GL_SetSwapInterval(0);
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    prog_ = glCreateProgram();
    glAttachShader(prog_, vs);
    glAttachShader(prog_, fs);
    glLinkProgram(prog_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog_, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    glUseProgram(prog_);
    glUniform1i(glGetUniformLocation(prog_, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(prog_, "uTex1"), 1);
    uScreen_ = glGetUniformLocation(prog_, "uScreen");
    uStage_[0] = glGetUniformLocation(prog_, "uStage0");
    uStageB_[0] = glGetUniformLocation(prog_, "uStage0b");
    uStage_[1] = glGetUniformLocation(prog_, "uStage1");
    uStageB_[1] = glGetUniformLocation(prog_, "uStage1b");
    uMisc_ = glGetUniformLocation(prog_, "uMisc");
    uAlphaRef_ = glGetUniformLocation(prog_, "uAlphaRef");
    uFogColor_ = glGetUniformLocation(prog_, "uFogColor");
    glGenBuffers(1, &vbo_);
    MakeVertexLayouts(vbo_, vao_, ebo_);
    glGenSamplers(2, samplers_);
    glGenFramebuffers(1, &fbo_);
    return true;
  }

  ~GlDevice() override {
    if (!ctx_) return;
    SDL_GL_MakeCurrent(window_, ctx_);
    for (GLuint t : orphanTextures_) glDeleteTextures(1, &t);
    if (fboColor_) glDeleteTextures(1, &fboColor_);
    if (fboDepth_) glDeleteRenderbuffers(1, &fboDepth_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteSamplers(2, samplers_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(2, ebo_);
    glDeleteVertexArrays(2, vao_);
    glDeleteProgram(prog_);
    SDL_GL_DeleteContext(ctx_);
  }

  void Finish() override {
    Current();
    glFinish();
  }

  int32_t BeginScene() override {
    Current();
    DeleteOrphans();
    return DeviceCore::BeginScene();
  }

  void GetClientSize(int* width, int* height) override {
    if (config_.clientWidth) return DeviceCore::GetClientSize(width, height);
    SDL_GL_GetDrawableSize(window_, width, height);
  }

  int32_t SetRenderTarget(Surface* target) override {
    int32_t r = DeviceCore::SetRenderTarget(target);
    if (r != kOk) return r;
    MakeTarget(target->Width(), target->Height());
    return kOk;
  }

  int32_t AttachDepth(Surface* target, Surface* z) override {
    int32_t r = DeviceCore::AttachDepth(target, z);
    if (r != kOk) return r;
    depthBits_ = z->Format().bits;
    MakeTarget(target->Width(), target->Height());
    return kOk;
  }

  int32_t Clear(const Rect* rect, uint32_t flags, uint32_t argb, float z) override {
    if (!target_) return kErrFail;
    if (lost_) return kErrSurfaceLost;
    Current();
    Rect r = rect ? *rect : Rect{0, 0, target_->Width(), target_->Height()};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.Width(), r.Height());
    GLbitfield bits = 0;
    if (flags & kClearTarget) {
      glClearColor(((argb >> 16) & 0xFF) / 255.f, ((argb >> 8) & 0xFF) / 255.f,
                   (argb & 0xFF) / 255.f, 1.f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & kClearZBuffer) && depth_) {
      glDepthMask(GL_TRUE);
      glClearDepth(z);
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    stateValid_ = false;
    return kOk;
  }

  int32_t Draw(uint32_t primitive, uint32_t fvf, const void* vertices, uint32_t vertexCount,
               const uint16_t* indices, uint32_t indexCount) override {
    if (!target_ || !vertices || vertexCount == 0) return kErrInvalidArg;
    if (fvf != kFvfTl1 && fvf != kFvfTl2) return kErrInvalidArg;
    GLenum mode = primitive == kPrimTriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    Current();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    ApplyState();
    int layout = fvf == kFvfTl1 ? 0 : 1;
    glBindVertexArray(vao_[layout]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * (layout ? 40 : 32), vertices,
                 GL_STREAM_DRAW);
    if (indices && indexCount) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount) * 2, indices, GL_STREAM_DRAW);
      glDrawElements(mode, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
    } else {
      glDrawArrays(mode, 0, GLsizei(vertexCount));
    }
    return kOk;
  }

  int32_t Present(const Rect* src, bool wait) override {
    if (!target_) return kErrFail;
    if (lost_) return kErrSurfaceLost;
    Current();
    Rect s = src ? *src : Rect{0, 0, target_->Width(), target_->Height()};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Target rows run top-down; the window's run bottom-up.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    int interval = wait ? 1 : 0;
    if (interval != swapInterval_) {
      SDL_GL_SetSwapInterval(interval);
      swapInterval_ = interval;
    }
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return kOk;
  }

  void EvictManagedTextures() override {
    // Drop GPU copies only; the CPU pixels upload again when a texture is next bound.
    Current();
    std::lock_guard<std::mutex> lock(uploadMutex_);
    for (auto& [surface, tex] : uploaded_) {
      glDeleteTextures(1, &tex);
      surface->gpuHandle = 0;
      surface->gpuDirty = true;
    }
    uploaded_.clear();
    stateValid_ = false;
  }

  void ReadTarget(Surface* target) override {
    if (target != target_ || !fboColor_) return;
    int w = target->Width(), h = target->Height();
    Current();
    readback_.resize(size_t(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, readback_.data());
    const PixelFormat& f = target->Format();
    int bpp = target->BytesPerPixel();
    bool is8888 = f.bits == 32 && f.r == 0xFF0000 && f.g == 0xFF00 && f.b == 0xFF;
    for (int y = 0; y < h; ++y) {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(readback_.data()) + size_t(y) * w;
      uint8_t* d = target->Pixels().data() + size_t(y) * target->Pitch();
      for (int x = 0; x < w; ++x) {
        uint32_t argb = s[x] | 0xFF000000u;
        WritePixelValue(d + size_t(x) * bpp, bpp, is8888 ? argb : PackArgb(f, argb));
      }
    }
  }

  void WriteTarget(Surface* target, const Rect& area) override {
    if (target != target_ || !fboColor_) return;
    Current();
    std::vector<uint32_t> rows(size_t(area.Width()) * area.Height());
    int bpp = target->BytesPerPixel();
    for (int y = 0; y < area.Height(); ++y) {
      const uint8_t* s = target->Pixels().data() + size_t(area.top + y) * target->Pitch() +
                         size_t(area.left) * bpp;
      for (int x = 0; x < area.Width(); ++x)
        rows[size_t(y) * area.Width() + x] =
            UnpackArgb(target->Format(), ReadPixelValue(s + size_t(x) * bpp, bpp)) | 0xFF000000u;
    }
    glBindTexture(GL_TEXTURE_2D, fboColor_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.Width(), area.Height(), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    stateValid_ = false;
  }

  void BlitToTarget(Surface* target, const Rect& dst, Surface* src, const Rect& srcRect,
                    bool colorKey) override {
    ReadTarget(target);
    CpuBlit(target, dst, src, srcRect, colorKey);
    WriteTarget(target, dst);
  }

  void FillTarget(Surface* target, const Rect& area, uint32_t value) override {
    if (target != target_) return CpuFill(target, area, value);
    uint32_t argb = UnpackArgb(target->Format(), value);
    Clear(&area, kClearTarget, argb, 1.f);
  }

  void SurfaceDestroyed(Surface* surface) override {
    {
      std::lock_guard<std::mutex> lock(uploadMutex_);
      auto it = std::find_if(uploaded_.begin(), uploaded_.end(),
                             [&](const auto& p) { return p.first == surface; });
      if (it != uploaded_.end()) {
        // Textures may be dropped on the model-loading thread: their GL names are deleted on
        // the thread that owns the context, at the next scene.
        orphanTextures_.push_back(it->second);
        uploaded_.erase(it);
      }
    }
    if (std::this_thread::get_id() == glThread_) DeleteOrphans();
    DeviceCore::SurfaceDestroyed(surface);
    stateValid_ = false;
  }

 private:
  void DeleteOrphans() {
    std::lock_guard<std::mutex> lock(uploadMutex_);
    if (orphanTextures_.empty()) return;
    Current();
    glDeleteTextures(GLsizei(orphanTextures_.size()), orphanTextures_.data());
    orphanTextures_.clear();
  }

  // Another context may have been made current on this thread (tools with two devices).
  void Current() {
    if (SDL_GL_GetCurrentContext() != ctx_) SDL_GL_MakeCurrent(window_, ctx_);
  }

  void MakeTarget(int w, int h) {
    Current();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (w != fboW_ || h != fboH_ || !fboColor_) {
      if (fboColor_) glDeleteTextures(1, &fboColor_);
      glGenTextures(1, &fboColor_);
      glBindTexture(GL_TEXTURE_2D, fboColor_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColor_, 0);
      fboW_ = w;
      fboH_ = h;
      depthMade_ = 0;
    }
    if (depth_ && depthMade_ != depthBits_) {
      if (!fboDepth_) glGenRenderbuffers(1, &fboDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
      glRenderbufferStorage(GL_RENDERBUFFER,
                            depthBits_ <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth_);
      depthMade_ = depthBits_;
    }
    glViewport(0, 0, w, h);
    // The screen has no alpha channel: keep the target's alpha at 1 so destination-alpha
    // blending reads what a 32-bit X8R8G8B8 back buffer gives.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glUseProgram(prog_);
    glUniform2f(uScreen_, float(w), float(h));
    stateValid_ = false;
  }

  GLuint Upload(Surface* s) {
    std::lock_guard<std::recursive_mutex> lock(s->Mutex());
    if (s->gpuHandle && !s->gpuDirty) return s->gpuHandle;
    if (!s->gpuHandle) {
      glGenTextures(1, &s->gpuHandle);
      std::lock_guard<std::mutex> uploads(uploadMutex_);
      uploaded_.emplace_back(s, s->gpuHandle);
    }
    glBindTexture(GL_TEXTURE_2D, s->gpuHandle);
    int levels = s->Desc().mipCount;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    for (int level = 0; level < levels; ++level) {
      Surface* m = level == 0 ? s : s->MipLevel(level);
      if (!m) break;
      UploadLevel(s, m, level);
    }
    s->gpuDirty = false;
    return s->gpuHandle;
  }

  void UploadLevel(Surface* top, Surface* m, int level) {
    const PixelFormat& f = m->Format();
    int bpp = m->BytesPerPixel();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m->Pitch() / bpp);
    GLint swizzleA = GL_ALPHA;
    if (!top->HasSrcKey()) {
      if (f == Format1555()) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGB5_A1, m->Width(), m->Height(), 0, GL_BGRA,
                     GL_UNSIGNED_SHORT_1_5_5_5_REV, m->Pixels().data());
        return;
      }
      if (f == Format4444()) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA4, m->Width(), m->Height(), 0, GL_BGRA,
                     GL_UNSIGNED_SHORT_4_4_4_4_REV, m->Pixels().data());
        return;
      }
      if (f == Format565()) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGB565, m->Width(), m->Height(), 0, GL_RGB,
                     GL_UNSIGNED_SHORT_5_6_5, m->Pixels().data());
        return;
      }
      if (f.bits == 32 && f.r == 0xFF0000 && f.g == 0xFF00 && f.b == 0xFF) {
        if (!f.a) swizzleA = GL_ONE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzleA);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, m->Width(), m->Height(), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, m->Pixels().data());
        return;
      }
    }
    // Any other format, or a colour-keyed one: expand to 8888, key texels with alpha 0.
    std::vector<uint32_t> rgba(size_t(m->Width()) * m->Height());
    for (int y = 0; y < m->Height(); ++y) {
      const uint8_t* row = m->Pixels().data() + size_t(y) * m->Pitch();
      for (int x = 0; x < m->Width(); ++x) {
        uint32_t v = ReadPixelValue(row + size_t(x) * bpp, bpp);
        uint32_t argb = ExpandArgb(f, v);
        uint32_t keyMask = f.r | f.g | f.b | f.a;
        if (top->HasSrcKey())
          argb = (v & keyMask) == (top->SrcKey() & keyMask) ? (argb & 0xFFFFFFu)
                                                            : (argb | 0xFF000000u);
        rgba[size_t(y) * m->Width() + x] = argb;
      }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, m->Width(), m->Height(), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rgba.data());
  }

  void ApplyState() {
    const uint32_t* r = state_.render;
    Applied a{};
    for (int i = 0; i < 2; ++i) {
      const StageSetup& st = state_.stages[i];
      const uint32_t* v = st.values;
      Surface* tex = st.texture;
      if (tex && !tex->Pixels().empty() && !tex->isRenderTarget) {
        a.textures[i] = Upload(tex);
      }
      a.stage[i][0] = GLint(v[uint32_t(StageState::kColorOp)]);
      a.stage[i][1] = GLint(v[uint32_t(StageState::kColorArg1)]);
      a.stage[i][2] = GLint(v[uint32_t(StageState::kColorArg2)]);
      a.stage[i][3] = GLint(v[uint32_t(StageState::kAlphaOp)]);
      a.stage[i][4] = GLint(v[uint32_t(StageState::kAlphaArg1)]);
      a.stage[i][5] = GLint(v[uint32_t(StageState::kAlphaArg2)]);
      a.stage[i][6] = a.textures[i] ? 1 : 0;
      a.stage[i][7] = (a.textures[i] && tex->HasSrcKey())
                          ? (r[uint32_t(RenderState::kColorKeyEnable)] ? 1 : 2)
                          : 0;
      uint32_t mip = v[uint32_t(StageState::kMipFilter)];
      bool hasMips = tex && tex->Desc().mipCount > 1;
      a.sampler[i][0] = v[uint32_t(StageState::kAddressU)];
      a.sampler[i][1] = v[uint32_t(StageState::kAddressV)];
      a.sampler[i][2] = v[uint32_t(StageState::kBorderColor)];
      a.sampler[i][3] = v[uint32_t(StageState::kMagFilter)];
      a.sampler[i][4] = v[uint32_t(StageState::kMinFilter)];
      a.sampler[i][5] = hasMips ? mip : kMipNone;
    }
    a.misc[0] = r[uint32_t(RenderState::kAlphaTestEnable)] ? 1 : 0;
    a.misc[1] = GLint(r[uint32_t(RenderState::kAlphaFunc)]);
    a.misc[2] = r[uint32_t(RenderState::kFogEnable)] ? 1 : 0;
    a.misc[3] = GLint(state_.stages[1].values[uint32_t(StageState::kTexCoordIndex)] & 0xF);
    a.alphaRef = float(r[uint32_t(RenderState::kAlphaRef)] & 0xFF);
    uint32_t fog = r[uint32_t(RenderState::kFogColor)];
    a.fogColor[0] = ((fog >> 16) & 0xFF) / 255.f;
    a.fogColor[1] = ((fog >> 8) & 0xFF) / 255.f;
    a.fogColor[2] = (fog & 0xFF) / 255.f;
    a.blend = r[uint32_t(RenderState::kAlphaBlendEnable)] != 0;
    uint32_t sb = r[uint32_t(RenderState::kSrcBlend)], db = r[uint32_t(RenderState::kDestBlend)];
    if (sb == kBlendBothSrcAlpha) {
      a.src = GL_SRC_ALPHA;
      a.dst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (sb == kBlendBothInvSrcAlpha) {
      a.src = GL_ONE_MINUS_SRC_ALPHA;
      a.dst = GL_SRC_ALPHA;
    } else {
      a.src = BlendFactor(sb);
      a.dst = BlendFactor(db);
    }
    a.depthTest = depth_ && r[uint32_t(RenderState::kZEnable)];
    a.depthWrite = r[uint32_t(RenderState::kZWriteEnable)] != 0;
    a.depthFunc = CompareFunc(r[uint32_t(RenderState::kZFunc)]);
    a.cull = r[uint32_t(RenderState::kCullMode)];
    if (stateValid_ && a == applied_) return;

    glUseProgram(prog_);
    for (int i = 0; i < 2; ++i) {
      glUniform4i(uStage_[i], a.stage[i][0], a.stage[i][1], a.stage[i][2], a.stage[i][3]);
      glUniform4i(uStageB_[i], a.stage[i][4], a.stage[i][5], a.stage[i][6], a.stage[i][7]);
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, a.textures[i]);
      if (!stateValid_ || std::memcmp(a.sampler[i], applied_.sampler[i], sizeof a.sampler[i])) {
        GLuint sm = samplers_[i];
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, AddressMode(a.sampler[i][0]));
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, AddressMode(a.sampler[i][1]));
        uint32_t bc = a.sampler[i][2];
        float border[4] = {((bc >> 16) & 0xFF) / 255.f, ((bc >> 8) & 0xFF) / 255.f,
                           (bc & 0xFF) / 255.f, (bc >> 24) / 255.f};
        glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
        bool magLinear = a.sampler[i][3] == kFilterLinear;
        bool minLinear = a.sampler[i][4] == kFilterLinear;
        glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        GLint minf = minLinear ? GL_LINEAR : GL_NEAREST;
        if (a.sampler[i][5] == kMipLinear)
          minf = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        else if (a.sampler[i][5] == kMipPoint)
          minf = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, minf);
      }
      glBindSampler(i, samplers_[i]);
    }
    glUniform4i(uMisc_, a.misc[0], a.misc[1], a.misc[2], a.misc[3]);
    glUniform1f(uAlphaRef_, a.alphaRef);
    glUniform3f(uFogColor_, a.fogColor[0], a.fogColor[1], a.fogColor[2]);
    if (a.blend) {
      glEnable(GL_BLEND);
      glBlendFunc(a.src, a.dst);
    } else {
      glDisable(GL_BLEND);
    }
    if (a.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(a.depthFunc);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(a.depthWrite ? GL_TRUE : GL_FALSE);
    // Clockwise on the screen (y down) is counter-clockwise in the target's coordinates.
    if (a.cull == kCullNone) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glFrontFace(a.cull == kCullCw ? GL_CW : GL_CCW);
      glCullFace(GL_BACK);
    }
    applied_ = a;
    stateValid_ = true;
  }

  SDL_Window* window_;
  SDL_GLContext ctx_ = nullptr;
  GLuint prog_ = 0, vbo_ = 0, ebo_[2] = {}, vao_[2] = {}, samplers_[2] = {};
  GLuint fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  int fboW_ = 0, fboH_ = 0;
  uint32_t depthBits_ = 16, depthMade_ = 0;
  GLint uScreen_ = -1, uStage_[2] = {}, uStageB_[2] = {}, uMisc_ = -1, uAlphaRef_ = -1,
        uFogColor_ = -1;
  Applied applied_{};
  bool stateValid_ = false;
  int swapInterval_ = 0;
  std::vector<std::pair<Surface*, GLuint>> uploaded_;
  std::vector<GLuint> orphanTextures_;
  std::mutex uploadMutex_;
  std::thread::id glThread_;
  std::vector<uint8_t> readback_;
};

bool InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<DeviceCore> CreateGlDevice(void* nativeWindow, const DeviceConfig& config) {
  if (!nativeWindow) return nullptr;
  auto device = std::make_unique<GlDevice>(static_cast<SDL_Window*>(nativeWindow), config);
  if (!device->Start()) return nullptr;
  return device;
}

void* OpenOffscreenWindow(int width, int height, bool visible) {
  if (!InitVideo()) {
    fprintf(stderr, "gpu: SDL video: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  SDL_Window* w = SDL_CreateWindow("Quillfen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, flags);
  if (!w) fprintf(stderr, "gpu: window: %s\n", SDL_GetError());
  return w;
}

void CloseOffscreenWindow(void* window) {
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

bool PumpWindowEvents() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) open = false;
  }
  return open;
}

}  // namespace plat::gpu
