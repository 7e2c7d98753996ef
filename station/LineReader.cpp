/*
 * Hands out a file's lines from a block buffer that next() refills with fread once it is used up.
 * A line is gathered in line_, if need be over several refills, and the caller's view points into
 * that string.
 */
#include "station/LineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace aerotrace {

LineReader::LineReader(const std::string& path, std::size_t maxLine)
    : LineReader(std::fopen(path.c_str(), "rb"), maxLine) {
    // After a failed fopen this stays false, so the destructor does not pass null to fclose.
    owned_ = file_ != nullptr;
}

LineReader::LineReader(std::FILE* file, std::size_t maxLine)
    : file_(file), maxLine_(maxLine), buffer_(std::make_unique<char[]>(kBufferSize)) {
    line_.reserve(std::min<std::size_t>(maxLine_, 256));
}

LineReader::~LineReader() {
    if (owned_) std::fclose(file_);
}

LineReader::LineReader(LineReader&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      owned_(std::exchange(other.owned_, false)),
      maxLine_(other.maxLine_),
      buffer_(std::move(other.buffer_)),
      pos_(std::exchange(other.pos_, 0)),
      end_(std::exchange(other.end_, 0)),
      line_(std::move(other.line_)),
      cutLines_(other.cutLines_) {}

bool LineReader::next(std::string_view& line) {
    if (!file_) return false;
    line_.clear();
    // Tells an empty line, which is returned, from the end of the file, where no byte was left.
    bool gotAny = false;
    bool cut = false;
    for (;;) {
        if (pos_ == end_) {
            end_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
            pos_ = 0;
            if (end_ == 0) break;
        }
        gotAny = true;
        const char* start = buffer_.get() + pos_;
        const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t n = lineFeed ? std::size_t(lineFeed - start) : end_ - pos_;
        // One byte more than the bound, for the CR of a line that just fits.
        const std::size_t room = maxLine_ + 1 - line_.size();
        if (n > room) cut = true;
        line_.append(start, std::min(n, room));
        pos_ += n;
        if (lineFeed) {
            ++pos_;
            break;
        }
    }
    if (!gotAny) return false;
    // With a bound of 4, "abcd\r\n" has 5 bytes here and drops to 4 uncut, while "abcde\n" is cut
    // to "abcd" below. After a cut, a last CR is not the one before the LF.
    if (!cut && !line_.empty() && line_.back() == '\r') line_.pop_back();
    if (line_.size() > maxLine_) {
        line_.resize(maxLine_);
        cut = true;
    }
    if (cut) ++cutLines_;
    line = line_;
    return true;
}

}  // namespace aerotrace
