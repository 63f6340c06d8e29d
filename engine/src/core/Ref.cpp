// Reference counts and the per-frame release pool. Everything here runs on the
// frame thread; nothing is locked.
#include "zw/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace zw {

namespace {

// The pool's objects, each holding one reference handed over by autorelease().
// Never destroyed, so no exit-time ordering can release into a dead pool.
std::vector<Ref*>& pooled() {
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a destroyed object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a destroyed object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* r) {
    if (r) pooled().push_back(r);
}

void ReleasePool::drain() {
    // Swap first: objects autoreleased by destructors running here land in the
    // fresh list and wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(pooled());
    for (Ref* r : batch) r->release();
}

std::size_t ReleasePool::size() const { return pooled().size(); }

bool ReleasePool::contains(const Ref* r) const {
    const auto& objects = pooled();
    return std::find(objects.begin(), objects.end(), r) != objects.end();
}

}  // namespace zw
