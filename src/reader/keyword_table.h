#pragma once
// The names an option reader accepts, in the order it tests them. The reader decides by its
// table, a refused name is answered with the names of the same table, and the reference is
// held to it by a test: what the program accepts, what it says it accepts and what the
// reference lists cannot drift apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.h"

enum class KeywordMatch : std::uint8_t {
  Exact,   // the stored word, blank-padded: CO is not COTA
  Prefix,  // the word's first letters: DIL takes DILUTION
};

template <typename Id>
struct Keyword {
  std::string_view name;  // the letters compared, as the reference writes them
  KeywordMatch match;
  Id id;
  bool listed = true;  // named among the accepted ones (a retired word that is refused is not)
};

template <typename Id>
constexpr Keyword<Id> Exactly(std::string_view name, Id id) {
  return {name, KeywordMatch::Exact, id};
}
template <typename Id>
constexpr Keyword<Id> StartingWith(std::string_view name, Id id) {
  return {name, KeywordMatch::Prefix, id};
}
// A word that is recognised only to be refused with a message of its own.
template <typename Id>
constexpr Keyword<Id> Retired(std::string_view name, Id id) {
  return {name, KeywordMatch::Exact, id, false};
}

template <std::size_t W>
constexpr bool KeywordMatches(const FixedText<W>& word, std::string_view name, KeywordMatch m) {
  if (m == KeywordMatch::Exact) return word == name;
  return name.size() <= W && word.View().substr(0, name.size()) == name;
}

// The first entry the word matches, in the order of the table; nullptr for none.
template <typename Id, std::size_t N, std::size_t W>
constexpr const Keyword<Id>* FindKeyword(const std::array<Keyword<Id>, N>& table,
                                         const FixedText<W>& word) {
  for (const Keyword<Id>& k : table) {
    if (KeywordMatches(word, k.name, k.match)) return &k;
  }
  return nullptr;
}

// The accepted names for a message: "O3SU, O3AL, DIL..." (a name compared by its first letters
// followed by dots, where the words of a reader are significant beyond them).
template <typename Id, std::size_t N>
std::string AcceptedNames(const std::array<Keyword<Id>, N>& table, bool dots = true) {
  std::string text;
  for (const Keyword<Id>& k : table) {
    if (!k.listed) continue;
    if (!text.empty()) text += ", ";
    text += k.name;
    if (dots && k.match == KeywordMatch::Prefix) text += "...";
  }
  return text;
}
