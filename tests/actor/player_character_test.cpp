// PlayerCharacter's appearance over the kit's dressed set and a few extra files: game-master
// bodies, single-sex jobs, weapons by view id, kind and two hands, palettes, attack speeds and the
// release of replaced layers; then the drawing on the recording backend: layer order by
// direction and image-frame file, the weapon only while attacking, the fairy-ear pass, headgear
// sub-frames, the head offset of one draw, special accounts, afterimages and the position trail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actor/actor_predicates.h"
#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "actor_fixture.h"
#include "core/client_info.h"
#include "core/frame_clock.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/act_res.h"
#include "engine/formats/imf_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "game/attached_display_object.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/recording_device_fixture.h"
#include "world/view.h"
#include "world/world.h"

namespace {

std::string K(const char* utf8) { return Korean(utf8); }

// The kit data, the session's name tables, and the client-information lists the test changes.
class PlayerKit {
 public:
  PlayerKit() {
    g_session.FillJobResourceNames();
    savedYellow_ = g_clientInfo.m_yellowAids;
    savedSpecial_ = g_deployment.m_specialAids;
    savedService_ = g_clientInfo.m_serviceType;
  }
  ~PlayerKit() {
    g_clientInfo.m_yellowAids = savedYellow_;
    g_deployment.m_specialAids = savedSpecial_;
    g_clientInfo.m_serviceType = savedService_;
  }
  // A small sprite and action pair at sprite\<stem> (UTF-8, '/' separators).
  void Touch(const std::string& stem, int frames = 4) {
    datakit::KitActShape shape{13, frames, -4, -4, 8, 8, 3.0f};
    kit.data.Write("sprite/" + stem + ".act", datakit::SpriteWriter::Act(datakit::KitAct(shape)));
    kit.data.Write("sprite/" + stem + ".spr",
                   datakit::SpriteWriter::Spr(datakit::KitSprite({{8, 8}})));
  }
  qftest::ActorFixture kit;

 private:
  std::vector<uint32_t> savedYellow_, savedSpecial_;
  int32_t savedService_ = 0;
};

class PlayerAppearanceTest : public ::testing::Test {
 protected:
  PlayerKit kit_;
  static std::string Layer(const PlayerCharacter& pc, int layer) {
    return pc.GetLayerSprNames()[size_t(layer)];
  }
};

TEST_F(PlayerAppearanceTest, DressedSwordmanLoadsEveryLayerByName) {
  PlayerCharacter pc;
  PlayerAppearance look;
  look.job = 1;
  look.sex = 1;
  look.head = 2;
  look.weapon = 2;  // a sword kind
  look.headgearBottom = 1;
  look.headgearTop = 20;
  look.headgearMid = 17;
  look.shield = 1;
  look.headPalette = 1;
  look.bodyPalette = 1;
  pc.SetAppearance(look);
  const auto spr = pc.GetLayerSprNames();
  const std::string expected[PL_COUNT] = {
      K("인간족\\몸통\\남\\검사_남.spr"),   K("인간족\\머리통\\남\\1_남.spr"),
      K("악세사리\\남\\남_고글.spr"),       K("악세사리\\남\\남_산타모자.spr"),
      K("악세사리\\남\\남_리본.spr"),       K("인간족\\검사\\검사_남_검.spr"),
      K("인간족\\검사\\검사_남_검_검광.spr"), K("방패\\검사\\검사_남_가드.spr")};
  for (int i = 0; i < PL_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spr[size_t(i)], expected[i]);
    EXPECT_NE(pc.GetLayerSpr(i), nullptr);
    EXPECT_NE(pc.GetLayerAct(i), nullptr);
  }
  EXPECT_EQ(pc.m_imfName, K("검사_남.imf"));
  EXPECT_EQ(pc.m_headPaletteName, K("머리\\머리1_남_1.pal"));
  EXPECT_EQ(pc.m_palName, K("몸\\검사_남_1.pal"));
  // The object's own action follows the body (frame counts, delays and sounds).
  EXPECT_EQ(pc.GetActRes(), pc.GetLayerAct(PL_BODY));
}

