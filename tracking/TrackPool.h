#pragma once
// Where the aircraft tracks keep their points: blocks of 8, 16, 32, ... 512 points, every
// size in a region of its own, reserved once for the whole run. A track takes the smallest
// block it fits in and moves to the next size when that is full, so a short track costs a
// few hundred bytes and the tracks of many aircraft share one page. Blocks come back when a
// track moves on or its aircraft is dropped, and are handed out again before untouched ones.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "station/MapPoint.h"

namespace aerotrace {

class TrackPool {
  public:
    static constexpr int kSmallestBlock = 8;  // points
    static constexpr int kLargestBlock = 512;
    static constexpr int kSizes = 7;  // 8, 16, ..., 512

    // Room for `tracks` tracks at once, each holding one block of any size.
    explicit TrackPool(int tracks);
    ~TrackPool();
    TrackPool(const TrackPool&) = delete;
    TrackPool& operator=(const TrackPool&) = delete;

    // A free block of at least `points` points (at most kLargestBlock), its size in `room`;
    // nullptr when every block of that size is taken, which more than `tracks` tracks at
    // once would need. Its points hold whatever they held before.
    TrackPoint* acquire(int points, int32_t& room);
    // Gives a block back; `room` is the size acquire gave it.
    void release(TrackPoint* block, int32_t room);
    // Every block free, and the memory of all of them back to the system.
    void clear();

    int blocksInUse() const;

  private:
    struct Size {
        int points = 0;
        std::size_t stride = 0;  // bytes from one block to the next
        char* base = nullptr;
        int untouched = 0;          // blocks from here on were never handed out
        std::vector<int32_t> free;  // returned blocks, the latest last
        int inUse = 0;
    };
    static int sizeIndex(int points);

    int tracks_;
    std::size_t page_;
    std::size_t regionBytes_ = 0;
    char* region_ = nullptr;
    Size sizes_[kSizes];
};

}  // namespace aerotrace
