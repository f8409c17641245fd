#pragma once
// The field notation of every report line and file record: a format such as
// "(1X, F6.0, 12(2X, F8.5))" is parsed once (at compile time when declared constexpr) and
// applied to a list of values with the rounding, overflow and reversion rules of Fortran
// formatted output. List-directed (free-form) lines are written by WriteList.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/fixed_text.h"
#include "common/text_out.h"

// One value of an output list. Texts are held by view: the list lives for one call.
class FieldValue {
 public:
  enum class Kind { Integer, Single, Double, Text };

  constexpr FieldValue() : kind_(Kind::Integer) {}
  constexpr FieldValue(int v) : kind_(Kind::Integer), integer_(v) {}
  constexpr FieldValue(long v) : kind_(Kind::Integer), integer_(v) {}
  constexpr FieldValue(long long v) : kind_(Kind::Integer), integer_(v) {}
  constexpr FieldValue(short v) : kind_(Kind::Integer), integer_(v) {}
  constexpr FieldValue(float v) : kind_(Kind::Single), real_(v) {}
  constexpr FieldValue(double v) : kind_(Kind::Double), real_(v) {}
  constexpr FieldValue(std::string_view v) : kind_(Kind::Text), text_(v) {}
  constexpr FieldValue(const char* v) : kind_(Kind::Text), text_(v) {}
  FieldValue(const std::string& v) : kind_(Kind::Text), text_(v) {}
  template <std::size_t N>
  constexpr FieldValue(const FixedText<N>& v) : kind_(Kind::Text), text_(v.View()) {}

  constexpr Kind kind() const { return kind_; }
  constexpr std::int64_t integer() const { return integer_; }
  constexpr double real() const { return real_; }  // a Single is held exactly as a double
  constexpr std::string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
};

// A list of values built up at run time (a row of a table), without allocation. Its room is
// left unwritten until values are added: a list is made for every printed row, and clearing all
// of it each time would cost more than the row.
class FieldList {
 public:
  static constexpr std::size_t capacity = 512;
  void Add(FieldValue v);  // more than capacity values is a programming error (throws)
  std::span<const FieldValue> Values() const {
    return {std::launder(reinterpret_cast<const FieldValue*>(room_)), count_};
  }
  void Clear() { count_ = 0; }

 private:
  static_assert(std::is_trivially_copyable_v<FieldValue> &&
                std::is_trivially_destructible_v<FieldValue>);
  alignas(FieldValue) std::byte room_[capacity * sizeof(FieldValue)];
  std::size_t count_ = 0;
};

// A parsed format. The items are held in fixed arrays, so a format declared constexpr is parsed
// by the compiler and a malformed one fails to compile; at run time a malformed format throws
// std::logic_error. Accepted: the outer parentheses or none; items separated by commas and/or
// blanks; literals in double or single quotes (a doubled quote stands for one); / with an
// optional count; Iw, Iw.m, Fw.d, Ew.d, A, Aw, each with an optional repeat count; nX and X; Tn;
// nP (also negative, and joined to the next descriptor as in 1PE10.3); n( ... ) groups; and
// "\" (or "$"), which leaves the last record open once output has reached it. Descriptors may be
// written in lower case.
class Format {
 public:
  static constexpr std::size_t kMaxItems = 96;  // a literal, a descriptor or a parenthesis each
  static constexpr std::size_t kMaxDepth = 8;   // groups within groups, the outer pair not counted
  static constexpr std::size_t kMaxLiteralChars = 2048;  // all literal texts together
  static constexpr int kMaxRecord = 4096;  // columns of one record; also bounds w, d, m, n of Tn

  constexpr explicit Format(std::string_view text);

  // True when the format has a "\": the last record of a Write is left open for the next output
  // when the output gets as far as it (not when the values run out at a field before it).
  constexpr bool LeavesOpen() const { return leaves_open_; }
  constexpr std::size_t ItemCount() const { return count_; }

 private:
  friend class FormatRun;  // the writer (field_format.cpp)

  enum class Op : std::uint8_t {
    Integer,   // Iw.m
    Fixed,     // Fw.d
    Exponent,  // Ew.d
    Text,      // A, Aw
    Literal,
    Blanks,  // nX
    Column,  // Tn
    Slash,
    KeepOpen,  // \ or $
    Scale,     // nP
    GroupOpen,
    GroupClose,
  };
  struct Item {
    Op op = Op::Literal;
    int count = 1;   // repeat count (data, /, groups); n of nX and Tn; the factor of nP
    int width = 0;   // w (0 for I0 and F0.d: as narrow as the value allows); -1 for A alone
    int digits = 0;  // m of Iw.m (1 when not given), d of Fw.d and Ew.d
    int link = 0;    // literal: offset in literals_; parenthesis: index of its partner
    int length = 0;  // literal: its number of characters
  };