TEST_F(PlayerAppearanceTest, YellowListedKnightWearsTheGameMasterBodyWhateverItsJob) {
  g_clientInfo.m_yellowAids = {77};
  PlayerCharacter pc;
  pc.m_gid = 77;
  PlayerAppearance look;
  look.job = 7;
  look.sex = 1;
  look.head = 2;
  look.weapon = 2;
  pc.SetAppearance(look);
  EXPECT_EQ(Layer(pc, PL_BODY), K("인간족\\몸통\\남\\운영자_남.Spr"));
  EXPECT_EQ(pc.GetLayerActNames()[PL_BODY], K("인간족\\몸통\\남\\운영자_남.Act"));
  EXPECT_NE(pc.GetLayerSpr(PL_BODY), nullptr);
  EXPECT_EQ(Layer(pc, PL_WEAPON), K("인간족\\운영자\\운영자_남_검.Spr"));
  EXPECT_NE(pc.GetLayerSpr(PL_WEAPON), nullptr);
  EXPECT_EQ(Layer(pc, PL_WEAPON_GLOW), "");  // never a glow
  pc.SetJobId(1);
  EXPECT_EQ(Layer(pc, PL_BODY), K("인간족\\몸통\\남\\운영자_남.Spr"));
  // A special account as well: the second body.
  kit_.Touch("인간족/몸통/남/운영자2_남");
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_deployment.m_specialAids = {77};
  pc.SetJobId(7);
  EXPECT_EQ(Layer(pc, PL_BODY), K("인간족\\몸통\\남\\운영자2_남.Spr"));
}

TEST_F(PlayerAppearanceTest, SingleSexJobsForceTheSexBeforeTheBodyLoads) {
  struct Case {
    int32_t job, sexBefore, sexAfter;
  };
  for (const Case c : {Case{20, 1, 0}, Case{4021, 1, 0}, Case{19, 0, 1}, Case{4042, 0, 1},
                       Case{20, 0, 0}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.job);
    PlayerCharacter pc;
    pc.SetSex(c.sexBefore);
    pc.SetJob(c.job);
    EXPECT_EQ(pc.m_sex, c.sexAfter);
  }
  // The dancer's body is the female one.
  kit_.Touch("인간족/몸통/여/무희_여");
  PlayerCharacter dancer;
  dancer.SetSex(1);
  dancer.SetJob(20);
  EXPECT_EQ(dancer.GetLayerActNames()[PL_BODY], K("인간족\\몸통\\여\\무희_여.act"));
}

