#ifndef NALT_CONF_HH
#define NALT_CONF_HH

#include "Conf/XMLNode.hh"
#include "Singleton/Singleton.hh"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace nalt {

/// The configuration document: one XML file (with XInclude) read through XPath queries.
/// Node handles taken from it are valid until the next parseConf or the end of the object.
class Conf {
public:
  /// Loads the built-in configuration, builtinFile(); stays empty when that cannot be loaded.
  Conf();
  /// Loads `file`; its errors pass to the caller.
  explicit Conf(std::string const& file);
  /// An empty configuration, without the built-in file: every query answers empty until parseConf.
  struct Empty {};
  explicit Conf(Empty);
  ~Conf();

  Conf(Conf const&) = delete;
  Conf& operator=(Conf const&) = delete;

  /// The configuration shipped with the program: DATADIR/conf.xml, DATADIR fixed at build time.
  static std::string builtinFile();

  /// Replaces the document (and its XPath context) with `file` and its XIncludes. On failure throws
  /// std::runtime_error naming the file and keeps the previous document.
  void parseConf(std::string const& file);

  /// True once a document is loaded and can be queried.
  bool isLoaded() const { return d_doc != nullptr; }

  /// Frees the document once start-up has read all it needs from it: a query afterwards answers
  /// empty, as without a document, and says so once on standard error (naming what it asked),
  /// so that a reading left in the running player shows.
  void release();

  /// The nodes `expression` selects; empty without a document. An expression that is not valid
  /// XPath throws std::runtime_error naming it.
  XMLNodeSet selectXPath(std::string const& expression) const;

  /// First node of "/conf/parameters/" + name, or the null node.
  XMLNode getParam(std::string const& name) const;
  /// First node of "/conf/player-class[@id=" + playerClass + "]/behavior[@id=" + behavior + "]/param".
  XMLNode getParam(std::string const& playerClass, std::string const& behavior) const;
  /// As selectXPath, but while keepSelections is on the selection is kept until the document changes
  /// and handed out again: for the queries each build of the behaviour trees repeats.
  XMLNodeSet selectKept(std::string const& expression) const;
  /// Turns keeping selectKept's selections on or off (off by default; off drops what was kept). For a
  /// caller that builds the trees again and again: a player builds them once, and selections kept
  /// among its trees' allocations left about half a megabyte of its heap resident after release.
  void keepSelections(bool keep);

  /// "/conf/behavior-tree[@id='tree']/behaviors/behavior[@id='behavior']/param" + path, kept as by
  /// selectKept.
  XMLNodeSet getParams(std::string const& tree, std::string const& behavior, std::string const& path) const;
  /// The first child `name` of the root's first "gamestate" child whose "id" is `gameState`.
  XMLNode getSection(std::string const& gameState, std::string const& name) const;

  /// The number held by "/conf/parameters/" + name; `defaultValue` when it is absent or does not
  /// read as a T. A leading "/" in the name finds the element at any depth below parameters.
  template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
  T getParam(std::string const& name, T defaultValue) const {
    XMLNodeSet set = selectXPath("/conf/parameters/" + name);
    if (set.empty())
      return defaultValue;
    return readValue(set.front().getContent(), defaultValue);
  }

  /// Reads a T from the start of `text` (leading white space skipped, the rest ignored) in the
  /// "C" locale; `defaultValue` when no T is there, when it is out of range, or when T is unsigned
  /// and the text is negative.
  template <class T>
  static T readValue(std::string const& text, T defaultValue) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::ws;
    if constexpr (std::is_unsigned_v<T>)
      if (in.peek() == '-')
        return defaultValue;
    T value = defaultValue;
    if (!(in >> value))
      return defaultValue;
    return value;
  }

private:
  /// After release: reports the first query.
  void queriedAfterRelease(std::string const& expression) const;
  /// Lets the document and what was kept of it go.
  void freeDocument();

  xmlDocPtr d_doc;
  xmlXPathContextPtr d_xpathContext;
  bool d_released = false;
  mutable bool d_reported = false;
  bool d_keepSelections = false;
  mutable std::unordered_map<std::string, XMLNodeSet> d_kept;
};

typedef Singleton<Conf> SConf;

} // namespace nalt

#endif
