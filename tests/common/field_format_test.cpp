/*
 * Checks a writer of Fortran-style formats, and its list-directed counterpart, against fixed
 * texts, misuse and gfortran itself. Tables pair a format and its values with the exact output;
 * one group of tests runs them through FormatText, and a later one has gfortran print the same
 * rows, so a changed row must satisfy both. Random cases follow that second path too: one draw
 * fills the writer's values and the matching Fortran literals, RunGfortran prints all cases in a
 * single program, and the two outputs are compared case by case. The gfortran tests must call
 * NeedGfortran first and then look at the test state, because a skip or fatal failure inside a
 * helper returns only from that helper.
 */
#include "common/field_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Infinity and NaN have no Fortran literal, so FortranValue writes them as the variables pinf and
// qnan, which the generated program sets up first.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of a table. The format stays plain text because it is used twice: parsed by Format, and
// rewritten by FortranFormat for gfortran.
struct GoldenCase {
  const char* format;
  // The C++ type of each element selects the kind of the value: 42 is an integer, 0.1 a double and
  // 0.1f a single. The kind matters, since a field refuses a value of the wrong one and
  // FortranValue picks the literal by it.
  std::vector<FieldValue> values;
  // Holds the newlines as well, so a row also fixes where records end and whether the last one is
  // left open.
  const char* expected;
};

