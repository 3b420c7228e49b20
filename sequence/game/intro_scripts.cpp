#include "sequence/game/scripts.h"
#include "ui/language.h"
#include "ui/script_text.h"

namespace Sequence::Game {

const char* IntroScript(int number) {
    static const char* const kWayHome = ComposeScript({
        {"健一「終わった", "……", "今日もやっと片付いたぞ」"},
        {"俺は、健一。", "小さなゲーム会社で働いている。"},
        {"家族のために働く毎日だ。", "妻と幼い娘。", "待つ家へと急いで帰る。"},
        {"健一「美咲、今日は早く帰れるぞ。", "今夜の夕飯はみんなで一緒に食べよう」"},
    });
    static const char* const kThePark = ComposeScript({
        {"いつもの、", "あの交差点を曲がれば、", "すぐに家だ", "…はずだった。"},
        {"健一「あれ？", "家が、", "どこにもない…」"},
        {"家のあった", "場所にはさっき通り過ぎた", "公園があった。"},
        {"その時、", "上のほうから声が聞こえた。"},
        {"？？？「ねえ、ねえ", "あのね", "ボクをさがしてほしい", "んだよ", "…み、", "つ、", "け、", "て、",
         "ね！」"},
        {"健一「この", "声は……", "まさか…」"},
        {"？？？「ほら", "はやくおいでよ」"},
    });
    static const char* const kWayHomeEnglish = ComposeLatinScript({
        {"Kenichi: \"Done", "... ", "Finally, today's work is out of the way.\""},
        {"I'm Kenichi. ", "I work at a small game company."},
        {"Every day I work for my family. ", "A wife and a little daughter. ", "I hurry home to them."},
        {"Kenichi: \"Misaki, I'm coming home early today. ", "Let's all have dinner together tonight.\""},
    });
    static const char* const kTheParkEnglish = ComposeLatinScript({
        {"The usual crossing. ", "Turn the corner there, ", "and home is right ahead",
         "... or it should have been."},
        {"Kenichi: \"What? ", "My house... ", "it's gone...\""},
        {"Where my house had stood, ", "there was the park I had just walked past", "."},
        {"Just then, ", "a voice came from somewhere above."},
        {"???: \"Hey, hey... ", "listen... ", "I want you to look for me", ", okay?", " ...Come", " and",
         " find", " me", "!\""},
        {"Kenichi: \"That ", "voice... ", "It can't be...\""},
        {"???: \"Come on, ", "hurry up.\""},
    });
    if (InEnglish()) return number == 1 ? kWayHomeEnglish : kTheParkEnglish;
    return number == 1 ? kWayHome : kThePark;
}

}  // namespace Sequence::Game
