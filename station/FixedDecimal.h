#pragma once
// Numbers in fixed notation at a fraction of the cost of an exact binary-to-decimal
// conversion. The value is scaled and rounded as a whole number, which gives the exact
// conversion's digits unless the scaled value lies too close to a half for the one rounding
// of the scaling to be trusted. That happens for a few values in a million; the callers then
// take the exact way. Position lines, the decoded-data server and the coordinate read-outs
// run through here for every position.

namespace aerotrace {

// Room that either writer needs.
inline constexpr int kFixedDecimalChars = 32;

// v rounded to `decimals` places (0..6), digit for digit what std::to_chars writes in fixed
// notation: the exact binary value rounded to nearest, a minus sign when v's sign bit is
// set. Returns the end of the text, or nullptr with nothing written when v is not finite,
// |v| >= 1e9 or the rounding is too close to call here.
char* writeFixedIfClear(char* out, double v, int decimals);

// v rounded first to `precision` significant digits (1..12), then laid out with `decimals`
// places (0..6): what converting v to scientific notation with precision - 1 places,
// reading that back and converting the result to fixed notation gives, ties included. nullptr, with
// nothing written, where the writer above gives up, for 0 < |v| < 1e-4 and where v has
// more integer digits than `precision`.
char* writeSignificantFixedIfClear(char* out, double v, int precision, int decimals);

}  // namespace aerotrace
