#include "stage/stage_texts.h"

#include "platform/sjis.h"

namespace stage_texts {
namespace {

struct Entry {
    Remark remark;
    const char* japanese;  // UTF-8
};

constexpr Entry kRemarks[] = {
    {Remark::SaveFailed, "記録できませんでした"},
    {Remark::SaveUnreadable, "記録を読み込めませんでした"},
};

}  // namespace

const char* Text(Remark remark) {
    for (const Entry& entry : kRemarks) {
        if (entry.remark == remark) return Sjis(entry.japanese);
    }
    return Sjis("");
}

}  // namespace stage_texts
