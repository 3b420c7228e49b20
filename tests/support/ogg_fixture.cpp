#include "support/ogg_fixture.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace platform_test {
namespace {

bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first, starting at 0.
std::uint32_t PageCrc(const unsigned char* bytes, size_t size) {
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void PutLittle(unsigned char* at, unsigned long long value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

std::string WriteOgg(const std::string& path, int rate, int channels, int frames,
                     const std::function<float(int frame, int channel)>& sample) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return {};
    vorbis_info info;
    vorbis_info_init(&info);
    bool ok = vorbis_encode_init_vbr(&info, channels, rate, 0.6f) == 0;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    if (ok) {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        ogg_page page;
        while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page);
        constexpr int kChunk = 1024;
        for (int at = 0; ok; at += kChunk) {
            int count = std::min(kChunk, frames - at);
            if (count > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, count);
                for (int c = 0; c < channels; ++c) {
                    for (int i = 0; i < count; ++i) buffer[c][i] = sample(at + i, c);
                }
            }
            vorbis_analysis_wrote(&dsp, std::max(count, 0));  // 0 ends the stream
            ogg_packet packet;
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ok && ogg_stream_pageout(&stream, &page) != 0) ok = WritePage(file, page);
                }
            }
            if (count <= 0) {
                while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page);
                break;
            }
        }
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok = std::fclose(file) == 0 && ok;
    return ok ? path : std::string();
}

std::string WriteTone(const std::string& path, int rate, int channels, int frames, float amplitude,
                      float frequency) {
    return WriteOgg(path, rate, channels, frames, [=](int frame, int) {
        return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * frame / rate));
    });
}

bool DamageOgg(const std::string& path, long rate, long long lastGranule) {
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Page boundaries: a 27-byte header, the segment table, then the body.
    std::vector<std::pair<size_t, size_t>> pages;  // start, size
    for (size_t at = 0; at + 27 <= bytes.size();) {
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS") == false) return false;
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) return false;
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += bytes[at + 27 + i];
        pages.emplace_back(at, size);
        at += size;
    }
    if (pages.empty()) return false;
    const size_t firstBody = pages[0].first + 27 + bytes[pages[0].first + 26];
    if (firstBody + 16 > bytes.size() || bytes[firstBody] != 1) return false;
    if (rate > 0) PutLittle(&bytes[firstBody + 12], static_cast<unsigned long>(rate), 4);
    if (lastGranule >= 0)
        PutLittle(&bytes[pages.back().first + 6], static_cast<unsigned long long>(lastGranule), 8);
    for (const auto& [start, size] : pages) {
        PutLittle(&bytes[start + 22], 0, 4);
        PutLittle(&bytes[start + 22], PageCrc(&bytes[start], size), 4);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string WriteLongSilence(const std::string& path, int rate, long long seconds) {
    const std::string sample = path + ".short";
    if (WriteOgg(sample, rate, 1, rate * 2, [](int, int) { return 0.0f; }).empty()) return {};
    std::ifstream in(sample, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(sample.c_str());

    // The short stream's packets.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state in_stream;
    bool started = false;
    std::vector<std::vector<unsigned char>> packets;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&in_stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&in_stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in_stream, &packet) == 1) {
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    if (started) ogg_stream_clear(&in_stream);
    ogg_sync_clear(&sync);
    if (packets.size() < 8) return {};

    // The block size of the repeated packet, from the headers.
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    auto asPacket = [](std::vector<unsigned char>& data, long number) {
        ogg_packet packet{};
        packet.packet = data.data();
        packet.bytes = static_cast<long>(data.size());
        packet.b_o_s = number == 0;
        packet.packetno = number;
        packet.granulepos = number < 3 ? 0 : -1;
        return packet;
    };
    bool ok = true;
    for (long i = 0; i < 3 && ok; ++i) {
        ogg_packet header = asPacket(packets[static_cast<size_t>(i)], i);
        ok = vorbis_synthesis_headerin(&info, &comment, &header) == 0;
    }
    std::vector<unsigned char>& middle = packets[packets.size() / 2];
    ogg_packet probe = asPacket(middle, 3);
    const long block = ok ? vorbis_packet_blocksize(&info, &probe) : -1;
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (block <= 0) return {};

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return {};
    ogg_stream_state out;
    ogg_stream_init(&out, 7);
    for (long i = 0; i < 3; ++i) {
        ogg_packet header = asPacket(packets[static_cast<size_t>(i)], i);
        ogg_stream_packetin(&out, &header);
        if (i == 0 || i == 2) {
            while (ok && ogg_stream_flush(&out, &page) != 0) ok = WritePage(file, page);
        }
    }
    // The first audio packet gives no samples, each one after it half a block.
    const long long total = seconds * rate;
    const long long count = total / (block / 2) + 1;
    for (long long n = 0; n < count && ok; ++n) {
        ogg_packet packet = asPacket(middle, 3 + static_cast<long>(n));
        packet.granulepos = n * (block / 2);
        packet.e_o_s = n + 1 == count;
        ogg_stream_packetin(&out, &packet);
        while (ok && ogg_stream_pageout(&out, &page) != 0) ok = WritePage(file, page);
    }
    while (ok && ogg_stream_flush(&out, &page) != 0) ok = WritePage(file, page);
    ogg_stream_clear(&out);
    ok = std::fclose(file) == 0 && ok;
    return ok ? path : std::string();
}

}  // namespace platform_test
