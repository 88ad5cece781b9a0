/*
 * Exercises TString, a counted byte string with 16-bit lengths, through gtest cases that compare
 * its text, its length and its raw text pointer. Expected texts go through Str, which keeps
 * embedded zeros, while the pointer checks tell whether a string owns a block or sits in the empty
 * form. Two views of the same bytes run through the cases: copying, appending and case changes go
 * by the stored length, whereas searching, comparing and streaming stop at the first zero. Many
 * cases therefore place a zero in mid-text to pin down which view an operation takes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "helpers/StringText.h"
#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {
namespace {

using testing::Str;

// Passes pointer and length, so zeros inside the text survive, which the constructor from a plain
// literal would cut off. The length is narrowed to 16 bits, so the input must not exceed 65535
// bytes.
TString Bytes(const std::string& bytes) {
  return TString(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<std::uint16_t>(bytes.size()));
}

// Gives the address the text pointer must equal in the empty form. A zero leng consists of zero
// bytes, so reading it as text yields a terminator at once.
const unsigned char* OwnLeng(const TString& s) {
  return reinterpret_cast<const unsigned char*>(&s.leng);
}

// The empty form: no block, the text is the string's own zero leng field.
void ExpectEmptyForm(const TString& s) {
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.string, OwnLeng(s));
  EXPECT_STREQ(s.GetBuffer(), "");
}

// Expects a non-empty text. The terminating zero sits at index Length() and is not counted, so a
// block needs at least one byte more than the length.
void ExpectHoldsBlock(const TString& s, const std::string& text) {
  EXPECT_EQ(Str(s), text);
  EXPECT_NE(s.string, OwnLeng(s));
  EXPECT_EQ(s.string[s.Length()], 0);
}

TEST(TStringTest, NewStringsAreInTheEmptyForm) {
  ExpectEmptyForm(TString());
  ExpectEmptyForm(TString(""));
  ExpectEmptyForm(TString('x', 0));
  ExpectEmptyForm(TString(reinterpret_cast<const unsigned char*>("ab"), 0));
  const TString empty;
  // The copy has to point at its own leng. Taking over the source's pointer would still read as ""
  // but would refer to another object, and the address check catches that.
  ExpectEmptyForm(TString(empty));
}

TEST(TStringTest, EveryEmptyingOperationReturnsToTheEmptyForm) {
  TString deleted("ABC");
  deleted.Delete(0, 3);
  ExpectEmptyForm(deleted);

  TString deletedPastEnd("ABC");
  deletedPastEnd.Delete(0, 65535);
  ExpectEmptyForm(deletedPastEnd);

  TString assignedText("ABC");
  assignedText = "";
  ExpectEmptyForm(assignedText);

  TString assignedString("ABC");
  // The temporary's text pointer refers to the temporary's own leng, so adopting it unchanged
  // would leave assignedString pointing into a destroyed object.
  assignedString = TString();
  ExpectEmptyForm(assignedString);

  TString assignedRange("ABC");
  assignedRange.Assign(reinterpret_cast<const unsigned char*>("x"), 0);
  ExpectEmptyForm(assignedRange);

  TString removed("   ");
  EXPECT_EQ(removed.Remove(' '), 3);
  ExpectEmptyForm(removed);

  TString cleared("ABC");
  cleared.ClrStr();
  ExpectEmptyForm(cleared);

  TString resized("ABC");
  resized.Resize(0);
  ExpectEmptyForm(resized);

  ExpectEmptyForm(TString("ABC").Copy(3, 1));
  ExpectEmptyForm(TString("ABC").Copy(0, 0));
}

TEST(TStringTest, ConstructionTakesTheRightCharacters) {
  EXPECT_EQ(Str(TString("AB\0CD")), "AB");
  EXPECT_EQ(Str(TString('x', 3)), "xxx");
  const TString withZeros = Bytes(std::string("A\0B\0", 4));
  EXPECT_EQ(withZeros.Length(), 4);
  EXPECT_EQ(Str(withZeros), std::string("A\0B\0", 4));
  EXPECT_EQ(withZeros.string[4], 0);
  // The cast selects the character overload, since a bare 0 is also a null pointer constant. Two
  // zero characters count as length 2, not as an empty string.
  EXPECT_EQ(TString(static_cast<unsigned char>(0), 2).Length(), 2);
}

TEST(TStringTest, CopiesAreDeep) {
  TString original("ABC");
  TString copied(original);
  TString assigned;
  assigned = original;
  // Appending nothing must still produce a separate block, which the loop below checks along with
  // the copied and assigned strings.
  const TString joined = original + "";
  const TString* copies[] = {&copied, &assigned, &joined};
  for (const TString* copy : copies) {
    ExpectHoldsBlock(*copy, "ABC");
    EXPECT_NE(copy->string, original.string);
  }
  copied[0] = 'X';
  assigned[1] = 'Y';
  EXPECT_EQ(Str(original), "ABC");
  EXPECT_EQ(Str(copied), "XBC");
  EXPECT_EQ(Str(assigned), "AYC");
}

TEST(TStringTest, CopyKeepsEmbeddedZeros) {
  const TString source = Bytes(std::string("A\0B", 3));
  TString target("longer text");
  target = source;
  EXPECT_EQ(Str(TString(source)), std::string("A\0B", 3));
  EXPECT_EQ(Str(target), std::string("A\0B", 3));
}

TEST(TStringTest, MoveHandsOverTheBlockAndLeavesTheOwnEmptyForm) {
  TString source("ABC");
  // Recorded before the move, because afterwards source.string refers to the source's own leng.
  unsigned char* block = source.string;
  TString moved(std::move(source));
  EXPECT_EQ(moved.string, block);
  EXPECT_EQ(Str(moved), "ABC");
  // Reading a moved-from string is intended here: the class promises that it is left in the empty
  // form, usable like a new one.
  ExpectEmptyForm(source);

  TString target("XY");
  target = std::move(moved);
  EXPECT_EQ(target.string, block);
  ExpectEmptyForm(moved);

  TString emptySource;
  // With no block to hand over, the pointer cannot simply be transferred: each side must end up
  // pointing at its own leng.
  TString movedEmpty(std::move(emptySource));
  ExpectEmptyForm(movedEmpty);
  ExpectEmptyForm(emptySource);

  target = std::move(emptySource);
  ExpectEmptyForm(target);
}

TEST(TStringTest, SelfAssignmentChangesNothing) {
  TString s("ABC");
  unsigned char* block = s.string;
  TString& alias = s;
  s = alias;
  EXPECT_EQ(s.string, block);
  EXPECT_EQ(Str(s), "ABC");
  // After a self-move the text must survive. Clearing the source as in an ordinary move would
  // empty the string itself.
  s = std::move(alias);
  EXPECT_EQ(Str(s), "ABC");

  TString empty;
  TString& emptyAlias = empty;
  empty = emptyAlias;
  ExpectEmptyForm(empty);
}

TEST(TStringTest, RangesInsideTheOwnBlockAreCopiedFirst) {
  TString appended("ABC");
  // Source and target are one object, so both the bytes and the length to append must be taken
  // before the target changes.
  appended += appended;
  EXPECT_EQ(Str(appended), "ABCABC");

  TString inserted("ABC");
  // The old text goes in after its first character: "A" + "ABC" + "BC".
  inserted.insert(inserted, 1);
  EXPECT_EQ(Str(inserted), "AABCBC");

  TString tail("ABCDE");
  tail = tail.GetBuffer() + 2;
  EXPECT_EQ(Str(tail), "CDE");

  TString middle("ABCDE");
  middle.Assign(middle.string + 1, 3);
  EXPECT_EQ(Str(middle), "BCD");

  TString grown("ABCDE");
  grown.Append(grown.string + 3, 2);
  EXPECT_EQ(Str(grown), "ABCDEDE");

  TString textInserted("ABCDE");
  // The source "DE" lies in the part that shifts right to make room at index 0, so it has to be
  // saved before the shift.
  textInserted.insert(textInserted.GetBuffer() + 3, 0);
  EXPECT_EQ(Str(textInserted), "DEABCDE");

  // The terminating zero of the empty form is the string's own leng.
  TString empty;
  // Storing the new length 1 before copying could change the very byte being appended, as the
  // source is leng itself. The result must be one zero character.
  empty.Append(empty.string, 1);
  EXPECT_EQ(Str(empty), std::string(1, '\0'));
}

TEST(TStringTest, SingleCharacterAssignment) {
  TString s("ABC");
  s = static_cast<unsigned char>('Z');
  ExpectHoldsBlock(s, "Z");
  s = static_cast<unsigned char>(0);
  EXPECT_EQ(s.Length(), 1);
  EXPECT_EQ(s[0], 0);
}

TEST(TStringTest, InsertClampsTheIndexToTheEnd) {
  struct Case {
    const char* start;
    const char* text;
    std::uint16_t index;
    const char* expected;
  };
  // An index beyond the length counts as the length: 100 on "AB" inserts at 2 and gives "ABX".
  const Case cases[] = {
      {"AB", "X", 100, "ABX"}, {"AB", "X", 0, "XAB"},     {"AB", "X", 1, "AXB"},
      {"AB", "X", 2, "ABX"},   {"", "XY", 5, "XY"},       {"ABCD", "xy", 2, "ABxyCD"},
      {"AB", "", 1, "AB"},     {"AB", "X", 65535, "ABX"},
  };
  for (const Case& c : cases) {
    TString viaText(c.start);
    viaText.insert(c.text, c.index);
    EXPECT_EQ(Str(viaText), c.expected) << c.start << " + " << c.text << " at " << c.index;
    TString viaString(c.start);
    viaString.insert(TString(c.text), c.index);
    EXPECT_EQ(Str(viaString), c.expected) << c.start << " + " << c.text << " at " << c.index;
  }
}

TEST(TStringTest, InsertingNothingKeepsTheEmptyForm) {
  TString s;
  s.insert("", 0);
  s.insert(TString(), 0);
  s.insert('X', 0, 0);
  s += "";
  s += TString();
  s.Append(reinterpret_cast<const unsigned char*>("x"), 0);
  ExpectEmptyForm(s);
}

TEST(TStringTest, InsertCharacters) {
  TString s("AD");
  s.insert('B', 1);
  s.insert('C', 2, 1);
  EXPECT_EQ(Str(s), "ABCD");
  // The third argument is a repeat count, so three dashes go in at index 2.
  s.insert('-', 2, 3);
  EXPECT_EQ(Str(s), "AB---CD");
  s.insert('Z', 200);
  EXPECT_EQ(Str(s), "AB---CDZ");
  s.insert(static_cast<unsigned char>(0), 0);
  EXPECT_EQ(Str(s), std::string("\0AB---CDZ", 9));
}

TEST(TStringTest, Concatenation) {
  const TString path("C:\\WORK");
  const TString withSlash = path + static_cast<unsigned char>('\\');
  EXPECT_EQ(Str(withSlash), "C:\\WORK\\");
  EXPECT_EQ(Str(path), "C:\\WORK");
  EXPECT_EQ(Str(path + "\\A.NET"), "C:\\WORK\\A.NET");
  EXPECT_EQ(Str(static_cast<unsigned char>('>') + path), ">C:\\WORK");
  EXPECT_EQ(Str(TString() + static_cast<unsigned char>('x')), "x");

  TString s("A");
  s += "BC";
  s += TString("D");
  s += static_cast<unsigned char>('E');
  // The explicit count carries the embedded zero and the "G" behind it, bringing the length to 5 +
  // 3 = 8.
  s.Append(reinterpret_cast<const unsigned char*>("F\0G"), 3);
  EXPECT_EQ(Str(s), std::string("ABCDEF\0G", 8));
  // Read as zero-terminated text this is empty, so the length stays 8.
  s += "\0H";
  EXPECT_EQ(s.Length(), 8);
}

TEST(TStringTest, CopyStopsAtTheEnd) {
  struct Case {
    std::uint16_t index;
    std::uint16_t count;
    const char* expected;
  };
  // The count is limited to what remains after the index: index 2 of 5 leaves three characters,
  // whatever larger count is asked for. An index at or past the end gives the empty form.
  const Case cases[] = {
      {0, 65535, "ABCDE"}, {2, 100, "CDE"}, {5, 1, ""}, {65535, 65535, ""},
      {1, 2, "BC"},        {4, 1, "E"},     {0, 0, ""}, {6, 1, ""},
  };
  const TString s("ABCDE");
  for (const Case& c : cases) {
    const TString part = s.Copy(c.index, c.count);
    EXPECT_EQ(Str(part), c.expected) << c.index << "," << c.count;
    if (part.Length() > 0) {
      EXPECT_NE(part.string, s.string);
    }
  }
  EXPECT_EQ(Str(s), "ABCDE");
}

TEST(TStringTest, DeleteStopsAtTheEnd) {
  struct Case {
    std::uint16_t index;
    std::uint16_t count;
    const char* expected;
  };
  // Index plus count must not be summed in 16 bits: 3 + 65535 would wrap to 2 and look like a
  // range inside the text. Each row leaves at least one character, which ExpectHoldsBlock below
  // relies on.
  const Case cases[] = {
      {65535, 1, "ABCDE"}, {65535, 65535, "ABCDE"}, {5, 3, "ABCDE"}, {0, 0, "ABCDE"},
      {1, 2, "ADE"},       {3, 65535, "ABC"},       {0, 4, "E"},     {4, 1, "ABCD"},
  };
  for (const Case& c : cases) {
    TString s("ABCDE");
    s.Delete(c.index, c.count);
    ExpectHoldsBlock(s, c.expected);
  }
}

TEST(TStringTest, CutAtTheCommentCharacter) {
  TString comment("A = B; % note");
  comment.Delete(comment.Pos('%'), 65535);
  EXPECT_EQ(Str(comment), "A = B; ");
  TString plain("A = B;");
  // With no '%' present, Pos returns kNotFound, which Delete treats as an index past the end.
  // Callers can thus cut a comment without testing the result first.
  plain.Delete(plain.Pos('%'), 65535);
  EXPECT_EQ(Str(plain), "A = B;");
}

TEST(TStringTest, PosSearchesTheZeroTerminatedText) {
  const TString s = Bytes(std::string("AB%C\0D%", 7));
  EXPECT_EQ(s.Pos('A'), 0);
  EXPECT_EQ(s.Pos('%'), 2);
  EXPECT_EQ(s.Pos('D'), kNotFound);
  // A search for zero finds the first one in the text. Without an embedded zero it finds the
  // terminator, so "ABC" gives 3, its length.
  EXPECT_EQ(s.Pos(static_cast<unsigned char>(0)), 4);
  EXPECT_EQ(TString("ABC").Pos(static_cast<unsigned char>(0)), 3);
  EXPECT_EQ(TString().Pos('A'), kNotFound);
  EXPECT_EQ(TString().Pos(static_cast<unsigned char>(0)), 0);
  EXPECT_EQ(TString("a\xC0").Pos(0xC0), 1);

  EXPECT_EQ(s.Pos("B%"), 1);
  EXPECT_EQ(s.Pos("D%"), kNotFound);
  // 'C' and 'D' are separated only by the zero, and the search must not match across it.
  EXPECT_EQ(s.Pos("CD"), kNotFound);
  EXPECT_EQ(TString("ABAB").Pos(TString("BA")), 1);
  EXPECT_EQ(TString("ABAB").Pos(TString("BB")), kNotFound);
}

TEST(TStringTest, EqualityComparesTheZeroTerminatedTexts) {
  EXPECT_EQ(TString("NETS") == "NETS", 1);
  EXPECT_EQ(TString("NETS ") == "NETS", 0);
  EXPECT_EQ(TString("Nets") == "NETS", 0);
  EXPECT_EQ(TString("NET") == "NETS", 0);
  EXPECT_EQ(TString() == "", 1);
  // Lengths 6 and 4 differ, yet the texts are equal up to the first zero, so a shortcut that
  // compares lengths would break this.
  EXPECT_EQ(Bytes(std::string("NETS\0X", 6)) == "NETS", 1);
  EXPECT_EQ(TString("NETS") == TString("NETS"), 1);
  EXPECT_EQ(TString("NETS") == TString("NET"), 0);
}

// Here operator!= returns an ordering of -1, 0 or 1, not a plain truth value; it is still nonzero
// exactly when the texts differ. Bytes compare as unsigned: 0xC0 is 192 and sorts after 'Z' (90),
// while as a signed char it would be -64 and sort before it.
TEST(TStringTest, OrderingIsByUnsignedBytes) {
  struct Case {
    const char* left;
    const char* right;
    int expected;
  };
  const Case cases[] = {
      {"A1", "A10", -1}, {"B", "A10", 1}, {"A10", "A10", 0}, {"\xC0", "Z", 1}, {"Z", "\xC0", -1},
      {"", "A", -1},     {"A", "", 1},    {"", "", 0},       {"a", "B", 1},    {"\x7F", "\x80", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TString(c.left) != TString(c.right), c.expected) << c.left << " vs " << c.right;
    EXPECT_EQ(TString(c.left) != c.right, c.expected) << c.left << " vs " << c.right;
  }
  EXPECT_EQ(Bytes(std::string("AB\0C", 4)) != TString("AB"), 0);
}

TEST(TStringTest, CompareNoCaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(TString("ab.alt").CompareNoCase("AB.ALT"), 0);
  EXPECT_NE(TString("AB.ALT").CompareNoCase("AB.AL"), 0);
  EXPECT_GT(TString("AB.ALT").CompareNoCase("AB.AL"), 0);
  EXPECT_LT(TString("AB.AL").CompareNoCase("ab.alt"), 0);
  EXPECT_LT(TString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(TString("\xC0").CompareNoCase("z"), 0);
  // These two bytes differ by 0x20, just like an ASCII case pair, but lie outside A-Z and a-z and
  // so stay distinct.
  EXPECT_NE(TString("\xE9").CompareNoCase("\xC9"), 0);
  // '[' lies between 'Z' and 'a': folding must not put it after the letters.
  EXPECT_GT(TString("[").CompareNoCase("z"), 0);
  // Letters compare by their upper-case codes: 'a' counts as 65, below '[' at 91. Folding to lower
  // case would compare 97 with 91 and reverse the result.
  EXPECT_LT(TString("a").CompareNoCase("["), 0);
  EXPECT_EQ(TString().CompareNoCase(""), 0);
}

TEST(TStringTest, CaseChangesTouchOnlyAsciiLetters) {
  // '`' and '{' are the direct neighbours of 'a' and 'z', so they catch range checks that are off
  // by one. The 'q' behind the zero changes too, because the whole stored length is converted.
  TString upper = Bytes(std::string("a1z{\xE9`\0q", 8));
  upper.MakeUpper();
  EXPECT_EQ(Str(upper), std::string("A1Z{\xE9`\0Q", 8));
  TString lower("AZ@[\xC9q");
  lower.MakeLower();
  EXPECT_EQ(Str(lower), "az@[\xC9q");
}

TEST(TStringTest, MakeUpCharTakesTheNewCharacterFirst) {
  TString s("A;B;C");
  s.MakeUpChar(',', ';');
  EXPECT_EQ(Str(s), "A,B,C");
  TString swapped("A;B;C");
  swapped.MakeUpChar(';', ',');
  EXPECT_EQ(Str(swapped), "A;B;C");
  TString past = Bytes(std::string("; \0 ;", 5));
  past.MakeUpChar(',', ' ');
  EXPECT_EQ(Str(past), std::string(";,\0,;", 5));
}

TEST(TStringTest, RemoveDropsEveryOccurrence) {
  struct Case {
    std::string start;
    unsigned char chr;
    int removed;
    std::string expected;
  };
  // Once a first occurrence is found, removal runs over the full length: " A\0 C" loses both
  // spaces, including the one behind the zero. Removing zero from "AB" finds just the terminator,
  // which must be neither dropped nor counted.
  const Case cases[] = {
      {" A B ", ' ', 3, "AB"},
      {"AB", ' ', 0, "AB"},
      {"  AB", ' ', 2, "AB"},
      {"AB  ", ' ', 2, "AB"},
      {"A,,B,", ',', 3, "AB"},
      {"A", 'A', 1, ""},
      {"", 'A', 0, ""},
      // The first occurrence is searched in the zero-terminated text.
      {std::string("AB\0 C", 5), ' ', 0, std::string("AB\0 C", 5)},
      {std::string(" A\0 C", 5), ' ', 2, std::string("A\0C", 3)},
      {std::string("A\0B\0", 4), 0, 2, "AB"},
      {"AB", 0, 0, "AB"},
  };
  for (const Case& c : cases) {
    TString s = Bytes(c.start);
    EXPECT_EQ(s.Remove(c.chr), c.removed) << c.start;
    EXPECT_EQ(Str(s), c.expected) << c.start;
    EXPECT_EQ(s.string[s.Length()], 0);
  }
}

TEST(TStringTest, RemoveSeriesCharCollapsesRuns) {
  struct Case {
    const char* start;
    const char* expected;
  };
  // Only adjacent copies of the given character collapse: "AA" stays, and so do the commas in "A,
  // ,B" because a space parts them.
  const Case cases[] = {
      {",,A,,,B,", ",A,B,"}, {",", ","},    {"A,B", "A,B"}, {",,", ","}, {",,,,", ","},
      {"A,,", "A,"},         {",,A", ",A"}, {"AA", "AA"},   {"", ""},    {"A, ,B", "A, ,B"},
  };
  for (const Case& c : cases) {
    TString s(c.start);
    s.RemoveSeriesChar(',');
    EXPECT_EQ(Str(s), c.expected) << c.start;
    EXPECT_EQ(s.string[s.Length()], 0);
  }
}

TEST(TStringTest, ReverseAndStringSet) {
  TString s("ABCD");
  s.MakeReverse();
  ExpectHoldsBlock(s, "DCBA");
  TString odd("ABC");
  odd.MakeReverse();
  EXPECT_EQ(Str(odd), "CBA");

  TString set("ABCDE");
  set.StringSet(1, '*', 2);
  EXPECT_EQ(Str(set), "A**DE");
  // Filling overwrites existing characters and does not lengthen the text, so a count of 65535
  // from index 3 writes positions 3 and 4. At index 5, the terminator's place, nothing may be
  // written.
  set.StringSet(3, '#', 65535);
  EXPECT_EQ(Str(set), "A**##");
  set.StringSet(5, '!', 1);
  set.StringSet(65535, '!', 1);
  EXPECT_EQ(Str(set), "A**##");
}

TEST(TStringTest, ChangeSwapsWithoutCopying) {
  TString a("ABC");
  TString b("XY");
  unsigned char* blockA = a.string;
  unsigned char* blockB = b.string;
  a.Change(b);
  EXPECT_EQ(a.string, blockB);
  EXPECT_EQ(b.string, blockA);
  EXPECT_EQ(Str(a), "XY");
  EXPECT_EQ(Str(b), "ABC");

  TString empty;
  // The receiver is empty, so a plain pointer swap would leave a pointing at the leng of another
  // object. The exchange below covers the reverse case, with the argument empty.
  empty.Change(a);
  EXPECT_EQ(empty.string, blockB);
  EXPECT_EQ(Str(empty), "XY");
  ExpectEmptyForm(a);

  b.Change(a);
  EXPECT_EQ(a.string, blockA);
  EXPECT_EQ(Str(a), "ABC");
  ExpectEmptyForm(b);

  TString c;
  b.Change(c);
  ExpectEmptyForm(b);
  ExpectEmptyForm(c);

  a.Change(a);
  EXPECT_EQ(Str(a), "ABC");
}

TEST(TStringTest, GrowAndShrinkKeepTheTerminatingZero) {
  TString s('a', 1000);
  s.insert("xyz", 500);
  EXPECT_EQ(s.Length(), 1003);
  // Spans both seams of the insertion: index 499 is the last 'a' before "xyz" and 503 the first
  // one after it.
  EXPECT_EQ(Str(s.Copy(499, 5)), "axyza");
  s.Delete(0, 999);
  EXPECT_EQ(Str(s), "aaaa");
  EXPECT_EQ(s.string[4], 0);

  TString longest('z', kMaxStringLength);
  EXPECT_EQ(longest.Length(), kMaxStringLength);
  // The terminator needs a place even at the greatest length, so the block must hold
  // kMaxStringLength + 1 bytes.
  EXPECT_EQ(longest.string[kMaxStringLength], 0);
  longest.Delete(1, 65535);
  EXPECT_EQ(Str(longest), "z");
}

TEST(TStringTest, StreamOutputStopsAtTheFirstZero) {
  TextOut out;
  out.AttachMemory(false);
  // The first string has length 5 but contributes "AB", and the empty one contributes nothing,
  // which leaves "AB" and the newline.
  out << Bytes(std::string("AB\0CD", 5)) << TString() << TString("\n");
  out.Flush();
  EXPECT_EQ(out.Memory(), "AB\n");
}

}  // namespace
}  // namespace vardelk
