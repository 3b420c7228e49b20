// The OGG Vorbis loader: the input is loaded as a sound and through the one-shot slot, and mixed.
//
// An input that starts with "LONG" describes a long sound in few bytes: after the four letters come the end
// position to declare on the last page (8 bytes, little-endian), how many times to repeat the middle audio
// packet (4 bytes, little-endian, at most 2^22), and the OGG file itself. The stream is rewritten with that
// many copies of the packet appended and the declared end on its last page, so that a few KB of input can
// stand for minutes of sound at any rate, decoded or declared.
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/testing.h"
#include "fuzz/harness.h"

namespace {

constexpr std::size_t kLongHeader = 4 + 8 + 4;
constexpr std::uint32_t kMaxRepeats = 1u << 22;

std::uint64_t Little(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{p[i]} << (8 * i);
    return value;
}

void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// The stream's packets, rewritten with `repeats` copies of the middle audio packet before the last one, and
// `end` as the granule position of the last packet. Empty when the input holds no stream to rewrite.
std::string Lengthen(const std::uint8_t* data, std::size_t size, std::int64_t end, std::uint32_t repeats) {
    // libogg hands out no buffer for nothing, and copying nothing into no buffer is still undefined.
    if (size == 0) return {};
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    std::vector<std::vector<unsigned char>> packets;
    ogg_stream_state in;
    bool started = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            started = true;
        }
        if (ogg_stream_pagein(&in, &page) != 0) continue;
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1)
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    if (started) ogg_stream_clear(&in);
    ogg_sync_clear(&sync);
    if (packets.size() < 4) return {};

    std::string out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    const std::size_t middle = 3 + (packets.size() - 3) / 2;
    const std::size_t total = packets.size() + repeats;
    for (std::size_t n = 0; n < total; ++n) {
        std::vector<unsigned char>& bytes = n < packets.size() - 1 ? packets[n]
                                            : n + 1 == total       ? packets.back()
                                                                   : packets[middle];
        ogg_packet packet{};
        packet.packet = bytes.data();
        packet.bytes = static_cast<long>(bytes.size());
        packet.b_o_s = n == 0;
        packet.e_o_s = n + 1 == total;
        packet.packetno = static_cast<ogg_int64_t>(n);
        // Half a long block per packet is as good a guess as any; the last one declares the end.
        packet.granulepos = n < 3 ? 0 : n + 1 == total ? end : static_cast<ogg_int64_t>((n - 3) * 1024);
        ogg_stream_packetin(&stream, &packet);
        while ((n < 3 ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
            Append(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
    ogg_stream_clear(&stream);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    std::string path;
    if (size >= kLongHeader && std::memcmp(data, "LONG", 4) == 0) {
        const auto end = static_cast<std::int64_t>(Little(data + 4, 8));
        const auto repeats =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(Little(data + 12, 4), kMaxRepeats));
        const std::string stream = Lengthen(data + kLongHeader, size - kLongHeader, end, repeats);
        path =
            fuzz::PutFile("input.ogg", reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    } else {
        path = fuzz::PutFile("input.ogg", data, size);
    }
    static std::vector<std::int16_t> buffer(2 * 4096);
    const int sound = LoadSound(path.c_str());
    StartSound(sound, kPlayLoop, true);
    SetSoundVolume(128, sound);
    platform_testing::MixAudio(buffer.data(), 4096);
    PlaySoundFromFile(path.c_str(), kPlayBackground);
    platform_testing::MixAudio(buffer.data(), 4096);
    fuzz::ReleaseAll();
    return 0;
}
