#pragma once

namespace vardelk {

// Whether every fast path is left aside for the exact form of its rule: a
// build with VARDELK_EXACT_FORMS (the portable test build) runs the exact
// forms on every input, so that their tests cover them whole. The fast paths
// and what each saves are listed in bench/README.md.
#if defined(VARDELK_EXACT_FORMS)
constexpr bool kExactForms = true;
#else
constexpr bool kExactForms = false;
#endif

}  // namespace vardelk
