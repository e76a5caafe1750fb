// A Vietnamese keystroke engine: it watches the letters typed and, when a following key is a
// tone or mark key of the chosen layout (VNI digits or Telex letters), replaces the character
// just typed by the accented one. It types through a sink that stands for the target window:
// each character goes out as UM_VIET_CHAR with the code page 1258 value in wParam (the letter
// low, a combining tone mark high) and 1 in lParam; a deletion is the same message with 8.
// Nothing in the client creates it: the Vietnamese service types through the system's input
// method and the language object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

constexpr uint32_t UM_VIET_CHAR = 0x464;

// The key layout: which keys modify the syllable and how.
class VietLayout {
 public:
  virtual ~VietLayout() = default;
  // Whether `key` modifies the syllable begun by `base`; a key that does not resets the layout.
  virtual bool IsModifier(uint8_t key, int count, uint8_t base) = 0;
  // The new table index for `key`, kUndo (the key repeated: type it plainly) or kNoFit.
  virtual int Compose(uint8_t key, uint8_t base, int index) = 0;
  virtual void Reset();

  static constexpr int kUndo = 1000;
  static constexpr int kNoFit = -1;
  uint8_t m_lastKey = 127;
  int32_t m_lastTone = -1;
  int32_t m_lastMark = -1;  // Telex: the mark's key letter; VNI: the index step 6 or 12
};

class VietVniLayout : public VietLayout {
 public:
  bool IsModifier(uint8_t key, int count, uint8_t base) override;
  int Compose(uint8_t key, uint8_t base, int index) override;
};

class VietTelexLayout : public VietLayout {
 public:
  bool IsModifier(uint8_t key, int count, uint8_t base) override;
  int Compose(uint8_t key, uint8_t base, int index) override;
};

class VietInputEngine {
 public:
  enum State : int32_t { kIdle = 1001, kBase = 1002, kComposing = 1003 };
  static constexpr int kBufferSize = 10;

  // 0 VNI, 1 Telex, anything else no layout. The current number again changes nothing unless
  // `force` is set.
  void SetLayout(int number, bool force = false);
  // Whether the key belongs to the syllable (a modifier, or a vowel or d that starts one).
  bool ProcessKey(uint8_t key);
  // The output value of an accepted key; `first` when it begins the syllable. Returns the state
  // after it: kComposing, or kIdle when the syllable ended (undo or a key that does not fit).
  int Translate(uint8_t key, uint16_t* out, bool* first);
  void ResetSyllable();
  // The code page 1258 value of a table entry, by the case of the base letter.
  static uint16_t TableValue(bool upper, int index);

  std::unique_ptr<VietLayout> m_layout;
  int32_t m_layoutNumber = -1;
  int32_t m_count = 0;
  uint8_t m_keys[kBufferSize] = {};
  uint16_t m_outputs[kBufferSize] = {};
  uint8_t m_base = 0;
  int32_t m_state = kIdle;
  int32_t m_index = 0;

 private:
  void Append(uint8_t key, uint16_t out);
};

class VietInputHandler {
 public:
  using Sink = std::function<void(uint32_t msg, uintptr_t wParam, intptr_t lParam)>;
  static constexpr int kCreateEngine = 102;

  // Sets the sink; init code 102 (re)creates the engine; then chooses the layout. True when a
  // layout exists.
  bool Init(Sink sink, int initCode, int layoutNumber);
  // 1: the key belongs to the syllable and the caller goes on with Compose. 0: it was sent as it
  // is (the handler is off, or the key starts nothing).
  int OnKey(uint8_t key);
  // Composes an accepted key and sends the edits; the state in the high half of the result and
  // the handed-back value in the low half.
  int32_t Compose(uint8_t key);
  void Reset();
  // Ctrl (17) and Alt (18): releasing either while both were held switches the handler.
  void OnModifierDown(uint32_t vk);
  void OnModifierUp(uint32_t vk);

  Sink m_sink;
  std::unique_ptr<VietInputEngine> m_engine;
  uint16_t m_handBack = 0;
  int32_t m_on = 0;
  uint32_t m_lastSent = 0;
  int32_t m_ctrlHeld = 0, m_altHeld = 0;

 private:
  void Send(uint32_t value);
  void SendBackspaces();
};
