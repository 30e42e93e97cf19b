/*
 * Holds a fixed list of the column pairs that tie one catalog table to another and hands it out as
 * a read-only view. Nothing here searches the rows or checks the names, so matching tables and
 * columns is left to the caller. The kind in the matching row then tells the caller how the child
 * records are reached.
 */
#include "sql/link_table.h"

namespace corvant {
namespace {

// Kinds are codes, not row positions, and need not be unique: the two PROJECT_TRAN to POP_ITEM
// rows share 107 and differ in the child column. Direction counts too, as AUDIT_HEADER to
// AUDIT_SPLIT is 7 and the reverse is 112. CAT_TITLE to CATEGORY takes two rows, 19 and 20, one
// for each column; 21 has no row of its own.
constexpr LinkRow kLinks[] = {
    // parent table           child table            parent column     child column      kind
    {"STOCK",                 "STOCK_TRAN",          "STOCK_CODE",     "STOCK_CODE",     0},
    {"SALES_ORDER",           "SOP_ITEM",            "ORDER_NUMBER",   "ORDER_NUMBER",   1},
    {"PURCHASE_ORDER",        "POP_ITEM",            "ORDER_NUMBER",   "ORDER_NUMBER",   2},
    {"INVOICE",               "INVOICE_ITEM",        "INVOICE_NUMBER", "INVOICE_NUMBER", 3},
    {"SALES_LEDGER",          "AUDIT_HEADER",        "ACCOUNT_REF",    "ACCOUNT_REF",    5},
    {"PURCHASE_LEDGER",       "AUDIT_HEADER",        "ACCOUNT_REF",    "ACCOUNT_REF",    6},
    {"NOMINAL_LEDGER",        "AUDIT_SPLIT",         "ACCOUNT_REF",    "NOMINAL_CODE",   9},
    {"AUDIT_HEADER",          "AUDIT_SPLIT",         "HEADER_NUMBER",  "HEADER_NUMBER",  7},
    {"AUDIT_SPLIT",           "AUDIT_USAGE",         "SPLIT_NUMBER",   "SPLIT_NUMBER",   8},
    {"AUDIT_HEADER",          "AUDIT_JOURNAL",       "HEADER_NUMBER",  "HEADER_NUMBER",  11},
    {"NOMINAL_LEDGER",        "AUDIT_JOURNAL",       "ACCOUNT_REF",    "NOMINAL_CODE",   12},
    {"AUDIT_HEADER",          "AUDIT_VAT",           "HEADER_NUMBER",  "HEADER_NUMBER",  14},
    {"NOMINAL_LEDGER",        "AUDIT_VAT",           "ACCOUNT_REF",    "NOMINAL_CODE",   15},
    {"STOCK",                 "STOCK_CAT",           "STOCK_CAT",      "NUMBER",         13},
    {"CHART_LIST",            "CAT_TITLE",           "CHART",          "CHART",          18},
    {"CAT_TITLE",             "CATEGORY",            "CHART",          "CHART",          19},
    {"CAT_TITLE",             "CATEGORY",            "CATEGORY",       "CATEGORY",       20},
    {"FIXED_ASSET",           "FIXED_ASSET_CAT",     "ASSET_CAT",      "NUMBER",         34},
    {"PROJECT_TRAN",          "STOCK_TRAN",          "STOCK_TRAIL_ID", "TRAN_NUMBER",    72},
    {"PROJECT_TRAN",          "POP_ITEM",            "POP_ITEM_ID",    "THIS_RECORD",    107},
    {"PROJECT_TRAN",          "POP_ITEM",            "POP_ITEM_ID",    "POP_ITEM_ID",    107},
    {"AUDIT_HISTORY_HEADER",  "AUDIT_HISTORY_SPLIT", "HEADER_NUMBER",  "HEADER_NUMBER",  75},
    {"AUDIT_HISTORY_SPLIT",   "AUDIT_HISTORY_USAGE", "SPLIT_NUMBER",   "SPLIT_NUMBER",   76},
    {"AUDIT_SPLIT",           "DISPUTE_REASON",      "DISPUTE_CODE",   "CODE",           86},
    {"AUDIT_SPLIT",           "AUDIT_HEADER",        "HEADER_NUMBER",  "HEADER_NUMBER",  112},
};

}  // namespace

// The array has static storage, so the view stays valid for the whole run.
std::span<const LinkRow> LinkTable() { return kLinks; }

}  // namespace corvant
