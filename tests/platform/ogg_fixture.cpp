#include "ogg_fixture.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace platform_test {
namespace {

bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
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

}  // namespace platform_test
