#include "app/analysis.h"
