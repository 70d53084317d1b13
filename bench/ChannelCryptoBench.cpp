// The channel's own SM4-CBC beside OpenSSL's SM4-CBC on the same 64 KiB buffers, in one run,
// so the ratio holds on a noisy machine. Ours must be at least as fast in both directions.
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

struct Material {
    Sm4Key key{};
    Sm4Block iv{};
    std::vector<BYTE> data = std::vector<BYTE>(kBufferSize);
    Material()
    {
        RAND_bytes(key.data(), static_cast<int>(key.size()));
        RAND_bytes(iv.data(), static_cast<int>(iv.size()));
        RAND_bytes(data.data(), static_cast<int>(data.size()));
    }
};

void OursCbcEncrypt(benchmark::State& state)
{
    Material m;
    const Sm4Cipher cipher(m.key);
    std::vector<BYTE> out(kBufferSize);
    for (auto _ : state) {
        if (!cipher.CbcEncrypt(m.iv, m.data, out))
            state.SkipWithError("encrypt refused");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferSize);
}

void OursCbcDecrypt(benchmark::State& state)
{
    Material m;
    const Sm4Cipher cipher(m.key);
    for (auto _ : state) {
        // In place, as the channel deciphers a received body; the buffer's content does not
        // change the work done.
        if (!cipher.CbcDecrypt(m.iv, m.data))
            state.SkipWithError("decrypt refused");
        benchmark::DoNotOptimize(m.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferSize);
}

void OpenSslCbc(benchmark::State& state, int encrypt)
{
    Material m;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::vector<BYTE> out(kBufferSize + 16);
    for (auto _ : state) {
        // A fresh initialisation per buffer, as the channel starts every packet from the vector.
        int n = 0;
        if (EVP_CipherInit_ex(ctx.get(), EVP_sm4_cbc(), nullptr, m.key.data(), m.iv.data(), encrypt) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
            EVP_CipherUpdate(ctx.get(), out.data(), &n, m.data.data(), static_cast<int>(kBufferSize)) != 1)
            state.SkipWithError("OpenSSL failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferSize);
}

void OpenSslCbcEncrypt(benchmark::State& state)
{
    OpenSslCbc(state, 1);
}

void OpenSslCbcDecrypt(benchmark::State& state)
{
    OpenSslCbc(state, 0);
}

}  // namespace

BENCHMARK(OursCbcEncrypt);
BENCHMARK(OpenSslCbcEncrypt);
BENCHMARK(OursCbcDecrypt);
BENCHMARK(OpenSslCbcDecrypt);

BENCHMARK_MAIN();
