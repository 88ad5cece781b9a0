#include <algorithm>

#include "diff/KeyedNets.h"
#include "diff/NetDifferences.h"

namespace vardelk {

namespace {

// An unmatched net of file 2 that holds a pin, by its place among them, and
// how often it lists the pin.
struct Holder {
  std::uint32_t net;
  std::uint32_t count;
};

// The search: the pins of file 2's unmatched nets indexed by key, each with
// the nets that hold it, so each net of file 1 meets only the nets it shares
// a pin with.
class ChangedNetSearch {
 public:
  ChangedNetSearch(const FileNets& pins1, const FileNets& pins2, NetDifferences* out);
  void Run();

 private:
  void IndexHolders();
  // The place among unmatched2_ of the best partner of unmatched net i of
  // file 1, or -1 for none.
  std::int32_t BestPartner(std::size_t i);
  void AddPair(std::size_t i, std::size_t j);
  // Appends each key of a that b lists fewer times, as often as the
  // difference; returns how many it appended.
  std::size_t AppendSurplus(const KeyCount* a, std::size_t na, const KeyCount* b, std::size_t nb);
  void SortByPin(std::size_t from, std::size_t to);

  template <typename T>
  using Table = std::vector<T, StoreAllocator<T>>;

  NetDifferences& out_;
  Store work_;  // the index, on the host's large pages where it has them
  std::vector<std::int16_t> unmatched1_;
  std::vector<std::int16_t> unmatched2_;
  KeyedNets keys1_;
  KeyedNets keys2_;
  std::uint32_t keysOfTwo_;         // the keys below this are pins of file 2
  Table<std::uint32_t> holdersAt_;  // where the holders of key k begin; one more at the end
  Table<Holder> holders_;
  std::vector<std::uint32_t> shared_;  // per net of unmatched2_, during one search
  std::vector<std::uint32_t> met_;     // the nets whose shared_ is not 0
  std::vector<bool> taken_;
};

ChangedNetSearch::ChangedNetSearch(const FileNets& pins1, const FileNets& pins2,
                                   NetDifferences* out)
    : out_(*out),
      unmatched1_(pins1.Tagged(false)),
      unmatched2_(pins2.Tagged(false)),
      holdersAt_(StoreAllocator<std::uint32_t>(&work_)),
      holders_(StoreAllocator<Holder>(&work_)) {
  // File 1 mostly lists the pins of file 2 again: room for those of file 2.
  std::size_t pins = 0;
  for (const std::int16_t net : unmatched2_) pins += pins2.Count(net);
  out_.pins.Reserve(pins);
  keys2_.Add(unmatched2_, pins2.Matching(), out_.pins);
  keysOfTwo_ = out_.pins.Count();
  keys1_.Add(unmatched1_, pins1.Matching(), out_.pins);
  shared_.assign(unmatched2_.size(), 0);
  taken_.assign(unmatched2_.size(), false);
}

void ChangedNetSearch::IndexHolders() {
  holdersAt_.assign(std::size_t{keysOfTwo_} + 1, 0);
  for (std::size_t j = 0; j < keys2_.Nets(); ++j) {
    for (std::size_t k = 0; k < keys2_.SizeOf(j); ++k) ++holdersAt_[keys2_.Of(j)[k].key + 1];
  }
  for (std::size_t k = 1; k < holdersAt_.size(); ++k) holdersAt_[k] += holdersAt_[k - 1];
  holders_.resize(holdersAt_.back());
  Table<std::uint32_t> next(holdersAt_.begin(), holdersAt_.end() - 1,
                            StoreAllocator<std::uint32_t>(&work_));
  for (std::size_t j = 0; j < keys2_.Nets(); ++j) {
    for (std::size_t k = 0; k < keys2_.SizeOf(j); ++k) {
      const KeyCount& held = keys2_.Of(j)[k];
      holders_[next[held.key]++] = Holder{static_cast<std::uint32_t>(j), held.count};
    }
  }
}

std::int32_t ChangedNetSearch::BestPartner(std::size_t i) {
  met_.clear();
  for (std::size_t k = 0; k < keys1_.SizeOf(i); ++k) {
    const KeyCount& own = keys1_.Of(i)[k];
    if (own.key >= keysOfTwo_) continue;
    const std::size_t from = holdersAt_[own.key];
    const std::size_t to = holdersAt_[own.key + 1];
    if (to - from > kMostHolders) continue;
    for (std::size_t h = from; h < to; ++h) {
      const Holder& holder = holders_[h];
      if (taken_[holder.net]) continue;
      if (shared_[holder.net] == 0) met_.push_back(holder.net);
      shared_[holder.net] += std::min(own.count, holder.count);
    }
  }
  std::int32_t best = -1;
  std::uint32_t most = 0;
  for (const std::uint32_t j : met_) {
    const std::uint32_t n = shared_[j];
    shared_[j] = 0;
    if (n > most || (n == most && static_cast<std::int32_t>(j) < best)) {
      most = n;
      best = static_cast<std::int32_t>(j);
    }
  }
  return best;
}

std::size_t ChangedNetSearch::AppendSurplus(const KeyCount* a, std::size_t na, const KeyCount* b,
                                            std::size_t nb) {
  const std::size_t before = out_.moved.size();
  std::size_t y = 0;
  for (std::size_t x = 0; x < na; ++x) {
    while (y < nb && b[y].key < a[x].key) ++y;
    const std::uint32_t inB = y < nb && b[y].key == a[x].key ? b[y].count : 0;
    for (std::uint32_t c = inB; c < a[x].count; ++c) out_.moved.push_back(a[x].key);
  }
  return out_.moved.size() - before;
}

void ChangedNetSearch::SortByPin(std::size_t from, std::size_t to) {
  const TextPairKeys& pins = out_.pins;
  std::sort(out_.moved.begin() + static_cast<std::ptrdiff_t>(from),
            out_.moved.begin() + static_cast<std::ptrdiff_t>(to),
            [&pins](std::uint32_t a, std::uint32_t b) {
              const int byDevice = TextOrder(pins.First(a), pins.First(b));
              return byDevice != 0 ? byDevice < 0 : TextOrder(pins.Second(a), pins.Second(b)) < 0;
            });
}

void ChangedNetSearch::AddPair(std::size_t i, std::size_t j) {
  taken_[j] = true;
  ChangedNet pair{unmatched1_[i], unmatched2_[j], out_.moved.size(), 0, 0};
  pair.only1 = AppendSurplus(keys1_.Of(i), keys1_.SizeOf(i), keys2_.Of(j), keys2_.SizeOf(j));
  pair.only2 = AppendSurplus(keys2_.Of(j), keys2_.SizeOf(j), keys1_.Of(i), keys1_.SizeOf(i));
  SortByPin(pair.first, pair.first + pair.only1);
  SortByPin(pair.first + pair.only1, out_.moved.size());
  out_.changed.push_back(pair);
}

void ChangedNetSearch::Run() {
  IndexHolders();
  for (std::size_t i = 0; i < unmatched1_.size(); ++i) {
    const std::int32_t j = BestPartner(i);
    if (j < 0) {
      out_.only1.push_back(unmatched1_[i]);
    } else {
      AddPair(i, static_cast<std::size_t>(j));
    }
  }
  for (std::size_t j = 0; j < unmatched2_.size(); ++j) {
    if (!taken_[j]) out_.only2.push_back(unmatched2_[j]);
  }
}

}  // namespace

void FindChangedNets(const FileNets& pins1, const FileNets& pins2, NetDifferences* out) {
  ChangedNetSearch(pins1, pins2, out).Run();
}

}  // namespace vardelk
