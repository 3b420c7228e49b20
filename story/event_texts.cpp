#include "story/event_texts.h"

#include <cassert>
#include <set>

#include "base/sjis.h"
#include "story/events.h"
#include "ui/language.h"
#include "ui/script_text.h"

namespace {

std::string Ghost(const char* line) {
    return std::string(kGhostSpeaker) + "「" + line;
}
std::string Kenichi(const char* line) {
    return std::string(kProtagonistName) + "「" + line;
}

// English lines: the speaker, a colon and the line in quotes; the closing quote is in the line's last piece.
std::string GhostSays(const char* line) {
    return std::string(kGhostSpeakerEnglish) + ": \"" + line;
}
std::string KenichiSays(const char* line) {
    return std::string(kProtagonistNameEnglish) + ": \"" + line;
}

}  // namespace

std::string EventTextUtf8(int event, EventText which) {
    const bool first = which == EventText::kFirst;
    switch (event) {
        case 1:  // the foothold is back: the ghost calls him to the slide
            return first
                       ? ComposeScriptUtf8(
                             {{Ghost("ねえ、見つけてくれたんだね"), "……おいでよ、こっちだよ」"}})
                       : ComposeScriptUtf8({
                             {Kenichi("な、なんだ今の声は"), "……どこからだ？", "……それに、この血の跡は……」"},
                             {Kenichi("ん？　すべり台の上に何か落ちている……」")},
                         });
        case 2:  // the nails are out of the seesaw
            return first ? ComposeScriptUtf8({{Ghost("ふふっ……あはは、あははははっ」")}})
                         : ComposeScriptUtf8({{Kenichi("笑い声……？誰かがからかってるのか……」")}});
        case 3:  // both trails lead back to the park's entrance
            return first ? ComposeScriptUtf8({{Ghost("ねえ、ついてきて。ひとりはもう、さみしいの」")}})
                         : ComposeScriptUtf8({{"小さな人影は学校のほうへ消えていったようだ……"}});
        case 4:  // the ladder reaches the upper floor
            return first ? ComposeScriptUtf8({{Ghost("さきに行ってるね。ちゃんと来てよ」")}})
                         : ComposeScriptUtf8({{"足音は二階の教室のほうへ上っていったようだ……"}});
        case 5:  // the missing bar of the climbing frame is back
            return first ? ComposeScriptUtf8({{Ghost("あーあ、見つかっちゃった。しかたない」")}})
                         : ComposeScriptUtf8({
                               {Kenichi("あの子は、俺に何を伝えたいんだろう……」")},
                               {Kenichi("ジャングルジムに、何かを貼りつけていったみたいだ」")},
                           });
        case 6:  // the harmonica: narration first, the ghost after the tune
            return first ? ComposeScriptUtf8({{"なつかしい曲を、ハーモニカで吹いてみよう。"}})
                         : ComposeScriptUtf8({{Ghost("……ありがとう。もうすぐだよ。もうすぐ、約束の時間」")}});
        default:
            return {};
    }
}

std::string EventTextEnglish(int event, EventText which) {
    const bool first = which == EventText::kFirst;
    switch (event) {
        case 1:
            return first ? ComposeLatinScriptText(
                               {{GhostSays("Hey... you found it."), " ...Come on, over here.\""}})
                         : ComposeLatinScriptText({
                               {KenichiSays("Wh-what was that voice?"), " ...Where did it come from?",
                                " ...And this blood...\""},
                               {KenichiSays("Hm? Something is lying up on the slide...\"")},
                           });
        case 2:
            return first ? ComposeLatinScriptText({{GhostSays("Hee hee... ha ha, ha ha ha ha!\"")}})
                         : ComposeLatinScriptText(
                               {{KenichiSays("Laughing...? Is someone making fun of me...?\"")}});
        case 3:
            return first
                       ? ComposeLatinScriptText({{GhostSays("Hey, follow me. Being alone is so lonely.\"")}})
                       : ComposeLatinScriptText(
                             {{"The small figure seemed to fade away toward the school..."}});
        case 4:
            return first
                       ? ComposeLatinScriptText({{GhostSays("I'll go on ahead. You have to come, okay?\"")}})
                       : ComposeLatinScriptText(
                             {{"The footsteps seemed to climb toward the classroom upstairs..."}});
        case 5:
            return first ? ComposeLatinScriptText({{GhostSays("Aww, you found me. Oh well.\"")}})
                         : ComposeLatinScriptText({
                               {KenichiSays("What is that child trying to tell me...?\"")},
                               {KenichiSays("He left something stuck to the climbing frame.\"")},
                           });
        case 6:
            return first
                       ? ComposeLatinScriptText({{"Let me play that old tune on the harmonica."}})
                       : ComposeLatinScriptText(
                             {{GhostSays("...Thank you. It's nearly time. Nearly time for our promise.\"")}});
        default:
            return {};
    }
}

const char* EventScript(int event, EventText which) {
    assert(event >= 1 && event <= kEventCount && "an event number is 1..7");
    if (InEnglish()) {
        static std::set<std::string> scripts;
        std::string text = EventTextEnglish(event, which);
        return text.empty() ? nullptr : scripts.insert(std::move(text)).first->c_str();
    }
    std::string text = EventTextUtf8(event, which);
    return text.empty() ? nullptr : Sjis(text);
}
