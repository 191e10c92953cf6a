// The request body encoder's cost per byte on 8 MiB: Aes::encrypt against a
// bare EVP aes-256-ctr pass over the same bytes (each into a fresh output
// buffer), and SimpleHttpRequest::encodeBody of kind 13 (salt, AES-256-CTR,
// base64) against the bare pass followed by the base64 encoder. The ratios of
// the paired throughputs are what the encoder itself costs.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "dravel/fw/crypt/Aes.h"
#include "dravel/fw/net/SimpleHttpRequest.h"
#include "dravel/fw/util/Base64.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBodyBytes = 8u << 20;
const Bytes kPassphrase = {'b', 'e', 'n', 'c', 'h'};
constexpr std::uint8_t kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

Bytes benchBody()
{
    Bytes body(kBodyBytes);
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    }
    return body;
}

// A fresh output as Aes::encrypt makes one, so both sides pay for it.
Bytes bareCtr(EVP_CIPHER_CTX* context, const dravel::fw::crypt::Aes& keys, const Bytes& input)
{
    Bytes out(input.size());
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_ctr(), nullptr, keys.key().data(), keys.iv().data());
    EVP_EncryptUpdate(context, out.data(), &written, input.data(), static_cast<int>(input.size()));
    EVP_EncryptFinal_ex(context, out.data() + written, &last);
    return out;
}

dravel::fw::crypt::Aes& benchCipher()
{
    static dravel::fw::crypt::Aes cipher;
    static const bool ready = cipher.setKeySeedAndSalt(kPassphrase, kSalt, sizeof(kSalt));
    (void)ready;
    return cipher;
}

void AesEncrypt8MiB(benchmark::State& state)
{
    const Bytes body = benchBody();
    dravel::fw::crypt::Aes& cipher = benchCipher();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.encrypt(body));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(AesEncrypt8MiB)->Unit(benchmark::kMillisecond);

void BareEvpCtr8MiB(benchmark::State& state)
{
    const Bytes body = benchBody();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareCtr(context, benchCipher(), body));
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BareEvpCtr8MiB)->Unit(benchmark::kMillisecond);

void EncodeBodyKind13_8MiB(benchmark::State& state)
{
    const Bytes body = benchBody();
    dravel::fw::net::SimpleHttpRequest::Salt salt{};
    std::copy(std::begin(kSalt), std::end(kSalt), salt.begin());
    for (auto _ : state) {
        state.PauseTiming();
        dravel::fw::net::SimpleHttpRequest request;
        request.encoding = dravel::fw::net::kBodyEncryptedBase64;
        request.encryptMode = static_cast<std::int32_t>(dravel::fw::net::HttpDataEncryptMode::AES256_CTR);
        request.key = kPassphrase;
        request.body = body;
        state.ResumeTiming();
        request.encodeBodyWithSalt(salt);
        benchmark::DoNotOptimize(request.body.data());
        state.PauseTiming();
        request = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(EncodeBodyKind13_8MiB)->Unit(benchmark::kMillisecond);

// Set up and torn down as the request above (a fresh copy of the body, every
// result freed outside the timing), so both see the allocator alike.
void BareEvpCtrThenBase64_8MiB(benchmark::State& state)
{
    const Bytes body = benchBody();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        state.PauseTiming();
        Bytes input = body;
        state.ResumeTiming();
        Bytes cipher = bareCtr(context, benchCipher(), input);
        std::string text = dravel::fw::Base64::encodeToString(cipher.data(), cipher.size());
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        input = {};
        cipher = {};
        text = {};
        state.ResumeTiming();
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BareEvpCtrThenBase64_8MiB)->Unit(benchmark::kMillisecond);

} // namespace
