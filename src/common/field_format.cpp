#include "common/field_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kRecord = Format::kMaxRecord;

[[noreturn]] void Fault(const char* why) {
  throw std::logic_error(std::string("field output: ") + why);
}

// A double has no nonzero decimal past the 1074th place nor more than 767 significant digits,
// so asking for more only appends zeros: those are supplied by Digits instead of the buffer.
constexpr int kExactFraction = 1080;
constexpr int kExactSignificant = 780;
constexpr std::size_t kConvert = 1500;  // 309 integer digits, the point, kExactFraction decimals

// A decimal digit string held as up to two runs of characters followed by implied zeros.
struct Digits {
  const char* head = nullptr;
  std::size_t head_size = 0;
  const char* tail = nullptr;
  std::size_t tail_size = 0;
  std::size_t zeros = 0;

  std::size_t size() const { return head_size + tail_size + zeros; }
  char operator[](std::size_t j) const {
    if (j < head_size) return head[j];
    j -= head_size;
    return j < tail_size ? tail[j] : '0';
  }
};

constexpr char kZero[] = "0";
constexpr char kOne[] = "1";

// The exponent after the 'e' of a to_chars scientific text.
int ExponentOf(const char* e, const char* end) {
  bool negative = e + 1 < end && e[1] == '-';
  int value = 0;
  for (const char* c = e + 2; c < end; ++c) value = value * 10 + (*c - '0');
  return negative ? -value : value;
}

// round(ax * 10^p) for a finite ax >= 0, to nearest with ties to even on the exact binary value
// (to_chars with a precision rounds the exact value, so there is no second rounding).
Digits ScaledInteger(double ax, int p, char* buf) {
  Digits out;
  if (p >= 0) {
    int precision = std::min(p, kExactFraction);
    char* end = std::to_chars(buf, buf + kConvert, ax, std::chars_format::fixed, precision).ptr;
    char* point = std::find(buf, end, '.');
    out.head = buf;
    out.head_size = static_cast<std::size_t>(point - buf);
    if (point != end) {
      out.tail = point + 1;
      out.tail_size = static_cast<std::size_t>(end - point - 1);
    }
    out.zeros = static_cast<std::size_t>(p - precision);
    return out;
  }
  // The rounding place is left of the point (a negative scale factor beyond d).
  out.head = kZero;
  out.head_size = 1;
  if (ax < 1) return out;
  char* end = std::to_chars(buf, buf + kConvert, std::trunc(ax), std::chars_format::fixed, 0).ptr;
  int integer_digits = static_cast<int>(end - buf);
  int kept = integer_digits + p;
  if (kept > 0) {
    // Rounding to `kept` significant digits is rounding at that place; a carry into a new
    // leading digit shows as a larger exponent and costs one more zero.
    end = std::to_chars(buf, buf + kConvert, ax, std::chars_format::scientific, kept - 1).ptr;
    char* e = std::find(buf, end, 'e');
    out.head = buf;
    out.head_size = 1;
    if (e - buf > 1) {
      out.tail = buf + 2;
      out.tail_size = static_cast<std::size_t>(e - buf - 2);
    }
    out.zeros = ExponentOf(e, end) == integer_digits ? 1 : 0;
  } else if (kept == 0) {
    // Either 0 or one unit of the place above the leading digit; a tie goes to the even 0.
    bool above_half =
        buf[0] > '5' ||
        (buf[0] == '5' &&
         (std::any_of(buf + 1, end, [](char c) { return c != '0'; }) || ax != std::trunc(ax)));
    if (above_half) out.head = kOne;
  }
  return out;
}

// One field's text, built before it is placed in the record.
class FieldText {
 public:
  void Add(char c) {
    if (size_ == kRecord) Fault("a field wider than a record");
    text_[size_++] = c;
  }
  void Add(std::string_view s) {
    for (char c : s) Add(c);
  }
  void Repeat(char c, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) Add(c);
  }
  std::string_view View() const { return {text_, size_}; }

 private:
  char text_[kRecord];
  std::size_t size_ = 0;
};

void Stars(FieldText& f, std::size_t w) {
  f.Repeat('*', w);
}