  static constexpr bool IsData(Op op) {
    return op == Op::Integer || op == Op::Fixed || op == Op::Exponent || op == Op::Text;
  }
  static constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

  // Thrown for every parse failure; being no constant expression, it is also what stops the
  // compiler on a malformed constexpr format.
  [[noreturn]] static void Malformed(std::string_view text, const char* why);

  constexpr int Add(std::string_view text, const Item& item) {
    if (count_ == kMaxItems) Malformed(text, "too many items");
    items_[count_] = item;
    return static_cast<int>(count_++);
  }

  // The index of the parenthesis closing the one at open, or npos; quoted texts are skipped.
  static constexpr std::size_t Matching(std::string_view text, std::size_t open, std::size_t end) {
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
      char c = text[i];
      if (c == '"' || c == '\'') {
        // A doubled quote is two quoted runs in a row, so skipping run by run is enough.
        ++i;
        while (i < end && text[i] != c) ++i;
        if (i == end) return std::string_view::npos;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return i;
      }
    }
    return std::string_view::npos;
  }

  // An unsigned number at i, which must start with a digit; i is left after it.
  static constexpr int Number(std::string_view text, std::size_t& i, std::size_t end) {
    if (i == end || !IsDigit(text[i])) Malformed(text, "a number is missing");
    int n = 0;
    while (i < end && IsDigit(text[i])) {
      n = n * 10 + (text[i] - '0');
      if (n > 99999) Malformed(text, "a number is too large");
      ++i;
    }
    return n;
  }
  static constexpr int Limited(std::string_view text, int n, int low, int high) {
    if (n < low || n > high) Malformed(text, "a width, count or column is out of range");
    return n;
  }

  constexpr std::size_t Literal(std::string_view text, std::size_t i, std::size_t end) {
    char quote = text[i++];
    Item item{Op::Literal, 1, 0, 0, static_cast<int>(literal_size_), 0};
    for (;;) {
      if (i == end) Malformed(text, "a literal has no closing quote");
      if (text[i] == quote) {
        if (i + 1 < end && text[i + 1] == quote) {
          ++i;  // the doubled quote stands for one
        } else {
          ++i;
          break;
        }
      }
      if (literal_size_ == kMaxLiteralChars) Malformed(text, "too much literal text");
      literals_[literal_size_++] = text[i++];
      ++item.length;
    }
    Add(text, item);
    return i;
  }

  // A data or position descriptor at i (its letter); repeat is the count before it, if any.
  constexpr std::size_t Descriptor(std::string_view text, std::size_t i, std::size_t end,
                                   int repeat) {
    char letter = Upper(text[i++]);
    Item item{Op::Integer, repeat, 0, 0, 0, 0};
    switch (letter) {
      case 'I':
        item.width = Limited(text, Number(text, i, end), 0, kMaxRecord);
        item.digits = 1;
        if (i < end && text[i] == '.') {
          ++i;
          item.digits = Limited(text, Number(text, i, end), 0, kMaxRecord);
          if (item.width > 0 && item.digits > item.width) Malformed(text, "m exceeds w in Iw.m");
        }
        break;
      case 'F':
      case 'E':
        item.op = letter == 'F' ? Op::Fixed : Op::Exponent;
        item.width = Limited(text, Number(text, i, end), letter == 'F' ? 0 : 1, kMaxRecord);
        if (i == end || text[i] != '.') Malformed(text, "F and E need the .d part");
        ++i;
        item.digits = Limited(text, Number(text, i, end), 0, kMaxRecord);
        break;
      case 'A':
        item.op = Op::Text;
        item.width = -1;
        if (i < end && IsDigit(text[i]))
          item.width = Limited(text, Number(text, i, end), 1, kMaxRecord);
        break;
      case 'X':
        item = Item{Op::Blanks, 1, 0, 0, 0, 0};
        break;
      case 'T':
        item = Item{Op::Column, Limited(text, Number(text, i, end), 1, kMaxRecord), 0, 0, 0, 0};
        break;
      default:
        Malformed(text, "unknown descriptor");
    }
    Add(text, item);
    return i;
  }

  Item items_[kMaxItems]{};
  std::size_t count_ = 0;
  char literals_[kMaxLiteralChars]{};
  std::size_t literal_size_ = 0;
  int reversion_ = 0;  // where output resumes when the values outlast the format
  bool has_data_ = false;
  bool reversion_has_data_ = false;
  bool leaves_open_ = false;
};

