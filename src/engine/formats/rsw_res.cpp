// The world file reader: versioned header with its defaults, the object list and the model tree;
// then the light direction and the weather's colours.
#include "engine/formats/rsw_res.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/math/matrix.h"
#include "core/resource_manager.h"
#include "effect/weather_manager.h"
#include "engine/3d_device.h"
#include "engine/formats/asset_fields.h"
#include "platform/message_box.h"

namespace {

// Registers the "rsw" prototype and reads a map's world file into plain records. Load checks the
// magic and version, then ReadHeader, ReadObjects and, for 2.1, the tree reader take their parts
// from one shared file position, so their order must match the file. The version decides which
// header fields exist, and absent ones mostly receive defaults. Load finally derives the light
// direction from the two angles, adjusts the ambient colour and copies both colours into the
// global weather state.
C3dWorldRes s_rswPrototype{C3dWorldRes::PrototypeTag{}};

// Sizes of the object bodies after the type number. They must equal the sum of the reads in
// ReadObjects: an effect is 80 + 12 + 4 + 4 + 16 = 116.
constexpr uint32_t kLightBody = 108;
constexpr uint32_t kEffectBody = 116;
constexpr uint32_t kSoundBody = 188;  // major 2 and later add 4 bytes: the interval
constexpr uint32_t kModelBody = 196;

using asset::Held;
using asset::HoldsWhole;

}  // namespace

C3dWorldRes::C3dWorldRes(PrototypeTag) { GetResourceManager()->RegisterType("rsw", "", this); }

void C3dWorldRes::Reset() {
  m_models.clear();
  m_effects.clear();
  m_sounds.clear();
  m_tree.reset();
}

void C3dWorldRes::ReadHeader(File& f) {
  const int major = m_verMajor, minor = m_verMinor;
  auto atLeast = [&](int wantMajor, int wantMinor) {
    return asset::VersionAtLeast(major, minor, wantMajor, wantMinor);
  };
  std::string skipped;
  // Read only to move past the field; the name is not kept.
  Held(f, asset::ReadName(f, kNameField, &skipped));
  Held(f, asset::ReadName(f, kNameField, &m_gndFile));
  m_attrFile.clear();
  if (atLeast(1, 4)) Held(f, asset::ReadName(f, kNameField, &m_attrFile));
  Held(f, asset::ReadName(f, kNameField, &m_srcFile));
  if (atLeast(1, 3)) Held(f, asset::ReadF32(f, &m_waterLevel));
  // Defaults are set again here because Reset leaves numbers alone, and a reused object would
  // otherwise keep the previous file's water values.
  m_waterType = 0;
  m_waveHeight = 1.0f;
  m_waveSpeed = 2.0f;
  m_wavePitch = 50.0f;
  if (atLeast(1, 8)) {
    Held(f, asset::ReadI32(f, &m_waterType));
    Held(f, asset::ReadF32(f, &m_waveHeight));
    Held(f, asset::ReadF32(f, &m_waveSpeed));
    Held(f, asset::ReadF32(f, &m_wavePitch));
  }
  m_waterAnimSpeed = 3;
  if (atLeast(1, 9)) Held(f, asset::ReadI32(f, &m_waterAnimSpeed));
  m_lightLongitude = m_lightLatitude = 45;
  m_diffuseCol = {1.0f, 1.0f, 1.0f};
  m_ambientCol = {0.3f, 0.3f, 0.3f};
  if (atLeast(1, 5)) {
    Held(f, asset::ReadI32(f, &m_lightLongitude));
    Held(f, asset::ReadI32(f, &m_lightLatitude));
    Held(f, asset::ReadVector(f, &m_diffuseCol));
    Held(f, asset::ReadVector(f, &m_ambientCol));
  }
  int32_t unused;
  // The value is dropped, but it must be read so that the ground bounds start at the right place.
  if (atLeast(1, 7)) Held(f, asset::ReadI32(f, &unused));
  const int32_t defaults[4] = {-500, 500, -500, 500};
  std::copy(defaults, defaults + 4, m_groundBounds);
  if (atLeast(1, 6))
    for (int32_t& b : m_groundBounds) Held(f, asset::ReadI32(f, &b));
}

