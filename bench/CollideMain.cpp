// vardelk-collide DIR: writes colliding.alt and colliding-shuffled.alt, 32,767
// two-pin nets prepared to collide under the matching's public (all-zero)
// key, and ordinary.alt and ordinary-shuffled.alt, nets of the same shape
// that do not, into DIR.

#include <cstdio>
#include <fstream>
#include <string>

#include "Colliding.h"
#include "support/Limits.h"

using namespace vardelk::bench;

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) std::fprintf(stderr, "vardelk-collide: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vardelk-collide DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const CollidingPair crafted = MakeCollidingPair(vardelk::kMaxListCount, 1, true);
  const CollidingPair ordinary = MakeCollidingPair(vardelk::kMaxListCount, 1, false);
  const bool ok = Write(dir + "colliding.alt", crafted.first) &&
                  Write(dir + "colliding-shuffled.alt", crafted.second) &&
                  Write(dir + "ordinary.alt", ordinary.first) &&
                  Write(dir + "ordinary-shuffled.alt", ordinary.second);
  return ok ? 0 : 1;
}
