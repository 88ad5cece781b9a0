#include "formats/TextForms.h"

namespace vardelk {

TextOut& operator<<(TextOut& os, const pin& pp) { return os << pp.device << "/" << pp.namepin; }

TextOut& operator<<(TextOut& os, const CompName& cname) {
  return os << cname.Comp << " = " << cname.Name << ";\n";
}

TextOut& operator<<(TextOut& os, const circuit& circ) {
  os << circ.name << " = ";
  const std::int16_t n = circ.Items.GetCount();
  for (std::int16_t i = 1; i < n; ++i) {
    os << *circ.Pin(static_cast<std::int16_t>(i - 1)) << " , ";
    if (i % 6 == 0) os << "\n        ";
  }
  if (n > 0) os << *circ.Pin(static_cast<std::int16_t>(n - 1)) << ";";
  return os << "\n";
}

}  // namespace vardelk
