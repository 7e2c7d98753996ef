#pragma once
// Lines for a stdio stream, gathered in a block of their own and handed to the stream in
// large writes: a decoded line then costs one copy instead of a pass through the stream's
// buffering, which cost more than some of the decoding. A block of 0 bytes hands on every
// line at once (a terminal, or a peer waiting for each line).
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace aerotrace {

class LineOutput {
  public:
    LineOutput(std::FILE* out, std::size_t blockBytes) : out_(out), block_(blockBytes) {}
    ~LineOutput() { handOn(); }
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // The line and a line end.
    void write(std::string_view line) {
        if (used_ + line.size() + 1 > block_.size()) {
            handOn();
            if (line.size() + 1 > block_.size()) {
                // Only this thread writes to the stream: no lock per line.
                fwrite_unlocked(line.data(), 1, line.size(), out_);
                putc_unlocked('\n', out_);
                return;
            }
        }
        std::memcpy(block_.data() + used_, line.data(), line.size());
        used_ += line.size();
        block_[used_++] = '\n';
    }
    // Hands the gathered lines to the stream (which may still buffer them).
    void handOn() {
        if (used_ > 0) fwrite_unlocked(block_.data(), 1, used_, out_);
        used_ = 0;
    }
    // Drops the gathered lines: the stream can take no more.
    void drop() { used_ = 0; }

  private:
    std::FILE* out_;
    std::vector<char> block_;
    std::size_t used_ = 0;
};

}  // namespace aerotrace