constexpr Format::Format(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin < end && text[begin] == '(' && Matching(text, begin, end) == end - 1) {
    ++begin;
    --end;
  }
  int open[kMaxDepth]{};
  std::size_t depth = 0;
  bool after_comma = false;
  bool list_start = true;  // no item yet in the current parenthesis
  std::size_t i = begin;
  while (i < end) {
    char c = text[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == ',') {
      if (after_comma || list_start) Malformed(text, "a comma with no item before it");
      after_comma = true;
      ++i;
      continue;
    }
    if (c == ')') {
      if (depth == 0) Malformed(text, "unbalanced parentheses");
      if (after_comma) Malformed(text, "a comma with no item after it");
      int partner = open[--depth];
      items_[partner].link = Add(text, Item{Op::GroupClose, 1, 0, 0, partner, 0});
      // Fortran resumes at the group closed last at the top level.
      if (depth == 0) reversion_ = partner;
      list_start = false;
      ++i;
      continue;
    }
    after_comma = false;
    list_start = false;
    if (c == '"' || c == '\'') {
      i = Literal(text, i, end);
    } else if (c == '/') {
      Add(text, Item{Op::Slash, 1, 0, 0, 0, 0});
      ++i;
    } else if (c == '\\' || c == '$') {
      leaves_open_ = true;
      Add(text, Item{Op::KeepOpen, 1, 0, 0, 0, 0});
      ++i;
    } else if (c == '(') {
      if (depth == kMaxDepth) Malformed(text, "groups nested too deep");
      open[depth++] = Add(text, Item{Op::GroupOpen, 1, 0, 0, 0, 0});
      list_start = true;
      ++i;
    } else if (IsDigit(c) || c == '-' || c == '+') {
      bool negative = c == '-';
      if (!IsDigit(c)) ++i;
      int n = Number(text, i, end);
      if (i == end) Malformed(text, "a count without a descriptor");
      char next = Upper(text[i]);
      if (next == 'P') {
        Limited(text, n, 0, kMaxRecord);
        Add(text, Item{Op::Scale, negative ? -n : n, 0, 0, 0, 0});
        ++i;
        continue;
      }
      if (!IsDigit(c)) Malformed(text, "a sign is allowed only before P");
      Limited(text, n, 1, 99999);
      if (next == 'X') {
        Add(text, Item{Op::Blanks, Limited(text, n, 1, kMaxRecord), 0, 0, 0, 0});
        ++i;
      } else if (next == '/') {
        Add(text, Item{Op::Slash, n, 0, 0, 0, 0});
        ++i;
      } else if (next == '(') {
        if (depth == kMaxDepth) Malformed(text, "groups nested too deep");
        open[depth++] = Add(text, Item{Op::GroupOpen, n, 0, 0, 0, 0});
        list_start = true;
        ++i;
      } else if (next == 'I' || next == 'F' || next == 'E' || next == 'A') {
        i = Descriptor(text, i, end, n);
      } else {
        Malformed(text, "a count before something that takes none");
      }
    } else {
      i = Descriptor(text, i, end, 1);
    }
  }
  if (depth != 0) Malformed(text, "unbalanced parentheses");
  if (after_comma) Malformed(text, "a comma with no item after it");
  for (std::size_t k = 0; k < count_; ++k) {
    if (!IsData(items_[k].op)) continue;
    has_data_ = true;
    if (static_cast<int>(k) >= reversion_) reversion_has_data_ = true;
  }
}

// Writes the values under the format to out: one or more records, each ended by a newline,
// except that a format ending in "\" leaves the last record open.
void Write(TextOut& out, const Format& format, std::span<const FieldValue> values);
void Write(TextOut& out, const Format& format, std::initializer_list<FieldValue> values = {});
void Write(TextOut& out, const Format& format, const FieldList& values);

// A list-directed line: one leading blank, then the items; texts as they stand, numbers in a
// general form, separated by blanks.
void WriteList(TextOut& out, std::initializer_list<FieldValue> items);
void WriteList(TextOut& out, std::span<const FieldValue> items);

// The text the writer would produce (records joined by '\n', with the final '\n' unless the
// last record is left open); for tests and for building texts such as the run stamp.
std::string FormatText(const Format& format, std::span<const FieldValue> values);
std::string FormatText(const Format& format, std::initializer_list<FieldValue> values = {});
std::string ListText(std::initializer_list<FieldValue> items);
std::string ListText(std::span<const FieldValue> items);
