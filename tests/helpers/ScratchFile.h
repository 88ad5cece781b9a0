#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "helpers/ScratchDir.h"
#include "support/TString.h"

namespace vardelk::testing {

// A test that writes one file, `name`, into a fresh temporary directory and
// reads back its bytes.
class ScratchFileTest : public ::testing::Test {
 protected:
  explicit ScratchFileTest(const char* name) : name_(name) {}
  void SetUp() override {
    dir_ = MakeScratchDir("test");
    ASSERT_FALSE(dir_.empty());
    path_ = dir_ + "/" + name_;
  }
  void TearDown() override { RemoveScratchDir(dir_); }
  TString Path() const { return TString(path_.c_str()); }
  std::string Written() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string name_;
  std::string dir_;
  std::string path_;
};

}  // namespace vardelk::testing
