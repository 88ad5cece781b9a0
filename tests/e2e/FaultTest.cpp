// Faults and hostile environments: failing writes and reads, the limits of the
// model, memory exhaustion, hostile input bytes and leaks.

#include <dirent.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <tuple>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

const char* const kOk = "\nok!\n";

// The ALT file written for a netlist without component entries.
std::string AltNets(const std::string& nets) { return AltFile("", nets); }

std::string AltParts(const std::string& parts) { return AltFile(parts, ""); }

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kInNet = "(\nN\nA-1\nB-2\n)\n";

// Checks a run: output after the banner ("{DIR}" for the directory), status,
// the named files (std::nullopt: must not exist) and the whole listing.
void ExpectRun(const Scratch& dir, const RunResult& run, const std::string& out, int status,
               const std::map<std::string, std::optional<std::string>>& files,
               std::vector<std::string> listing) {
  EXPECT_EQ(run.out, Shown(kBanner + WithDir(out, dir.prefix())));
  EXPECT_EQ(run.status, status);
  for (const auto& [name, bytes] : files) EXPECT_EQ(dir.Read(name), bytes) << "file " << name;
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(dir.List(), listing);
}

// A shell prefix that runs the binary as user nobody, for whom permissions
// bind even when the tests run as root; nullopt when that cannot be done.
std::optional<std::string> AsNobody() {
  if (geteuid() != 0) return std::string();
  const passwd* pw = getpwnam("nobody");
  if (pw == nullptr) return std::nullopt;
  const std::string setpriv = "setpriv --reuid=" + std::to_string(pw->pw_uid) +
                              " --regid=" + std::to_string(pw->pw_gid) + " --clear-groups";
  if (std::system((setpriv + " true >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  return "exec " + setpriv + " \"$0\" \"$@\"";
}

// The names in a directory, "." and ".." included, sorted.
std::vector<std::string> Entries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------
// Write failures

TEST(WriteFailureTest, FileTwoInAMissingDirectory) {
  const Case cases[] = {
      {"NET",
       {{"in.net", kInNet}},
       {"-tn", "in.net", "nodir/out.alt"},
       " error write file {DIR}nodir/out.alt\n",
       2},
      {"WRL",
       {{"in.wrl", "N A-1 B-2\n"}},
       {"-tw", "in.wrl", "nodir/out.alt"},
       " error write file {DIR}nodir/out.alt\n",
       2},
      {"a file in the way of the directory",
       {{"in.net", kInNet}},
       {"-tn", "in.net", "in.net/x"},
       " error write file {DIR}in.net/x\n",
       2,
       {{"in.net", kInNet}}},
      {"file 2 is a directory",
       {{"in.net", kInNet}},
       {"-tn", "in.net", "."},
       " error write file {DIR}.\n",
       2},
  };
  for (const Case& c : cases) Check(c);
}

struct PermissionCase {
  std::string name;
  mode_t dirMode;
  std::vector<std::tuple<std::string, std::string, mode_t>> files;
  std::vector<std::string> args;
  std::string out;
  int status;
  std::map<std::string, std::optional<std::string>> after;
  std::vector<std::string> listing;
};

void CheckAsNobody(const PermissionCase& c, const std::string& prefix) {
  SCOPED_TRACE(c.name);
  Scratch dir;
  for (const auto& [name, bytes, mode] : c.files) {
    dir.Write(name, bytes);
    ASSERT_EQ(chmod(dir.Path(name).c_str(), mode), 0);
  }
  ASSERT_EQ(chmod(dir.prefix().c_str(), c.dirMode), 0);
  const RunResult run = dir.Vardelk(c.args, prefix);
  ExpectRun(dir, run, c.out, c.status, c.after, c.listing);
}

TEST(WriteFailureTest, NoPermission) {
  VARDELK_POSIX_ONLY("runs the binary as user nobody (setpriv)");
  const std::optional<std::string> nobody = AsNobody();
  if (!nobody) GTEST_SKIP() << "cannot run the binary as user nobody";
  const PermissionCase cases[] = {
      {"a new file 2 in a directory without write permission",
       0755,
       {{"in.net", kInNet, 0644}},
       {"-tn", "in.net", "out.alt"},
       " error write file {DIR}out.alt\n",
       2,
       {{"out.alt", std::nullopt}},
       {"in.net"}},
      {"an existing writable file 2 in a directory without write permission",
       0755,
       {{"in.net", kInNet, 0644}, {"out.alt", kOld, 0666}},
       {"-tn", "in.net", "out.alt"},
       " error write file {DIR}out.alt\n",
       2,
       {{"out.alt", kOld}},
       {"in.net", "out.alt"}},
      {"an existing read-only file 2",
       0777,
       {{"in.wrl", "N A-1 B-2\n", 0644}, {"out.alt", kOld, 0444}},
       {"-tw", "in.wrl", "out.alt"},
       " error write file {DIR}out.alt\n",
       2,
       {{"out.alt", kOld}},
       {"in.wrl", "out.alt"}},
      // The controls: the same user writes where it may.
      {"control: a new file 2 in a writable directory",
       0777,
       {{"in.net", kInNet, 0644}},
       {"-tn", "in.net", "out.alt"},
       kOk,
       0,
       {{"out.alt", AltNets("N = A/1 , B/2;\n")}},
       {"in.net", "out.alt"}},
      {"control: an existing writable file 2 in a writable directory",
       0777,
       {{"in.net", kInNet, 0644}, {"out.alt", kOld, 0666}},
       {"-tn", "in.net", "out.alt"},
       kOk,
       0,
       {{"out.alt", AltNets("N = A/1 , B/2;\n")}},
       {"in.net", "out.alt"}},
  };
  for (const PermissionCase& c : cases) CheckAsNobody(c, *nobody);
}

// A NET file of many two-pin nets; its ALT file takes about 25 bytes a net.
std::string ManyNets(int count) {
  std::string net;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    net += "(\nNET" + n + "\nU" + n + "-1\nR" + n + "-2\n)\n";
  }
  return net;
}

TEST(WriteFailureTest, FileSizeLimitMidway) {
  VARDELK_POSIX_ONLY("the file-size limit of ulimit -f");
  const std::string big = ManyNets(20000);  // an ALT file of about 500 KB
  for (const char* limit : {"ulimit -f 64; trap '' XFSZ", "ulimit -f 64"}) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(limit) + (existing ? ", existing file 2" : ", new file 2"));
      Scratch dir;
      dir.Write("in.net", big);
      if (existing) dir.Write("out.alt", kOld);
      const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"}, limit);
      if (existing) {
        ExpectRun(dir, run, " error write file {DIR}out.alt\n", 2, {{"out.alt", kOld}},
                  {"in.net", "out.alt"});
      } else {
        ExpectRun(dir, run, " error write file {DIR}out.alt\n", 2, {{"out.alt", std::nullopt}},
                  {"in.net"});
      }
    }
  }
  // The control: without the limit the same file converts.
  Scratch dir;
  dir.Write("in.net", big);
  const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + std::string(kOk)));
  EXPECT_GT(dir.Read("out.alt").value_or("").size(), 400000u);
}

