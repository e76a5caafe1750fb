// OpenGL 3.3 core backend of the drawing device. A fragment program per state combination
// emulates the fixed-function pipeline (two texture stages, alpha test, colour key, vertex fog):
// one program text whose stage set-up is written in as constants, so the compiler drops what a
// state does not use. Consecutive draws that share every state are gathered into one indexed
// triangle list and issued as one draw. A frame's batches and clears are kept until the frame is
// presented (or something reads or changes what they use): a frame that repeats the last one
// exactly is not drawn again, since the target already holds it. The render target is a
// framebuffer object whose rows run top-down like the screen's, so read-back needs no flip.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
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

// The program body. Its stage set-up comes as constants written before it (ProgramKey::Text):
//   kStage0, kStage1:   colour op, colour arg 1, colour arg 2, alpha op
//   kStage0b, kStage1b: alpha arg 1, alpha arg 2, has texture, colour-keyed
//   kMisc:              alpha test on, alpha func, fog on, stage 1 texcoord index
const char* kFragmentBody = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUv0;
in vec2 vUv1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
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
  vec4 t0 = kStage0b.z != 0 ? texture(uTex0, vUv0) : vec4(1.0);
  // Stage 0 without a texture reads opaque white (untextured faces show their diffuse colour);
  // a later stage without a texture ends the chain like a disabled one.
  if (Stage(kStage0, kStage0b, t0, dif, cur) && kStage1b.z != 0) {
    vec2 uv1 = kMisc.w == 0 ? vUv0 : vUv1;
    Stage(kStage1, kStage1b, texture(uTex1, uv1), dif, cur);
  }
  if (kMisc.x != 0) {
    float a = floor(cur.a * 255.0 + 0.5);
    int f = kMisc.y;
    bool pass = f == 8 || (f == 2 && a < uAlphaRef) || (f == 3 && a == uAlphaRef) ||
                (f == 4 && a <= uAlphaRef) || (f == 5 && a > uAlphaRef) ||
                (f == 6 && a != uAlphaRef) || (f == 7 && a >= uAlphaRef);
    if (!pass) discard;
  }
  if (kMisc.z != 0) cur.rgb = mix(uFogColor, cur.rgb, vSpecular.a);
  fragColor = cur;
}
)";

// Shows the target in the window: each window pixel takes the target texel it covers (rows flipped:
// the window's run bottom-up), filtered only where the window's size differs from the shown part.
// A drawn triangle rather than a framebuffer blit: the software rasteriser builds a blit's program
// anew in every process, while this one's comes from its shader cache.
const char* kPresentVertexShader = R"(#version 330 core
void main() {
  gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)";
