// Every result of a run as one JSON document, "format": "slab-results",
// "version": 1 (schema/slab-results.schema.json describes it; the README
// lists the keys): the units, the input, the joints with their positions,
// every load case and combination joint by joint, and the envelope. Numbers
// are the shortest text that reads back to the same value, never rounded as
// the report rounds them; the titles are UTF-8 (code page 437 bytes mapped).
#pragma once

#include <string>

#include "design/run_results.h"
#include "platform/byte_sink.h"

namespace slab {

std::string resultsJson(const RunResults& run);
// The same into `sink`, piece by piece, so that the document of a large
// grid (some 28 MB for 104 x 104 joints and four sets of results) is never
// held whole.
void writeResultsJson(const RunResults& run, ByteSink& sink);

// "free", "pinned", "fixed", or empty for a code that is none of them.
std::string_view edgeConditionName(int code);

}  // namespace slab
