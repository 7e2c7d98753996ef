#pragma once
// Reads a text file of outside origin line by line, with or without CR before the LF, in
// memory that does not grow with the file: a line longer than the bound is cut there and the
// rest of it skipped, so a damaged file or one without line ends cannot grow the buffer.
// Every loader of user and data files reads through it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace aerotrace {

class LineReader {
  public:
    // Longer than any line of the program's data files.
    static constexpr std::size_t kDefaultMaxLine = 4096;

    // Opens the file for reading; isOpen() tells whether that worked. The file is closed
    // when the reader goes.
    explicit LineReader(const std::string& path, std::size_t maxLine = kDefaultMaxLine);
    // Reads a file the caller opened and closes.
    explicit LineReader(std::FILE* file, std::size_t maxLine = kDefaultMaxLine);
    ~LineReader();
    // So that a loader's helper can hand out the reader it opened: the new reader goes on
    // where the other one was, and the one moved from reads nothing.
    LineReader(LineReader&& other) noexcept;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // The next line without its line end; false at the end of the file (or when it is not
    // open). The text stays valid until the next call.
    bool next(std::string_view& line);
    // Lines read so far that were longer than the bound and were cut.
    int64_t cutLines() const { return cutLines_; }
    // A read of the file failed (as opposed to its end being reached).
    bool failed() const { return file_ && std::ferror(file_); }

  private:
    static constexpr std::size_t kBufferSize = 65536;

    std::FILE* file_ = nullptr;
    bool owned_ = false;
    std::size_t maxLine_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::string line_;
    int64_t cutLines_ = 0;
};

}  // namespace aerotrace
