// How a run of `slab` that fails says so, the same for the dialogue and the
// command line: one line on standard error and exit status 1. An input
// error stands as the reader wrote it ("FILE:LINE: ..."); every other
// failure follows "slab: ". Control bytes typed into a name or found in a
// field are shown escaped, so they cannot cut the line short.
#pragma once

#include <functional>
#include <string>

namespace slab {

// Writes one line on standard error (the line end is added).
using SayLine = std::function<void(const std::string&)>;

// Called inside a catch block: names the failure being handled (an
// InputError, a RunError or memory that ran out) in one line and returns
// status 1. Anything else is thrown on.
int reportFailure(const SayLine& say);

// Runs `close` (closing the report); a failure there is said and makes the
// status 1, whatever it was.
int closeAfter(int status, const std::function<void()>& close, const SayLine& say);

// The line for standard error: control bytes escaped.
std::string errorLine(const std::string& message);

}  // namespace slab