// /dev/full, named relative to the scratch directory as the tool wants it.
std::string DevFullFrom(const Scratch& dir) {
  const auto depth = std::count(dir.prefix().begin(), dir.prefix().end(), '/') - 1;
  return Repeat("../", static_cast<int>(depth)) + "dev/full";
}

TEST(WriteFailureTest, FullDisk) {
  VARDELK_POSIX_ONLY("/dev/full");
  const std::vector<std::string> devBefore = Entries("/dev");
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    const std::string full = DevFullFrom(dir);
    const RunResult run = dir.Vardelk({"-tn", "in.net", full});
    ExpectRun(dir, run, " error write file {DIR}" + full + "\n", 2, {}, {"in.net"});
  }
  {
    Scratch dir;
    dir.Write("in.wrl", "N A-1 B-2\n");
    ASSERT_EQ(symlink("/dev/full", dir.Path("out.alt").c_str()), 0);
    const RunResult run = dir.Vardelk({"-tw", "in.wrl", "out.alt"});
    ExpectRun(dir, run, " error write file {DIR}out.alt\n", 2, {}, {"in.wrl", "out.alt"});
  }
  // The device is written in place: no temporary file beside it.
  EXPECT_EQ(Entries("/dev"), devBefore);
}

// A link loop and a link to a directory cannot be written.
TEST(WriteFailureTest, SymbolicLinks) {
  VARDELK_POSIX_ONLY("symbolic links made by the build host");
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    ASSERT_EQ(symlink("loop", dir.Path("loop").c_str()), 0);
    const RunResult run = dir.Vardelk({"-tn", "in.net", "loop"});
    ExpectRun(dir, run, " error write file {DIR}loop\n", 2, {}, {"in.net", "loop"});
  }
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    ASSERT_EQ(mkdir(dir.Path("d").c_str(), 0755), 0);
    ASSERT_EQ(symlink("d", dir.Path("out.alt").c_str()), 0);
    const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"});
    ExpectRun(dir, run, " error write file {DIR}out.alt\n", 2, {}, {"d", "in.net", "out.alt"});
    EXPECT_EQ(Entries(dir.Path("d")), (std::vector<std::string>{".", ".."}));
  }
}

// Links that work: a chain of links, one relative to its own directory, and a
// dangling link, which names the file to create.
TEST(WriteFailureTest, LinksThatWork) {
  VARDELK_POSIX_ONLY("symbolic links made by the build host");
  const std::string converted = AltNets("N = A/1 , B/2;\n");
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    dir.Write("t.alt", kOld);
    ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../t.alt", dir.Path("sub/l").c_str()), 0);
    ASSERT_EQ(symlink("sub/l", dir.Path("chain").c_str()), 0);
    const RunResult run = dir.Vardelk({"-tn", "in.net", "chain"});
    ExpectRun(dir, run, kOk, 0, {{"t.alt", converted}}, {"chain", "in.net", "sub", "t.alt"});
    EXPECT_EQ(Entries(dir.Path("sub")), (std::vector<std::string>{".", "..", "l"}));
  }
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    ASSERT_EQ(symlink("new.alt", dir.Path("dangling").c_str()), 0);
    const RunResult run = dir.Vardelk({"-tn", "in.net", "dangling"});
    ExpectRun(dir, run, kOk, 0, {{"new.alt", converted}}, {"dangling", "in.net", "new.alt"});
  }
}

