// GameModeScene: the shared set-up of the game-mode end-to-end tests. A generated map and the
// kit's actor sprites in a private data folder, the OpenGL scene (SDL offscreen, Mesa in CI), a
// scripted map server the connection is joined to, the mouse on the platform's test input and
// the application active; the game mode is entered on the map with the world alone under the
// mouse. Every scene starts from the client's first camera, with the players' sprite names filled,
// the player's start cell in the middle of the map and the item tables empty. TearDown puts every
// global back, the window layout with it; a message table loaded from the folder goes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "datakit/map_generator.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "platform/settings.h"
#include "support/gl_scene.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"

class UIWindow;

namespace qftest {

class GameModeScene : public ::testing::Test {
 protected:
  // The map's files and the sprites written, the scene, the server and the mouse set up. False
  // when no OpenGL device could be made: the test skips (`if (!Start(...)) GTEST_SKIP();`).
  // Files a test needs beside them go into `data` before or after.
  bool Start(const datakit::MapGeneratorDesc& map, int width, int height);
  // `mode` made the current mode in the game (TearDown puts the one before Start back), OnInit
  // on the generated map, then every window removed (the windows are placeholders, so the world
  // is alone under the mouse).
  void Enter(GameMode& mode);
  // Enter, then the map loaded and the time asked for; the server's requests so far forgotten.
  void EnterCurrent(GameMode& mode);
  // `ticks` world and view updates after the model thread finished: the camera settles.
  static void Settle(GameMode& mode, int ticks = 40);
  // One pass of the mode's input with the mouse moved by (dx, dy) and the buttons held as given.
  static void MousePass(GameMode& mode, int dx, int dy, bool left, bool right = false,
                        int wheel = 0);
  // Moves the mouse to (x, y) of the scene in one pass.
  static void MouseTo(GameMode& mode, int x, int y);
  // One frame of the windows alone read back, cut to the window (which lies inside the scene);
  // empty when nothing could be read.
  std::vector<uint8_t> DrawWindowCut(const UIWindow* w) const;
  // The two windows alone, at the top left side by side (every other shown window hidden for the
  // frame, then shown again), drawn and read back cut to them; the cut's size in `cutW`, `cutH`.
  std::vector<uint8_t> DrawSideBySide(UIWindow* left, UIWindow* right, int* cutW,
                                      int* cutH) const;
  // Polls the mode's packets until `done` holds (at most 200 polls); `done`'s last answer.
  template <typename Done>
  static bool PollUntil(GameMode& mode, Done done) {
    for (int i = 0; i < 200 && !done(); ++i) mode.PollPackets();
    return done();
  }
  // The requests of one id the server received so far.
  std::vector<Bytes> ReceivedOf(uint16_t id) const;
  // Waits (about a second at most) until the server has `n` requests of `id`; those it has.
  std::vector<Bytes> WaitForRequests(uint16_t id, size_t n = 1) const;
  void TearDown() override;

  int width = 0, height = 0;
  TempDataFolder data;
  std::unique_ptr<GlScene> scene;
  std::unique_ptr<ScriptedServer> server;

 private:
  // One frame of the windows alone read back, cut to the rectangle (inside the scene).
  std::vector<uint8_t> DrawWindowsCut(int x, int y, int w, int h) const;
  plat::SettingsStore settings_;
  plat::SettingsStore layout_;  // the window layout found at Start
  Mode* savedMode_ = nullptr;
  ModeType savedModeType_ = MT_LOGIN;
  int32_t savedActive_ = 0;
  CameraPair savedOutdoorCamera_, savedIndoorCamera_;
  std::array<int32_t, 3> savedStart_{};  // the session's start cell and direction
  bool started_ = false;
};

}  // namespace qftest
