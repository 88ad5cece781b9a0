#include "Devices.h"

#include <string>

namespace vardelk::bench {

namespace {

enum Kind { kIc, kResistor, kCapacitor, kConnector, kTransistor, kDiode, kInductor, kKinds };

constexpr int kKindWeights[kKinds] = {25, 30, 28, 3, 5, 6, 3};
constexpr const char* kPrefixes[kKinds] = {"U", "R", "C", "J", "Q", "D", "L"};

struct Type {
  const char* value;
  const char* footprint;
  int pins;  // ICs and numbered connectors: pins 1 to pins
  int rows;  // connectors with lettered rows: rows A, B, ... of `pins` each
};

constexpr Type kIcs[] = {
    {"NE555", "DIP8", 8, 0},          {"LM358", "SO8", 8, 0},
    {"24LC256", "SO8", 8, 0},         {"74HC00", "DIP14", 14, 0},
    {"74HC04", "SO14", 14, 0},        {"LM324", "SO14", 14, 0},
    {"74HC138", "SO16", 16, 0},       {"74HC595", "SO16", 16, 0},
    {"MAX232", "SO16", 16, 0},        {"74HC245", "SO20", 20, 0},
    {"74HC573", "SO20", 20, 0},       {"74HC4067", "SO24", 24, 0},
    {"ATMEGA328P", "DIP28", 28, 0},   {"Z84C00", "DIP40", 40, 0},
    {"XC9536XL", "PLCC44", 44, 0},    {"STM32F103C8", "LQFP48", 48, 0},
    {"STM32F405RG", "LQFP64", 64, 0}, {"STM32F407VG", "LQFP100", 100, 0},
    {"XC3S400", "TQFP144", 144, 0},
};
constexpr Type kConnectors[] = {
    {"HDR2X20", "IDC40", 40, 0},  {"HDR10", "SIP10", 10, 0},   {"USB-B", "USBB", 4, 0},
    {"DIN41612", "DIN96", 32, 3}, {"CONN64", "EDGE64", 32, 2},
};
constexpr const char* kResistors[] = {"100R", "330R", "1K", "4K7", "10K", "47K", "100K"};
constexpr const char* kCapacitors[] = {"22P", "1N", "100N", "1U", "4U7", "10U", "100U"};
constexpr const char* kTransistors[] = {"BC547", "BC557", "2N3904", "IRLML2502"};
constexpr const char* kDiodes[] = {"1N4148", "1N5819", "LED", "BAT54"};
constexpr const char* kInductors[] = {"10UH", "100UH", "FERRITE"};

template <typename T, std::size_t N>
const T& PickOne(Random& rng, const T (&table)[N]) {
  return table[rng.Below(N)];
}

// One component: its entry, and its pin names with the index of the pin a
// ground net takes first (-1 for none).
struct Device {
  BoardPart part;
  std::vector<std::string> pins;
  int groundPin = -1;
};

void NumberedPins(Device& d, int count) {
  for (int p = 1; p <= count; ++p) d.pins.push_back(std::to_string(p));
}

void TwoPins(Device& d, const char* first, const char* second) { d.pins = {first, second}; }

Device MakeDevice(Random& rng, Kind kind) {
  Device d;
  switch (kind) {
    case kIc: {
      const Type& t = PickOne(rng, kIcs);
      d.part = {t.value, "", t.footprint};
      NumberedPins(d, t.pins);
      d.groundPin = t.pins / 2 - 1;
      break;
    }
    case kConnector: {
      const Type& t = PickOne(rng, kConnectors);
      d.part = {t.value, "", t.footprint};
      if (t.rows == 0) NumberedPins(d, t.pins);
      for (int r = 0; r < t.rows; ++r) {
        for (int p = 1; p <= t.pins; ++p)
          d.pins.push_back(static_cast<char>('A' + r) + std::to_string(p));
      }
      break;
    }
    case kResistor:
      d.part = {PickOne(rng, kResistors), "", rng.Percent(50) ? "0805" : "AXIAL0.4"};
      TwoPins(d, "1", "2");
      break;
    case kCapacitor:
      d.part = {PickOne(rng, kCapacitors), "", rng.Percent(50) ? "0805" : "RAD0.2"};
      TwoPins(d, "1", "2");
      d.groundPin = 1;
      break;
    case kTransistor:
      d.part = {PickOne(rng, kTransistors), "", "SOT23"};
      d.pins = {"B", "C", "E"};
      break;
    case kDiode:
      d.part = {PickOne(rng, kDiodes), "", "SOD80"};
      TwoPins(d, "A", "K");
      break;
    default:
      d.part = {PickOne(rng, kInductors), "", "1210"};
      TwoPins(d, "1", "2");
      break;
  }
  return d;
}

}  // namespace

DevicePool MakeDevices(Random& rng, std::size_t others, std::size_t grounds) {
  DevicePool pool;
  int numbers[kKinds] = {};
  while (pool.otherPins.size() < others || pool.groundPins.size() < grounds) {
    const auto kind = static_cast<Kind>(rng.Pick(kKindWeights, kKinds));
    Device d = MakeDevice(rng, kind);
    d.part.ref = kPrefixes[kind] + std::to_string(++numbers[kind]);
    for (std::size_t p = 0; p < d.pins.size(); ++p) {
      BoardPin pin{d.part.ref, d.pins[p]};
      if (static_cast<int>(p) == d.groundPin) {
        pool.groundPins.push_back(std::move(pin));
      } else {
        pool.otherPins.push_back(std::move(pin));
      }
    }
    pool.parts.push_back(std::move(d.part));
  }
  return pool;
}

}  // namespace vardelk::bench
