// vardelk-diff: compares two netlists and reports how they differ.

#include <new>
#include <string>

#include "diff/Differences.h"
#include "diff/FileFormat.h"
#include "diff/JsonReport.h"
#include "diff/Messages.h"
#include "diff/Options.h"
#include "diff/TextReport.h"
#include "model/MatchingKey.h"
#include "model/Netlist.h"
#include "platform/FatalExit.h"
#include "platform/HostArguments.h"
#include "platform/ProcessSetup.h"
#include "platform/TextOut.h"
#include "support/CurrentDirectory.h"
#include "support/Fatal.h"
#include "support/FullPath.h"

using namespace vardelk;

// The netlists of the two files, destroyed after the run.
netlist gFiles[2];

namespace {

// The path a file argument opens (see FullPath).
std::string PathOf(const TString& hdir, const std::string& name) {
  TString path;
  if (!FullPath(hdir, name.c_str(), &path)) PathTooLong(name);
  return path.GetBuffer();
}

// Reads file `side` into gFiles[side]; a file that cannot be read, or holds
// no net, ends the run.
NetlistFormat ReadSide(const DiffOptions& options, const TString& hdir, int side) {
  const std::string path = PathOf(hdir, options.files[side]);
  const NetlistFormat format =
      options.formatGiven[side] ? options.format[side] : FormatOf(path, HeadOf(path));
  netlist& list = gFiles[side];
  if (ReadFileAs(list, format, TString(path.c_str())) != kFileOk) ReadFailure(path, list);
  if (list.Items.GetCount() == 0) NoNets(path, format);
  return format;
}

// Each net's keys for the comparison are made while its pins' bytes are at
// hand, under one secret for both files, as vardelk -c has them made.
void MakeKeysWhileReading(const MatchingKey& secret) {
  for (netlist& list : gFiles) {
    list.matchingKeys.MakeWhileAdding(secret);
  }
}

// Every reader makes the keys as it adds each net; a netlist that has none
// for every net gets them from its pins, for the comparison and the
// differences alike.
void CoverWithKeys(const MatchingKey& secret) {
  for (netlist& list : gFiles) {
    if (list.matchingKeys.Cover(list.Items, secret)) continue;
    list.matchingKeys.MakeFrom(list.Items, secret);
  }
}

int Run(const DiffOptions& options) {
  const MatchingKey secret = FreshMatchingKey();
  MakeKeysWhileReading(secret);
  const TString hdir = GetCurDir();
  const NetlistFormat format1 = ReadSide(options, hdir, 0);
  const NetlistFormat format2 = ReadSide(options, hdir, 1);
  CoverWithKeys(secret);
  netlist& one = gFiles[0];
  netlist& two = gFiles[1];
  const FileNets pins1(one);
  const FileNets pins2(two);
  // Tags the nets that pair off, first fit in list order, as vardelk -c does.
  static_cast<void>(one == two);
  Differences d;
  d.files[0] = InputFile{&one, &pins1, format1};
  d.files[1] = InputFile{&two, &pins2, format2};
  d.names = options.names;
  FindNetDifferences(pins1, pins2, options.names, &d.nets);
  if (!options.noParts && one.TComp.GetCount() > 0 && two.TComp.GetCount() > 0) {
    FindPartDifferences(one, two, &d.parts);
  }
  if (options.json && !options.quiet) WriteJsonReport(Console(), d);
  if (!options.json && !options.quiet) WriteTextReport(Console(), d);
  return d.Same() ? kSameStatus : kDifferentStatus;
}

}  // namespace

int main(int argc, char** hostArgv) {
  std::set_new_handler([] { OutOfMemory(); });
  PrepareProcess();
  SendFatalMessagesToStandardError();
  char** const argv = HostArguments(&argc, hostArgv);
  DiffOptions options;
  std::string problem;
  switch (ReadOptions(argc, argv, &options, &problem)) {
    case Request::kHelp:
      WriteHelp();
      break;
    case Request::kVersion:
      WriteVersion();
      break;
    case Request::kUsageError:
      UsageError(problem);
    case Request::kCompare: {
      const int status = Run(options);
      if (Console().Flush()) ExitProcess(status);
      StandardOutputFailed();
      ExitProcess(kTroubleStatus);
    }
  }
  if (!Console().Flush()) StandardOutputFailed();
  ExitProcess(kSameStatus);
}
