// The action reader, its offset conversion and the frame and layer lookups.
#include "engine/formats/act_res.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/spr_res.h"

namespace {

// Decodes an action file into nested lists of actions, frames and layers, and answers lookups in
// them with shared empty objects when an index is out of range. Load checks the header, then walks
// the records through a Reader that stays failed after the first short read, so one test near the
// end decides whether the result is kept. Layer offsets of newer versions are converted on the
// way, with sizes from the sprite resource or from the file itself. This prototype registers
// itself during static construction, so GetResourceManager must already work then.
CActRes s_actPrototype{CActRes::PrototypeTag{}};

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kEventNameSize = 40;
constexpr uint32_t kAttachSize = 16;

const std::vector<CActFrame> s_emptyAction;
const CActFrame s_emptyFrame;
const CActLayer s_defaultLayer;

uint32_t LayerSize(int version) {
  if (version < 0x200) return 16;
  if (version < 0x204) return 32;
  return version == 0x204 ? 36 : 44;
}

// The fewest bytes a frame takes: blocks, layer count, event index, attach count.
uint32_t MinFrameSize(int version) {
  // 36 is the two 16-byte blocks and the layer count; a frame of version 0x203 or later takes at
  // least 44. Count uses this to refuse an impossible frame count before memory is taken for it.
  return 36 + (version >= 0x200 ? 4 : 0) + (version >= 0x203 ? 4 : 0);
}

// n / 2 rounded toward zero plus the signed remainder.
int32_t Half(int32_t n) { return n / 2 + n % 2; }

// Converting a float outside the int32 range is undefined in C++, so the ends are cut off first.
// The negated comparisons also catch NaN, which gives INT32_MIN.
int32_t TruncToInt(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return int32_t(v);
}

}  // namespace

// Bounds-checked reads over the file's bytes; any read past the end marks the reader failed.
class CActRes::Reader {
 public:
  Reader(const uint8_t* p, uint32_t size) : m_p(p), m_size(size) {}
  // m_at never exceeds m_size, so the subtraction cannot wrap. The 64-bit n lets Count pass a
  // product that would overflow 32 bits.
  bool Has(uint64_t n) const { return m_ok && n <= m_size - m_at; }
  const uint8_t* Take(uint32_t n) {
    // Once a read has failed, Has stays false, so later reads also give null, and I32 and F32 turn
    // that into zero.
    if (!Has(n)) {
      m_ok = false;
      return nullptr;
    }
    const uint8_t* q = m_p + m_at;
    m_at += n;
    return q;
  }
  int32_t I32() {
    const uint8_t* q = Take(4);
    return q ? asset::I32(q) : 0;
  }
  float F32() {
    const uint8_t* q = Take(4);
    return q ? asset::F32(q) : 0.0f;
  }
  // A count whose records of `recordSize` bytes (at least) must fit in what is left.
  int32_t Count(uint32_t recordSize) {
    const int32_t n = I32();
    // A count that is negative or too large fails the reader and comes back as 0, so the caller's
    // resize and loop do nothing.
    if (n < 0 || !Has(uint64_t(n) * recordSize)) m_ok = false;
    return m_ok ? n : 0;
  }
  bool ok() const { return m_ok; }

 private:
  const uint8_t* m_p;
  uint32_t m_size;
  uint32_t m_at = 0;
  bool m_ok = true;
};

const CActLayer& CActFrame::GetLayer(int index) const {
  if (index < 0 || size_t(index) >= m_layers.size()) return s_defaultLayer;
  return m_layers[size_t(index)];
}

void CActFrame::SetLayerCount(int32_t count) {
  // The stored count is not cut: 1500 leaves m_numLayers at 1500 with 1000 layers held. Loops that
  // index m_layers directly must go by its size.
  m_numLayers = count;
  m_layers.resize(size_t(std::clamp(count, 0, kMaxLayers)));
  m_eventIndex = -1;
  m_numAttach = 0;
}

CActRes::CActRes(PrototypeTag) { GetResourceManager()->RegisterType("act", "sprite\\", this); }

void CActRes::Reset() {
  m_actions.clear();
  m_events.clear();
  m_maxLayers = 0;
}

