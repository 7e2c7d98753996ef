#pragma once
// A fixed-capacity list of map points, allocated once. The block comes zeroed from the
// allocator, so a large list costs memory only for the pages its points reach.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "station/MapPoint.h"

namespace aerotrace {

class PointList {
  public:
    explicit PointList(std::size_t capacity)
        : points_(static_cast<MapPoint*>(std::calloc(capacity, sizeof(MapPoint)))),
          capacity_(capacity) {
        // An all-zero MapPoint is its default state.
        if (!points_) throw std::bad_alloc();
    }

    // false, and nothing stored, once the list is full.
    bool push(const MapPoint& p) {
        if (count_ >= capacity_) return false;
        points_.get()[count_++] = p;
        return true;
    }
    void clear() { count_ = 0; }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t capacity() const { return capacity_; }
    MapPoint& operator[](std::size_t i) { return points_.get()[i]; }
    const MapPoint& operator[](std::size_t i) const { return points_.get()[i]; }
    std::span<MapPoint> points() { return {points_.get(), count_}; }
    std::span<const MapPoint> points() const { return {points_.get(), count_}; }

  private:
    struct Free {
        void operator()(MapPoint* p) const { std::free(p); }
    };
    std::unique_ptr<MapPoint, Free> points_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

}  // namespace aerotrace
