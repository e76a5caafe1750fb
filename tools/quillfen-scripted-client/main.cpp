// quillfen-scripted-client: the client with a script of player input, for end-to-end runs. It is
// the client's own start-up; each presented frame first plays the script's next step through the
// platform's test input (keys, text, mouse moves and buttons, the close box) and can write the
// frame as a PPM image. Usage: quillfen-scripted-client SCRIPT [client options]
//
// Script lines (one step per frame; '#' starts a comment):
//   wait N           N frames (at least N x 16 ms): for what the client does by itself; what
//                    another process does is waited for with waitfor or window
//   pause MS         frames pass until MS milliseconds of real time have passed (one frame at least):
//                    for what the client shows in real time after an event (an effect's
//                    course), where a count of frames would vary with the machine's load
//   window CLASS     frames pass until a window of the class CLASS is listed and shown (at
//                    most 600 s): e.g. a server's answer in the login (UISelectServiceWnd, the
//                    server list; UISelectCharWnd, the character list) and the map entered
//                    (UIBasicInfoWnd)
//   move X Y         the mouse to (X, Y): all the way to the top left, then on to the point
//   down, up, click  the left button (click: down, then up on the next frame)
//   key VK           a key pressed and released (its virtual-key code)
//   keydown VK       a key pressed and held (e.g. Alt, 18, for the keys after it)
//   keyup VK         a held key released
//   type TEXT        text typed (the rest of the line)
//   shot FILE        this frame as a PPM image (the whole screen)
//   waitfor FILE     frames pass until FILE exists (at most 600 s): the test's cue
//   quit             the window's close box
//   end              the process ends at once after this presented frame, with exit code 0 and
//                    no shut-down: start-up to a frame, timed from outside
//   missing NAME     not a step: read before the run starts, wherever the line stands; a box
//                    naming NAME (e.g. "nosuchmap.rsw") is a missing file the test asks for and
//                    does not fail the run
//
// Message boxes go to stderr as in any headless run. A box that reports a file the client cannot
// find (every asset reader's and the resource manager's "Cannot find File" / "Can't find file")
// makes the run fail: the client then ends with exit code 3 whatever the script did, so an
// end-to-end run cannot pass over a picture or a motion the data folder lacks (only the files the
// script's "missing" lines name may be reported).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/startup.h"
#include "datakit/frame_writer.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

using plat::testing::Input;

// The file names the script's "missing" lines name.
std::vector<std::string> g_expectedMissing;