// Right-justified in w columns (w = 0: as it stands), or asterisks when longer.
void Justified(FieldText& f, std::string_view text, std::size_t w) {
  if (w > 0 && text.size() > w) return Stars(f, w);
  if (w > text.size()) f.Repeat(' ', w - text.size());
  f.Add(text);
}

// Infinity and NaN are spelled out as the width allows.
void NonFinite(FieldText& f, double x, std::size_t w) {
  if (std::isnan(x)) {
    if (w != 0 && w < 3) return Stars(f, w);
    return Justified(f, "NaN", w);
  }
  bool negative = x < 0;
  std::string_view full = negative ? "-Infinity" : "Infinity";
  std::string_view brief = negative ? "-Inf" : "Inf";
  if (w == 0 || w >= full.size()) return Justified(f, full, w);
  Justified(f, brief, w);
}

void IntegerField(FieldText& f, std::int64_t v, std::size_t w, std::size_t m) {
  bool negative = v < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digits[24];
  std::size_t n = static_cast<std::size_t>(
      std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  if (magnitude == 0 && m == 0) n = 0;  // Iw.0 shows a zero as blanks
  std::size_t zeros = m > n ? m - n : 0;
  std::size_t need = (negative ? 1 : 0) + zeros + n;
  if (w > 0 && need > w) return Stars(f, w);
  if (w > need) f.Repeat(' ', w - need);
  if (negative) f.Add('-');
  f.Repeat('0', zeros);
  f.Add(std::string_view(digits, n));
}

// Fw.d; under a scale factor k the value shown is x * 10^k.
void FixedField(FieldText& f, double x, std::size_t w, std::size_t d, int k) {
  if (!std::isfinite(x)) return NonFinite(f, x, w);
  bool negative = std::signbit(x);  // so -0.001 in F5.2 is "-0.00", as gfortran has it
  char buf[kConvert];
  Digits digits = ScaledInteger(std::fabs(x), static_cast<int>(d) + k, buf);
  std::size_t size = digits.size();
  std::size_t integer_end = size > d ? size - d : 0;
  std::size_t first = 0;
  while (first < integer_end && digits[first] == '0') ++first;
  std::size_t integer_digits = integer_end - first;
  // With no integer digits, a "0" goes before the point when there is room (always for d = 0,
  // where it is the only digit); F0.d leaves it out.
  bool zero = integer_digits == 0 && d == 0;
  std::size_t need = (negative ? 1 : 0) + integer_digits + 1 + d + (zero ? 1 : 0);
  if (integer_digits == 0 && d > 0 && w > need) {
    zero = true;
    ++need;
  }
  if (w > 0 && need > w) return Stars(f, w);
  if (w > need) f.Repeat(' ', w - need);
  if (negative) f.Add('-');
  if (zero) f.Add('0');
  for (std::size_t j = first; j < integer_end; ++j) f.Add(digits[j]);
  f.Add('.');
  for (std::size_t j = 0; j < d; ++j) f.Add(size + j >= d ? digits[size + j - d] : '0');
}

// Ew.d: 0.ddd under 0P, -k zeros after the point under kP with k < 0, k digits before the point
// and d-k+1 after under k > 0; other factors are an error, as they are to gfortran.
void ExponentField(FieldText& f, double x, std::size_t w, std::size_t d, int k) {
  int dd = static_cast<int>(d);
  if (k <= 0 ? k <= -dd : k > dd + 1) Fault("scale factor out of range for an E field");
  if (!std::isfinite(x)) return NonFinite(f, x, w);
  bool negative = std::signbit(x);
  double ax = std::fabs(x);
  int significant = k <= 0 ? dd + k : dd + 1;
  Digits mantissa;
  int exponent = 0;
  char buf[kConvert];
  if (ax == 0) {
    mantissa.zeros = static_cast<std::size_t>(significant);
  } else {
    int precision = std::min(significant - 1, kExactSignificant);
    char* end =
        std::to_chars(buf, buf + kConvert, ax, std::chars_format::scientific, precision).ptr;
    char* e = std::find(buf, end, 'e');
    mantissa.head = buf;
    mantissa.head_size = 1;
    if (e - buf > 1) {
      mantissa.tail = buf + 2;
      mantissa.tail_size = static_cast<std::size_t>(e - buf - 2);
    }
    mantissa.zeros = static_cast<std::size_t>(significant - 1 - precision);
    exponent = ExponentOf(e, end) + 1 - k;
  }
  // Past 99 the exponent takes the place of the "E".
  int magnitude = std::abs(exponent);
  if (magnitude > 999) return Stars(f, w);
  char exponent_text[5];
  std::size_t exponent_size = 0;
  if (magnitude <= 99) exponent_text[exponent_size++] = 'E';
  exponent_text[exponent_size++] = exponent < 0 ? '-' : '+';
  if (magnitude > 99) exponent_text[exponent_size++] = static_cast<char>('0' + magnitude / 100);
  exponent_text[exponent_size++] = static_cast<char>('0' + magnitude / 10 % 10);
  exponent_text[exponent_size++] = static_cast<char>('0' + magnitude % 10);

  std::size_t need = (negative ? 1 : 0) + (k > 0 ? d + 2 : d + 1) + exponent_size;
  bool zero = k <= 0 && w > need;  // the leading "0." only when there is room for it
  if (zero) ++need;
  if (need > w) return Stars(f, w);
  f.Repeat(' ', w - need);
  if (negative) f.Add('-');
  std::size_t count = static_cast<std::size_t>(significant);
  if (k > 0) {
    std::size_t before = static_cast<std::size_t>(k);
    for (std::size_t j = 0; j < before; ++j) f.Add(mantissa[j]);
    f.Add('.');
    for (std::size_t j = before; j < count; ++j) f.Add(mantissa[j]);
  } else {
    if (zero) f.Add('0');
    f.Add('.');
    f.Repeat('0', static_cast<std::size_t>(-k));
    for (std::size_t j = 0; j < count; ++j) f.Add(mantissa[j]);
  }
  f.Add(std::string_view(exponent_text, exponent_size));
}

// The shortest text that reads back as the same float (single) or double: fixed-point from
// 1E-3 up to below 1E7, otherwise d.dddE+xx. Returns the length; out holds 40 characters.
std::size_t ListReal(char* out, double v, bool single) {
  auto copy = [out](std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return s.size();
  };
  if (std::isnan(v)) return copy("NaN");
  if (std::isinf(v)) return copy(v < 0 ? "-Infinity" : "Infinity");
  if (v == 0) return copy(std::signbit(v) ? "-0.0" : "0.0");
  char buf[40];
  char* end = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v),
                                     std::chars_format::scientific)
                           .ptr
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  char* e = std::find(buf, end, 'e');
  int exponent = ExponentOf(e, end);
  const char* first = buf;
  std::size_t n = 0;
  if (*first == '-') {
    out[n++] = '-';
    ++first;
  }
  char digits[24]{};
  std::size_t count = 0;
  for (const char* c = first; c < e; ++c) {
    if (*c != '.') digits[count++] = *c;
  }
  if (exponent >= -3 && exponent <= 6) {
    std::size_t point = static_cast<std::size_t>(exponent >= 0 ? exponent + 1 : 0);
    if (exponent < 0) {
      out[n++] = '0';
      out[n++] = '.';
      for (int z = 1; z < -exponent; ++z) out[n++] = '0';
      for (std::size_t j = 0; j < count; ++j) out[n++] = digits[j];
      return n;
    }
    for (std::size_t j = 0; j < point; ++j) out[n++] = j < count ? digits[j] : '0';
    out[n++] = '.';
    if (count <= point) out[n++] = '0';
    for (std::size_t j = point; j < count; ++j) out[n++] = digits[j];
    return n;
  }
  out[n++] = digits[0];
  out[n++] = '.';
  if (count == 1) out[n++] = '0';
  for (std::size_t j = 1; j < count; ++j) out[n++] = digits[j];
  out[n++] = 'E';
  out[n++] = exponent < 0 ? '-' : '+';
  int magnitude = std::abs(exponent);
  if (magnitude > 99) out[n++] = static_cast<char>('0' + magnitude / 100);
  out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  out[n++] = static_cast<char>('0' + magnitude % 10);
  return n;
}

}  // namespace

