#include "galewsr/site_table.h"
