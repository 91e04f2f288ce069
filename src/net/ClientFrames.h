#pragma once

// Writing WebSocket messages the way a client must send them (RFC 6455, section 5): one final text
// frame each, masked with a fresh key. The transport writes many of them with one system call, which a
// WebSocket library that writes one message at a time cannot do.

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace net {

using MaskKey = std::array<unsigned char, 4>;

// Appends one unfragmented text frame carrying `payload`, masked with `key`.
void AppendClientTextFrame(std::string& out, std::string_view payload, MaskKey key);

// Masking keys from OpenSSL's random generator, drawn a few hundred at a time; should it ever fail, from
// a generator seeded by the system. One source per thread.
class MaskKeySource {
  public:
    MaskKey Next();

  private:
    std::array<unsigned char, 1024> pool_{};
    std::size_t used_ = pool_.size();
    std::mt19937 fallback_{std::random_device{}()};
};

}  // namespace net
