// The part primitives of the scripted effects, seeded, with a target, level and emitter values:
// every field the scripts fill, dumped for each primitive in the update that made it over the
// first 61 updates, and compared with a committed dump per id (QUILLFEN_UPDATE_GOLDEN=1 rewrites
// them). Kinds without routines are made as plain primitives, so every script's values show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "script_rows_fixture.h"
#include "support/golden_text.h"

namespace {

// The set-ups, rings, bursts, sweeps, ivy, wings, streaks, sprites and the perimeter attack.
constexpr int32_t kIds[] = {200, 201, 202, 203, 228, 244, 253, 254, 265, 267, 295, 296, 302, 310,
                            312, 313, 314, 315, 316, 317, 320, 321, 325, 329, 331, 332, 336, 339,
                            341, 344, 345, 346, 362, 363, 364, 365, 388, 389, 393, 394, 397, 398,
                            402, 408, 412, 418, 435, 436, 437, 438, 453, 455, 485, 486, 487, 496,
                            497, 498, 499, 503, 504, 506, 509, 518, 519, 543, 545, 546, 547, 551,
                            552, 553, 555, 556, 561, 562, 570, 571, 572, 576, 577, 578, 579, 580,
                            583, 584, 585, 586, 587, 588, 589, 604, 606, 607, 612, 617, 621, 624,
                            629, 630, 631, 632, 633, 634, 637, 638, 639, 640, 641, 642, 643, 644,
                            645, 647, 648, 650, 651, 665, 666, 675, 678, 679, 680, 682, 683, 684,
                            685, 686, 687, 688, 692, 695, 703, 707, 710, 711, 712};
// Casting rings and bands.
constexpr int32_t kCastRingIds[] = {12,  54,  55,  56,  57,  58,  59,  172, 173, 174, 175, 176,
                                    177, 178, 179, 222, 223, 225, 231, 236, 237, 238, 239, 240,
                                    241, 247, 248, 252, 259, 260, 261, 263, 280, 285, 304, 342,
                                    343, 367, 441, 454, 488, 514, 537, 564, 620};
// Letter pictures, sparks and electric arcs (503 and 435 stand with the set-ups).
constexpr int32_t kLetterIds[] = {328, 330, 376, 428, 429, 430, 431, 432, 433, 434, 456, 459,
                                  460, 461, 464, 465, 467, 468, 469, 470, 471, 472, 473, 510};
// Falling petals, ghosts, angels and particle sprites.
constexpr int32_t kPetalIds[] = {163, 333, 338, 358, 359, 360, 378, 383, 582};
// Fog, clouds and fireworks (one fog of each placement order; 703 stands with the set-ups).
constexpr int32_t kFogIds[] = {224, 229, 232, 297, 301, 307, 322, 323, 324, 384, 395, 515, 581};
// Thrown and dropped pictures, waterfalls, rings and sparkles (the showers by their draw lists
// only; 365, 497-499 and 711 stand with the set-ups).
constexpr int32_t kThrownIds[] = {246, 249, 298, 299, 308, 309, 337, 349, 351, 366, 386,
                                  410, 416, 444, 520, 539, 557, 590, 616};
// Floating pictures, gemstones, ground marks, body glows, white lights and spikes (710 and 712
// stand with the set-ups).
constexpr int32_t kFloatingIds[] = {242, 277, 278, 281, 283, 284, 287, 288, 292, 294, 318, 319,
                                    326, 334, 335, 340, 348, 370, 374, 404, 405, 411, 447, 462,
                                    475, 484, 517, 523, 554, 610, 669, 676, 681, 689, 690, 693,
                                    701, 522};
// Crosses, hit flashes, lens flares, shock waves, slashes, speed lines and strikes.
constexpr int32_t kStrikeIds[] = {226, 227, 262, 274, 275, 276, 300, 303,
                                  361, 409, 439, 450, 495, 512, 513, 623};

class ScriptPartsDumpTest : public qftest::ScriptRowsTest {
 protected:
  static void Field(std::ostringstream& out, const char* name, double v) {
    char text[64];
    std::snprintf(text, sizeof text, " %s=%.9g", name, v);
    out << text;
  }
  static void Point(std::ostringstream& out, const char* name, const vector3d& v) {
    char text[96];
    std::snprintf(text, sizeof text, " %s=(%.9g,%.9g,%.9g)", name, v.x, v.y, v.z);
    out << text;
  }
  static void Dump(std::ostringstream& out, const EffectPrimitive& p) {
    out << " kind=" << p.m_primitiveId;
    Field(out, "renderFlags", p.m_renderFlags);
    Field(out, "duration", p.m_duration);
    Field(out, "flags", p.m_flags);
    Field(out, "size", p.m_size);
    Field(out, "alpha", p.m_alpha);
    Field(out, "frameInterval", p.m_frameInterval);
    Field(out, "loop", p.m_loop);
    Field(out, "textures", double(p.m_textures.size()));
    Point(out, "offset", p.m_offset);
    Point(out, "anchor", p.m_anchorOffset);
    out << "\n";
    for (int i = 0; i < 4; ++i) {
      const PrimitivePart& q = p.m_parts[i];
      out << "  part" << i;
      Field(out, "active", q.m_active);
      Field(out, "alpha", q.m_alpha);
      Field(out, "angle", q.m_angle);
      Field(out, "spin", q.m_spin);
      Field(out, "height", q.m_height);
      Field(out, "age", q.m_age);
      Field(out, "heading", q.m_heading);
      Field(out, "tilt", q.m_tilt);
      Field(out, "size", q.m_size);
      Point(out, "pos", q.m_pos);
      Point(out, "pos2", q.m_pos2);
      Point(out, "offset", q.m_offset);
      Point(out, "goal", q.m_goal);
      // Trailing zeros left out.
      int params = 21, bytes = 21;
      while (params > 0 && q.m_param[params - 1] == 0) --params;
      while (bytes > 0 && q.m_settled[bytes - 1] == 0) --bytes;
      out << " param=";
      for (int k = 0; k < params; ++k) out << q.m_param[k] << ",";
      out << " bytes=";
      for (int k = 0; k < bytes; ++k) out << int(q.m_settled[k]) << ",";
      out << "\n";
    }
  }

