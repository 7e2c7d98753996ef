/*
 * Turns a font into lists of pixels, one per Latin-1 character, so that text can be written
 * without the general painter. The constructor draws each character on a scratch image and gathers
 * the offsets of its dark pixels in one shared vector, in which a glyph owns a range. of() keeps
 * one such set per font key for later callers.
 */
#include "map/SceneGlyphs.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>
#include <memory>

namespace aerotrace {

SceneGlyphs::SceneGlyphs(const QFont& font) {
    const QFontMetrics metrics(font);
    height_ = metrics.height();
    // Room for glyphs that reach left of their origin or beyond their advance.
    const int margin = metrics.height();
    QImage canvas(4 * margin + metrics.maxWidth(), height_ + 2 * margin, QImage::Format_RGB32);
    for (int code = 32; code < 256; ++code) {
        // Skipped codes keep an advance and a count of 0, so they draw nothing and take no room.
        if (code >= 127 && code < 160) continue;  // control characters
        const QChar character{char16_t(code)};
        Glyph& g = glyphs_[std::size_t(code)];
        g.advance = metrics.horizontalAdvance(character);
        g.first = uint32_t(offsets_.size());
        canvas.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read back.
            QPainter painter(&canvas);
            painter.setFont(font);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setPen(Qt::black);
            painter.drawText(margin, margin + metrics.ascent(), QString(character));
        }
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qRed(canvas.pixel(x, y)) < 128)
                    offsets_.push_back({int16_t(x - margin), int16_t(y - margin)});
        g.count = uint32_t(offsets_.size()) - g.first;
    }
}

const SceneGlyphs& SceneGlyphs::of(const QFont& font) {
    // The map holds pointers, so a reference handed out earlier stays valid when another font is
    // added.
    static std::map<QString, std::unique_ptr<SceneGlyphs>> made;
    std::unique_ptr<SceneGlyphs>& glyphs = made[font.key()];
    if (!glyphs) glyphs = std::make_unique<SceneGlyphs>(font);
    return *glyphs;
}

int SceneGlyphs::width(std::string_view s) const {
    int w = 0;
    // Without the cast, bytes above 127 would give a negative index where char is signed.
    for (char c : s) w += glyphs_[static_cast<unsigned char>(c)].advance;
    return w;
}

}  // namespace aerotrace
