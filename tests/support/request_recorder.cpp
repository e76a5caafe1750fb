// RequestRecorder, ChatLineRecorder and the byte checks of the requests fixtures.
#include "support/request_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/byte_order.h"
#include "game/requests/request_writer.h"
#include "net/packet_length_table.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_data_folder.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"

namespace qftest {

namespace {

// Catches outgoing requests and incoming chat lines in memory and checks the requests byte by
// byte. One recorder takes over the request writer's sink, the other swaps the chat window for a
// class that copies each line before normal handling. The checks return an empty string on success
// and a description otherwise, so a failed expectation prints the reason.
constexpr int kChatLineWndMsg = 37;
constexpr int kChatLine2WndMsg = 115;

class ChatLineWindow : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // A null text is not recorded, but the message still reaches the frame window.
    if ((message == kChatLineWndMsg || message == kChatLine2WndMsg) && a1)
      ChatLineRecorder::Lines().push_back(
          {reinterpret_cast<const char*>(a1), uint32_t(a2), int32_t(a3)});
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
};

UIWindow* MakeChatLineWindow(int32_t) { return new ChatLineWindow(); }

}  // namespace

RequestRecorder::RequestRecorder() {
  // The bytes are copied during the call, so the writer may reuse its buffer afterwards.
  RequestWriter::SetSink(
      [this](const uint8_t* b, size_t n) { sent.emplace_back(b, b + n); });
}

RequestRecorder::~RequestRecorder() { RequestWriter::SetSink(nullptr); }

// The list is static because the window has no pointer to the recorder; it is therefore shared by
// all recorders and emptied at both ends of a recorder's life.
std::vector<ChatLine>& ChatLineRecorder::Lines() {
  static std::vector<ChatLine> lines;
  return lines;
}

ChatLineRecorder::ChatLineRecorder() {
  Lines().clear();
  // The old chat window goes first, so that the one made below comes from the new factory.
  windowMgr.DeleteWindow(WID_CHATWND);
  SetWindowFactory(WID_CHATWND, MakeChatLineWindow);
  // Out of the way of drops on windows.
  if (UIWindow* w = windowMgr.MakeWindow(WID_CHATWND)) w->Move(-4000, -4000);
}

ChatLineRecorder::~ChatLineRecorder() {
  windowMgr.DeleteWindow(WID_CHATWND);
  // The factory is set to null, not to one saved earlier.
  SetWindowFactory(WID_CHATWND, nullptr);
  Lines().clear();
}

void UseNumberedMessages(const TempDataFolder& folder) {
  // Each entry ends with '#', so id 7 becomes "msg 7#" and id 485 becomes "msg 485 %s#".
  std::string table;
  // The guild log-in notices take the member's name.
  for (int32_t id = 0; id < MSG_COUNT; ++id)
    table += "msg " + std::to_string(id) + (id == 485 || id == 486 ? " %s#" : "#");
  folder.Write("msgStringTable.txt", table);
  LoadMsgStringTable();
}

void DropNumberedMessages(const TempDataFolder& folder) {
  std::filesystem::remove(folder.Root() / "data" / "msgStringTable.txt");
  // The table is loaded again so that the numbered texts do not stay in memory after their file is
  // gone.
  LoadMsgStringTable();
}

std::string MatchBytes(const std::vector<uint8_t>& bytes, const std::string& pattern) {
  std::istringstream in(pattern);
  std::string token;
  std::vector<int> want;  // -1: any byte
  while (in >> token) {
    int repeat = 1;
    const size_t star = token.find('*');
    if (star != std::string::npos) {
      // The count is decimal while the byte is hexadecimal: "10*10" means ten bytes of value 16.
      repeat = std::stoi(token.substr(star + 1));
      token = token.substr(0, star);
    }
    const int value = token == "??" ? -1 : std::stoi(token, nullptr, 16);
    want.insert(want.end(), size_t(repeat), value);
  }
  std::ostringstream out;
  // A wrong size does not end the check; the bytes both sides have are still compared, which helps
  // to find where they part.
  if (want.size() != bytes.size())
    out << "size " << bytes.size() << ", expected " << want.size() << "; ";
  for (size_t i = 0; i < want.size() && i < bytes.size(); ++i) {
    if (want[i] >= 0 && bytes[i] != want[i]) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "byte %zu is %02X, expected %02X; ", i, bytes[i], want[i]);
      out << buf;
    }
  }
  return out.str();
}

std::string CheckRequestLength(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2) return "shorter than an id";
  const uint16_t id = ReadU16(bytes.data());
  char buf[96];
  if (GetPacketLengthTable().IsVariable(id)) {
    if (bytes.size() < 4) return "variable request without its length";
    // The length field counts the whole request, so a 4-byte header with a 2-byte body must hold
    // 6.
    if (ReadU16(bytes.data() + 2) != bytes.size()) {
      std::snprintf(buf, sizeof buf, "length field %u, size %zu", ReadU16(bytes.data() + 2),
                    bytes.size());
      return buf;
    }
    return bytes.size() > RequestWriter::kMaxRequest ? "over 2048 bytes" : "";
  }
  const int length = GetPacketLength(id);
  if (length != int(bytes.size())) {
    std::snprintf(buf, sizeof buf, "id %04X: table length %d, size %zu", id, length, bytes.size());
    return buf;
  }
  return "";
}

void ExpectOneRequest(RequestRecorder& requests, const std::string& pattern,
                      const std::string& label) {
  // With several requests caught, none is compared, since it is unclear which one was meant.
  if (pattern.empty()) {
    EXPECT_TRUE(requests.sent.empty()) << label << ": " << requests.sent.size() << " sent";
  } else if (requests.sent.size() != 1) {
    ADD_FAILURE() << label << ": " << requests.sent.size() << " requests sent, expected one";
  } else {
    EXPECT_EQ(MatchBytes(requests.sent[0], pattern), "") << label;
    EXPECT_EQ(CheckRequestLength(requests.sent[0]), "") << label;
  }
  // Reached after a failure too, so one bad case does not spill into the next.
  requests.sent.clear();
}

}  // namespace qftest
