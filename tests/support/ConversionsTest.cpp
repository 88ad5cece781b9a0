/*
 * Tables of literal inputs and expected results check the conversions between TString and path
 * parts, integers and floats. The writers' results go through Str so that they can be compared as
 * ordinary text. The readers return a value and, if given a pointer, set a state: 0 when a number
 * was read, 2 when an unsuitable character stood where a digit was needed, 3 when the text ended
 * before one, and 5 when it ended right after a hexadecimal prefix. Each state variable starts at
 * -1, which is none of these, so a reader that fails to set it is noticed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "helpers/StringText.h"
#include "support/Conversions.h"

namespace vardelk {
namespace {

using testing::Str;

// A backslash at index 0 does not count as the end of a directory, so "\A.NET" gives an empty
// result, while two backslashes are kept because the last is at index 1. Forward slashes are
// ordinary characters here.
TEST(ConversionsTest, DirStringKeepsThePathUpToItsLastBackslash) {
  struct Case {
    const char* path;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\WORK\\A.NET", "C:\\WORK\\"},
      {"C:\\WORK\\", "C:\\WORK\\"},
      {"C:\\", "C:\\"},
      {"A.NET", ""},
      {"\\A.NET", ""},
      {"\\", ""},
      {"", ""},
      {"\\\\", "\\\\"},
      {"A\\B\\C\\D", "A\\B\\C\\"},
      {"C:/WORK/A.NET", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(DirString(TString(c.path))), c.dir) << c.path;
}

TEST(ConversionsTest, FileAndExtensionStringsReturnThePath) {
  const TString path("C:\\WORK\\A.NET");
  EXPECT_EQ(Str(FileString(path)), "C:\\WORK\\A.NET");
  EXPECT_EQ(Str(ExtensionFileString(path)), "C:\\WORK\\A.NET");
  // Compares the pointers, not the text: the result has a buffer of its own and does not share the
  // argument's.
  EXPECT_NE(FileString(path).string, path.string);
}

TEST(ConversionsTest, IntegersToText) {
  EXPECT_EQ(Str(IntToStr(0)), "0");
  EXPECT_EQ(Str(IntToStr(7)), "7");
  EXPECT_EQ(Str(IntToStr(-7)), "-7");
  EXPECT_EQ(Str(IntToStr(1000)), "1000");
  // The smallest values are the delicate ones, because their magnitude does not fit in the same
  // signed type: 32768 is one more than a 16-bit integer can hold.
  EXPECT_EQ(Str(IntToStr(std::numeric_limits<std::int16_t>::min())), "-32768");
  EXPECT_EQ(Str(IntToStr(std::numeric_limits<std::int16_t>::max())), "32767");
  EXPECT_EQ(Str(LongToStr(0)), "0");
  EXPECT_EQ(Str(LongToStr(-1)), "-1");
  EXPECT_EQ(Str(LongToStr(1234567890)), "1234567890");
  EXPECT_EQ(Str(LongToStr(std::numeric_limits<std::int32_t>::min())), "-2147483648");
  EXPECT_EQ(Str(LongToStr(std::numeric_limits<std::int32_t>::max())), "2147483647");
}

// Precision counts digits after the point, not significant digits, and trailing zeros are dropped:
// 3.14159 at 2 gives "3.14" and 1.0 at 6 gives "1". A negative zero loses its sign, but a negative
// value that rounds to zero keeps it, so -0.04 at 1 gives "-0".
TEST(ConversionsTest, FloatToText) {
  struct Case {
    float value;
    std::int16_t prec;
    const char* text;
  };
  const Case cases[] = {
      {2.5f, 0, "2.5"},
      {3.14159f, 2, "3.14"},
      {1.0f, 6, "1"},
      {-0.5f, 6, "-0.5"},
      {0.0625f, 6, "0.0625"},
      {0.0f, 6, "0"},
      {-0.0f, 3, "0"},
      {2.5f, -3, "2.5"},
      {0.1f, 6, "0.1"},
      {1.0f / 3, 7, "0.3333333"},
      // Fixed notation up to an exponent of p, p digits after the point.
      {1234567.0f, 6, "1234567"},
      {12345678.0f, 6, "1.234568e+07"},
      {123456789.0f, 10, "123456792"},
      {100.0f, 1, "1e+02"},
      {1000.0f, 2, "1e+03"},
      // The exponent is that of the exact value: 0.0001f lies below 1e-4.
      {0.0001f, 6, "1e-04"},
      {0.0002f, 6, "0.0002"},
      {0.00001234f, 6, "1.234e-05"},
      {1e-5f, 6, "1e-05"},
      // Rounding may carry into a new digit.
      {9.9996f, 3, "10"},
      {9.9999e-6f, 2, "1e-05"},
      {0.04f, 1, "0"},
      {-0.04f, 1, "-0"},
      {1e20f, 6, "1e+20"},
      {1e-40f, 6, "9.999946e-41"},
      {1e-45f, 6, "1.401298e-45"},
      {FLT_MAX, 6, "3.402823e+38"},
      {-FLT_MAX, 6, "-3.402823e+38"},
      // Beyond its exact digits a float has only zeros, which are dropped.
      {0.1f, 20, "0.10000000149011611938"},
      {0.1f, 32767, "0.100000001490116119384765625"},
      {1e-40f, 32767,
       "9.99994610111475958152591905227349949604220526961919185041279068749432712426283842432"
       "894743978977203369140625e-41"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(FloatToStr(c.value, c.prec)), c.text) << c.value << " prec " << c.prec;
  }
  EXPECT_EQ(Str(FloatToStr(std::numeric_limits<float>::infinity(), 6)), "inf");
  EXPECT_EQ(Str(FloatToStr(-std::numeric_limits<float>::infinity(), 6)), "-inf");
  EXPECT_EQ(Str(FloatToStr(std::numeric_limits<float>::quiet_NaN(), 6)), "nan");
}

TEST(ConversionsTest, PrecisionZeroMeansSix) {
  // The values cover both notations: 1e-7 comes out with an exponent, 2.5 without one.
  for (float value : {2.5f, 3.14159265f, 1e-7f, 123456.789f, 9876543.0f, -0.001234567f}) {
    EXPECT_EQ(Str(FloatToStr(value, 0)), Str(FloatToStr(value, 6))) << value;
  }
}

// One text with what an integer reader makes of it. The value is 0 whenever the state is not 0.
struct IntegerCase {
  const char* text;
  std::int32_t value;
  std::int16_t state;
};

// Leading white space is skipped and a sign must touch the digits. A leading 0 selects octal and
// 0x hexadecimal, and reading stops at the first character the base does not allow: "0178" is
// octal 17, so 15, and "08" is just 0. Anything after a number is ignored without changing the
// state.
const IntegerCase kIntegerCases[] = {
    {"42", 42, 0},    {"  -7x", -7, 0}, {"x", 0, 2},     {"", 0, 3},       {" \t\n\v\f\r", 0, 3},
    {"-", 0, 3},      {"  +", 0, 3},    {"- 5", 0, 2},   {"+12", 12, 0},   {"\t\n\v\f\r 3", 3, 0},
    {"12abc", 12, 0}, {"010", 8, 0},    {"0178", 15, 0}, {"-017", -15, 0}, {"0", 0, 0},
    {"08", 0, 0},     {"0.5", 0, 0},    {"0x1F", 31, 0}, {"0X1f", 31, 0},  {"-0xff", -255, 0},
    {"0x1g", 1, 0},   {"0x", 0, 5},     {"  -0X", 0, 5}, {"0xg", 0, 2},    {"0x ", 0, 2},
    {"1 2", 1, 0},
};

TEST(ConversionsTest, StrToLongReadsTheLeadingInteger) {
  for (const IntegerCase& c : kIntegerCases) {
    std::int16_t state = -1;
    EXPECT_EQ(StrToLong(TString(c.text), &state), c.value) << '"' << c.text << '"';
    EXPECT_EQ(state, c.state) << '"' << c.text << '"';
  }
}

TEST(ConversionsTest, StrToIntReadsTheLeadingInteger) {
  for (const IntegerCase& c : kIntegerCases) {
    std::int16_t state = -1;
    // The table is shared with StrToLong, which works because its values all fit in 16 bits.
    EXPECT_EQ(StrToInt(TString(c.text), &state), c.value) << '"' << c.text << '"';
    EXPECT_EQ(state, c.state) << '"' << c.text << '"';
  }
}

// Overflow is not reported: the state stays 0 and only the low bits are kept. 0x123456789 becomes
// 0x23456789 in 32 bits and 0x6789 in 16, and 40000 read as a 16-bit integer is 40000 - 65536 =
// -25536.
TEST(ConversionsTest, IntegersWrapInThirtyTwoBits) {
  struct Case {
    const char* text;
    std::int32_t asLong;
    std::int16_t asInt;
  };
  const Case cases[] = {
      {"40000", 40000, -25536},
      {"65536", 65536, 0},
      {"-32768", -32768, -32768},
      {"32768", 32768, -32768},
      {"2147483647", 2147483647, -1},
      {"2147483648", std::numeric_limits<std::int32_t>::min(), 0},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
      {"4294967297", 1, 1},
      {"0xFFFFFFFF", -1, -1},
      {"0x123456789", 0x23456789, 0x6789},
  };
  for (const Case& c : cases) {
    std::int16_t state = -1;
    EXPECT_EQ(StrToLong(TString(c.text), &state), c.asLong) << c.text;
    EXPECT_EQ(state, 0);
    EXPECT_EQ(StrToInt(TString(c.text), &state), c.asInt) << c.text;
    EXPECT_EQ(state, 0);
  }
}

TEST(ConversionsTest, ReadersWithoutStateStillReturnTheValue) {
  EXPECT_EQ(StrToInt(TString("123"), nullptr), 123);
  EXPECT_EQ(StrToLong(TString("-0x10"), nullptr), -16);
  EXPECT_EQ(StrToFloat(TString("1.5e3"), nullptr), 1500.0f);
  // Without a state, a text that is no number cannot be told from a real 0.
  EXPECT_EQ(StrToInt(TString("x"), nullptr), 0);
}

TEST(ConversionsTest, ReadersSeeTheTextUpToItsFirstZero) {
  const unsigned char bytes[] = {'1', 0, '2'};
  // The explicit length stores the zero byte and the '2' after it in the string, so it is the
  // readers that stop at the zero, not the constructor.
  const TString text(bytes, 3);
  std::int16_t state = -1;
  EXPECT_EQ(StrToInt(text, &state), 1);
  EXPECT_EQ(StrToLong(text, &state), 1);
  EXPECT_EQ(StrToFloat(text, &state), 1.0f);
  const unsigned char hidden[] = {' ', 0, '7'};
  EXPECT_EQ(StrToInt(TString(hidden, 3), &state), 0);
  // Only the blank before the zero is seen, so the text counts as ended without a number; the 7 is
  // not reached.
  EXPECT_EQ(state, 3);
}

// Unlike the integer readers, this one clamps: a number too large becomes FLT_MAX with its sign,
// one too small becomes 0, and the state is 0 in both cases. Hexadecimal is not recognised, so
// "0x10" reads as 0, and neither are the words "inf" and "nan".
TEST(ConversionsTest, StrToFloatReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    float value;
    std::int16_t state;
  };
  const Case cases[] = {
      {"1.5e3", 1500.0f, 0},
      {"42", 42.0f, 0},
      {"  -2.5E-1x", -0.25f, 0},
      {"+3", 3.0f, 0},
      {".5", 0.5f, 0},
      {"5.", 5.0f, 0},
      {"-.25", -0.25f, 0},
      {"1.5.5", 1.5f, 0},
      {"1e5e5", 1e5f, 0},
      {"2e+2", 200.0f, 0},
      {"0x10", 0.0f, 0},
      {"007.5", 7.5f, 0},
      {"1e-50", 0.0f, 0},
      {"1e39", FLT_MAX, 0},
      {"-1e39", -FLT_MAX, 0},
      {"", 0.0f, 3},
      {"   ", 0.0f, 3},
      {"-", 0.0f, 3},
      {".", 0.0f, 3},
      {"x", 0.0f, 2},
      {".x", 0.0f, 2},
      {"e5", 0.0f, 2},
      {"inf", 0.0f, 2},
      {"nan", 0.0f, 2},
      {"- 1", 0.0f, 2},
      // An exponent letter without digits spoils the whole number.
      {"1e", 0.0f, 3},
      {"1e+", 0.0f, 3},
      {"1ex", 0.0f, 2},
      {"1e-x", 0.0f, 2},
  };
  for (const Case& c : cases) {
    std::int16_t state = -1;
    // The comparison is exact, so the reader has to deliver the very float the compiler makes of
    // the same number.
    EXPECT_EQ(StrToFloat(TString(c.text), &state), c.value) << '"' << c.text << '"';
    EXPECT_EQ(state, c.state) << '"' << c.text << '"';
  }
  std::int16_t state = -1;
  EXPECT_EQ(StrToFloat(TString("0.1"), &state), 0.1f);
  // This decimal lies slightly above FLT_MAX but rounds to it.
  EXPECT_EQ(StrToFloat(TString("3.4028235e38"), &state), FLT_MAX);
  // The 1 is the 5001st digit after the point, and the exponent of 5001 brings it back to exactly
  // 1. Digits and exponent have to be combined before the range is judged, since either alone
  // would underflow or overflow.
  const std::string manyDigits = "0." + std::string(5000, '0') + "1e5001";
  EXPECT_EQ(StrToFloat(TString(manyDigits.c_str()), &state), 1.0f);
  EXPECT_EQ(state, 0);
}

}  // namespace
}  // namespace vardelk
