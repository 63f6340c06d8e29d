// Intrusive reference counting. A new object starts with one reference owned by
// its creator; factories hand that reference to the per-frame release pool
// (autorelease), so a node that nobody adopts by the end of the frame dies.
// Adding a node to a parent retains it; removing it releases it.
#pragma once

#include <cstddef>
#include <utility>

namespace zw {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    // Hands the creator's reference to the release pool, which releases it once
    // at the end of the current frame. Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

// The per-frame release pool. The director drains it at the end of every frame;
// tests may drain it by hand.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r);
    // Releases every pooled object once (objects added while draining are kept
    // for the next drain).
    void drain();
    std::size_t size() const;
    bool contains(const Ref* r) const;
};

// new T(args...), autoreleased: the pattern of every factory. T::init-style set-up
// belongs in the constructor or in the factory that calls this.
template <class T, class... A>
T* makeAutoreleased(A&&... args) {
    T* p = new T(std::forward<A>(args)...);
    p->autorelease();
    return p;
}

// An explicit extra reference, for the rare owner outside the tree (the director's
// scene stack, a cache, a test holding a node across frames).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

}  // namespace zw
