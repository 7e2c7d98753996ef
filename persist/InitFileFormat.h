#pragma once
// The syntax of the settings file "initfile.txt": one setting a line, the key padded with
// blanks to 30 characters, then "= " and the value. Reading is forgiving about blanks and
// tabs (outside quotes) and strict about everything else; values come in five forms.
#include <cstdint>
#include <string>
#include <string_view>

namespace aerotrace::initfile {

inline constexpr const char* kFileName = "initfile.txt";
inline constexpr std::string_view kHeader = "#Aerotrace-InitFile    ";  // then the date
inline constexpr std::string_view kSecondLine = "#software-generated, do not edit !";
inline constexpr std::string_view kLastLine = "#end of ini-file";
inline constexpr std::string_view kNoFile = "## no init file";
inline constexpr std::string_view kConversionError = "##error init file:";

inline constexpr std::size_t kKeyWidth = 30;
// A line of this many characters or fewer holds no setting: the padding makes every written
// setting line longer.
inline constexpr std::size_t kShortestIgnored = 32;

// One setting line as read: key and value without blanks and tabs outside quotes.
struct SettingLine {
    std::string key;
    std::string value;
    std::string stripped;  // key, "=" and value as they were kept, for the error message
};

// False for a line that holds no setting: 32 characters or fewer, a leading "#" or blank, or
// not exactly one "=" (one inside quotes counts too).
bool parseSettingLine(std::string_view line, SettingLine& out);

// flag: only the single character "1" is true.
inline bool flagValue(std::string_view value) {
    return value == "1";
}
// integer and hex32: decimal, or hexadecimal after "$", optionally signed, within 32 bits (a
// hexadecimal value may use all 32 bits, so $FFFFFFFF reads as -1).
bool integerValue(std::string_view value, int32_t& out);
// text: the first and the last character dropped, whatever they are.
std::string textValue(std::string_view value);

// The written forms.
std::string settingLine(std::string_view key, std::string_view value);  // no line end
std::string flagText(bool on);
std::string integerText(int32_t value);
std::string hex32Text(uint32_t value);  // "$" and 8 upper-case digits
std::string hex8Text(uint8_t value);    // "$" and 2 upper-case digits
std::string quotedText(std::string_view text);

}  // namespace aerotrace::initfile
