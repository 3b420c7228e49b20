/*
 * Turns a save record into its flat bytes and back. One template walks the scene name, then active
 * and shown of each object, then owned of each item, so writing and reading share a single field
 * order. ParseRecord refuses input that is too short before reading it, and a scene name the game
 * does not know after reading it.
 */
#include "stage/save_record.h"

#include <algorithm>
#include <cstring>

#include "world/content.h"

namespace save_record {
namespace {

// The layout, once, for both directions: a writer and a reader walk the same fields in the same order.
template <class Io, class R>
void Fields(Io& io, R& record) {
    io.name(record.scene);
    for (auto& object : record.objects) {
        io.int32(object.active);
        io.int32(object.shown);
    }
    for (auto& owned : record.owned) io.int32(owned);
}

class Writer {
  public:
    Writer() { bytes_.reserve(kRecordSize); }
    void name(const std::string& scene) {
        // A name longer than 255 bytes is cut to 255, so the field's last byte is always zero; a
        // 10-byte name is followed by 246 zero bytes.
        const std::size_t size = std::min(scene.size(), kSceneNameSize - 1);
        bytes_.append(scene, 0, size);
        bytes_.append(kSceneNameSize - size, '\0');
    }
    void int32(std::int32_t value) {
        const auto u = static_cast<std::uint32_t>(value);
        // Least significant byte first: -2 (0xFFFFFFFE) is written as FE FF FF FF.
        for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>((u >> shift) & 0xFF);
    }
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// Reads from at least kRecordSize bytes.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : in_(reinterpret_cast<const unsigned char*>(bytes.data())) {}
    void name(std::string& scene) {
        const auto* text = reinterpret_cast<const char*>(in_);
        // strnlen stops at the first zero byte or after 255 bytes, so a field with no zero byte
        // still yields at most 255 bytes.
        scene.assign(text, strnlen(text, kSceneNameSize - 1));
        in_ += kSceneNameSize;
    }
    void int32(std::int32_t& value) {
        std::uint32_t u = 0;
        // Builds the value from the fourth byte down, so FE FF FF FF reads back as 0xFFFFFFFE,
        // that is -2.
        for (int i = 3; i >= 0; --i) u = (u << 8) | in_[i];
        value = static_cast<std::int32_t>(u);
        in_ += 4;
    }

  private:
    const unsigned char* in_;
};

bool IsSceneName(const std::string& name) {
    const auto& names = SceneNames();
    return std::any_of(names.begin(), names.end(), [&](const char* scene) { return name == scene; });
}

}  // namespace

std::optional<Record> ParseRecord(std::string_view bytes, std::string* why) {
    // Checked before the Reader is made, because the Reader walks kRecordSize bytes without any
    // bounds check of its own.
    if (bytes.size() < kRecordSize) {
        if (why != nullptr)
            *why = "has the wrong size for a save (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    Record record;
    Reader reader(bytes);
    Fields(reader, record);
    if (!IsSceneName(record.scene)) {
        if (why != nullptr) *why = "names no scene of the game";
        return std::nullopt;
    }
    return record;
}

std::string WriteRecord(const Record& record) {
    Writer writer;
    Fields(writer, record);
    return writer.take();
}

}  // namespace save_record
