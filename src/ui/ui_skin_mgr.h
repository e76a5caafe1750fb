// UISkinMgr: the interface skins of the folder "skin" (sub-folders and .zip files), the chosen one,
// the unpacking of a .zip skin into "_tmpskin_" on first use, and the interface colours read from
// the skin's colorchip.bmp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UISkinMgr {
 public:
  static constexpr const char* kBasicSkin = "<Basic Skin>";

  // The program's one manager (g_skinMgr) joins the option values and the picture lookup.
  UISkinMgr();
  virtual ~UISkinMgr() = default;

  // Lists "skin" in name order and finds the chosen name (the basic skin when it is missing).
  void LoadSkinList();
  // -1 is the basic skin. A change drops the cached bitmaps that nothing holds.
  void SetCurSkin(int index);
  std::string GetSkinName(int index) const;
  std::string GetCurSkinName() const;
  // The resource path of the current skin's folder; kBasicSkin for the basic skin.
  std::string GetCurSkinPath() const;
  // Makes sure the current .zip skin lies unpacked under "_tmpskin_" (once per run).
  void UnpackZipSkin();
  // The colour of pixel (x, y) of the skin's colorchip.bmp; (255, 0, 0) outside the picture and
  // (0, 0, 0) when the picture cannot be loaded.
  void GetChipColor(int x, int y, int* r, int* g, int* b);
  // The same colour as the window drawing's 0x00BBGGRR.
  uint32_t GetChipColorRef(int x, int y);
  // The exit step: deletes "_tmpskin_" with everything in it.
  void RemoveUnpackedSkins();

  void SetChosenName(const std::string& name) { m_chosenName = name; }
  int GetCurIndex() const { return m_curIndex; }
  size_t GetSkinCount() const { return m_names.size(); }

  std::string m_chosenName = kBasicSkin;
  int32_t m_curIndex = -1;
  std::vector<std::string> m_names;
  std::vector<std::string> m_paths;
  std::vector<int32_t> m_unpacked;
  std::vector<int32_t> m_isZip;
  bool m_listLoaded = false;
  int32_t m_unpackCount = 0;  // archives unpacked during this run
};

extern UISkinMgr g_skinMgr;

// Joins the skin manager to the option values (SKINNAME) and to the interface picture lookup.
void RegisterSkinServices();
