// The colour depth decision and the reading of the terminal's colour answer.
#include "platform/terminal/capabilities.h"

#include <charconv>
#include <vector>

std::optional<ColourDepth> chooseColourDepth(const ColourEvidence& evidence) {
    // The Linux console shows 16 colours whatever it is sent, and has no answer to give.
    if (onLinuxConsole(evidence.term)) return ColourDepth::consolePalette;
    // An entry that names no colours (vt100) is a terminal without them, whatever answers.
    if (evidence.terminfo != nullptr && evidence.terminfo->found && evidence.terminfo->colours < 8)
        return ColourDepth::none;
    if (!evidence.answersPalette) return std::nullopt;
    if (*evidence.answersPalette) return ColourDepth::terminalPalette;
    if (evidence.colorterm == "truecolor" || evidence.colorterm == "24bit") return ColourDepth::truecolour;
    const TermInfo* info = evidence.terminfo;
    if (info != nullptr && (info->directColour || info->colours >= 1 << 24)) return ColourDepth::truecolour;
    if (!evidence.answersDirectColour) return std::nullopt;
    if (*evidence.answersDirectColour) return ColourDepth::truecolour;
    if ((info != nullptr && info->colours >= 256) ||
        evidence.term.find("256color") != std::string_view::npos) {
        return ColourDepth::palette256;
    }
    return ColourDepth::palette16;
}

bool reportsDirectColour(std::string_view sgr) {
    // Fields separated by ';' or ':'; an empty field (the colour space) is -1.
    std::vector<int> fields;
    std::size_t start = 0;
    while (start <= sgr.size()) {
        std::size_t end = sgr.find_first_of(";:m", start);
        if (end == std::string_view::npos) end = sgr.size();
        int value = -1;
        if (end > start) std::from_chars(sgr.data() + start, sgr.data() + end, value);
        fields.push_back(value);
        if (end >= sgr.size() || sgr[end] == 'm') break;
        start = end + 1;
    }
    for (std::size_t i = 0; i + 4 < fields.size(); ++i) {
        if (fields[i] != 48 || fields[i + 1] != 2) continue;
        std::size_t j = i + 2;
        if (fields[j] == -1 && j + 3 < fields.size()) ++j;
        if (j + 2 < fields.size() && fields[j] == 1 && fields[j + 1] == 2 && fields[j + 2] == 3) return true;
    }
    return false;
}
