// How the tool makes the paths of its file arguments: an absolute name as it
// stands, any other name after the current directory as typed.

#include <gtest/gtest.h>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

const std::string kA = "NETS\nN = A/1, B/2;\n";
const std::string kB = "NETS\nM = B/2, A/1;\n";
const std::string kEqual = " netlist equal 1 nets! \nok!\n";
const std::string kInNet = "(\nN\nA-1\nB-2\n)\n";
const std::string kConverted = AltFile("", "N = A/1 , B/2;\n");
// A directory that no test machine has.
const std::string kNowhere = "/vardelk-e2e-no-such-directory";

TEST(PathTest, AbsoluteAndRelativeNames) {
  VARDELK_POSIX_ONLY("names beginning with / (the Windows forms are WindowsNameTest)");
  const Case cases[] = {
      {"absolute file 1", {{"a.alt", kA}, {"b.alt", kB}}, {"-c", "{DIR}a.alt", "b.alt"}, kEqual},
      {"absolute file 2", {{"a.alt", kA}, {"b.alt", kB}}, {"-c", "a.alt", "{DIR}b.alt"}, kEqual},
      {"both absolute",
       {{"in.net", kInNet}},
       {"-tn", "{DIR}in.net", "{DIR}out.alt"},
       "\nok!\n",
       0,
       {{"out.alt", kConverted}}},
      {"relative names that begin with a dot",
       {{".in.net", kInNet}},
       {"-tn", ".in.net", "..out.alt"},
       "\nok!\n",
       0,
       {{"..out.alt", kConverted}}},
      {"a missing relative name that begins with a dot: the current directory in front",
       {{"b.alt", kB}},
       {"-c", ".a.alt", "b.alt"},
       " error read file {DIR}.a.alt\n",
       2},
      // The name exists in the current directory, but the tool must not read it.
      {"a missing absolute file 1 is shown as typed",
       {{"vardelk-e2e-no-such-file.net", kInNet}},
       {"-tn", "/vardelk-e2e-no-such-file.net", "out.alt"},
       " error read file /vardelk-e2e-no-such-file.net\n",
       2,
       {{"out.alt", std::nullopt}}},
      {"a missing absolute file 2 of the compare command",
       {{"a.alt", kA}},
       {"-c", "a.alt", kNowhere + "/b.alt"},
       " error read file " + kNowhere + "/b.alt\n",
       2},
      {"an absolute file 2 in a missing directory",
       {{"in.net", kInNet}},
       {"-tn", "in.net", kNowhere + "/out.alt"},
       " error write file " + kNowhere + "/out.alt\n",
       2},
      // The names are compared as the paths they became.
      {"one path written absolute and relative: equal names",
       {{"a.alt", kA}},
       {"-c", "{DIR}a.alt", "a.alt"},
       kUsage,
       255},
      {"one path written absolute and relative, letter case aside: equal names",
       {{"a.alt", kA}},
       {"-c", "a.alt", "{DIR}A.ALT"},
       kUsage,
       255},
      {"a conversion onto its own file 1 named another way",
       {{"in.net", kInNet}},
       {"-tn", "{DIR}in.net", "./in.net"},
       kUsage,
       255,
       {{"in.net", kInNet}}},
  };
  for (const Case& c : cases) Check(c);
}

// A path longer than a string holds is a usage error; one that just fits is
// tried, and the host refuses it.
TEST(PathTest, PathsAtTheStringLimit) {
  VARDELK_POSIX_ONLY("names beginning with / (the Windows forms are WindowsNameTest)");
  const std::string fits = "/" + std::string(65533, 'x');
  const Case cases[] = {
      {"an absolute name of 65534 characters",
       {},
       {"-tn", fits, "out.alt"},
       " error read file " + fits + "\n",
       2},
      {"an absolute name of 65535 characters", {}, {"-tn", fits + "x", "out.alt"}, kUsage, 255},
      {"a relative name that fits alone but not after the current directory",
       {},
       {"-tn", "in.net", std::string(65534, 'x')},
       kUsage,
       255},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace vardelk::e2e
