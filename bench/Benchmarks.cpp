// Google Benchmark cases for the hot paths, over generated boards of 1,000 to
// 32,767 nets: line input, AddNet, the four readers, the ALT writer and the
// comparison. Items are pins (lines for the line input), so the rates show
// whether a path stays linear in the size of the board.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoardFiles.h"
#include "BoardText.h"
#include "Colliding.h"
#include "formats/NetlistFormat.h"
#include "model/Comparison.h"
#include "model/Netlist.h"
#include "platform/TextOut.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk::bench {
namespace {

constexpr std::uint64_t kSeed = 1;

// The statement of one net as the ALT reader hands it to AddNet.
struct Statement {
  std::string name;
  std::string items;
};

struct SizeData {
  BoardSet set;
  std::string alt, wrl, net, kicad, shuffledAlt, diffAlt, largestAlt, largestShuffledAlt;
  std::vector<Statement> statements;
  std::size_t pins = 0;
};

Statement GatheredStatement(const BoardNet& net) {
  const std::string text = AltStatement(net);
  const std::size_t equals = text.find('=');
  std::string items;
  for (std::size_t i = equals + 1; i < text.find(';'); ++i)
    items += text[i] == '\n' ? ' ' : text[i];
  return Statement{text.substr(0, equals), items + " "};
}

const SizeData& Data(int nets) {
  static std::map<int, std::unique_ptr<SizeData>> cache;
  std::unique_ptr<SizeData>& d = cache[nets];
  if (d) return *d;
  d = std::make_unique<SizeData>();
  d->set = MakeBoardSet(nets, kSeed);
  d->alt = AltText(d->set.board, "bench");
  d->wrl = WrlText(d->set.board, "bench");
  d->net = NetText(d->set.board, "bench");
  d->kicad = KicadText(d->set.board, "bench");
  d->shuffledAlt = AltText(d->set.shuffled, "bench");
  d->diffAlt = AltText(d->set.differing, "bench");
  d->largestAlt = AltText(d->set.largest, "bench");
  d->largestShuffledAlt = AltText(d->set.largestShuffled, "bench");
  for (const BoardNet& net : d->set.board.nets) d->statements.push_back(GatheredStatement(net));
  d->pins = d->set.board.PinCount();
  return *d;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::unique_ptr<netlist> ReadBoard(const std::string& text) {
  auto list = std::make_unique<netlist>();
  TextIn in;
  in.OpenMemory(text);
  if (list->ReadALT(in) != kFileOk) return nullptr;
  return list;
}

// Every case reports the same counters (the CSV output needs that): items and
// bytes (when it reads or writes text) per second, and the size of its input.
void SetCounters(benchmark::State& state, std::size_t items, std::size_t bytes,
                 const Board& board) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
  if (bytes > 0) state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["nets"] = static_cast<double>(board.nets.size());
  state.counters["pins"] = static_cast<double>(board.PinCount());
}

void BM_LineInput(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    TextIn in;
    in.OpenMemory(d.alt);
    TString line;
    std::size_t n = 0;
    const auto start = Clock::now();
    while (in >> line) ++n;
    state.SetIterationTime(Seconds(start));
    benchmark::DoNotOptimize(line.string);
    lines = n;
  }
  SetCounters(state, lines, d.alt.size(), d.set.board);
}

void BM_AddNet(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto list = std::make_unique<netlist>();
    const auto start = Clock::now();
    for (const Statement& s : d.statements) {
      list->namenet.Assign(reinterpret_cast<const unsigned char*>(s.name.data()),
                           static_cast<std::uint16_t>(s.name.size()));
      list->onenet.Assign(reinterpret_cast<const unsigned char*>(s.items.data()),
                          static_cast<std::uint16_t>(s.items.size()));
      list->AddNet();
    }
    state.SetIterationTime(Seconds(start));
    if (list->Items.GetCount() != static_cast<std::int16_t>(d.statements.size())) {
      state.SkipWithError("AddNet lost nets");
      break;
    }
  }
  SetCounters(state, d.pins, 0, d.set.board);
}

void ReadBenchmark(benchmark::State& state, const std::string& text, NetlistFormat format,
                   const Board& board) {
  for (auto _ : state) {
    auto list = std::make_unique<netlist>();
    TextIn in;
    in.OpenMemory(text);
    const auto start = Clock::now();
    const std::int16_t result = ReadAs(*list, format, in);
    state.SetIterationTime(Seconds(start));
    if (result != kFileOk) {
      state.SkipWithError("read failed");
      break;
    }
  }
  SetCounters(state, board.PinCount(), text.size(), board);
}

void BM_ReadALT(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  ReadBenchmark(state, d.alt, NetlistFormat::kAlt, d.set.board);
}

void BM_ReadWRL(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  ReadBenchmark(state, d.wrl, NetlistFormat::kWrl, d.set.board);
}

void BM_ReadNET(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  ReadBenchmark(state, d.net, NetlistFormat::kNet, d.set.board);
}

void BM_ReadKICAD(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  ReadBenchmark(state, d.kicad, NetlistFormat::kKicad, d.set.board);
}

void BM_WriteALT(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  const std::unique_ptr<netlist> list = ReadBoard(d.alt);
  if (!list) {
    state.SkipWithError("read failed");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    TextOut os;
    os.AttachMemory(true);
    const auto start = Clock::now();
    list->WriteALT(os);
    os.Flush();
    state.SetIterationTime(Seconds(start));
    bytes = os.Memory().size();
  }
  SetCounters(state, d.pins, bytes, d.set.board);
}

