#include "ui/text_layout.h"

namespace text_layout {
namespace {

bool IsControl(char byte) {
    return byte == kLatinNewRow || byte == kLatinWait || byte == kLatinClear || byte == kLatinEnd;
}

// The row's text from `begin` up to `end` as it shows: control bytes left out.
std::string Visible(std::string_view page, size_t begin, size_t end) {
    std::string text;
    for (size_t i = begin; i < end && i < page.size(); ++i) {
        if (!IsControl(page[i])) text += page[i];
    }
    return text;
}

}  // namespace

std::vector<size_t> LatinRowStarts(std::string_view page, const Measure& measure, int width) {
    std::vector<size_t> starts;
    size_t rowBegin = std::string_view::npos;  // none yet: the next letter begins a row
    size_t i = 0;
    while (i < page.size()) {
        const char byte = page[i];
        if (byte == kLatinClear || byte == kLatinEnd) break;
        if (byte == kLatinNewRow) {
            rowBegin = std::string_view::npos;
            ++i;
            continue;
        }
        if (byte == ' ' || byte == kLatinWait) {
            ++i;
            continue;
        }
        // A word: its letters up to the next space or control byte.
        size_t end = i;
        while (end < page.size() && page[end] != ' ' && !IsControl(page[end])) ++end;
        if (rowBegin == std::string_view::npos) {
            rowBegin = i;
            starts.push_back(i);
        } else if (measure(Visible(page, rowBegin, end)) > width) {
            rowBegin = i;
            starts.push_back(i);
        }
        i = end;
    }
    return starts;
}

std::vector<std::string> LatinRows(std::string_view page, const std::vector<size_t>& starts) {
    std::vector<std::string> rows;
    size_t stop = page.size();
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == kLatinClear || page[i] == kLatinEnd) {
            stop = i;
            break;
        }
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] : stop;
        // A new-row byte ends the row where it stands.
        for (size_t i = starts[k]; i < end; ++i) {
            if (page[i] == kLatinNewRow) {
                end = i;
                break;
            }
        }
        std::string row = Visible(page, starts[k], end);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace text_layout
