#include "support/Conversions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/TextOut.h"

namespace vardelk {

namespace {

// Read states of the number readers.
constexpr std::int16_t kReadOk = 0;
constexpr std::int16_t kReadEnd = 1;
constexpr std::int16_t kReadFail = 2;
constexpr std::int16_t kReadBareHexPrefix = 5;

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of base, or -1 when it is none.
int DigitValue(unsigned char c, unsigned base) {
  int value = -1;
  if (IsDigit(c)) {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

void StoreState(std::int16_t* code, std::int16_t state) {
  if (code != nullptr) *code = state;
}

// The state when no number begins at text: failure, with the end bit when
// the text ends there.
std::int16_t NoNumber(const unsigned char* text) {
  return *text == 0 ? kReadFail + kReadEnd : kReadFail;
}

const unsigned char* SkipBlanks(const unsigned char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

// Reads an integer at the start of text: decimal, 0x hexadecimal or 0 octal,
// accumulated in 32 bits without an overflow test.
std::uint32_t ReadInteger(const unsigned char* text, std::int16_t* code) {
  text = SkipBlanks(text);
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (!IsDigit(*text)) {
    StoreState(code, NoNumber(text));
    return 0;
  }
  unsigned base = 10;
  if (*text == '0') {
    if (text[1] == 'x' || text[1] == 'X') {
      text += 2;
      if (DigitValue(*text, 16) < 0) {
        StoreState(code, *text == 0 ? kReadBareHexPrefix : kReadFail);
        return 0;
      }
      base = 16;
    } else {
      base = 8;
    }
  }
  std::uint32_t value = 0;
  for (int digit; (digit = DigitValue(*text, base)) >= 0; ++text) {
    value = value * base + static_cast<std::uint32_t>(digit);
  }
  StoreState(code, kReadOk);
  return negative ? 0u - value : value;
}

const unsigned char* SkipDigits(const unsigned char* text) {
  while (IsDigit(*text)) ++text;
  return text;
}

// The end of the floating-point number that starts at text, or null when
// none does; *failure then holds the read state.
const unsigned char* FloatEnd(const unsigned char* text, std::int16_t* failure) {
  if (*text == '+' || *text == '-') ++text;
  const unsigned char* integral = text;
  text = SkipDigits(text);
  bool anyDigit = text != integral;
  if (*text == '.') {
    const unsigned char* fraction = ++text;
    text = SkipDigits(text);
    anyDigit = anyDigit || text != fraction;
  }
  if (!anyDigit) {
    *failure = NoNumber(text);
    return nullptr;
  }
  if (*text == 'e' || *text == 'E') {
    ++text;
    if (*text == '+' || *text == '-') ++text;
    if (!IsDigit(*text)) {
      *failure = NoNumber(text);
      return nullptr;
    }
    text = SkipDigits(text);
  }
  return text;
}

// Removes the trailing zeros after the point of the mantissa that ends at
// mantissaEnd, and a point left bare, keeping what follows the mantissa.
void TrimFraction(char* text, char* mantissaEnd) {
  char* point = std::strchr(text, '.');
  if (point == nullptr || point > mantissaEnd) return;
  char* keep = mantissaEnd;
  while (keep > point + 1 && keep[-1] == '0') --keep;
  if (keep == point + 1) keep = point;
  std::memmove(keep, mantissaEnd, std::strlen(mantissaEnd) + 1);
}

// The decimal exponent of the first significant digit of a positive finite
// value, taken from its exact decimal expansion.
int DecimalExponent(double magnitude) {
  char exact[200];
  std::snprintf(exact, sizeof exact, "%.150e", magnitude);
  return std::atoi(std::strchr(exact, 'e') + 1);
}

}  // namespace

TString DirString(const TString& hd) {
  for (std::uint16_t k = hd.Length(); k-- > 1;) {
    if (hd[k] == '\\') return hd.Copy(0, k + 1);
  }
  return TString();
}

TString FileString(const TString& hd) { return hd; }

TString ExtensionFileString(const TString& hd) { return hd; }

TString IntToStr(std::int16_t iparam) { return LongToStr(iparam); }

TString LongToStr(std::int32_t lparam) {
  char digits[kDecimalBytes];
  char* const end = digits + sizeof digits;
  const char* first = FormatDecimal(lparam, end);
  return TString(reinterpret_cast<const unsigned char*>(first),
                 static_cast<std::uint16_t>(end - first));
}

TString FloatToStr(float fparam, std::int16_t prec) {
  if (std::isnan(fparam)) return TString("nan");
  if (std::isinf(fparam)) return TString(fparam < 0 ? "-inf" : "inf");
  if (fparam == 0) return TString("0");
  const int p = prec <= 0 ? 6 : prec;
  const double magnitude = std::fabs(static_cast<double>(fparam));
  const int e = DecimalExponent(magnitude);
  const bool fixed = e >= -4 && e <= p;
  // Beyond 150 digits the exact expansion of a float holds only zeros, which
  // the trimming removes again.
  const int digits = std::min(p, 150);
  char text[256];
  char* out = text;
  if (fparam < 0) *out++ = '-';
  std::snprintf(out, sizeof text - 1, fixed ? "%.*f" : "%.*e", digits, magnitude);
  char* mantissaEnd = fixed ? out + std::strlen(out) : std::strchr(out, 'e');
  TrimFraction(out, mantissaEnd);
  return TString(text);
}

std::int16_t StrToInt(const TString& str, std::int16_t* code) {
  const std::uint32_t value = ReadInteger(str.string, code);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t StrToLong(const TString& str, std::int16_t* code) {
  return static_cast<std::int32_t>(ReadInteger(str.string, code));
}

float StrToFloat(const TString& str, std::int16_t* code) {
  const unsigned char* start = SkipBlanks(str.string);
  std::int16_t failure = kReadFail;
  const unsigned char* end = FloatEnd(start, &failure);
  if (end == nullptr) {
    StoreState(code, failure);
    return 0;
  }
  // Only the accepted text goes to the converter: it knows forms (hexadecimal,
  // inf, nan) that are no number here.
  const std::uint16_t offset = static_cast<std::uint16_t>(start - str.string);
  const TString number = str.Copy(offset, static_cast<std::uint16_t>(end - start));
  float value = std::strtof(number.GetBuffer(), nullptr);
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  StoreState(code, kReadOk);
  return value;
}

}  // namespace vardelk