const char* kPresentFragmentShader = R"(#version 330 core
uniform sampler2D uTarget;
uniform vec4 uSource;  // left, top, width, height of the shown part, in texels
uniform vec2 uWindow;
out vec4 fragColor;
void main() {
  vec2 texel = uSource.xy + vec2(gl_FragCoord.x, uWindow.y - gl_FragCoord.y) * uSource.zw / uWindow;
  if (uSource.zw == uWindow)
    fragColor = texelFetch(uTarget, ivec2(texel), 0);
  else  // filtered within the shown part only
    fragColor = texture(uTarget, clamp(texel, uSource.xy + 0.5, uSource.xy + uSource.zw - 0.5) /
                                     vec2(textureSize(uTarget, 0)));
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

// Compiles the pieces of one shader's text (the version line first). 0 on failure.
GLuint Compile(GLenum kind, std::initializer_list<const char*> pieces) {
  GLuint s = glCreateShader(kind);
  std::vector<const char*> parts(pieces);
  glShaderSource(s, GLsizei(parts.size()), parts.data(), nullptr);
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

// The stage set-up a fragment program is specialised for. Values a state never reads are
// zeroed, so states that differ only there share one program.
struct ProgramKey {
  GLint stage[2][8];
  GLint misc[4];
  bool operator==(const ProgramKey&) const = default;

  void Normalise() {
    for (int i = 0; i < 2; ++i) {
      GLint* st = stage[i];
      if (st[0] == kTopDisable) std::fill(st + 1, st + 8, 0);
      if (st[3] == kTopDisable) st[4] = st[5] = 0;
    }
    // Stage 1 runs only after an enabled stage 0 and with a texture of its own.
    if (stage[0][0] == kTopDisable || !stage[1][6]) {
      std::fill(&stage[1][0], &stage[1][0] + 8, 0);
      misc[3] = 0;
    }
    if (!misc[0]) misc[1] = 0;
  }

  // The constants the program body reads.
  std::string Text() const {
    char buf[512];
    snprintf(buf, sizeof buf,
             "#version 330 core\n"
             "const ivec4 kStage0 = ivec4(%d, %d, %d, %d);\n"
             "const ivec4 kStage0b = ivec4(%d, %d, %d, %d);\n"
             "const ivec4 kStage1 = ivec4(%d, %d, %d, %d);\n"
             "const ivec4 kStage1b = ivec4(%d, %d, %d, %d);\n"
             "const ivec4 kMisc = ivec4(%d, %d, %d, %d);\n",
             stage[0][0], stage[0][1], stage[0][2], stage[0][3], stage[0][4], stage[0][5],
             stage[0][6], stage[0][7], stage[1][0], stage[1][1], stage[1][2], stage[1][3],
             stage[1][4], stage[1][5], stage[1][6], stage[1][7], misc[0], misc[1], misc[2],
             misc[3]);
    return buf;
  }
};

// A linked program of one key, with the uniform values it was last given.
struct Program {
  ProgramKey key;
  GLuint id = 0;
  GLint uScreen = -1, uAlphaRef = -1, uFogColor = -1;
  float screen[2] = {-1, -1};
  float alphaRef = -1;
  float fogColor[3] = {-1, -1, -1};
};

// What the fragment program and the fixed GL state need for one draw. Draws whose states compare
// equal share one batch; applying a state sets only what differs from the one applied last.
struct Applied {
  ProgramKey key;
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

// A clear or a batch of the frame, with where the batch's data lies in the frame's arenas.
struct Command {
  bool clear = false;
  int rect[4] = {};  // clear: left, top, width, height
  uint32_t flags = 0, argb = 0;
  float z = 0;
  Applied state{};
  int layout = 0;
  uint32_t vertices = 0;
  size_t dataAt = 0, dataSize = 0, indexAt = 0, indexCount = 0;
  bool operator==(const Command&) const = default;
};

// Batches stop growing at this many vertices (a bound on the streaming buffers, not a limit of
// the index type: batches index with 32 bits).
constexpr size_t kBatchVertexLimit = 1 << 18;

// The 32-bit layout the target texture holds (BGRA bytes): copied without conversion.
bool IsTextureLayout(const PixelFormat& f) {
  return f.bits == 32 && f.r == 0xFF0000 && f.g == 0xFF00 && f.b == 0xFF;
}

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
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
      const GLubyte* text = glGetString(name);
      if (!driverName_.empty()) driverName_ += " / ";
      driverName_ += text ? reinterpret_cast<const char*>(text) : "?";
    }
    vertexShader_ =
        Compile(GL_VERTEX_SHADER, {"#version 330 core\n", kGlVertexInputs, kVertexShader});
    if (!vertexShader_) return false;
    // The set-ups every screen uses, ready before the first frame: untextured, and one texture
    // modulated by the diffuse colour with and without the alpha test.
    ProgramKey common{};
    common.stage[0][0] = common.stage[0][3] = kTopModulate;
    common.stage[0][1] = common.stage[0][4] = kTaTexture;
    common.stage[0][2] = common.stage[0][5] = kTaDiffuse;
    for (int variant = 0; variant < 3; ++variant) {
      ProgramKey k = common;
      k.stage[0][6] = variant > 0;
      k.misc[0] = variant == 2;
      k.misc[1] = variant == 2 ? kCmpGreaterEqual : 0;
      k.Normalise();
      if (!FindProgram(k)) return false;
    }
    glGenBuffers(1, &vbo_);
    MakeVertexLayouts(vbo_, vao_, nullptr);
    glGenBuffers(1, &ebo_);
    for (GLuint vao : vao_) {
      glBindVertexArray(vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenFramebuffers(1, &fbo_);
    // Room for a screenful of small faces (the calibration's) without regrowing: untouched, the
    // reservation costs address space only.
    batchData_.reserve(8 << 20);
    batchIndices_.reserve(2 << 20);
    return MakePresentProgram();
  }

  ~GlDevice() override {
    if (!ctx_) return;
    SDL_GL_MakeCurrent(window_, ctx_);
    for (GLuint t : orphanTextures_) glDeleteTextures(1, &t);
    if (fboColor_) glDeleteTextures(1, &fboColor_);
    if (fboDepth_) glDeleteRenderbuffers(1, &fboDepth_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(2, vao_);
    glDeleteVertexArrays(1, &presentVao_);
    for (auto& [key, sampler] : samplers_) glDeleteSamplers(1, &sampler);
    glDeleteProgram(presentProgram_);
    for (Program& p : programs_) glDeleteProgram(p.id);
    glDeleteShader(vertexShader_);
    SDL_GL_DeleteContext(ctx_);
  }

  void Finish() override {
    Current();
    Commit(false);
    glFinish();
  }

  int32_t BeginScene() override {
    Current();
    DeleteOrphans();
    return DeviceCore::BeginScene();
  }

  uint64_t SubmittedDraws() const override { return batchesIssued_; }

  int32_t SetRenderState(RenderState state, uint32_t value) override {
    uint32_t i = uint32_t(state);
    if (i < std::size(state_.render) && state_.render[i] != value) ++stateGen_;
    return DeviceCore::SetRenderState(state, value);
  }

  int32_t SetTextureStageState(int stage, StageState state, uint32_t value) override {
    ++stateGen_;
    return DeviceCore::SetTextureStageState(stage, state, value);
  }

  int32_t SetTexture(int stage, Surface* texture) override {
    if (stage < 0 || stage >= kStageCount || state_.stages[stage].texture != texture) ++stateGen_;
    return DeviceCore::SetTexture(stage, texture);
  }
  uint64_t RepeatedFrames() const override { return repeatedFrames_; }
  std::string DriverName() const override { return driverName_; }

  int32_t EndScene() override {
    Flush();
    return DeviceCore::EndScene();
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
    ++stateGen_;
    MakeTarget(target->Width(), target->Height());
    return kOk;
  }

  int32_t Clear(const Rect* rect, uint32_t flags, uint32_t argb, float z) override {
    if (!target_) return kErrFail;
    if (lost_) return kErrSurfaceLost;
    Current();
    Flush();
    Rect r = rect ? *rect : Rect{0, 0, target_->Width(), target_->Height()};
    Command c{};
    c.clear = true;
    c.rect[0] = r.left;
    c.rect[1] = r.top;
    c.rect[2] = r.Width();
    c.rect[3] = r.Height();
    c.flags = flags & (kClearTarget | (depth_ ? kClearZBuffer : 0));
    c.argb = argb;
    c.z = z;
    frame_.push_back(c);
    return kOk;
  }

  // Appends the draw's triangles to the open batch, which is issued first if its state differs.
  // Every batch is one indexed triangle list: strips become their triangles with the same
  // winding, lists keep their whole triangles. GL draws a batch's triangles in order, so blending
  // and depth see the same order as with one draw each.
  int32_t Draw(uint32_t primitive, uint32_t fvf, const void* vertices, uint32_t vertexCount,
               const uint16_t* indices, uint32_t indexCount) override {
    if (!target_ || !vertices || vertexCount == 0) return kErrInvalidArg;
    if (fvf != kFvfTl1 && fvf != kFvfTl2) return kErrInvalidArg;
    Current();
    // The state is worked out again only when a setter, a texture or the target changed it.
    if (stateGen_ != computedGen_ || NeedsUpload(0) || NeedsUpload(1)) {
      ComputeState(&computed_);
      computedGen_ = stateGen_;
    }
    const Applied& a = computed_;
    int layout = fvf == kFvfTl1 ? 0 : 1;
    size_t stride = layout ? 40 : 32;
    bool strip = primitive == kPrimTriangleStrip;
    bool indexed = indices && indexCount;
    uint32_t corners = indexed ? indexCount : vertexCount;
    if (corners < 3) return kOk;
    if (batchOpen_ &&
        (layout != batchLayout_ || (batchGen_ != computedGen_ && !(a == batchState_)) ||
         batchVertices_ + vertexCount > kBatchVertexLimit))
      Flush();
    if (!batchOpen_) {
      batchOpen_ = true;
      batchState_ = a;
      batchGen_ = computedGen_;
      batchLayout_ = layout;
      batchVertices_ = 0;
      batch_ = Command{};
      // 160 bytes: a multiple of both strides, so the batch starts on a whole vertex of either
      // layout in the frame's vertex buffer.
      batchData_.resize((batchData_.size() + 159) / 160 * 160);
      batch_.dataAt = batchData_.size();
      batch_.indexAt = batchIndices_.size();
    }
    uint32_t base = batchVertices_;
    size_t before = batchIndices_.size();
    // Room for every triangle, written in place; the unused rest is cut off after.
    batchIndices_.resize(before + size_t(strip ? corners - 2 : corners / 3) * 3);
    uint32_t* out = batchIndices_.data() + before;
    auto corner = [&](uint32_t k) -> uint32_t { return indexed ? indices[k] : k; };
    // Triangles naming a vertex the draw does not have are dropped.
    auto add = [&](uint32_t i0, uint32_t i1, uint32_t i2) {
      if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) return;
      out[0] = base + i0, out[1] = base + i1, out[2] = base + i2;
      out += 3;
    };
    if (strip) {
      for (uint32_t k = 0; k + 2 < corners; ++k) {
        uint32_t i0 = corner(k), i1 = corner(k + 1), i2 = corner(k + 2);
        if (k & 1) std::swap(i0, i1);
        add(i0, i1, i2);
      }
    } else {
      for (uint32_t k = 0; k + 2 < corners; k += 3) add(corner(k), corner(k + 1), corner(k + 2));
    }
    batchIndices_.resize(size_t(out - batchIndices_.data()));
    if (batchIndices_.size() != before) {
      const uint8_t* v = static_cast<const uint8_t*>(vertices);
      batchData_.insert(batchData_.end(), v, v + size_t(vertexCount) * stride);
      batchVertices_ += vertexCount;
    }
    if (!config_.batchDraws) Flush();
    return kOk;
  }

  int32_t Present(const Rect* src, bool wait) override {
    if (!target_) return kErrFail;
    if (lost_) return kErrSurfaceLost;
    Current();
    Flush();
    // A frame that repeats the last one, command for command and byte for byte, is in the target
    // already: it is shown again without being drawn.
    bool whole = !committedInFrame_;
    bool repeat = whole && lastFrameWhole_ && frame_ == lastFrame_ && batchData_ == lastData_ &&
                  batchIndices_ == lastIndices_;
    if (repeat) {
      ++repeatedFrames_;
    } else {
      IssueFrame();
      if (whole) {
        frame_.swap(lastFrame_);
        batchData_.swap(lastData_);
        batchIndices_.swap(lastIndices_);
      }
    }
    lastFrameWhole_ = whole;
    DropFrame();
    committedInFrame_ = false;
    Rect s = src ? *src : Rect{0, 0, target_->Width(), target_->Height()};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glUseProgram(presentProgram_);
    current_ = nullptr;
    glUniform4f(presentSource_, float(s.left), float(s.top), float(s.Width()), float(s.Height()));
    glUniform2f(presentWindow_, float(w), float(h));
    glBindVertexArray(presentVao_);
    boundVao_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fboColor_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stateValid_ = false;
    int interval = wait ? 1 : 0;
    if (interval != swapInterval_) {
      SDL_GL_SetSwapInterval(interval);
      swapInterval_ = interval;
    }
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, fboW_, fboH_);
    return kOk;
  }

  void EvictManagedTextures() override {
    // Drop GPU copies only; the CPU pixels upload again when a texture is next bound.
    Current();
    Commit();
    std::lock_guard<std::mutex> lock(uploadMutex_);
    for (auto& [surface, tex] : uploaded_) {
      glDeleteTextures(1, &tex);
      surface->gpuHandle = 0;
      surface->gpuDirty = true;
    }
    uploaded_.clear();
    stateValid_ = false;
    ++stateGen_;
  }

  void ReadTarget(Surface* target) override {
    if (target != target_ || !fboColor_) return;
    int w = target->Width(), h = target->Height();
    Current();
    Commit(false);
    readback_.resize(size_t(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, readback_.data());
    const PixelFormat& f = target->Format();
    int bpp = target->BytesPerPixel();
    const bool is8888 = IsTextureLayout(f);
    for (int y = 0; y < h; ++y) {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(readback_.data()) + size_t(y) * w;
      uint8_t* d = target->Pixels().data() + size_t(y) * target->Pitch();
      if (is8888 && bpp == 4) {
        for (int x = 0; x < w; ++x) {
          uint32_t argb = s[x] | 0xFF000000u;
          std::memcpy(d + size_t(x) * 4, &argb, 4);
        }
        continue;
      }
      for (int x = 0; x < w; ++x) {
        uint32_t argb = s[x] | 0xFF000000u;
        WritePixelValue(d + size_t(x) * bpp, bpp, is8888 ? argb : PackArgb(f, argb));
      }
    }
  }

  void WriteTarget(Surface* target, const Rect& area) override {
    if (target != target_ || !fboColor_) return;
    Current();
    Commit();
    std::vector<uint32_t> rows(size_t(area.Width()) * area.Height());
    int bpp = target->BytesPerPixel();
    const PixelFormat& f = target->Format();
    // A fade writes the whole screen back every frame: a target already in the texture's
    // layout skips the per-channel unpacking.
    const bool is8888 = bpp == 4 && IsTextureLayout(f);
    for (int y = 0; y < area.Height(); ++y) {
      const uint8_t* s = target->Pixels().data() + size_t(area.top + y) * target->Pitch() +
                         size_t(area.left) * bpp;
      uint32_t* d = rows.data() + size_t(y) * area.Width();
      if (is8888) {
        std::memcpy(d, s, size_t(area.Width()) * 4);
        for (int x = 0; x < area.Width(); ++x) d[x] |= 0xFF000000u;
        continue;
      }
      for (int x = 0; x < area.Width(); ++x)
        d[x] = UnpackArgb(f, ReadPixelValue(s + size_t(x) * bpp, bpp)) | 0xFF000000u;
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
    ++stateGen_;
  }

 private:
  void DeleteOrphans() {
    std::lock_guard<std::mutex> lock(uploadMutex_);
    if (orphanTextures_.empty()) return;
    Current();
    Commit();  // the kept commands may draw with them
    glDeleteTextures(GLsizei(orphanTextures_.size()), orphanTextures_.data());
    orphanTextures_.clear();
  }

  // Another context may have been made current on this thread (tools with two devices).
  void Current() {
    if (SDL_GL_GetCurrentContext() != ctx_) SDL_GL_MakeCurrent(window_, ctx_);
  }

  void MakeTarget(int w, int h) {
    Current();
    Commit();
    ++stateGen_;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (w != fboW_ || h != fboH_ || !fboColor_) {
      if (fboColor_) glDeleteTextures(1, &fboColor_);
      glGenTextures(1, &fboColor_);
      glBindTexture(GL_TEXTURE_2D, fboColor_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      // Sampled only to show it in a window of another size.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    screen_[0] = float(w);
    screen_[1] = float(h);
    stateValid_ = false;
  }

  GLuint Upload(Surface* s) {
    std::lock_guard<std::recursive_mutex> lock(s->Mutex());
    if (s->gpuHandle && !s->gpuDirty) return s->gpuHandle;
    if (!s->gpuHandle) {
      glGenTextures(1, &s->gpuHandle);
      samplingOf_.erase(s->gpuHandle);  // a reused name starts with GL's defaults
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

  // The state the next draw runs under. Uploads the textures it uses; one that changed is uploaded
  // after the kept commands are issued.
  void ComputeState(Applied* out) {
    Applied& a = *out;
    a = Applied{};
    const uint32_t* r = state_.render;
    for (int i = 0; i < 2; ++i) {
      const StageSetup& st = state_.stages[i];
      const uint32_t* v = st.values;
      Surface* tex = st.texture;
      if (tex && !tex->Pixels().empty() && !tex->isRenderTarget) {
        if (!tex->gpuHandle || tex->gpuDirty) {
          if (tex->gpuHandle) Commit();  // kept commands draw with its old texels
          Upload(tex);
          stateValid_ = false;  // the upload rebound a texture unit
        }
        a.textures[i] = tex->gpuHandle;
      }
      GLint* k = a.key.stage[i];
      k[0] = GLint(v[uint32_t(StageState::kColorOp)]);
      k[1] = GLint(v[uint32_t(StageState::kColorArg1)]);
      k[2] = GLint(v[uint32_t(StageState::kColorArg2)]);
      k[3] = GLint(v[uint32_t(StageState::kAlphaOp)]);
      k[4] = GLint(v[uint32_t(StageState::kAlphaArg1)]);
      k[5] = GLint(v[uint32_t(StageState::kAlphaArg2)]);
      k[6] = a.textures[i] ? 1 : 0;
      k[7] = (a.textures[i] && tex->HasSrcKey())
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
    a.key.misc[0] = r[uint32_t(RenderState::kAlphaTestEnable)] ? 1 : 0;
    a.key.misc[1] = GLint(r[uint32_t(RenderState::kAlphaFunc)]);
    a.key.misc[2] = r[uint32_t(RenderState::kFogEnable)] ? 1 : 0;
    a.key.misc[3] = GLint(state_.stages[1].values[uint32_t(StageState::kTexCoordIndex)] & 0xF);
    a.key.Normalise();
    // A stage the program does not reach binds nothing: a texture left on it would break batches
    // and, where another stage samples it differently, change its sampling back and forth.
    for (int i = 0; i < 2; ++i)
      if (!a.key.stage[i][6]) {
        a.textures[i] = 0;
        std::fill(std::begin(a.sampler[i]), std::end(a.sampler[i]), 0u);
      }
    a.alphaRef = a.key.misc[0] ? float(r[uint32_t(RenderState::kAlphaRef)] & 0xFF) : 0.f;
    if (a.key.misc[2]) {
      uint32_t fog = r[uint32_t(RenderState::kFogColor)];
      a.fogColor[0] = ((fog >> 16) & 0xFF) / 255.f;
      a.fogColor[1] = ((fog >> 8) & 0xFF) / 255.f;
      a.fogColor[2] = (fog & 0xFF) / 255.f;
    }
    a.blend = r[uint32_t(RenderState::kAlphaBlendEnable)] != 0;
    uint32_t sb = r[uint32_t(RenderState::kSrcBlend)], db = r[uint32_t(RenderState::kDestBlend)];
    if (!a.blend) {
      a.src = a.dst = 0;
    } else if (sb == kBlendBothSrcAlpha) {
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
    a.depthFunc = a.depthTest ? CompareFunc(r[uint32_t(RenderState::kZFunc)]) : 0;
    a.cull = r[uint32_t(RenderState::kCullMode)];
  }

  // Whether stage `i`'s texture must go to the GPU before the next draw.
  bool NeedsUpload(int i) const {
    const Surface* tex = state_.stages[i].texture;
    return tex && (!tex->gpuHandle || tex->gpuDirty) && !tex->isRenderTarget &&
           !const_cast<Surface*>(tex)->Pixels().empty();
  }

  // Closes the open batch into the frame's commands.
  void Flush() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (!batchVertices_) return;
    Command& c = batch_;
    c.state = batchState_;
    c.layout = batchLayout_;
    c.vertices = batchVertices_;
    c.dataSize = batchData_.size() - c.dataAt;
    c.indexCount = batchIndices_.size() - c.indexAt;
    frame_.push_back(c);
  }

  // Issues what the frame holds so far: something is about to read or change what it draws. The
  // frame is then no longer whole, nor is it when the target or a texture is about to change
  // (`changes`); a read of an unchanged target leaves it whole.
  void Commit(bool changes = true) {
    Flush();
    if (!frame_.empty() || changes) committedInFrame_ = true;
    IssueFrame();
    DropFrame();
  }

  void DropFrame() {
    frame_.clear();
    batchData_.clear();
    batchIndices_.clear();
    batchVertices_ = 0;
  }

  // Sends the frame's commands to GL, each batch as one draw. The frame's vertices and indices
  // go to the GPU in one piece each, into fresh storage (the driver keeps the old while earlier
  // draws still read it), so nothing waits for the rasteriser.
  void IssueFrame() {
    if (frame_.empty()) return;
    if (!batchData_.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batchData_.size()), batchData_.data(),
                   GL_STREAM_DRAW);
    }
    if (!batchIndices_.empty()) {
      if (boundVao_ < 0) {
        glBindVertexArray(vao_[0]);
        boundVao_ = 0;
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batchIndices_.size() * 4),
                   batchIndices_.data(), GL_STREAM_DRAW);
    }
    for (const Command& c : frame_) {
      if (c.clear) {
        IssueClear(c);
        continue;
      }
      // The target's framebuffer is bound: every other use of another one binds it back.
      ApplyState(c.state);
      if (boundVao_ != c.layout) {
        glBindVertexArray(vao_[c.layout]);
        boundVao_ = c.layout;
      }
      glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(c.indexAt * 4),
                               GLint(c.dataAt / (c.layout ? 40 : 32)));
      ++batchesIssued_;
    }
  }

  void IssueClear(const Command& c) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    GLbitfield bits = 0;
    if (c.flags & kClearTarget) {
      uint32_t argb = c.argb;
      glClearColor(((argb >> 16) & 0xFF) / 255.f, ((argb >> 8) & 0xFF) / 255.f,
                   (argb & 0xFF) / 255.f, 1.f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if (c.flags & kClearZBuffer) {
      glDepthMask(GL_TRUE);
      glClearDepth(c.z);
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    stateValid_ = false;
  }

  bool MakePresentProgram() {
    GLuint vs = Compile(GL_VERTEX_SHADER, {kPresentVertexShader});
    GLuint fs = Compile(GL_FRAGMENT_SHADER, {kPresentFragmentShader});
    if (!vs || !fs) {
      glDeleteShader(vs);
      glDeleteShader(fs);
      return false;
    }
    presentProgram_ = glCreateProgram();
    glAttachShader(presentProgram_, vs);
    glAttachShader(presentProgram_, fs);
    glLinkProgram(presentProgram_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(presentProgram_, GL_LINK_STATUS, &ok);
    if (!ok) {
      fprintf(stderr, "gpu: present program link failed\n");
      return false;
    }
    glUseProgram(presentProgram_);
    glUniform1i(glGetUniformLocation(presentProgram_, "uTarget"), 0);
    presentSource_ = glGetUniformLocation(presentProgram_, "uSource");
    presentWindow_ = glGetUniformLocation(presentProgram_, "uWindow");
    current_ = nullptr;
    glGenVertexArrays(1, &presentVao_);  // the triangle's corners come from their index alone
    return true;
  }

  // The program of a key, compiled and linked on first use. Null when it does not link.
  Program* FindProgram(const ProgramKey& key) {
    for (Program& p : programs_)
      if (p.key == key) return p.id ? &p : nullptr;
    programs_.push_back(Program{key});  // a failure is remembered, not retried every draw
    std::string head = key.Text();
    GLuint fs = Compile(GL_FRAGMENT_SHADER, {head.c_str(), kFragmentBody});
    if (!fs) return nullptr;
    GLuint id = glCreateProgram();
    glAttachShader(id, vertexShader_);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDetachShader(id, vertexShader_);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      fprintf(stderr, "gpu: program link failed\n");
      glDeleteProgram(id);
      return nullptr;
    }
    Program& p = programs_.back();
    p.id = id;
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(id, "uTex1"), 1);
    p.uScreen = glGetUniformLocation(id, "uScreen");
    p.uAlphaRef = glGetUniformLocation(id, "uAlphaRef");
    p.uFogColor = glGetUniformLocation(id, "uFogColor");
    current_ = nullptr;  // glUseProgram above
    return &p;
  }

  // Gives the texture bound on `unit` the stage's addressing and filtering. They are the texture's
  // own parameters, set only where they differ from what it had: sampler objects would make the
  // software rasteriser copy its whole sampling state at every texture change.
  void SetSampling(int unit, GLuint texture, const uint32_t (&p)[6]) {
    auto [it, added] = samplingOf_.try_emplace(texture);
    if (!added && std::memcmp(it->second.data(), p, sizeof p) == 0) return;
    std::memcpy(it->second.data(), p, sizeof p);
    glActiveTexture(GL_TEXTURE0 + unit);
    SamplingParameters(p, [](GLenum name, GLint v) { glTexParameteri(GL_TEXTURE_2D, name, v); },
                       [](const float* border) {
                         glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
                       });
  }

  // Stage 1 sampling its texture otherwise than stage 0 samples the same texture: a sampler object
  // (one per sampling, kept) on unit 1 gives it its own; none is bound in every other case.
  void SetStage1Sampler(const uint32_t (*p)[6]) {
    GLuint id = 0;
    if (p) {
      std::array<uint32_t, 6> key;
      std::memcpy(key.data(), *p, sizeof *p);
      auto [it, added] = samplers_.try_emplace(key, 0);
      if (added) {
        glGenSamplers(1, &it->second);
        GLuint sampler = it->second;
        SamplingParameters(
            *p, [sampler](GLenum name, GLint v) { glSamplerParameteri(sampler, name, v); },
            [sampler](const float* border) {
              glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
            });
      }
      id = it->second;
    }
    if (id != boundSampler1_) glBindSampler(1, id);
    boundSampler1_ = id;
  }

  // The GL addressing, border colour and filtering of stage sampling values.
  template <typename SetInt, typename SetBorder>
  static void SamplingParameters(const uint32_t (&p)[6], SetInt setInt, SetBorder setBorder) {
    setInt(GL_TEXTURE_WRAP_S, AddressMode(p[0]));
    setInt(GL_TEXTURE_WRAP_T, AddressMode(p[1]));
    uint32_t bc = p[2];
    float border[4] = {((bc >> 16) & 0xFF) / 255.f, ((bc >> 8) & 0xFF) / 255.f, (bc & 0xFF) / 255.f,
                       (bc >> 24) / 255.f};
    setBorder(border);
    bool magLinear = p[3] == kFilterLinear, minLinear = p[4] == kFilterLinear;
    setInt(GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    GLint minf = minLinear ? GL_LINEAR : GL_NEAREST;
    if (p[5] == kMipLinear)
      minf = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    else if (p[5] == kMipPoint)
      minf = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    setInt(GL_TEXTURE_MIN_FILTER, minf);
  }

  // Makes the GL state `a`, setting only what differs from the state applied last.
  void ApplyState(const Applied& a) {
    bool all = !stateValid_;
    const Applied& b = applied_;
    if (all || !(a.key == b.key) || !current_) {
      Program* p = FindProgram(a.key);
      if (p != current_ || all) glUseProgram(p ? p->id : 0);
      current_ = p;
    }
    if (Program* p = current_) {
      if (p->screen[0] != screen_[0] || p->screen[1] != screen_[1]) {
        glUniform2f(p->uScreen, screen_[0], screen_[1]);
        p->screen[0] = screen_[0];
        p->screen[1] = screen_[1];
      }
      if (p->alphaRef != a.alphaRef) {
        glUniform1f(p->uAlphaRef, a.alphaRef);
        p->alphaRef = a.alphaRef;
      }
      if (std::memcmp(p->fogColor, a.fogColor, sizeof a.fogColor)) {
        glUniform3f(p->uFogColor, a.fogColor[0], a.fogColor[1], a.fogColor[2]);
        std::memcpy(p->fogColor, a.fogColor, sizeof a.fogColor);
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (all || a.textures[i] != b.textures[i]) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, a.textures[i]);
      }
      bool ownSampler = i == 1 && a.textures[1] && a.textures[1] == a.textures[0] &&
                        std::memcmp(a.sampler[0], a.sampler[1], sizeof a.sampler[1]) != 0;
      if (i == 1) SetStage1Sampler(ownSampler ? &a.sampler[1] : nullptr);
      if (a.textures[i] && !ownSampler) SetSampling(i, a.textures[i], a.sampler[i]);
    }
    if (all || a.blend != b.blend || a.src != b.src || a.dst != b.dst) {
      if (a.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(a.src, a.dst);
      } else {
        glDisable(GL_BLEND);
      }
    }
    if (all || a.depthTest != b.depthTest || a.depthFunc != b.depthFunc) {
      if (a.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(a.depthFunc);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
    }
    if (all || a.depthWrite != b.depthWrite) glDepthMask(a.depthWrite ? GL_TRUE : GL_FALSE);
    // Clockwise on the screen (y down) is counter-clockwise in the target's coordinates.
    if (all || a.cull != b.cull) {
      if (a.cull == kCullNone) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(a.cull == kCullCw ? GL_CW : GL_CCW);
        glCullFace(GL_BACK);
      }
    }
    applied_ = a;
    stateValid_ = true;
  }

  SDL_Window* window_;
  SDL_GLContext ctx_ = nullptr;
  GLuint vertexShader_ = 0, vbo_ = 0, ebo_ = 0, vao_[2] = {};
  GLuint fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  GLuint presentProgram_ = 0, presentVao_ = 0;
  GLint presentSource_ = -1, presentWindow_ = -1;
  int fboW_ = 0, fboH_ = 0;
  uint32_t depthBits_ = 16, depthMade_ = 0;
  float screen_[2] = {1, 1};
  std::deque<Program> programs_;  // stable addresses
  Program* current_ = nullptr;
  Applied applied_{};
  // The frame so far: its commands, and the arenas their batches' vertices and indices
  // lie in (the open batch at their end); the last presented frame, for finding a repeat.
  std::vector<Command> frame_, lastFrame_;
  std::vector<uint8_t> lastData_;
  std::vector<uint32_t> lastIndices_;
  bool committedInFrame_ = false;  // issued before Present: not a whole frame
  bool lastFrameWhole_ = false;
  uint64_t repeatedFrames_ = 0;
  Command batch_{};
  // Bumped by every change ComputeState depends on; the state of the last draw and of the open
  // batch, with the generations they were worked out at.
  std::atomic<uint64_t> stateGen_{1};
  uint64_t computedGen_ = 0, batchGen_ = 0;
  Applied computed_{};
  bool batchOpen_ = false;
  int boundVao_ = -1;
  Applied batchState_{};
  int batchLayout_ = 0;
  uint32_t batchVertices_ = 0;
  std::vector<uint8_t> batchData_;
  std::vector<uint32_t> batchIndices_;
  uint64_t batchesIssued_ = 0;
  std::string driverName_;
  bool stateValid_ = false;
  int swapInterval_ = 0;
  std::vector<std::pair<Surface*, GLuint>> uploaded_;
  std::vector<GLuint> orphanTextures_;
  std::unordered_map<GLuint, std::array<uint32_t, 6>> samplingOf_;  // what SetSampling last set
  std::map<std::array<uint32_t, 6>, GLuint> samplers_;  // SetStage1Sampler's
  GLuint boundSampler1_ = 0;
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
