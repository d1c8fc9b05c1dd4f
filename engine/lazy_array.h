#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace sintrel {

// Room for N values of T that all read as T{} until written. The run state
// sizes its tables for the largest target (2500 slabs, 8192 channels, ten
// elements), but a run touches only the values it reaches: writing index i
// constructs every value up to i (T{}), and memory is taken at the first
// write. Reading a value not reached yet gives T{} without constructing
// anything. A small run so costs the memory (and the page faults) of its
// own part, not megabytes of cleared tables.
//
// Hot loops should take a span of the part they write (first) or read
// (reached_values) once instead of indexing value by value.
template <class T, std::size_t N>
class LazyArray {
    static_assert(std::is_trivially_destructible_v<T>);
    static_assert(std::is_nothrow_default_constructible_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;

    LazyArray() noexcept = default;
    LazyArray(const LazyArray& other) { assign_reached(other); }
    LazyArray(LazyArray&& other) noexcept
        : values_(std::exchange(other.values_, nullptr)),
          reached_(std::exchange(other.reached_, 0)) {}
    LazyArray& operator=(const LazyArray& other) {
        if (this == &other) return *this;
        // Values this array reached beyond the other's go back to T{}.
        std::fill(begin_reached() + std::min(reached_, other.reached_), begin_reached() + reached_,
                  T{});
        assign_reached(other);
        return *this;
    }
    LazyArray& operator=(LazyArray&& other) noexcept {
        if (this == &other) return *this;
        release();
        values_ = std::exchange(other.values_, nullptr);
        reached_ = std::exchange(other.reached_, 0);
        return *this;
    }
    ~LazyArray() { release(); }

    static constexpr size_type size() noexcept { return N; }

    T& operator[](size_type index) {
        reach(index + 1);
        return values_[index];
    }
    const T& operator[](size_type index) const noexcept {
        return index < reached_ ? values_[index] : kUnwritten;
    }

    // The first `count` values, for writing (constructed as needed).
    std::span<T> first(size_type count) {
        reach(count);
        return std::span<T>(values_, count);
    }
    // Every value reached so far; all values beyond are T{}.
    std::span<const T> reached_values() const noexcept {
        return std::span<const T>(values_, reached_);
    }
    size_type reached() const noexcept { return reached_; }

    // Takes the memory now, so that later writes do not allocate.
    void reserve() {
        if (values_ == nullptr) values_ = std::allocator<T>{}.allocate(N);
    }

    // Every value back to T{} (the memory is kept for the next writes).
    void clear() noexcept { reached_ = 0; }

    friend bool operator==(const LazyArray& a, const LazyArray& b) {
        const LazyArray& longer = a.reached_ >= b.reached_ ? a : b;
        const LazyArray& shorter = a.reached_ >= b.reached_ ? b : a;
        const auto common = shorter.reached_values();
        const auto rest = longer.reached_values().subspan(common.size());
        return std::equal(common.begin(), common.end(), longer.reached_values().begin()) &&
               std::all_of(rest.begin(), rest.end(), [](const T& value) { return value == T{}; });
    }

private:
    static constexpr T kUnwritten{};

    T* begin_reached() noexcept { return values_; }

    void reach(size_type count) {
        if (count > reached_) [[unlikely]]
            grow_to(count);
    }

    // Checked here, where the array grows, at no cost to the reads and
    // writes of values already reached.
    void grow_to(size_type count) {
        if (count > N) {
            throw std::out_of_range("LazyArray: value " + std::to_string(count - 1) +
                                    " beyond its " + std::to_string(N));
        }
        reserve();
        std::uninitialized_value_construct(values_ + reached_, values_ + count);
        reached_ = count;
    }

    void assign_reached(const LazyArray& other) {
        reach(other.reached_);
        std::copy_n(other.values_, other.reached_, values_);
    }

    void release() noexcept {
        if (values_ != nullptr) std::allocator<T>{}.deallocate(values_, N);
        values_ = nullptr;
        reached_ = 0;
    }

    T* values_ = nullptr;
    size_type reached_ = 0;  // values [0, reached_) are constructed
};

}  // namespace sintrel
