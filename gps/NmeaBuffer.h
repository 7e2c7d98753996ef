#pragma once
// The GPS receiver's bytes not yet cut into sentences (gpsRx), and the cutting: a sentence
// runs from a "$" to the next CR or LF and is handed out only when its checksum, if it has
// one, is right.
#include <cstddef>
#include <string>
#include <string_view>

namespace aerotrace {

class NmeaBuffer {
  public:
    // NMEA 0183 allows 82 characters a sentence; a "$" followed by this many without a line
    // end starts no sentence, and what waits is never kept longer than this.
    static constexpr std::size_t kMaxPendingChars = 256;

    void append(std::string_view bytes) { rx_.append(bytes); }
    void clear() { rx_.clear(); }
    const std::string& pending() const { return rx_; }

    // The next sentence, from its "$" to before its line end; false when no complete one is
    // left. Sentences shorter than 7 characters or with a wrong checksum are passed over.
    // Once none is left, what cannot start a sentence any more is dropped.
    bool takeSentence(std::string& sentence);

    // Whether a sentence with a checksum ("*" third from the end) has the right one; a
    // sentence without is accepted unchecked.
    static bool checksumRight(std::string_view sentence);
    static bool hasChecksum(std::string_view sentence) {
        return sentence.size() >= 7 && sentence[sentence.size() - 3] == '*';
    }

  private:
    // Keeps only what can still become a sentence.
    void trim();

    std::string rx_;
};

}  // namespace aerotrace
