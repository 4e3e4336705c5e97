/*
 * Limits what libxml2 opens and silences its error reports by swapping the library's global hooks
 * for the lifetime of one object. The constructor saves the current hooks and installs its own,
 * and the destructor puts the saved ones back. When libxml2 asks for a file, load either refuses
 * or passes the request to the saved loader. That hook receives no user pointer, so load finds its
 * guard through s_active, which has room for one guard only.
 */
#include "Conf/LibXmlGuard.hh"

#include <libxml/globals.h>
#include <libxml/uri.h>

#include <sys/stat.h>

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nalt {

LibXmlGuard* LibXmlGuard::s_active = nullptr;

namespace {

void ignoreStructured(void*, xmlErrorPtr) {}

void ignoreGeneric(void*, char const*, ...) {}

bool isRegularFile(std::string const& path) {
  struct stat status;
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

/// True for "scheme:..." (RFC 3986 scheme characters), which a plain path does not start with.
bool hasScheme(char const* url) {
  if (!std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  for (char const* c = url + 1; *c; ++c) {
    if (*c == ':')
      return true;
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '+' && *c != '-' && *c != '.')
      return false;
  }
  return false;
}

std::string unescape(char const* text) {
  char* plain = xmlURIUnescapeString(text, 0, nullptr);
  if (!plain)
    return std::string();
  std::string copy(plain);
  xmlFree(plain);
  return copy;
}

/// Whether `url` names a local regular file, as libxml2's own loader would open it.
bool isLocalRegularFile(char const* url) {
  if (!url)
    return false;
  if (std::strncmp(url, "file://", 7) == 0) {
    char const* path = url + 7;
    if (std::strncmp(path, "localhost/", 10) == 0)
      path += 9;
    return path[0] == '/' && (isRegularFile(path) || isRegularFile(unescape(path)));
  }
  if (hasScheme(url))
    return false;
  // Tried as written and then with escapes decoded, so "a%20b.xml" also finds a file named "a
  // b.xml".
  return isRegularFile(url) || isRegularFile(unescape(url));
}

} // namespace

LibXmlGuard::LibXmlGuard(bool mainFileOnly)
    : d_mainFileOnly(mainFileOnly), d_opened(0), d_refused(false), d_oldStructured(xmlStructuredError),
      d_oldStructuredContext(xmlStructuredErrorContext), d_oldGeneric(xmlGenericError),
      d_oldGenericContext(xmlGenericErrorContext), d_oldLoader(xmlGetExternalEntityLoader()) {
  assert(!s_active);
  s_active = this;
  xmlSetStructuredErrorFunc(nullptr, ignoreStructured);
  xmlSetGenericErrorFunc(nullptr, ignoreGeneric);
  xmlSetExternalEntityLoader(load);
}

LibXmlGuard::~LibXmlGuard() {
  xmlSetExternalEntityLoader(d_oldLoader);
  xmlSetGenericErrorFunc(d_oldGenericContext, d_oldGeneric);
  xmlSetStructuredErrorFunc(d_oldStructuredContext, d_oldStructured);
  s_active = nullptr;
}

xmlParserInputPtr LibXmlGuard::load(char const* url, char const* id, xmlParserCtxtPtr context) {
  LibXmlGuard* guard = s_active;
  assert(guard);
  // With d_mainFileOnly set, the first accepted file raises d_opened to 1 and the next request is
  // refused. The refusal is recorded because parseConf rejects the file on it even when a document
  // came back.
  if ((guard->d_mainFileOnly && guard->d_opened > 0) || !isLocalRegularFile(url)) {
    guard->d_refused = true;
    return nullptr;
  }
  ++guard->d_opened;
  return guard->d_oldLoader(url, id, context);
}

} // namespace nalt
