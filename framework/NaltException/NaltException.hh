#ifndef NALT_NALTEXCEPTION_HH
#define NALT_NALTEXCEPTION_HH

#include <exception>
#include <sstream>
#include <string>

namespace nalt {

/// Exception whose text grows as it travels outwards. Always thrown as a pointer
/// (throw new NaltException(...)); whoever handles it without passing it on deletes it.
class NaltException : public std::exception {
public:
  explicit NaltException(std::string message) { d_stream << message << "\n" << std::flush; }

  char const* what() const noexcept override {
    d_what = d_stream.str();
    return d_what.c_str();
  }

  std::ostream& stream() { return d_stream; }

  template <class V>
  NaltException& operator<<(V const& value) {
    d_stream << value;
    return *this;
  }

private:
  std::stringstream d_stream;
  mutable std::string d_what;
};

} // namespace nalt

#endif
