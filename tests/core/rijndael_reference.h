// A textbook, byte-at-a-time Rijndael encryption used only as the tests' independent reference:
// S-box from brute-force field inverses, ShiftRows/MixColumns on a 4 x Nb state, byte-wise key
// expansion. Deliberately shares nothing with the client's table-driven cipher.
#pragma once

#include <cstdint>
#include <vector>

namespace refrijndael {

inline uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    b >>= 1;
  }
  return product;
}

inline uint8_t SBox(uint8_t x) {
  uint8_t inverse = 0;
  for (int c = 1; c < 256 && x; ++c) {
    if (Mul(x, static_cast<uint8_t>(c)) == 1) {
      inverse = static_cast<uint8_t>(c);
      break;
    }
  }
  // Affine map: bit i = b_i ^ b_(i+4) ^ b_(i+5) ^ b_(i+6) ^ b_(i+7) ^ c_i, c = 0x63.
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) {
    int bit = ((inverse >> i) ^ (inverse >> ((i + 4) % 8)) ^ (inverse >> ((i + 5) % 8)) ^
               (inverse >> ((i + 6) % 8)) ^ (inverse >> ((i + 7) % 8)) ^ (0x63 >> i)) &
              1;
    out = static_cast<uint8_t>(out | (bit << i));
  }
  return out;
}

// Encrypts one block of nb*4 bytes with a key of nk*4 bytes (nb, nk each 4, 6 or 8).
inline std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& key,
                                    const std::vector<uint8_t>& block) {
  const int nk = static_cast<int>(key.size()) / 4;
  const int nb = static_cast<int>(block.size()) / 4;
  const int nr = (nk > nb ? nk : nb) + 6;
  uint8_t sbox[256];
  for (int i = 0; i < 256; ++i) sbox[i] = SBox(static_cast<uint8_t>(i));

  // Expanded key as bytes: word i is w[4i..4i+3].
  std::vector<uint8_t> w(static_cast<size_t>(4 * nb * (nr + 1)));
  for (size_t i = 0; i < key.size(); ++i) w[i] = key[i];
  uint8_t rcon = 1;
  for (int i = nk; i < nb * (nr + 1); ++i) {
    uint8_t t[4] = {w[4 * (i - 1)], w[4 * (i - 1) + 1], w[4 * (i - 1) + 2], w[4 * (i - 1) + 3]};
    if (i % nk == 0) {
      const uint8_t first = t[0];
      t[0] = static_cast<uint8_t>(sbox[t[1]] ^ rcon);
      t[1] = sbox[t[2]];
      t[2] = sbox[t[3]];
      t[3] = sbox[first];
      rcon = Mul(rcon, 2);
    } else if (nk > 6 && i % nk == 4) {
      for (uint8_t& b : t) b = sbox[b];
    }
    for (int k = 0; k < 4; ++k) w[4 * i + k] = static_cast<uint8_t>(w[4 * (i - nk) + k] ^ t[k]);
  }

  // state[r][c] = byte 4c + r of the block.
  uint8_t state[4][8];
  for (int c = 0; c < nb; ++c)
    for (int r = 0; r < 4; ++r) state[r][c] = block[static_cast<size_t>(4 * c + r)];
  auto addRoundKey = [&](int round) {
    for (int c = 0; c < nb; ++c)
      for (int r = 0; r < 4; ++r) state[r][c] ^= w[static_cast<size_t>(4 * (round * nb + c) + r)];
  };
  const int shift[3][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3, 4}};
  const int* shifts = shift[(nb - 4) / 2];

  addRoundKey(0);
  for (int round = 1; round <= nr; ++round) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < nb; ++c) state[r][c] = sbox[state[r][c]];
    for (int r = 1; r < 4; ++r) {
      uint8_t row[8];
      for (int c = 0; c < nb; ++c) row[c] = state[r][(c + shifts[r]) % nb];
      for (int c = 0; c < nb; ++c) state[r][c] = row[c];
    }
    if (round != nr) {
      for (int c = 0; c < nb; ++c) {
        const uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
        state[0][c] = static_cast<uint8_t>(Mul(a0, 2) ^ Mul(a1, 3) ^ a2 ^ a3);
        state[1][c] = static_cast<uint8_t>(a0 ^ Mul(a1, 2) ^ Mul(a2, 3) ^ a3);
        state[2][c] = static_cast<uint8_t>(a0 ^ a1 ^ Mul(a2, 2) ^ Mul(a3, 3));
        state[3][c] = static_cast<uint8_t>(Mul(a0, 3) ^ a1 ^ a2 ^ Mul(a3, 2));
      }
    }
    addRoundKey(round);
  }
  std::vector<uint8_t> out(block.size());
  for (int c = 0; c < nb; ++c)
    for (int r = 0; r < 4; ++r) out[static_cast<size_t>(4 * c + r)] = state[r][c];
  return out;
}

}  // namespace refrijndael
