#include "../project/case_file.h"
