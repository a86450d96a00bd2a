#pragma once

#include <string>

#include "core/KVDoc.h"
#include "scoring/Ranglisten.h"
#include "scoring/Statistik.h"

namespace korvane {

// Text forms of the computed rankings and of the statistics, for the command-line
// tool. Results are UTF-8 program text.

// The six rankings, each under its heading, with the columns of the list pane's
// ranking views; ranks as "%d.". The section ranking leaves out sections without
// competitors (the ranks of the others are their positions in the order).
std::string RanglistenText(const CKVDoc& doc, const Rankings& rankings);

// One JSON object: "sections" and "groups" (every record in document order with its
// computed values), "orders" (the six orders as record ids, best first) and
// "statistics" (n, f, a, af of courses 1 to 6). The sections' and groups' values are
// those the rankings computed.
std::string RanglistenJson(const CKVDoc& doc, const Rankings& rankings);

// The participants table and the awards table as the statistics dialog shows them.
std::string StatistikText(const Statistik& statistik);

}  // namespace korvane
