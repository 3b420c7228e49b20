// The save record's reader: any bytes are either refused with a reason or read into a record that writes
// back to the same meaningful bytes and reads back to the same record. No file and no world: the record is
// plain data, applied to the world in a separate step.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "stage/save_record.h"

namespace {

using save_record::kRecordSize;
using save_record::kSceneNameSize;

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto record = save_record::ParseRecord(bytes, &why);
    if (!record) {
        Check(!why.empty());
        return 0;
    }
    Check(size >= kRecordSize && record->scene.size() < kSceneNameSize);
    const std::string written = save_record::WriteRecord(*record);
    Check(written.size() == kRecordSize);
    // The name up to its zero byte, then zero bytes; the flags exactly as read; nothing after the record.
    Check(written.compare(0, record->scene.size(), bytes.substr(0, record->scene.size())) == 0);
    Check(written.find_first_not_of('\0', record->scene.size()) >= kSceneNameSize);
    Check(std::memcmp(written.data() + kSceneNameSize, data + kSceneNameSize, kRecordSize - kSceneNameSize) ==
          0);
    Check(save_record::ParseRecord(written) == record);
    return 0;
}
