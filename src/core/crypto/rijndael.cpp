// Rijndael encryption: tables computed at compile time from the field arithmetic, the key
// schedule, an unrolled path for 16-byte blocks and a general path for 24 and 32.
#include "core/crypto/rijndael.h"

#include <array>
#include <cstring>

#include "core/crypto/secure_wipe.h"

namespace {
// Encrypts by table lookup: MakeTables builds the S-box and four round tables at compile time,
// SetKey expands the key into one group of words per round, and the two block routines run a state
// of column words through both. EncryptBlock picks the routine by block length, and EncryptBuffer
// calls it for each block in the chosen mode. SetKey must succeed before either will encrypt.
// Encryption changes the object's work words, and CBC and CFB its chain block, so threads must not
// share an object without locking.
constexpr char kErrorEmptyKey[] = "Empty key";
constexpr char kErrorKeyLength[] = "Incorrect key length";
constexpr char kErrorBlockLength[] = "Incorrect block length";
constexpr char kErrorNotInitialized[] = "Object not Initialized";
constexpr char kErrorNotMultiple[] = "Data not multiple of Block Size";

// Doubles in the 256-element field: a bit shifted out at the top is folded back with 0x1B, so 0x40
// gives 0x80 and 0x80 gives 0x1B.
constexpr uint8_t XTime(uint8_t a) {
  return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
}

struct Tables {
  std::array<uint8_t, 256> sbox{};
  std::array<uint32_t, 256> t0{}, t1{}, t2{}, t3{};
};

// n must be 1 to 31, since 0 would shift a 32-bit value by 32, which is undefined.
constexpr uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

constexpr Tables MakeTables() {
  Tables tables;
  // Powers and logarithms of the generator 3 give the multiplicative inverses.
  std::array<uint8_t, 256> power{}, log{};
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = x;
    log[x] = static_cast<uint8_t>(i);
    // x ^ XTime(x) is x times 3. The 255 steps visit each nonzero byte once, so log is filled for
    // everything but 0.
    x = static_cast<uint8_t>(x ^ XTime(x));
  }
  for (int i = 0; i < 256; ++i) {
    // The inverse of 3^n is 3^(255 - n). The remainder matters for i = 1, whose log is 0: index
    // 255 is never filled, while index 0 holds the right answer, 1. Zero has no logarithm and maps
    // to 0.
    const uint8_t inverse = i == 0 ? 0 : power[(255 - log[i]) % 255];
    uint8_t s = inverse;
    uint8_t r = inverse;
    // XORs the inverse with itself rotated by 1 to 4 bits. For i = 1 that gives 0x01 ^ 0x02 ^ 0x04
    // ^ 0x08 ^ 0x10 = 0x1F, and the final 0x63 makes the entry 0x7C.
    for (int k = 0; k < 4; ++k) {
      r = static_cast<uint8_t>((r << 1) | (r >> 7));
      s ^= r;
    }
    tables.sbox[i] = static_cast<uint8_t>(s ^ 0x63);
  }
  for (int i = 0; i < 256; ++i) {
    const uint8_t s = tables.sbox[i];
    const uint8_t s2 = XTime(s);
    const uint8_t s3 = static_cast<uint8_t>(s2 ^ s);
    // Column word with row 0 in the high byte: MixColumns' (2, 1, 1, 3) column of row 0.
    const uint32_t t = static_cast<uint32_t>(s2) << 24 | static_cast<uint32_t>(s) << 16 |
                       static_cast<uint32_t>(s) << 8 | s3;
    // For i = 0 the S-box byte is 0x63, doubled 0xC6 and tripled 0xA5, so t0 holds 0xC66363A5 and
    // t1 holds 0xA5C66363. Each table serves one row, so one lookup does both the substitution and
    // the column mixing.
    tables.t0[i] = t;
    tables.t1[i] = RotateRight(t, 8);
    tables.t2[i] = RotateRight(t, 16);
    tables.t3[i] = RotateRight(t, 24);
  }
  return tables;
}

constexpr Tables kTables = MakeTables();
constexpr const std::array<uint8_t, 256>& S = kTables.sbox;
constexpr const std::array<uint32_t, 256>& T0 = kTables.t0;
constexpr const std::array<uint32_t, 256>& T1 = kTables.t1;
constexpr const std::array<uint32_t, 256>& T2 = kTables.t2;
constexpr const std::array<uint32_t, 256>& T3 = kTables.t3;

inline uint32_t LoadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

inline void StoreBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