TEST_F(PlayerAppearanceTest, WeaponsByViewIdKindAndTwoHands) {
  kit_.Touch("인간족/도둑/도둑_남_검");
  kit_.Touch("인간족/도둑/도둑_남_검_검광");
  kit_.Touch("인간족/어세신/어세신_남_검");
  kit_.Touch("인간족/어세신/어세신_남_단검_검");
  kit_.Touch("인간족/검사/검사_남_1101");
  kit_.Touch("인간족/프리스트/프리스트_남_클럽");
  struct Case {
    const char* what;
    int32_t job, word;
    std::string weapon, glow;
  };
  const Case cases[] = {
      {"view 1599 has a kind but shows nothing", 1, 1599, "", ""},
      {"a priest's kind 12 shows nothing", 8, 1800, "", ""},
      {"a thief's kind 7 is drawn as kind 2, with its glow", 6, 1350,
       K("인간족\\도둑\\도둑_남_검.spr"), K("인간족\\도둑\\도둑_남_검_검광.spr")},
      {"a sprite of the view id itself, the glow by kind", 1, 1101,
       K("인간족\\검사\\검사_남_1101.spr"), K("인간족\\검사\\검사_남_검_검광.spr")},
      {"two hands 1101 and 1201: kind 2", 12, 1101 | 1201 << 16,
       K("인간족\\어세신\\어세신_남_검.spr"), ""},
      {"two hands 1201 and 1101: kind 28", 12, 1201 | 1101 << 16,
       K("인간족\\어세신\\어세신_남_단검_검.spr"), ""},
      {"no weapon", 1, 0, "", ""},
      {"an unknown view id", 1, 777, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerCharacter pc;
    pc.SetSex(1);
    pc.SetJobId(c.job);
    pc.SetWeaponView(c.word);
    EXPECT_EQ(Layer(pc, PL_WEAPON), c.weapon);
    EXPECT_EQ(Layer(pc, PL_WEAPON_GLOW), c.glow);
    EXPECT_EQ(pc.GetWeapon(), c.word);
  }
  // The taekwon jobs show the body light instead of any weapon; costumes change nothing.
  kit_.Touch("인간족/태권소년/태권소년_남_발광");
  PlayerCharacter kid;
  kid.SetSex(1);
  kid.SetJobId(4046);
  kid.SetWeaponView(1101);
  EXPECT_EQ(Layer(kid, PL_WEAPON), "");
  EXPECT_EQ(Layer(kid, PL_WEAPON_GLOW), K("인간족\\태권소년\\태권소년_남_발광.spr"));
}

TEST_F(PlayerAppearanceTest, SecondLayoutBodyPalettesShieldFromTheWordAndAttackSpeeds) {
  for (const auto& [job, palette] : {std::pair{4005, 1}, std::pair{4008, 0}}) {
    PlayerCharacter pc;
    PlayerAppearance look;
    look.job = job;
    look.sex = 1;
    pc.SetAppearance2(look);
    EXPECT_EQ(pc.m_usePalName, palette) << job;
  }
  // The high half of the word is a shield item (no weapon kind): shield kind 1.
  PlayerCharacter knight;
  PlayerAppearance look;
  look.job = 1;
  look.sex = 1;
  look.weapon = 1101 | 2101 << 16;
  look.bodyPalette = 3;
  knight.SetAppearance2(look);
  EXPECT_EQ(knight.m_shield, 1);
  EXPECT_EQ(Layer(knight, PL_SHIELD), K("방패\\검사\\검사_남_가드.spr"));
  EXPECT_EQ(knight.m_usePalName, 3);

  PlayerCharacter archer;
  archer.m_weapon = 11;
  archer.SetAttackSpeed(600);
  EXPECT_FLOAT_EQ(archer.m_speedFactor, 600 * 0.0023148148f);
  archer.m_weapon = 1701;  // a bow item
  archer.SetAttackSpeed(600);
  EXPECT_FLOAT_EQ(archer.m_speedFactor, 600 * 0.0023148148f);
  archer.m_weapon = 2;
  archer.SetAttackSpeed(600);
  EXPECT_FLOAT_EQ(archer.m_speedFactor, 1.0f);
  archer.SetAttackSpeed(0);
  EXPECT_GT(archer.m_speedFactor, 0.0f);
}

TEST_F(PlayerAppearanceTest, AReplacedOrFailedLayerReleasesTheOldResource) {
  PlayerCharacter pc;
  pc.SetSex(1);
  pc.SetJobId(1);
  CSprRes* body = pc.GetLayerSpr(PL_BODY);
  ASSERT_NE(body, nullptr);
  const int32_t held = body->GetRefCount();
  pc.SetLayerSpr(PL_BODY, Korean("인간족\\몸통\\남\\기사_남.spr"));
  EXPECT_EQ(body->GetRefCount(), held - 1);
  CSprRes* knight = pc.GetLayerSpr(PL_BODY);
  ASSERT_NE(knight, nullptr);
  const int32_t knightHeld = knight->GetRefCount();
  EXPECT_EQ(pc.SetLayerSpr(PL_BODY, "no such file.spr"), nullptr);
  EXPECT_EQ(knight->GetRefCount(), knightHeld - 1);
  EXPECT_EQ(Layer(pc, PL_BODY), "");
  EXPECT_EQ(pc.SetLayerSpr(9, "x.spr"), nullptr);
  {
    PlayerCharacter other;
    other.SetLayerSpr(PL_HEAD, Korean("인간족\\몸통\\남\\기사_남.spr"));
    EXPECT_EQ(knight->GetRefCount(), knightHeld);
  }
  EXPECT_EQ(knight->GetRefCount(), knightHeld - 1);
}

// ---- drawing ----

struct Face {
  uint32_t flags;
  const CRenderFace* face;
  float left() const { return std::min(face->m_verts[0].x, face->m_verts[1].x); }
  float width() const { return std::fabs(face->m_verts[1].x - face->m_verts[0].x); }
  float top() const { return face->m_verts[0].y; }
  float height() const { return face->m_verts[2].y - face->m_verts[0].y; }
  float depth() const { return face->m_verts[0].rhw; }
};

// Which kit layer a quad shows, by its size (one image pixel is one screen pixel, plus one).
int LayerBySize(const Face& f) {
  const int w = int(std::lround(f.width())) - 1, h = int(std::lround(f.height())) - 1;
  struct Size {
    int w, h, layer;
  };
  static const Size kSizes[] = {{24, 40, PL_BODY},         {18, 16, PL_HEAD},
                                {20, 6, PL_HEADGEAR_BOTTOM}, {20, 10, PL_HEADGEAR_TOP},
                                {14, 6, PL_HEADGEAR_MID},  {6, 30, PL_WEAPON},
                                {8, 32, PL_WEAPON_GLOW},   {10, 14, PL_SHIELD}};
  for (const Size& s : kSizes)
    if (s.w == w && s.h == h) return s.layer;
  return -1;
}

class PlayerDrawingTest : public qftest::RecordingDeviceTest {
 protected:
  plat::gpu::DeviceConfig Config() const override {
    plat::gpu::DeviceConfig c = RecordingDeviceTest::Config();
    c.displayWidth = c.clientWidth = 320;
    c.displayHeight = c.clientHeight = 240;
    return c;
  }
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    kit_ = std::make_unique<PlayerKit>();
    savedSlope_ = g_spriteSlope;
    g_spriteSlope = g_spriteSlopeFlat = 0;
    view_ = g_identityMatrix;
    view_.m43 = renderer_->m_xScale / 7.0f;
  }
  void TearDown() override {
    g_spriteSlope = g_spriteSlopeFlat = savedSlope_;
    kit_.reset();
    RecordingDeviceTest::TearDown();
  }
  // A fully dressed male swordman facing view direction `dir` in action group `group`.
  std::unique_ptr<PlayerCharacter> Dressed(int group, int dir, int mid = 17) {
    auto pc = std::make_unique<PlayerCharacter>();
    PlayerAppearance look;
    look.job = 1;
    look.sex = 1;
    look.head = 2;
    look.weapon = 2;
    look.headgearBottom = 1;
    look.headgearTop = 20;
    look.headgearMid = mid;
    look.shield = 1;
    pc->SetAppearance(look);
    pc->m_hasShadow = 0;
    pc->m_baseAction = group * 8;
    pc->m_curAction = group * 8 + dir;
    return pc;
  }
  // The queued layers in drawing order (later layers lie nearer).
  std::vector<Face> Faces() const {
    std::vector<Face> out;
    for (const auto& [k, f] : renderer_->m_transZWriteList) out.push_back({257, f});
    for (const auto& [k, f] : renderer_->m_transList) out.push_back({1, f});
    for (const CRenderFace* f : renderer_->m_customBlendList) out.push_back({5, f});
    for (const CRenderFace* f : renderer_->m_opaqueList) out.push_back({0, f});
    std::stable_sort(out.begin(), out.end(),
                     [](const Face& a, const Face& b) { return a.depth() < b.depth(); });
    return out;
  }
  std::vector<int> Order() const {
    std::vector<int> layers;
    for (const Face& f : Faces()) layers.push_back(LayerBySize(f));
    return layers;
  }
  std::unique_ptr<PlayerKit> kit_;
  matrix view_;
  float savedSlope_ = 0;
};