// The temporary file beside file 2 must fit the name length of the file
// system as well: a name of 255 characters is written, one of 256 cannot be.
TEST(WriteFailureTest, NameLengths) {
  const std::string longest(255, 'a');
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    const RunResult run = dir.Vardelk({"-tn", "in.net", longest});
    ExpectRun(dir, run, kOk, 0, {{longest, AltNets("N = A/1 , B/2;\n")}}, {"in.net", longest});
  }
  {
    Scratch dir;
    dir.Write("in.net", kInNet);
    dir.Write(longest, kOld);
    const RunResult run = dir.Vardelk({"-tn", "in.net", longest});
    ExpectRun(dir, run, kOk, 0, {{longest, AltNets("N = A/1 , B/2;\n")}}, {"in.net", longest});
  }
  const Case cases[] = {
      {"a name of 256 characters",
       {{"in.net", kInNet}},
       {"-tn", "in.net", longest + "b"},
       " error write file {DIR}" + longest + "b\n",
       2},
      {"a path longer than the host takes",
       {{"in.net", kInNet}},
       {"-tn", "in.net", Repeat("x/", 2100) + "out.alt"},
       " error write file {DIR}" + Repeat("x/", 2100) + "out.alt\n",
       2},
      {"file 1 with a path longer than the host takes",
       {},
       {"-tw", Repeat("x/", 2100) + "in", "out.alt"},
       " error read file {DIR}" + Repeat("x/", 2100) + "in\n",
       2,
       {{"out.alt", std::nullopt}}},
  };
  for (const Case& c : cases) Check(c);
}

// A standard output that takes nothing, closed or full, is found when the
// banner goes out, before any file is read or written: status 2, and file 2
// as it was.
TEST(WriteFailureTest, StandardOutputClosedOrFull) {
  VARDELK_POSIX_ONLY("a shell prefix that closes descriptor 1, and /dev/full");
  for (const char* prefix : {"exec >&-", "exec >/dev/full"}) {
    SCOPED_TRACE(prefix);
    Scratch dir;
    dir.Write("in.net", kInNet);
    dir.Write("out.alt", kOld);
    const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"}, prefix);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(dir.Read("out.alt"), kOld);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt"}));
    dir.Write("a.alt", "NETS\nN = A/1, B/2;\n");
    EXPECT_EQ(dir.Vardelk({"-c", "a.alt", "out.alt"}, prefix).status, 2);
  }
}

// ---------------------------------------------------------------------------
// Read failures

TEST(ReadFailureTest, MissingOrDirectory) {
  for (const char* command : {"-tn", "-tw"}) {
    SCOPED_TRACE(command);
    {
      Scratch dir;
      dir.Write("out.alt", kOld);
      const RunResult run = dir.Vardelk({command, "missing", "out.alt"});
      ExpectRun(dir, run, " error read file {DIR}missing\n", 2, {{"out.alt", kOld}}, {"out.alt"});
    }
    {
      Scratch dir;
      ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
      dir.Write("out.alt", kOld);
      const RunResult run = dir.Vardelk({command, "sub", "out.alt"});
      ExpectRun(dir, run, " error read file {DIR}sub\n", 2, {{"out.alt", kOld}},
                {"out.alt", "sub"});
    }
  }
}

TEST(ReadFailureTest, Unreadable) {
  VARDELK_POSIX_ONLY("runs the binary as user nobody (setpriv)");
  const std::optional<std::string> nobody = AsNobody();
  if (!nobody) GTEST_SKIP() << "cannot run the binary as user nobody";
  const PermissionCase cases[] = {
      {"NET file 1 unreadable: no file 2",
       0777,
       {{"in.net", kInNet, 0600}},
       {"-tn", "in.net", "out.alt"},
       " error read file {DIR}in.net\n",
       2,
       {{"out.alt", std::nullopt}},
       {"in.net"}},
      {"WRL file 1 unreadable: file 2 untouched",
       0777,
       {{"in.wrl", "N A-1 B-2\n", 0200}, {"out.alt", kOld, 0666}},
       {"-tw", "in.wrl", "out.alt"},
       " error read file {DIR}in.wrl\n",
       2,
       {{"out.alt", kOld}},
       {"in.wrl", "out.alt"}},
      {"compare: file 2 unreadable",
       0755,
       {{"a.alt", "NETS\nN = A/1, B/2;\n", 0644}, {"b.alt", "NETS\nN = A/1, B/2;\n", 0600}},
       {"-c", "a.alt", "b.alt"},
       " error read file {DIR}b.alt\n",
       2,
       {},
       {"a.alt", "b.alt"}},
  };
  for (const PermissionCase& c : cases) CheckAsNobody(c, *nobody);
}

// ---------------------------------------------------------------------------
// Limits of the model

const char* const kLineTooLong = " line longer than 65534 characters\n";
const char* const kStatementTooLong = " statement longer than 65534 characters\n";

Case ReadFails(const std::string& name, const std::string& command, const std::string& input,
               const std::string& why) {
  return {name,
          {{"in", input}, {"out.alt", kOld}},
          {command, "in", "out.alt"},
          " error read file {DIR}in\n" + why,
          2,
          {{"out.alt", kOld}}};
}

Case Converts(const std::string& name, const std::string& command, const std::string& input,
              const std::string& alt) {
  return {name, {{"in", input}}, {command, "in", "out.alt"}, kOk, 0, {{"out.alt", alt}}};
}

// The compare command reading `input` as file 1 and as file 2.
Case ComparedWithItself(const std::string& name, const std::string& input, const std::string& out,
                        int status) {
  return {name, {{"in", input}}, {"-c", "in", "./in"}, out, status};
}

