#include "sequence/game/scripts.h"
#include "ui/script_text.h"

namespace Sequence::Game {

const char* EndingScript(char letter) {
    // Twenty years ago: a game of hide-and-seek in the park.
    static const char* const kGame = ComposeScript({
        {"陽太「かくれんぼしよう", "！みんな、あつまれ」"},
        {"陽太「鬼はじゃんけんで決めよう", "。いっくぞー！", "せーの、", "じゃんけん", "ぽん！」"},
        {"陽太「あはは", "！鬼は健一だぞ。", "みんなにげろー！」"},
    });
    // The call and the answers; the last answer breaks off.
    static const char* const kCalls = ComposeScript({
        {"健一「…", "もういいかい？」"},
        {"陽太「まーだだよー！」"},
        {"健一「もういいかーい」"},
        {"陽太「まだだってば！」"},
        {"健一「陽太、まだかー」"},
        {"陽太「もう、いいyo"},
    });
    static const char* const kAccident = ComposeScript({
        {"キキキキキィィィィィィィーーーーーーーーーッ", "ドカン"},
        {"二十年前。", "陽太は、あの日、交通事故で亡くなった。"},
    });
    static const char* const kCapsule = ComposeScript({
        {"カプセルの中には、", "みんなが書いた、二十年後の夢が入っていた。"},
        {"その中の一枚は、", "あの日のまま、時間が", "ずっと止まっていたかのようだった。"},
        {"そこには、陽太の字で", "「ずっと友だちでいような」"},
        {"……", "健一「ああ、", "ずっと", "な」", "俺は、", "家に帰った。"},
    });
    static const char* const kHome = ComposeScript({
        {"健一「ただいま！」"},
        {"美咲「おかえり…", "くんくん", "……あなた、", "なんだか煙草のにおいがするわ。", "まさか、",
         "また吸ったのね？」"},
        {"健一「ち、ちがうよ！」"},
        {"美咲「問答無用！", "約束やぶったわね！！」"},
        {"健一「ぎゃああああああああああああああああああああああああああああああああ！！」"},
    });
    static const char* const kThanks = ComposeScript({
        {"ｔｈａｎｋ　ｙｏｕ　ｆｏｒ　ｐｌａｙｉｎｇ！"},
    });
    switch (letter) {
        case 'A':
            return kGame;
        case 'B':
            return kCalls;
        case 'C':
            return kAccident;
        case 'D':
            return kCapsule;
        case 'E':
            return kHome;
        default:
            return kThanks;
    }
}

}  // namespace Sequence::Game