// Each expected text is what gfortran 12 writes with the same format and values ("$" in place
// of "\", which it does not take); a record left open has no final newline.
const GoldenCase kIntegerCases[] = {
    {"(I5)", {42}, "   42\n"},
    {"(I5)", {-42}, "  -42\n"},
    {"(I5)", {0}, "    0\n"},
    {"(I5.3)", {7}, "  007\n"},
    {"(I5.3)", {-7}, " -007\n"},
    {"(I3.3)", {-12}, "***\n"},
    {"(I2.0)", {0}, "  \n"},
    {"(I3.0)", {5}, "  5\n"},
    {"(I0)", {-123}, "-123\n"},
    {"(I0.5)", {-123}, "-00123\n"},
    {"(I0)", {0}, "0\n"},
    {"(I3)", {1000}, "***\n"},
    {"(I3)", {-100}, "***\n"},
    {"(I1)", {-1}, "*\n"},
    {"(I20)", {9223372036854775807LL}, " 9223372036854775807\n"},
    {"(I20)", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808\n"},
};

const GoldenCase kFixedCases[] = {
    {"(F5.2)", {0.125}, " 0.12\n"},
    {"(F5.2)", {0.375}, " 0.38\n"},
    {"(F5.2)", {-0.001}, "-0.00\n"},
    {"(F5.2)", {-0.0}, "-0.00\n"},
    {"(F5.2)", {3.14159}, " 3.14\n"},
    {"(F5.2)", {-3.14159}, "-3.14\n"},
    {"(F5.2)", {0.005}, " 0.01\n"},
    {"(F5.2)", {0.015}, " 0.01\n"},
    {"(F5.2)", {99.995}, "*****\n"},
    {"(F5.2)", {-99.995}, "*****\n"},
    {"(F4.0)", {2.5}, "  2.\n"},
    {"(F4.0)", {3.5}, "  4.\n"},
    {"(F4.0)", {-2.5}, " -2.\n"},
    {"(F4.0)", {0.5}, "  0.\n"},
    {"(F4.0)", {1.5}, "  2.\n"},
    {"(F3.0)", {0.5}, " 0.\n"},
    {"(F3.0)", {1.5}, " 2.\n"},
    {"(F4.2)", {0.5}, "0.50\n"},
    {"(F3.2)", {0.5}, ".50\n"},
    {"(F2.2)", {0.5}, "**\n"},
    {"(F4.2)", {-0.5}, "-.50\n"},
    {"(F3.2)", {-0.5}, "***\n"},
    {"(F2.0)", {0.4}, "0.\n"},
    {"(F1.0)", {0.4}, "*\n"},
    {"(F3.0)", {-0.4}, "-0.\n"},
    {"(F2.0)", {-0.4}, "**\n"},
    {"(F4.2)", {-0.001}, "-.00\n"},
    {"(F3.2)", {-0.001}, "***\n"},
    {"(F10.3)", {1e300}, "**********\n"},
    {"(F10.3)", {123456.7891}, "123456.789\n"},
    {"(F10.3)", {1234567.891}, "**********\n"},
    {"(F10.3)", {-12345.6789}, "-12345.679\n"},
    {"(F5.2)", {9.996}, "10.00\n"},
    {"(F5.3)", {9.9996}, "*****\n"},
    {"(F0.2)", {0.5}, ".50\n"},
    {"(F0.2)", {-12.345}, "-12.35\n"},
    {"(F0.0)", {0.4}, "0.\n"},
    {"(F0.3)", {-0.0004}, "-.000\n"},
    {"(F20.15)", {0.1f}, "   0.100000001490116\n"},
    {"(F30.25)", {0.1}, "   0.1000000000000000055511151\n"},
    {"(F12.4)", {1.0e10f}, "************\n"},
    {"(F8.3)", {2.675f}, "   2.675\n"},
    {"(F8.3)", {kInf}, "Infinity\n"},
    {"(F8.3)", {-kInf}, "    -Inf\n"},
    {"(F8.3)", {kNaN}, "     NaN\n"},
    {"(F3.3)", {kInf}, "Inf\n"},
    {"(F4.3)", {-kInf}, "-Inf\n"},
    {"(F2.1)", {kNaN}, "**\n"},
    {"(F9.3)", {-kInf}, "-Infinity\n"},
    {"(F2.3)", {kInf}, "**\n"},
    {"(F3.3)", {-kInf}, "***\n"},
    {"(F12.3)", {1e-300}, "       0.000\n"},
    {"(F12.3)", {5e-324}, "       0.000\n"},
};

// With F a scale kP multiplies the printed value by 10^k; with E it moves digits between mantissa
// and exponent. It stays in force until another P, which is why 1.5 after 1P prints as 15.000. The
// shift must be made on the decimal digits, not by a binary division: 1500.0 under -4P is an exact
// tie at 0.15 and gives 0.2, and 500.0 is a tie at 0.05 and gives 0.0, whereas the doubles nearest
// to 0.15 and 0.05 lie off the tie and would round to 0.1 both times.
const GoldenCase kScaleCases[] = {
    {"(1P, E10.3, F8.3)", {1234.5, 1.5}, " 1.234E+03  15.000\n"},
    {"(1PE10.3, 0P, F8.3)", {1234.5, 1.5}, " 1.234E+03   1.500\n"},
    {"(1P, F8.3)", {0.0}, "   0.000\n"},
    {"(2P, F8.3)", {1.2345}, " 123.450\n"},
    {"(-1P, F8.3)", {1234.5}, " 123.450\n"},
    {"(-2P, F8.1)", {125.4}, "     1.3\n"},
    {"(-2P, F8.1)", {125.0}, "     1.2\n"},
    {"(-3P, F8.1)", {500.0}, "     0.5\n"},
    {"(-3P, F8.1)", {500.1}, "     0.5\n"},
    {"(-3P, F8.1)", {1500.0}, "     1.5\n"},
    {"(-3P, F8.1)", {2500.0}, "     2.5\n"},
    {"(-4P, F8.1)", {499.0}, "     0.0\n"},
    {"(-4P, F8.1)", {500.0}, "     0.0\n"},
    {"(-4P, F8.1)", {501.0}, "     0.1\n"},
    {"(-4P, F8.1)", {1500.0}, "     0.2\n"},
    {"(-4P, F8.1)", {2500.0}, "     0.2\n"},
    {"(-4P, F8.1)", {0.7}, "     0.0\n"},
    {"(-4P, F8.1)", {9999.0}, "     1.0\n"},
    {"(-4P, F8.1)", {12345.0}, "     1.2\n"},
    {"(-6P, F8.1)", {1234.0}, "     0.0\n"},
    {"(1P, E10.3, /, E10.3)", {1.0, 2.0}, " 1.000E+00\n 2.000E+00\n"},
    {"(1PE10.3)", {1.5, 2.5}, " 1.500E+00\n 2.500E+00\n"},
    {"(10X, 'abc', 1PE10.3, 0P, F6.2)", {1.5}, "          abc 1.500E+00\n"},
    {"(1X, 12E13.4)", {1.0, -2.5, 3e-7}, "    0.1000E+01  -0.2500E+01   0.3000E-06\n"},
    {"(1P E10.3)", {0.5}, " 5.000E-01\n"},
    {"(1P, E10.3)", {0.5}, " 5.000E-01\n"},
    {"(1PE10.3 F6.2)", {0.5, 0.5}, " 5.000E-01  5.00\n"},
};

// Without a scale the mantissa is 0.ddd, so 1E99 becomes 0.100 with exponent 100; three exponent
// digits take the place of the E. Rounding can raise the exponent, as when 0.99999E-99 becomes
// 0.100E-98. A scale k above 0 puts k digits before the point and d-k+1 after it (2PE10.3 gives
// 12.34E+02); a negative one puts -k zeros after the point and leaves d+k digits (-1PE10.3 gives
// 0.012E+05).
const GoldenCase kExponentCases[] = {
    {"(E10.3)", {0.1234}, " 0.123E+00\n"},
    {"(E10.3)", {-0.1234}, "-0.123E+00\n"},
    {"(E10.3)", {1234.5}, " 0.123E+04\n"},
    {"(E10.3)", {0.0}, " 0.000E+00\n"},
    {"(E10.3)", {-0.0}, "-0.000E+00\n"},
    {"(E10.3)", {1e100}, " 0.100+101\n"},
    {"(E10.3)", {1e-100}, " 0.100E-99\n"},
    {"(E10.3)", {1e99}, " 0.100+100\n"},
    {"(E10.3)", {0.99996e99}, " 0.100+100\n"},
    {"(E10.3)", {5e-324}, " 0.494-323\n"},
    {"(E10.3)", {1.7976931348623157e308}, " 0.180+309\n"},
    {"(E10.3)", {-1e-300}, "-0.100-299\n"},
    {"(E10.3)", {0.125}, " 0.125E+00\n"},
    {"(E10.3)", {9.9996}, " 0.100E+02\n"},
    {"(E10.3)", {1e-99}, " 0.100E-98\n"},
    {"(E10.3)", {0.99999e-99}, " 0.100E-98\n"},
    {"(E9.3)", {0.1234}, "0.123E+00\n"},
    {"(E9.3)", {-0.1234}, "-.123E+00\n"},
    {"(E8.3)", {0.1234}, ".123E+00\n"},
    {"(E8.3)", {-1.0}, "********\n"},
    {"(E4.3)", {0.5}, "****\n"},
    {"(E9.3)", {1e99}, "0.100+100\n"},
    {"(E8.3)", {1e99}, ".100+100\n"},
    {"(E8.3)", {-1e99}, "********\n"},
    {"(E9.3)", {-1e-300}, "-.100-299\n"},
    {"(1PE10.3)", {1234.5}, " 1.234E+03\n"},
    {"(1PE10.3)", {0.0}, " 0.000E+00\n"},
    {"(1PE10.3)", {-1.0}, "-1.000E+00\n"},
    {"(1PE10.3)", {1e100}, " 1.000+100\n"},
    {"(1PE10.3)", {9.9996}, " 1.000E+01\n"},
    {"(1PE10.3)", {-0.0}, "-0.000E+00\n"},
    {"(1PE8.3)", {-1.0}, "********\n"},
    {"(1PE9.3)", {-1.0}, "*********\n"},
    {"(2PE10.3)", {1234.5}, " 12.34E+02\n"},
    {"(2PE10.3)", {0.0}, " 00.00E+00\n"},
    {"(-1PE10.3)", {1234.5}, " 0.012E+05\n"},
    {"(-1PE10.3)", {0.0}, " 0.000E+00\n"},
    {"(-2PE10.3)", {1234.5}, " 0.001E+06\n"},
    {"(4PE10.3)", {1234.5}, " 1234.E+00\n"},
    {"(1PE10.0)", {5.0}, "    5.E+00\n"},
    {"(1PE10.0)", {2.5}, "    2.E+00\n"},
    {"(E12.4)", {0.99995}, "  0.1000E+01\n"},
    {"(E12.4)", {0.999949}, "  0.9999E+00\n"},
    {"(E10.2)", {0.125}, "  0.12E+00\n"},
    {"(E10.2)", {0.375}, "  0.38E+00\n"},
    {"(E10.3)", {0.1f}, " 0.100E+00\n"},
    {"(E16.9)", {0.1f}, " 0.100000001E+00\n"},
    {"(1PE15.8)", {3.4028235e38f}, " 3.40282347E+38\n"},
    {"(E12.4)", {1.2e-38f}, "  0.1200E-37\n"},
};

// A width pads text on the left and cuts it on the right. X and T only move the position: blanks
// appear once something is written beyond them, so 'x', 5X ends right after the x, while an empty
// text in A3 does write its three blanks. Moving back with T overwrites single columns and keeps
// the rest of the record.
const GoldenCase kTextAndPositionCases[] = {
    {"(A5, '|', A2, '|', A, '|')", {"ab", "xyz", "hello  "}, "   ab|xy|hello  |\n"},
    {"(A, '|')", {""}, "|\n"},
    {"(A3, '|')", {""}, "   |\n"},
    {"(A1)", {"xyz"}, "x\n"},
    {"(\"ab\"\"c\", 'd''e')", {}, "ab\"cd'e\n"},
    {"('(not a group)', I2, \")(\")", {5}, "(not a group) 5)(\n"},
    {"(\" \")", {}, " \n"},
    {"(' ', A, ' ')", {"x"}, " x \n"},
    {"(I3, T2, 'ab', T8, 'c')", {1}, " ab    c\n"},
    {"(2X, 'ab', T1, 'c')", {}, "c ab\n"},
    {"(T5, 'ab', T1)", {}, "    ab\n"},
    {"(1X)", {}, "\n"},
    {"('x', 5X)", {}, "x\n"},
    {"('x', T10)", {}, "x\n"},
    {"(X, 'a')", {}, " a\n"},
    {"('abcdef', T3, 'X', T20)", {}, "abXdef\n"},
    {"('abcdef', T10, 'Y', T2, 'Z')", {}, "aZcdef   Y\n"},
    {"(T3, A, T1, A)", {"long text", "ab"}, "ablong text\n"},
    {"(3X, A3, 2X)", {""}, "      \n"},
};

// When the values run out, literals are still written up to the next field that wants a value.
// When values are left at the end of the format, a new record starts and output resumes at the
// last group directly inside the outer pair, repeat count included: in (I2, 2(I3, 3(I1)), I4) that
// is the group 2(I3, 3(I1)), not the inner 3(I1). The scale factor survives this, so 3.5 in the
// row with 1P, (E10.2) still prints as 3.50E+00.
const GoldenCase kRecordsCases[] = {
    {"(I3, /, I3)", {1}, "  1\n\n"},
    {"(I3/I3)", {1, 2}, "  1\n  2\n"},
    {"(I3//I3)", {1, 2}, "  1\n\n  2\n"},
    {"(I3, 2/I3)", {1, 2}, "  1\n\n  2\n"},
    {"('abc' / 'def')", {}, "abc\ndef\n"},
    {"(/, 'x')", {}, "\nx\n"},
    {"(//22X, 'Instant')", {}, "\n\n                      Instant\n"},
    {"(/)", {}, "\n\n"},
    {"('h', /)", {}, "h\n\n"},
    {"(I3, 3(/), I2)", {1}, "  1\n\n\n\n"},
    {"('a', I3, 'b', /, 'c', I3, 'd')", {1}, "a  1b\nc\n"},
    {"('a', I3, 'b', /, 'c', I3, 'd')", {}, "a\n"},
    {"('abc', I5)", {}, "abc\n"},
    {"(I5)", {}, "\n"},
    {"('abc', I5, 'def')", {1}, "abc    1def\n"},
    {"('x', 2('y', I2), 'z')", {}, "xy\n"},
    {"(I2, 2('y'))", {1}, " 1yy\n"},
    {"(I2, 2(I3, 'x'))", {1, 2, 3, 4, 5, 6, 7}, " 1  2x  3x\n  4x  5x\n  6x  7x\n"},
    {"(1P, E10.3, 2(E10.3, 'x'))",
     {1.0, 2.0, 3.0, 4.0, 5.0},
     " 1.000E+00 2.000E+00x 3.000E+00x\n 4.000E+00x 5.000E+00x\n"},
    {"(1X, F6.0, 12(2X, F8.5))",
     {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0, 1.125, 1.25, 1.375, 1.5, 1.625, 1.75,
      1.875},
     "     0.   0.25000   0.37500   0.50000   0.62500   0.75000   0.87500   1.00000   1.12500   "
     "1.25000   1.37500   1.50000   1.62500\n   1.75000   1.87500\n"},
    {"(I2, 2(I3, 3(I1)), I4)",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7},
     " 1  2345  6789   0\n  1234  567\n"},
    {"(2(I2, /), 'e')", {1}, " 1\n\n"},
    {"(2(I2, /), 'e')", {1, 2}, " 1\n 2\ne\n"},
    {"(2(I2, /), 'e')", {1, 2, 3}, " 1\n 2\ne\n 3\n\n"},
    {"(3(I4, 3X))", {1, 2, 3, 4, 5, 6, 7}, "   1      2      3\n   4      5      6\n   7\n"},
    {"(10(2X, 1P, E10.4))", {1.0, 0.5, -3.0}, "  1.0000E+00  5.0000E-01  **********\n"},
    {"(I3)", {1, 2, 3}, "  1\n  2\n  3\n"},
    {"(10I6)",
     {11, 22, 33, 44, 55, 66, 77, 88, 99, 110, 121, 132},
     "    11    22    33    44    55    66    77    88    99   110\n   121   132\n"},
    {"('Hdr', I3, (' r', I2))", {1, 2, 3, 4}, "Hdr  1 r 2\n r 3\n r 4\n"},
    {"(F6.2, 1P, (E10.2))", {1.5, 2.5, 3.5}, "  1.50  2.50E+00\n  3.50E+00\n"},
    // The values end just before a "/": the "/" still ends the line, and the record it opens is
    // ended empty at the next field.
    {"(\" Hour \", 9I8 / (6X, 9I8))",
     {0, 1, 2, 3, 4, 5, 6, 7, 8},
     " Hour        0       1       2       3       4       5       6       7       8\n\n"},
    {"(\" Hour \", 9I8 / (6X, 9I8))",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     " Hour        0       1       2       3       4       5       6       7       8\n"
     "             9\n"},
};