TEST(LimitTest, LongestLine) {
  // A comment line: only its length counts.
  const std::string longest = "% " + std::string(65532, 'x');
  const std::string tooLong = longest + "x";
  const Case cases[] = {
      Converts("NET: a line of 65534 characters", "-tn", kInNet + longest + "\n",
               AltNets("N = A/1 , B/2;\n")),
      Converts("NET: a line of 65534 characters and a CR", "-tn", kInNet + longest + "\r\n",
               AltNets("N = A/1 , B/2;\n")),
      Converts("NET: the last line, 65534 characters without LF", "-tn", kInNet + longest,
               AltNets("N = A/1 , B/2;\n")),
      ReadFails("NET: a line of 65535 characters", "-tn", kInNet + tooLong + "\n", kLineTooLong),
      ReadFails("NET: the last line, 65535 characters without LF", "-tn", kInNet + tooLong,
                kLineTooLong),
      Converts("WRL: a line of 65534 characters", "-tw", "N A-1 B-2\n" + longest + "\n",
               AltNets("N = A/1 , B/2;\n")),
      ReadFails("WRL: a line of 65535 characters", "-tw", "N A-1 B-2\n" + tooLong + "\n",
                kLineTooLong),
      ComparedWithItself("ALT: a line of 65534 characters",
                         "NETS\nN = A/1, B/2;\n" + longest + "\n", " netlist equal 1 nets! \nok!\n",
                         0),
      ComparedWithItself("ALT: a line of 65535 characters",
                         "NETS\nN = A/1, B/2;\n" + tooLong + "\n",
                         " error read file {DIR}in\n" + std::string(kLineTooLong), 2),
  };
  for (const Case& c : cases) Check(c);
}

TEST(LimitTest, LongestStatement) {
  const std::string a(40000, 'X');
  // The gathered item text of each statement below is 65534 characters with
  // `b` and 65535 with `b` and one more X.
  const std::string bAlt(25523, 'X');
  const std::string bWrl(25521, 'X');
  const std::string bNet(25528, 'X');
  const std::string blanks(6, ' ');
  auto alt = [&](const std::string& b) { return "NETS\nN =\nF/" + a + "\nF/" + b + "\nG/1;\n"; };
  auto wrl = [&](const std::string& b) {
    return "N A-1\n" + blanks + "F/" + a + "\n" + blanks + "F/" + b + "\n";
  };
  auto net = [&](const std::string& b) { return "(\nN\nF-" + a + "\nF-" + b + "\n)\n"; };
  const Case cases[] = {
      ComparedWithItself("ALT: statement of 65534 characters", alt(bAlt),
                         " netlist equal 1 nets! \nok!\n", 0),
      ComparedWithItself("ALT: statement of 65535 characters", alt(bAlt + "X"),
                         " error read file {DIR}in\n" + std::string(kStatementTooLong), 2),
      Converts("WRL: continuation lines of 65534 characters", "-tw", wrl(bWrl),
               AltNets("N = A/1 , F/" + a + " , F/" + bWrl + ";\n")),
      ReadFails("WRL: continuation lines of 65535 characters", "-tw", wrl(bWrl + "X"),
                kStatementTooLong),
      Converts("NET: node lines of 65534 characters", "-tn", net(bNet),
               AltNets("N = F/" + a + " , F/" + bNet + ";\n")),
      ReadFails("NET: node lines of 65535 characters", "-tn", net(bNet + "X"), kStatementTooLong),
      // The type text is held with a blank on either side.
      Converts("NET: a type line of 65532 characters", "-tn",
               "[\nR1\n" + std::string(65532, 'T') + "\n]\n",
               AltParts(std::string(65532, 'T') + " = R1;\n")),
      ReadFails("NET: a type line of 65533 characters", "-tn",
                "[\nR1\n" + std::string(65533, 'T') + "\n]\n", kStatementTooLong),
  };
  for (const Case& c : cases) Check(c);
}

TEST(LimitTest, MostNetsAndEntries) {
  const char* const kTooManyNets = " more than 32767 nets\n";
  const char* const kTooManyEntries = " more than 32767 component entries\n";
  const std::string nets = Repeat("N = A/1 , B/1;\n", 32767);
  const std::string entries = Repeat("T = R;\n", 32767);
  const std::string altNets = "NETS\n" + Repeat("N = A/1, B/1;\n", 32767);
  const std::string altEntries = "PARTS\n" + Repeat("T = R;\n", 32767);
  const Case cases[] = {
      Converts("NET: 32767 nets", "-tn", Repeat("(\nN\nA-1\nB-1\n)\n", 32767), AltNets(nets)),
      ReadFails("NET: 32768 nets", "-tn", Repeat("(\nN\nA-1\nB-1\n)\n", 32768), kTooManyNets),
      Converts("WRL: 32767 nets", "-tw", Repeat("N A-1 B-1\n", 32767), AltNets(nets)),
      ReadFails("WRL: 32768 nets", "-tw", Repeat("N A-1 B-1\n", 32768), kTooManyNets),
      Converts("WRL: 32767 nets and a net of one pin, which is not kept", "-tw",
               Repeat("N A-1 B-1\n", 32767) + "M A-1\n", AltNets(nets)),
      ReadFails("WRL: 32768 nets, the last without LF", "-tw",
                Repeat("N A-1 B-1\n", 32767) + "N A-1 B-1", kTooManyNets),
      Converts("NET: 32767 component entries", "-tn", Repeat("[\nR\nT\n]\n", 32767),
               AltParts(entries)),
      ReadFails("NET: 32768 component entries", "-tn", Repeat("[\nR\nT\n]\n", 32768),
                kTooManyEntries),
      ReadFails("NET: 32768 component entries in one block of several lines", "-tn",
                Repeat("[\n" + Repeat("R,", 4095) + "R\nT\n]\n", 8), kTooManyEntries),
      {"ALT: 32767 nets against none",
       {{"a.alt", altNets}, {"b.alt", ""}},
       {"-c", "a.alt", "b.alt"},
       " Error 1 netlist\n" + nets + "32767 Error\n \nError 2 netlist\n\n0 Error\n End error\n"},
      {"ALT: 32768 nets",
       {{"a.alt", altNets + "N = A/1, B/1;\n"}, {"b.alt", ""}},
       {"-c", "a.alt", "b.alt"},
       " error read file {DIR}a.alt\n" + std::string(kTooManyNets),
       2},
      ComparedWithItself("ALT: 32767 component entries", altEntries,
                         " netlist equal 0 nets! \nok!\n", 0),
      ComparedWithItself("ALT: 32768 component entries", altEntries + "T = R;\n",
                         " error read file {DIR}in\n" + std::string(kTooManyEntries), 2),
  };
  for (const Case& c : cases) Check(c);
}

