#pragma once
// The scene's font as pixel masks: the labels of a thousand aircraft are some twenty thousand
// characters per redraw, which the general text layout costs far more for than their pixels.
// The font is drawn without smoothing, so a glyph is a set of whole pixels.
#include <QFont>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace aerotrace {

class SceneGlyphs {
  public:
    struct Glyph {
        int advance = 0;
        uint32_t first = 0, count = 0;  // its pixels in offsets()
    };
    struct Offset {
        int16_t dx, dy;  // from the text's top-left corner
    };

    explicit SceneGlyphs(const QFont& font);
    // The masks of a font, made once per pixel size.
    static const SceneGlyphs& of(const QFont& font);

    const Glyph& glyph(unsigned char c) const { return glyphs_[c]; }
    const Offset* offsets() const { return offsets_.data(); }
    int width(std::string_view s) const;
    int height() const { return height_; }

  private:
    std::array<Glyph, 256> glyphs_{};
    std::vector<Offset> offsets_;
    int height_ = 0;
};

}  // namespace aerotrace