void Format::Malformed(std::string_view text, const char* why) {
  throw std::logic_error("malformed format \"" + std::string(text) + "\": " + why);
}

// One Write: walks the format items against the values, building each record in record_.
class FormatRun {
 public:
  FormatRun(TextOut& out, const Format& format, std::span<const FieldValue> values)
      : out_(out), format_(format), values_(values) {}

  void Run() {
    if (!values_.empty() && !format_.has_data_) Fault("values for a format without data fields");
    struct Level {
      std::size_t open;
      int left;
    };
    Level levels[Format::kMaxDepth];
    std::size_t depth = 0;
    std::size_t i = 0;
    bool stopped = false;
    while (!stopped) {
      if (i == format_.count_) {
        if (next_ == values_.size()) break;
        // The values outlast the format: a new record, from the last top-level group on.
        if (!format_.reversion_has_data_)
          Fault("the repeated part of the format has no data field");
        // Under "\" gfortran keeps even this record open: the next one continues the line.
        Finish();
        i = static_cast<std::size_t>(format_.reversion_);
        depth = 0;
        continue;
      }
      const Format::Item& item = format_.items_[i];
      switch (item.op) {
        case Format::Op::GroupOpen:
          if (depth == Format::kMaxDepth) Fault("groups nested too deep");
          levels[depth++] = Level{i, item.count};
          ++i;
          break;
        case Format::Op::GroupClose:
          if (depth == 0) Fault("unbalanced groups");
          if (--levels[depth - 1].left > 0) {
            i = levels[depth - 1].open + 1;
          } else {
            --depth;
            ++i;
          }
          break;
        case Format::Op::Literal:
          Put(std::string_view(format_.literals_ + item.link,
                               static_cast<std::size_t>(item.length)));
          ++i;
          break;
        case Format::Op::Blanks:
          pos_ += static_cast<std::size_t>(item.count);
          ++i;
          break;
        case Format::Op::Column:
          pos_ = static_cast<std::size_t>(item.count - 1);
          ++i;
          break;
        case Format::Op::Slash:
          for (int r = 0; r < item.count; ++r) EndRecord();
          ++i;
          break;
        case Format::Op::Scale:
          scale_ = item.count;
          ++i;
          break;
        case Format::Op::KeepOpen:
          keep_open_ = true;
          ++i;
          break;
        default:
          // A data field: output stops at the first one left without a value.
          for (int r = 0; r < item.count && !stopped; ++r) {
            if (next_ == values_.size()) {
              stopped = true;
            } else {
              Data(item, values_[next_++]);
            }
          }
          ++i;
          break;
      }
    }
    Finish();
  }

