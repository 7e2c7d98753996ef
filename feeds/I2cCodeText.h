#pragma once
// The text form of the tuner code in the "I2C-code setup" window.
#include <string>
#include <string_view>

#include "feeds/DecoderSettings.h"

namespace aerotrace {

// "-" + two hex digits per code byte, for example "-C2-30-8C-8E-00".
std::string i2cCodeText(const I2cCode& code);

// Reads up to 15 hexadecimal numbers from the text; anything that is no hex digit separates
// them. False, with the code unchanged, when a number does not fit in a byte.
bool parseI2cCode(std::string_view text, I2cCode& code);

}  // namespace aerotrace