  std::string Play(int32_t id) {
    SeedGameRand(7);
    EffectObject* e = Start(id, 3);
    if (!e) return "not launched\n";
    const vector3d target{70, -5, 10};
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, 0);
    const float params[4] = {20, 3, 0, 0};
    e->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
    // Made in an update, a primitive first updates in the next one: it is dumped as filled.
    std::vector<EffectPrimitive*> made;
    EffectEnv& env = GetEffectEnv();
    const auto maker = env.makePrimitive;
    env.makePrimitive = [&made, maker](EffectObject* effect, int32_t kind, const vector3d& at) {
      SpawnedPrimitive p = maker(effect, kind, at);
      if (p.primitive) made.push_back(p.primitive);
      return p;
    };
    std::ostringstream out;
    for (int f = 0; f <= 60 && e; ++f) {
      Tick(e);
      for (const EffectPrimitive* p : made) {
        out << "frame " << f;
        Dump(out, *p);
      }
      made.clear();
    }
    env.makePrimitive = maker;
    return out.str();
  }
};

TEST_F(ScriptPartsDumpTest, EveryPartScriptFillsAsRecorded) {
  const std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "data" / "parts";
  std::vector<int32_t> ids(std::begin(kIds), std::end(kIds));
  ids.insert(ids.end(), std::begin(kCastRingIds), std::end(kCastRingIds));
  ids.insert(ids.end(), std::begin(kLetterIds), std::end(kLetterIds));
  ids.insert(ids.end(), std::begin(kPetalIds), std::end(kPetalIds));
  ids.insert(ids.end(), std::begin(kFogIds), std::end(kFogIds));
  ids.insert(ids.end(), std::begin(kThrownIds), std::end(kThrownIds));
  ids.insert(ids.end(), std::begin(kFloatingIds), std::end(kFloatingIds));
  ids.insert(ids.end(), std::begin(kStrikeIds), std::end(kStrikeIds));
  for (int32_t id : ids) {
    const std::string played = Play(id);
    Clear();
    qftest::ExpectMatchesGoldenText(dir / ("effect_" + std::to_string(id) + ".txt"), played,
                                    "effect " + std::to_string(id));
  }
}

}  // namespace
