#include "tracking/TrackPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <new>

namespace aerotrace {

namespace {
std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}
}  // namespace

TrackPool::TrackPool(int tracks) : tracks_(tracks), page_(std::size_t(sysconf(_SC_PAGESIZE))) {
    const std::size_t page = page_;
    for (int i = 0; i < kSizes; ++i) {
        Size& s = sizes_[i];
        s.points = kSmallestBlock << i;
        const std::size_t bytes = std::size_t(s.points) * sizeof(TrackPoint);
        // Blocks of half a page and more take whole pages of their own, so the memory of a
        // returned one can go back to the system; smaller ones lie side by side.
        s.stride = bytes >= page / 2 ? roundUp(bytes, page) : bytes;
        s.free.reserve(std::size_t(tracks));
        regionBytes_ += roundUp(s.stride * std::size_t(tracks), page);
    }
    // Address space only: a page costs memory once a point is written to it.
    void* region = mmap(nullptr, regionBytes_, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) throw std::bad_alloc();
    region_ = static_cast<char*>(region);
    char* at = region_;
    for (Size& s : sizes_) {
        s.base = at;
        at += roundUp(s.stride * std::size_t(tracks), page);
    }
}

TrackPool::~TrackPool() {
    munmap(region_, regionBytes_);
}

int TrackPool::sizeIndex(int points) {
    if (points <= kSmallestBlock) return 0;
    return std::bit_width(unsigned(points - 1)) - std::bit_width(unsigned(kSmallestBlock - 1));
}

TrackPoint* TrackPool::acquire(int points, int32_t& room) {
    if (points > kLargestBlock) points = kLargestBlock;
    Size& s = sizes_[sizeIndex(points)];
    int block;
    if (!s.free.empty()) {
        // The latest returned block is the one most likely still in memory and cache.
        block = s.free.back();
        s.free.pop_back();
    } else if (s.untouched < tracks_) {
        block = s.untouched++;
    } else {
        return nullptr;
    }
    ++s.inUse;
    room = s.points;
    return reinterpret_cast<TrackPoint*>(s.base + std::size_t(block) * s.stride);
}

void TrackPool::release(TrackPoint* block, int32_t room) {
    if (!block || room < kSmallestBlock || room > kLargestBlock) return;
    Size& s = sizes_[sizeIndex(room)];
    char* const at = reinterpret_cast<char*>(block);
    const std::size_t offset = std::size_t(at - s.base);
    if (at < s.base || offset % s.stride != 0 || offset / s.stride >= std::size_t(s.untouched))
        return;  // not a block of this size
    --s.inUse;
    if (s.inUse == 0) {
        // The last of its size: all the blocks it ever handed out go back. Short tracks that
        // all grew on leave no memory behind.
        madvise(s.base, roundUp(std::size_t(s.untouched) * s.stride, page_), MADV_DONTNEED);
        s.untouched = 0;
        s.free.clear();
        return;
    }
    if (s.stride % page_ == 0) madvise(at, s.stride, MADV_DONTNEED);
    s.free.push_back(int32_t(offset / s.stride));
}

void TrackPool::clear() {
    for (Size& s : sizes_) {
        s.untouched = 0;
        s.free.clear();
        s.inUse = 0;
    }
    madvise(region_, regionBytes_, MADV_DONTNEED);
}

int TrackPool::blocksInUse() const {
    int n = 0;
    for (const Size& s : sizes_) n += s.inUse;
    return n;
}

}  // namespace aerotrace
