// The Rijndael block cipher (encryption only) for 16-, 24- and 32-byte keys and blocks; with
// 16-byte blocks it is AES.
#pragma once

#include <cstddef>
#include <cstdint>

// Every operation checks its arguments before it changes anything and returns false on misuse,
// with the message text in GetError(); an object whose SetKey fails keeps its previous key.
class Rijndael {
 public:
  // Modes of EncryptBuffer; any other value is treated as ECB.
  enum Mode : int32_t { ECB = 0, CBC = 1, CFB = 2 };

  Rijndael();
  virtual ~Rijndael();  // wipes the round keys, the chain block and the work words

  // Lengths in bytes, each 16, 24 or 32. `chain` supplies blockLength bytes of the CBC/CFB
  // running value (null: zeros). Errors, checked in this order: "Empty key",
  // "Incorrect key length", "Incorrect block length".
  bool SetKey(const uint8_t* key, const uint8_t* chain, int32_t keyLength, int32_t blockLength);
  // One block of the block length; "Object not Initialized" before a successful SetKey.
  bool EncryptBlock(const uint8_t* in, uint8_t* out);
  // Whole blocks only: "Data not multiple of Block Size" for a length of 0 or with a partial
  // final block (nothing is written then). in and out may be the same buffer. The chain block
  // carries over from call to call; only SetKey sets it again.
  bool EncryptBuffer(const uint8_t* in, uint8_t* out, size_t length, int32_t mode);

  // The text of the last error, or "" when the last operation succeeded.
  const char* GetError() const { return m_error; }

 private:
  void EncryptBlock16(const uint8_t* in, uint8_t* out);
  void EncryptBlockGeneral(const uint8_t* in, uint8_t* out);
  void Wipe();

  bool m_initialized = false;
  int32_t m_keyLength = 0;
  int32_t m_blockLength = 0;
  int32_t m_rounds = 0;
  uint32_t m_encKey[15][8] = {};  // round 0..m_rounds, one word per 4 bytes of block
  uint8_t m_chain[32] = {};
  uint32_t m_work[8] = {};
  const char* m_error = "";
};