TEST_F(PlayerDrawingTest, LayerOrderByDirectionAndPose) {
  struct Case {
    int group, dir;
    std::vector<int> order;
  };
  // Back to front; the weapon (5) lies nearer than every layer of the character.
  const Case cases[] = {
      // Standing: no weapon, glow or shield.
      {0, 0, {0, 1, 4, 3, 2}},
      {0, 3, {0, 1, 4, 3, 2}},
      // Attacking (action 80 on): front directions draw the shield last, back ones first.
      {10, 0, {0, 1, 4, 3, 2, 6, 7, 5}},
      {10, 3, {7, 0, 1, 4, 3, 2, 6, 5}},
      {10, 5, {7, 0, 1, 4, 3, 2, 6, 5}},
      {4, 7, {0, 1, 4, 3, 2, 6, 7, 5}},  // action 32-39
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " dir " << c.dir);
    renderer_->ResetLists();
    auto pc = Dressed(c.group, c.dir);
    pc->RenderLayers(view_);
    EXPECT_EQ(Order(), c.order);
  }
}

TEST_F(PlayerDrawingTest, HeadFirstFramesDrawTheMiddleHeadgearBetweenHeadAndBody) {
  kit_->kit.data.Write("imf/검사_남.imf", datakit::SpriteWriter::Imf(datakit::KitImf(4, true)));
  auto pc = Dressed(10, 0);
  pc->RenderLayers(view_);
  EXPECT_EQ(Order(), (std::vector<int>{1, 4, 0, 3, 2, 6, 7, 5}));
  // A broken lookup (the file lacks the action) draws the body in that place.
  renderer_->ResetLists();
  pc.reset();
  datakit::ImfDesc shortImf = datakit::KitImf(4);
  for (auto& slot : shortImf.slots) slot.resize(8);
  GetResourceManager()->UnloadAll();
  kit_->kit.data.Write("imf/검사_남.imf", datakit::SpriteWriter::Imf(shortImf));
  auto other = Dressed(10, 0);
  other->RenderLayers(view_);
  EXPECT_EQ(Order(), (std::vector<int>{0, 0, 4, 3, 2, 6, 7, 5}));
}

