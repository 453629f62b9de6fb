#pragma once
// A 64-bit FNV-1a hash of the bytes given, for tests that pin down bit for bit what a
// procedure made without storing all of it.

#include <cstddef>
#include <cstdint>

namespace ravlox::testing {

class Fingerprint {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
  }
  // a number, or a record without padding
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace ravlox::testing
