/*
 * Tests fixed-width output fields for integers, reals and text, records built from literals, skips
 * and line breaks, and the parsing of fixed integer fields and list-directed reals. A value too
 * wide for its field fills the whole field with asterisks instead of being cut.
 */
#include "io/fixed_format.h"

#include <gtest/gtest.h>

using kelvo::io::format_a;
using kelvo::io::format_f;
using kelvo::io::format_i;
using kelvo::io::Rec;

TEST(FixedFormat, IntegerFieldsAreRightJustifiedAndFillWithAsterisks) {
  EXPECT_EQ(format_i(42, 5), "   42");
  EXPECT_EQ(format_i(-5, 4), "  -5");
  EXPECT_EQ(format_i(1000, 3), "***");
  // -10 needs three columns, so a width of 2 is all asterisks.
  EXPECT_EQ(format_i(-10, 2), "**");
  EXPECT_EQ(format_i(0, 1), "0");
  EXPECT_EQ(format_i(12345, 5), "12345");
}

TEST(FixedFormat, RealFieldsRoundDropLeadingZeroOnlyWhenNeeded) {
  EXPECT_EQ(format_f(84.614716f, 14, 2), "         84.61");
  EXPECT_EQ(format_f(0.5, 4, 2), "0.50");
  // "0.50" needs four columns, so at width 3 the leading zero is dropped; at width 6 it is kept.
  EXPECT_EQ(format_f(0.5, 3, 2), ".50");
  EXPECT_EQ(format_f(-0.5, 4, 2), "-.50");
  EXPECT_EQ(format_f(-0.25, 6, 2), " -0.25");
  EXPECT_EQ(format_f(123.0, 11, 0), "       123.");
  EXPECT_EQ(format_f(12345.678, 6, 2), "******");
  // Infinity fits no width, so the field is all asterisks.
  EXPECT_EQ(format_f(1.0 / 0.0, 5, 1), "*****");
  EXPECT_EQ(format_f(2.005, 6, 1), "   2.0");
}

// An exact tie rounds away from zero at every width and number of
// decimals; a value that only looks like a tie in decimal (2.675 is a
// little below it in binary) is rounded as it lies.
TEST(FixedFormat, ExactTiesRoundAwayFromZero) {
  const struct {
    double v;
    int d;
    const char* digits;
  } cases[] = {
      {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"},   {0.25, 1, "0.3"},        {2.5, 0, "3"},
      {-2.5, 0, "-3"},      {9.5, 0, "10"},         {999.5, 0, "1000"},   {0.0078125, 6, "0.007813"},
      {-0.0005, 3, "-0.001"}, {1048576.5, 0, "1048577"}, {2.675, 2, "2.67"},  {0.375, 2, "0.38"},
      {-0.0049, 2, "0.00"}, {12.0, 3, "12.000"},
  };
  // fixed_digits gives only the rounded digits with no field width; -0.0049 rounds to zero and
  // loses its sign.
  for (const auto& c : cases) EXPECT_EQ(kelvo::io::fixed_digits(c.v, c.d), c.digits) << c.v << " with " << c.d;
  EXPECT_EQ(format_f(0.125, 5, 2), " 0.13");
  EXPECT_EQ(format_f(-2.5, 4, 0), " -3.");
  // 999.5 rounds to 1000, and "1000." needs five columns.
  EXPECT_EQ(format_f(999.5, 4, 0), "****");
}

TEST(FixedFormat, CharacterFieldsPadLeftOrKeepLeftmost) {
  EXPECT_EQ(format_a("AB", 4), "  AB");
  EXPECT_EQ(format_a("ABCDEF", 3), "ABC");
  EXPECT_EQ(format_a("", 2), "  ");
}

TEST(FixedFormat, SkipsTurnIntoBlanksOnlyBeforeMoreText) {
  EXPECT_EQ(Rec().x(1).lit("Clock").f(250.0, 14, 2).str(), " Clock        250.00");
  // A trailing skip adds no blanks because no text follows it.
  EXPECT_EQ(Rec().lit("A").x(3).str(), "A");
  EXPECT_EQ(Rec().x(1).i(7, 4).lit("  ").str(), "    7  ");
  EXPECT_EQ(Rec().br().br().br().x(1).lit("Clock").str(), "\n\n\n Clock");
}

TEST(FixedFormat, IntegerInputIgnoresBlanksAndRejectsOtherText) {
  long long v = -1;
  EXPECT_TRUE(kelvo::io::read_i("     60", 7, v));
  EXPECT_EQ(v, 60);
  EXPECT_TRUE(kelvo::io::read_i("60", 7, v));
  EXPECT_EQ(v, 60);
  // Only the first 7 columns are read, so the 5 is ignored and the value is 0, as for an empty
  // line.
  EXPECT_TRUE(kelvo::io::read_i("        5", 7, v));  // the 5 is in column 9
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(kelvo::io::read_i("  -5", 7, v));
  EXPECT_EQ(v, -5);
  EXPECT_FALSE(kelvo::io::read_i("abc", 7, v));
  EXPECT_FALSE(kelvo::io::read_i("1-2", 7, v));
  EXPECT_TRUE(kelvo::io::read_i("", 7, v));
  EXPECT_EQ(v, 0);
}

TEST(FixedFormat, ListDirectedRealsTakeBlanksAndCommas) {
  double v[4] = {};
  // Returns the count of values read, -1 on a token that is not a number, and stops once the array
  // is full.
  EXPECT_EQ(kelvo::io::read_list_reals(" 1.5, 2  3", v, 4), 3);
  EXPECT_DOUBLE_EQ(v[0], 1.5);
  EXPECT_DOUBLE_EQ(v[2], 3.0);
  EXPECT_EQ(kelvo::io::read_list_reals("1 x", v, 4), -1);
  EXPECT_EQ(kelvo::io::read_list_reals("1 2 3", v, 2), 2);
}
