#include "models/session.h"
