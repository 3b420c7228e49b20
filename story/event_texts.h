// The texts of the story events, scripts of the text catalogue ("event.<n>.first", "event.<n>.second") in the
// script format of the event text box like every script of the game (ui/script_text.h): a spoken line starts
// with the speaker's name and "「", narration has no name. The Director gets them as Shift_JIS.
#pragma once

#include <string>

// The speaker labels the Japanese event texts of the catalogue begin their spoken lines with: the
// protagonist's name (the intro and the ending use the same label) and the ghost's.
inline constexpr char kProtagonistName[] = "健一";
// The ghost child's label: he does not know who is calling him.
inline constexpr char kGhostSpeaker[] = "？？？";

// Which of an event's two texts: the first (step 0) or the second (step 200; the ghost's line at step 1000 in
// the harmonica event).
enum class EventText { kFirst, kSecond };

// The text of story event 1..6 in UTF-8; empty for event 7 and any other number.
std::string EventTextUtf8(int event, EventText which);
// The same text in English: an English script (ASCII, the control bytes of ui/text_layout.h).
std::string EventTextEnglish(int event, EventText which);
// The text in the game's language as a script that lives for the whole program (Shift_JIS for Japanese);
// nullptr where there is none.
const char* EventScript(int event, EventText which);
