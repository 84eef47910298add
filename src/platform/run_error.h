// A failure that ends the run with a message on standard error and exit
// status 1: a file or device that cannot be opened or written, the end of
// standard input in the dialogue, memory that cannot be had.
#pragma once

#include <stdexcept>
#include <string>

namespace slab {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace slab
