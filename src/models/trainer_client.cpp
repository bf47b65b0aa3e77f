#include "models/trainer_client.h"
