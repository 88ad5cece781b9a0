#pragma once

#include "support/TString.h"

namespace vardelk {

// One component entry of a parts list: the value or type text and the
// reference designator.
class CompName {
 public:
  TString Comp;
  TString Name;
};

}  // namespace vardelk
