// The Vietnamese keystroke engine: the character tables, the VNI and Telex layouts, the syllable
// state machine and the handler that sends the edits.
#include "ui/language/viet_input.h"

#include <cctype>

namespace {

// Tone marks of code page 1258 (combining), in table order: acute, grave, hook above, tilde,
// dot below.
constexpr uint8_t kToneMarks[5] = {0xEC, 0xCC, 0xD2, 0xDE, 0xF2};
// The letter of each six-entry group (a â ă e ê i o ô ơ u ư y), lower and upper case.
constexpr uint8_t kLowerGroups[12] = {'a', 0xE2, 0xE3, 'e', 0xEA, 'i',
                                      'o', 0xF4, 0xF5, 'u', 0xFD, 'y'};
constexpr uint8_t kUpperGroups[12] = {'A', 0xC2, 0xC3, 'E', 0xCA, 'I',
                                      'O', 0xD4, 0xD5, 'U', 0xDD, 'Y'};
// The two d entries follow the 12 * 6 = 72 vowel entries and have no tone places.
constexpr int kIndexD = 72, kIndexDStroke = 73;

// The index of the toneless entry, the sixth of the letter's group: e is group 3, so 3 * 6 + 5 =
// 23. A result of -1 means that the key cannot begin a syllable.
int PlainIndex(uint8_t letter) {
  switch (std::tolower(letter)) {
    case 'a':
      return 5;
    case 'e':
      return 23;
    case 'i':
      return 35;
    case 'o':
      return 41;
    case 'u':
      return 59;
    case 'y':
      return 71;
    case 'd':
      return kIndexD;
    default:
      return -1;
  }
}

int GroupStart(int index) { return index - index % 6; }

bool IsD(uint8_t base) { return base == 'd' || base == 'D'; }

// The index with an earlier tone replaced by tone `place` (0-4).
int WithTone(int index, int place) { return GroupStart(index) + place; }

}  // namespace

// Packs the letter in the low byte and the tone mark in the high byte: index 0 in lower case gives
// 0xEC61, and index 5, with no tone, gives 0x0061. SendBackspaces relies on that high byte being
// zero for a toneless character.
uint16_t VietInputEngine::TableValue(bool upper, int index) {
  if (index == kIndexD) return upper ? 'D' : 'd';
  if (index == kIndexDStroke) return upper ? 0xD0 : 0xF0;
  if (index < 0 || index >= 72) return 0;
  const uint8_t letter = (upper ? kUpperGroups : kLowerGroups)[index / 6];
  const int place = index % 6;
  return static_cast<uint16_t>(letter | (place < 5 ? kToneMarks[place] << 8 : 0));
}

void VietLayout::Reset() {
  // No modifier key has the value 127, so the first Compose after a reset cannot mistake its key
  // for a repeat.
  m_lastKey = 127;
  m_lastTone = -1;
  m_lastMark = -1;
}

// ---- Telex ----

bool VietTelexLayout::IsModifier(uint8_t key, int, uint8_t base) {
  // The base is compared with its case, so A followed by a is no modifier and begins a new
  // syllable. The tone letters count only in lower case.
  if (key == base || key == 'w' || key == 'W' || key == 's' || key == 'f' || key == 'r' ||
      key == 'x' || key == 'j')
    return true;
  Reset();
  return false;
}

int VietTelexLayout::Compose(uint8_t key, uint8_t base, int index) {
  if (key == m_lastKey) {
    Reset();
    return kUndo;
  }
  const char* tones = "sfrxj";
  for (int place = 0; place < 5; ++place) {
    if (key != tones[place]) continue;
    // The d entries have no tone group: without this test, f after d would give 72 + 1 = 73, the
    // barred d.
    if (IsD(base)) return kNoFit;
    m_lastKey = key;
    m_lastTone = place;
    return WithTone(index, place);
  }
  const uint8_t lower = static_cast<uint8_t>(std::tolower(base));
  if (key == base) {
    if (IsD(base)) {
      m_lastKey = m_lastMark = key;
      return kIndexDStroke;
    }
    if (lower != 'a' && lower != 'e' && lower != 'o') return kNoFit;
    // Steps back to the plain letter's group before adding the circumflex, and the tone place
    // survives because whole groups are subtracted. For a, w, a the index goes 5, 17, then 17 - 12
    // + 6 = 11.
    if (m_lastMark == 'w' || m_lastMark == 'W') index -= 12;  // a breve or horn goes first
    m_lastKey = key;
    m_lastMark = key;
    return index + 6;
  }
  if (key == 'w' || key == 'W') {
    if (lower != 'a' && lower != 'o' && lower != 'u') return kNoFit;
    if (m_lastMark == base) index -= 6;  // a circumflex goes first
    m_lastKey = key;
    m_lastMark = key;
    // The horned u is one group after u, while the breve a and the horned o are two groups after
    // their plain letters.
    return index + (lower == 'u' ? 6 : 12);
  }
  Reset();
  return kNoFit;
}

