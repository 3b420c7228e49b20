#include "stage/stage_texts.h"

#include "base/sjis.h"
#include "ui/language.h"

namespace stage_texts {
namespace {

struct Entry {
    Remark remark;
    const char* japanese;  // UTF-8
    const char* english;
};

constexpr Entry kRemarks[] = {
    {Remark::SaveFailed, "記録できませんでした", "The game could not be saved."},
    {Remark::SaveUnreadable, "記録を読み込めませんでした", "The saved game could not be read."},
};

}  // namespace

const char* Text(Remark remark) {
    for (const Entry& entry : kRemarks) {
        if (entry.remark == remark) return InEnglish() ? entry.english : Sjis(entry.japanese);
    }
    return Sjis("");
}

}  // namespace stage_texts
