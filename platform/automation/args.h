/*
 * Holds a call's arguments in a vector-like list that can live inside the object or in a heap
 * block. data_ points at whichever storage is in use, and comparing it with inline_ is how the
 * code tells the two apart. Growth passes through adopt, copying through append and moving through
 * take. Places from size_ up are raw memory, so elements are built with placement new and
 * destroyed by hand. Once on the heap, a list stays there until it is moved from, assigned to or
 * destroyed.
 */
#pragma once
// The arguments of one call by name.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/automation/variant.h"

namespace qm {

// Arguments of one call, in order. An element the callee binds by reference is written back.
// For a property let/set the value assigned is the last element. A list of up to four is held in
// the list itself, so a call with few arguments makes no allocation; a longer one moves to the heap.
class Args {
public:
    using value_type = Variant;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Variant&;
    using const_reference = const Variant&;
    using pointer = Variant*;
    using const_pointer = const Variant*;
    using iterator = Variant*;
    using const_iterator = const Variant*;

    // Also the capacity that doubling starts from: 4, then 8, then 16.
    static constexpr size_type kInline = 4;

    // data_ points into the object itself here, so an Args cannot be relocated by copying its
    // bytes.
    Args() noexcept : data_(inlineData()) {}
    // Made from the values written in braces at the call, {a, b}: each made in place.
    template <class... A, std::enable_if_t<(sizeof...(A) > 0) && (std::is_convertible_v<A&&, Variant> && ...), int> = 0>
    Args(A&&... values) : Args() {
        // One block of the exact size replaces repeated doubling: nine values would otherwise
        // allocate 8 places and then 16.
        if constexpr (sizeof...(A) > kInline) reserve(sizeof...(A));
        (emplace_back(std::forward<A>(values)), ...);
    }
    // Delegating to Args() first means the destructor runs if copying an element throws, so the
    // elements already copied are released.
    Args(const Args& other) : Args() { append(other.begin(), other.end()); }
    Args(Args&& other) noexcept : Args() { take(other); }
    ~Args() { release(); }

    Args& operator=(const Args& other) {
        if (this != &other) {
            // The copy is made before this list is touched, so a copy that throws leaves the old
            // elements in place.
            Args copy(other);
            swap(copy);
        }
        return *this;
    }
    Args& operator=(Args&& other) noexcept {
        if (this != &other) {
            release();
            // take expects an empty inline list, and its inline branch does not set capacity_, so
            // all three fields are reset after release has freed the block.
            data_ = inlineData();
            size_ = 0;
            capacity_ = kInline;
            take(other);
        }
        return *this;
    }
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return capacity_; }

