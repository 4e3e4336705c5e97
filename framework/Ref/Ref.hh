#ifndef NALT_REF_HH
#define NALT_REF_HH

#include <cassert>
#include <cstddef>
#include <functional>

namespace nalt {

/// Base of every counted class: holds the number of references to the object.
class RefAble {
public:
  RefAble() : d_refCount(0) {}
  // A copy is a new object: it starts without holders.
  RefAble(RefAble const&) : d_refCount(0) {}
  RefAble& operator=(RefAble const&) { return *this; }

  int getRefCount() const { return d_refCount; }

private:
  template <class T>
  friend class rf;

  int d_refCount;
};

/// Intrusive counted reference: the last holder deletes the object.
template <class T>
class rf {
public:
  rf() : d_obj(nullptr) {}

  rf(T* obj) : d_obj(obj) { acquire(); }

  rf(rf const& other) : d_obj(other.d_obj) { acquire(); }

  /// Implicit conversion from a reference to a derived class.
  template <class U>
  rf(rf<U> const& other) : d_obj(other.get()) {
    acquire();
  }

  ~rf() { destroy(); }

  rf& operator=(rf const& other) {
    if (&other == this)
      return *this;
    // Take the new holder first: the old object may own the new one.
    T* old = d_obj;
    d_obj = other.d_obj;
    acquire();
    release(old);
    return *this;
  }

  template <class U>
  rf& operator=(rf<U> const& other) {
    return *this = rf<T>(other);
  }

  void destroy() {
    T* old = d_obj;
    d_obj = nullptr;
    release(old);
  }

  T* operator->() const {
    assert(d_obj);
    return d_obj;
  }

  T& operator*() const {
    assert(d_obj);
    return *d_obj;
  }

  T* get() const { return d_obj; }

  explicit operator bool() const { return d_obj != nullptr; }
  bool operator!() const { return d_obj == nullptr; }

  template <class U>
  bool operator==(rf<U> const& other) const {
    return d_obj == other.get();
  }
  template <class U>
  bool operator!=(rf<U> const& other) const {
    return d_obj != other.get();
  }
  bool operator==(std::nullptr_t) const { return d_obj == nullptr; }
  bool operator!=(std::nullptr_t) const { return d_obj != nullptr; }
  bool operator<(rf const& other) const { return std::less<T*>()(d_obj, other.d_obj); }

private:
  void acquire() {
    if (d_obj)
      ++static_cast<RefAble*>(d_obj)->d_refCount;
  }

  static void release(T* obj) {
    if (obj && --static_cast<RefAble*>(obj)->d_refCount == 0)
      delete obj;
  }

  T* d_obj;
};

/// Conversion for callers that know the object's class.
template <class U, class T>
rf<U> rf_cast(rf<T> const& r) {
  return rf<U>(static_cast<U*>(r.get()));
}

/// Conversion by run-time type: empty when the object is not a U.
template <class U, class T>
rf<U> rf_dynamic_cast(rf<T> const& r) {
  return rf<U>(dynamic_cast<U*>(r.get()));
}

} // namespace nalt

#endif
