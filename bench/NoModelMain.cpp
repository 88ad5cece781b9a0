// vardelk-no-model FILE1 FILE2: a comparison of two ALT netlists that applies
// the tool's text rules but keeps no model. Reads each file whole, drops
// carriage returns, stops at the first 0x1A, cuts comments and upper-cases,
// splits the NETS section into statements and items, sorts each net's pins,
// hashes each net and matches the nets of the two files by their pins. It
// prints how many nets are left over, but no report, and checks no limit.
// It is not a lower bound on `vardelk -c`: on the generated 32,767-net pair
// it runs more instructions than the tool.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A pin: its device and its name, the token split at its first "/", or its
// first "-" when it has no "/".
// Its first 15 bytes of device, zero byte and name, padded, and then the
// length (255 when longer) make two big-endian words that order and tell
// apart most pins without their texts.
struct Pin {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::string_view device;
  std::string_view name;
  bool Long() const { return (low & 0xff) == 0xff; }
  bool operator<(const Pin& o) const {
    if (high != o.high) return high < o.high;
    if (low != o.low) return low < o.low;
    return Long() && (device != o.device ? device < o.device : name < o.name);
  }
  bool operator==(const Pin& o) const {
    return high == o.high && low == o.low && (!Long() || (device == o.device && name == o.name));
  }
};

std::uint64_t BigEndian(const unsigned char* b) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
  return v;
}

Pin MakePin(std::string_view device, std::string_view name) {
  unsigned char head[16] = {};
  const std::size_t length = device.size() + 1 + name.size();
  std::memcpy(head, device.data(), std::min<std::size_t>(device.size(), 15));
  if (device.size() + 1 < 15) {
    std::memcpy(head + device.size() + 1, name.data(),
                std::min<std::size_t>(name.size(), 15 - device.size() - 1));
  }
  head[15] = length > 15 ? 0xff : static_cast<unsigned char>(length);
  return Pin{BigEndian(head), BigEndian(head + 8), device, name};
}

struct Nets {
  std::string text;
  std::vector<Pin> pins;              // the sorted pins of all nets, net after net
  std::vector<std::uint32_t> starts;  // where each net's pins begin; one more at the end
};

bool ReadWhole(const char* path, std::string& text) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::fseek(f, 0, SEEK_END);
  text.resize(static_cast<std::size_t>(std::ftell(f)));
  std::fseek(f, 0, SEEK_SET);
  const bool whole = std::fread(text.data(), 1, text.size(), f) == text.size();
  std::fclose(f);
  return whole;
}

// Carriage returns out, the text up to the first 0x1A, comments cut, a to z
// upper-cased.
void Prepare(std::string& text) {
  const std::size_t stop = text.find('\x1a');
  if (stop != std::string::npos) text.resize(stop);
  std::size_t out = 0;
  bool comment = false;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') comment = false;
    if (c == '%') comment = true;
    if (comment) continue;
    text[out++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  text.resize(out);
}

Pin SplitPin(std::string_view token) {
  std::size_t at = token.find('/');
  if (at == std::string_view::npos) at = token.find('-');
  if (at == std::string_view::npos) return MakePin({}, {});
  return MakePin(token.substr(0, at), token.substr(at + 1));
}

// The statements after the NETS line: "name = items ;".
void Split(Nets& nets) {
  const std::string& t = nets.text;
  nets.pins.reserve(t.size() / 8);  // a pin takes at least about eight bytes of text
  std::size_t at = t.find("\nNETS\n");
  at = at == std::string::npos ? t.size() : at + 6;
  nets.starts.push_back(0);
  while (at < t.size()) {
    const std::size_t equals = t.find('=', at);
    if (equals == std::string::npos) break;
    std::size_t semicolon = t.find(';', equals);
    if (semicolon == std::string::npos) break;
    const std::size_t first = nets.pins.size();
    std::size_t i = equals + 1;
    while (i < semicolon) {
      while (i < semicolon && (t[i] == ' ' || t[i] == ',' || t[i] == '\n')) ++i;
      const std::size_t begin = i;
      while (i < semicolon && t[i] != ' ' && t[i] != ',' && t[i] != '\n') ++i;
      if (i > begin) nets.pins.push_back(SplitPin(std::string_view(t.data() + begin, i - begin)));
    }
    if (nets.pins.size() - first < 2) {
      nets.pins.resize(first);
    } else {
      std::sort(nets.pins.begin() + static_cast<std::ptrdiff_t>(first), nets.pins.end());
      nets.starts.push_back(static_cast<std::uint32_t>(nets.pins.size()));
    }
    at = semicolon + 1;
  }
}

std::uint64_t Mix(std::uint64_t x) {
  x = (x ^ (x >> 31)) * 0x7fb5d329728ea185ULL;
  x = (x ^ (x >> 27)) * 0x81dadef4bc2dd44dULL;
  return x ^ (x >> 33);
}

// The pins are sorted, so the hash may follow their order; a long pin's
// head stands for it (equal heads are told apart by the comparison).
std::uint64_t Hash(const Pin* pins, std::size_t n) {
  std::uint64_t h = n;
  for (std::size_t k = 0; k < n; ++k) h = Mix(h ^ pins[k].high) + pins[k].low;
  return Mix(h);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vardelk-no-model FILE1 FILE2\n");
    return 2;
  }
  Nets a, b;
  for (auto [path, nets] : {std::pair{argv[1], &a}, std::pair{argv[2], &b}}) {
    if (!ReadWhole(path, nets->text)) {
      std::fprintf(stderr, "vardelk-no-model: cannot read %s\n", path);
      return 2;
    }
    Prepare(nets->text);
    Split(*nets);
  }
  // The nets of b in an open-addressing table by hash; each net of a takes
  // the first untaken net with its pins.
  const std::size_t nb = b.starts.size() - 1;
  std::size_t capacity = 16;
  while (capacity < 2 * nb) capacity *= 2;
  const std::size_t mask = capacity - 1;
  std::vector<std::int32_t> slots(capacity, -1);
  std::vector<std::uint64_t> hashes(nb);
  std::vector<bool> taken(nb, false);
  for (std::size_t j = 0; j < nb; ++j) {
    hashes[j] = Hash(&b.pins[b.starts[j]], b.starts[j + 1] - b.starts[j]);
    std::size_t at = hashes[j] & mask;
    while (slots[at] >= 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::int32_t>(j);
  }
  std::size_t leftInA = 0;
  std::size_t leftInB = nb;
  const std::size_t na = a.starts.size() - 1;
  for (std::size_t i = 0; i < na; ++i) {
    const Pin* pins = &a.pins[a.starts[i]];
    const std::size_t n = a.starts[i + 1] - a.starts[i];
    const std::uint64_t h = Hash(pins, n);
    bool found = false;
    for (std::size_t at = h & mask; slots[at] >= 0 && !found; at = (at + 1) & mask) {
      const auto j = static_cast<std::size_t>(slots[at]);
      found = !taken[j] && hashes[j] == h && b.starts[j + 1] - b.starts[j] == n &&
              std::equal(pins, pins + n, &b.pins[b.starts[j]]);
      if (found) taken[j] = true;
    }
    if (found) {
      --leftInB;
    } else {
      ++leftInA;
    }
  }
  std::printf("%zu nets, %zu of file 1 and %zu of file 2 without partner\n", na, leftInA, leftInB);
  return 0;
}
