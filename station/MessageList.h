#pragma once
// The two lists of the side panel: Memo1 "RAW-data and Info" and Memo2 "decoded data".
// The core appends lines; a window or a headless run shows them through the listener.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aerotrace {

class MessageList {
  public:
    // A list past this many lines is cleared by the main cycle.
    static constexpr std::size_t kClearLimit = 20000;

    void add(std::string_view line) {
        if (keepLines_) lines_.emplace_back(line);
        ++added_;
        ++shown_;
        if (listener_) listener_(line);
    }
    void clear() {
        lines_.clear();
        shown_ = 0;
        if (clearListener_) clearListener_();
    }

    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t count() const { return lines_.size(); }
    std::size_t addedTotal() const { return added_; }
    // Lines the list shows: added since the last clear, whether kept here or not.
    std::size_t shownCount() const { return shown_; }
    bool contains(std::string_view line) const {
        for (const auto& l : lines_)
            if (l == line) return true;
        return false;
    }

    // Called with every added line (the window's list control, standard error, ...).
    void setListener(std::function<void(std::string_view)> listener) {
        listener_ = std::move(listener);
    }
    // Called when the list is cleared, so a window empties its control too.
    void setClearListener(std::function<void()> listener) { clearListener_ = std::move(listener); }
    // Whether an added line is kept or handed on: false in a run that only counts them.
    bool read() const { return keepLines_ || listener_; }
    // Off in runs that only forward lines to a listener, so nothing accumulates.
    void setKeepLines(bool keep) { keepLines_ = keep; }

  private:
    std::vector<std::string> lines_;
    std::size_t added_ = 0;
    std::size_t shown_ = 0;
    bool keepLines_ = true;
    std::function<void(std::string_view)> listener_;
    std::function<void()> clearListener_;
};

}  // namespace aerotrace
