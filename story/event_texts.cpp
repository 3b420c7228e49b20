#include "story/event_texts.h"

#include <cassert>
#include <string>

#include "base/sjis.h"
#include "story/events.h"
#include "ui/script_text.h"

namespace {

// The catalogue's script of an event's text: "event.<n>.first" or "event.<n>.second".
std::string ScriptId(int event, EventText which) {
    return "event." + std::to_string(event) + (which == EventText::kFirst ? ".first" : ".second");
}

}  // namespace

std::string EventTextUtf8(int event, EventText which) {
    return CatalogueScriptText(ScriptId(event, which), Language::kJapanese);
}

std::string EventTextEnglish(int event, EventText which) {
    return CatalogueScriptText(ScriptId(event, which), Language::kEnglish);
}

const char* EventScript(int event, EventText which) {
    assert(event >= 1 && event <= kEventCount && "an event number is 1..7");
    return CatalogueScript(ScriptId(event, which));
}
