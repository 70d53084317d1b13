#pragma once

// A business window a plug-in offers, as a row of its registration table: the menu path, how
// to make the prototype the central plug-in keeps under it, the window's form and the
// plug-in's own mark of the row (the stock plug-in's offer release, the query plug-in's
// "the prototype keeps its path"). Rows are registered in table order.
#include <span>

class ITradeBusiWnd;
class ITradeBusiWndManager;

// Makes a prototype (owned by the central plug-in from then on); null when it cannot be made.
// Given the row's path and mark, so one window class serves several rows.
using BusinessWindowPrototypeFactory = ITradeBusiWnd* (*)(const char* menuPath, bool flag);

struct SBusinessWindowEntry {
    const char* menuPath;
    BusinessWindowPrototypeFactory makePrototype;  // null: not in this build
    int formId = 0;
    bool flag = false;
};

// Registers every row whose prototype can be made, in order; a row that cannot be made is
// skipped and the others still registered. Answers how many were registered.
int RegisterBusinessWindows(ITradeBusiWndManager& manager, std::span<const SBusinessWindowEntry> table);
