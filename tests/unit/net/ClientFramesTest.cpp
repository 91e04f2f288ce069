#include "net/ClientFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Reads back one client frame as a server would: the header, the length in its shortest form, the key,
// and the unmasked payload. Empty when the frame is malformed.
std::optional<std::string> ReadClientFrame(std::string_view frame, net::MaskKey key) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(frame.at(i)); };
    if (byte(0) != 0x81 || (byte(1) & 0x80) == 0) return std::nullopt;  // final text frame, masked
    std::uint64_t length = byte(1) & 0x7F;
    std::size_t at = 2;
    if (length == 126) {
        length = (byte(2) << 8) | byte(3);
        if (length < 126) return std::nullopt;
        at = 4;
    } else if (length == 127) {
        length = 0;
        for (int i = 0; i < 8; ++i) length = (length << 8) | byte(2 + i);
        if (length <= 0xFFFF) return std::nullopt;
        at = 10;
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (byte(at + i) != key[i]) return std::nullopt;
    at += 4;
    if (frame.size() != at + length) return std::nullopt;
    std::string payload(frame.substr(at));
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ key[i % 4]);
    return payload;
}

TEST(ClientFrames, EveryLengthFormReadsBackAsThePayload) {
    const net::MaskKey key = {0x12, 0xA5, 0x00, 0xFF};
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 125u, 126u, 127u, 65535u, 65536u, 70001u}) {
        std::string payload;
        for (std::size_t i = 0; i < size; ++i) payload += static_cast<char>('a' + i % 26);
        std::string out = "before";
        net::AppendClientTextFrame(out, payload, key);
        ASSERT_EQ(out.substr(0, 6), "before") << size;
        EXPECT_EQ(ReadClientFrame(std::string_view(out).substr(6), key), payload) << size;
    }
}

TEST(ClientFrames, KeysChangeFromFrameToFrame) {
    net::MaskKeySource keys;
    net::MaskKey first = keys.Next();
    int same = 0;
    for (int i = 0; i < 2000; ++i) same += keys.Next() == first;  // across several refills of the pool
    EXPECT_LE(same, 1);
}

}  // namespace
