#pragma once

// The host's default factory: the panels of the condition types built so far (stop loss, take
// profit, holding period, fall-back 1), made over the host's group, editor and form and created
// as children of the host; null for the other types.
class CDlgSellPolicyScroll;
class ISellPolicyTypeWnd;

[[nodiscard]] ISellPolicyTypeWnd* MakeSellConditionPanel(CDlgSellPolicyScroll& host, int type, int index);