// ---- VNI ----

bool VietVniLayout::IsModifier(uint8_t key, int, uint8_t) {
  if (key >= '1' && key <= '9') return true;
  Reset();
  return false;
}

int VietVniLayout::Compose(uint8_t key, uint8_t base, int index) {
  if (key == m_lastKey) {
    Reset();
    return kUndo;
  }
  if (key < '1' || key > '9') return index;
  const uint8_t lower = static_cast<uint8_t>(std::tolower(base));
  // m_lastMark holds the step that was added, so subtracting it returns to the plain letter with
  // its tone kept. For a, 6, 8 the index goes 5, 11, then 11 - 6 + 12 = 17. The test skips the -1
  // that stands for no mark.
  const auto withoutMark = [&] { return m_lastMark > 0 ? index - m_lastMark : index; };
  const auto mark = [&](int from, int step) {
    m_lastKey = key;
    m_lastMark = step;
    return from + step;
  };
  switch (key) {
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
      if (IsD(base)) return kNoFit;
      m_lastKey = key;
      m_lastTone = key - '1';
      return WithTone(index, key - '1');
    case '6':
      if (lower != 'a' && lower != 'e' && lower != 'o') return kNoFit;
      return mark(withoutMark(), 6);
    case '7':
      if (lower == 'o') return mark(withoutMark(), 12);
      if (lower == 'u') return mark(index, 6);
      return kNoFit;
    case '8':
      if (lower != 'a') return kNoFit;
      return mark(withoutMark(), 12);
    default:  // '9'
      if (!IsD(base)) return index;
      // Remembering the key lets a second 9 undo the stroke, so d, 9, 9 ends as d9.
      m_lastKey = key;
      return kIndexDStroke;
  }
}

// ---- the engine ----

void VietInputEngine::SetLayout(int number, bool force) {
  if (number == m_layoutNumber && !force) return;
  m_layoutNumber = number;
  if (number == 0)
    m_layout = std::make_unique<VietVniLayout>();
  else if (number == 1)
    m_layout = std::make_unique<VietTelexLayout>();
  else
    m_layout.reset();
}

// m_index and the buffers keep their old contents: m_count = 0 hides the entries, and the next
// starting letter sets the index again.
void VietInputEngine::ResetSyllable() {
  if (m_layout) m_layout->Reset();
  m_count = 0;
  m_base = 0;
  m_state = kIdle;
}

// Only decides whether the key is taken; an accepted key must then go to Translate, which stores a
// starting letter. A key that does not modify the open syllable ends it and is then tried as the
// start of a new one, as o is after a.
bool VietInputEngine::ProcessKey(uint8_t key) {
  if (m_state == kComposing) {
    if (m_layout && m_layout->IsModifier(key, m_count, m_base)) return true;
    ResetSyllable();
  }
  if (PlainIndex(key) >= 0) {
    m_state = kBase;
    return true;
  }
  return false;
}

void VietInputEngine::Append(uint8_t key, uint16_t out) {
  // Undo looks back no further than the entry before the last, so the middle can go. With ten
  // entries, numbers 0, 8 and 9 become 0, 1 and 2, and the new one is stored as 3.
  if (m_count >= kBufferSize) {
    // Keep the first entry and the last two.
    m_keys[1] = m_keys[m_count - 2];
    m_outputs[1] = m_outputs[m_count - 2];
    m_keys[2] = m_keys[m_count - 1];
    m_outputs[2] = m_outputs[m_count - 1];
    m_count = 3;
  }
  m_keys[m_count] = key;
  m_outputs[m_count] = out;
  ++m_count;
}

