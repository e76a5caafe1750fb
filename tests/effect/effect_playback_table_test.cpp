// Every scripted effect id played on the recording drawing device with a fixed seed, owner,
// target, level and emitter parameters: at frames 0, 10, 30 and its last (at most 299) the faces
// each render list holds (count and a hash of their rounded screen points, colours and
// textures), and every wave and shake, compared with a committed log per id
// (QUILLFEN_UPDATE_GOLDEN=1 rewrites them). A new id is a new row of kIds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actor/actor_fixture.h"
#include "actor/actor_messages.h"
#include "actor/render_object.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "datakit/effect_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_scripts.h"
#include "effect/scripts/scripted_effects.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/message_box.h"
#include "support/golden_text.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"

namespace {

// Both tests join this list with the ten below it, one into a vector to play and the other into a
// set to search, so a further list has to be added in both places. An id that stands in two lists
// is played twice against the same file.
constexpr int32_t kIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  14,  15,  16,
                            17, 18, 21, 22, 24, 26, 27, 28, 31, 32, 33,  34,  35,  36,  37,  38,
                            39, 42, 43, 44, 45, 46, 47, 48, 50, 51, 162, 165, 183, 451, 601, 622};
// The set-ups, rings, bursts, sweeps, ivy, wings, streaks, sprites and the perimeter attack.
constexpr int32_t kPartIds[] = {200, 201, 202, 203, 228, 244, 253, 254, 265, 267, 295, 296, 302,
                                310, 312, 313, 314, 315, 316, 317, 320, 321, 325, 329, 331, 332,
                                336, 339, 341, 344, 345, 346, 362, 363, 364, 365, 388, 389, 393,
                                394, 397, 398, 402, 408, 412, 418, 435, 436, 437, 438, 453, 455,
                                485, 486, 487, 496, 497, 498, 499, 503, 504, 506, 509, 518, 519,
                                543, 545, 546, 547, 551, 552, 553, 555, 556, 561, 562, 570, 571,
                                572, 576, 577, 578, 579, 580, 583, 584, 585, 586, 587, 588, 589,
                                604, 606, 607, 612, 617, 621, 624, 629, 630, 631, 632, 633, 634,
                                637, 638, 639, 640, 641, 642, 643, 644, 645, 647, 648, 650, 651,
                                665, 666, 675, 678, 679, 680, 682, 683, 684, 685, 686, 687, 688,
                                692, 695, 703, 707, 710, 711, 712};
// Ground marks and icons, spikes, traps, bursts, poison, light bursts, rings, the animation cue
// rows and caster auras.
constexpr int32_t kMarkToAuraIds[] = {
    20,  40,  41,  49,  53,  60,  61,  62,  63,  65,  66,  67,  68,  69,  71,  72,  73,  74,
    75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,
    93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 106, 107, 108, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 127, 128, 129, 130, 131, 132,
    133, 134, 137, 138, 140, 142, 145, 153, 154, 155, 159, 160, 164, 166, 170, 171, 180, 184,
    185, 196, 212, 215, 216, 217, 218, 219, 220, 221, 250, 373, 452, 493, 619};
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
// Fog, clouds and fireworks (703 stands with the set-ups).
constexpr int32_t kFogIds[] = {224, 229, 230, 232, 233, 297, 301, 307, 322, 323,
                               324, 384, 395, 515, 516, 581, 592, 697, 698};
// Thrown and dropped pictures, waterfalls, rings and sparkles (365, 497-499 and 711 stand with
// the set-ups).
constexpr int32_t kThrownIds[] = {246, 249, 298, 299, 308, 309, 337, 347, 349, 350, 351, 352,
                                  353, 354, 355, 356, 366, 377, 386, 399, 400, 410, 416, 444,
                                  494, 520, 539, 541, 557, 558, 559, 560, 573, 574, 575, 590,
                                  600, 613, 614, 615, 616, 618, 628};
// Floating pictures, gemstones, ground marks, body glows, white lights and spikes (710 and 712
// stand with the set-ups).
constexpr int32_t kFloatingIds[] = {
    242, 277, 278, 279, 281, 282, 283, 284, 286, 287, 288, 289, 290, 291, 292, 293, 294,
    318, 319, 326, 327, 334, 335, 340, 348, 370, 374, 381, 404, 405, 411, 447, 448, 462,
    463, 475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 517, 522, 523, 524, 525, 526,
    527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 554, 610, 611, 669, 671, 672, 673,
    674, 676, 681, 689, 690, 691, 693, 694, 696, 700, 701, 702};
// Crosses, hit flashes, lens flares, shock waves, slashes, speed lines and strikes.
constexpr int32_t kStrikeIds[] = {226, 227, 262, 264, 266, 274, 275, 276, 300, 303,
                                  361, 409, 439, 450, 495, 512, 513, 623, 627};
