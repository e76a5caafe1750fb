// Chat and the status display end to end on the OpenGL device (SDL offscreen, Mesa's software
// renderer in CI) against a scripted map server on loopback: a typed line sent with the chat
// window's send command reaches the server as the chat request "name : text", a typed "/sit"
// reaches the local player as the sit toggle, and the frame with the mini-map of a generated map,
// the player's arrow and a party mark matches a committed image. QUILLFEN_UPDATE_GOLDEN=1
// rewrites the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "datakit/bitmap_writer.h"
#include "engine/formats/gat_res.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

namespace chatfs = std::filesystem;

constexpr int kChatW = 320, kChatH = 240;

// The local player: records the sit toggles it is told.
class ChatSitRecorder : public LocalPlayer {
 public:
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == 30 || message == 31) toggles.push_back(message);
    return LocalPlayer::SendMsg(sender, message, a, b, c);
  }
  std::vector<int> toggles;
};

// What the chat window's send key does with a typed line: the parser, then the command.
void TypeChatAndSend(GameMode& mode, const std::string& line) {
  ChatCommand command;
  ASSERT_TRUE(GetHotKeyServices().processChatCommand);
  GetHotKeyServices().processChatCommand(line, &command);
  windowMgr.m_chatText =
      command.restOffset >= 0 ? line.substr(size_t(command.restOffset)) : std::string();
  const char* args[3] = {command.args[0].c_str(), command.args[1].c_str(),
                         command.args[2].c_str()};
  mode.SendMsg(MM_PROCESS_COMMAND, command.id, reinterpret_cast<intptr_t>(args), 0);
}

using ChatStatusEndToEnd = qftest::GameModeScene;

TEST_F(ChatStatusEndToEnd, ChatReachesTheServerAndTheMiniMapShowsAPartyMark) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 40;
  desc.models = 4;
  desc.seed = 5;
  // The mini-map bitmap: a green field with a darker band, and the arrow.
  std::vector<uint32_t> field(64 * 64, 0xFF40A040u);
  for (int y = 28; y < 36; ++y)
    for (int x = 0; x < 64; ++x) field[size_t(y * 64 + x)] = 0xFF205020u;
  data.Write("texture/유저인터페이스/map/gen.bmp", datakit::BitmapWriter::Bmp24(64, 64, field));
  data.Write("texture/유저인터페이스/map/map_arrow.bmp",
             datakit::BitmapWriter::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF00u)));
  char name[64] = "Hero";
  g_session.SetCharName(name);
  g_session.BuildChatCommandTable();
  if (!Start(desc, kChatW, kChatH)) GTEST_SKIP() << "no OpenGL device";
  {
    GameMode mode;
    ChatSitRecorder* player = nullptr;
    mode.m_playerFactory = [&player] { return player = new ChatSitRecorder(); };
    Enter(mode);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    server->ClearReceived();

    TypeChatAndSend(mode, "hello there");
    const std::string line = "Hero : hello there";
    ASSERT_TRUE(server->WaitForBytes(4 + line.size() + 1));
    const qftest::Bytes got = server->Received();
    EXPECT_EQ(ReadU16(got.data()), 0x00F3);
    EXPECT_EQ(ReadU16(got.data() + 2), 4 + line.size() + 1);
    EXPECT_EQ(std::string(got.begin() + 4, got.end() - 1), line);

    TypeChatAndSend(mode, "/sit");
    EXPECT_EQ(player->toggles, std::vector<int>{30});

    // The mini-map at zoom 1 with the player in the middle and a party member to the north-east.
    windowMgr.MakeWindow(WID_MINIMAPZOOMWND);
    windowMgr.m_minimapZoomWnd = 1.0f;
    windowMgr.M_MINIMAPARGB = 0xFFFFFFFFu;
    mode.m_partyMemberMarks[77] = {30, 30, 0xFFFF2020u};
    mode.m_world->WaitModelThread();
    g_renderer->ClearBackground();
    mode.DrawStatusBeforeWindows();
    g_renderer->DrawScene();
    const std::vector<uint8_t> rgb = qftest::ReadBackRgb(kChatW, kChatH);
    g_renderer->ShowFrame(false);
    qftest::ExpectMatchesGolden(
        chatfs::path(__FILE__).parent_path() / "data" / "chat_status_minimap.png", kChatW, kChatH, rgb);
    // The party mark's red square sits where the mapping puts cell (30, 30).
    const int cells = mode.m_world->m_attr->m_width;  // a square grid
    ASSERT_EQ(cells, mode.m_world->m_attr->m_height);
    const int sx = kChatW - 144 + 30 * 128 / cells, sy = 16 + 128 - 30 * 128 / cells;
    const size_t at = (size_t(sy) * kChatW + size_t(sx)) * 3;
    EXPECT_GT(rgb[at], 200);
    EXPECT_LT(rgb[at + 1], 80);
    mode.OnExit();
  }
}

}  // namespace