int VietInputEngine::Translate(uint8_t key, uint16_t* out, bool* first) {
  *first = false;
  if (m_state == kBase) {
    m_base = key;
    m_state = kComposing;
    m_index = PlainIndex(key);
    m_count = 0;
    *out = TableValue(std::isupper(m_base) != 0, m_index);
    *first = true;
    Append(key, *out);
    return kComposing;
  }
  if (m_state != kComposing || !m_layout) {
    *out = key;
    return kIdle;
  }
  const bool upper = std::isupper(m_base) != 0;
  const int r = m_layout->Compose(key, m_base, m_index);
  // Both kUndo (1000) and kNoFit (-1) lie outside the table's 0 to 73, so this one range test
  // separates a new character from the end of the syllable.
  if (r >= 0 && r < 74) {
    m_index = r;
    *out = TableValue(upper, r);
    Append(key, *out);
    return kComposing;
  }
  // Undo gives back the value before the last; a key that does not fit keeps the last.
  if (r == VietLayout::kUndo)
    *out = m_count >= 2 ? m_outputs[m_count - 2] : (m_count ? m_outputs[0] : 0);
  else
    *out = m_count ? m_outputs[m_count - 1] : 0;
  // Comes after the output is read, because the reset clears m_count.
  ResetSyllable();
  return kIdle;
}

// ---- the handler ----

bool VietInputHandler::Init(Sink sink, int initCode, int layoutNumber) {
  m_sink = std::move(sink);
  if (initCode == kCreateEngine) m_engine = std::make_unique<VietInputEngine>();
  // Forced, so that an engine kept from an earlier Init gets a fresh layout even when the number
  // is the same.
  if (m_engine) m_engine->SetLayout(layoutNumber, true);
  return m_engine && m_engine->m_layout;
}

void VietInputHandler::Send(uint32_t value) {
  if (m_sink) m_sink(UM_VIET_CHAR, value, 1);
  m_lastSent = value;
}

void VietInputHandler::SendBackspaces() {
  // A character with a combining mark takes two deletions, one for the mark and one for the
  // letter. The deletions bypass Send, so m_lastSent still describes the character being removed.
  const int n = (m_lastSent & 0xFF00) ? 2 : 1;
  for (int i = 0; i < n; ++i)
    if (m_sink) m_sink(UM_VIET_CHAR, 8, 1);
}

int VietInputHandler::OnKey(uint8_t key) {
  if (m_on && m_engine && m_engine->ProcessKey(key)) return 1;
  Send(key);
  return 0;
}

// Expects a key for which OnKey has just returned 1. Typing a, s, s sends 0x61; then one deletion
// and 0xEC61; then two deletions, 0x61 and a plain s.
int32_t VietInputHandler::Compose(uint8_t key) {
  if (!m_engine) return 0;
  uint16_t out = 0;
  bool first = false;
  const int state = m_engine->Translate(key, &out, &first);
  if (state == VietInputEngine::kComposing) {
    // A starting letter replaces nothing; a deletion here would remove text typed before the
    // syllable.
    if (!first) SendBackspaces();
    Send(out);
  } else {
    SendBackspaces();
    Send(out);
    Send(key);
  }
  return static_cast<int32_t>(static_cast<uint32_t>(state) << 16 | m_handBack);
}

void VietInputHandler::Reset() {
  if (m_engine) m_engine->ResetSyllable();
}

void VietInputHandler::OnModifierDown(uint32_t vk) {
  if (vk == 17) m_ctrlHeld = 1;
  if (vk == 18) m_altHeld = 1;
}

void VietInputHandler::OnModifierUp(uint32_t vk) {
  // Tested before the flags are cleared. Once the first of the two keys is released its flag is 0,
  // so releasing the second does not switch the handler back.
  if ((vk == 17 || vk == 18) && m_ctrlHeld && m_altHeld) m_on = m_on ? 0 : 1;
  if (vk == 17) m_ctrlHeld = 0;
  if (vk == 18) m_altHeld = 0;
}
