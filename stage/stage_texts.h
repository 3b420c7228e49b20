// The remarks the Stage itself shows in the remark window, about the save slot, from the text catalogue.
#pragma once

namespace stage_texts {

enum class Remark {
    SaveFailed,      // a click on the save icon that could not write the save
    SaveUnreadable,  // "つづきから" found a save the game cannot read and started anew
};

// The remark as Shift_JIS bytes, valid for the program's whole life.
const char* Text(Remark remark);

}  // namespace stage_texts
