// Listing, reading and compressing the emblem files.
#include "windows/social/guild/guild_emblem_upload.h"

#include <zlib.h>

#include <algorithm>

#include "core/file_list.h"
#include "engine/formats/bitmap_res.h"
#include "platform/folder.h"

namespace guild {

namespace {

// Turns a picked file name into the compressed bytes of an emblem. ListEmblemFiles offers the
// names, LoadEmblemUpload reads the chosen one under the size cap and passes its bytes to
// CompressEmblem, which decodes them only as a check and compresses the file as it stands. Listing
// and loading both go through SafeName, so a name that holds a separator, or is "." or "..", is
// refused at either step.
bool SafeName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/") == std::string::npos && name != "." &&
         name != "..";
}

}  // namespace

std::vector<std::string> ListEmblemFiles() {
  std::vector<std::string> found, names;
  GetFileList(found, kEmblemFolder, "*.bmp");
  for (std::string& name : found)
    if (SafeName(name) && plat::fs::IsPlainFile(std::string(kEmblemFolder) + name))
      names.push_back(std::move(name));
  std::sort(names.begin(), names.end());
  return names;
}

bool CompressEmblem(const uint8_t* bytes, size_t size, std::vector<uint8_t>* out) {
  if (!out) return false;
  // Emptied before the first check, so an early return cannot leave bytes of an earlier emblem
  // behind.
  out->clear();
  if (!bytes || size == 0 || size > kMaxEmblemFileBytes) return false;
  CBitmapRes bitmap;
  if (!bitmap.LoadFromMemory("emblem.bmp", bytes, uint32_t(size)) ||
      bitmap.m_width != kEmblemSide || bitmap.m_height != kEmblemSide)
    return false;
  // compressBound: incompressible data grows a little, so the file's own size is too small.
  uLongf length = compressBound(uLong(size));
  out->resize(length);
  if (compress(out->data(), &length, bytes, uLong(size)) != Z_OK) {
    out->clear();
    return false;
  }
  // compress has replaced the buffer size in `length` with the number of bytes written; this drops
  // the unused tail.
  out->resize(length);
  return true;
}

bool LoadEmblemUpload(const std::string& name, std::vector<uint8_t>* out) {
  if (out) out->clear();
  if (!out || !SafeName(name)) return false;
  std::vector<uint8_t> file;
  if (!plat::fs::ReadPlainFile(std::string(kEmblemFolder) + name, kMaxEmblemFileBytes, &file))
    return false;
  return CompressEmblem(file.data(), file.size(), out);
}

}  // namespace guild
