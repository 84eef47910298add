#include "platform/run_error.h"
