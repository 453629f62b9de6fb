#pragma once
// The rows of a parameterised test named and printed by their `name` member, so that the
// test listing and a failure say which row it was rather than the row's bytes.
//
//   using testing::PrintTo;  // in the rows' namespace, where GoogleTest looks for it
//   INSTANTIATE_TEST_SUITE_P(Table, SomeTest, ::testing::Values(...), testing::RowName());

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace ravlox::testing {

template <class Row>
concept NamedRow = requires(const Row& row) {
  std::string_view(row.name);
};

// A named type rather than a lambda: the lambda's parameter would shadow the one of the
// function INSTANTIATE_TEST_SUITE_P wraps it in.
struct RowName {
  template <NamedRow Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace ravlox::testing
