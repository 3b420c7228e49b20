#include "ogg_fixture.h"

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

}  // namespace platform_test
