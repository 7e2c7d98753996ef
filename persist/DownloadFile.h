#pragma once
// Fetching one web address into a local file, for the map downloads, the tile and relief
// backgrounds and the aircraft database. The bytes go to a temporary file beside the target,
// which is renamed into place only when the whole reply has arrived with a success status: a
// refused, cut, stalled or oversized download leaves no file and no partial file behind, and
// an older file of that name stays as it was. An address is only ever fetched (http and https
// only), never opened or run.
//
// The call returns when the download has ended. It waits in a local event loop that leaves
// the user's input for later but serves timers and sockets, so the main cycle and the servers
// go on while a file arrives.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace aerotrace {

class Logs;

struct DownloadLimits {
    std::int64_t maxBytes = 256ll << 20;           // a larger reply is refused
    std::chrono::milliseconds idleTimeout{30000};  // no byte arrived for this long
    std::chrono::milliseconds totalTimeout{600000};
};

class WebDownloads {
  public:
    explicit WebDownloads(Logs& logs);
    ~WebDownloads();
    WebDownloads(const WebDownloads&) = delete;
    WebDownloads& operator=(const WebDownloads&) = delete;

    // True when the file now holds the whole reply. A failure writes
    // "DownloadFile <address> -> <file>" to the error log.
    bool DownloadFile(const std::string& address, const std::string& file,
                      const DownloadLimits& limits = {});
    // The HTTP status of the last download's reply; 0 when no reply came (no connection, a
    // refused address, no answer in time).
    int lastStatus() const { return lastStatus_; }

  private:
    bool fetch(const std::string& address, const std::string& file, const DownloadLimits& limits);

    Logs& logs_;
    int lastStatus_ = 0;
    std::unique_ptr<QNetworkAccessManager> manager_;  // made at the first download
};

// A server's base address from the settings followed by a path: exactly one "/" between them,
// whether or not the base ends in one.
std::string webAddress(std::string_view base, std::string_view path);

}  // namespace aerotrace
