// Shared pieces of the indicator-control tests: a parent that records every message with its
// first three arguments, control placement, and pixel colours without the alpha byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/mode_hooks.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "engine/formats/ebm_res.h"
#include "ui/controls/control_fixture.h"

namespace uitest {

// "message:a1,a2,a3" for every message sent to it.
class ArgsWnd : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    got.push_back(std::to_string(message) + ":" + std::to_string(a1) + "," + std::to_string(a2) +
                  "," + std::to_string(a3));
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  void OnMove() override { ++moves; }
  void DragAndDrop(int x, int y, const DragInfo*) override {
    got.push_back("drop:" + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> got;
  int moves = 0;
};

class IndicatorTest : public ControlTest {
 protected:
  // Balloon help is recorded in `balloon` (its text) instead of being shown.
  void SetUp() override {
    ControlTest::SetUp();
    static CEmblemRes ebmType;
    GetResourceManager()->RegisterType("ebm", "..\\_tmpEmblem\\", &ebmType);
    savedHooks = GetModeDrawingHooks();
    GetModeDrawingHooks().createBalloon = [this]() -> UIWindow* { return &balloonWnd; };
    GetModeDrawingHooks().setBalloonText = [this](UIWindow*, const char* text, uint32_t) {
      balloon = text;
    };
    GetModeDrawingHooks().moveWindow = [](UIWindow*, int, int) {};
    GetModeDrawingHooks().putWindowOnTop = [](UIWindow*) {};
  }
  void TearDown() override {
    mode.m_balloonTextWnd = nullptr;
    GetModeDrawingHooks() = savedHooks;
    ControlTest::TearDown();
  }
  // A listed ArgsWnd at (100, 100) of 200 x 150.
  ArgsWnd* ArgsParent() {
    auto* w = new ArgsWnd;
    w->Create(200, 150);
    w->Move(100, 100);
    windowMgr.AddWindow(w);
    return w;
  }
  ModeDrawingHooks savedHooks;
  UIWindow balloonWnd;
  std::string balloon;

  // A 24 x 24 emblem of one colour (0xRRGGBB) as _tmpEmblem/<name>.
  void WriteEmblem(const std::string& name, uint32_t rgb) {
    const auto dir = data.Root() / "_tmpEmblem";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> bytes = datakit::EmblemWriter::Ebm(
        datakit::BitmapWriter::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, rgb)));
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  template <typename T>
  T* Child(UIWindow* parent, int x, int y, int w, int h) {
    auto* c = new T;
    c->Create(w, h);
    c->Move(x, y);
    parent->AddChild(c);
    return c;
  }
};

// The 0xRRGGBB colour of a surface pixel.
inline uint32_t Rgb24(UIWindow* w, int x, int y) { return PixelAt(w, x, y) & 0xFFFFFF; }
constexpr uint32_t RGB24(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

}  // namespace uitest
