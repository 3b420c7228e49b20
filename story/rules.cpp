#include "story/rules.h"

namespace {

using effect::CloseUp;
using effect::Give;
using effect::Hide;
using effect::Set;
using effect::Show;
using effect::Take;

std::vector<Rule> BuildRules() {
    std::vector<Rule> rules = {
        {"scoop", "", {Give("scoop"), Hide("scoop")}},
        {"nokogiri", "", {Give("nokogiri"), Hide("nokogiri")}},
        {"pintetu", "scoop", {Give("pintetu"), Hide("pintetu")}},
        {"asiba", "pintetu", {Hide("asiba"), Show("pintetsu"), Take("pintetu")}},
        {"coin", "", {Hide("coin"), Give("coin")}},
        {"harmonica", "", {Hide("harmonica"), Give("harmonica")}},
        {"stick", "nokogiri", {Hide("stick"), Give("stick")}},
        {"nail", "stick", {Hide("nail")}},
        {"ladder", "stick", {Hide("ladder"), Give("ladder")}},
        // The vending machine stays active: it would sell again for another coin.
        {"jihanki", "coin", {Give("water"), Take("coin")}},
        {"upFloor", "ladder", {Hide("upFloor"), Take("ladder"), Show("ladder2")}},
        {"diary", "", {Hide("diary"), Give("diary")}},
        {"paint", "", {Hide("paint"), Give("paint")}},
        // Used inside the iron bar's close-up view, which then shows the painted bar at once.
        {"stick1", "paint", {Take("stick"), Take("paint"), Give("gstick"), CloseUp("gstick")}},
        {"diary_r",
         "",
         {Hide("diary_a"), Hide("diary_t"), Hide("diary_r"), Show("diary_2"), Show("diary_l")}},
        {"diary_l",
         "",
         {Show("diary_a"), Show("diary_t"), Show("diary_r"), Hide("diary_2"), Hide("diary_l")}},
        {"hide_stick", "gstick", {Take("gstick"), Hide("hide_stick")}},
        {"humen", "", {Hide("humen"), Give("humen")}},
    };

    static constexpr char kSignColours[] = "gpyo";
    for (char sign = '1'; sign <= '4'; ++sign) {
        for (int c = 0; c < 4; ++c) {
            std::string key{sign, kSignColours[c]};
            std::string next{sign, kSignColours[(c + 1) % 4]};
            rules.push_back({key, "", {Hide(key), Show(next)}});
        }
    }

    rules.push_back({"paper", "", {Hide("paper"), Give("paper"), Set("ground", 1, 0)}});
    rules.push_back({"ground", "water", {Hide("ground"), Take("water"), Show("ground_w")}});
    rules.push_back({"ground_w", "scoop", {Hide("ground_w"), Set("tp", 0, 1), Set("zoomtp", 1, 0)}});

    for (char wheel = '0'; wheel <= '3'; ++wheel) {
        for (int digit = 0; digit < 10; ++digit) {
            std::string key{wheel, static_cast<char>('0' + digit)};
            std::string next{wheel, static_cast<char>('0' + (digit + 1) % 10)};
            rules.push_back({key, "", {Hide(key), Show(next)}});
        }
    }
    return rules;
}

}  // namespace

const std::vector<Rule>& InteractionRules() {
    static const std::vector<Rule> rules = BuildRules();
    return rules;
}
