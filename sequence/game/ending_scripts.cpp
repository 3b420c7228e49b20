#include "sequence/game/scripts.h"
#include "ui/language.h"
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
    // The same in English.
    static const char* const kGameEnglish = ComposeLatinScript({
        {"Yota: \"Let's play hide-and-seek", "! Everybody, come here!\""},
        {"Yota: \"We'll pick who's it with rock-paper-scissors", ". Ready?", " One, two... ", "rock, paper, ",
         "scissors!\""},
        {"Yota: \"Ha ha", "! Kenichi's it. ", "Run, everybody!\""},
    });
    static const char* const kCallsEnglish = ComposeLatinScript({
        {"Kenichi: \"...", " Ready or not?\""},
        {"Yota: \"Not yet!\""},
        {"Kenichi: \"Ready or no-ot?\""},
        {"Yota: \"I said not yet!\""},
        {"Kenichi: \"Yota, aren't you ready yet?\""},
        {"Yota: \"Oka-ay, I'm rea"},
    });
    static const char* const kAccidentEnglish = ComposeLatinScript({
        {"Screeeeeeeeeeeeeeeeeech--------!", " CRASH"},
        {"Twenty years ago. ", "That day, Yota was killed in a traffic accident."},
    });
    static const char* const kCapsuleEnglish = ComposeLatinScript({
        {"Inside the capsule ", "were the dreams we had all written for twenty years on."},
        {"One of them ", "was just as it had been that day, ", "as if time had stopped for it."},
        {"On it, in Yota's handwriting, ", "\"Let's be friends forever.\""},
        {"...", " \"Yeah, ", "forever", ",\" I said.", " And I ", "went home."},
    });
    static const char* const kHomeEnglish = ComposeLatinScript({
        {"Kenichi: \"I'm home!\""},
        {"Misaki: \"Welcome back...", " sniff, sniff", " ...Dear, ", "you smell of cigarette smoke. ",
         "Don't tell me ", "you've been smoking again?\""},
        {"Kenichi: \"N-no, I haven't!\""},
        {"Misaki: \"No excuses! ", "You broke your promise!!\""},
        {"Kenichi: \"Aaaaaaaaaaaaaaaaaaaaaaaaargh!!\""},
    });
    static const char* const kThanksEnglish = ComposeLatinScript({
        {"Thank you for playing!"},
    });
    if (InEnglish()) {
        switch (letter) {
            case 'A':
                return kGameEnglish;
            case 'B':
                return kCallsEnglish;
            case 'C':
                return kAccidentEnglish;
            case 'D':
                return kCapsuleEnglish;
            case 'E':
                return kHomeEnglish;
            default:
                return kThanksEnglish;
        }
    }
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
