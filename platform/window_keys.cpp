// What the window's own keys do. The input part records each press of one as a request (input.cpp); the
// window part has them acted on here once it has processed the messages, so that the input part never calls
// into the window. H shows the touch aid. Mute, volume, scaling and screenshots show a note over the picture.
#include <string>

#include "audio/audio.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/notes.h"
#include "platform/platform.h"

namespace platform_detail {

void ActOnWindowRequests() {
    for (const WindowRequest request : TakeWindowRequests()) {
        switch (request) {
            case WindowRequest::FullScreen:
                ToggleFullScreen();
                break;
            case WindowRequest::Screenshot: {
                std::string path;
                ShowNote(SaveScreenshot(&path) ? NoteText(Note::Screenshot, path)
                                               : NoteText(Note::ScreenshotFailed));
                break;
            }
            case WindowRequest::Mute:
                SetMasterMute(!MasterMuted());
                ShowNote(MasterMuted() ? NoteText(Note::Muted) : NoteText(Note::Volume, MasterVolume()));
                break;
            case WindowRequest::Quieter:
            case WindowRequest::Louder: {
                // A step also ends a mute.
                const bool louder = request == WindowRequest::Louder;
                SetMasterMute(false);
                SetMasterVolume(MasterVolume() + (louder ? kVolumeStep : -kVolumeStep));
                ShowNote(NoteText(Note::Volume, MasterVolume()));
                break;
            }
            case WindowRequest::ScaleFilter:
                SetScaleFilter((GetScaleFilter() + 1) % 3);
                ShowNote(NoteText(Note::Scaling, GetScaleFilter()));
                break;
            case WindowRequest::TouchMarks:
                ShowTouchMarks();
                break;
        }
    }
}

}  // namespace platform_detail
