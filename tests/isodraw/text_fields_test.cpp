// Numbers as the files write them, and texts and numbers as the SVG needs them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "isodraw/number_fields.h"
#include "isodraw/svg_text.h"

namespace {

using namespace isodraw;

TEST(TextFields, RealsOfTheFiles) {
  struct Case {
    const char* token;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"9.89999962", 9.89999962},
      {"9.85599961E-03", 9.85599961e-3},
      {"0.1234E+00", 0.1234},
      {"1.0D-02", 0.01},
      {"+1.5", 1.5},
      {"-.5", -0.5},
      {"0", 0.0},
      {"", std::nullopt},
      {"1.5000O000", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1E", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1E999", std::nullopt},
      {"+-1", std::nullopt},
      {"*****", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReal(c.token), c.value) << c.token;
}

TEST(TextFields, FreeFields) {
  std::vector<std::string_view> f = FreeFields("   1.5 ,\t0.2   3  ");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], "1.5");
  EXPECT_EQ(f[1], "0.2");
  EXPECT_EQ(f[2], "3");
  EXPECT_TRUE(FreeFields("   ").empty());
}

TEST(TextFields, XmlEscapedIsCharacterDataWhateverTheInput) {
  EXPECT_EQ(XmlEscaped("NOx & VOC <ratio> \"8\" 'max'"),
            "NOx &amp; VOC &lt;ratio&gt; &quot;8&quot; &apos;max&apos;");
  EXPECT_EQ(XmlEscaped("a\tb\x01"
                       "c"),
            "a b c");
  EXPECT_EQ(XmlEscaped("K\xc3\xb6ln"), "K\xc3\xb6ln");                // UTF-8 kept
  EXPECT_EQ(XmlEscaped("K\xf6ln"), "K\xc3\xb6ln");                    // Latin-1 made UTF-8
  EXPECT_EQ(XmlEscaped("\xed\xa0\x80"), "\xc3\xad\xc2\xa0\xc2\x80");  // no surrogates
}

TEST(TextFields, SvgNumbers) {
  EXPECT_EQ(SvgNumber(3.0), "3");
  EXPECT_EQ(SvgNumber(12.5), "12.5");
  EXPECT_EQ(SvgNumber(96.123), "96.12");
  EXPECT_EQ(SvgNumber(-0.001), "0");
  EXPECT_EQ(SvgNumber(559.999), "560");
  EXPECT_EQ(FixedDecimals(0.14, 2), "0.14");
  EXPECT_EQ(FixedDecimals(0.0, 1), "0.0");
  EXPECT_EQ(FixedDecimals(-0.0001, 2), "0.00");
  // Far off the page, as a plot file may put a point: written in full, whatever its size.
  EXPECT_EQ(SvgNumber(1e100), FixedDecimals(1e100, 0));
  EXPECT_EQ(SvgNumber(-1e300).size(), 302u);
  EXPECT_EQ(SvgNumber(1180591620717411303424.0), "1180591620717411303424");  // 2 to the 70th
}

}  // namespace
