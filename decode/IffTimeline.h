#pragma once
// The IFF timeline: each accepted all-call reply is a tick in the row of its interrogator, at
// 20 pixels per second, so the ticks of one radar repeat at the rotation period of its
// antenna. Two clicks' worth of measuring turn the distance between two ticks into rotations
// per minute. The picture and its texts are plain data here; the window shows them.
#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "station/DayTime.h"

namespace aerotrace {

class Clock;

class IffTimeline {
  public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 225;
    static constexpr int kRows = 15;
    static constexpr int kRowHeight = 15;
    static constexpr int kTickLength = 10;
    static constexpr int kPixelsPerSecond = 20;
    static constexpr int kStartX = 30;  // x of timelineStart; the row labels stand left of it

    explicit IffTimeline(const Clock& clock);

    // Restarts the picture at now: white with every second row shaded. keepRows: the rows
    // keep their codes (their labels are not written again).
    void ResetTimeline(bool keepRows);
    // The row of a code; a code without one takes the lowest free row, labelled with its
    // text. -1 when all rows are taken by other codes.
    int TimelineRow(int code);
    int TimeToX(DayTime t) const;
    DayTime XToTime(int x) const;
    // A reply of the interrogator `code` now, drawn as a tick in the aircraft's colour
    // (0x00BBGGRR). An event past the right end restarts the picture instead.
    void AddTimelineEvent(int code, uint32_t colour);

    // The mouse in the picture: a press sets the marker, a move measures from it.
    void iffImageMouseDown(int x);
    void iffImageMouseMove(int x);

    const QImage& iffImage() const { return iffImage_; }
    int rowCode(int row) const { return rowCode_[std::size_t(row)]; }
    DayTime timelineStart() const { return timelineStart_; }
    // The texts of `startLabel` (the marker), `jetztLabel` (the time under the mouse) and
    // `rpmLabel` (rotations per minute from the marker to the mouse).
    const std::string& startText() const { return startText_; }
    const std::string& jetztText() const { return jetztText_; }
    const std::string& rpmText() const { return rpmText_; }

  private:
    const Clock& clock_;
    QImage iffImage_;
    std::array<int, kRows> rowCode_{};
    DayTime timelineStart_ = 0;
    DayTime marker_ = 0;
    DayTime cursorTime_ = 0;
    std::string startText_, jetztText_, rpmText_;
};

}  // namespace aerotrace
