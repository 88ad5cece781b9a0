#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/PinKey.h"
#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {
namespace {

// The key a reader makes from a token's bytes is the key of the pin made from
// it: the same head and the same pin, for short and long tokens, every place
// of the separator, and tokens that hold a zero byte.
TEST(PinKeyTest, TheKeyOfATokenIsTheKeyOfItsPin) {
  const std::string tokens[] = {"U1/14",
                                "U1-14",
                                "U1-A/3",
                                "R-1-2",
                                "R1/A-B",
                                "C5/",
                                "/7",
                                "J1",
                                "/",
                                "-",
                                "A",
                                "ABCDEFG/1234567",
                                "ABCDEF/12345678",
                                "ABCDEFGHIJKLMN/",
                                "ABCDEFGH/123456",
                                "ABCDEFGH/1234567",
                                "ABCDEFGHIJKLMNOPQRST/1",
                                std::string("U\0/1", 4),
                                std::string("U1/\0", 4),
                                std::string("U1/2\0\0", 6),
                                "\xff\x80/\x01"};
  for (const std::string& token : tokens) {
    SCOPED_TRACE(token);
    // The token as a reader holds it: a pad of sixteen bytes past it.
    std::string held = token + std::string(kTextPad, 'Z');
    const auto* bytes = reinterpret_cast<const unsigned char*>(held.data());
    const auto length = static_cast<std::uint16_t>(token.size());
    const std::unique_ptr<pin> made(CreatePin(bytes, length));
    const std::uint16_t separator = SeparatorPlace(bytes, PinSeparator(bytes, length));
    const PinKey fromToken = KeyOfToken(bytes, length, separator, made.get());
    const PinKey fromPin = MakeKey(made.get());
    EXPECT_EQ(fromToken.high, fromPin.high);
    EXPECT_EQ(fromToken.low, fromPin.low);
    EXPECT_EQ(fromToken.p, made.get());
  }
}

// Keys order as their pins do, the long ones by their texts.
TEST(PinKeyTest, KeysOrderAsTheirPins) {
  const char* const sorted[] = {"/7",
                                "U1/10",
                                "U1/2",
                                "U10/1",
                                "U2/1",
                                "U2/1A",
                                "VERYLONGDEVICENAME/1",
                                "VERYLONGDEVICENAME/2"};
  std::unique_ptr<pin> pins[8];
  for (int i = 0; i < 8; ++i) pins[i].reset(CreatePin(TString(sorted[i])));
  for (int i = 0; i + 1 < 8; ++i) {
    SCOPED_TRACE(sorted[i]);
    const PinKey a = MakeKey(pins[i].get());
    const PinKey b = MakeKey(pins[i + 1].get());
    EXPECT_TRUE(KeyBefore(a, b));
    EXPECT_FALSE(KeyBefore(b, a));
    EXPECT_FALSE(SameKey(a, b));
    EXPECT_TRUE(SameKey(a, MakeKey(pins[i].get())));
  }
}

}  // namespace
}  // namespace vardelk
