// Every end-to-end case of vardelk-diff that compares two files, run with
// --json: each report is valid under doc/vardelk-diff.schema.json (checked
// by the jsonschema module of python3) and says "same" as the status does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/DiffCases.h"
#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

bool Has(const std::vector<std::string>& args, const std::string& arg) {
  for (const std::string& a : args) {
    if (a == arg) return true;
  }
  return false;
}

// A python3 that has the jsonschema module, or "" for none.
std::string PythonWithJsonschema() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import jsonschema' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return "";
}

TEST(DiffSchemaTest, EveryReportIsValid) {
  const std::string python = PythonWithJsonschema();
  if (python.empty()) GTEST_SKIP() << "no python3 with jsonschema (Debian: python3-jsonschema)";
  Scratch reports;
  std::vector<std::string> written;
  for (const DiffTable& table : DiffTables()) {
    for (const DiffCase& c : table.cases) {
      const bool compares = c.status != 2 && !Has(c.args, "--version") && !Has(c.args, "--help");
      if (!compares || Has(c.args, "--quiet")) continue;
      SCOPED_TRACE(table.name + ": " + c.name);
      Scratch dir;
      for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
      std::vector<std::string> args = c.args;
      args.insert(args.begin(), "--json");
      const RunResult run = dir.VardelkDiff(args);
      EXPECT_EQ(run.status, c.status);
      const std::string name =
          std::to_string(written.size()) + (c.status == 0 ? "-same.json" : "-different.json");
      reports.Write(name, run.out);
      written.push_back(reports.Path(name));
    }
  }
  ASSERT_FALSE(written.empty());
  const auto quoted = [](const std::string& word) { return " '" + word + "'"; };
  std::string command = python + quoted(VARDELK_SOURCE_DIR "/tests/e2e/validate-json.py") +
                        quoted(VARDELK_SOURCE_DIR "/doc/vardelk-diff.schema.json");
  for (const std::string& path : written) command += quoted(path);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace vardelk::e2e
