#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dovrel {

// A list handed out by pointer: every copy shares one vector that is never changed again, so
// handing on a list of thousands of snapshots costs a pointer, not a copy of every entry. It
// reads as a constant vector.
template <typename T>
class SharedList {
  public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    SharedList() : items_(none()) {}
    // Implicit: a list made (or given back by the store) becomes the shared list as it is.
    SharedList(std::vector<T> items)  // NOLINT: a vector converts implicitly
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    // Copied, never moved from: a list is never left without its vector.
    SharedList(const SharedList&) = default;
    SharedList& operator=(const SharedList&) = default;

    const std::vector<T>& items() const { return *items_; }
    // The vector itself, for a holder that keeps it beyond this list; never null.
    const std::shared_ptr<const std::vector<T>>& shared() const { return items_; }
    // Whether both are the very same list, which then needs no comparing.
    bool sharesWith(const SharedList& other) const { return items_ == other.items_; }

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const_iterator begin() const { return items_->begin(); }
    const_iterator end() const { return items_->end(); }
    const T& front() const { return items_->front(); }
    const T& operator[](std::size_t index) const { return (*items_)[index]; }

    friend bool operator==(const SharedList& lhs, const SharedList& rhs) {
        return lhs.sharesWith(rhs) || lhs.items() == rhs.items();
    }
    friend bool operator==(const SharedList& lhs, const std::vector<T>& rhs) {
        return lhs.items() == rhs;
    }

  private:
    static const std::shared_ptr<const std::vector<T>>& none() {
        static const auto empty = std::make_shared<const std::vector<T>>();
        return empty;
    }

    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace dovrel
