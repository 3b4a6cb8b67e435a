#include "textinspection.h"
