/*
 * Builds masked WebSocket text frames and supplies their four-byte keys. Each frame is appended
 * behind whatever the buffer already holds, so several can be gathered for one write.
 */
#include "net/ClientFrames.h"

#include <cstdint>
#include <cstring>

#include <openssl/rand.h>

namespace net {

void AppendClientTextFrame(std::string& out, std::string_view payload, MaskKey key) {
    constexpr unsigned char kFinalText = 0x81;
    constexpr unsigned char kMasked = 0x80;
    const std::uint64_t size = payload.size();
    // The longest header takes 2 bytes, 8 of extended length and 4 of key: 14.
    unsigned char header[14];
    std::size_t length = 0;
    header[length++] = kFinalText;
    if (size < 126) {
        header[length++] = static_cast<unsigned char>(kMasked | size);
    } else if (size <= 0xFFFF) {
        // 126 announces a 16-bit length, high byte first: 300 bytes are sent as 0x01, 0x2C.
        header[length++] = kMasked | 126;
        header[length++] = static_cast<unsigned char>(size >> 8);
        header[length++] = static_cast<unsigned char>(size);
    } else {
        header[length++] = kMasked | 127;
        for (int shift = 56; shift >= 0; shift -= 8)
            header[length++] = static_cast<unsigned char>(size >> shift);
    }
    std::memcpy(header + length, key.data(), key.size());
    length += key.size();

    std::size_t start = out.size();
    out.resize(start + length + payload.size());
    // Taken after the resize, which may move the buffer; for the same reason `payload` must not
    // point into `out`.
    char* to = out.data() + start;
    std::memcpy(to, header, length);
    to += length;
    // Eight bytes at a time with the key repeated, then the rest byte by byte.
    std::uint64_t wideKey;
    for (std::size_t i = 0; i < sizeof wideKey; ++i)
        reinterpret_cast<unsigned char*>(&wideKey)[i] = key[i % 4];
    std::size_t i = 0;
    for (; i + 8 <= payload.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, payload.data() + i, 8);
        chunk ^= wideKey;
        std::memcpy(to + i, &chunk, 8);
    }
    // Here i is a multiple of 8, so i % 4 carries the key on in step: 13 bytes leave 8 to 12,
    // starting at key[0].
    for (; i < payload.size(); ++i) to[i] = static_cast<char>(payload[i] ^ key[i % 4]);
}

MaskKey MaskKeySource::Next() {
    MaskKey key;
    // `used_` starts at the pool's size, so the first call fills it; 1024 bytes then serve 256
    // keys.
    if (used_ + key.size() > pool_.size()) {
        if (RAND_bytes(pool_.data(), static_cast<int>(pool_.size())) != 1) {
            for (auto& byte : pool_) byte = static_cast<unsigned char>(fallback_());
        }
        used_ = 0;
    }
    std::memcpy(key.data(), pool_.data() + used_, key.size());
    used_ += key.size();
    return key;
}

}  // namespace net
