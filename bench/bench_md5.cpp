// MD5 throughput: MD5Context against OpenSSL's MD5 (when found) over the same buffers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/crypto/md5_context.h"

#if defined(QF_HAVE_OPENSSL)
#include <openssl/evp.h>
#endif

namespace {

// Makes the input that both benchmarks hash, built before timing starts. Byte i is (i * 131 + 7)
// mod 256, so it begins 7, 138, 13 and is the same on every run.
std::vector<uint8_t> Message(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void BM_Md5Context(benchmark::State& state) {
  const auto message = Message(static_cast<size_t>(state.range(0)));
  uint8_t digest[16];
  for (auto _ : state) {
    // A new context for each pass, so its construction is part of the measured time.
    MD5Context context;
    context.Update(message.data(), static_cast<int32_t>(message.size()));
    context.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Padding counts at small sizes: 16 bytes fit one 64-byte block, while 64 bytes need two.
BENCHMARK(BM_Md5Context)->Arg(16)->Arg(64)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

#if defined(QF_HAVE_OPENSSL)
void BM_OpenSslMd5(benchmark::State& state) {
  const auto message = Message(static_cast<size_t>(state.range(0)));
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // Allocated once outside the timed loop; EVP_DigestInit_ex resets it for each pass.
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const EVP_MD* md5 = EVP_md5();
  for (auto _ : state) {
    EVP_DigestInit_ex(context, md5, nullptr);
    EVP_DigestUpdate(context, message.data(), message.size());
    EVP_DigestFinal_ex(context, digest, &size);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(context);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Keep these sizes equal to BM_Md5Context's, or the rows no longer pair up.
BENCHMARK(BM_OpenSslMd5)->Arg(16)->Arg(64)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);
#endif

}  // namespace

BENCHMARK_MAIN();
