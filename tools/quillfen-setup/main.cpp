// quillfen-setup: the settings program. Writes the display and sound settings the client reads
// at start-up: values given on the command line, else the ones already stored, else defaults for
// this machine (windowed 1024 x 768, 32-bit, sound on only when an audio device opens).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/device_settings.h"
#include "platform/audio_probe.h"
#include "platform/settings.h"

namespace {

// Turns command-line options into stored settings in two passes. The first fills a shared table of
// numeric settings, marks the ones given, and stops with exit code 2 at the first bad option,
// before anything is stored. The second walks the same table and writes a given value, leaves a
// stored one alone, or writes the fallback. The device ids and the provider name come after the
// table, and a failed write or flush ends in exit code 1.
struct DwordSetting {
  const char* name;
  const char* option;  // command-line option, or null
  uint32_t fallback;
  bool given = false;
  uint32_t value = 0;
};

// Row order matters: main sets SOUNDMODE through index 10, so a row added or removed above it
// would send --sound=on to another setting. Rows with a null option cannot be set from the command
// line.
DwordSetting g_dwords[] = {
    {"ISFULLSCREENMODE", "--fullscreen", 0},
    {"WIDTH", "--width", 1024},
    {"HEIGHT", "--height", 768},
    {"BITPERPIXEL", "--bpp", 32},
    {"ISVOODOO", nullptr, 0},
    {"SHOWTIPSATSTARTUP", nullptr, 1},
    {"ISLIGHTMAP", "--lightmap", 1},
    {"TRILINEARFILTER", "--trilinear", 0},
    {"SPRITEMODE", "--sprite-mode", 2},
    {"TEXTUREMODE", "--texture-mode", 2},
    {"SOUNDMODE", "--sound", 0},
    {"SPEAKERTYPE", "--speaker-type", 0},
    {"DIGITALRATETYPE", "--rate-type", 0},
    {"DIGITALBITSTYPE", "--bits-type", 0},
    {"NUMSAMPLETYPE", "--sample-type", 2},
};

void Usage() {
  std::puts(
      "Usage: quillfen-setup [options]\n"
      "Writes the client's display and sound settings. Values not given keep what is stored,\n"
      "or take the defaults (windowed 1024x768, 32-bit, sound on when an audio device opens).\n"
      "  --fullscreen=0|1  --width=N  --height=N  --bpp=16|32\n"
      "  --sound=on|off|auto  --lightmap=0|1  --trilinear=0|1\n"
      "  --sprite-mode=0|1|2  --texture-mode=0|1|2\n"
      "  --speaker-type=N  --rate-type=N  --bits-type=N  --sample-type=N\n"
      "  --provider=NAME   the 3D sound provider's name\n"
      "  --help");
}

bool ParseNumber(std::string_view text, uint32_t& out) {
  // Nine digits at most keep the result within 32 bits (999999999 fits), so the loop needs no
  // overflow check.
  if (text.empty() || text.size() > 9) return false;
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  // Stored only on success, so a malformed option leaves the setting's value as it was.
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool soundAuto = true;
  bool providerGiven = false;
  std::string provider;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    // The bare forms become name=value so that the table lookup handles them; argv[i] keeps the
    // user's spelling for the error message.
    if (arg == "--fullscreen") arg = "--fullscreen=1";
    if (arg == "--windowed") arg = "--fullscreen=0";
    size_t eq = arg.find('=');
    // Without '=' eq is npos and substr takes the whole argument; the empty value then fails
    // ParseNumber, so a bare --width is rejected.
    std::string_view option = arg.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? "" : arg.substr(eq + 1);
    if (option == "--provider" && eq != std::string_view::npos) {
      provider = std::string(value);
      providerGiven = true;
      continue;
    }
    // Only the three words are handled here; --sound=1 falls through to the table, where
    // ParseNumber takes it.
    if (option == "--sound" && (value == "on" || value == "off" || value == "auto")) {
      soundAuto = value == "auto";
      if (!soundAuto) {
        g_dwords[10].given = true;
        g_dwords[10].value = value == "on" ? 1 : 0;
      }
      continue;
    }
    bool known = false;
    for (DwordSetting& d : g_dwords) {
      if (d.option && option == d.option && ParseNumber(value, d.value)) {
        d.given = known = true;
        break;
      }
    }
    if (!known) {
      std::fprintf(stderr, "quillfen-setup: unknown or malformed option: %s\n", argv[i]);
      Usage();
      return 2;
    }
  }

  auto key = plat::SettingsKey::Create(kRegistryBaseKey);
  if (!key) {
    std::fprintf(stderr, "quillfen-setup: cannot open the settings\n");
    return 1;
  }
  bool ok = true;
  for (const DwordSetting& d : g_dwords) {
    uint32_t stored = 0;
    if (d.given) {
      // The write stands before "&& ok" so that it is still tried after an earlier one has failed.
      ok = key->SetDword(d.name, d.value) && ok;
    } else if (!key->QueryDword(d.name, stored)) {
      uint32_t v = d.fallback;
      // The audio device is probed only when no sound mode was given or stored, so a stored choice
      // survives later runs.
      if (std::strcmp(d.name, "SOUNDMODE") == 0 && soundAuto) {
        v = plat::AudioOutputAvailable() ? 1 : 0;
        // The one line a machine without a sound device gets (the library's own are kept off).
        if (v == 0)
          std::fprintf(stderr, "quillfen-setup: no sound device opens: sound is off, the client "
                               "runs silent\n");
      }
      ok = key->SetDword(d.name, v) && ok;
    }
  }
  uint8_t zero[16] = {};
  for (const char* guid : {"GUIDDEVICE", "GUIDDRIVER"}) {
    uint32_t size = sizeof zero;
    uint8_t stored[16];
    if (!key->QueryBinary(guid, stored, size)) ok = key->SetBinary(guid, zero, 16) && ok;
  }
  std::string storedProvider;
  // providerGiven tells --provider= from no option at all: the first stores an empty name, the
  // second keeps the stored one.
  if (providerGiven)
    ok = key->SetString("PROVIDERNAME", provider.substr(0, 1023)) && ok;
  else if (!key->QueryString("PROVIDERNAME", storedProvider))
    ok = key->SetString("PROVIDERNAME", "") && ok;
  key->Close();
  if (!ok || !plat::Settings().Flush()) {
    std::fprintf(stderr, "quillfen-setup: cannot write %s\n", plat::Settings().FilePath().c_str());
    return 1;
  }
  std::printf("quillfen-setup: settings written to %s\n", plat::Settings().FilePath().c_str());
  return 0;
}
