#include "tool/Commands.h"

#include "formats/TextForms.h"
#include "support/Fatal.h"

namespace vardelk {

std::int16_t testparam(TString pp) {
  pp.MakeUpper();
  if (pp == "-TW") return kTransWRL;
  if (pp == "-TN") return kTransNET;
  if (pp == "-C") return kCompare;
  return -1;
}

void out_help() {
  Console() << " \nCompare netlist\n"
            << " use VARDELK.EXE command filename1 filename2\n"
            << " filename1, filename2 - netlist\n"
            << " command : -tw --transformation filename1(WRL) to filename2(ALT)\n"
            << "           -tn --transformation filename1(NET) to filename2(ALT)\n"
            << "           -c  --compare filename1(ALT) and filename2(ALT)\n";
  ExitProcess(kUsageStatus);
}

void UsageError() {
  Console() << " error\n";
  out_help();
}

void ReadFailure(const TString& path, const netlist& list) {
  Console() << " error read file " << path << "\n";
  const char* why = ReadFaultText(list.fault);
  if (why != nullptr) Console() << why;
  ExitProcess(kTroubleStatus);
}

void WarnNoNets(const TString& path) {
  ErrorConsole() << " warning: no nets in file " << path << "\n";
  ErrorConsole().Flush();
}

void WriteFailure(const TString& path) {
  Console() << " error write file " << path << "\n";
  ExitProcess(kTroubleStatus);
}

std::int16_t PrintUnmatched(TextOut& os, const netlist& list) {
  std::int16_t printed = 0;
  const std::int16_t n = list.Items.GetCount();
  for (std::int16_t i = 0; i < n; ++i) {
    const circuit* net = list.Net(i);
    if (net->tag != 0) continue;
    os << *net;
    ++printed;
  }
  return printed;
}

}  // namespace vardelk