 private:
  void Reserve(std::size_t n) {
    if (pos_ > kRecord || n > kRecord - pos_) Fault("a record longer than Format::kMaxRecord");
    // Columns skipped by X or T and never written are blanks.
    if (pos_ > size_) std::memset(record_ + size_, ' ', pos_ - size_);
  }
  // Even an empty text is written at the column X or T moved to, so it counts for the length.
  void Put(std::string_view text) {
    Reserve(text.size());
    if (!text.empty()) std::memcpy(record_ + pos_, text.data(), text.size());
    pos_ += text.size();
    size_ = std::max(size_, pos_);
  }
  void PutBlanks(std::size_t n) {
    if (n == 0) return;
    Reserve(n);
    std::memset(record_ + pos_, ' ', n);
    pos_ += n;
    size_ = std::max(size_, pos_);
  }
  // A record ended by the format's end (also when output resumes at the reversion point), or
  // by the early stop.
  void Finish() {
    if (!keep_open_) return EndRecord();
    out_.Put(std::string_view(record_, size_));
    pos_ = 0;
    size_ = 0;
  }
  void EndRecord() {
    record_[size_] = '\n';
    out_.Put(std::string_view(record_, size_ + 1));
    pos_ = 0;
    size_ = 0;
  }

  void Data(const Format::Item& item, const FieldValue& v) {
    auto w = static_cast<std::size_t>(item.width);
    auto digits = static_cast<std::size_t>(item.digits);
    bool real = v.kind() == FieldValue::Kind::Single || v.kind() == FieldValue::Kind::Double;
    FieldText field;
    switch (item.op) {
      case Format::Op::Integer:
        if (v.kind() != FieldValue::Kind::Integer) Fault("an I field needs an integer value");
        IntegerField(field, v.integer(), w, digits);
        break;
      case Format::Op::Fixed:
        if (!real) Fault("an F field needs a real value");
        FixedField(field, v.real(), w, digits, scale_);
        break;
      case Format::Op::Exponent:
        if (!real) Fault("an E field needs a real value");
        ExponentField(field, v.real(), w, digits, scale_);
        break;
      default: {
        if (v.kind() != FieldValue::Kind::Text) Fault("an A field needs a text value");
        std::string_view text = v.text();
        if (item.width < 0) return Put(text);
        if (text.size() >= w) return Put(text.substr(0, w));
        PutBlanks(w - text.size());
        return Put(text);
      }
    }
    Put(field.View());
  }