// The outer parentheses, upper case and some commas are optional. A final backslash leaves the
// record open, and it also suppresses the newline when output starts over for further values. At
// that point a pending 2X is dropped, so 1 and 2 give " 1 2", and T counts from the place where
// output resumed: " 1   a" is followed by " 2   a". An empty literal counts as written text, so it
// makes the blanks of a 3X before it appear.
const GoldenCase kNotationCases[] = {
    {"1X, I3", {5}, "   5\n"},
    {"3(I4, 3X)", {1, 2}, "   1      2\n"},
    {"(1x, i3, f6.2, e10.3, a, x, a2)", {1, 2.5, 3.5, "t", "uvw"}, "   1  2.50 0.350E+01t uv\n"},
    {"(A, \\)", {"open "}, "open "},
    {"('a', I2, \\)", {5}, "a 5"},
    {"(I2, 2X, \\)", {1, 2}, " 1 2"},
    {"(I2, 2X, \\)", {1, 2, 3}, " 1 2 3"},
    {"(I2, T6, 'a', \\)", {1, 2}, " 1   a 2   a"},
    {"(T3, 'a', T1, \\)", {}, "  a"},
    {"('a', 3X, '', \\)", {}, "a   "},
    {"('a', 3X, '')", {}, "a   \n"},
    {"('a', 3X, A)", {""}, "a   \n"},
    {"(A, I4, F6.2, E10.3)", {"mix", 12, 2.5f, -3.25}, "mix  12  2.50-0.325E+01\n"},
    // A "\\" after the field where the values run out is never reached: the line is ended.
    {"(I2, I2, \\)", {1}, " 1\n"},
    {"(I2, \\)", {}, "\n"},
    {"(2(I2, \\))", {1}, " 1"},
    {"(I2, /, \\)", {1}, " 1\n"},
};