class ScriptedServices : public DefaultAppServices {
 public:
  bool Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (const size_t hash = line.find('#'); hash != std::string::npos && line.rfind("type", 0) != 0)
        line.resize(hash);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      if (line.rfind("missing ", 0) == 0)
        g_expectedMissing.push_back(line.substr(8));
      else if (!line.empty())
        steps_.push_back(line);
    }
    return true;
  }

  void PresentFrame() override {
    std::string shot = Step();
    // As the client's own present, with the shot taken between the scene and the present.
    if (g_renderer && g_appActive) {
      if (g_renderer->DrawScene()) {
        if (!shot.empty() &&
            !datakit::WriteRenderTargetPpm(shot, g_renderer->m_width, g_renderer->m_height))
          std::fprintf(stderr, "scripted client: cannot write %s\n", shot.c_str());
        g_renderer->ShowFrame(false);
        if (endAfterFrame_) {
          std::fflush(stderr);
          std::_Exit(0);
        }
      }
    } else if (g_renderer) {
      g_renderer->ResetLists();
    }
    plat::SleepMs(16);
  }

 private:
  // Plays the next step; the name of a frame to write, if the step asks for one.
  std::string Step() {
    plat::win::Window* w = GetMainWindow();
    if (waitFrames_ > 0) {
      --waitFrames_;
      return "";
    }
    if (!waitFile_.empty()) {
      std::error_code error;
      if (!std::filesystem::exists(waitFile_, error) && plat::TimeMs() - waitStart_ < kWaitMs)
        return "";
      if (plat::TimeMs() - waitStart_ >= kWaitMs)
        std::fprintf(stderr, "scripted client: gave up waiting for %s\n", waitFile_.c_str());
      waitFile_.clear();
    }
    if (pauseMs_ > 0) {
      if (plat::TimeMs() - waitStart_ < uint32_t(pauseMs_)) return "";
      pauseMs_ = 0;
    }
    if (!waitWindow_.empty()) {
      if (!WindowShown(waitWindow_) && plat::TimeMs() - waitStart_ < kWaitMs) return "";
      if (plat::TimeMs() - waitStart_ >= kWaitMs)
        std::fprintf(stderr, "scripted client: gave up waiting for a window %s\n",
                     waitWindow_.c_str());
      waitWindow_.clear();
    }
    if (releaseNext_) {
      Input::PostMouseButton(w, 0, false);
      releaseNext_ = false;
      return "";
    }
    if (moveTo_) {
      Input::PostMouseMotion(w, moveX_, moveY_);
      moveTo_ = false;
      return "";
    }
    if (steps_.empty()) return "";
    std::istringstream in(steps_.front());
    const std::string line = steps_.front();
    steps_.pop_front();
    std::string op;
    in >> op;
    // Typed text is not echoed: scripts type passwords.
    if (op == "type")
      std::fprintf(stderr, "scripted client: %u ms: type (%zu bytes)\n", unsigned(plat::TimeMs()),
                   line.size() > 5 ? line.size() - 5 : 0);
    else
      std::fprintf(stderr, "scripted client: %u ms: %s\n", unsigned(plat::TimeMs()), line.c_str());
    if (op == "wait") {
      in >> waitFrames_;
    } else if (op == "move") {
      in >> moveX_ >> moveY_;
      Input::PostMouseMotion(w, -100000, -100000);
      moveTo_ = true;
    } else if (op == "down" || op == "click") {
      Input::PostMouseButton(w, 0, true);
      releaseNext_ = op == "click";
    } else if (op == "up") {
      Input::PostMouseButton(w, 0, false);
    } else if (op == "key") {
      uint32_t vk = 0;
      in >> vk;
      Input::PostKey(w, vk, true);
      Input::PostKey(w, vk, false);
    } else if (op == "keydown" || op == "keyup") {
      uint32_t vk = 0;
      in >> vk;
      Input::PostKey(w, vk, op == "keydown");
    } else if (op == "type") {
      Input::PostText(w, line.size() > 5 ? line.substr(5) : "");
    } else if (op == "waitfor") {
      in >> waitFile_;
      waitStart_ = plat::TimeMs();
    } else if (op == "pause") {
      in >> pauseMs_;
      waitStart_ = plat::TimeMs();
    } else if (op == "window") {
      in >> waitWindow_;
      waitStart_ = plat::TimeMs();
    } else if (op == "shot") {
      std::string file;
      in >> file;
      return file;
    } else if (op == "quit") {
      Input::PostClose(w);
    } else if (op == "end") {
      endAfterFrame_ = true;
    } else {
      std::fprintf(stderr, "scripted client: unknown step \"%s\"\n", line.c_str());
    }
    return "";
  }

  // The window manager lists a shown window of the class: its type's mangled name ends with the
  // class's name after its length (and an "E" for a class inside a namespace).
  static bool WindowShown(const std::string& cls) {
    const std::string plain = std::to_string(cls.size()) + cls, nested = plain + "E";
    const auto endsWith = [](const std::string& text, const std::string& end) {
      return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (UIWindow* w : windowMgr.GetWindows()) {
      if (!w || !w->m_show) continue;
      const std::string name = typeid(*w).name();
      if (name == plain || (name[0] == 'N' && endsWith(name, nested))) return true;
    }
    return false;
  }

  // How long a step waits for another process at most: longer than any test's own deadline.
  static constexpr uint32_t kWaitMs = 600000;

  std::deque<std::string> steps_;
  int waitFrames_ = 0, pauseMs_ = 0;
  std::string waitFile_, waitWindow_;
  uint32_t waitStart_ = 0;
  bool releaseNext_ = false, moveTo_ = false, endAfterFrame_ = false;
  int moveX_ = 0, moveY_ = 0;
};

// True for the text of a box that reports a missing file.
bool ReportsMissingFile(const std::string& text) {
  return text.find("Cannot find File") != std::string::npos ||
         text.find("Can't find file") != std::string::npos;
}

int g_missingFiles = 0;

int AnswerBox(const plat::MessageBoxCall& call) {
  std::string text, caption;
  const uint32_t cp = plat::codepage::DefaultCodePage();
  if (!plat::codepage::ToUtf8(cp, call.text, &text)) text = call.text;
  if (!plat::codepage::ToUtf8(cp, call.caption, &caption)) caption = call.caption;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  bool expected = false;
  for (const std::string& name : g_expectedMissing)
    expected = expected || (!name.empty() && text.find(name) != std::string::npos);
  if (ReportsMissingFile(call.text) && !expected) {
    ++g_missingFiles;
    std::fprintf(stderr, "scripted client: missing file: %s\n", text.c_str());
  } else {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  }
  return plat::kIdOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quillfen-scripted-client SCRIPT [client options]\n");
    return 2;
  }
  static ScriptedServices services;
  if (!services.Load(argv[1])) {
    std::fprintf(stderr, "scripted client: cannot read %s\n", argv[1]);
    return 2;
  }
  SetAppServices(&services);
  plat::SetMessageBoxHandler(AnswerBox);
  plat::proc::InstallQuitSignalHandlers();
  std::string commandLine;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) commandLine += ' ';
    commandLine += argv[i];
  }
  const int code = WinMain(commandLine, plat::win::kSwShowNormal);
  if (g_missingFiles > 0) {
    std::fprintf(stderr, "scripted client: %d reports of a missing file\n", g_missingFiles);
    return 3;
  }
  return code;
}