  TextOut& out_;
  const Format& format_;
  std::span<const FieldValue> values_;
  std::size_t next_ = 0;
  char record_[kRecord + 1];  // room for the newline
  std::size_t pos_ = 0;       // the next column, from 0
  std::size_t size_ = 0;      // the furthest column written
  int scale_ = 0;             // nP holds until the next P, across records, for the whole Write
  // A "\" works once output has reached it, as with gfortran: when the values run out at a
  // field before it, the record is ended as usual.
  bool keep_open_ = false;
};

void FieldList::Add(FieldValue v) {
  if (count_ == capacity) throw std::logic_error("FieldList: more than capacity values");
  ::new (room_ + count_ * sizeof(FieldValue)) FieldValue(v);
  ++count_;
}

void Write(TextOut& out, const Format& format, std::span<const FieldValue> values) {
  FormatRun(out, format, values).Run();
}

void Write(TextOut& out, const Format& format, std::initializer_list<FieldValue> values) {
  Write(out, format, std::span<const FieldValue>(values.begin(), values.size()));
}

void Write(TextOut& out, const Format& format, const FieldList& values) {
  Write(out, format, values.Values());
}

void WriteList(TextOut& out, std::span<const FieldValue> items) {
  char line[kRecord + 1];
  std::size_t size = 0;
  auto append = [&](std::string_view text) {
    if (text.size() > kRecord - size) Fault("a list-directed line longer than a record");
    if (!text.empty()) std::memcpy(line + size, text.data(), text.size());
    size += text.size();
  };
  append(" ");
  bool previous_number = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const FieldValue& v = items[k];
    bool number = v.kind() != FieldValue::Kind::Text;
    if (k > 0 && (number || previous_number)) append(" ");
    char buf[40];
    switch (v.kind()) {
      case FieldValue::Kind::Integer:
        append(std::string_view(
            buf,
            static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v.integer()).ptr - buf)));
        break;
      case FieldValue::Kind::Single:
      case FieldValue::Kind::Double:
        append(
            std::string_view(buf, ListReal(buf, v.real(), v.kind() == FieldValue::Kind::Single)));
        break;
      case FieldValue::Kind::Text:
        append(v.text());
        break;
    }
    previous_number = number;
  }
  line[size++] = '\n';
  out.Put(std::string_view(line, size));
}

void WriteList(TextOut& out, std::initializer_list<FieldValue> items) {
  WriteList(out, std::span<const FieldValue>(items.begin(), items.size()));
}

std::string FormatText(const Format& format, std::span<const FieldValue> values) {
  std::string text;
  TextOut out(&text);
  Write(out, format, values);
  return text;
}

std::string FormatText(const Format& format, std::initializer_list<FieldValue> values) {
  return FormatText(format, std::span<const FieldValue>(values.begin(), values.size()));
}

std::string ListText(std::span<const FieldValue> items) {
  std::string text;
  TextOut out(&text);
  WriteList(out, items);
  return text;
}

std::string ListText(std::initializer_list<FieldValue> items) {
  return ListText(std::span<const FieldValue>(items.begin(), items.size()));
}