// ---------------------------------------------------------------------------
// Out of memory

// An input of 300,000 pins in 100 nets, in the format of `command`; the tool
// needs some tens of megabytes to hold it.
std::string BigInput(const std::string& command) {
  std::string out = command == "-c" ? "NETS\n" : "";
  for (int n = 0; n < 100; ++n) {
    const std::string name = "N" + std::to_string(n);
    if (command == "-tn") out += "(\n" + name + "\n";
    if (command == "-tw") out += name;
    if (command == "-c") out += name + " =";
    for (int i = 0; i < 3000; ++i) {
      const std::string p =
          "P" + std::to_string(n) + (command == "-c" ? "/" : "-") + std::to_string(i);
      if (command == "-tn") out += p + "\n";
      if (command == "-tw") out += (i % 10 == 0 ? "\n       " : " ") + p;
      if (command == "-c") out += (i % 10 == 0 ? "\n  " : " ") + p;
    }
    if (command == "-tn") out += ")\n";
    if (command == "-tw") out += "\n";
    if (command == "-c") out += ";\n";
  }
  return out;
}

// A core dump, should there be one, lands in the scratch directory, where
// the listing shows it.
std::string VirtualLimit(long kb) {
  return "ulimit -c unlimited 2>/dev/null; ulimit -v " + std::to_string(kb);
}

// The smallest address-space limit, in KiB, under which the tool converts
// the example NET file; 0 when none up to 128 MiB does. Found once.
long StartLimit() {
  static const long found = [] {
    Scratch dir;
    dir.Write("board.net", ExampleFile("board.net"));
    for (long kb = 2048; kb <= 131072; kb += 1024) {
      // Below the limit the loader fails, on standard error.
      const RunResult run =
          dir.Vardelk({"-tn", "board.net", "out.alt"}, VirtualLimit(kb) + "; exec 2>/dev/null");
      if (run.status == 0 && run.out == kBanner + std::string(kOk)) return kb;
    }
    return 0L;
  }();
  return found;
}

TEST(OutOfMemoryTest, BigInputUnderAnAddressSpaceLimit) {
  VARDELK_POSIX_ONLY("the address-space limit of ulimit -v");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  const long start = StartLimit();
  ASSERT_GT(start, 0) << "the tool does not even start under 128 MiB";
  for (const std::string command : {"-tn", "-tw", "-c"}) {
    SCOPED_TRACE(command);
    Scratch dir;
    dir.Write("in", BigInput(command));
    dir.Write("out.alt", kOld);
    const std::vector<std::string> args = {command, "in", command == "-c" ? "./in" : "out.alt"};
    const RunResult run = dir.Vardelk(args, VirtualLimit(start + 4096));
    ExpectRun(dir, run, " error out of memory\n", 2, {{"out.alt", kOld}}, {"in", "out.alt"});
    // The control: without the limit the same input is read.
    EXPECT_EQ(dir.Vardelk(args).status, 0);
  }
}

// The entries of one statement share their value: a PARTS statement of
// 20,000 references to a 20,000-character value, and a NET component block
// of 6,000 references to a 6,000-character type, each a copy per entry
// (400 MB and 36 MB), are read under a limit of 8 MiB above what the tool
// needs to start. The conversion still writes the value for each reference.
TEST(OutOfMemoryTest, EntriesOfOneStatementShareTheirValue) {
  VARDELK_POSIX_ONLY("the address-space limit of ulimit -v");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  const long start = StartLimit();
  ASSERT_GT(start, 0) << "the tool does not even start under 128 MiB";
  auto references = [](std::size_t count) {
    std::string list = "R";
    for (std::size_t i = 1; i < count; ++i) list += ",R";
    return list;
  };
  Scratch dir;
  const std::string parts =
      "PARTS\n" + std::string(20000, 'V') + " = " + references(20000) + ";\nNETS\nN = A/1 B/1;\n";
  dir.Write("a.alt", parts);
  dir.Write("b.alt", parts);
  dir.Write("in.net", "[\n" + references(6000) + "\n" + std::string(6000, 'T') + "\n]\n");
  const RunResult compared = dir.Vardelk({"-c", "a.alt", "b.alt"}, VirtualLimit(start + 8192));
  EXPECT_EQ(compared.status, 0);
  EXPECT_EQ(compared.out, Shown(kBanner + std::string(" netlist equal 1 nets! \nok!\n")));
  const RunResult converted = dir.Vardelk({"-tn", "in.net", "out.alt"}, VirtualLimit(start + 8192));
  EXPECT_EQ(converted.status, 0);
  const std::string head = "\r\nBOARD = ORCAD.PCB;\r\n\r\nPARTS\r\n\r\n";
  const std::string entry = std::string(6000, 'T') + " = R;\r\n";
  const std::string tail = "\r\nNETS\r\n\r\n";
  const std::string written = dir.Read("out.alt").value_or("");
  ASSERT_EQ(written.size(), head.size() + 6000 * entry.size() + tail.size());
  EXPECT_EQ(written.substr(0, head.size() + entry.size()), head + entry);
  EXPECT_EQ(written.substr(written.size() - entry.size() - tail.size()), entry + tail);
}