bool CActRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) {
    ShowErrorMsg((std::string("Cannot find File : ") + (path ? path : "")).c_str());
    return false;
  }
  Reader r(f.GetBuf(), f.GetSize());
  const uint8_t* h = r.Take(kHeaderSize);
  if (!h || asset::U16(h) != kMagic) {
    ShowErrorMsg("Illegal file format");
    ShowErrorMsg(path);
    return false;
  }
  const int version = asset::U16(h + 2);
  if (version > kNewestVersion) {
    ShowErrorMsg("Unsupported Version. Content may be corrupted");
    return false;
  }
  // The sprite of the same name gives the drawn image sizes of versions 0x200 to 0x204; it is
  // asked for once, when the first layer needs it.
  std::string spriteName;
  const size_t nameLength = std::strlen(path);
  // "hero.act" becomes "hero.spr". A path shorter than four characters leaves the name empty, and
  // then no sprite is asked for.
  if (nameLength >= 4) spriteName = std::string(path, nameLength - 4) + ".spr";
  bool spriteAsked = false;
  const CSprRes* sprite = nullptr;

  // The old content is dropped only after the header has passed, so a file refused above leaves
  // the object as it was.
  Reset();
  const int actionCount = asset::U16(h + 4);
  m_actions.resize(size_t(actionCount));
  m_delays.resize(size_t(actionCount), kDefaultDelay);
  const uint32_t layerSize = LayerSize(version);
  for (auto& frames : m_actions) {
    frames.resize(size_t(r.Count(MinFrameSize(version))));
    for (CActFrame& frame : frames) {
      frame.m_eventIndex = -1;
      for (int32_t& v : frame.m_blockA) v = r.I32();
      for (int32_t& v : frame.m_blockB) v = r.I32();
      const int32_t layers = r.Count(layerSize);
      frame.m_numLayers = layers;
      frame.m_layers.resize(size_t(std::min(layers, CActFrame::kMaxLayers)));
      // This takes the count as stored, so it can exceed kMaxLayers.
      m_maxLayers = std::max(m_maxLayers, layers);
      for (int32_t i = 0; i < layers && r.ok(); ++i) {
        // Count has already proved that all layer records fit, so q is not null here.
        const uint8_t* q = r.Take(layerSize);
        if (i >= CActFrame::kMaxLayers) continue;  // surplus records are read past
        CActLayer& l = frame.m_layers[size_t(i)];
        l.x = asset::I32(q);
        l.y = asset::I32(q + 4);
        l.imageIndex = asset::I32(q + 8);
        l.mirror = asset::I32(q + 12);
        // Older layers end here: they keep the default colour and scale, and their offsets are not
        // converted.
        if (version < 0x200) continue;
        l.red = q[16], l.green = q[17], l.blue = q[18], l.alpha = q[19];
        l.xScale = asset::F32(q + 20);
        // Version 0x204 put a separate vertical scale at byte 24, which moves the angle from 24 to
        // 28 and the kind from 28 to 32. Before that, one scale serves both directions.
        const uint32_t tail = version >= 0x204 ? 28 : 24;
        l.yScale = version >= 0x204 ? asset::F32(q + 24) : l.xScale;
        l.angle = asset::I32(q + tail);
        l.kind = asset::I32(q + tail + 4);
        if (l.imageIndex == -1) continue;
        int32_t w = 0, hgt = 0;
        if (version == 0x205) {
          w = asset::I32(q + 36);
          hgt = asset::I32(q + 40);
        } else {
          if (!spriteAsked && !spriteName.empty()) {
            // Set before the lookup, so a sprite that cannot be had is not asked for again at
            // every layer.
            spriteAsked = true;
            sprite = dynamic_cast<CSprRes*>(GetResourceManager()->GetRes(spriteName.c_str()));
          }
          const SprImg* img = sprite ? sprite->GetImage(l.kind, l.imageIndex) : nullptr;
          if (!img) continue;
          // An image stored at half width counts at its drawn size, so a stored width of 12 gives
          // 24.
          w = img->isHalfWidth ? img->width * 2 : img->width;
          hgt = img->isHalfHeight ? img->height * 2 : img->height;
        }
        // A zero or non-finite scale cannot be divided by: the offsets stay as read.
        if (l.xScale == 0.0f || l.yScale == 0.0f || !std::isfinite(l.xScale) ||
            !std::isfinite(l.yScale))
          continue;
        // The offset goes from centre to corner in drawn pixels and is then divided back to image
        // pixels. With x 10, width 25 and scale 2, Half gives 13, and (10 - 26) / 2 is -8.
        l.x = TruncToInt((float(l.x) - float(Half(w)) * l.xScale) / l.xScale);
        l.y = TruncToInt((float(l.y) - float(Half(hgt)) * l.yScale) / l.yScale);
      }
      if (version >= 0x200) {
        frame.m_eventIndex = r.I32();
        // The field must still be read to keep the position right, but version 0x200 has no event
        // names for it to point to.
        if (version == 0x200) frame.m_eventIndex = -1;
      }
      if (version >= 0x203) {
        frame.m_numAttach = r.Count(kAttachSize);
        frame.m_attach.resize(size_t(frame.m_numAttach));
        for (ActAttachPoint& a : frame.m_attach) {
          // The first four bytes of an attach point are stepped over.
          r.I32();
          a.x = r.I32();
          a.y = r.I32();
          a.attr = r.I32();
        }
      }
      if (!r.ok()) break;
    }
    if (!r.ok()) break;
  }
  if (version >= 0x201) {
    const int32_t events = r.Count(kEventNameSize);
    for (int32_t i = 0; i < events; ++i) {
      const uint8_t* q = r.Take(kEventNameSize);
      m_events.push_back(ReadFixedText(q, kEventNameSize));
    }
  }
  if (version >= 0x202)
    for (int i = 0; i < actionCount; ++i) m_delays[size_t(i)] = r.F32();
  // The reader never recovers from a failure, so this one test covers every read above, and
  // actions and events read so far are dropped.
  if (!r.ok()) {
    Reset();
    asset::ReportDamagedFile(path);
    return false;
  }
  return true;
}

const std::vector<CActFrame>& CActRes::GetAction(int action) const {
  if (action < 0 || size_t(action) >= m_actions.size()) return s_emptyAction;
  return m_actions[size_t(action)];
}

const CActFrame& CActRes::GetFrame(int action, int frame) const {
  const std::vector<CActFrame>& frames = GetAction(action);
  if (frame < 0 || size_t(frame) >= frames.size()) return s_emptyFrame;
  return frames[size_t(frame)];
}

int CActRes::GetFrameCount(int action) const {
  const size_t n = GetAction(action).size();
  // An action with no frames, or one out of range, reports 1; GetFrame then answers frame 0 with
  // the empty frame.
  return n < 2 ? 1 : int(n);
}

float CActRes::GetDelay(int action) const {
  if (action < 0 || size_t(action) >= m_delays.size()) return kDefaultDelay;
  return m_delays[size_t(action)];
}

const char* CActRes::GetEventName(int index) const {
  if (index < 0 || size_t(index) >= m_events.size()) return "";
  return m_events[size_t(index)].c_str();
}
