#include "models/workout.h"