    Variant* data() noexcept { return data_; }
    const Variant* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }

    // Unchecked, unlike at: i must be below size().
    Variant& operator[](size_type i) noexcept { return data_[i]; }
    const Variant& operator[](size_type i) const noexcept { return data_[i]; }
    Variant& at(size_type i) {
        if (i >= size_) throw std::out_of_range("Args::at");
        return data_[i];
    }
    const Variant& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("Args::at");
        return data_[i];
    }
    // front, back and pop_back need a list that is not empty; on an empty one size_ - 1 would wrap
    // round.
    Variant& front() noexcept { return data_[0]; }
    const Variant& front() const noexcept { return data_[0]; }
    Variant& back() noexcept { return data_[size_ - 1]; }
    const Variant& back() const noexcept { return data_[size_ - 1]; }

    // Allocates exactly the places asked for and never shrinks.
    void reserve(size_type wanted) {
        if (wanted > capacity_) moveTo(wanted);
    }

    template <class... A>
    Variant& emplace_back(A&&... a) {
        if (size_ < capacity_) {
            ::new (static_cast<void*>(data_ + size_)) Variant(std::forward<A>(a)...);
        } else {
            // The new element is made before the old ones move, as it may be made from one of them.
            const size_type grown = capacity_ * 2;
            Variant* bigger = allocate(grown);
            // If the constructor throws, the old elements have not moved yet, so freeing the new
            // block leaves the list as it was.
            try {
                ::new (static_cast<void*>(bigger + size_)) Variant(std::forward<A>(a)...);
            } catch (...) {
                deallocate(bigger, grown);
                throw;
            }
            adopt(bigger, grown);
        }
        // size_ grows only once the element exists, so a failed construction is never counted or
        // destroyed.
        return data_[size_++];
    }
    void push_back(const Variant& v) { emplace_back(v); }
    void push_back(Variant&& v) { emplace_back(std::move(v)); }
    void pop_back() noexcept { data_[--size_].~Variant(); }

    iterator insert(const_iterator pos, const Variant& v) { return insertOne(pos, v); }
    iterator insert(const_iterator pos, Variant&& v) { return insertOne(pos, std::move(v)); }
    iterator insert(const_iterator pos, std::initializer_list<Variant> values) {
        return insert(pos, values.begin(), values.end());
    }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator pos, It first, It last) {
        // The position is kept as an index because adding elements may move the list and leave pos
        // dangling.
        const size_type at = static_cast<size_type>(pos - cbegin()), before = size_;
        for (; first != last; ++first) emplace_back(*first);
        // The new elements were added at the end and are turned into place: inserting x, y at 1 in
        // a, b, c gives a, b, c, x, y and then a, x, y, b, c.
        std::rotate(begin() + at, begin() + before, end());
        return begin() + at;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        iterator from = begin() + (first - cbegin());
        // The tail slides down over the gap and the leftover places at the end are destroyed:
        // erasing places 1 and 2 of a, b, c, d moves d to place 1 and pops two.
        iterator kept = std::move(begin() + (last - cbegin()), end(), from);
        while (end() != kept) pop_back();
        return from;
    }

    void resize(size_type count) {
        if (count > capacity_) moveTo(count);
        while (size_ > count) pop_back();
        while (size_ < count) emplace_back();
    }
    void resize(size_type count, const Variant& value) {
        if (count > capacity_ && size_ < count) {
            Variant copy(value);  // the value may be an element that moves
            moveTo(count);
            while (size_ < count) emplace_back(copy);
            return;
        }
        while (size_ > count) pop_back();
        while (size_ < count) emplace_back(value);
    }
    // Destroys the elements but keeps the storage and its capacity.
    void clear() noexcept {
        while (size_ > 0) pop_back();
    }

    void swap(Args& other) noexcept {
        // Elements held inline cannot change owner by exchanging pointers, so the swap is three
        // moves.
        Args held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

    friend bool operator==(const Args& a, const Args& b) {
        if (a.size_ != b.size_) return false;
        for (size_type i = 0; i < a.size_; ++i)
            if (!(a.data_[i] == b.data_[i])) return false;
        return true;
    }

private:
    Variant* inlineData() noexcept { return reinterpret_cast<Variant*>(inline_); }
    bool isInline() const noexcept { return data_ == reinterpret_cast<const Variant*>(inline_); }

    template <class V>
    iterator insertOne(const_iterator pos, V&& v) {
        // v may refer to an element of this list: emplace_back builds the new element before
        // anything moves, and the rotation comes after.
        const size_type at = static_cast<size_type>(pos - cbegin());
        emplace_back(std::forward<V>(v));
        std::rotate(begin() + at, end() - 1, end());
        return begin() + at;
    }

    static Variant* allocate(size_type n) { return std::allocator<Variant>().allocate(n); }
    // n must be the count the block was allocated with, which is why capacity_ has to match the
    // heap block exactly.
    static void deallocate(Variant* p, size_type n) noexcept { std::allocator<Variant>().deallocate(p, n); }

    template <class It>
    void append(It first, It last) {
        reserve(size_ + static_cast<size_type>(last - first));
        for (; first != last; ++first) emplace_back(*first);
    }

    // Moves the elements into a heap block of `wanted` places (Variant moves do not throw).
    void moveTo(size_type wanted) {
        // wanted must be at least size_; callers ask only for more than capacity_.
        Variant* bigger = allocate(wanted);
        adopt(bigger, wanted);
    }
    // Moves the elements into `bigger`, whose places from size_ on the caller already filled.
    void adopt(Variant* bigger, size_type capacity) noexcept {
        // Each source is destroyed as soon as it has been moved, leaving the old storage raw and
        // ready to be freed.
        for (size_type i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(bigger + i)) Variant(std::move(data_[i]));
            data_[i].~Variant();
        }
        // Tested before data_ changes, since isInline looks at data_; the inline buffer must never
        // reach deallocate.
        if (!isInline()) deallocate(data_, capacity_);
        data_ = bigger;
        capacity_ = capacity;
    }
    // Takes another list's elements (this one empty and inline), leaving the other empty.
    void take(Args& other) noexcept {
        if (other.isInline()) {
            for (size_type i = 0; i < other.size_; ++i)
                ::new (static_cast<void*>(data_ + i)) Variant(std::move(other.data_[i]));
            size_ = other.size_;
            other.clear();
        } else {
            // A heap block changes owner without touching its elements; the other list goes back
            // to its own buffer so that the block is not freed twice.
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = other.inlineData();
            other.size_ = 0;
            other.capacity_ = kInline;
        }
    }
    // Leaves data_ pointing at freed memory when the list was on the heap, so the caller must
    // either be the destructor or reset the fields next.
    void release() noexcept {
        clear();
        if (!isInline()) deallocate(data_, capacity_);
    }

    // adopt and take are noexcept and have no way back from a half-moved list, so they depend on
    // this.
    static_assert(std::is_nothrow_move_constructible_v<Variant>);

    // Either inline_ or a heap block of exactly capacity_ places, of which the first size_ hold
    // live elements.
    Variant* data_;
    size_type size_ = 0;
    size_type capacity_ = kInline;
    // Raw aligned bytes, so an empty list constructs no Variant.
    alignas(Variant) unsigned char inline_[kInline * sizeof(Variant)];
};

}  // namespace qm
