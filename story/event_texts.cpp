#include "story/event_texts.h"

#include "platform/sjis.h"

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
            return first ? Ghost("ねえ、見つけてくれたんだねB……おいでよ、こっちだよ」BCE")
                         : Kenichi(
                               "な、なんだ今の声はB……どこからだ？B……それに、この血の跡は……」B"
                               "C") +
                               Kenichi("ん？　すべり台の上に何か落ちている……」BCE");
        case 2:  // the nails are out of the seesaw
            return first ? Ghost("ふふっ……あはは、あははははっ」BCE")
                         : Kenichi("笑い声……？誰かがからかってるのか……」BCE");
        case 3:  // both trails lead back to the park's entrance
            return first ? Ghost("ねえ、ついてきて。ひとりはもう、さみしいの」BCE")
                         : std::string("小さな人影は学校のほうへ消えていったようだ……BCE");
        case 4:  // the ladder reaches the upper floor
            return first ? Ghost("さきに行ってるね。ちゃんと来てよ」BCE")
                         : std::string("足音は二階の教室のほうへ上っていったようだ……BCE");
        case 5:  // the missing bar of the climbing frame is back
            return first ? Ghost("あーあ、見つかっちゃった。しかたない」BCE")
                         : Kenichi("あの子は、俺に何を伝えたいんだろう……」BC") +
                               Kenichi("ジャングルジムに、何かを貼りつけていったみたいだ」BCE");
        case 6:  // the harmonica: narration first, the ghost after the tune
            return first ? std::string("なつかしい曲を、ハーモニカで吹いてみよう。BCE")
                         : Ghost("……ありがとう。もうすぐだよ。もうすぐ、約束の時間」BCE");
        default:
            return {};
    }
}

const char* EventScript(int event, EventText which) {
    std::string text = EventTextUtf8(event, which);
    return text.empty() ? nullptr : Sjis(text);
}