// The ids whose steps only play waves and animations, tint or turn the owner, or call a routine
// written above.
constexpr int32_t kStepIds[] = {
    19, 23, 25, 29, 30, 52, 64, 70, 109, 110, 126, 135, 136, 139, 141, 143, 144, 146, 147, 148, 149,
    150, 151, 152, 156, 157, 158, 167, 168, 169, 181, 182, 186, 187, 188, 189, 190, 191, 192, 193,
    194, 195, 197, 199, 204, 205, 206, 207, 208, 209, 210, 211, 213, 214, 234, 235, 243, 245, 251,
    255, 256, 257, 258, 268, 269, 270, 271, 272, 273, 305, 306, 311, 368, 369, 371, 372, 375, 379,
    380, 382, 385, 387, 390, 391, 392, 396, 401, 403, 406, 407, 413, 414, 415, 417, 419, 420, 421,
    422, 423, 424, 425, 426, 427, 440, 442, 445, 446, 449, 457, 458, 466, 474, 491, 492, 500, 501,
    502, 505, 507, 508, 521, 538, 540, 542, 544, 548, 549, 550, 563, 565, 566, 567, 568, 569, 593,
    594, 595, 596, 597, 598, 599, 602, 603, 605, 608, 609, 625, 626, 635, 636, 646, 649, 652, 653,
    654, 655, 656, 667, 668, 670, 677, 699, 704, 705, 706, 708, 709
};