// Wherever the memory runs out, in reading or in writing, the tool either
// finishes or reports it; an existing file 2 is then left as it was and no
// temporary file is left. The limits go up in coarse steps to the first that
// is enough, then in fine steps below it, where the memory runs out late.
TEST(OutOfMemoryTest, EveryLimitEndsCleanly) {
  VARDELK_POSIX_ONLY("the address-space limit of ulimit -v");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  const long start = StartLimit();
  ASSERT_GT(start, 0) << "the tool does not even start under 128 MiB";
  Scratch dir;
  dir.Write("in", BigInput("-tn"));
  dir.Write("out.alt", kOld);
  ASSERT_EQ(dir.Vardelk({"-tn", "in", "out.alt"}).status, 0);
  const std::string converted = dir.Read("out.alt").value_or("");
  // Runs under the limit; true when the conversion was done.
  auto runUnder = [&](long kb) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kb));
    dir.Write("out.alt", kOld);
    const RunResult run = dir.Vardelk({"-tn", "in", "out.alt"}, VirtualLimit(kb));
    if (run.status == 0) {
      ExpectRun(dir, run, kOk, 0, {{"out.alt", converted}}, {"in", "out.alt"});
      return true;
    }
    ExpectRun(dir, run, " error out of memory\n", 2, {{"out.alt", kOld}}, {"in", "out.alt"});
    return false;
  };
  long enough = 0;
  for (long kb = start; kb <= start + 131072 && enough == 0; kb += 4096) {
    if (runUnder(kb)) enough = kb;
  }
  ASSERT_GT(enough, start) << "no limit between failed and converted";
  int failed = 0;
  for (long kb = enough - 4096; kb < enough; kb += 512) failed += runUnder(kb) ? 0 : 1;
  EXPECT_GT(failed, 0);
}

// The memory can run out in a window only a few KiB wide: after the
// temporary file is made and before its first output buffer is had. Limits
// 4 KiB apart below the first 1 MiB step that converts the example board
// land in every such window; each run either converts or reports it, leaving
// file 2 as it was and no temporary file.
TEST(OutOfMemoryTest, FineStepsOnTheExampleBoard) {
  VARDELK_POSIX_ONLY("the address-space limit of ulimit -v");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  const long start = StartLimit();
  ASSERT_GT(start, 0) << "the tool does not even start under 128 MiB";
  Scratch dir;
  dir.Write("board.net", ExampleFile("board.net"));
  ASSERT_EQ(dir.Vardelk({"-tn", "board.net", "out.alt"}).status, 0);
  const std::string converted = dir.Read("out.alt").value_or("");
  int failed = 0;
  for (long kb = start - 1024; kb <= start; kb += 4) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kb));
    dir.Write("out.alt", kOld);
    const RunResult run =
        dir.Vardelk({"-tn", "board.net", "out.alt"}, VirtualLimit(kb) + "; exec 2>/dev/null");
    if (run.out.empty()) continue;  // the loader gave up before the tool ran
    if (run.status == 0) {
      ExpectRun(dir, run, kOk, 0, {{"out.alt", converted}}, {"board.net", "out.alt"});
      continue;
    }
    // The console's buffer is static: the banner comes first even then.
    EXPECT_EQ(run.out, Shown(kBanner + std::string(" error out of memory\n")));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(dir.Read("out.alt"), kOld);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"board.net", "out.alt"}));
    ++failed;
  }
  EXPECT_GT(failed, 0);
}

// ---------------------------------------------------------------------------
// Hostile bytes

