#pragma once
#include "Document.h"
