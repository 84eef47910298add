// The byte sink lives with the platform layer (files, printer, screen); the
// print channel writes into it.
#pragma once

#include "platform/byte_sink.h"