// The expectation does not stop the loop, so one run reports all rows that differ. The trace adds
// the format to each message, which would otherwise show just the two texts.
void ExpectGolden(std::span<const GoldenCase> cases) {
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatText(Format(c.format), c.values), c.expected);
  }
}

TEST(FieldFormatGolden, IntegerFields) {
  ExpectGolden(kIntegerCases);
}
TEST(FieldFormatGolden, FixedFields) {
  ExpectGolden(kFixedCases);
}
TEST(FieldFormatGolden, ScaleFactor) {
  ExpectGolden(kScaleCases);
}
TEST(FieldFormatGolden, ExponentFields) {
  ExpectGolden(kExponentCases);
}
TEST(FieldFormatGolden, TextsLiteralsAndPositions) {
  ExpectGolden(kTextAndPositionCases);
}
TEST(FieldFormatGolden, SlashesEarlyStopAndReversion) {
  ExpectGolden(kRecordsCases);
}
TEST(FieldFormatGolden, NotationVariants) {
  ExpectGolden(kNotationCases);
}

// Declared the way the programs declare their formats: the compiler parses them.
constexpr Format kRow("(1X, F6.0, 12(2X, F8.5))");
// The outer pair takes no item, as the format with two literals below counts 2; here the four
// descriptors and the repeated group make 6.
static_assert(kRow.ItemCount() == 6);
// Parentheses inside literals must not count as groups, and the backslash needs no comma before
// it.
static_assert(Format(R"('a)' "(", 2(I3) \)").LeavesOpen());
static_assert(Format(R"("it's", 'say ''hi''')").ItemCount() == 2);
static_assert(!Format("(A)").LeavesOpen());

// The 14 values are one more than F6.0 and the twelve F8.5 fields take, so the last one forces a
// second record.
TEST(FieldFormat, FieldListWritesLikeAnInitializerList) {
  FieldList row;
  row.Add(1.5);
  for (int k = 1; k <= 13; ++k) row.Add(k / 4.0);
  std::string text;
  // The text is compared while out still exists, so Write must have delivered everything by the
  // time it returns.
  TextOut out(&text);
  Write(out, kRow, row);
  EXPECT_EQ(text, FormatText(kRow, {1.5, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5,
                                    2.75, 3.0, 3.25}));
  // The second record is ten characters wide, 2X and F8.5: it starts at the group and not at the
  // 1X and F6.0 before it.
  EXPECT_EQ(text.substr(text.find('\n') + 1), "   3.25000\n");  // reversion to the group

  // Clear must give back the whole capacity. With the 14 earlier values still counted, the loop
  // would already throw, outside the expectation.
  row.Clear();
  for (std::size_t k = 0; k < FieldList::capacity; ++k) row.Add(1);
  EXPECT_THROW(row.Add(1), std::logic_error);
}

// One TextOut carries the open record through four writes. The prompt stays open and I4 completes
// its line; the third format leaves " 1 2" open again, and the bar both follows it directly and
// ends the line.
TEST(FieldFormat, OpenRecordContinuesWithTheNextWrite) {
  static constexpr Format kPrompt(R"(" Enter value:", \)");
  std::string text;
  TextOut out(&text);
  Write(out, kPrompt);
  Write(out, Format("(I4)"), {42});
  Write(out, Format("(2(I2, \\))"), {1, 2});
  Write(out, Format("('|')"));
  EXPECT_EQ(text, " Enter value:  42\n 1 2|\n");
}

TEST(FieldFormat, MalformedFormatsThrow) {
  // Puts depth pairs of parentheses around one field: nested(2) is ((I3)).
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "I3" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  // Yields exactly count descriptors without an outer pair; items(3) is 1X,1X,1X.
  auto items = [](int count) {
    std::string text = "1X";
    for (int k = 1; k < count; ++k) text += ",1X";
    return text;
  };
  auto literal = [](std::size_t size) { return "'" + std::string(size, 'x') + "'"; };
  // The limits themselves are accepted.
  EXPECT_NO_THROW((void)Format(nested(Format::kMaxDepth + 1)));  // the outer pair is free
  // Each limit is tested from both sides: the largest accepted size here, one more in the list of
  // rejected texts below.
  EXPECT_NO_THROW((void)Format(items(Format::kMaxItems)));
  EXPECT_NO_THROW((void)Format(literal(Format::kMaxLiteralChars)));
  EXPECT_NO_THROW((void)Format("(I4096, A4096, T4096, 4096X, 4096P)"));

  // Kept in named strings because the views in the list below own no characters.
  const std::string too_deep = nested(Format::kMaxDepth + 2);
  const std::string too_many = items(Format::kMaxItems + 1);
  const std::string too_long = literal(Format::kMaxLiteralChars + 1);
  for (std::string_view text :
       {std::string_view("(I3"),       std::string_view("I3)"),       std::string_view("(I3))"),
        std::string_view("((I3)"),     std::string_view("(I3,,I4)"),  std::string_view("(,I3)"),
        std::string_view("(I3,)"),     std::string_view("(2(,I3))"),  std::string_view("(F6)"),
        std::string_view("(F6.)"),     std::string_view("(E10)"),     std::string_view("(E0.3)"),
        std::string_view("(I)"),       std::string_view("(I3.5)"),    std::string_view("(A0)"),
        std::string_view("(Q3)"),      std::string_view("(P)"),       std::string_view("(T)"),
        std::string_view("(T0)"),      std::string_view("(3T5)"),     std::string_view("(0X)"),
        std::string_view("(-2X)"),     std::string_view("(+2I3)"),    std::string_view("(0(I3))"),
        std::string_view("(0I3)"),     std::string_view("(5)"),       std::string_view("(2'ab')"),
        std::string_view("('abc)"),    std::string_view("(\"it''s)"), std::string_view("(I5000)"),
        std::string_view("(T4097)"),   std::string_view("(4097P)"),   std::string_view("(E10.3E3)"),
        std::string_view("(I999999)"), std::string_view(too_deep),    std::string_view(too_many),
        std::string_view(too_long)}) {
    // The texts made to exceed a limit can be very long, so the message shows their first 60
    // characters at most.
    EXPECT_THROW((void)Format(text), std::logic_error) << text.substr(0, 60);
  }
}

// These faults depend on the values or on the position reached, so they show up when writing. No
// conversion is made between kinds: I5 refuses 1.5 and F6.2 refuses the integer 1. For E the scale
// k must satisfy -d < k <= d+1, so E10.3 takes 4P but neither 5P nor -3P, and E10.0 needs 1P.
// Values left over with no field to resume at must throw, as starting over would never use them
// up.
TEST(FieldFormat, MisusedValuesThrow) {
  // One character more than a record holds. The views in the cases point into this string, so it
  // has to be declared before them and outlive them.
  const std::string wide(Format::kMaxRecord + 1, 'w');
  const struct {
    const char* format;
    std::vector<FieldValue> values;
  } cases[] = {
      {"(I5)", {1.5}},
      {"(I5)", {1.5f}},
      {"(I5)", {"7"}},
      {"(F6.2)", {1}},
      {"(E10.3)", {2}},
      {"(F6.2)", {"1.0"}},
      {"(A)", {1}},
      {"(A3)", {2.0}},
      {"(I3, F6.2)", {1, 2}},  // the fault is found at the field, not before
      {"(E10.0)", {1.0}},      // 0P leaves no digit
      {"(-3PE10.3)", {1.0}},
      {"(5PE10.3)", {1.0}},
      {"('no fields')", {1}},
      {"(I2, ('x'))", {1, 2}},  // the part output resumes with has no field
      {"(A)", {std::string_view(wide)}},
      {"(T4096, 'ab')", {}},
      {"(4000X, 100('x'))", {}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW((void)FormatText(Format(c.format), c.values), std::logic_error) << c.format;
  }
  // The same text shortened by one fills a record exactly. Likewise 'a' at column 4096 still fits,
  // while 'ab' above reaches column 4097.
  EXPECT_NO_THROW((void)FormatText(Format("(A)"), {std::string_view(wide).substr(1)}));
  EXPECT_NO_THROW((void)FormatText(Format("(T4096, 'a')")));
}

// A line begins with a blank, and one blank separates neighbouring items, except between two
// texts: " Start time = " and the time join directly. Reals get the fewest digits that read back
// to the same value of their own type, so a third prints as 0.33333334 in single and
// 0.3333333333333333 in double. From 0.001 up to but not including 1e7 the form is fixed;
// otherwise an exponent of at least two digits follows.
TEST(ListDirected, ItemsAndSeparators) {
  // A FixedText is written at its full length: "ab" comes with its four padding blanks, and the
  // separator makes five before 2.5.
  const FixedText<6> name("ab");
  const struct {
    std::vector<FieldValue> items;
    const char* expected;
  } cases[] = {
      {{}, " \n"},
      {{" Start time = ", "12:00:00"}, "  Start time = 12:00:00\n"},
      {{"ab  ", 1, "cd"}, " ab   1 cd\n"},  // trailing blanks kept
      {{1, -2, 9223372036854775807LL}, " 1 -2 9223372036854775807\n"},
      {{12.0, 0.01, 250.0, 1.5e-5, 2.5e8, 0.0, -0.0},
       " 12.0 0.01 250.0 1.5E-05 2.5E+08 0.0 -0.0\n"},
      {{0.001, 0.00099, 9999999.0, 1e7, 1234567.5, -2.5},
       " 0.001 9.9E-04 9999999.0 1.0E+07 1234567.5 -2.5\n"},
      {{0.1f, 1.0f / 3, 1.0 / 3, 16777216.0f},
       " 0.1 0.33333334 0.3333333333333333 1.6777216E+07\n"},
      {{1e300, 5e-324, 3.4028235e38f, -1e-10}, " 1.0E+300 5.0E-324 3.4028235E+38 -1.0E-10\n"},
      {{kInf, -kInf, kNaN}, " Infinity -Infinity NaN\n"},
      {{name, 2.5f}, " ab     2.5\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListText(c.items), c.expected);

  std::string text;
  TextOut out(&text);
  WriteList(out, {"x =", 1});
  EXPECT_EQ(text, " x = 1\n");
}

// Splits a list-directed line at its blanks.
std::vector<std::string> Tokens(const std::string& line) {
  // Works for reals because their text holds no blank: " 0.1 2.5" followed by a newline gives the
  // two tokens 0.1 and 2.5.
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \n", at)) != std::string::npos) {
    // Without a further blank, end is npos; substr then takes the rest and the next search ends
    // the loop.
    std::size_t end = line.find_first_of(" \n", at);
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// Prints random reals in one list line, reads each token back at the same precision and compares
// the bits. Drawing bit patterns instead of numbers reaches the whole exponent range, subnormals
// included. The list must be able to hold 200 values, as Add throws beyond its capacity.
template <typename Real>
void ExpectListRealsReadBack(std::mt19937_64& rng) {
  using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
  FieldList list;
  std::vector<Real> values;
  while (values.size() < 200) {
    Bits bits = static_cast<Bits>(rng());
    Real v;
    std::memcpy(&v, &bits, sizeof v);
    // Infinities and NaNs are drawn again without being counted, since the checks below expect a
    // finite number with a decimal point.
    if (!std::isfinite(v)) continue;
    // Every third value near 1, where the fixed-point form is used.
    if (values.size() % 3 == 0) v = static_cast<Real>(std::ldexp(std::fmod(v, Real(1)), 10));
    // The values pulled towards 1 are the fraction of v times 1024, so they stay between -1024 and
    // 1024. A large v has no fraction, which brings 0.0 and -0.0 into the test. Both containers
    // get the same v, so token k belongs to values[k].
    values.push_back(v);
    list.Add(v);
  }
  std::vector<std::string> tokens = Tokens(ListText(list.Values()));
  // Has to be fatal: the loop below indexes both containers with the same k.
  ASSERT_EQ(tokens.size(), values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string& t = tokens[k];
    Real back{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), back);
    // The whole token must be consumed; otherwise a number followed by stray characters would
    // pass.
    ASSERT_EQ(end, t.data() + t.size()) << t;
    // Compares bytes because == would take -0.0 for 0.0.
    EXPECT_EQ(std::memcmp(&back, &values[k], sizeof back), 0) << t;
    double magnitude = std::fabs(static_cast<double>(values[k]));
    // Zero is listed on its own, since it lies below 1e-3 and still prints as 0.0. The other
    // bounds are the ones at which the list writer changes to the exponent form.
    bool fixed = values[k] == 0 || (magnitude >= 1e-3 && magnitude < 1e7);
    EXPECT_EQ(t.find('E') == std::string::npos, fixed) << t;
    EXPECT_NE(t.find('.'), std::string::npos) << t;
  }
}

TEST(ListDirected, RealsReadBackExactly) {
  // The fixed seed makes a failure repeatable. The generator is passed by reference, so the double
  // run continues where the float run stopped.
  std::mt19937_64 rng(7);
  ExpectListRealsReadBack<float>(rng);
  ExpectListRealsReadBack<double>(rng);
}

// Random I, F and E fields checked against gfortran itself, when it is installed.
struct RandomCase {
  std::string format;
  std::vector<FieldValue> values;
  // The same numbers as values, in the same order, as a comma-separated list of Fortran literals.
  std::string fortran_values;
};

// Writes a finite real as a literal of the right precision, using the shortest digits that restore
// it. The exponent letter carries the kind: 0.5 becomes 0.5e0 in single and 0.5d0 in double, and
// 1e+100 becomes 1d+100. A double without the d would be read by gfortran in single precision and
// lose digits, and a bare 1 would be an integer.
std::string FortranReal(double v, bool single) {
  char buf[64];
  // The cast makes to_chars find the shortest digits for a float: 0.1f gives 0.1 and not the long
  // expansion of its value as a double.
  char* end = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)).ptr
                     : std::to_chars(buf, buf + sizeof buf, v).ptr;
  std::string s(buf, end);
  std::size_t e = s.find('e');
  if (single) return e == std::string::npos ? s + "e0" : s;
  if (e == std::string::npos) return s + "d0";
  s[e] = 'd';
  return s;
}

// Mixes reals that are likely to hit special paths: three draws in ten go to the cases below, and
// the others spread evenly over the powers of ten up to max_exponent.
double RandomReal(std::mt19937_64& rng, int max_exponent) {
  std::uniform_int_distribution<int> pick(0, 9);
  double sign = rng() % 2 == 0 ? 1.0 : -1.0;
  switch (pick(rng)) {
    // An odd number over a power of two, such as 3/8 = 0.375, lies exactly halfway between 0.37
    // and 0.38 and so tests the rule for ties.
    case 0:  // binary fractions: exact decimal ties at some place
      return sign * static_cast<double>(2 * (rng() % 5000) + 1) /
             std::ldexp(1.0, 1 + int(rng() % 8));
    case 1:
      return 0.0;
    case 2:
      return sign * static_cast<double>(rng() % 2000000);
    default: {
      std::uniform_real_distribution<double> mantissa(1.0, 10.0);
      std::uniform_int_distribution<int> exponent(-max_exponent, max_exponent);
      return sign * mantissa(rng) * std::pow(10.0, exponent(rng));
    }
  }
}

// Builds one to three fields, adding to the format, the values and the Fortran literals in step.
// The choices stay within what Format and the writer accept, because an exception here would end
// the whole comparison; widths too small for the value are wanted, since both sides must then
// print the same asterisks.
RandomCase MakeRandomCase(std::mt19937_64& rng) {
  auto in = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  RandomCase c;
  c.format = "(";
  int fields = in(1, 3);
  for (int f = 0; f < fields; ++f) {
    if (f > 0) {
      c.format += ", ";
      c.fortran_values += ", ";
    }
    int kind = in(0, 2);
    if (kind == 0) {
      int w = in(1, 14);
      c.format += "I" + std::to_string(w);
      // The digit count is at most the width, as a format like I3.5 is refused.
      if (in(0, 1) == 1) c.format += "." + std::to_string(in(0, w));
      // Dividing by a random power of two spreads the sizes from ten digits down to zero.
      std::int64_t v = static_cast<std::int64_t>(rng() % 10000000000ULL) / (1LL << in(0, 30));
      if (in(0, 1) == 1) v = -v;
      c.values.push_back(v);
      // The suffix asks for eight-byte integers; values of up to ten digits do not fit the default
      // kind.
      c.fortran_values += std::to_string(v) + "_8";
      continue;
    }
    bool single = in(0, 3) == 0;
    // For E a single stays within 30 powers of ten, so the cast to float cannot overflow. F gets
    // 12, which keeps many results within its widths.
    double v = RandomReal(rng, kind == 1 ? 12 : (single ? 30 : 150));
    // Narrowed before either side uses it, so the literal and the value come from the same float.
    if (single) v = static_cast<float>(v);
    if (single) {
      c.values.push_back(static_cast<float>(v));
    } else {
      c.values.push_back(v);
    }
    c.fortran_values += FortranReal(v, single);
    int w = in(1, 26);
    // E without a scale needs at least one digit, F can do with none.
    int d = in(kind == 1 ? 0 : 1, std::min(w, 14));
    const int scales[] = {0, 0, 0, 1, 2, -1, -2};
    int k = scales[in(0, 6)];
    // E accepts a scale only for -d < k <= d+1. With d = 1, for example, -1 is replaced by 0 while
    // 2 may stay.
    if (kind == 2 && (k <= -d || k > d + 1)) k = 0;
    // The scale is written out even when it is 0, because one set by an earlier field would
    // otherwise still apply.
    c.format += std::to_string(k) + "P, " + (kind == 1 ? "F" : "E") + std::to_string(w) + "." +
                std::to_string(d);
  }
  c.format += ")";
  return c;
}

bool HaveGfortran() {
  return std::system("command -v gfortran > /dev/null 2>&1") == 0;
}

// Skips the test without gfortran, or fails it where the tools are required (CI sets
// KESTO_REQUIRE_TOOLS), so that the comparison cannot pass there by not running.
void NeedGfortran() {
  // The macros used here return from this function only, so the caller has to test IsSkipped and
  // HasFatalFailure before it goes on.
  if (HaveGfortran()) return;
  const char* required = std::getenv("KESTO_REQUIRE_TOOLS");
  // Unset, empty and "0" all mean that the tools are optional.
  if (required != nullptr && *required != '\0' && std::string_view(required) != "0") {
    FAIL() << "no gfortran, and KESTO_REQUIRE_TOOLS is set";
  }
  GTEST_SKIP() << "no gfortran";
}

// One write statement for gfortran: the format as the writer takes it and the output list in
// Fortran.
struct FortranWrite {
  std::string format;
  std::string values;
};

// The format as gfortran takes it: within parentheses, and "$" for "\\" (no literal in these
// tests holds a backslash).
std::string FortranFormat(std::string_view format) {
  // The result is meant to stand between double quotes in the generated program, so its own double
  // quotes come out doubled.
  std::string f(format);
  std::replace(f.begin(), f.end(), '\\', '$');
  std::size_t first = f.find_first_not_of(' ');
  std::size_t last = f.find_last_not_of(' ');
  // An opening parenthesis at the front is not enough: it must be closed by the last character
  // that is not blank. A format like (I2), (I3) closes it earlier and still needs an outer pair,
  // as does 3(I4, 3X).
  bool enclosed = first != std::string::npos && f[first] == '(';
  if (enclosed) {
    int depth = 0;
    for (std::size_t k = first; k <= last; ++k) {
      char c = f[k];
      // Jumps to the closing quote so that parentheses within a literal, as in '(not a group)',
      // leave the depth alone. Each quote must therefore have its partner.
      if (c == '"' || c == '\'') {
        k = f.find(c, k + 1);  // a doubled quote is two quoted runs in a row
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        enclosed = k == last;
        break;
      }
    }
  }
  if (!enclosed) f = "(" + f + ")";
  std::string quoted;
  for (char c : f) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted;
}

// What gfortran prints for each write, in order: its records joined by newlines, with no final
// newline after a record left open.
void RunGfortran(const std::vector<FortranWrite>& writes, std::vector<std::string>& outputs) {
  // The generated program prints this mark after each write. After a finished record it stands on
  // its own line; after an open one it follows directly, as in "open @@", so cutting just before
  // it keeps or omits the newline exactly as gfortran did. No tested output may contain the mark.
  constexpr std::string_view kEnd = "@@\n";
  std::string dir = (std::filesystem::temp_directory_path() / "field_format_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so from here on dir holds the real name.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    // The inner scope closes the stream, and with it flushes the source, before the compiler reads
    // it.
    std::ofstream program(dir + "/check.f90");
    // A format is passed through f, so with its quoting resolved it must fit in 400 characters.
    program << "program check\n  use, intrinsic :: ieee_arithmetic\n"
               "  character(len=400) :: f\n  real(8) :: pinf, qnan\n"
               "  pinf = ieee_value(1d0, ieee_positive_inf)\n"
               "  qnan = ieee_value(1d0, ieee_quiet_nan)\n";
    for (const FortranWrite& w : writes) {
      program << "  f = \"" << FortranFormat(w.format) << "\"\n  write(*, f) " << w.values
              << "\n  write(*, '(A)') '" << kEnd.substr(0, 2) << "'\n";
    }
    program << "end program\n";
  }
  // The long output lists need the free line length. The parts are chained, so the status is
  // nonzero if either the build or the run fails.
  std::string command = "cd '" + dir +
                        "' && gfortran -ffree-line-length-none -fno-range-check -o check check.f90"
                        " > build.log 2>&1 && ./check > out.txt 2>&1";
  int status = std::system(command.c_str());
  std::ifstream output(dir + "/out.txt");
  std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
  // Removed before the status is checked, so a failed run leaves no directory behind; the output
  // is already in text.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(status, 0) << "gfortran build or run failed";
  for (std::size_t at = 0, end; (end = text.find(kEnd, at)) != std::string::npos;
       at = end + kEnd.size()) {
    outputs.push_back(text.substr(at, end - at));
  }
  // Callers index outputs with the positions of their writes, so a lost or extra piece must be
  // fatal.
  ASSERT_EQ(outputs.size(), writes.size());
}

std::string FortranValue(const FieldValue& v) {
  switch (v.kind()) {
    case FieldValue::Kind::Integer:
      // The digits 9223372036854775808 do not fit the type before the minus sign is applied, so
      // the smallest value is written as an expression.
      if (v.integer() == std::numeric_limits<std::int64_t>::min()) return "(-huge(1_8) - 1_8)";
      return std::to_string(v.integer()) + "_8";
    case FieldValue::Kind::Single:
    case FieldValue::Kind::Double: {
      bool single = v.kind() == FieldValue::Kind::Single;
      double r = v.real();
      // The variables are double precision; real(..., 4) converts them so that gfortran also sees
      // a single.
      if (std::isnan(r)) return single ? "real(qnan, 4)" : "qnan";
      if (std::isinf(r)) return std::string(r < 0 ? "-" : "") + (single ? "real(pinf, 4)" : "pinf");
      return FortranReal(r, single);
    }
    case FieldValue::Kind::Text:
      break;
  }
  std::string quoted = "'";
  // A quote within the text is doubled, as Fortran requires: it's becomes 'it''s'. An empty text
  // gives '' and so still counts as an item.
  for (char c : v.text()) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

TEST(FieldFormatAgainstGfortran, RandomFieldsMatch) {
  NeedGfortran();
  if (IsSkipped() || HasFatalFailure()) return;
  std::mt19937_64 rng(20240611);
  std::vector<RandomCase> cases;
  std::vector<FortranWrite> writes;
  // All cases go into one program, so the compiler runs once instead of 600 times.
  for (int k = 0; k < 600; ++k) {
    cases.push_back(MakeRandomCase(rng));
    writes.push_back({cases.back().format, cases.back().fortran_values});
  }
  std::vector<std::string> outputs;
  RunGfortran(writes, outputs);
  if (HasFatalFailure()) return;

  int mismatches = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    std::string ours = FormatText(Format(cases[k].format), cases[k].values);
    // The counter moves only when the texts differ. Details are printed for the first 20, and the
    // check after the loop reports the total.
    if (ours != outputs[k] && ++mismatches <= 20) {
      ADD_FAILURE() << cases[k].format << " " << cases[k].fortran_values << "\n  ours     [" << ours
                    << "]\n  gfortran [" << outputs[k] << "]";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The expected texts of the tables above are what gfortran prints.
TEST(FieldFormatAgainstGfortran, TablesAreGfortransOutput) {
  NeedGfortran();
  if (IsSkipped() || HasFatalFailure()) return;
  // Pointers are enough, since the tables last for the whole program.
  std::vector<const GoldenCase*> cases;
  for (std::span<const GoldenCase> table :
       {std::span<const GoldenCase>(kIntegerCases), std::span<const GoldenCase>(kFixedCases),
        std::span<const GoldenCase>(kScaleCases), std::span<const GoldenCase>(kExponentCases),
        std::span<const GoldenCase>(kTextAndPositionCases),
        std::span<const GoldenCase>(kRecordsCases), std::span<const GoldenCase>(kNotationCases)}) {
    for (const GoldenCase& c : table) cases.push_back(&c);
  }
  std::vector<FortranWrite> writes;
  for (const GoldenCase* c : cases) {
    FortranWrite w{c->format, ""};
    // FortranValue returns at least two quotes for a text, so an empty w.values reliably means
    // that no item, and thus no comma, is due yet.
    for (const FieldValue& v : c->values)
      w.values += (w.values.empty() ? "" : ", ") + FortranValue(v);
    writes.push_back(w);
  }
  std::vector<std::string> outputs;
  RunGfortran(writes, outputs);
  if (HasFatalFailure()) return;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(outputs[k], cases[k]->expected) << cases[k]->format;
  }
}

}  // namespace

// A default string_view has a null data pointer as well as no characters. A writes nothing for it
// and A5 five blanks; in a list it adds nothing, and as no blank goes between two texts, only the
// leading one stands before the x.
TEST(FieldFormatEmptyText, EmptyViewsAreWrittenAsNothing) {
  constexpr Format kTwo("(A, A5)");
  EXPECT_EQ(FormatText(kTwo, {std::string_view{}, std::string_view{}}), "     \n");
  EXPECT_EQ(ListText({std::string_view{}, "x"}), " x\n");
}
