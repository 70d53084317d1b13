#pragma once

// The business windows the plug-in offers, in the order they are registered with the central
// plug-in: a menu path and how to make the prototype the central plug-in keeps under it.
#include <span>

class ITradeBusiWnd;

// Makes a prototype (owned by the central plug-in from then on); null when it cannot be made.
// The release flag is set on the prototype before it is registered: one window class serves
// both the tender offer and its release.
using BusinessWindowPrototypeFactory = ITradeBusiWnd* (*)(bool releaseFlag);

struct SBusinessWindowEntry {
    const char* menuPath;
    BusinessWindowPrototypeFactory makePrototype;  // null: not in this build
    int formId = 0;
    bool releaseFlag = false;
};

// The conditional-order view's path; the bridge opens it when a packet arrives for it.
inline constexpr const char* kConditionalOrderMenuPath = "\\股票\\条件下单";

[[nodiscard]] std::span<const SBusinessWindowEntry> BusinessWindowTable();
