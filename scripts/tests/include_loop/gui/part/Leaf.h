#pragma once
#include "../part/Frame.h"