void C3dWorldRes::ReadObjects(File& f) {
  const int major = m_verMajor, minor = m_verMinor;
  int32_t count = 0;
  Held(f, asset::ReadI32(f, &count));
  int32_t type = 0;
  // A zero or negative count reads nothing, and the loop also ends when the file has no further
  // type number.
  for (int32_t i = 0; i < count && asset::ReadI32(f, &type); ++i) {
    if (type == 1) {
      WorldModelInfo m;
      if (asset::VersionAtLeast(major, minor, 1, 3)) {
        Held(f, asset::ReadName(f, kNameField, &m.m_name));
        Held(f, asset::ReadI32(f, &m.m_animType));
        Held(f, asset::ReadF32(f, &m.m_animSpeed));
        Held(f, asset::ReadI32(f, &m.m_blockType));
      }
      // The body is taken whole or not at all. A cut-off model is still added to the list, with
      // its default position and names.
      if (HoldsWhole(f, kModelBody)) {
        asset::ReadName(f, kLongNameField, &m.m_fileName);
        asset::ReadName(f, kLongNameField, &m.m_nodeName);
        asset::ReadVector(f, &m.m_pos);
        asset::ReadVector(f, &m.m_rot);
        asset::ReadVector(f, &m.m_scale);
      }
      // Above 100, not above 0, or not a number.
      if (!(m.m_animSpeed > 0.0f && m.m_animSpeed <= 100.0f)) m.m_animSpeed = 1.0f;
      m_models.push_back(std::move(m));
    } else if (type == 2) {
      // Light objects are skipped without a record.
      f.Seek(int32_t(kLightBody), 1);
    } else if (type == 3) {
      WorldSoundInfo s;
      // From major 2 the body is 192 bytes and ends with the interval; older sounds keep the
      // default m_cycle of 4.
      if (HoldsWhole(f, major >= 2 ? kSoundBody + 4 : kSoundBody)) {
        asset::ReadName(f, kLongNameField, &s.m_name);
        asset::ReadName(f, kLongNameField, &s.m_waveName);
        asset::ReadVector(f, &s.m_pos);
        asset::ReadF32(f, &s.m_volume);
        asset::ReadI32(f, &s.m_width);
        asset::ReadI32(f, &s.m_height);
        asset::ReadF32(f, &s.m_range);
        if (major >= 2) asset::ReadF32(f, &s.m_cycle);
      }
      m_sounds.push_back(std::move(s));
    } else if (type == 4) {
      WorldEffectInfo e;
      if (HoldsWhole(f, kEffectBody)) {
        asset::ReadName(f, kLongNameField, &e.m_name);
        asset::ReadVector(f, &e.m_pos);
        asset::ReadI32(f, &e.m_type);
        asset::ReadF32(f, &e.m_emitSpeed);
        asset::ReadF32s(f, e.m_param, 4);
      }
      m_effects.push_back(std::move(e));
    }
    if (type < 1 || type > 4) {
      // No known body: nothing is read and the next object follows.
      char line[64];
      // The position is counted from 1, so type 9 as the third of 20 objects ends in "(3/20)". The
      // longest possible text is 59 characters, which fits the buffer.
      std::snprintf(line, sizeof line, "not implemented type == %d (%d/%d)", type, i + 1, count);
      plat::WriteDiagnostic(line);
    }
  }
}

bool C3dWorldRes::Load(const char* path) {
  // Runs before the file is opened, so a failed load leaves the lists empty.
  Reset();
  File f;
  if (!f.Open(path, File::kModeRead)) return false;
  char magic[4] = {};
  if (!f.Read(magic, 4) || std::memcmp(magic, "BXSW", 4) != 0) {
    ShowErrorMsg("Invalid Format");
    return false;
  }
  // A version byte the file is too short to hold reads as 0.
  uint8_t major = 0, minor = 0;
  asset::ReadU8(f, &major) && asset::ReadU8(f, &minor);
  if (major > 2 || (major == 2 && minor > 1)) {
    ShowErrorMsg("C3dWorldRes :: Unsupported Version");
    return false;
  }
  m_verMajor = major;
  m_verMinor = minor;
  ReadHeader(f);
  ReadObjects(f);
  if (major == 2 && minor == 1) {
    // A stored tree cut short is no tree: the world bins its models itself.
    m_tree = std::make_unique<ModelTreeNode>();
    m_tree->Subdivide(0);
    if (!m_tree->Read(f, 0)) m_tree.reset();
  }
  f.Close();

  // The sun: (0, 1, 0) turned about X by the latitude, then about Y by the longitude.
  const float toRadian = 3.141592f * (1.0f / 180.0f);
  matrix m;
  m.MakeXRotation(float(m_lightLatitude) * toRadian);
  m.AppendYRotation(float(m_lightLongitude) * toRadian);
  // With row vectors, the second row of the matrix is where (0, 1, 0) ends up, so no
  // multiplication is needed. At latitude 0 the result is (0, 1, 0) for any longitude.
  m_lightDir = {m.m21, m.m22, m.m23};

  // With light maps off the ambient colour is raised by half, capped at 1.
  if (g_isLightMap != 1) {
    // 0.3 becomes 0.45, while 0.8 would be 1.2 and is held at 1.
    m_ambientCol.x = std::min(m_ambientCol.x * 1.5f, 1.0f);
    m_ambientCol.y = std::min(m_ambientCol.y * 1.5f, 1.0f);
    m_ambientCol.z = std::min(m_ambientCol.z * 1.5f, 1.0f);
  }
  const float diffuse[3] = {m_diffuseCol.x, m_diffuseCol.y, m_diffuseCol.z};
  std::copy(diffuse, diffuse + 3, g_weather.m_diffuse);
  // Current and target diffuse start out equal.
  std::copy(diffuse, diffuse + 3, g_weather.m_diffuseTarget);
  // Copied after the step above, so the weather gets the raised ambient colour.
  g_weather.m_ambient[0] = m_ambientCol.x;
  g_weather.m_ambient[1] = m_ambientCol.y;
  g_weather.m_ambient[2] = m_ambientCol.z;
  return true;
}
