// MD5 (RFC 1321) with the buffering of its reference implementation.
#include "core/crypto/md5_context.h"

#include <cstring>

#include "core/crypto/secure_wipe.h"

namespace {
// Computes an MD5 digest from data that arrives in pieces of any size. Update gathers bytes in a
// 64-byte buffer and sends each full block to Transform, which folds it into m_state; Final runs
// its padding and the length through the same Update, then reads the digest from m_state.
// m_bitCount serves twice, as the message length and, modulo 64 bytes, as the fill of the buffer.
// After Final the context refuses work until Init.
constexpr char kErrorSpent[] = "Digest already finalized";
constexpr char kErrorNullData[] = "Empty data";

// n must lie from 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// F and G in forms with shorter dependency chains; the same values as RFC 1321's.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The two masked halves share no bit, so the addition cannot carry and equals an OR.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) + (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Sets a to b plus the rotated sum. The steps pass the four variables in turned order instead of
// moving their values, so the argument a must be a plain variable.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
  do {                                    \
    (a) += f((b), (c), (d)) + (x) + (ac); \
    (a) = RotateLeft((a), (s)) + (b);     \
  } while (0)

void StoreLe32(uint8_t* out, uint32_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
}
}  // namespace

MD5Context::~MD5Context() { Wipe(); }

void MD5Context::Wipe() {
  SecureWipe(m_bitCount, sizeof(m_bitCount));
  SecureWipe(m_state, sizeof(m_state));
  SecureWipe(m_buffer, sizeof(m_buffer));
}

void MD5Context::Init() {
  m_bitCount[0] = 0;
  m_bitCount[1] = 0;
  m_state[0] = 0x67452301u;
  m_state[1] = 0xefcdab89u;
  m_state[2] = 0x98badcfeu;
  m_state[3] = 0x10325476u;
  std::memset(m_buffer, 0, sizeof(m_buffer));
  m_spent = false;
  m_error = "";
}

bool MD5Context::Update(const void* bytes, int32_t count) {
  if (m_spent) {
    m_error = kErrorSpent;
    return false;
  }
  // Comes before the null test, so null bytes with a count of 0 succeed; on a spent context even
  // that call fails.
  if (count <= 0) return true;
  if (!bytes) {
    m_error = kErrorNullData;
    return false;
  }
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  const uint32_t length = static_cast<uint32_t>(count);
  // Bytes already waiting in the buffer, from the count before this call.
  uint32_t index = (m_bitCount[0] >> 3) & 0x3F;
  const uint32_t addBits = length << 3;
  m_bitCount[0] += addBits;
  // A sum below the added value means the low word wrapped: 0xFFFFFFF8 + 16 gives 8, so one is
  // carried.
  if (m_bitCount[0] < addBits) ++m_bitCount[1];
  // Adds the three bits lost by the left shift: 0x20000000 bytes give addBits 0 and add 1 here,
  // which is 2^32 bits.
  m_bitCount[1] += length >> 29;

  const uint32_t partLength = 64 - index;
  uint32_t i = 0;
  // With 60 bytes waiting and 100 arriving, 4 complete the buffer, one block is taken straight
  // from the input at offset 4, and the last 32 are kept at the start of the buffer.
  if (length >= partLength) {
    std::memcpy(&m_buffer[index], input, partLength);
    Transform(m_buffer);
    for (i = partLength; i + 63 < length; i += 64) Transform(&input[i]);
    index = 0;
  }
  std::memcpy(&m_buffer[index], &input[i], length - i);
  return true;
}

bool MD5Context::Final(uint8_t out[16]) {
  if (m_spent) {
    m_error = kErrorSpent;
    return false;
  }
  uint8_t bits[8];
  // Taken before the padding, because Update counts padding bytes too and the digest must cover
  // the message length alone.
  StoreLe32(bits, m_bitCount[0]);
  StoreLe32(bits + 4, m_bitCount[1]);
  static const uint8_t kPadding[64] = {0x80};
  const uint32_t index = (m_bitCount[0] >> 3) & 0x3F;
  // Pads to 56 modulo 64, leaving 8 bytes for the length, and by at least one byte: index 3 gives
  // 53, index 56 gives 64.
  const uint32_t padLength = (index < 56) ? (56 - index) : (120 - index);
  Update(kPadding, static_cast<int32_t>(padLength));
  Update(bits, 8);
  for (int k = 0; k < 4; ++k) StoreLe32(out + 4 * k, m_state[k]);
  Wipe();
  m_spent = true;
  m_error = "";
  return true;
}

void MD5Context::Transform(const uint8_t block[64]) {
  uint32_t x[16];
  for (int k = 0; k < 16; ++k) {
    // The casts come before the shifts because a byte promotes to int, whose sign bit a shift by
    // 24 could reach.
    x[k] = static_cast<uint32_t>(block[4 * k]) | static_cast<uint32_t>(block[4 * k + 1]) << 8 |
           static_cast<uint32_t>(block[4 * k + 2]) << 16 |
           static_cast<uint32_t>(block[4 * k + 3]) << 24;
  }
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

  MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478u);
  MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756u);
  MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070dbu);
  MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceeeu);
  MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0fafu);
  MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62au);
  MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613u);
  MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501u);
  MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8u);
  MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7afu);
  MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1u);
  MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7beu);
  MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122u);
  MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193u);
  MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438eu);
  MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821u);

  // The word index advances by 5 modulo 16 from word 1; the next two groups advance by 3 from word
  // 5 and by 7 from word 0.
  MD5_STEP(G, a, b, c, d, x[1], 5, 0xf61e2562u);
  MD5_STEP(G, d, a, b, c, x[6], 9, 0xc040b340u);
  MD5_STEP(G, c, d, a, b, x[11], 14, 0x265e5a51u);
  MD5_STEP(G, b, c, d, a, x[0], 20, 0xe9b6c7aau);
  MD5_STEP(G, a, b, c, d, x[5], 5, 0xd62f105du);
  MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453u);
  MD5_STEP(G, c, d, a, b, x[15], 14, 0xd8a1e681u);
  MD5_STEP(G, b, c, d, a, x[4], 20, 0xe7d3fbc8u);
  MD5_STEP(G, a, b, c, d, x[9], 5, 0x21e1cde6u);
  MD5_STEP(G, d, a, b, c, x[14], 9, 0xc33707d6u);
  MD5_STEP(G, c, d, a, b, x[3], 14, 0xf4d50d87u);
  MD5_STEP(G, b, c, d, a, x[8], 20, 0x455a14edu);
  MD5_STEP(G, a, b, c, d, x[13], 5, 0xa9e3e905u);
  MD5_STEP(G, d, a, b, c, x[2], 9, 0xfcefa3f8u);
  MD5_STEP(G, c, d, a, b, x[7], 14, 0x676f02d9u);
  MD5_STEP(G, b, c, d, a, x[12], 20, 0x8d2a4c8au);

  MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942u);
  MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681u);
  MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122u);
  MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380cu);
  MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44u);
  MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9u);
  MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60u);
  MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70u);
  MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6u);
  MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fau);
  MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085u);
  MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05u);
  MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039u);
  MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5u);
  MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8u);
  MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665u);

  MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244u);
  MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97u);
  MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7u);
  MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039u);
  MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3u);
  MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92u);
  MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47du);
  MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1u);
  MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4fu);
  MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0u);
  MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314u);
  MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1u);
  MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82u);
  MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235u);
  MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bbu);
  MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391u);

  // Adding the old state chains the blocks, so Transform must see them in message order.
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
  SecureWipe(x, sizeof(x));
}
