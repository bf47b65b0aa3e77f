#include "models/library_exercise.h"
