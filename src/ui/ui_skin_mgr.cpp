/*
 * Lists the interface skins found in the "skin" folder, as subfolders or zip archives, and tells
 * the picture loading which folder the chosen one uses. The name, path, zip and unpacked lists run
 * in parallel, and m_curIndex points into all of them, with -1 standing for the basic skin. The
 * chosen name is kept apart from the index: the option code can set it before the list is read,
 * and LoadSkinList then looks up its index. An archive is unpacked late, when the registered
 * folder source is first asked for its path.
 */
#include "ui/ui_skin_mgr.h"

#include <algorithm>
#include <filesystem>

#include "core/file_list.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "platform/folder.h"
#include "platform/fs.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/zip_skin.h"

UISkinMgr g_skinMgr;

namespace {

constexpr const char* kSkinFolder = "skin";
constexpr const char* kUnpackFolder = "_tmpskin_";

bool IsFolder(const std::string& gamePath) {
  // A path that HostPath can't map, or an error while looking it up, counts as no folder; the
  // error code keeps is_directory from throwing.
  const auto host = plat::fs::HostPath(gamePath);
  std::error_code ec;
  return host && std::filesystem::is_directory(*host, ec);
}

std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

// The registered callbacks work on g_skinMgr itself, so another instance must not register them.
UISkinMgr::UISkinMgr() {
  if (this == &g_skinMgr) RegisterSkinServices();
}

void UISkinMgr::LoadSkinList() {
  m_names.clear();
  m_paths.clear();
  m_unpacked.clear();
  m_isZip.clear();
  m_curIndex = -1;
  m_listLoaded = true;
  std::vector<std::string> entries;
  GetFileList(entries, std::string(kSkinFolder) + "\\", "*.*");
  // The system's listing order is not stable on every file system: name order is.
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) {
    std::string name;
    std::string path;
    int32_t zip = 0;
    if (IsFolder(std::string(kSkinFolder) + "\\" + entry)) {
      name = entry;
      path = "..\\..\\skin\\" + name + "\\";
    } else {
      const size_t dot = entry.rfind('.');
      // Just the part after the last dot counts: "a.b.ZIP" becomes the skin "a.b", and files of
      // other types are passed over.
      if (dot == std::string::npos || LowerAscii(entry.substr(dot)) != ".zip") continue;
      name = entry.substr(0, entry.size() - 4);
      path = "..\\..\\_tmpskin_\\" + name + "\\";
      zip = 1;
    }
    // The last match wins: if "foo" and "foo.zip" both exist, the archive sorts later and is
    // chosen. Without a match the index stays -1, but m_chosenName is kept.
    if (name == m_chosenName) m_curIndex = int32_t(m_names.size());
    m_names.push_back(name);
    m_paths.push_back(path);
    m_unpacked.push_back(0);
    m_isZip.push_back(zip);
  }
}

void UISkinMgr::SetCurSkin(int index) {
  // -1 is a valid choice and selects the basic skin.
  if (index < -1 || index >= int(m_names.size())) return;
  if (index == m_curIndex) return;
  m_curIndex = index;
  m_chosenName = GetCurSkinName();
  // Drops cached bitmaps that nobody uses, since they came from the previous skin's folder.
  GetResourceManager()->UnloadUnusedOfType("bmp");
}

std::string UISkinMgr::GetSkinName(int index) const {
  if (index < 0 || index >= int(m_names.size())) return kBasicSkin;
  return m_names[size_t(index)];
}

std::string UISkinMgr::GetCurSkinName() const { return GetSkinName(m_curIndex); }

std::string UISkinMgr::GetCurSkinPath() const {
  if (m_curIndex < 0 || m_curIndex >= int(m_paths.size())) return kBasicSkin;
  return m_paths[size_t(m_curIndex)];
}

void UISkinMgr::UnpackZipSkin() {
  if (m_curIndex < 0 || m_curIndex >= int(m_names.size())) return;
  const size_t i = size_t(m_curIndex);
  // Returns above the last line leave the flag at 0, so the folder checks run again on the next
  // call.
  if (!m_isZip[i] || m_unpacked[i]) return;
  const std::string& name = m_names[i];
  const std::string dest = std::string(kUnpackFolder) + "\\" + name;
  // A whole folder left by an earlier run is used as it is (partial unpacks are never renamed
  // into place).
  if (IsFolder(dest)) return;
  if (!IsFolder(kUnpackFolder) && !plat::fs::MakeFolder(kUnpackFolder)) return;
  // The archive's own spelling in "skin" (any case of ".zip").
  std::string archive;
  std::vector<std::string> entries;
  GetFileList(entries, std::string(kSkinFolder) + "\\", name + ".*");
  for (const std::string& e : entries) {
    // The length check keeps out longer names that the pattern also finds, such as "foo.old.zip"
    // for the skin "foo".
    if (e.size() == name.size() + 4 && LowerAscii(e.substr(name.size())) == ".zip") archive = e;
  }
  if (!archive.empty()) {
    UnpackZipSkinFile(std::string(kSkinFolder) + "\\" + archive, dest);
    ++m_unpackCount;
  }
  // Tried once per run, whatever the outcome: missing pictures fall back to the standard ones.
  m_unpacked[i] = 1;
}

// Gives black when the skin has no chip picture, and skips null outputs. The pixel is read as
// 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
void UISkinMgr::GetChipColor(int x, int y, int* r, int* g, int* b) {
  uint32_t rgb = 0;
  if (const CBitmapRes* chip = uictl::SkinBitmap(uictl::UIName("colorchip.bmp")))
    rgb = chip->GetPixel(x, y);
  if (r) *r = int(rgb >> 16 & 0xFF);
  if (g) *g = int(rgb >> 8 & 0xFF);
  if (b) *b = int(rgb & 0xFF);
}

uint32_t UISkinMgr::GetChipColorRef(int x, int y) {
  int r = 0, g = 0, b = 0;
  GetChipColor(x, y, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

void UISkinMgr::RemoveUnpackedSkins() {
  if (IsFolder(kUnpackFolder)) RemoveFolder(kUnpackFolder);
}

void RegisterSkinServices() {
  OptionServices& o = GetOptionServices();
  // Until the list is read (start-up), the name stored by the option loading is the choice.
  o.getCurSkinName = [] {
    return g_skinMgr.m_listLoaded ? g_skinMgr.GetCurSkinName() : g_skinMgr.m_chosenName;
  };
  o.setCurSkinName = [](const std::string& name) { g_skinMgr.SetChosenName(name); };
  SetUISkinFolderSource([]() -> const char* {
    if (g_skinMgr.GetCurIndex() < 0) return "";
    // Must run before the path is handed out, or a zip skin's folder might not exist yet.
    g_skinMgr.UnpackZipSkin();
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static std::string path;
    path = g_skinMgr.GetCurSkinPath();
    return path.c_str();
  });
}
