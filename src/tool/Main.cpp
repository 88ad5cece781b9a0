// vardelk: converts WRL and NET netlists to ALT and compares two ALT netlists.

#include <cstring>
#include <initializer_list>
#include <new>

#include "model/Netlist.h"
#include "platform/HostArguments.h"
#include "platform/ProcessSetup.h"
#include "platform/SameFile.h"
#include "platform/TextOut.h"
#include "support/CurrentDirectory.h"
#include "support/Fatal.h"
#include "support/FullPath.h"
#include "support/Limits.h"
#include "support/TString.h"
#include "tool/Commands.h"

using namespace vardelk;

// The objects of a run, constructed in this order and destroyed in reverse.
netlist alt;
netlist wrl;
TString arg2;
TString arg3;
TString hdir;
std::int16_t comm;
std::int16_t i;
std::int16_t err;

namespace {

// The path a file argument opens (see FullPath); a usage error when that
// would not fit in a string.
TString PathOf(const char* argument) {
  TString path;
  if (!FullPath(hdir, argument, &path)) UsageError();
  return path;
}

[[noreturn]] void Convert(const TString& inf, const TString& outf, bool fromNet) {
  err = fromNet ? wrl.ReadFromFileNET(inf) : wrl.ReadFromFileWRL(inf);
  if (err != 0) ReadFailure(inf, wrl);
  if (wrl.Items.GetCount() == 0) WarnNoNets(inf);
  err = wrl.WriteToFileALT(outf);
  if (err != 0) WriteFailure(outf);
  Console() << "\nok!\n";
  ExitProcess(0);
}

void ReportMismatch() {
  TextOut& os = Console();
  os << " Error 1 netlist\n";
  err = PrintUnmatched(os, alt);
  os << err << " Error\n";
  os << " \nError 2 netlist\n\n";
  err = PrintUnmatched(os, wrl);
  os << err << " Error\n";
  os << " End error\n";
}

void Compare() {
  // Each net's keys and hash are made while its pins' bytes are at hand,
  // under one secret for both files.
  const MatchingKey secret = FreshMatchingKey();
  for (netlist* list : {&alt, &wrl}) {
    list->matchingKeys.MakeWhileAdding(secret);
  }
  err = alt.ReadFromFileALT(arg2);
  if (err != 0) ReadFailure(arg2, alt);
  if (alt.Items.GetCount() == 0) WarnNoNets(arg2);
  err = wrl.ReadFromFileALT(arg3);
  if (err != 0) ReadFailure(arg3, wrl);
  if (wrl.Items.GetCount() == 0) WarnNoNets(arg3);
  if ((alt == wrl) != 0) {
    Console() << " netlist equal " << alt.Items.GetCount() << " nets! "
              << "\nok!\n";
    return;
  }
  ReportMismatch();
}

}  // namespace

[[noreturn]] void transw(TString inf, TString outf) { Convert(inf, outf, false); }
[[noreturn]] void transn(TString inf, TString outf) { Convert(inf, outf, true); }

int main(int argc, char** hostArgv) {
  std::set_new_handler([] { OutOfMemory(); });
  PrepareProcess();
  char** const argv = HostArguments(&argc, hostArgv);

  // The banner goes out at once: a standard output that takes nothing is
  // found before any file is read or written.
  Console() << " Compare netlist\n";
  if (!Console().Flush()) ExitProcess(kTroubleStatus);
  hdir = GetCurDir();
  if (argc != 4) UsageError();
  arg2 = PathOf(argv[2]);
  arg3 = PathOf(argv[3]);
  if (std::strlen(argv[1]) > kMaxStringLength) UsageError();
  comm = testparam(TString(argv[1]));
  if (comm < 0) UsageError();
  if (arg2.CompareNoCase(arg3.GetBuffer()) == 0) UsageError();
  // A conversion must not write over the file it reads, whatever the spelling.
  if (comm != kCompare && SameExistingFile(arg2.GetBuffer(), arg3.GetBuffer())) UsageError();

  switch (comm) {
    case kTransWRL:
      transw(arg2, arg3);
    case kTransNET:
      transn(arg2, arg3);
    default:
      Compare();
  }
  ExitProcess(0);
}