inline uint32_t SubWord(uint32_t w) {
  return static_cast<uint32_t>(S[w >> 24]) << 24 |
         static_cast<uint32_t>(S[(w >> 16) & 0xFF]) << 16 |
         static_cast<uint32_t>(S[(w >> 8) & 0xFF]) << 8 | S[w & 0xFF];
}

// Rounds by key length (rows) and block length (columns), 16, 24, 32 bytes.
constexpr int32_t kRounds[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};

// 0, 1, 2 for 16, 24, 32; -1 for anything else.
int LengthIndex(int32_t length) {
  switch (length) {
    case 16:
      return 0;
    case 24:
      return 1;
    case 32:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

Rijndael::Rijndael() = default;

Rijndael::~Rijndael() { Wipe(); }

void Rijndael::Wipe() {
  SecureWipe(m_encKey, sizeof(m_encKey));
  SecureWipe(m_chain, sizeof(m_chain));
  SecureWipe(m_work, sizeof(m_work));
}

bool Rijndael::SetKey(const uint8_t* key, const uint8_t* chain, int32_t keyLength,
                      int32_t blockLength) {
  if (!key) {
    m_error = kErrorEmptyKey;
    return false;
  }
  const int keyIndex = LengthIndex(keyLength);
  if (keyIndex < 0) {
    m_error = kErrorKeyLength;
    return false;
  }
  const int blockIndex = LengthIndex(blockLength);
  if (blockIndex < 0) {
    m_error = kErrorBlockLength;
    return false;
  }
  // Has to follow the checks, so that a rejected call leaves the old key usable, and precede the
  // chain copy, which it would otherwise erase.
  Wipe();
  m_keyLength = keyLength;
  m_blockLength = blockLength;
  if (chain) std::memcpy(m_chain, chain, static_cast<size_t>(blockLength));
  m_rounds = kRounds[keyIndex][blockIndex];

  // The key schedule over words with the first byte most significant.
  const int nk = keyLength / 4;
  const int nb = blockLength / 4;
  // One group of block words for the initial XOR and one per round. The largest case, 32-byte
  // blocks with 14 rounds, needs 8 * 15 = 120 words, exactly the size of w.
  const int total = nb * (m_rounds + 1);
  uint32_t w[8 * 15];
  for (int i = 0; i < nk; ++i) w[i] = LoadBe32(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < total; ++i) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      // Rotates the word by one byte, substitutes it and XORs the round constant into the high
      // byte. A 16-byte key with 32-byte blocks comes here 29 times, so the constant is computed
      // by doubling as the loop goes.
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (static_cast<uint32_t>(rcon) << 24);
      rcon = XTime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      // Only 32-byte keys (nk = 8) get this extra substitution, halfway through each group of
      // eight words.
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  // Regroups by block columns, not by key words: with 24-byte blocks, w[6] becomes m_encKey[1][0]
  // whatever the key length.
  for (int i = 0; i < total; ++i) m_encKey[i / nb][i % nb] = w[i];
  SecureWipe(w, sizeof(w));
  m_initialized = true;
  m_error = "";
  return true;
}

void Rijndael::EncryptBlock16(const uint8_t* in, uint8_t* out) {
  uint32_t* a = m_work;
  a[0] = LoadBe32(in) ^ m_encKey[0][0];
  a[1] = LoadBe32(in + 4) ^ m_encKey[0][1];
  a[2] = LoadBe32(in + 8) ^ m_encKey[0][2];
  a[3] = LoadBe32(in + 12) ^ m_encKey[0][3];
  for (int r = 1; r < m_rounds; ++r) {
    const uint32_t* k = m_encKey[r];
    // Each new column takes one byte from each of the four old columns, which performs the row
    // shift. The results stay in locals until all four are done, because the old state is still
    // being read.
    const uint32_t t0 =
        T0[a[0] >> 24] ^ T1[(a[1] >> 16) & 0xFF] ^ T2[(a[2] >> 8) & 0xFF] ^ T3[a[3] & 0xFF] ^ k[0];
    const uint32_t t1 =
        T0[a[1] >> 24] ^ T1[(a[2] >> 16) & 0xFF] ^ T2[(a[3] >> 8) & 0xFF] ^ T3[a[0] & 0xFF] ^ k[1];
    const uint32_t t2 =
        T0[a[2] >> 24] ^ T1[(a[3] >> 16) & 0xFF] ^ T2[(a[0] >> 8) & 0xFF] ^ T3[a[1] & 0xFF] ^ k[2];
    const uint32_t t3 =
        T0[a[3] >> 24] ^ T1[(a[0] >> 16) & 0xFF] ^ T2[(a[1] >> 8) & 0xFF] ^ T3[a[2] & 0xFF] ^ k[3];
    a[0] = t0;
    a[1] = t1;
    a[2] = t2;
    a[3] = t3;
  }
  const uint32_t* k = m_encKey[m_rounds];
  // The last round has no column mixing, so it uses the plain S-box. `& 3` wraps the column: for j
  // = 3 the bytes come from columns 3, 0, 1 and 2.
  for (int j = 0; j < 4; ++j) {
    const uint32_t v = static_cast<uint32_t>(S[a[j] >> 24]) << 24 |
                       static_cast<uint32_t>(S[(a[(j + 1) & 3] >> 16) & 0xFF]) << 16 |
                       static_cast<uint32_t>(S[(a[(j + 2) & 3] >> 8) & 0xFF]) << 8 |
                       S[a[(j + 3) & 3] & 0xFF];
    StoreBe32(out + 4 * j, v ^ k[j]);
  }
  SecureWipe(m_work, sizeof(m_work));
}

void Rijndael::EncryptBlockGeneral(const uint8_t* in, uint8_t* out) {
  const int nb = m_blockLength / 4;
  // Row shifts: (1, 2, 3) for 4 and 6 columns, (1, 3, 4) for 8.
  const int s1 = 1;
  const int s2 = nb == 8 ? 3 : 2;
  const int s3 = nb == 8 ? 4 : 3;
  uint32_t* a = m_work;
  uint32_t t[8];
  for (int j = 0; j < nb; ++j) a[j] = LoadBe32(in + 4 * j) ^ m_encKey[0][j];
  for (int r = 1; r < m_rounds; ++r) {
    for (int j = 0; j < nb; ++j) {
      // With 6 columns, column 5 reads columns 5, 0, 1 and 2; with 8, column 7 reads 7, 0, 2 and
      // 3. t keeps the old state intact until the round is complete.
      t[j] = T0[a[j] >> 24] ^ T1[(a[(j + s1) % nb] >> 16) & 0xFF] ^
             T2[(a[(j + s2) % nb] >> 8) & 0xFF] ^ T3[a[(j + s3) % nb] & 0xFF] ^ m_encKey[r][j];
    }
    std::memcpy(a, t, sizeof(uint32_t) * static_cast<size_t>(nb));
  }
  for (int j = 0; j < nb; ++j) {
    const uint32_t v = static_cast<uint32_t>(S[a[j] >> 24]) << 24 |
                       static_cast<uint32_t>(S[(a[(j + s1) % nb] >> 16) & 0xFF]) << 16 |
                       static_cast<uint32_t>(S[(a[(j + s2) % nb] >> 8) & 0xFF]) << 8 |
                       S[a[(j + s3) % nb] & 0xFF];
    StoreBe32(out + 4 * j, v ^ m_encKey[m_rounds][j]);
  }
  SecureWipe(t, sizeof(t));
  SecureWipe(m_work, sizeof(m_work));
}

bool Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) {
  if (!m_initialized) {
    m_error = kErrorNotInitialized;
    return false;
  }
  if (m_blockLength == 16) {
    EncryptBlock16(in, out);
  } else {
    EncryptBlockGeneral(in, out);
  }
  m_error = "";
  return true;
}

bool Rijndael::EncryptBuffer(const uint8_t* in, uint8_t* out, size_t length, int32_t mode) {
  if (!m_initialized) {
    m_error = kErrorNotInitialized;
    return false;
  }
  const size_t block = static_cast<size_t>(m_blockLength);
  if (length == 0 || length % block != 0) {
    m_error = kErrorNotMultiple;
    return false;
  }
  uint8_t temp[32];
  for (size_t offset = 0; offset < length; offset += block) {
    const uint8_t* src = in + offset;
    uint8_t* dst = out + offset;
    switch (mode) {
      case CBC:
        for (size_t i = 0; i < block; ++i) temp[i] = static_cast<uint8_t>(src[i] ^ m_chain[i]);
        // The result can be ignored, since the only failure, a missing key, was ruled out above.
        EncryptBlock(temp, dst);
        std::memcpy(m_chain, dst, block);
        break;
      case CFB:
        // Encrypts the previous ciphertext block and XORs the data with it. Going through temp
        // keeps src readable when both buffers are the same.
        EncryptBlock(m_chain, temp);
        for (size_t i = 0; i < block; ++i) dst[i] = static_cast<uint8_t>(temp[i] ^ src[i]);
        std::memcpy(m_chain, dst, block);
        break;
      default:
        EncryptBlock(src, dst);
        break;
    }
  }
  SecureWipe(temp, sizeof(temp));
  m_error = "";
  return true;
}
