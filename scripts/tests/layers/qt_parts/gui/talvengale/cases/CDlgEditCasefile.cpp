#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"
