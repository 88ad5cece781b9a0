#include "formats/NetlistFile.h"

namespace vardelk {

std::int16_t ReadResult(const TextIn& in, netlist& list) {
  list.store.Trim();
  if (list.fault == kNoFault && in.overlong()) list.fault = kLineTooLong;
  if (list.fault == kNoFault && in.bad()) list.fault = kReadError;
  return list.fault == kNoFault ? kFileOk : kReadFailed;
}

}  // namespace vardelk
