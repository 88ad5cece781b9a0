#pragma once

// The tables of vardelk-diff's end-to-end cases, shared by the test that runs
// them (DiffTest.cpp) and the test that validates their JSON reports against
// the schema (DiffSchemaTest.cpp).

#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace vardelk::e2e {

// A named table of cases.
struct DiffTable {
  std::string name;
  std::vector<DiffCase> cases;
};

// Every table: the command line, reading and its failures, the choice of
// format, the report on nets, the report on parts, the JSON report.
const std::vector<DiffTable>& DiffTables();
// One of them by name.
const DiffTable& DiffTableNamed(const std::string& name);

// " error PROBLEM" and the usage line, as a usage error writes them.
std::string DiffUsageError(const std::string& problem);

}  // namespace vardelk::e2e
