#pragma once
// Reference-counted handles. Destroying an object marks it destroyed; its memory lives while any
// handle holds it. A handle tests true only when it is set and its object is not destroyed.

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isDestroyed() const { return destroyed_; }
    uint64_t instanceId() const { return instanceId_; }

protected:
    void markDestroyed() { destroyed_ = true; }

private:
    bool destroyed_ = false;
    uint64_t instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
    // From a raw pointer to an object already owned by a shared_ptr.
    explicit Ref(T* raw) {
        if (raw) p_ = std::static_pointer_cast<T>(std::shared_ptr<Object>(raw->shared_from_this()));
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : p_(other.shared()) {}

    // Set and not destroyed.
    explicit operator bool() const { return p_ && !p_->isDestroyed(); }
    bool operator==(std::nullptr_t) const { return !bool(*this); }
    template <class U>
    bool operator==(const Ref<U>& other) const { return p_.get() == other.shared().get(); }
    bool operator==(const T* raw) const { return p_.get() == raw; }

    // Access works on a destroyed object too: its memory lives while this handle does.
    T* operator->() const {
        assert(p_ && "dereferencing an unset handle");
        return p_.get();
    }
    T& operator*() const {
        assert(p_ && "dereferencing an unset handle");
        return *p_;
    }
    T* get() const { return p_.get(); }
    // The handle holds something, destroyed or not.
    bool isSet() const { return p_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return p_; }
    void reset() { p_.reset(); }

private:
    std::shared_ptr<T> p_;
};

template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(std::dynamic_pointer_cast<T>(r.shared()));
}

// Handle to an object known only by pointer (it must be owned by a shared_ptr).
template <class T>
Ref<T> refOf(T* raw) {
    return Ref<T>(raw);
}

}  // namespace engine
