#include "Conf/Conf.hh"

#include "Conf/LibXmlGuard.hh"

#include <libxml/parser.h>
#include <libxml/xinclude.h>
#include <libxml/xmlversion.h>

#include <sys/stat.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#ifndef DATADIR
#error "DATADIR must name the folder of the built-in configuration"
#endif

namespace nalt {

namespace {

// Entities are substituted as the file says; NONET and the guard keep every load local.
int const s_parseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// libxml2's global clean-up must wait until no document is left: it runs when the last Conf ends.
unsigned s_liveConfs = 0;

} // namespace

Conf::Conf(Empty) : d_doc(nullptr), d_xpathContext(nullptr) {
  xmlCheckVersion(20708);
  ++s_liveConfs;
}

// Delegation makes the object whole before parsing, so a throwing parse still runs ~Conf.
Conf::Conf() : Conf(Empty()) {
  try {
    parseConf(builtinFile());
  } catch (std::runtime_error const&) {
    // Without the built-in file the configuration stays empty until a named file is loaded.
  }
}

Conf::Conf(std::string const& file) : Conf(Empty()) {
  parseConf(file);
}

Conf::~Conf() {
  freeDocument();
  if (--s_liveConfs == 0)
    xmlCleanupParser();
}

std::string Conf::builtinFile() {
  return std::string(DATADIR) + "/conf.xml";
}

void Conf::parseConf(std::string const& file) {
  struct stat status;
  if (stat(file.c_str(), &status) != 0)
    throw std::runtime_error("error opening config file: " + file + " not found");

  // The new document replaces the old one only once it is complete, so a failure leaves the
  // previous configuration (and its context) as it was.
  LibXmlGuard guard(true);
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(xmlReadFile(file.c_str(), nullptr, s_parseOptions),
                                                   xmlFreeDoc);
  if (!doc || guard.refused())
    throw std::runtime_error("error reading config file: " + file);
  guard.allowLocalFiles();
  if (xmlXIncludeProcessFlags(doc.get(), s_parseOptions) < 0)
    throw std::runtime_error("error processing XInclude on config file: " + file);
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(doc.get()),
                                                                         xmlXPathFreeContext);
  if (!context)
    throw std::bad_alloc();

  freeDocument();
  d_doc = doc.release();
  d_xpathContext = context.release();
  d_released = false;
  d_reported = false;
}

void Conf::release() {
  freeDocument();
  d_released = true;
}

void Conf::freeDocument() {
  d_kept.clear();
  if (d_xpathContext)
    xmlXPathFreeContext(d_xpathContext);
  if (d_doc)
    xmlFreeDoc(d_doc);
  d_xpathContext = nullptr;
  d_doc = nullptr;
}

void Conf::queriedAfterRelease(std::string const& expression) const {
  if (d_reported)
    return;
  d_reported = true;
  std::cerr << "(Conf) The configuration was asked for " << expression
            << " after start-up had let it go: the default is used" << std::endl;
}

XMLNodeSet Conf::selectXPath(std::string const& expression) const {
  if (!d_xpathContext) {
    if (d_released)
      queriedAfterRelease(expression);
    return XMLNodeSet();
  }
  xmlXPathObjectPtr result;
  {
    LibXmlGuard guard;
    result = xmlXPathEvalExpression(reinterpret_cast<xmlChar const*>(expression.c_str()), d_xpathContext);
  }
  if (!result)
    throw std::runtime_error("(Conf::selectXPath) Invalid XPath expression: " + expression);
  return XMLNodeSet(result);
}

XMLNodeSet Conf::selectKept(std::string const& expression) const {
  // Without a document nothing is kept, so that each query after release is reported as such.
  if (!d_xpathContext || !d_keepSelections)
    return selectXPath(expression);
  auto kept = d_kept.find(expression);
  if (kept != d_kept.end())
    return kept->second;
  XMLNodeSet selection = selectXPath(expression);
  d_kept.emplace(expression, selection);
  return selection;
}

void Conf::keepSelections(bool keep) {
  d_keepSelections = keep;
  if (!keep)
    d_kept.clear();
}

XMLNode Conf::getParam(std::string const& name) const {
  return selectXPath("/conf/parameters/" + name).front();
}

XMLNode Conf::getParam(std::string const& playerClass, std::string const& behavior) const {
  return selectXPath("/conf/player-class[@id=" + playerClass + "]/behavior[@id=" + behavior + "]/param")
      .front();
}

XMLNodeSet Conf::getParams(std::string const& tree, std::string const& behavior,
                           std::string const& path) const {
  return selectKept("/conf/behavior-tree[@id='" + tree + "']/behaviors/behavior[@id='" + behavior +
                    "']/param" + path);
}

XMLNode Conf::getSection(std::string const& gameState, std::string const& name) const {
  if (d_released && !d_doc)
    queriedAfterRelease("the section " + name + " of game state " + gameState);
  xmlNodePtr root = d_doc ? xmlDocGetRootElement(d_doc) : nullptr;
  if (!root)
    return XMLNode();
  for (xmlNodePtr child = root->children; child; child = child->next) {
    if (!child->name || std::strcmp(reinterpret_cast<char const*>(child->name), "gamestate") != 0 ||
        XMLNode(child).getProp("id") != gameState)
      continue;
    for (xmlNodePtr section = child->children; section; section = section->next)
      if (section->name && name == reinterpret_cast<char const*>(section->name))
        return XMLNode(section);
    return XMLNode();
  }
  return XMLNode();
}

} // namespace nalt