TEST(HostileBytesTest, ExactResults) {
  const std::string nN = AltNets("N = A/1 , B/2;\n");
  const char* const equal = " netlist equal 1 nets! \nok!\n";
  const std::string m = "NETS\nM = B/2, A/1;\n";
  using namespace std::string_literals;
  const Case cases[] = {
      Converts("NET: a NUL byte ends the text of its line", "-tn", "(\nN\nA-1\nB-2\0C-3\n)\n"s, nN),
      Converts("NET: a NUL byte in a long line: its rest is a line of its own", "-tn",
               "(\nN\nA-1\0"s + std::string(300, 'X') + "\nB-2\n)\n",
               AltNets("N = A/1 , / , B/2;\n")),
      Converts("NET: 0xFF is an ordinary byte", "-tn", "(\nN\xff\nA-1\nB\xff-2\n)\n",
               AltNets("N\xff = A/1 , B\xff/2;\n")),
      Converts("NET: 0x1A ends the input", "-tn", kInNet + "\x1a(\nM\nC-1\nD-1\n)\n", nN),
      Converts("NET: 0x1A inside an open block", "-tn", kInNet + "(\nM\nC-1\x1a\nD-1\n)\n", nN),
      Converts("NET: lone CRs are dropped", "-tn", "(\r\nN\rX\nA-1\r\r\nB\r-2\n)\r",
               AltNets("NX = A/1 , B/2;\n")),
      Converts("WRL: a NUL byte ends the text of its line", "-tw", "N A-1 B-2\0 C-3\nM C-1 D-1\n"s,
               AltNets("N = A/1 , B/2;\nM = C/1 , D/1;\n")),
      Converts("WRL: 0x1A ends the input, the net being read is kept", "-tw",
               "N A-1 B-2\x1aM C-1 D-1\n", nN),
      Converts("WRL: a line of 0xFF alone names a net", "-tw", "N A-1 B-2\n\xff\n       C-1 D-1\n",
               AltNets("N = A/1 , B/2;\n\xff = C/1 , D/1;\n")),
      Converts("WRL: lone CRs are dropped", "-tw", "N\r A-1\r B-2\r", nN),
      // A line is read in chunks of 255 characters; a NUL byte ends the text
      // of its chunk.
      Converts("NET: a NUL byte right after a first chunk of 255", "-tn",
               "(\nN\n"s + std::string(255, 'X') + "\0YYYYYYYYYY\nA-1\nB-2\n)\n"s,
               AltNets("N = / , A/1 , B/2;\n")),
      Converts("NET: a NUL byte in a full second chunk", "-tn",
               "(\nN\n"s + std::string(255, 'X') + "YYYYYYYYYY\0"s + std::string(300, 'Z') +
                   "\nA-1\nB-2\n)\n",
               AltNets("N = / , / , A/1 , B/2;\n")),
      Converts("NET: net names of 255, 256 and 510 characters", "-tn",
               "(\n" + std::string(255, 'X') + "\nA-1\nB-2\n)\n(\n" + std::string(256, 'Y') +
                   "\nA-1\nB-2\n)\n(\n" + std::string(510, 'Z') + "\nA-1\nB-2\n)\n",
               AltNets(std::string(255, 'X') + " = A/1 , B/2;\n" + std::string(256, 'Y') +
                       " = A/1 , B/2;\n" + std::string(510, 'Z') + " = A/1 , B/2;\n")),
      Converts("NET: NUL bytes before an opener lose it", "-tn",
               "\0\0\0(\nM\nC-1\nD-1\n)\n"s + kInNet, AltNets("N = A/1 , B/2;\n")),
      Converts("NET: a real 0xFF as the last byte of a type line without LF stays", "-tn",
               kInNet + "[\nR1\n10K\xff", AltFile("10K\xff = R1;\n", "N = A/1 , B/2;\n")),
      Converts("WRL: a real 0xFF as the last byte without LF stays", "-tw",
               "N A-1 B-2\nM C-1 D-\xff", AltNets("N = A/1 , B/2;\nM = C/1 , D/\xff;\n")),
      {"ALT: a NUL byte ends the text of its line",
       {{"a.alt", "NETS\nN = A/1, B/2;\0 M = C/1, D/1;\n"s}, {"b.alt", m}},
       {"-c", "a.alt", "b.alt"},
       equal},
      {"ALT: 0x1A ends the input",
       {{"a.alt", "NETS\nN = A/1, B/2;\n\x1aM = C/1, D/1;\n"}, {"b.alt", m}},
       {"-c", "a.alt", "b.alt"},
       equal},
      {"ALT: 0xFF is an ordinary byte",
       {{"a.alt", "NETS\nN = A/1, B\xff/2;\n"}, {"b.alt", "NETS\nM = B\xff/2, A/1;\n"}},
       {"-c", "a.alt", "b.alt"},
       equal},
      {"ALT: lone CRs are dropped",
       {{"a.alt", "NE\rTS\r\nN = A/1,\r B/2;\r"}, {"b.alt", m}},
       {"-c", "a.alt", "b.alt"},
       equal},
  };
  for (const Case& c : cases) Check(c);
}

// Runs `args` twice in `dir`: the same output, status and file 2 both times;
// returns the first run.
RunResult RunTwice(const Scratch& dir, const std::vector<std::string>& args,
                   const std::string& fileTwo) {
  const RunResult first = dir.Vardelk(args);
  const std::optional<std::string> written = dir.Read(fileTwo);
  const RunResult second = dir.Vardelk(args);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.status, first.status);
  EXPECT_EQ(dir.Read(fileTwo), written);
  return first;
}

// The outcome of a run on any input: a conversion either writes an ALT file
// or reports a read failure and writes nothing; the compare command on one
// file under two names either finds it equal to itself or reports a read
// failure.
void ExpectSensible(const Scratch& dir, const std::string& command, const RunResult& run) {
  const std::string readError = Shown(kBanner + (" error read file " + dir.prefix() + "in\n"));
  if (run.status == 2) {
    EXPECT_EQ(run.out.compare(0, readError.size(), readError), 0) << run.out;
    if (command != "-c") {
      EXPECT_EQ(dir.Read("out.alt"), std::nullopt);
    }
    return;
  }
  EXPECT_EQ(run.status, 0);
  if (command == "-c") {
    const std::string equal = Shown(kBanner + std::string(" netlist equal "));
    EXPECT_EQ(run.out.compare(0, equal.size(), equal), 0) << run.out;
  } else {
    EXPECT_EQ(run.out, Shown(kBanner + std::string(kOk)));
    const std::string empty = AltFile("", "");
    const std::string header = empty.substr(0, empty.find("\r\nNETS"));
    EXPECT_EQ(dir.Read("out.alt").value_or("").compare(0, header.size(), header), 0);
  }
}

enum class Bytes { kAny, kAnyBut1A, kNetlistCharacters };

