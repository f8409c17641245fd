#pragma once
// Well-formedness of the SVG documents: a structural check of our own that always runs, and
// xmllint's when the machine has it.

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

// What is wrong with the document as XML, or "" when nothing is: one declaration, one root
// element, elements properly nested, attributes quoted and unique, and no "<" or stray "&" in
// character data or attribute values.
inline std::string XmlProblem(std::string_view doc) {
  auto name_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
  };
  auto entities_ok = [](std::string_view text) {
    for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
      std::string_view rest = text.substr(i);
      bool known = false;
      for (std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        known = known || rest.starts_with(e);
      if (!known) return false;
    }
    return true;
  };
  if (!doc.starts_with("<?xml ")) return "no XML declaration";
  std::size_t i = doc.find("?>");
  if (i == std::string_view::npos) return "unclosed declaration";
  i += 2;
  std::vector<std::string> open;
  int roots = 0;
  while (i < doc.size()) {
    std::size_t lt = doc.find('<', i);
    std::string_view text = doc.substr(i, lt == std::string_view::npos ? lt : lt - i);
    if (!entities_ok(text)) return "bad & in text";
    if (open.empty() && text.find_first_not_of(" \n") != std::string_view::npos)
      return "text outside the root";
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    bool closing = i < doc.size() && doc[i] == '/';
    if (closing) ++i;
    std::size_t start = i;
    while (i < doc.size() && name_char(doc[i])) ++i;
    std::string name(doc.substr(start, i - start));
    if (name.empty()) return "element without a name";
    if (closing) {
      if (i >= doc.size() || doc[i] != '>') return "bad end tag " + name;
      if (open.empty() || open.back() != name) return "end tag " + name + " does not match";
      open.pop_back();
      ++i;
      continue;
    }
    if (open.empty() && ++roots > 1) return "more than one root";
    std::set<std::string> attributes;
    for (;;) {
      while (i < doc.size() && (doc[i] == ' ' || doc[i] == '\n')) ++i;
      if (i >= doc.size()) return "unclosed tag " + name;
      if (doc.substr(i, 2) == "/>") {
        i += 2;
        break;
      }
      if (doc[i] == '>') {
        open.push_back(name);
        ++i;
        break;
      }
      std::size_t a = i;
      while (i < doc.size() && name_char(doc[i])) ++i;
      std::string attribute(doc.substr(a, i - a));
      if (attribute.empty() || doc.substr(i, 2) != "=\"") return "bad attribute in " + name;
      if (!attributes.insert(attribute).second) return "repeated attribute " + attribute;
      i += 2;
      std::size_t end = doc.find('"', i);
      if (end == std::string_view::npos) return "unclosed attribute " + attribute;
      std::string_view value = doc.substr(i, end - i);
      if (value.find('<') != std::string_view::npos || !entities_ok(value))
        return "bad value of " + attribute;
      i = end + 1;
    }
  }
  if (!open.empty()) return "unclosed element " + open.back();
  return roots == 1 ? "" : "no root element";
}

inline bool HaveXmllint() {
  return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

// xmllint's verdict on the file (run where the file is); true when it is well-formed.
inline bool XmllintAccepts(const std::string& file) {
  return std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str()) == 0;
}