TEST_F(PlayerDrawingTest, FairyEarsAreDrawnAgainAtTheMiddleHeadgearsPlace) {
  // View id 288 shares the blindfold's sprite; without a fairy-ear file the layer itself repeats.
  kit_->Touch("악세사리/남/남_눈가리개");
  auto pc = Dressed(0, 0, 288);
  pc->RenderLayers(view_);
  const auto faces = Faces();
  std::vector<const Face*> mids;
  for (const Face& f : faces)
    if (std::lround(f.width()) == 9) mids.push_back(&f);
  ASSERT_EQ(mids.size(), 2u);
  EXPECT_FLOAT_EQ(mids[0]->left(), mids[1]->left());
  EXPECT_FLOAT_EQ(mids[0]->top(), mids[1]->top());
  EXPECT_EQ(faces.size(), 6u);
}

TEST_F(PlayerDrawingTest, HeadgearsWithMoreFramesRunOnTheirOwnClock) {
  // A 12-frame headgear over the head's 4 frames: 3 sub-frames per head frame, 3 ticks each.
  datakit::ActDesc act;
  for (int a = 0; a < 104; ++a) {
    std::vector<datakit::ActFrameDesc> frames;
    for (int f = 0; f < 12; ++f) {
      datakit::ActFrameDesc fr;
      fr.layers.push_back(datakit::KitLayer(-10 + f, -8, 20, 10));  // x tells the frame
      fr.attach.push_back({0, 4, 0});
      frames.push_back(fr);
    }
    act.actions.push_back(frames);
    act.delays.push_back(3.0f);
  }
  kit_->kit.data.Write("sprite/악세사리/남/남_산타모자.act", datakit::SpriteWriter::Act(act));
  auto pc = Dressed(0, 0);
  pc->m_curFrame = 1;
  const auto hatLeft = [&] {
    renderer_->ResetLists();
    pc->RenderLayers(view_);
    for (const Face& f : Faces())
      if (LayerBySize(f) == PL_HEADGEAR_TOP) return f.left();
    return -1000.0f;
  };
  const float first = hatLeft();  // frame 3 (k = 3, s = 0)
  kit_->kit.clock.Advance(72);   // one headgear delay of 3 ticks of 24 ms
  EXPECT_FLOAT_EQ(hatLeft(), first + 1);
  kit_->kit.clock.Advance(72);
  EXPECT_FLOAT_EQ(hatLeft(), first + 2);
  kit_->kit.clock.Advance(72);
  EXPECT_FLOAT_EQ(hatLeft(), first);
  // The headgear is drawn without render flags.
  for (const Face& f : Faces())
    if (LayerBySize(f) == PL_HEADGEAR_TOP) {
      EXPECT_EQ(f.flags, 0u);
    }
}