// Seeded random bytes: from all 256 values (a 0x1A soon ends the input), from
// all but 0x1A, or from the characters that mean something to the readers,
// NUL, 0xFF and CR among them. For the compare command a PARTS and a NETS
// keyword line come first in their halves.
std::string Garbage(unsigned seed, Bytes kind, const std::string& command) {
  static const std::string kAlphabet = std::string("()[]=;,/-% \n\n\n\r\t\xff") +
                                       std::string(1, '\0') + "ABCNabn0127==;;,,//--      ";
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string out(64 * 1024, ' ');
  for (char& c : out) {
    if (kind == Bytes::kNetlistCharacters) {
      c = kAlphabet[pick(gen)];
    } else {
      c = static_cast<char>(byte(gen));
      if (kind == Bytes::kAnyBut1A && c == '\x1a') c = '\x1b';
    }
  }
  if (command == "-c") {
    out.insert(out.size() / 2, "\nNETS\n");
    out.insert(0, "PARTS\n");
  }
  return out;
}

TEST(HostileBytesTest, RandomGarbage) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    for (Bytes kind : {Bytes::kAny, Bytes::kAnyBut1A, Bytes::kNetlistCharacters}) {
      for (const std::string command : {"-tn", "-tw", "-c"}) {
        SCOPED_TRACE(command + " seed " + std::to_string(seed) + " kind " +
                     std::to_string(static_cast<int>(kind)));
        Scratch dir;
        dir.Write("in", Garbage(seed, kind, command));
        const RunResult run =
            RunTwice(dir, {command, "in", command == "-c" ? "./in" : "out.alt"}, "out.alt");
        ExpectSensible(dir, command, run);
      }
    }
  }
}

TEST(HostileBytesTest, HundredMegabytesOfOneCharacter) {
  const std::size_t kSize = 100u << 20;
  {
    // One line far past the limit: each reader gives up at once.
    Scratch dir;
    dir.Write("in", std::string(kSize, 'A'));
    for (const std::string command : {"-tn", "-tw", "-c"}) {
      SCOPED_TRACE(command);
      const RunResult run =
          RunTwice(dir, {command, "in", command == "-c" ? "./in" : "out.alt"}, "out.alt");
      ExpectRun(dir, run, " error read file {DIR}in\n" + std::string(kLineTooLong), 2,
                {{"out.alt", std::nullopt}}, {"in"});
    }
  }
  {
    // Empty lines only: an empty netlist.
    Scratch dir;
    dir.Write("in", std::string(kSize, '\n'));
    const RunResult run = dir.Vardelk({"-tn", "in", "out.alt"});
    ExpectRun(dir, run, kOk, 0, {{"out.alt", AltNets("")}}, {"in", "out.alt"});
  }
  {
    // The other readers on a smaller file of empty lines, to keep the time.
    Scratch dir;
    dir.Write("in", std::string(8u << 20, '\n'));
    RunResult run = RunTwice(dir, {"-tw", "in", "out.alt"}, "out.alt");
    ExpectRun(dir, run, kOk, 0, {{"out.alt", AltNets("")}}, {"in", "out.alt"});
    run = RunTwice(dir, {"-c", "in", "./in"}, "out.alt");
    ExpectRun(dir, run, " netlist equal 0 nets! \nok!\n", 0, {}, {"in", "out.alt"});
  }
}

// ---------------------------------------------------------------------------
// Leaks

bool HaveValgrind() { return std::system("valgrind --version >/dev/null 2>&1") == 0; }

// The number after "total heap usage:" in a valgrind log, -1 when missing.
long HeapAllocs(const std::string& log) {
  const std::string key = "total heap usage: ";
  const std::size_t at = log.find(key);
  if (at == std::string::npos) return -1;
  std::string digits;
  for (std::size_t i = at + key.size(); i < log.size() && log[i] != ' '; ++i) {
    if (log[i] != ',') digits += log[i];
  }
  return std::atol(digits.c_str());
}

TEST(ValgrindTest, ExamplesRunClean) {
  VARDELK_POSIX_ONLY("valgrind");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  if (!HaveValgrind()) GTEST_SKIP() << "valgrind is not installed";
  const std::string kValgrind =
      "exec valgrind --leak-check=full --error-exitcode=99 --log-file=vg.log \"$0\" \"$@\"";
  struct Run {
    std::vector<std::string> args;
    std::string outStart;
    int status;
  };
  const Run runs[] = {
      {{"-tn", "board.net", "out.alt"}, kOk, 0},
      {{"-tw", "board.wrl", "out.alt"}, kOk, 0},
      {{"-c", "board-a.alt", "board-b.alt"}, " Error 1 netlist\n", 0},
      {{"-c", "board-a.alt", "./board-a.alt"}, " netlist equal 7 nets! ", 0},
      {{"-tn", "board.net", "nodir/out.alt"}, " error write file ", 2},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.args[0] + " " + r.args[1] + " " + r.args[2]);
    Scratch dir;
    for (const char* name : {"board.net", "board.wrl", "board-a.alt", "board-b.alt"}) {
      dir.Write(name, ExampleFile(name));
    }
    const RunResult run = dir.Vardelk(r.args, kValgrind);
    const std::string log = dir.Read("vg.log").value_or("");
    EXPECT_EQ(run.status, r.status) << log;
    EXPECT_EQ(
        run.out.compare(0, std::string(kBanner).size() + r.outStart.size(), kBanner + r.outStart),
        0)
        << run.out;
    EXPECT_NE(log.find("ERROR SUMMARY: 0 errors"), std::string::npos) << log;
    const bool noLeak = log.find("definitely lost: 0 bytes") != std::string::npos ||
                        log.find("All heap blocks were freed") != std::string::npos;
    EXPECT_TRUE(noLeak) << log;
    // valgrind sees the tool's own blocks: one or more per pin and name of
    // the example board, not just those of the C++ runtime.
    EXPECT_GT(HeapAllocs(log), 100) << log;
  }
}

}  // namespace
}  // namespace vardelk::e2e
