// JPEG through the TurboJPEG interface of libjpeg-turbo.
#include "platform/image.h"

#include <turbojpeg.h>

namespace plat::image {

// Each call works on its own TurboJPEG handle, so calls share no state. Decoding reads the header
// first and allocates pixels only once the claimed dimensions pass; encoding copies the library's
// buffer into the caller's vector.
bool DecodeJpegBgr(const uint8_t* data, size_t size, int* width, int* height,
                   std::vector<uint8_t>* bgr) {
  if (!data || size == 0 || !width || !height || !bgr || size > 0x7FFFFFFF) return false;
  tjhandle h = tjInitDecompress();
  if (!h) return false;
  int w = 0, hh = 0, sub = 0, space = 0;
  // The products are 64-bit so they cannot overflow. A 1000-byte file may claim 512000 pixels: 800
  // x 600 passes, 1024 x 768 is refused.
  bool ok =
      tjDecompressHeader3(h, data, static_cast<unsigned long>(size), &w, &hh, &sub, &space) == 0 &&
      w > 0 && hh > 0 && int64_t(w) * hh <= kMaxPixels &&
      int64_t(w) * hh <= int64_t(size) * kMaxJpegPixelsPerByte;
  if (ok) {
    bgr->assign(size_t(w) * hh * 3, 0);
    ok = tjDecompress2(h, data, static_cast<unsigned long>(size), bgr->data(), w, w * 3, hh,
                       TJPF_BGR, 0) == 0;
  }
  tjDestroy(h);
  if (!ok) {
    // Drops partly decoded rows; width and height keep the caller's values.
    bgr->clear();
    return false;
  }
  *width = w;
  *height = hh;
  return true;
}

bool EncodeJpegBgr(const uint8_t* bgr, int width, int height, int rowPadding, int quality,
                   std::vector<uint8_t>* out) {
  if (!bgr || !out || width <= 0 || height <= 0 || rowPadding < 0) return false;
  tjhandle h = tjInitCompress();
  if (!h) return false;
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  // The pitch counts bytes: width 5 with rowPadding 1 gives 16. A null buf makes the library
  // allocate the output, hence tjFree after the copy.
  bool ok = tjCompress2(h, bgr, width, width * 3 + rowPadding, height, TJPF_BGR, &buf, &len,
                        TJSAMP_420, quality, 0) == 0;
  if (ok) out->assign(buf, buf + len);
  tjFree(buf);
  tjDestroy(h);
  return ok;
}

}  // namespace plat::image
