#include "stage/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "story/inventory.h"
#include "world/world.h"

namespace save_file {
namespace {

void PutInt(std::vector<unsigned char>& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(u >> shift));
}

std::int32_t GetInt(const unsigned char* in) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
    return static_cast<std::int32_t>(u);
}

std::size_t RecordSize(const World& world, const Inventory& inventory) {
    return kSceneNameSize + 8 * world.objects.size() + 4 * inventory.items.size();
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory) {
    std::vector<unsigned char> out(kSceneNameSize, 0);
    // The name keeps at most 255 bytes so that the field always ends with a zero byte.
    std::memcpy(out.data(), world.currentScene.data(),
                std::min(world.currentScene.size(), kSceneNameSize - 1));
    for (const auto& [key, object] : world.objects) {
        PutInt(out, object->active);
        PutInt(out, object->shown);
    }
    for (const auto& [key, item] : inventory.items) PutInt(out, item->owned);
    return out;
}

bool Write(const World& world, const Inventory& inventory, const std::string& path) {
    const std::vector<unsigned char> record = Serialise(world, inventory);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, record) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool Restore(World& world, Inventory& inventory, const std::string& path) {
    const std::size_t size = RecordSize(world, inventory);
    std::vector<unsigned char> record(size);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const std::size_t got = std::fread(record.data(), 1, size, file);
    std::fclose(file);
    // A directory, an empty or a cut-off file restores nothing rather than half a game.
    if (got != size) return false;

    const auto* name = reinterpret_cast<const char*>(record.data());
    world.currentScene.assign(name, strnlen(name, kSceneNameSize - 1));
    const unsigned char* in = record.data() + kSceneNameSize;
    for (auto& [key, object] : world.objects) {
        object->active = GetInt(in);
        object->shown = GetInt(in + 4);
        in += 8;
    }
    for (auto& [key, item] : inventory.items) {
        item->owned = GetInt(in);
        in += 4;
    }
    return true;
}

}  // namespace save_file
