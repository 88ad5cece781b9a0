#include "formats/TextForms.h"

namespace vardelk {

void AddForm(TextBatch& out, const pin& pp) {
  out.Add(pp.device);
  out.Add("/");
  out.Add(pp.namepin);
}

void AddForm(TextBatch& out, const CompName& cname) {
  out.Add(cname.Comp);
  out.Add(" = ");
  out.Add(cname.Name);
  out.Add(";\n");
}

void AddForm(TextBatch& out, const circuit& circ) {
  out.Add(circ.name);
  out.Add(" = ");
  const std::int16_t n = circ.Items.GetCount();
  std::int16_t i = 0;
  circ.Items.ForEach([&](const void* item) {
    AddForm(out, *static_cast<const pin*>(item));
    if (++i == n) {
      out.Add(";");
      return;
    }
    out.Add(" , ");
    if (i % 6 == 0) out.Add("\n        ");
  });
  out.Add("\n");
}

TextOut& operator<<(TextOut& os, const pin& pp) {
  TextBatch out(os);
  AddForm(out, pp);
  return os;
}

TextOut& operator<<(TextOut& os, const CompName& cname) {
  TextBatch out(os);
  AddForm(out, cname);
  return os;
}

TextOut& operator<<(TextOut& os, const circuit& circ) {
  TextBatch out(os);
  AddForm(out, circ);
  return os;
}

}  // namespace vardelk
