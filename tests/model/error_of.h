// The message of the InputError that a read throws, so a test can compare
// it as a whole line.
#pragma once

#include <string>

#include "model/input_reader.h"

namespace slab::fixture {

// The message of the InputError that `read` throws, or "" when it throws none.
template <class Read>
std::string errorOf(Read read) {
  try {
    read();
  } catch (const InputError& error) {
    return error.what();
  }
  return "";
}

}  // namespace slab::fixture
