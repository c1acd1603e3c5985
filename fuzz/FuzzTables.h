#pragma once
// The game's JSON tables: what a table keeps is written in a form that reads
// back whole.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/Resources.h"

namespace fuzz {

// Writes `table`, reads the text back into a fresh table and compares the
// kept `rows`.
template <class Table, class Rows>
void CheckReadsBack(const Table& table, Rows Table::*rows) {
    nlohmann::json written;
    Check(engine::Resources::ParseJson(table.ToJsonText(), "written", written), "the written table is not JSON");
    Table again;
    Check(again.FromJson(written, "written"), "the written table is refused");
    Check(again.*rows == table.*rows, "the written table reads back differently");
}

}  // namespace fuzz
