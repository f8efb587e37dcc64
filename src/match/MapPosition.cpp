#include "match/MapPosition.h"