// The image-frame file and the palettes are held between frames (one reference each, not one a
// frame) and let go when their names change or the character goes.
// A body made with only the standing, walking and sitting groups (24 actions) has no battle stance
// (action 32 on) or attack (80 on): the character is drawn standing in its direction instead of
// vanishing, and the state keeps its own action and frame.
TEST_F(PlayerDrawingTest, ABodyWithoutTheActionIsDrawnStandingInItsDirection) {
  const datakit::KitActShape shortBody{3, 4, -12, -40, 24, 40, 3.0f, true, true, 0, -36};
  kit_->kit.data.Write("sprite/인간족/몸통/남/검사_남.act",
                       datakit::SpriteWriter::Act(datakit::KitAct(shortBody)));
  auto standing = Dressed(0, 2);
  standing->RenderLayers(view_);
  const std::vector<int> expected = Order();
  ASSERT_FALSE(expected.empty());
  for (const int group : {4, 10, 12}) {
    SCOPED_TRACE(testing::Message() << "group " << group);
    renderer_->ResetLists();
    auto pc = Dressed(group, 2);
    pc->m_curFrame = 3;
    pc->RenderLayers(view_);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(pc->m_curAction, group * 8 + 2);
    EXPECT_EQ(pc->m_curFrame, 3);
  }
}

TEST(DrawnActionTest, TheActionItselfElseTheStandingActionOfItsDirection) {
  CActRes act;
  act.m_actions.resize(24);
  for (int a = 0; a < 24; ++a) act.m_actions[size_t(a)].resize(a == 9 ? 0 : 1);
  const struct {
    int action, drawn;
  } cases[] = {{0, 0}, {10, 10}, {23, 23}, {34, 2}, {87, 7}, {9, 1}, {-3, -1}};
  for (const auto& c : cases) EXPECT_EQ(GameObject::DrawnAction(&act, c.action), c.drawn) << c.action;
  EXPECT_EQ(GameObject::DrawnAction(nullptr, 0), -1);
  act.m_actions[1].clear();
  EXPECT_EQ(GameObject::DrawnAction(&act, 9), -1);
}

TEST_F(PlayerDrawingTest, DrawingHoldsItsFilesUntilTheirNamesChange) {
  auto pc = Dressed(0, 0);
  pc->SetBodyPalette(1);
  pc->RenderLayers(view_);
  ResourceManager* rm = GetResourceManager();
  auto* pal = dynamic_cast<CPaletteRes*>(rm->GetRes(pc->m_palName.c_str()));
  auto* imf = dynamic_cast<CImfRes*>(rm->GetRes(pc->m_imfName.c_str()));
  ASSERT_NE(pal, nullptr) << pc->m_palName;
  ASSERT_NE(imf, nullptr) << pc->m_imfName;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(pal->GetRefCount(), 1);
    EXPECT_EQ(imf->GetRefCount(), 1);
    renderer_->ResetLists();
    pc->RenderLayers(view_);
  }
  const size_t before = Faces().size();
  pc->m_palName = "palette\\no such body.pal";  // the sprite's own palette from now on
  renderer_->ResetLists();
  pc->RenderLayers(view_);
  EXPECT_EQ(pal->GetRefCount(), 0);
  EXPECT_EQ(Faces().size(), before) << "the body is still drawn";
  pc.reset();
  EXPECT_EQ(imf->GetRefCount(), 0);
}

