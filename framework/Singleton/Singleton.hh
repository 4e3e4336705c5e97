#ifndef NALT_SINGLETON_HH
#define NALT_SINGLETON_HH

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace nalt {

/// The one process-wide instance of T.
template <class T>
class Singleton {
public:
  static T& getInstance() {
    T* instance = s_instance;
    if (!instance)
      throw std::runtime_error(std::string("A Singleton<") + typeid(T*).name() +
                               "> must be initialized before use. Call initialize first.");
    return *instance;
  }

  static void initialize() { initialize<T>(); }

  /// Replaces the instance with a new U, a class derived from T.
  template <class U>
  static void initialize() {
    destroy();
    s_instance = new U();
  }

  static bool isInitialized() { return s_instance != nullptr; }

  /// Puts `instance` (may be null) in the slot, which owns it from now on, and hands back the one
  /// that was there, now the caller's: for a program that keeps more than one and switches.
  static T* exchange(T* instance) {
    T* old = s_instance;
    s_instance = instance;
    return old;
  }

  /// Ends the instance and leaves the slot empty.
  static void destroy() {
    T* old = s_instance;
    s_instance = nullptr;
    delete old;
  }

private:
  static inline T* s_instance = nullptr;
};

} // namespace nalt

#endif
