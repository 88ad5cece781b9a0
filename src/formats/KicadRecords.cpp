#include "formats/KicadRecords.h"

#include <cstring>

#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

// The bytes left out of a name or value, and those left out of an item.
struct DroppedBytes {
  bool fromName[256] = {};
  bool fromItem[256] = {};
  constexpr DroppedBytes() {
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
      fromName[i] = c <= 0x20;
      fromItem[i] = c <= 0x20 || IsItemSeparator(c);
    }
  }
};
constexpr DroppedBytes kDropped;

}  // namespace

KicadText::KicadText() : bytes_(new unsigned char[kMaxStringLength + kTextPad]) { Clear(); }

void KicadText::Clear() {
  length_ = 0;
  std::memset(bytes_.get(), 0, kTextPad);
}

void KicadText::Take(const unsigned char* atom, std::uint16_t length, bool item) {
  const bool(&dropped)[256] = item ? kDropped.fromItem : kDropped.fromName;
  unsigned char* const to = bytes_.get();
  std::uint16_t kept = 0;
  for (std::uint16_t i = 0; i < length; ++i) {
    to[kept] = atom[i];
    kept = static_cast<std::uint16_t>(kept + (dropped[atom[i]] ? 0 : 1));
  }
  length_ = kept;
  std::memset(to + kept, 0, kTextPad);
}

void KicadRecords::StartComp() {
  compRef.Clear();
  compValue.Clear();
}

// The reference is one item, so it makes one entry.
void KicadRecords::EndComp() {
  if (compRef.Length() == 0) return;
  list_.AddCompOf(compValue.Text(), compValue.Length(), compRef.Text(), compRef.Length());
}

void KicadRecords::StartNet() {
  netName.Clear();
  keyBytes_.clear();
  keyStarts_.clear();
  keys_.clear();
}

// The last key takes a pad; each other one has the keys after it.
void KicadRecords::EndNet() {
  keyBytes_.resize(keyBytes_.size() + kTextPad, 0);
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i].text = keyBytes_.data() + keyStarts_[i];
  list_.AddNetOfKeys(netName.Text(), netName.Length(), keys_.data(), keys_.size());
}

void KicadRecords::StartNode() {
  nodeRef.Clear();
  nodePin.Clear();
}

// The key is REF/PIN, its separator at the end of REF.
void KicadRecords::EndNode() {
  if (keys_.size() == static_cast<std::size_t>(kMaxListCount)) {
    list_.fault = kTooManyPins;
    return;
  }
  const std::size_t length = std::size_t{nodeRef.Length()} + 1 + nodePin.Length();
  if (length > kMaxStringLength) {
    list_.fault = kKicadPinTooLong;
    return;
  }
  keyStarts_.push_back(keyBytes_.size());
  keyBytes_.insert(keyBytes_.end(), nodeRef.Text(), nodeRef.Text() + nodeRef.Length());
  keyBytes_.push_back('/');
  keyBytes_.insert(keyBytes_.end(), nodePin.Text(), nodePin.Text() + nodePin.Length());
  keys_.push_back({nullptr, static_cast<std::uint16_t>(length), nodeRef.Length()});
}

}  // namespace vardelk