// The fixture turns one effect id into text. SetUp points the wave, shake and notice hooks at the
// shared log, Play launches the effect and steps it frame by frame, and LogLists adds what the
// renderer would draw at chosen frames. The hooks read the frame member at the moment they are
// called, so Play's loop counter has to be that member and not a local.
class EffectPlaybackTableTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    // The log is taken from the renderer's lists and not from device calls, so the device need not
    // record.
    dev_->recording = false;
    InitTrigTables();
    SetEffectScripts(nullptr);
    for (const datakit::KitFile& f : datakit::EffectKit()) kit.data.Write(f.path, f.bytes);
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    EffectEnv& env = GetEffectEnv();
    // Assigning a fresh environment first drops every hook set earlier; only those set below
    // differ from the defaults.
    env = EffectEnv();
    env.shake = [this](int32_t kind) { log << "shake " << frame << " " << kind << "\n"; };
    env.trace = [](const char*) {};
    env.notice = [this](const char* t) { log << "notice " << frame << " " << t << "\n"; };
    // The same fixed view serves the effect environment and LogLists. Its translation moves the
    // scene 20 up and 100 away, so the owner at the origin lies in front of the eye and not on it.
    view = g_identityMatrix;
    view.m43 = 100;
    view.m42 = 20;
    env.viewMatrix = [this](matrix* m) {
      *m = view;
      return true;
    };
    // Only the name and position are logged; the two integers and the last float are left out, so
    // a change in them does not show. One decimal keeps small rounding differences out of the
    // text.
    GetActorServices().playWave = [this](const char* name, float x, float y, float z, int, int,
                                         float) {
      char text[200];
      std::snprintf(text, sizeof text, "wave %d %s %.1f %.1f %.1f\n", frame, name, x, y, z);
      log << text;
    };
    // The tick count is a global shared with other tests, so it is kept here and put back in
    // TearDown. Primitives do not count an update in a frame of zero ticks; with one tick, each
    // pass of Play's loop is one step.
    savedTicks = g_ticksThisFrame;
    g_ticksThisFrame = 1;
    g_session.isEffectOn = 1;
    g_minimalEffects = 0;
  }
  void TearDown() override {
    // Play empties the list at its end, so this frees what an early return left behind, such as
    // the owner of an id that did not launch. The loop walks the list while deleting, so no
    // destructor may change kit.objects.
    for (WorldObject* o : kit.objects) delete o;
    kit.objects.clear();
    // The hooks capture this fixture, so they must be gone before it is destroyed.
    GetEffectEnv() = EffectEnv();
    // The textures go after the objects whose faces point to them, and before the base class takes
    // down its own state.
    g_textureCache.DestroyAll();
    qftest::InstallUnexpectedMessageBoxHandler();
    g_ticksThisFrame = savedTicks;
    RecordingDeviceTest::TearDown();
  }

  // The render lists as counts and hashes of their faces.
  void LogLists() {
    // The lists hold pointers to faces and would otherwise still carry those of the previous
    // logged frame, some belonging to objects deleted since. After the reset, the counts cover
    // just this one pass over the live objects.
    renderer_->ResetLists();
    for (WorldObject* o : kit.objects) o->Render(view);
    // Folds one face into the running hash in FNV-1a manner, but with whole 64-bit values in place
    // of bytes. Each step depends on the one before, so the same faces in another order give
    // another hash.
    auto hashFace = [](uint64_t h, const CRenderFace* f) {
      auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
      mix(f->m_numVerts);
      // Packs both blend factors into one number: source 5 and destination 6 give 86. Pairs stay
      // distinct while the destination is below 16.
      mix(int64_t(f->m_srcBlend) * 16 + f->m_destBlend);
      // The texture enters by its used width because its address would change from run to run; -1
      // stands for a face without one.
      mix(f->m_tex ? int64_t(f->m_tex->m_usedWidth) : -1);
      for (int i = 0; i < f->m_numVerts && f->m_verts; ++i) {
        // Doubling before rounding keeps half-unit steps: 10.2 becomes 20 and 10.3 becomes 21, so
        // smaller drifts mostly leave the hash alone.
        mix(std::lround(f->m_verts[i].x * 2));
        mix(std::lround(f->m_verts[i].y * 2));
        // Keeps the top six bits of the colour, which are alpha in steps of four: 200 and 203 both
        // give 50. Red, green and blue do not enter.
        mix(int64_t(f->m_verts[i].diffuse >> 26));
      }
      return h;
    };
    // Hashes the faces in the order the list yields them. The keys themselves are not hashed, so a
    // changed key shows only when it changes that order.
    auto keyed = [&](const char* name, const CRenderer::Keyed& list) {
      uint64_t h = 14695981039346656037ull;
      for (const auto& entry : list) h = hashFace(h, entry.second);
      // An empty list writes no line, so the texts name just the lists in use. The stream keeps
      // its number base, so without the return to decimal the later counts and frame numbers would
      // come out in hexadecimal.
      if (!list.empty())
        log << "  " << name << " " << list.size() << " " << std::hex << h << std::dec << "\n";
    };
    // The same line for lists that hold bare face pointers without a key.
    auto plain = [&](const char* name, const std::vector<CRenderFace*>& list) {
      uint64_t h = 14695981039346656037ull;
      for (const CRenderFace* f : list) h = hashFace(h, f);
      if (!list.empty())
        log << "  " << name << " " << list.size() << " " << std::hex << h << std::dec << "\n";
    };
    // The order of these calls is the order of lines in the committed texts; changing it changes
    // every text that names more than one list.
    plain("opaque", renderer_->m_opaqueList);
    keyed("transZWrite", renderer_->m_transZWriteList);
    keyed("trans", renderer_->m_transList);
    keyed("transOverlay", renderer_->m_transOverlayList);
    keyed("addZWrite", renderer_->m_addZWriteList);
    keyed("add", renderer_->m_addList);
    keyed("addOverlay", renderer_->m_addOverlayList);
    plain("customBlend", renderer_->m_customBlendList);
  }

  std::string Play(int32_t id) {
    // One stream serves all ids, so the text of the previous one is dropped first.
    log.str("");
    // Seeding for each id keeps its random draws independent of how many the ids before it used.
    SeedGameRand(11);
    auto* owner = new RenderObject();
    owner->m_pos = {0, 0, 0};
    owner->m_heading = 30;
    // From here the list owns the owner, so it is freed even when the launch fails.
    kit.objects.push_back(owner);
    EffectObject* e = owner->LaunchEffect(id, {0, 0, 0}, 0);
    // A refused launch is a result like any other: this text is compared with the id's file.
    if (!e) return "not launched\n";
    const vector3d target{40, 0, 30};
    // The messages carry addresses of locals, cast to integers. Both target and params are
    // declared at function level and so live through the whole playback. All three messages go out
    // before the first step.
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, 0);
    e->SendMsg(nullptr, OM_SET_LEVEL, 3, 0, 0);
    const float params[4] = {2, 3, 0, 0};
    e->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
    // Read once, after the set-up messages. A duration of 40 gives last frame 39, 1000 gives 299,
    // and 0 gives -1, so that no frame is played and only events from the launch and set-up
    // remain.
    const int32_t last = std::min(e->m_duration, 300) - 1;
    for (frame = 0; e && frame <= last; ++frame) {
      // The effect's own last frame may come earlier (a script ends it or sets its duration).
      const bool lastOfEffect = e->m_frame + 1 >= e->m_duration;
      // Walks a copy because a step can spawn objects and the body removes finished ones. Whatever
      // is spawned in this pass is first processed in the next frame. The copy holds plain
      // pointers, so an object in it must not be deleted elsewhere during the pass.
      for (WorldObject* o : std::vector<WorldObject*>(kit.objects.begin(), kit.objects.end())) {
        // The owner is never stepped. Any other object whose OnProcess returns false has ended and
        // is taken off the list before it is deleted.
        if (o == owner || o->OnProcess()) continue;
        kit.objects.remove(o);
        // Clearing the pointer ends the playback after this frame, even if primitives are still
        // alive, and keeps the loop from reading the deleted effect. That is why lastOfEffect is
        // worked out before the pass.
        if (o == e) e = nullptr;
        delete o;
      }
      // The lists are logged after the step, at most once per frame even when several conditions
      // hold. A duration of 20 that runs its course gives frames 0, 10 and 19.
      if (frame == 0 || frame == 10 || frame == 30 || frame == last || lastOfEffect) {
        log << "frame " << frame << "\n";
        LogLists();
      }
    }
    // Frees the owner and whatever outlived the effect or the 300-frame limit, so that the next id
    // starts with an empty list.
    for (WorldObject* o : kit.objects) delete o;
    kit.objects.clear();
    return log.str();
  }

  qftest::ActorFixture kit;
  matrix view{};
  std::ostringstream log;
  int32_t frame = 0;
  int32_t savedTicks = 0;
};

