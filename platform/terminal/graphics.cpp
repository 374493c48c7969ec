// Reading the graphics answers: every one optional, since a terminal ignores what it
// does not know and only the DA1 fence is sure to come.
#include "platform/terminal/graphics.h"

#include <algorithm>

std::string graphicsQueries() {
    // XTSMGRAPHICS: the Sixel colour registers and the largest image; the kitty query (a
    // 1x1 image that is checked, never stored); then the cell size and the text area.
    return "\x1b[?1;1;0S\x1b[?2;1;0S\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t";
}

GraphicsAnswers readGraphicsAnswers(const TerminalAnswers& answers) {
    GraphicsAnswers graphics;
    const std::vector<int> attributes = deviceAttributes(answers);
    if (attributes.size() > 1)
        graphics.sixel = std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end();
    for (const TerminalReply& reply : answers.replies) {
        if (reply.introducer == '_' && reply.text.starts_with("Gi=31;"))
            graphics.kitty = reply.text == "Gi=31;OK";
        if (reply.introducer != '[' || !reply.intermediates.empty()) continue;
        const std::vector<int> fields = parameterNumbers(reply.text);
        if (reply.marker == '?' && reply.final == 'S' && fields.size() >= 3 && fields[1] == 0) {
            // Item 1 (colour registers) or 2 (geometry) answered with success.
            graphics.sixel = true;
            if (fields[0] == 2 && fields.size() >= 4) {
                graphics.maxWidth = fields[2];
                graphics.maxHeight = fields[3];
            }
        }
        if (reply.marker == 0 && reply.final == 't' && fields.size() == 3 && fields[1] > 0 && fields[2] > 0) {
            if (fields[0] == 6) {
                graphics.cellHeight = fields[1];
                graphics.cellWidth = fields[2];
            } else if (fields[0] == 4) {
                graphics.areaHeight = fields[1];
                graphics.areaWidth = fields[2];
            }
        }
    }
    return graphics;
}

std::optional<ImageProtocol> chooseImageProtocol(GraphicsChoice choice, const GraphicsAnswers& answers) {
    switch (choice) {
        case GraphicsChoice::sixel: return ImageProtocol::sixel;
        case GraphicsChoice::kitty: return ImageProtocol::kitty;
        case GraphicsChoice::off: return std::nullopt;
        case GraphicsChoice::automatic: break;
    }
    if (answers.kitty) return ImageProtocol::kitty;
    if (answers.sixel) return ImageProtocol::sixel;
    return std::nullopt;
}

ImageScreen imageScreenOf(
    const GraphicsAnswers& answers, int rows, int columns, int pixelWidth, int pixelHeight) {
    ImageScreen screen{rows, columns, 10, 20, answers.maxWidth, answers.maxHeight};
    if (rows <= 0 || columns <= 0) return screen;
    if (answers.cellWidth > 0) {
        screen.cellWidth = answers.cellWidth;
        screen.cellHeight = answers.cellHeight;
    } else if (answers.areaWidth >= columns && answers.areaHeight >= rows) {
        screen.cellWidth = answers.areaWidth / columns;
        screen.cellHeight = answers.areaHeight / rows;
    } else if (pixelWidth >= columns && pixelHeight >= rows) {
        screen.cellWidth = pixelWidth / columns;
        screen.cellHeight = pixelHeight / rows;
    }
    return screen;
}
