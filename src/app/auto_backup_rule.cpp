#include "app/auto_backup_rule.h"
