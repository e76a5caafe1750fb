// The lookups of the game tables that the session's records and lists call: message texts, the
// item and card name tables and the skill tables.
#pragma once

#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
