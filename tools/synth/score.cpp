#include "score.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string formatBeats(double beats) {
    std::ostringstream out;
    out << beats;
    return out.str();
}

[[noreturn]] void fail(int lineNumber, const std::string& message) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + message);
}

double parseNumber(const std::string& text, int lineNumber) {
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) fail(lineNumber, "not a number: '" + text + "'");
    return value;
}

// "2", "0.5", "3/2"
double parseDuration(const std::string& text, int lineNumber) {
    auto slash = text.find('/');
    if (slash == std::string::npos) return parseNumber(text, lineNumber);
    double denominator = parseNumber(text.substr(slash + 1), lineNumber);
    if (denominator == 0.0) fail(lineNumber, "zero denominator in '" + text + "'");
    return parseNumber(text.substr(0, slash), lineNumber) / denominator;
}

// "c4" = 60, "f#3", "bb5"
double parsePitch(const std::string& text, int lineNumber) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2) fail(lineNumber, "not a pitch: '" + text + "'");
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g') fail(lineNumber, "not a pitch: '" + text + "'");
    int semitone = kSteps[letter - 'a'];
    std::size_t pos = 1;
    while (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
        semitone += text[pos] == '#' ? 1 : -1;
        ++pos;
    }
    double octave = parseNumber(text.substr(pos), lineNumber);
    return 12.0 * (octave + 1.0) + semitone;
}

struct TrackCursor {
    double beat = 0.0;
    double duration = 1.0;
    double velocity = 0.8;
};

class Parser {
  public:
    Score run(const std::string& text) {
        std::istringstream in(text);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            if (auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
                line.erase(hash);
            auto words = splitWords(line);
            if (!words.empty()) handleLine(words, lineNumber);
        }
        finish();
        return std::move(score_);
    }

  private:
    void handleLine(const std::vector<std::string>& words, int lineNumber) {
        const std::string& head = words[0];
        if (head == "tempo") {
            expectCount(words, 2, lineNumber);
            if (!score_.tracks.empty()) fail(lineNumber, "the tempo is set once, before the first track");
            score_.tempo = parseNumber(words[1], lineNumber);
            if (score_.tempo <= 0.0) fail(lineNumber, "tempo must be positive");
        } else if (head == "meter") {
            expectCount(words, 2, lineNumber);
            meter_ = parseDuration(words[1], lineNumber);
        } else if (head == "loop") {
            expectCount(words, 2, lineNumber);
            if (!score_.tracks.empty())
                fail(lineNumber, "the loop length is set once, before the first track");
            loopBeats_ = parseDuration(words[1], lineNumber);
        } else if (head == "length") {
            expectCount(words, 2, lineNumber);
            score_.maxSeconds = parseNumber(words[1], lineNumber);
        } else if (head == "level") {
            expectCount(words, 3, lineNumber);
            if (words[1] == "rms") {
                score_.levelMode = LevelMode::Rms;
            } else if (words[1] == "peak") {
                score_.levelMode = LevelMode::Peak;
            } else {
                fail(lineNumber, "level is 'rms' or 'peak'");
            }
            score_.levelDb = parseNumber(words[2], lineNumber);
        } else if (head == "ceiling") {
            expectCount(words, 2, lineNumber);
            score_.ceilingDb = parseNumber(words[1], lineNumber);
        } else if (head == "reverb") {
            readParams(words, 1, score_.reverb, lineNumber);
        } else if (head == "define") {
            if (words.size() < 3) fail(lineNumber, "define needs a name and notes");
            macros_[words[1]] = std::vector<std::string>(words.begin() + 2, words.end());
        } else if (head == "track") {
            if (words.size() < 3) fail(lineNumber, "track needs a name and an instrument");
            finishTrack();
            Track track;
            track.name = words[1];
            track.instrument = words[2];
            readParams(words, 3, track.params, lineNumber);
            score_.tracks.push_back(std::move(track));
            cursor_ = TrackCursor{};
        } else {
            if (score_.tracks.empty()) fail(lineNumber, "notes before the first track: '" + head + "'");
            for (const auto& word : words) handleToken(word, lineNumber, 0);
        }
    }

