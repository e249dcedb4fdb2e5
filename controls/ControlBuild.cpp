#include "controls/ControlBuild.h"
