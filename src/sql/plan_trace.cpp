/*
 * Builds the plan trace in one pass over the final table list, appending to a single string: each
 * table gives its number and name, then a phrase for each planning result it carries, in a fixed
 * order.
 */
#include "sql/plan_trace.h"

#include <cstdio>

namespace corvant {

std::string PlanTraceText(const PreparedStatement& stmt) {
  std::string text;
  char number[16];
  for (std::size_t i = 0; i < stmt.tables.size(); ++i) {
    const TableEntry& t = stmt.tables[i];
    std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(i));
    text += "\r\nTable ";
    text += number;
    text += " ";
    text += t.table != nullptr ? std::string(t.table->name) : t.name;
    if (t.joinType != JoinType::None) {
      text += ", outer join";
      if (t.secondJoinType != JoinType::None) {
        std::snprintf(number, sizeof number, "%04x", static_cast<unsigned>(t.secondPartner));
        text += ", outer join table ";
        text += number;
      }
    }
    if (t.keyConditions[0] != kNoIndex) {
      std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(t.scanIndex));
      text += ", cond index ";
      text += number;
      text += "  ";
    }
    if (t.inList != kNoIndex) text += ", IN list   ";
    if (t.linkKind != kNoIndex) {
      // The partner is printed in lower-case hex, the table's own number in upper case: table 10
      // shows as 000A, but as a partner it is 000a.
      std::snprintf(number, sizeof number, "%04x", static_cast<unsigned>(t.joinPartner));
      text += ", join table ";
      text += number;
    }
  }
  return text;
}

}  // namespace corvant
