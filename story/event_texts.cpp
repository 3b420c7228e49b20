#include "story/event_texts.h"

#include "platform/sjis.h"
#include "ui/script_text.h"

namespace {

std::string Ghost(const char* line) {
    return std::string(kGhostSpeaker) + "「" + line;
}
std::string Kenichi(const char* line) {
    return std::string(kProtagonistName) + "「" + line;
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

const char* EventScript(int event, EventText which) {
    std::string text = EventTextUtf8(event, which);
    return text.empty() ? nullptr : Sjis(text);
}
