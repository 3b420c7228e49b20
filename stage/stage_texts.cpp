/*
 * Maps each Stage remark to its catalogue text by key, with an empty Shift_JIS string for a value
 * outside the enum.
 */
#include "stage/stage_texts.h"

#include "base/sjis.h"
#include "base/texts.h"

namespace stage_texts {

const char* Text(Remark remark) {
    switch (remark) {
        case Remark::SaveFailed:
            return ::Text("save.failed");
        case Remark::SaveUnreadable:
            return ::Text("save.unreadable");
    }
    return Sjis("");
}

}  // namespace stage_texts
