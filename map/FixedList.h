#pragma once
// A fixed-capacity list of plain records, allocated once. The block comes zeroed from the
// allocator, so a large list costs memory only for the pages its records reach; an all-zero
// record must therefore be the record's empty state.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace aerotrace {

template <class T>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    explicit FixedList(std::size_t capacity)
        : items_(static_cast<T*>(std::calloc(capacity, sizeof(T)))), capacity_(capacity) {
        if (!items_) throw std::bad_alloc();
    }

    // The next record, emptied, or nullptr (and nothing changed) once the list is full.
    T* append() {
        if (count_ >= capacity_) return nullptr;
        T* item = items_.get() + count_++;
        *item = T{};
        return item;
    }
    bool push(const T& item) {
        T* slot = append();
        if (slot) *slot = item;
        return slot != nullptr;
    }
    void clear() { count_ = 0; }
    bool full() const { return count_ >= capacity_; }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t i) { return items_.get()[i]; }
    const T& operator[](std::size_t i) const { return items_.get()[i]; }
    std::span<T> items() { return {items_.get(), count_}; }
    std::span<const T> items() const { return {items_.get(), count_}; }
    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

  private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> items_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

}  // namespace aerotrace
