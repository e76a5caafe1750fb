// Descrambling of archive entries and older directory paths: the block transform T (one DES round
// with a zero subkey, its own inverse) applied in head, mixed and path modes; plus the scrambling
// that the archive writer needs, and the DES primitives T is made of.
#pragma once

#include <cstdint>

// Head mode: copies the input and replaces its first blocks by T of them. Always true.
bool DecodeArchiveHead(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t* outLength);
// Mixed mode with the cycle chosen from `digitCount` (the decimal digits of the compressed size).
// False without writing when a pointer is missing. A trailing partial block is copied unchanged.
bool DecodeArchiveBlocks(const uint8_t* input, uint32_t length, uint8_t* output,
                         uint32_t* outLength, uint32_t digitCount);
// Mixed mode with an explicit cycle (1: every block; the path mode of the older directory).
bool DecodeArchiveBlocksWithCycle(const uint8_t* input, uint32_t length, uint8_t* output,
                                  uint32_t cycle);

// The inverse of mixed mode (head mode and path mode are their own inverse).
bool EncodeArchiveBlocks(const uint8_t* input, uint32_t length, uint8_t* output,
                         uint32_t digitCount);

namespace des {
// Blocks as 64-bit numbers, bit 1 of the standard being the most significant bit.
uint64_t InitialPermutation(uint64_t block);
uint64_t FinalPermutation(uint64_t block);
// The cipher function f(R, K) with a 48-bit subkey (low 48 bits of `subkey`).
uint32_t CipherFunction(uint32_t right, uint64_t subkey);
// The block transform T: IP, L ^= f(R, 0), no swap, IP inverse.
void TransformBlock(const uint8_t in[8], uint8_t out[8]);
}  // namespace des
