#ifndef NALT_LIBXMLGUARD_HH
#define NALT_LIBXMLGUARD_HH

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace nalt {

/// While alive, libxml2 reports nothing on the console and opens only local regular files: no
/// network, no devices or pipes that could hang or never end. With `mainFileOnly`, only the first
/// file opened (the document itself) is allowed, so external entities of that document are refused;
/// refused() then tells that one was asked for. Guards do not nest.
class LibXmlGuard {
public:
  explicit LibXmlGuard(bool mainFileOnly = false);
  ~LibXmlGuard();

  LibXmlGuard(LibXmlGuard const&) = delete;
  LibXmlGuard& operator=(LibXmlGuard const&) = delete;

  /// Lets every local regular file through from now on (for XInclude).
  void allowLocalFiles() { d_mainFileOnly = false; }
  bool refused() const { return d_refused; }

private:
  static xmlParserInputPtr load(char const* url, char const* id, xmlParserCtxtPtr context);

  bool d_mainFileOnly;
  unsigned d_opened;
  bool d_refused;
  xmlStructuredErrorFunc d_oldStructured;
  void* d_oldStructuredContext;
  xmlGenericErrorFunc d_oldGeneric;
  void* d_oldGenericContext;
  xmlExternalEntityLoader d_oldLoader;

  static LibXmlGuard* s_active;
};

} // namespace nalt

#endif
