#include "demoprogress.h"