// Times only the comparison: both netlists are read afresh for each
// iteration, since the comparison sorts pins and sets tags.
void CompareBenchmark(benchmark::State& state, const std::string& first, const std::string& second,
                      std::int16_t expected, const Board& board) {
  for (auto _ : state) {
    const std::unique_ptr<netlist> a = ReadBoard(first);
    const std::unique_ptr<netlist> b = ReadBoard(second);
    if (!a || !b) {
      state.SkipWithError("read failed");
      break;
    }
    const auto start = Clock::now();
    const std::int16_t result = *a == *b;
    state.SetIterationTime(Seconds(start));
    if (result != expected) {
      state.SkipWithError("unexpected comparison result");
      break;
    }
  }
  SetCounters(state, board.PinCount(), 0, board);
}

void BM_CompareEqual(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  CompareBenchmark(state, d.alt, d.shuffledAlt, -1, d.set.board);
}

void BM_CompareDiffering(benchmark::State& state) {
  const SizeData& d = Data(static_cast<int>(state.range(0)));
  CompareBenchmark(state, d.alt, d.diffAlt, 0, d.set.board);
}

void BM_CompareLargestNet(benchmark::State& state) {
  const SizeData& d = Data(1000);
  CompareBenchmark(state, d.largestAlt, d.largestShuffledAlt, -1, d.set.largest);
}

void BM_ReadLargestNetALT(benchmark::State& state) {
  const SizeData& d = Data(1000);
  ReadBenchmark(state, d.largestAlt, NetlistFormat::kAlt, d.set.largest);
}

// The matching of 32,767 two-pin nets: nets prepared to collide under the
// public all-zero key (range 1) or ordinary nets of the same shape (range 0),
// matched under the all-zero key (range 0) or a secret one (range 1).
const CollidingPair& Pair(bool colliding) {
  static const CollidingPair crafted = MakeCollidingPair(kMaxListCount, kSeed, true);
  static const CollidingPair ordinary = MakeCollidingPair(kMaxListCount, kSeed, false);
  return colliding ? crafted : ordinary;
}

void BM_CompareCollidingNets(benchmark::State& state) {
  const bool colliding = state.range(0) != 0;
  const bool secret = state.range(1) != 0;
  const CollidingPair& pair = Pair(colliding);
  for (auto _ : state) {
    const std::unique_ptr<netlist> a = ReadBoard(pair.first);
    const std::unique_ptr<netlist> b = ReadBoard(pair.second);
    if (!a || !b || a->Items.GetCount() != kMaxListCount) {
      state.SkipWithError("read failed");
      break;
    }
    if (colliding && (NetHash(*a->Net(kMaxListCount - 1), MatchingKey{}) & 0xffff) != 0) {
      state.SkipWithError("the crafted nets do not collide");
      break;
    }
    const MatchingKey key = secret ? FreshMatchingKey() : MatchingKey{};
    const auto start = Clock::now();
    const std::int16_t result = PairNets(*a, *b, key);
    state.SetIterationTime(Seconds(start));
    if (result != -1) {
      state.SkipWithError("unexpected comparison result");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * kMaxListCount);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int nets : {1000, 2000, 4000, 8000, 16000, 32767}) b->Arg(nets);
  b->ArgName("nets")->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A PARTS statement (ALT) or a component block (NET) of `refs` references to
// a value of as many characters, read (and for NET written as ALT): the
// entries share their value, so reading is linear in the input; the ALT
// text repeats the value for each reference, so writing is linear in it.
void BM_SharedValueEntries(benchmark::State& state) {
  const auto refs = static_cast<std::size_t>(state.range(0));
  const bool net = state.range(1) != 0;
  std::string references = "R";
  for (std::size_t i = 1; i < refs; ++i) references += ",R";
  const std::string value(refs, 'V');
  const std::string text = net ? "[\n" + references + "\n" + value + "\n]\n"
                               : "PARTS\n" + value + " = " + references + ";\nNETS\n";
  std::size_t written = 0;
  for (auto _ : state) {
    netlist list;
    TextIn in;
    in.OpenMemory(text);
    if (!net) {
      benchmark::DoNotOptimize(list.ReadALT(in));
      continue;
    }
    list.ReadNET(in);
    TextOut os;
    os.AttachMemory(true);
    list.WriteALT(os);
    written = os.Memory().size();
  }
  state.counters["entries"] = static_cast<double>(refs);
  state.counters["written"] = static_cast<double>(written);
}

BENCHMARK(BM_LineInput)->Apply(Sizes);
BENCHMARK(BM_AddNet)->Apply(Sizes);
BENCHMARK(BM_ReadALT)->Apply(Sizes);
BENCHMARK(BM_ReadWRL)->Apply(Sizes);
BENCHMARK(BM_ReadNET)->Apply(Sizes);
BENCHMARK(BM_ReadKICAD)->Apply(Sizes);
BENCHMARK(BM_WriteALT)->Apply(Sizes);
BENCHMARK(BM_CompareEqual)->Apply(Sizes);
BENCHMARK(BM_CompareDiffering)->Apply(Sizes);
BENCHMARK(BM_CompareLargestNet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestNetALT)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedValueEntries)
    ->ArgNames({"refs", "net"})
    ->Args({1000, 0})
    ->Args({16000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareCollidingNets)
    ->ArgNames({"colliding", "secret"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelk::bench