TEST_F(PlayerDrawingTest, TheHeadOffsetBelongsToOneDraw) {
  auto dressed = Dressed(0, 0);
  dressed->RenderLayers(view_);
  float hatTop = 0;
  for (const Face& f : Faces())
    if (LayerBySize(f) == PL_HEADGEAR_TOP) hatTop = f.top();
  // A character without a head draws its headgear from its own anchor alone.
  renderer_->ResetLists();
  auto bald = Dressed(0, 0);
  bald->SetLayerSpr(PL_HEAD, "");
  bald->RenderLayers(view_);
  float baldHatTop = 0;
  for (const Face& f : Faces())
    if (LayerBySize(f) == PL_HEADGEAR_TOP) baldHatTop = f.top();
  // The head's anchor moves it by the body's neck (-36) less the chin (-2).
  EXPECT_FLOAT_EQ(hatTop - baldHatTop, -34.0f);
}

TEST_F(PlayerDrawingTest, SpecialAccountsShowOnlyTheirBody) {
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_deployment.m_specialAids = {5};
  auto pc = Dressed(10, 0);
  pc->m_gid = 5;
  pc->Render(view_);
  EXPECT_EQ(Order(), (std::vector<int>{0}));
  EXPECT_EQ(Faces()[0].flags, 257u);
}

TEST_F(PlayerDrawingTest, ACopyOfACloakedCharacterIsNeverDrawn) {
  auto source = Dressed(0, 0);
  CharacterAfterimage plain(*source);
  plain.Render(view_);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 4, 3, 2}));
  renderer_->ResetLists();
  source->m_option = OPT_CLOAK;
  CharacterAfterimage cloaked(*source);
  source->m_option = 0;  // the character shows itself again later
  cloaked.Render(view_);
  EXPECT_TRUE(Faces().empty());
}

TEST_F(PlayerDrawingTest, TheTrailDropsTwoEffectsEvery12TicksTurned135Degrees) {
  World world;
  GameMode mode;
  mode.m_world = &world;
  Mode* savedMode = g_modeMgr.m_curMode;
  const auto savedType = g_modeMgr.m_curModeType;
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_GAME;
  auto pc = Dressed(0, 0);
  pc->m_option = OPT_TRAIL;
  const int32_t savedSkip = g_frameSkip;
  g_frameSkip = 0;  // one world tick per drawn frame
  std::vector<int> dropTicks;
  for (int tick = 1; tick <= 36; ++tick) {
    pc->m_pos.x += 1.0f;
    const size_t before = world.m_objectList.size();
    renderer_->ResetLists();
    pc->Render(view_);
    if (world.m_objectList.size() > before) dropTicks.push_back(tick);
  }
  EXPECT_EQ(dropTicks, (std::vector<int>{12, 24, 36}));
  ASSERT_FALSE(world.m_objectList.empty());
  g_frameSkip = savedSkip;
  auto* last = dynamic_cast<AttachedDisplayObject*>(world.m_objectList.back());
  ASSERT_NE(last, nullptr);
  EXPECT_FLOAT_EQ(last->m_pos.x, pc->m_pos.x);
  for (WorldObject* o : world.m_objectList) delete o;
  world.m_objectList.clear();
  mode.m_world = nullptr;
  g_modeMgr.m_curMode = savedMode;
  g_modeMgr.m_curModeType = savedType;
}

}  // namespace
