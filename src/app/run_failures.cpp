#include "app/run_failures.h"

#include <new>

#include "model/input_reader.h"
#include "platform/run_error.h"

namespace slab {

std::string errorLine(const std::string& message) { return shownText(message); }

int reportFailure(const SayLine& say) {
  try {
    throw;
  } catch (const InputError& error) {
    say(errorLine(error.what()));
  } catch (const RunError& error) {
    say(errorLine(std::string("slab: ") + error.what()));
  } catch (const std::bad_alloc&) {
    say("slab: not enough memory for a grid of this size");
  }
  return 1;
}

int closeAfter(int status, const std::function<void()>& close, const SayLine& say) {
  try {
    close();
  } catch (const RunError& error) {
    say(errorLine(std::string("slab: ") + error.what()));
    return 1;
  }
  return status;
}

}  // namespace slab
