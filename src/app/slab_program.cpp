#include "report/dialogue.h"