TEST_F(EffectPlaybackTableTest, EveryScriptedIdPlaysAsRecorded) {
  // The path is built from this source file's own, so the texts are read, and rewritten, in the
  // source tree wherever the test is started.
  const std::filesystem::path dir =
      std::filesystem::path(__FILE__).parent_path() / "data" / "playback";
  std::vector<int32_t> ids(std::begin(kIds), std::end(kIds));
  ids.insert(ids.end(), std::begin(kPartIds), std::end(kPartIds));
  ids.insert(ids.end(), std::begin(kMarkToAuraIds), std::end(kMarkToAuraIds));
  ids.insert(ids.end(), std::begin(kCastRingIds), std::end(kCastRingIds));
  ids.insert(ids.end(), std::begin(kLetterIds), std::end(kLetterIds));
  ids.insert(ids.end(), std::begin(kPetalIds), std::end(kPetalIds));
  ids.insert(ids.end(), std::begin(kFogIds), std::end(kFogIds));
  ids.insert(ids.end(), std::begin(kThrownIds), std::end(kThrownIds));
  ids.insert(ids.end(), std::begin(kFloatingIds), std::end(kFloatingIds));
  ids.insert(ids.end(), std::begin(kStrikeIds), std::end(kStrikeIds));
  ids.insert(ids.end(), std::begin(kStepIds), std::end(kStepIds));
  // Each id has its own file, such as effect_451.txt for 451, so a change to one effect touches
  // one text.
  for (int32_t id : ids)
    qftest::ExpectMatchesGoldenText(dir / ("effect_" + std::to_string(id) + ".txt"), Play(id),
                                    "effect " + std::to_string(id));
}

// Every id whose step calls only routines that have a script (or none) has a row above; the ids
// that call a routine still without a script wait for it.
TEST_F(EffectPlaybackTableTest, EveryIdWithAWrittenStepHasARow) {
  // The macro turns each entry of the script lists into its name as text. The check works only
  // while those names are spelled exactly as EffectRoutineName returns them.
  std::set<std::string> scripted;
#define QF_SCRIPT_NAME(name, sig) scripted.insert(#name);
  QF_SCRIPTED_EFFECT_LISTS(QF_SCRIPT_NAME)
#undef QF_SCRIPT_NAME
  std::set<int32_t> rows(std::begin(kIds), std::end(kIds));
  rows.insert(std::begin(kPartIds), std::end(kPartIds));
  rows.insert(std::begin(kMarkToAuraIds), std::end(kMarkToAuraIds));
  rows.insert(std::begin(kCastRingIds), std::end(kCastRingIds));
  rows.insert(std::begin(kLetterIds), std::end(kLetterIds));
  rows.insert(std::begin(kPetalIds), std::end(kPetalIds));
  rows.insert(std::begin(kFogIds), std::end(kFogIds));
  rows.insert(std::begin(kThrownIds), std::end(kThrownIds));
  rows.insert(std::begin(kFloatingIds), std::end(kFloatingIds));
  rows.insert(std::begin(kStrikeIds), std::end(kStrikeIds));
  rows.insert(std::begin(kStepIds), std::end(kStepIds));
  // Walks the whole id range and not the rows, so a missing row is found, while a row whose step
  // is not fully written goes unreported.
  for (int32_t id = 0; id < kEffectIdCount; ++id) {
    const std::vector<effect_dispatch::Action>& actions = effect_dispatch::StepOf(id).actions;
    // Actions other than calls count as written. A step with two calls of which one has no script
    // is not written, and no row is asked for.
    const bool written = std::all_of(actions.begin(), actions.end(), [&](const auto& a) {
      return a.op != effect_dispatch::Op::kCall || scripted.count(EffectRoutineName(a.routine));
    });
    // The test for an empty step is needed because all_of is true for an empty range. EXPECT lets
    // the loop go on, so one run names every missing id.
    if (!actions.empty() && written) EXPECT_TRUE(rows.count(id)) << "effect " << id << " has no row";
  }
}

}  // namespace