    static void expectCount(const std::vector<std::string>& words, std::size_t count, int lineNumber) {
        if (words.size() != count)
            fail(lineNumber, "'" + words[0] + "' takes " + std::to_string(count - 1) + " value(s)");
    }

    static void readParams(const std::vector<std::string>& words, std::size_t from, Params& params,
                           int lineNumber) {
        if ((words.size() - from) % 2 != 0) fail(lineNumber, "settings come in name value pairs");
        for (std::size_t i = from; i < words.size(); i += 2)
            params[words[i]] = parseNumber(words[i + 1], lineNumber);
    }

    void handleToken(const std::string& token, int lineNumber, int depth) {
        if (token == "|") {
            checkBar(lineNumber);
        } else if (token[0] == '@') {
            auto found = macros_.find(token.substr(1));
            if (found == macros_.end()) fail(lineNumber, "unknown phrase '" + token + "'");
            if (depth > 8) fail(lineNumber, "phrases nested too deeply");
            for (const auto& inner : found->second) handleToken(inner, lineNumber, depth + 1);
        } else if (token[0] == 'v' && token.size() > 1 &&
                   !std::isalpha(static_cast<unsigned char>(token[1]))) {
            cursor_.velocity = parseNumber(token.substr(1), lineNumber);
        } else {
            handleNote(token, lineNumber);
        }
    }

    void handleNote(const std::string& token, int lineNumber) {
        auto colon = token.find(':');
        std::string pitches = token.substr(0, colon);
        if (colon != std::string::npos) cursor_.duration = parseDuration(token.substr(colon + 1), lineNumber);
        if (cursor_.duration <= 0.0) fail(lineNumber, "durations must be positive");
        double secondsPerBeat = 60.0 / score_.tempo;
        if (pitches != "r") {
            std::size_t begin = 0;
            while (begin <= pitches.size()) {
                auto plus = pitches.find('+', begin);
                std::string one =
                    pitches.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
                Note note;
                note.start = cursor_.beat * secondsPerBeat;
                note.length = cursor_.duration * secondsPerBeat;
                note.pitch = parsePitch(one, lineNumber);
                note.velocity = cursor_.velocity;
                score_.tracks.back().notes.push_back(note);
                if (plus == std::string::npos) break;
                begin = plus + 1;
            }
        }
        cursor_.beat += cursor_.duration;
    }

    // A bar line must fall on a whole bar, which catches miscounted rhythms.
    void checkBar(int lineNumber) const {
        if (meter_ <= 0.0) return;
        double bars = cursor_.beat / meter_;
        if (std::fabs(bars - std::round(bars)) > 1e-6)
            fail(lineNumber, "bar line at beat " + formatBeats(cursor_.beat) + " in track '" +
                                 score_.tracks.back().name + "' is not on a bar");
    }

    // Every track of a loop must fill it exactly (ending in rests if need be), which catches a lost bar.
    void finishTrack() {
        if (score_.tracks.empty() || !loopBeats_) return;
        if (std::fabs(cursor_.beat - *loopBeats_) > 1e-6)
            throw std::runtime_error("track '" + score_.tracks.back().name + "' runs " +
                                     formatBeats(cursor_.beat) + " beats, but the loop is " +
                                     formatBeats(*loopBeats_));
    }

    void finish() {
        finishTrack();
        if (loopBeats_) score_.loopSeconds = *loopBeats_ * 60.0 / score_.tempo;
        if (score_.tracks.empty()) throw std::runtime_error("the score has no tracks");
    }

    Score score_;
    TrackCursor cursor_;
    double meter_ = 0.0;
    std::optional<double> loopBeats_;
    std::map<std::string, std::vector<std::string>> macros_;
};

}  // namespace

Score parseScore(const std::string& text) {
    return Parser{}.run(text);
}

}  // namespace synth
