#pragma once
// Puts a process-wide value back, when the test ends, as it was before the test began, so
// that tests run in any order and in one process leave nothing behind for the next.

namespace ravlox::testing {

template <typename T>
class SavedValue {
 public:
  explicit SavedValue(T& value) : value_(value), saved_(value) {}
  ~SavedValue() { value_ = saved_; }
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

 private:
  T& value_;
  T saved_;
};

}  // namespace ravlox::testing
