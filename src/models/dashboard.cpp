#include "models/dashboard.h"
