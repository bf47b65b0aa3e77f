#include "models/progress.h"
